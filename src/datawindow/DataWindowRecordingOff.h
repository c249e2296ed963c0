#pragma once

#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"

#include <QPointer>

// Undo recording off on a data window's worksheet for the guard's life:
// what it was comes back when the guard goes, by whatever road the scope
// is left, unless the window went first (a run that closed it).
class DataWindowRecordingOff
{
public:
    explicit DataWindowRecordingOff(DataWindow *window) : m_window(window)
    {
        if (m_window) {
            m_was = m_window->worksheet()->undoRecordingOff;
            m_window->worksheet()->undoRecordingOff = true;
        }
    }
    ~DataWindowRecordingOff()
    {
        if (m_window)
            m_window->worksheet()->undoRecordingOff = m_was;
    }
    DataWindowRecordingOff(const DataWindowRecordingOff &) = delete;
    DataWindowRecordingOff &operator=(const DataWindowRecordingOff &) = delete;

private:
    QPointer<DataWindow> m_window;
    bool m_was = false;
};
