/*
 * Holds the fixed layout of the menu bar as constant tables and hands out pointers into them. A
 * builder takes the bar's order, looks up the row of a menu for its title and parent, and asks for
 * its contents; a submenu item leads by its number to the next row. Menus without fixed contents
 * answer with a null pointer and a count of 0. The returned pointers refer to static storage, so
 * callers must not free them and may keep them.
 */
#include "commands/MenuTable.h"

namespace {

constexpr int NoIcon = MenuTableEntry::NoIcon;

// The number in the first column is what the other tables refer to, so a row added here needs a
// matching entry in kContents if it has fixed contents, and in kBarOrder if its parent is 0. In
// the three Gallery submenus the icon number is the entry action less 48: 48 gives 0, 58 gives 10
// and 66 gives 18.
const MenuTableEntry kMenus[] = {
    {1, 0, 1, -1, NoIcon, false},        // "Help"
    {2, 0, 8, -1, NoIcon, false},        // "File"
    {3, 2, 26, 12, NoIcon, false},       // "Import"
    {4, 2, 27, 13, NoIcon, false},       // "Export"
    {5, 2, 32, 18, NoIcon, false},       // "Recent Files"
    {6, 0, 44, -1, NoIcon, false},       // "Edit"
    {7, 0, 72, -1, NoIcon, true},        // "Gallery"
    {8, 7, 73, 48, 0, true},             // "Linear"
    {9, 7, 83, 58, 10, true},            // "Stat"
    {10, 7, 91, 66, 18, true},           // "Bar"
    {11, 0, 105, -1, NoIcon, false},     // "Plot"
    {12, 0, 129, -1, NoIcon, false},     // "Data"
    {13, 0, 145, -1, NoIcon, false},     // "Functions"
    {14, 0, 161, -1, NoIcon, false},     // "Macros"
    {15, 0, 165, -1, NoIcon, false},     // "Object"
    {16, 15, 166, 129, NoIcon, true},    // "Align"
    {17, 0, 182, -1, NoIcon, false},     // "Curve Fit"
    {18, 17, 183, 145, NoIcon, false},   // "General"
    {19, 0, 198, -1, NoIcon, false},     // "Layout"
    {20, 19, 200, 160, NoIcon, false},   // "Select Plot"
    {21, 0, 204, -1, NoIcon, false},     // "Windows"
    {22, 21, 205, 164, NoIcon, false},   // "Hide Window"
    {23, 21, 207, 166, NoIcon, false},   // "Show Data"
    {24, 21, 209, 168, NoIcon, false},   // "Show Plot"
    {25, 21, 211, -1, NoIcon, false},    // "Show Layout"
};

constexpr MenuItem A(int action)
{
    return {MenuItem::Action, action};
}
// The id is a menu number here, not an action number: M(3) leads to the row of menu 3, whose entry
// is kept under action 12. That is why 12 and 13 do not appear as actions in kFile.
constexpr MenuItem M(int menu)
{
    return {MenuItem::Submenu, menu};
}
// The -1 is only a filler; readers have to look at the kind before they use the id.
constexpr MenuItem Sep = {MenuItem::Separator, -1};

const MenuItem kHelp[] = {A(1), A(2), A(3), Sep, A(4), Sep, A(0)};
const MenuItem kFile[] = {A(5),  A(6),  A(7),  A(8),  A(9), A(192), A(193), A(10), A(11), Sep, M(3),
                          M(4),  Sep,   A(14), Sep,   A(15), A(16), A(17),  Sep,   M(5),  Sep,   A(20)};
const MenuItem kImport[] = {A(21), A(22), Sep, A(23), A(24)};
const MenuItem kExport[] = {A(25), A(26), A(27)};
const MenuItem kEdit[] = {A(28), A(30), A(29), A(31), Sep,   A(32), A(33), A(34), A(35), A(36), A(37),
                          A(38), A(39), A(40), Sep,   A(41), A(42), A(43), A(44), Sep,   A(45), Sep,
                          A(190), A(191), Sep, A(46)};
const MenuItem kGallery[] = {M(8), M(9), M(10), A(75), A(76), A(77), A(78), A(79)};
const MenuItem kLinear[] = {A(49), A(50), A(51), A(52), A(53), A(54), A(55), A(56), A(57)};
const MenuItem kStat[] = {A(59), A(60), A(61), A(62), A(63), A(64), A(65)};
const MenuItem kBar[] = {A(67), A(68), A(69), A(70), A(71), A(72), A(73), A(74)};
const MenuItem kPlot[] = {A(80), A(81), A(82), Sep,   A(83), A(84),  A(85), A(86), A(87),  Sep,
                          A(88), A(89), A(90), Sep,   A(91), A(92),  A(188), Sep,  A(93),  A(94),
                          A(95), A(187), A(96), A(97)};
const MenuItem kData[] = {A(98),  A(99),  Sep,    A(100), A(101), A(102), A(103),
                          A(104), A(105), A(106), A(107), Sep,    A(108), A(109), A(110)};
const MenuItem kFunctions[] = {A(111), A(112), Sep,    A(113), Sep,    A(114), A(115), A(116), A(117),
                               A(118), A(119), A(120), A(121), A(122), Sep,    A(123), A(124), A(125)};
// The macro entries that follow are the macro list's.
const MenuItem kMacros[] = {A(126), A(127), Sep};
const MenuItem kObject[] = {M(16), Sep, A(136), A(137), Sep, A(138), A(139), Sep, A(140), A(141), Sep,
                            A(142), A(143), A(144)};
const MenuItem kAlign[] = {A(130), A(131), A(132), A(133), A(134), A(135)};
const MenuItem kCurveFit[] = {M(18),  Sep,    A(148), A(149), A(150), A(151), A(152), Sep,
                              A(153), A(154), A(155), A(156), Sep,    A(157), A(158)};
const MenuItem kLayout[] = {A(159), Sep, M(20), Sep, A(162), Sep, A(163)};
const MenuItem kWindows[] = {M(22),  Sep,    M(23),  Sep,    M(24),  Sep,    M(25),  Sep,    A(171), A(172),
                             A(173), A(174), A(175), Sep,    A(176), A(177), A(178), A(179), Sep,    A(181)};

// Ties a menu number to its array and length, because the arrays differ in size and lose their
// length once held as pointers.
struct MenuContents
{
    int menu;
    const MenuItem *items;
    int count;
};

// N is deduced from the array itself, so adding an item to a menu needs no count changed: kHelp
// gives 7, separators included.
template <int N>
constexpr MenuContents contents(int menu, const MenuItem (&items)[N])
{
    return {menu, items, N};
}

// Menus 5, 18, 20 and 22 to 25 have no line here, which is how menuItems comes to report them as
// empty.
const MenuContents kContents[] = {
    contents(1, kHelp),      contents(2, kFile),       contents(3, kImport),  contents(4, kExport),
    contents(6, kEdit),      contents(7, kGallery),    contents(8, kLinear),  contents(9, kStat),
    contents(10, kBar),      contents(11, kPlot),      contents(12, kData),   contents(13, kFunctions),
    contents(14, kMacros),   contents(15, kObject),    contents(16, kAlign),  contents(17, kCurveFit),
    contents(19, kLayout),   contents(21, kWindows),
};

// Help is numbered first but stands last.
const int kBarOrder[] = {2, 6, 7, 11, 12, 13, 14, 15, 17, 19, 21, 1};

// In the first four rows the action and the text are each one above the submenu's own: menu 20 has
// entry action 160 and title 200, its placeholder 161 and 201. The last row shares text 211 with
// its menu's title and is the one that starts enabled.
const MenuPlaceholder kPlaceholders[] = {
    {161, 20, 201, false},   // "Empty Plot List"
    {165, 22, 206, false},   // "Hide List"
    {167, 23, 208, false},   // "No Data Windows"
    {169, 24, 210, false},   // "No Plot Windows"
    {170, 25, 211, true},    // "Show Layout"
};

} // namespace

const MenuTableEntry *menuTable(int &count)
{
    count = int(sizeof kMenus / sizeof kMenus[0]);
    return kMenus;
}

const MenuTableEntry *menuTableEntry(int menu)
{
    // A search by number, not an index: row 0 holds menu 1. Menu 0, the bar itself, has no row and
    // gives null like an unknown number.
    for (const MenuTableEntry &e : kMenus) {
        if (e.menu == menu)
            return &e;
    }
    return nullptr;
}

const MenuItem *menuItems(int menu, int &count)
{
    for (const MenuContents &c : kContents) {
        if (c.menu == menu) {
            count = c.count;
            return c.items;
        }
    }
    // The count is set on this path too, so a caller can loop over the result without testing the
    // pointer.
    count = 0;
    return nullptr;
}

const int *menuBarOrder(int &count)
{
    // The 12 numbers are those of the rows whose parent is 0; a bar menu left out of the order
    // would not be reported here.
    count = int(sizeof kBarOrder / sizeof kBarOrder[0]);
    return kBarOrder;
}

const MenuPlaceholder *menuPlaceholders(int &count)
{
    count = int(sizeof kPlaceholders / sizeof kPlaceholders[0]);
    return kPlaceholders;
}
