#pragma once

// The benchmarks' shared set-up: data windows filled with rows of made-up
// values, and the plot selections that point at them.

#include "app/ZPApplication.h"
#include "data/AbstractDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotDataSelection.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <cstdlib>
#include <initializer_list>

namespace bench {

// Column c of the sheet becomes type. A benchmark cannot measure a sheet it
// could not build, so a refusal stops the run.
inline void setColumnType(Worksheet &sheet, int c, int type)
{
    if (sheet.changeColumnTypeRaw(c, type, false))
        std::abort();
}

// Rows firstRow..endRow-1 of every column take value(r, c), straight into
// the columns: no undo steps, no signals, no grid repaints.
template <class Value>
void fillColumns(Worksheet &sheet, Value value, int firstRow = 0, int endRow = -1)
{
    if (endRow < 0)
        endRow = sheet.rowCount();
    for (int c = 0; c < sheet.columnCount(); ++c) {
        setColumnType(sheet, c, AbstractDataColumn::DoubleType);
        AbstractDataColumn &column = *sheet.column(c);
        for (int r = firstRow; r < endRow; ++r)
            setCellValue(column, r, value(r, c));
    }
}

// A data window of its own (the caller owns it), columns by rows of
// doubles filled by fillColumns, with an empty undo history.
template <class Value>
DataWindow *newFilledDataWindow(int columns, int rows, Value value)
{
    auto *w = new DataWindow(columns, rows);
    fillColumns(*w->worksheet(), value);
    w->worksheet()->clearUndoStack();
    return w;
}

// The same as a hidden window of the application, which closes it; null
// when the application refuses the window.
template <class Value>
DataWindow *newApplicationDataWindow(int columns, int rows, Value value, int firstRow = 0, int endRow = -1)
{
    DataWindow *w = ZPApplication::instance()->createDataWindow(columns, rows, NewWindowFlag::Hidden);
    if (!w)
        return nullptr;
    fillColumns(*w->worksheet(), value, firstRow, endRow);
    w->worksheet()->clearUndoStack();
    return w;
}

// The source the million-point scatter benchmarks share: X = r / 1000 and
// a saw-tooth Y = (r mod 977) / 2 in a hidden window of the application,
// made on first use and again if the application closed it.
inline DataWindow *sawToothScatterWindow(int rows)
{
    static QPointer<DataWindow> w;
    if (!w)
        w = newApplicationDataWindow(2, rows, [](int r, int c) { return c == 0 ? r * 0.001 : (r % 977) * 0.5; });
    return w;
}

// The selection entry of a plot of the listed columns of window w, rows
// 0..lastRow.
inline PlotDataSelectionEntry columnsEntry(const DataWindow &w, std::initializer_list<int> columns, int lastRow)
{
    PlotDataSelectionEntry e(w.windowId());
    for (int c : columns)
        e.appendColumn(c);
    e.lastRow = lastRow;
    return e;
}

} // namespace bench
