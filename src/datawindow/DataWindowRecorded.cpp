/*
 * Checks each requested change against the sheet's size limits and valid ranges, trims or refuses
 * it, and hands what remains to the push wrappers. A push takes effect at once, so row and column
 * counts are read again from the sheet after each one. Operations of several steps run between
 * beginUndoMacro and endUndoMacro, and each early return inside such a pair closes the macro
 * first. Growth operations return a result code; the deleting and type-changing ones that return
 * bool use true for a refused request.
 */
#include "datawindow/DataWindow.h"

#include "core/AppServices.h"
#include "data/ColumnLetterName.h"
#include "data/DataGridAccess.h"

#include <QScopedValueRollback>

#include <algorithm>

// The worksheet changed as undo steps: each operation checks the window's
// limits and records its change through the push wrappers, which apply it
// at once while undo recording is off.

namespace {

// Result codes of the growth operations.
constexpr int Done = 0;
// From appendRows this means fewer rows were added than asked for; from insertRows it means no
// rows were moved, though the sheet may have grown.
constexpr int RowsCut = 2;
constexpr int NothingAdded = 3;
// insertColumns also returns this for a sheet that is already full, where appendColumns returns
// NothingAdded.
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
    if (m_sheet->columnCount() > Worksheet::MaxColumns - 1) {
        showMessage(TooManyColumnsMessage);
        return NothingAdded;
    }
    // The sum is taken in 64 bits, as a large n could overflow an int.
    if (qint64(m_sheet->columnCount()) + n <= Worksheet::MaxColumns) {
        pushSetMaxColumns(m_sheet->columnCount() + n, m_sheet->columnCount());
        return Done;
    }
    // Adds what still fits: at MaxColumns - 2 columns, n = 5 adds two and returns ColumnsCut.
    pushSetMaxColumns(Worksheet::MaxColumns, m_sheet->columnCount());
    showMessage(TooManyColumnsMessage);
    return ColumnsCut;
}

int DataWindow::appendRows(int n)
{
    if (n <= 0)
        return Done;
    if (m_sheet->rowCount() > Worksheet::MaxRows - 1) {
        showMessage(TooManyRowsMessage);
        return NothingAdded;
    }
    // Rounds n up to whole blocks and adds them to the present count: n = 1 and n = RowBlock both
    // add one block, RowBlock + 1 adds two.
    const qint64 wanted =
        qint64(m_sheet->rowCount()) + (qint64(n) - 1) / Worksheet::RowBlock * Worksheet::RowBlock + Worksheet::RowBlock;
    if (wanted <= Worksheet::MaxRows) {
        pushSetMaxRows(int(wanted), m_sheet->rowCount());
        return Done;
    }
    pushSetMaxRows(Worksheet::MaxRows, m_sheet->rowCount());
    showMessage(TooManyRowsMessage);
    return RowsCut;
}

// A position at or past the end appends instead, and a negative one counts as 0. The test for a
// full sheet comes first, so it answers ColumnsCut even when n is 0.
int DataWindow::insertColumns(int at, int n)
{
    if (m_sheet->columnCount() >= Worksheet::MaxColumns) {
        showMessage(TooManyColumnsMessage);
        return ColumnsCut;
    }
    if (n < 1)
        return Done;
    if (at >= m_sheet->columnCount()) {
        if (qint64(m_sheet->columnCount()) + n <= Worksheet::MaxColumns) {
            pushSetMaxColumns(m_sheet->columnCount() + n, m_sheet->columnCount());
            return Done;
        }
        pushSetMaxColumns(Worksheet::MaxColumns, m_sheet->columnCount());
        showMessage(TooManyColumnsMessage);
        return ColumnsCut;
    }
    at = std::max(at, 0);
    if (qint64(m_sheet->columnCount()) + n <= Worksheet::MaxColumns) {
        pushInsertColumnsAt(at, n);
        return Done;
    }
    // At least one column fits here, since a full sheet has already returned.
    pushInsertColumnsAt(at, Worksheet::MaxColumns - m_sheet->columnCount());
    showMessage(TooManyColumnsMessage);
    return ColumnsCut;
}

