/*
 * Brackets one long job on a data window with a busy state, a spinner and abort polling. begin()
 * starts the spinner before the abort check, and end() undoes both, also when called from the
 * destructor. Each poll tests for the window before and after events may run, and a loss once seen
 * stays set.
 */
#include "datawindow/DataWindowOperation.h"

#include "core/AppShell.h"
#include "core/WaitingSpinner.h"
#include "datawindow/DataWindow.h"

DataWindowOperation::DataWindowOperation(DataWindow *window, int intervalMs, AbortCheck::Clock clock)
    : m_window(window), m_hadWindow(window != nullptr), m_check(intervalMs, std::move(clock))
{
    if (window) {
        m_windowId = window->dataWindowId;
        const AppShell *shell = appShell();
        // Recorded once here: a window not in the register at this point is watched through the
        // QPointer alone, as a lookup would report it lost at the first poll.
        m_registered = shell && shell->windowById(WindowKind::Data, m_windowId) == window;
    }
}

DataWindowOperation::~DataWindowOperation()
{
    end();
}

void DataWindowOperation::begin()
{
    m_running = true;
    if (m_window && !m_spinner)
        m_spinner = new WaitingSpinner(m_window, true, true);
    if (m_spinner)
        m_spinner->start();
    m_check.begin();
}

void DataWindowOperation::updateWindowLost()
{
    if (!m_hadWindow || m_lost)
        return;
    const AppShell *shell = appShell();
    if (!m_window || (m_registered && (!shell || shell->windowById(WindowKind::Data, m_windowId) != m_window)))
        m_lost = true;
}

bool DataWindowOperation::checkAbort(bool force)
{
    updateWindowLost();
    if (m_lost)
        return true;
    const bool stop = m_check.checkAbort(force);
    // The poll may have processed the event that closed the window.
    updateWindowLost();
    return stop || m_lost;
}

void DataWindowOperation::end()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_spinner) {
        m_spinner->stop();
        delete m_spinner;
    }
    m_check.end();
}
