#pragma once

// The fixed commands of the menus: every action number with the number of
// its menu text and its initial attributes.
struct ActionTableEntry
{
    enum Flag { Checkable = 1, Hidden = 2 };
    int action;
    int textId;   // MenuStrings number
    int flags;
};

// The entries in action number order; count gives their number.
const ActionTableEntry *actionTable(int &count);

// The actions whose parent is the menu bar rather than the application:
// the gallery commands and the alignment commands.
bool actionBelongsToMenuBar(int action);
