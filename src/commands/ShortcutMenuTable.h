#pragma once

// The menus of the Menu Shortcuts page, in the order the page lists them:
// each menu opens with its title, submenus nest, and each row of actions
// is a range of action numbers, optionally under a fixed label.
struct ShortcutMenuRow
{
    enum Kind { Menu, Submenu, EndSubmenu, Actions };

    Kind kind;
    int first;   // Menu, Submenu: the MenuStrings number of the title; Actions: the first action
    int last;    // Actions: the last action of the range
    int label;   // Actions: the MenuStrings number of a fixed label, -1 for the action's own text
};

// The rows in order; count gives their number.
const ShortcutMenuRow *shortcutMenuTable(int &count);
