#pragma once

#include "core/AppServices.h"
#include "datawindow/DataWindow.h"
#include "support/FakeAppShell.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QVector>

// The shell's side of a workbook import: registered windows in frames of
// their own, which a close takes down with the window; none at the limit.
class ImportAppShell : public FakeAppShell
{
public:
    WindowBase *newDataWindow(int columns, int rows, NewWindowFlags flags) override
    {
        if (atLimit) {
            if (flags & NewWindowFlag::ReportLimit)
                showErrorMessage(2);
            return nullptr;
        }
        auto *window = new DataWindow(columns, rows);
        auto *frame = new QMdiSubWindow;
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWidget(window);
        frame->setVisible(flags & NewWindowFlag::Shown);
        made.append(window);
        return window;
    }
    ~ImportAppShell() override
    {
        for (const QPointer<DataWindow> &w : made) {
            if (w) {
                w->setModifiedFlag(false);
                delete windowFrameWidget(w);
            }
        }
    }
    // The windows still open, in the order they were made.
    QVector<DataWindow *> open() const
    {
        QVector<DataWindow *> windows;
        for (const QPointer<DataWindow> &w : made) {
            if (w)
                windows.append(w);
        }
        return windows;
    }

    bool atLimit = false;
    QVector<QPointer<DataWindow>> made;
};
