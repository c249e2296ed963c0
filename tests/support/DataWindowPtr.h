#pragma once

#include "datawindow/DataWindow.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

// Owns a data window made without a main window: closes it without the
// save question and lets Qt delete it before the next test begins.
struct DataWindowCloser
{
    void operator()(DataWindow *w) const
    {
        w->setModifiedFlag(false);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
using WindowPtr = std::unique_ptr<DataWindow, DataWindowCloser>;
