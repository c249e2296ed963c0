#pragma once

#include "datawindow/DataWindow.h"
#include "support/DataWindowUndoDriver.h"
#include "support/FakeDataGrid.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QString>
#include <QUndoStack>

#include <limits>

// A data window made directly, closed (and so deleted) at the end of the
// test that made it, with a fake grid attached.
struct DataWindowFixture
{
    DataWindowFixture(int columns, int rows) : window(new DataWindow(columns, rows)), grid(window) {}
    ~DataWindowFixture()
    {
        window->setModifiedFlag(false);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DataWindowFixture(const DataWindowFixture &) = delete;
    DataWindowFixture &operator=(const DataWindowFixture &) = delete;
    DataWindow *operator->() const { return window; }
    QUndoStack *stack() const { return window->undoStack(); }
    // Changes made as a document reader makes them: without undo.
    template <typename F>
    void unrecorded(F f)
    {
        {
            const QScopedValueRollback<bool> recording(window->worksheet()->undoRecordingOff, true);
            f(window);
        }
        window->worksheet()->clearUndoStack();
    }
    // The columns (and, with the grid, the selection and sizes) as bytes.
    QByteArray bytes(bool withGrid = false) const
    {
        QByteArray all;
        for (const QByteArray &part : DataWindowUndoDriver::snapshot(*window, withGrid ? &grid : nullptr))
            all += part;
        return all;
    }
    QByteArray allBytes() const { return bytes(true); }

    DataWindow *window;
    FakeDataGrid grid;
};

// A mix of column types with values, empty, masked and not-a-number cells.
inline void fillMixed(DataWindow *w)
{
    const int types[] = {AbstractDataColumn::DoubleType, AbstractDataColumn::FloatType,
                         AbstractDataColumn::TextType, AbstractDataColumn::LongType, AbstractDataColumn::TimeType};
    for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
        (void)w->worksheet()->changeColumnTypeRaw(c, types[c % 5], false);
        AbstractDataColumn &col = *w->worksheet()->column(c);
        for (int r = 0; r < w->worksheet()->rowCount(); r += 2) {
            if (col.type() == AbstractDataColumn::TextType)
                w->worksheet()->setCellText(r, c, QStringLiteral("t%1").arg(r));
            else
                w->worksheet()->setCellValue(r, c, r * 1.5 - 7);
            if (r % 6 == 0)
                col.setMasked(r);
        }
        if (col.type() == AbstractDataColumn::DoubleType)
            col.setValueRaw(1, std::numeric_limits<double>::quiet_NaN());
    }
}
