#pragma once

class QUndoStack;

// The macros begun on an undo stack and not yet ended, as the worksheet's
// begin and end of a macro count them. A command that fails midway leaves
// its macros open; the code that takes it back ends them first, so that
// its steps can be undone.
struct UndoMacroDepth
{
    static int of(const QUndoStack *stack);
    static void begun(QUndoStack *stack);
    static void ended(QUndoStack *stack);
    // Ends the macros begun past depth.
    static void endTo(QUndoStack *stack, int depth);
};
