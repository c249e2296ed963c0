#pragma once

#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>

class AppShell;
class DataWindow;
class WindowBase;

// A menu command whose allocation grows with the data (a sort, a paste, a
// fill, a formula, a transpose, a slice, an import, a plot) may find the
// memory exhausted midway. Run through this, the failure ends the command
// instead of the program: the macros it opened are closed, the steps it
// pushed on every data window's undo stack are undone, the windows it
// opened are closed unsaved, and ErrorStrings 4 says why. A data step
// whose own redo ran out of memory takes back its part itself (the window
// commands are written so), so every window is left as it was.
class CommandMemoryGuard
{
public:
    // Notes the shell's windows and their undo state before the command.
    explicit CommandMemoryGuard(AppShell *shell);
    CommandMemoryGuard(const CommandMemoryGuard &) = delete;
    CommandMemoryGuard &operator=(const CommandMemoryGuard &) = delete;

    // Runs the command; true when it ran out of memory (and was taken back).
    static bool run(AppShell *shell, const std::function<void()> &command);

    // Takes back what the command began, as described above.
    void rollBack();

private:
    struct SheetState
    {
        QPointer<DataWindow> window;
        int macroDepth = 0;
        int undoIndex = 0;
    };

    AppShell *m_shell;
    QVector<SheetState> m_sheets;
    QSet<WindowBase *> m_windows;
};
