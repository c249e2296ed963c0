#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "data/ColumnLetterName.h"
#include "data/DataGridAccess.h"

#include <algorithm>

// The worksheet changed as undo steps: each operation checks the window's
// limits and records its change through the push wrappers, which apply it
// at once while undo recording is off.

namespace {

// Result codes of the growth operations.
constexpr int Done = 0;
constexpr int RowsCut = 2;
constexpr int NothingAdded = 3;
constexpr int ColumnsCut = 4;

// ErrorStrings numbers.
constexpr int TooManyColumnsMessage = 0;
constexpr int TooManyRowsMessage = 1;
constexpr int FitCopyMessage = 140;

// The width an empty column takes when sized to its contents.
constexpr int EmptyColumnWidth = 40;

} // namespace

int DataWindow::appendColumns(int n)
{
    if (n <= 0)
        return Done;
    if (columnCount() > MaxColumns - 1) {
        showMessage(TooManyColumnsMessage);
        return NothingAdded;
    }
    if (qint64(columnCount()) + n <= MaxColumns) {
        pushSetMaxColumns(columnCount() + n, columnCount());
        return Done;
    }
    pushSetMaxColumns(MaxColumns, columnCount());
    showMessage(TooManyColumnsMessage);
    return ColumnsCut;
}

int DataWindow::appendRows(int n)
{
    if (n <= 0)
        return Done;
    if (rowCount() > MaxRows - 1) {
        showMessage(TooManyRowsMessage);
        return NothingAdded;
    }
    const qint64 wanted = qint64(rowCount()) + (qint64(n) - 1) / RowBlock * RowBlock + RowBlock;
    if (wanted <= MaxRows) {
        pushSetMaxRows(int(wanted), rowCount());
        return Done;
    }
    pushSetMaxRows(MaxRows, rowCount());
    showMessage(TooManyRowsMessage);
    return RowsCut;
}

int DataWindow::insertColumns(int at, int n)
{
    if (columnCount() >= MaxColumns) {
        showMessage(TooManyColumnsMessage);
        return ColumnsCut;
    }
    if (n < 1)
        return Done;
    if (at >= columnCount()) {
        if (qint64(columnCount()) + n <= MaxColumns) {
            pushSetMaxColumns(columnCount() + n, columnCount());
            return Done;
        }
        pushSetMaxColumns(MaxColumns, columnCount());
        showMessage(TooManyColumnsMessage);
        return ColumnsCut;
    }
    at = std::max(at, 0);
    if (qint64(columnCount()) + n <= MaxColumns) {
        pushInsertColumnsAt(at, n);
        return Done;
    }
    pushInsertColumnsAt(at, MaxColumns - columnCount());
    showMessage(TooManyColumnsMessage);
    return ColumnsCut;
}

int DataWindow::insertRows(int at, int count, int firstColumn, int lastColumn)
{
    if (count < 1)
        return Done;
    clampRow(at);
    // The last row holding a value in the columns, at or below at: the
    // rows that move.
    const int g = lastFilledRow(at, -1, firstColumn, lastColumn, false);
    const qint64 h = qint64(std::max(g, at)) + count;
    const qint64 blocks = (h / RowBlock + 1) * RowBlock;
    if (blocks > rowCount()) {
        if (rowCount() >= MaxRows) {
            showMessage(TooManyRowsMessage);
        } else {
            const qint64 grown = rowCount() + ((blocks - rowCount() - 1) / RowBlock + 1) * RowBlock;
            pushSetMaxRows(int(std::min<qint64>(grown, MaxRows)), rowCount());
            if (grown > MaxRows)
                showMessage(TooManyRowsMessage);
        }
        if (h + 1 > rowCount())
            return RowsCut;
    }
    if (g >= at)
        pushShiftRowsDown(at, g, count, firstColumn, lastColumn, true);
    return Done;
}

