#include "datawindow/CommandMemoryGuard.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/MemoryBudget.h"
#include "data/UndoMacroDepth.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"

#include <QUndoStack>

#include <new>

namespace {

// Every window of the shell, front first.
QVector<QPointer<WindowBase>> shellWindows(const AppShell *shell)
{
    QVector<QPointer<WindowBase>> out;
    if (!shell)
        return out;
    for (int place = 0;; ++place) {
        WindowBase *w = shell->findWindow(place, WindowKind::AnyKind, WindowFilter::AllWindows);
        if (!w)
            break;
        out.append(w);
    }
    return out;
}

} // namespace

CommandMemoryGuard::CommandMemoryGuard(AppShell *shell) : m_shell(shell)
{
    for (const QPointer<WindowBase> &w : shellWindows(shell)) {
        m_windows.insert(w.data());
        if (auto *window = qobject_cast<DataWindow *>(w.data()))
            m_sheets.append({window, UndoMacroDepth::of(window->undoStack()), window->undoStack()->index()});
    }
}

bool CommandMemoryGuard::run(AppShell *shell, const std::function<void()> &command)
{
    CommandMemoryGuard guard(shell);
    try {
        command();
        return false;
    } catch (const std::bad_alloc &) {
    }
    guard.rollBack();
    showMessage(NotEnoughMemoryMessage);
    return true;
}

void CommandMemoryGuard::rollBack()
{
    try {
        for (const SheetState &s : qAsConst(m_sheets)) {
            if (!s.window)
                continue;
            QUndoStack *stack = s.window->undoStack();
            UndoMacroDepth::endTo(stack, s.macroDepth);
            // Only what this command pushed: inside a macro of an outer
            // command the steps stay for that command to take back.
            if (s.macroDepth == 0) {
                while (stack->index() > s.undoIndex && stack->canUndo())
                    stack->undo();
            }
        }
        // The windows the command opened are half made.
        for (const QPointer<WindowBase> &w : shellWindows(m_shell)) {
            if (w && !m_windows.contains(w.data()))
                w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    } catch (const std::bad_alloc &) {
        // Taking back ran out as well: what is left stays as it is.
    }
}
