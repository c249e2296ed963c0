#include "commands/MenuTable.h"

namespace {

const MenuTableEntry kMenus[] = {
    {1, 0, 1, -1},      // "Help"
    {2, 0, 8, -1},      // "File"
    {3, 2, 26, 12},     // "Import"
    {4, 2, 27, 13},     // "Export"
    {5, 2, 32, 18},     // "Recent Files"
    {6, 0, 44, -1},     // "Edit"
    {7, 0, 72, -1},     // "Gallery"
    {8, 7, 73, 48},     // "Linear"
    {9, 7, 83, 58},     // "Stat"
    {10, 7, 91, 66},    // "Bar"
    {11, 0, 105, -1},   // "Plot"
    {12, 0, 129, -1},   // "Data"
    {13, 0, 145, -1},   // "Functions"
    {14, 0, 161, -1},   // "Macros"
    {15, 0, 165, -1},   // "Object"
    {16, 15, 166, 129}, // "Align"
    {17, 0, 182, -1},   // "Curve Fit"
    {18, 17, 183, 145}, // "General"
    {19, 0, 198, -1},   // "Layout"
    {20, 19, 200, 160}, // "Select Plot"
    {21, 0, 204, -1},   // "Windows"
    {22, 21, 205, 164}, // "Hide Window"
    {23, 21, 207, 166}, // "Show Data"
    {24, 21, 209, 168}, // "Show Plot"
    {25, 21, 211, -1},  // "Show Layout"
};

} // namespace

const MenuTableEntry *menuTable(int &count)
{
    count = int(sizeof kMenus / sizeof kMenus[0]);
    return kMenus;
}