int DataWindow::insertRows(int at, int count, int firstColumn, int lastColumn)
{
    if (count < 1)
        return Done;
    m_sheet->clampRow(at);
    // The last row holding a value in the columns, at or below at: the
    // rows that move.
    const int g = m_sheet->lastFilledRow(at, -1, firstColumn, lastColumn, false);
    // h is the index of the last row in use after the move, and blocks the smallest multiple of
    // RowBlock above it: h = RowBlock - 1 gives one block, h = RowBlock two.
    const qint64 h = qint64(std::max(g, at)) + count;
    const qint64 blocks = (h / Worksheet::RowBlock + 1) * Worksheet::RowBlock;
    if (blocks > m_sheet->rowCount()) {
        if (m_sheet->rowCount() >= Worksheet::MaxRows) {
            showMessage(TooManyRowsMessage);
        } else {
            // Whole blocks are added to the present count, which need not be a multiple itself. If
            // RowBlock were 10, 25 rows and blocks = 40 would give (14 / 10 + 1) * 10 = 20 more,
            // so 45.
            const qint64 grown =
                m_sheet->rowCount() + ((blocks - m_sheet->rowCount() - 1) / Worksheet::RowBlock + 1) * Worksheet::RowBlock;
            pushSetMaxRows(int(std::min<qint64>(grown, Worksheet::MaxRows)), m_sheet->rowCount());
            if (grown > Worksheet::MaxRows)
                showMessage(TooManyRowsMessage);
        }
        // Row h exists only with h + 1 rows. Stopping before the shift keeps filled rows from
        // being moved past the end.
        if (h + 1 > m_sheet->rowCount())
            return RowsCut;
    }
    if (g >= at)
        pushShiftRowsDown(at, g, count, firstColumn, lastColumn, true);
    return Done;
}

void DataWindow::compressRows()
{
    const int last = m_sheet->lastFilledRow(0, -1, 0, m_sheet->columnCount() - 1, false);
    // Keeps whole blocks through the last filled row and never less than one: last = RowBlock
    // keeps two blocks, a negative last keeps one.
    const int wanted = std::max(last, 0) / Worksheet::RowBlock * Worksheet::RowBlock + Worksheet::RowBlock;
    if (wanted < m_sheet->rowCount())
        pushSetMaxRows(wanted, m_sheet->rowCount());
}

bool DataWindow::deleteColumns(int first, int last, bool saveData)
{
    if (!m_sheet->isValidColumn(first) || !m_sheet->isValidColumn(last) || first > last
        || m_sheet->columnCount() <= Worksheet::MinColumns)
        return true;
    if (m_sheet->columnCount() - (last - first + 1) >= Worksheet::MinColumns) {
        pushDeleteColumnRange(first, last, saveData);
        return false;
    }
    // The front columns of the range that would leave fewer than 2 stay,
    // emptied and named by their letters.
    {
        // Without saveData nothing of them is kept for undo either.
        const QScopedValueRollback<bool> recording(m_sheet->undoRecordingOff, m_sheet->undoRecordingOff || !saveData);
        // With 5 columns, a minimum of 2 and the range 0 to 4, columns 0 and 1 are emptied in
        // turn; then 5 - 3 = 2 ends the loop and columns 2 to 4 remain to be deleted.
        while (m_sheet->columnCount() - (last - first + 1) < Worksheet::MinColumns && first < last) {
            deleteCellRange(0, first, m_sheet->rowCount() - 1, first);
            pushSetColumnName(first, columnLetterName(first));
            ++first;
        }
    }
    // The rollback has restored undoRecordingOff by now, so this deletion is recorded if recording
    // was on at the start, with saveData passed along.
    if (m_sheet->columnCount() - (last - first + 1) >= Worksheet::MinColumns)
        pushDeleteColumnRange(first, last, saveData);
    return false;
}

