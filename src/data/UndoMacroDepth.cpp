/*
 * Counts the open macros of an undo stack in a dynamic property of the stack, which reads as 0
 * until it is set. begun and ended just count; endTo also closes the macros.
 */
#include "data/UndoMacroDepth.h"

#include <QUndoStack>
#include <QVariant>

namespace {

// Kept on the stack itself, so that it goes with it.
constexpr char DepthProperty[] = "zpUndoMacroDepth";

void setDepth(QUndoStack *stack, int depth)
{
    stack->setProperty(DepthProperty, depth);
}

} // namespace

int UndoMacroDepth::of(const QUndoStack *stack)
{
    return stack ? stack->property(DepthProperty).toInt() : 0;
}

void UndoMacroDepth::begun(QUndoStack *stack)
{
    if (stack)
        setDepth(stack, of(stack) + 1);
}

void UndoMacroDepth::ended(QUndoStack *stack)
{
    if (stack && of(stack) > 0)
        setDepth(stack, of(stack) - 1);
}

void UndoMacroDepth::endTo(QUndoStack *stack, int depth)
{
    if (!stack)
        return;
    // From 3 open macros to depth 1 this ends two.
    for (int d = of(stack); d > depth && d > 0; --d) {
        stack->endMacro();
        setDepth(stack, d - 1);
    }
}
