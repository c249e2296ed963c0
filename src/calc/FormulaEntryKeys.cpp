/*
 * Maps a key press to an action from its arguments alone, testing Control first, so Ctrl+F3 is
 * passed on.
 */
#include "calc/FormulaEntryKeys.h"

FormulaKeyDecision decideFormulaEntryKey(int key, Qt::KeyboardModifiers modifiers, bool noteShown, bool running)
{
    if (modifiers & Qt::ControlModifier) {
        if (noteShown && !running && key == Qt::Key_S)
            return {FormulaKeyAction::SaveNote, -1};
        return {};
    }
    // The keypad's Enter, not Return.
    const bool runKey = key == Qt::Key_Enter || (key == Qt::Key_Return && (modifiers & Qt::ShiftModifier));
    if (!running && runKey)
        return {FormulaKeyAction::Run, -1};
    // Relies on Qt numbering the function keys consecutively: F3 gives 2 + 1 = 3.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
        return {FormulaKeyAction::ShowText, key - Qt::Key_F1 + 1};
    if (key == Qt::Key_F9)
        return {FormulaKeyAction::ShowText, 0};
    return {};
}
