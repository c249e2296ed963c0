#include "commands/ShortcutMenuTable.h"

#include <iterator>

namespace {

constexpr ShortcutMenuRow::Kind Menu = ShortcutMenuRow::Menu;
constexpr ShortcutMenuRow::Kind Submenu = ShortcutMenuRow::Submenu;
constexpr ShortcutMenuRow::Kind End = ShortcutMenuRow::EndSubmenu;
constexpr ShortcutMenuRow::Kind Actions = ShortcutMenuRow::Actions;

const ShortcutMenuRow kRows[] = {
    {Menu, 8, 0, -1}, // "File"
    {Actions, 5, 9, -1},
    {Actions, 10, 10, 16}, // "Save"
    {Actions, 11, 11, 21}, // "Save As..."
    {Submenu, 26, 0, -1}, // "Import"
    {Actions, 21, 24, -1},
    {End, 0, 0, -1},
    {Submenu, 27, 0, -1}, // "Export"
    {Actions, 25, 27, -1},
    {End, 0, 0, -1},
    {Actions, 14, 17, -1},
    {Actions, 20, 20, -1},

    {Menu, 44, 0, -1}, // "Edit"
    {Actions, 28, 29, -1},
    {Actions, 32, 45, -1},
    {Actions, 190, 191, -1},
    {Actions, 46, 46, -1},

    {Menu, 72, 0, -1}, // "Gallery"
    {Actions, 47, 47, 72}, // "Gallery"

    {Menu, 105, 0, -1}, // "Plot"
    {Actions, 80, 92, -1},
    {Actions, 188, 188, -1},
    {Actions, 93, 95, -1},
    {Actions, 187, 187, -1},
    {Actions, 96, 96, 124}, // "Rulers & Grids..."
    {Actions, 97, 97, -1},

    {Menu, 165, 0, -1}, // "Object"
    {Submenu, 166, 0, -1}, // "Align"
    {Actions, 130, 135, -1},
    {End, 0, 0, -1},
    {Actions, 136, 144, -1},

    {Menu, 182, 0, -1}, // "Curve Fit"
    {Actions, 148, 158, -1},

    {Menu, 129, 0, -1}, // "Data"
    {Actions, 98, 110, -1},

    {Menu, 145, 0, -1}, // "Functions"
    {Actions, 111, 125, -1},

    {Menu, 161, 0, -1}, // "Macros"
    {Actions, 126, 127, -1},

    {Menu, 198, 0, -1}, // "Layout"
    {Actions, 159, 159, -1},
    {Actions, 161, 161, 200}, // "Select Plot"
    {Actions, 162, 163, -1},

    {Menu, 204, 0, -1}, // "Windows"
    {Actions, 165, 165, 205}, // "Hide Window"
    {Actions, 170, 170, 211}, // "Show Layout"
    {Actions, 171, 179, -1},
    {Actions, 181, 181, -1},

    {Menu, 1, 0, -1}, // "Help"
    {Actions, 1, 4, -1},
    {Actions, 0, 0, -1},
};

} // namespace

const ShortcutMenuRow *shortcutMenuTable(int &count)
{
    count = int(std::size(kRows));
    return kRows;
}
