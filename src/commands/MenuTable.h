#pragma once

// The menus of the menu bar by menu number: where each hangs, its title
// and the action number under which a submenu's entry is kept.
struct MenuTableEntry
{
    int menu;
    int parentMenu;   // 0: the menu bar itself
    int textId;       // MenuStrings number of the title
    int entryAction;  // action number of a submenu's entry, -1 when not kept
};

// The entries in menu number order; a parent always comes before its
// submenus. count gives their number.
const MenuTableEntry *menuTable(int &count);
