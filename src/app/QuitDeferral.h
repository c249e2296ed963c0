#pragma once

#include <QObject>

#include <functional>

// A quit that arrives inside a nested event loop (a modal dialog, a popup
// menu, a wait of a command that is busy) must not delete the windows the
// code after that loop still holds. It waits instead: the open dialogs and
// popups are closed as if cancelled, the busy command is asked to stop, and
// the quit runs again once the program is back in its own event loop.
class QuitDeferral : public QObject
{
    Q_OBJECT
public:
    // outerLoopLevel: the event-loop depth at which a quit is safe (1 in the
    // program, whose main loop runs; 0 where the caller runs no loop).
    explicit QuitDeferral(int outerLoopLevel, QObject *parent = nullptr);

    // True while a quit would run inside a nested loop.
    bool mustWait(bool busy) const;
    // Closes the modal dialogs and popups and calls quit(askToSave) again
    // after a short wait; requests while one waits join it (any one that
    // asks makes the quit ask).
    void defer(bool askToSave, const std::function<void(bool)> &quit);
    bool isWaiting() const { return m_waiting; }

    // Every open modal dialog rejected (a message box closed as by Escape
    // where it can be) and every popup closed.
    static void closeModalWindows();

private:
    int m_outerLoopLevel;
    bool m_waiting = false;
    bool m_askToSave = false;
};
