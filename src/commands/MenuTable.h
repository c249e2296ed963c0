#pragma once

// The menus of the menu bar by menu number: where each hangs, its title,
// the action number under which a submenu's entry is kept and what it holds.
struct MenuTableEntry
{
    static constexpr int NoIcon = -1;

    int menu;
    int parentMenu;    // 0: the menu bar itself
    int textId;        // MenuStrings number of the title
    int entryAction;   // action number of a submenu's entry, -1 when not kept
    int icon;          // ZPIcons number of a submenu's entry, NoIcon when none
    bool largeIcons;   // the menu draws its icons at 32 pixels
};

// The entries in menu number order; a parent always comes before its
// submenus. count gives their number.
const MenuTableEntry *menuTable(int &count);
const MenuTableEntry *menuTableEntry(int menu);

// One entry of a menu's contents: an action number, a separator or a
// submenu by menu number.
struct MenuItem
{
    enum Kind { Action, Separator, Submenu };
    Kind kind;
    int id;   // action or menu number; -1 for a separator
};

// The fixed contents of a menu in order, as the menu bar is built; count
// gives their number (0 for a menu that is filled at run time).
const MenuItem *menuItems(int menu, int &count);

// The menus of the menu bar in the order they stand there.
const int *menuBarOrder(int &count);

// The first entry of a rebuilt list: the action number it is kept under,
// its menu, its text and whether it starts enabled.
struct MenuPlaceholder
{
    int action;
    int menu;
    int textId;
    bool enabled;
};

const MenuPlaceholder *menuPlaceholders(int &count);