void DataWindow::compressRows()
{
    const int last = lastFilledRow(0, -1, 0, columnCount() - 1, false);
    const int wanted = std::max(last, 0) / RowBlock * RowBlock + RowBlock;
    if (wanted < rowCount())
        pushSetMaxRows(wanted, rowCount());
}

bool DataWindow::deleteColumns(int first, int last, bool saveData)
{
    if (!isValidColumn(first) || !isValidColumn(last) || first > last || columnCount() <= MinColumns)
        return true;
    if (columnCount() - (last - first + 1) >= MinColumns) {
        pushDeleteColumnRange(first, last, saveData);
        return false;
    }
    // The front columns of the range that would leave fewer than 2 stay,
    // emptied and named by their letters.
    const bool wasOff = undoRecordingOff;
    if (!saveData)
        undoRecordingOff = true;
    while (columnCount() - (last - first + 1) < MinColumns && first < last) {
        deleteCellRange(0, first, rowCount() - 1, first);
        pushSetColumnName(first, columnLetterName(first));
        ++first;
    }
    undoRecordingOff = wasOff;
    if (columnCount() - (last - first + 1) >= MinColumns)
        pushDeleteColumnRange(first, last, saveData);
    return false;
}

bool DataWindow::deleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                bool emitSignal)
{
    if (!isValidColumn(firstColumn) || !isValidColumn(lastColumn) || firstColumn > lastColumn || firstRow < 0
        || lastRow < 0 || firstRow >= rowCount() || lastRow >= rowCount() || firstRow > lastRow)
        return true;
    pushDeleteRowRange(firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitSignal);
    return false;
}

void DataWindow::deleteCellRange(int startRow, int startColumn, int endRow, int endColumn)
{
    clampCell(startRow, startColumn);
    clampCell(endRow, endColumn);
    deleteRowRange(startRow, endRow, startColumn, endColumn, true, true);
}

bool DataWindow::changeColumnType(int c, int type, bool emitSignal)
{
    if (!isValidColumn(c) || !column(c) || type < AbstractDataColumn::FloatType
        || type > AbstractDataColumn::LongType)
        return true;
    if (column(c)->type() != type)
        pushChangeColumnDataType(c, type, emitSignal);
    return false;
}

void DataWindow::clearData()
{
    if (!grid())
        return;
    const DataTableCellRange selection = selectionRange();
    const DataTableCell cell = currentCell();
    beginUndoMacro(129);
    pushAutoRefreshUndo();
    pushClearCurrentCell(cell, false, true);
    pushClearSelection(selection);
    if (isValidRange(selection))
        pushDeleteRowRange(selection.startRow, selection.endRow, selection.startColumn, selection.endColumn, false,
                           true);
    pushSetCurrentCell(selection.startCell(), true, true);
    pushAutoRefresh();
    endUndoMacro();
}

