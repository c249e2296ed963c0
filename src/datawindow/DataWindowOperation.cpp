#include "datawindow/DataWindowOperation.h"

#include "app/core/WaitingSpinner.h"
#include "datawindow/DataWindow.h"

DataWindowOperation::DataWindowOperation(DataWindow *window, int intervalMs, AbortCheck::Clock clock)
    : m_window(window), m_hadWindow(window != nullptr), m_check(intervalMs, std::move(clock))
{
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

bool DataWindowOperation::checkAbort(bool force)
{
    if (windowLost())
        return true;
    const bool stop = m_check.checkAbort(force);
    // The poll may have processed the event that closed the window.
    return stop || windowLost();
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
