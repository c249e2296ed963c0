#pragma once

#include <climits>

// The fixed commands of the menus: every action number with the number of
// its menu text, its attributes and the application slot it reaches.
struct ActionTableEntry
{
    enum Flag {
        Checkable = 1,
        Hidden = 2,            // invisible at start
        Context = 4,           // made with the context-menu actions, after the shortcuts
        UndoGroup = 8,         // made by the undo group; no slot of its own
        WidgetShortcut = 16,   // its key only works inside the widgets that show it
        AboutRole = 32,
        PreferencesRole = 64,
        QuitRole = 128,
    };
    static constexpr int NoIcon = -1;
    static constexpr int NoData = INT_MIN;

    int action;
    int textId;         // MenuStrings number
    int flags;
    int icon;           // ZPIcons number, NoIcon when none
    int data;           // the action's integer data, NoData when none
    const char *slot;   // normalised slot signature of ZPApplication; null when none
};

// The entries in action number order; count gives their number.
const ActionTableEntry *actionTable(int &count);
// The entry of an action number; null when the number has no fixed action.
const ActionTableEntry *actionTableEntry(int action);

// The actions whose parent is the menu bar rather than the application:
// the gallery commands and the alignment commands.
bool actionBelongsToMenuBar(int action);

// The gallery action of a plot type; -1 for a type without one (Template
// included, so that it never becomes the repeat-gallery command).
int galleryActionForPlotType(int plotType);
