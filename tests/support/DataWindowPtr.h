#pragma once

#include "data/DataTable.h"
#include "data/DataTableModel.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QUndoStack>
#include <QtTest>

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

// A shown data window and the handles of its first pane, for the tests that
// drive the grid by keys and clicks. ready() waits until the window is
// active and gives the pane the focus.
struct ShownGrid
{
    ShownGrid(int columns, int rows) : window(new DataWindow(columns, rows)) {}
    void show()
    {
        window->resize(700, 500);
        window->show();
        window->activateWindow();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        view()->setFocus();
        return view()->hasFocus();
    }
    DataTable *table() const { return window->dataTable(); }
    DataTableView *view() const { return table()->view(DataTable::TopLeftView); }
    QUndoStack *stack() const { return window->undoStack(); }
    QModelIndex index(int row, int column) const { return table()->tableModel()->index(row, column); }
    QPoint centre(int row, int column) const { return view()->visualRect(index(row, column)).center(); }
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

    WindowPtr window;
};
