#pragma once

#include <Qt>

// What a key press in the formula entry window does, decided from the key,
// its modifiers and the window's state.
enum class FormulaKeyAction {
    PassOn,     // to the editor: Return alone starts a new line
    SaveNote,   // Ctrl+S while the note is shown: save the note to a file
    Run,        // keypad Enter, or Shift+Return
    ShowText    // F1-F8 show a formula, F9 the note
};

struct FormulaKeyDecision
{
    FormulaKeyAction action = FormulaKeyAction::PassOn;
    // For ShowText: 0 the note, 1-8 the formulas.
    int textIndex = -1;

    bool operator==(const FormulaKeyDecision &other) const
    {
        return action == other.action && textIndex == other.textIndex;
    }
};

// While a Run is in progress a second Run and the note's save are refused
// (their keys go on to the editor); any key with Control held goes on
// except the note's Ctrl+S.
FormulaKeyDecision decideFormulaEntryKey(int key, Qt::KeyboardModifiers modifiers, bool noteShown, bool running);