void DataWindow::appendValueColumns(const QVector<QString> &names, const QVector<QVector<double>> &values,
                                    const QVector<QVector<bool>> &skip, int textId)
{
    if (valueColumnsRefused(names, values, skip) || names.isEmpty())
        return;
    const int n = names.size();
    const int rows = values.isEmpty() ? 0 : values.first().size();
    // After the last column that holds a value; column 0 is never tested.
    int d = 1;
    for (int c = columnCount() - 1; c >= 1; --c) {
        if (!isColumnEmpty(c)) {
            d = c + 1;
            break;
        }
    }
    if (d + n >= MaxColumns) {
        appBeep();
        return;
    }
    const DataTableCellRange selection = selectionRange();
    const DataTableCell cell = currentCell();
    beginUndoMacro(textId);
    pushSaveSelectionRange(selection, cell);
    pushDataRestored(0, 0, rowCount() - 1, columnCount() - 1);
    pushHeaderRestored(0, columnCount() - 1);
    if (d < columnCount()) {
        DataTableCellRange block(0, d, rows - 1, d + n - 1);
        pushSaveRowColumnRange(clampRange(block), true, true);
    }
    if (d + n > columnCount())
        pushSetMaxColumns(d + n, columnCount());
    if (rows > rowCount()) {
        if (rowCount() >= MaxRows) {
            showMessage(TooManyRowsMessage);
            endUndoMacro();
            return;
        }
        const qint64 grown = rowCount() + (qint64(rows) - rowCount() - 1) / RowBlock * RowBlock + RowBlock;
        if (grown > MaxRows) {
            pushSetMaxRows(MaxRows, rowCount());
            showMessage(TooManyRowsMessage);
            endUndoMacro();
            return;
        }
        pushSetMaxRows(int(grown), rowCount());
    }
    for (int c = d; c < d + n; ++c) {
        if (!isValidColumn(c) || !column(c)) {
            showMessage(FitCopyMessage);
            endUndoMacro();
            return;
        }
        if (column(c)->type() != AbstractDataColumn::DoubleType)
            pushChangeColumnDataType(c, AbstractDataColumn::DoubleType, true);
    }
    QVector<DataColumnPtr> made;
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
        ColumnInfo info = column(d + i)->info;
        info.setName(names.at(i));
        DataColumnPtr col = createColumn(AbstractDataColumn::DoubleType, info, rows);
        if (!col || col->rowCount() != rows) {
            showMessage(FitCopyMessage);
            endUndoMacro();
            return;
        }
        // Without values the columns are only named (of no rows).
        const QVector<double> v = values.value(i);
        const QVector<bool> skipped = skip.value(i);
        for (int r = 0; r < rows; ++r) {
            if (!skipped.isEmpty() && skipped.at(r))
                continue;
            col->setValue(r, v.at(r));
            col->setValidUnmasked(r);
        }
        made.append(col);
    }
    pushApplySlice(DataTableCell(0, d), made);
    autoSizeColumns(d, d + n - 1, true);
    pushSetSelectionRange(selection, cell, true);
    pushHeaderModified(d, columnCount() - 1);
    pushDataModified(0, d, rowCount() - 1, columnCount() - 1);
    endUndoMacro();
}

// Display formats and widths ------------------------------------------------------

void DataWindow::applyDisplayFormat(ColumnDisplayFormat &format)
{
    DataTableCellRange range = selectionRange();
    pushFormatChange(format, clampRange(range), currentCell());
    format.changeMask = 0;
}

void DataWindow::setSelectedColumnsWidth(int width)
{
    DataTableCellRange range = selectionRange();
    pushColumnWidthChange(width, clampRange(range), currentCell());
}

bool DataWindow::autoSizeColumns(int first, int last, int &firstWidth, bool emptyWidth)
{
    clampColumn(first);
    clampColumn(last);
    QVector<int> oldWidths;
    QVector<int> newWidths;
    for (int c = first; c <= last; ++c) {
        oldWidths.append(columnWidth(c));
        bool empty = true;
        int width = columnContentWidth(c, empty);
        if (c == first)
            firstWidth = width;
        else if (emptyWidth && isColumnEmpty(c))
            width = EmptyColumnWidth;
        newWidths.append(width);
    }
    pushAdjustColumnWidth(oldWidths, newWidths, first);
    return std::all_of(newWidths.cbegin(), newWidths.cend(), [&](int w) { return w == newWidths.first(); });
}

bool DataWindow::autoSizeColumns(int first, int last, bool emptyWidth)
{
    int firstWidth = 0;
    return autoSizeColumns(first, last, firstWidth, emptyWidth);
}

void DataWindow::autoSizeSelectedColumns(int &width, bool &uniform, bool emptyWidth)
{
    DataTableCellRange selection = selectionRange();
    const DataTableCell cell = currentCell();
    clampRange(selection);
    beginUndoMacro(143);
    pushSaveSelectionRange(selection, cell);
    uniform = autoSizeColumns(selection.startColumn, selection.endColumn, width, emptyWidth);
    pushSetSelectionRange(selection, cell, false);
    endUndoMacro();
}
