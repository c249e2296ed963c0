// Menu commands while a long operation runs: the commands that would close
// or change data windows are held back, and the undo group lends no stack.

#include "app/ZPApplication.h"

#include "commands/BusyCommandGate.h"
#include "datawindow/CommandMemoryGuard.h"

#include <QAction>
#include <QMetaMethod>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// The stack the undo group had when the application became busy.
QPointer<QUndoStack> &stackBeforeBusy()
{
    static QPointer<QUndoStack> stack;
    return stack;
}

} // namespace

void ZPApplication::setBusy(bool on)
{
    if (on == busy)
        return;
    busy = on;
    if (!undoGroup)
        return;
    if (on) {
        stackBeforeBusy() = undoGroup->activeStack();
        undoGroup->setActiveStack(nullptr);
    } else {
        // A stack whose window went meanwhile is gone with it.
        QUndoStack *stack = stackBeforeBusy();
        stackBeforeBusy() = nullptr;
        if (stack && undoGroup->stacks().contains(stack))
            undoGroup->setActiveStack(stack);
    }
}

bool ZPApplication::refuseWhileBusy(const char *slot)
{
    if (!busy)
        return false;
    switch (BusyCommandGate::verdictWhileBusy(slot)) {
    case BusyCommandGate::Verdict::Run:
        return false;
    case BusyCommandGate::Verdict::Refuse:
        beep();
        return true;
    case BusyCommandGate::Verdict::Stop:
        abortRequested = true;
        return true;
    }
    return false;
}

bool ZPApplication::connectCommand(QAction *action, const char *slot)
{
    if (!action || !slot)
        return false;
    const QMetaObject *meta = metaObject();
    const int index = meta->indexOfSlot(slot);
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    // Every command runs within the memory guard; the gated slots take no
    // argument, the others at most the action's check state.
    const bool gated = BusyCommandGate::verdictWhileBusy(slot) != BusyCommandGate::Verdict::Run;
    const QByteArray signature = method.methodSignature();
    connect(action, &QAction::triggered, this, [this, method, signature, gated](bool checked) {
        if (gated && refuseWhileBusy(signature.constData()))
            return;
        CommandMemoryGuard::run(this, [this, &method, checked] {
            if (method.parameterCount() == 1 && method.parameterType(0) == QMetaType::Bool)
                method.invoke(this, Qt::DirectConnection, Q_ARG(bool, checked));
            else
                method.invoke(this, Qt::DirectConnection);
        });
    });
    return true;
}