bool DataWindow::deleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, BlockOptions options)
{
    if (!m_sheet->isValidColumn(firstColumn) || !m_sheet->isValidColumn(lastColumn) || firstColumn > lastColumn
        || firstRow < 0 || lastRow < 0 || firstRow >= m_sheet->rowCount() || lastRow >= m_sheet->rowCount()
        || firstRow > lastRow)
        return true;
    pushDeleteRowRange(firstRow, lastRow, firstColumn, lastColumn, options);
    return false;
}

// Bounds outside the sheet are pulled in rather than refused. A reversed range is still refused by
// deleteRowRange, and that result is dropped.
void DataWindow::deleteCellRange(int startRow, int startColumn, int endRow, int endColumn)
{
    m_sheet->clampCell(startRow, startColumn);
    m_sheet->clampCell(endRow, endColumn);
    (void)deleteRowRange(startRow, endRow, startColumn, endColumn, BlockOption::ShiftUp | BlockOption::EmitSignal);
}

bool DataWindow::changeColumnType(int c, int type, bool emitSignal)
{
    if (!m_sheet->isValidColumn(c) || !m_sheet->column(c) || type < AbstractDataColumn::FloatType
        || type > AbstractDataColumn::LongType)
        return true;
    // A column that already has the type counts as success and leaves no undo step.
    if (m_sheet->column(c)->type() != type)
        pushChangeColumnDataType(c, type, emitSignal);
    return false;
}

void DataWindow::clearData()
{
    if (!m_sheet->grid())
        return;
    // Selection and current cell are read before the macro, because the steps in it clear both.
    const DataTableCellRange selection = m_sheet->selectionRange();
    const DataTableCell cell = m_sheet->currentCell();
    m_sheet->beginUndoMacro(129);
    pushAutoRefreshUndo();
    pushClearCurrentCell(cell, false, true);
    pushClearSelection(selection);
    if (m_sheet->isValidRange(selection))
        pushDeleteRowRange(selection.startRow, selection.endRow, selection.startColumn, selection.endColumn,
                           BlockOption::EmitSignal);
    pushSetCurrentCell(selection.startCell(), true, true);
    pushAutoRefresh();
    m_sheet->endUndoMacro();
}

