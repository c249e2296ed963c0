#pragma once

#include "core/AbortCheck.h"

#include <QPointer>

class DataWindow;
class WaitingSpinner;

// One long operation over a data window (a macro or formula run). While it
// runs the application is busy, a spinner turns over the window, which
// takes no input meanwhile, and the operation polls for the user's abort
// request. The window is held through a QPointer: when it is closed or
// deleted while events are processed, the next poll answers stop and
// window() null, so the operation never touches a window that is gone.
//
// Keep one on the stack for the length of the operation; its destructor
// ends it.
class DataWindowOperation
{
public:
    explicit DataWindowOperation(DataWindow *window, int intervalMs = 500,
                                 AbortCheck::Clock clock = AbortCheck::Clock());
    ~DataWindowOperation();
    DataWindowOperation(const DataWindowOperation &) = delete;
    DataWindowOperation &operator=(const DataWindowOperation &) = delete;

    // Marks the application busy and starts the spinner.
    void begin();
    // True means stop now: the user asked for it, or the window is gone.
    bool checkAbort(bool force = false);
    // Stops the spinner and ends the busy state; a second end does nothing.
    void end();

    // The window the operation runs over; null once it is gone.
    DataWindow *window() const { return m_lost ? nullptr : m_window.data(); }
    // Whether the window went while the operation ran (as of the last poll).
    bool windowLost() const { return m_lost; }

private:
    // A closed window leaves the register at once; it is deleted later.
    void updateWindowLost();

    QPointer<DataWindow> m_window;
    qint32 m_windowId = -1;
    bool m_hadWindow = false;
    bool m_registered = false;
    bool m_lost = false;
    bool m_running = false;
    AbortCheck m_check;
    // A child of the window: it goes with the window.
    QPointer<WaitingSpinner> m_spinner;
};