void DataWindow::appendValueColumns(const QVector<QString> &names, const QVector<QVector<double>> &values,
                                    const QVector<QVector<bool>> &skip, int textId)
{
    if (Worksheet::valueColumnsRefused(names, values, skip) || names.isEmpty())
        return;
    const int n = names.size();
    const int rows = values.isEmpty() ? 0 : values.first().size();
    // After the last column that holds a value; column 0 is never tested.
    int d = 1;
    // Searches from the right, so gaps are not filled: with values in columns 0 and 3 only, d
    // becomes 4 although 1 and 2 are empty.
    for (int c = m_sheet->columnCount() - 1; c >= 1; --c) {
        if (!m_sheet->isColumnEmpty(c)) {
            d = c + 1;
            break;
        }
    }
    if (d + n >= Worksheet::MaxColumns) {
        appBeep();
        return;
    }
    const DataTableCellRange selection = m_sheet->selectionRange();
    const DataTableCell cell = m_sheet->currentCell();
    m_sheet->beginUndoMacro(textId);
    pushSaveSelectionRange(selection, cell);
    pushDataRestored(0, 0, m_sheet->rowCount() - 1, m_sheet->columnCount() - 1);
    pushHeaderRestored(0, m_sheet->columnCount() - 1);
    // Only columns that already exist have contents to save, and this must precede the growth and
    // type changes below.
    if (d < m_sheet->columnCount()) {
        DataTableCellRange block(0, d, rows - 1, d + n - 1);
        pushSaveRowColumnRange(m_sheet->clampRange(block), BlockOption::EmitSignal | BlockOption::RestoreTypeAndInfo);
    }
    if (d + n > m_sheet->columnCount())
        pushSetMaxColumns(d + n, m_sheet->columnCount());
    if (rows > m_sheet->rowCount()) {
        if (m_sheet->rowCount() >= Worksheet::MaxRows) {
            showMessage(TooManyRowsMessage);
            // Without this the macro would stay open and take in later, unrelated commands.
            m_sheet->endUndoMacro();
            return;
        }
        const qint64 grown = m_sheet->rowCount()
            + (qint64(rows) - m_sheet->rowCount() - 1) / Worksheet::RowBlock * Worksheet::RowBlock + Worksheet::RowBlock;
        if (grown > Worksheet::MaxRows) {
            pushSetMaxRows(Worksheet::MaxRows, m_sheet->rowCount());
            showMessage(TooManyRowsMessage);
            m_sheet->endUndoMacro();
            return;
        }
        pushSetMaxRows(int(grown), m_sheet->rowCount());
    }
    for (int c = d; c < d + n; ++c) {
        if (!m_sheet->isValidColumn(c) || !m_sheet->column(c)) {
            showMessage(FitCopyMessage);
            m_sheet->endUndoMacro();
            return;
        }
        // The columns built below are of DoubleType, so the targets are brought to that type
        // first.
        if (m_sheet->column(c)->type() != AbstractDataColumn::DoubleType)
            pushChangeColumnDataType(c, AbstractDataColumn::DoubleType, true);
    }
    QVector<DataColumnPtr> made;
    made.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Works on a copy, so the column keeps its other attributes and takes only the new name.
        ColumnInfo info = m_sheet->column(d + i)->info;
        info.setName(names.at(i));
        DataColumnPtr col = createColumn(AbstractDataColumn::DoubleType, info, rows);
        if (!col || col->rowCount() != rows) {
            showMessage(FitCopyMessage);
            m_sheet->endUndoMacro();
            return;
        }
        // Without values the columns are only named (of no rows).
        const QVector<double> v = values.value(i);
        const QVector<bool> skipped = skip.value(i);
        for (int r = 0; r < rows; ++r) {
            // An empty skip list means no row is left out. A skipped row gets neither a value nor
            // the valid mark.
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
    pushHeaderModified(d, m_sheet->columnCount() - 1);
    pushDataModified(0, d, m_sheet->rowCount() - 1, m_sheet->columnCount() - 1);
    m_sheet->endUndoMacro();
}

// Display formats and widths ------------------------------------------------------

void DataWindow::applyDisplayFormat(ColumnDisplayFormat &format)
{
    DataTableCellRange range = m_sheet->selectionRange();
    pushFormatChange(format, m_sheet->clampRange(range), m_sheet->currentCell());
    // Cleared only after the push, which needs the mask to be still set; the caller's own object
    // is changed.
    format.changeMask = 0;
}

void DataWindow::setSelectedColumnsWidth(int width)
{
    DataTableCellRange range = m_sheet->selectionRange();
    pushColumnWidthChange(width, m_sheet->clampRange(range), m_sheet->currentCell());
}

// Returns whether all new widths are equal, and puts the first column's content width in
// firstWidth. The first column never takes EmptyColumnWidth: contents of 70 and 70 followed by an
// empty column give 70, 70, 40 with emptyWidth on, so the result is false.
bool DataWindow::autoSizeColumns(int first, int last, int &firstWidth, bool emptyWidth)
{
    m_sheet->clampColumn(first);
    m_sheet->clampColumn(last);
    QVector<int> oldWidths;
    QVector<int> newWidths;
    for (int c = first; c <= last; ++c) {
        oldWidths.append(m_sheet->columnWidth(c));
        bool empty = true;
        int width = m_sheet->columnContentWidth(c, empty);
        if (c == first)
            firstWidth = width;
        else if (emptyWidth && m_sheet->isColumnEmpty(c))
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
    DataTableCellRange selection = m_sheet->selectionRange();
    const DataTableCell cell = m_sheet->currentCell();
    // Clips selection in place, so the saved range, the sized columns and the range set again at
    // the end agree.
    m_sheet->clampRange(selection);
    m_sheet->beginUndoMacro(143);
    pushSaveSelectionRange(selection, cell);
    uniform = autoSizeColumns(selection.startColumn, selection.endColumn, width, emptyWidth);
    pushSetSelectionRange(selection, cell, false);
    m_sheet->endUndoMacro();
}
