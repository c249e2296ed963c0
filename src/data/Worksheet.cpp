/*
 * Holds the columns of a data sheet and changes their number, rows, types, cells and fit results.
 * Every column is meant to have m_rowCount rows, and m_columnCount follows the size of m_columns.
 * Structural changes announce themselves with paired begin and end signals around or after the
 * change, and many report lack of memory through DWinMemoryError instead of throwing. The methods
 * that write single cells for a program neither mark the sheet as modified nor emit anything, so
 * that is left to their callers. Refusals are often returned as true, so each return value has to
 * be checked against its method.
 */
#include "data/Worksheet.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "data/ColumnLetterName.h"
#include "data/ColumnValueWriter.h"
#include "data/DataGridAccess.h"
#include "data/DataWindowDefaults.h"
#include "data/NumberFormatting.h"
#include "data/UndoMacroDepth.h"

#include <QUndoStack>

#include <algorithm>
#include <limits>
#include <new>

namespace {

// One factory serves all worksheets. As a local static it is made at first use, whatever the order
// in which other static objects are set up.
Worksheet::ColumnFactory &columnFactory()
{
    static Worksheet::ColumnFactory factory;
    return factory;
}

// A new column from the factory; null when it cannot be made.
DataColumnPtr newColumn(int type, const ColumnInfo &info, int rows)
{
    // Running out of memory turns into a null pointer here, so callers test the result instead of
    // catching. An empty factory means that createColumn makes the column.
    try {
        const Worksheet::ColumnFactory &factory = columnFactory();
        return factory ? factory(type, info, rows) : createColumn(type, info, rows);
    } catch (const std::bad_alloc &) {
        return DataColumnPtr();
    }
}

// Relies on the type numbers between FloatType and LongType being without gaps.
bool isColumnType(int type)
{
    return type >= AbstractDataColumn::FloatType && type <= AbstractDataColumn::LongType;
}

constexpr qint16 HasValue = AbstractDataColumn::HasValueBit;
// Masking a status word with ValidMask and comparing with HasValue accepts a cell that has a value
// and is not masked; testing HasValue alone also accepts masked cells.
constexpr qint16 ValidMask = AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit;

} // namespace

// Construction ----------------------------------------------------------------

Worksheet::Worksheet(int id, int rows, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_rowCount(qBound(0, rows, int(MaxRows)))
    , m_undoStack(new QUndoStack(this))
{
}

// Clones each column, so that later changes to one sheet's cells do not reach the other. The copy
// starts with an empty undo stack of its own.
Worksheet::Worksheet(int id, const Worksheet &source, QObject *parent)
    : Worksheet(id, source.m_rowCount, parent)
{
    try {
        m_columns.reserve(source.m_columns.size());
        for (const DataColumnPtr &c : source.m_columns) {
            if (c)
                m_columns.append(c->clone());
        }
    } catch (const std::bad_alloc &) {
        // The columns cloned so far stay, and the flag tells the caller that some are absent.
        m_incompleteCopy = true;
    }
    // Taken from the columns really appended, not from the source, so it also holds after a copy
    // that stopped early or left out null entries.
    m_columnCount = m_columns.size();
}

// As a child object the stack would otherwise be deleted by the QObject destructor, which runs
// after the sheet's own members are gone.
Worksheet::~Worksheet()
{
    // The stack and its commands go while the sheet is whole.
    delete m_undoStack;
    m_undoStack = nullptr;
}

void Worksheet::markModified()
{
    emit modifiedMarked();
}

void Worksheet::announceDataChange(int startRow, int startColumn, int endRow, int endColumn)
{
    emit DWinDataModified(startRow, startColumn, endRow, endColumn);
}

void Worksheet::announceHeaderChange(int firstColumn, int lastColumn)
{
    emit DWinColumnHeaderModified(firstColumn, lastColumn);
}

void Worksheet::announceMemoryError()
{
    emit DWinMemoryError();
}

// Does nothing when there is no application shell.
void Worksheet::queueRefresh() const
{
    if (AppShell *shell = appShell())
        shell->queueAutoRefresh(m_id);
}

// Replaces the factory for every sheet; an empty one brings back createColumn.
void Worksheet::setColumnFactory(ColumnFactory factory)
{
    columnFactory() = std::move(factory);
}

// Rounds a row request up to whole blocks. Subtracting 1 first keeps an exact multiple as it is:
// RowBlock rows need one block, RowBlock + 1 need two.
int Worksheet::rowsForRequest(int n)
{
    if (n <= 0)
        return 0;
    // The last block of a request near the int limit would overflow.
    const qint64 rows = (qint64(n) - 1) / RowBlock * RowBlock + RowBlock;
    // Capped at the int limit, where the result need not be a multiple of RowBlock.
    return int(std::min<qint64>(rows, std::numeric_limits<int>::max()));
}

void Worksheet::clearUndoStack()
{
    m_undoStack->clear();
}

// The macro and its count are opened together, and endUndoMacro closes them together.
// undoRecordingOff must therefore have the same value at both calls, or one of them is left
// without its partner.
void Worksheet::beginUndoMacro(int textId)
{
    if (!undoRecordingOff) {
        m_undoStack->beginMacro(appText(textId));
        UndoMacroDepth::begun(m_undoStack);
    }
}

void Worksheet::endUndoMacro()
{
    if (!undoRecordingOff) {
        m_undoStack->endMacro();
        UndoMacroDepth::ended(m_undoStack);
    }
}

// Changes the argument and also returns it. The lower bound is applied last, so a sheet without
// columns gives 0, which is no valid column there; callers that go on to read a column check the
// count first.
int Worksheet::clampColumn(int &c) const
{
    c = std::max(std::min(c, m_columnCount - 1), 0);
    return c;
}

int Worksheet::clampRow(int &r) const
{
    r = std::max(std::min(r, m_rowCount - 1), 0);
    return r;
}

void Worksheet::clampCell(int &r, int &c) const
{
    clampRow(r);
    clampColumn(c);
}

void Worksheet::clampCell(DataTableCell &cell) const
{
    clampCell(cell.row, cell.column);
}

// Each end is clamped by itself, so the range is not put in order, and one that lies wholly
// outside shrinks to the edge: rows 12 to 20 of a 10-row sheet become 9 to 9.
DataTableCellRange &Worksheet::clampRange(DataTableCellRange &range) const
{
    clampRow(range.startRow);
    clampRow(range.endRow);
    clampColumn(range.startColumn);
    clampColumn(range.endColumn);
    return range;
}

// Gives -1 when there is no column, which matches no column type.
int Worksheet::columnType(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->type() : -1;
}

bool Worksheet::isTextColumn(int c) const
{
    return columnType(c) == AbstractDataColumn::TextType;
}

// The pointer leads into the column itself, so it must not be kept past a change of type, which
// puts another column object in this place.
ColumnInfo *Worksheet::columnInfo(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? &col->info : nullptr;
}

QString Worksheet::columnName(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->info.name : QString();
}

NumberFormat Worksheet::columnNumberFormat(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? col->info.formatCopy() : NumberFormat();
}

// Checks the row against the column's own length and not against m_rowCount.
bool Worksheet::isValidValue(int c, int r) const
{
    if (!isValidColumn(c))
        return false;
    const DataColumnPtr &col = m_columns.at(c);
    return col && r >= 0 && r < col->rowCount() && col->isValidValue(r);
}

// A masked value still counts as content, since just the has-value bit is tested. The search runs
// from the end and stops at the first value it meets.
bool Worksheet::isColumnEmpty(int c) const
{
    if (!isValidColumn(c) || !m_columns.at(c))
        return true;
    const QVector<qint16> &status = m_columns.at(c)->statusWords();
    for (int r = status.size() - 1; r >= 0; --r) {
        if (status.at(r) & HasValue)
            return false;
    }
    return true;
}

// The row is the smallest one at which any of the columns has a value, masked or not. A maxRow of
// -1 stands for the last row, and NoFilledRow comes back when nothing is found or the column range
// is empty.
int Worksheet::firstFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn) const
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columnCount - 1);
    if (lastColumn < firstColumn || m_rowCount <= 0)
        return NoFilledRow;
    if (maxRow == -1 || maxRow >= m_rowCount)
        maxRow = m_rowCount - 1;
    minRow = std::max(minRow, 0);
    int best = NoFilledRow;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            continue;
        const qint16 *status = col->statusWords().constData();
        // Later columns are searched only above the best row so far: after a hit in row 12 the
        // next column is read up to row 11. NoFilledRow has to be greater than any row number, or
        // the first column would be cut short as well.
        const int end = std::min({maxRow, best - 1, col->rowCount() - 1});
        for (int r = minRow; r <= end; ++r) {
            if (status[r] & HasValue) {
                best = r;
                break;
            }
        }
    }
    return best;
}

int Worksheet::firstFilledRowInRange(const DataTableCellRange &range) const
{
    return firstFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn);
}

// The counterpart of firstFilledRow, searching upwards from the end and giving -1 when nothing is
// found. With validOnly a masked cell does not count.
int Worksheet::lastFilledRow(int minRow, int maxRow, int firstColumn, int lastColumn, bool validOnly) const
{
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columnCount - 1);
    if (lastColumn < firstColumn || m_rowCount <= 0)
        return -1;
    if (maxRow == -1 || maxRow >= m_rowCount)
        maxRow = m_rowCount - 1;
    minRow = std::max(minRow, 0);
    const qint16 mask = validOnly ? ValidMask : HasValue;
    int best = -1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            continue;
        const qint16 *status = col->statusWords().constData();
        // Rows up to the best one cannot improve the result: after a hit in row 7 the next column
        // is searched down to row 8.
        const int start = std::max(minRow, best + 1);
        for (int r = std::min(maxRow, col->rowCount() - 1); r >= start; --r) {
            if ((status[r] & mask) == HasValue) {
                best = r;
                break;
            }
        }
    }
    return best;
}

int Worksheet::lastFilledRowInRange(const DataTableCellRange &range, bool validOnly) const
{
    return lastFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn, validOnly);
}

// Appends to out without clearing it, so values of several columns can be gathered by repeated
// calls. A text column yields 1-based row numbers, as that is what its value returns. A first row
// after the last one adds nothing.
void Worksheet::collectValidValues(QVector<double> &out, int firstRow, int lastRow, int c) const
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    clampRow(firstRow);
    clampRow(lastRow);
    clampColumn(c);
    const DataColumnPtr &col = m_columns.at(c);
    if (!col)
        return;
    const qint16 *status = col->statusWords().constData();
    for (int r = firstRow; r <= lastRow; ++r) {
        if ((status[r] & ValidMask) == HasValue)
            out.append(col->value(r));
    }
}

void Worksheet::collectValidPairs(QVector<double> &outX, QVector<double> &outY, int firstRow, int lastRow, int cx,
                                   int cy) const
{
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    clampRow(firstRow);
    clampRow(lastRow);
    clampColumn(cx);
    clampColumn(cy);
    const DataColumnPtr &x = m_columns.at(cx);
    const DataColumnPtr &y = m_columns.at(cy);
    if (!x || !y)
        return;
    const qint16 *sx = x->statusWords().constData();
    const qint16 *sy = y->statusWords().constData();
    for (int r = firstRow; r <= lastRow; ++r) {
        // A row counts only if both cells are usable, so the two lists grow together and equal
        // positions in what is added belong to the same row.
        if ((sx[r] & ValidMask) == HasValue && (sy[r] & ValidMask) == HasValue) {
            outX.append(x->value(r));
            outY.append(y->value(r));
        }
    }
}

// A lastColumn of -1 stands for the last column. Otherwise both ends are clamped, and a first
// column after the last gives an empty list.
QVector<ColumnSelectionInfo> Worksheet::columnSelectionInfos(int firstColumn, int lastColumn) const
{
    QVector<ColumnSelectionInfo> infos;
    if (m_columnCount <= 0)
        return infos;
    if (lastColumn == -1)
        lastColumn = m_columnCount - 1;
    clampColumn(firstColumn);
    clampColumn(lastColumn);
    for (int c = firstColumn; c <= lastColumn; ++c)
        infos.append(ColumnSelectionInfo(m_columns.at(c), c, false));
    return infos;
}

DataTableCell Worksheet::currentCell() const
{
    // Without a grid the first cell is current.
    return m_grid ? m_grid->currentCell() : DataTableCell();
}

// Without a grid the range is built from the current cell, which is then the first one.
DataTableCellRange Worksheet::selectionRange() const
{
    return m_grid ? m_grid->selectionRange() : DataTableCellRange::fromCell(currentCell());
}

bool Worksheet::hasMultiCellSelection() const
{
    return !selectionRange().isSingleCell();
}

// Returns the columns made before the first failure, possibly fewer than n or none. Callers
// compare the size with n to notice this. The names continue from firstName, one per column.
QVector<DataColumnPtr> Worksheet::makeNamedColumns(int n, int firstName) const
{
    QVector<DataColumnPtr> made;
    try {
        made.reserve(n);
        for (int k = 0; k < n; ++k) {
            DataColumnPtr col = makeDefaultColumn();
            if (!col)
                break;
            col->info.setName(columnLetterName(firstName + k));
            made.append(col);
        }
    } catch (const std::bad_alloc &) {
    }
    return made;
}

void Worksheet::setColumnCount(int n)
{
    if (n == m_columnCount)
        return;
    markModified();
    n = std::min(n, int(MaxColumns));
    if (n <= m_columnCount) {
        n = std::max(n, int(MinColumns));
        // Reached with nothing to do in two cases: the minimum has raised n to the present count,
        // or growth was asked of a sheet that already has MaxColumns.
        if (n >= m_columnCount)
            return;
        // The signal names the columns by their old numbers: going from 5 to 3 columns announces 3
        // to 4.
        emit DWinBeginDeleteColumns(n, m_columnCount - 1);
        m_columns.erase(m_columns.begin() + n, m_columns.end());
        m_columnCount = n;
        emit DWinEndDeleteColumns();
        return;
    }
    // The new columns are made first, so the grid is told exactly which
    // columns arrive.
    const int wanted = n - m_columnCount;
    const QVector<DataColumnPtr> made = makeNamedColumns(wanted, m_columnCount);
    bool failed = made.size() < wanted;
    // Columns that could be made are still added when others failed, so the sheet may grow by less
    // than asked and report the memory error as well.
    if (!made.isEmpty() && !spliceColumns(m_columnCount, made))
        failed = true;
    if (failed)
        emit DWinMemoryError();
}

// Returns how many columns were really inserted, which can be fewer than n because of MaxColumns
// or lack of memory. A position past the end appends.
int Worksheet::insertColumnsRaw(int at, int n)
{
    markModified();
    at = qBound(0, at, m_columnCount);
    n = std::min(n, int(MaxColumns) - m_columnCount);
    if (n <= 0)
        return 0;
    const int before = m_columnCount;
    // The new columns take the letters of the next unused positions.
    const QVector<DataColumnPtr> made = makeNamedColumns(n, m_columnCount);
    bool failed = made.size() < n;
    if (!made.isEmpty() && !spliceColumns(at, made))
        failed = true;
    if (failed)
        emit DWinMemoryError();
    return m_columnCount - before;
}

// Removes the columns and hands them to the caller, for instance for putColumnsRaw to put back
// later. Unlike deleteColumnsRaw it does not hold to the minimum number of columns. An invalid
// range gives an empty list and changes nothing.
QVector<DataColumnPtr> Worksheet::takeColumnsRaw(int first, int last)
{
    QVector<DataColumnPtr> taken;
    if (!isValidColumn(first) || !isValidColumn(last) || first > last)
        return taken;
    markModified();
    // The list shares ownership of the columns, so they outlive the erase below with their cells
    // intact.
    taken = m_columns.mid(first, last - first + 1);
    emit DWinBeginDeleteColumns(first, last);
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + last + 1);
    m_columnCount = m_columns.size();
    emit DWinEndDeleteColumns();
    return taken;
}

// Puts in the same column objects, not copies. A position outside the sheet or a total above
// MaxColumns is refused without a signal.
void Worksheet::putColumnsRaw(int at, const QVector<DataColumnPtr> &taken)
{
    if (taken.isEmpty() || at < 0 || at > m_columnCount || m_columnCount + taken.size() > MaxColumns)
        return;
    markModified();
    if (!spliceColumns(at, taken))
        emit DWinMemoryError();
}

bool Worksheet::spliceColumns(int at, const QVector<DataColumnPtr> &added)
{
    // The grid is told exactly which columns arrive, in every case.
    emit DWinBeginInsertColumns(at, at + added.size() - 1);
    bool ok = true;
    try {
        // The new list is put together aside and takes the place of the old one only when
        // complete, so running out of memory leaves m_columns and the count as they were.
        QVector<DataColumnPtr> columns;
        columns.reserve(m_columns.size() + added.size());
        columns << m_columns.mid(0, at) << added << m_columns.mid(at);
        m_columns = columns;
        m_columnCount = m_columns.size();
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    // Sent after a failure too, so that every begin signal has its end.
    emit DWinEndIsertColumns();
    return ok;
}

// Returns true when refused and false when done. With 4 columns, deleting 3 would leave 1 and is
// refused.
bool Worksheet::deleteColumnsRaw(int first, int last)
{
    if (!isValidColumn(first) || !isValidColumn(last) || first > last)
        return true;
    // Never fewer than 2 columns.
    if (m_columnCount - (last - first + 1) < MinColumns)
        return true;
    markModified();
    emit DWinBeginDeleteColumns(first, last);
    m_columns.erase(m_columns.begin() + first, m_columns.begin() + last + 1);
    m_columnCount = m_columns.size();
    emit DWinEndDeleteColumns();
    return false;
}

// Brings all columns and m_rowCount to a new length, limited to 0 and MaxRows. Growing is undone
// if one column fails; resize reports failure with true.
void Worksheet::setRowCount(int n)
{
    if (n == m_rowCount)
        return;
    markModified();
    const int old = m_rowCount;
    if (n > old) {
        const int m = std::min(n, int(MaxRows));
        if (m == old)
            return;
        bool failed = false;
        for (const DataColumnPtr &col : qAsConst(m_columns)) {
            if (col && col->resize(m)) {
                failed = true;
                break;
            }
        }
        if (failed) {
            // All or nothing: every column keeps the old count.
            for (const DataColumnPtr &col : qAsConst(m_columns)) {
                if (col)
                    col->resize(old);
            }
        } else {
            // The count changes only after every column has grown, so no row is announced that a
            // column does not hold.
            m_rowCount = m;
            emit DWinBeginInsertRows(old, m_rowCount - 1);
            emit DWinEndInsertRows();
        }
        if (failed)
            emit DWinMemoryError();
        return;
    }
    const int m = std::max(n, 0);
    // Going from 100 rows to 40 announces rows 40 to 99, before any column gives them up.
    emit DWinBeginDeleteRows(m, old - 1);
    bool failed = false;
    for (const DataColumnPtr &col : qAsConst(m_columns)) {
        if (col && col->resize(m)) {
            failed = true;
            break;
        }
    }
    m_rowCount = m;
    emit DWinEndDeleteRows();
    if (failed)
        emit DWinMemoryError();
}

// Empties the rows in each column or, with ShiftUp, closes the gap. Returns true when the cells
// named are not valid and nothing was done.
bool Worksheet::clearRowRangeRaw(int firstRow, int lastRow, int firstColumn, int lastColumn, BlockOptions options)
{
    const bool shiftUp = options.testFlag(BlockOption::ShiftUp);
    if (!isValidColumn(firstColumn) || !isValidColumn(lastColumn) || !isValidRow(firstRow) || !isValidRow(lastRow)
        || firstRow > lastRow)
        return true;
    markModified();
    const int span = lastRow - firstRow + 1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            break;
        // Taken from the column itself. Without rows below the gap there is nothing to shift, and
        // the rows are just cleared.
        const int last = col->rowCount() - 1;
        if (shiftUp && lastRow < last) {
            // The rows below move into the gap, and the rows they leave at
            // the end are emptied: every row of the gap is either
            // overwritten or among those emptied.
            col->moveRows(lastRow + 1, last, span, true);
            // Must follow the move, which still reads these rows. Removing rows 2 to 3 of 10 moves
            // rows 4 to 9 to 2 to 7 and then empties 8 to 9.
            col->clearRows(last - span + 1, last);
        } else {
            col->clearRows(firstRow, lastRow);
        }
    }
    if (options.testFlag(BlockOption::EmitSignal)) {
        if (shiftUp)
            emit DWinDataModified(firstRow, firstColumn, m_rowCount - 1, m_columnCount - 1);
        else
            emit DWinDataModified(firstRow, firstColumn, lastRow, lastColumn);
    }
    return false;
}

// Makes room by moving rows down, and returns the number of columns shifted. This can be fewer
// than asked, because the walk ends at the first column that is absent or has no room.
int Worksheet::shiftRowsDownRaw(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                 bool emitSignal)
{
    markModified();
    if (!isValidColumn(firstColumn) || !isValidColumn(lastColumn) || firstRow > lastRow)
        return 0;
    int shifted = 0;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const DataColumnPtr &col = m_columns.at(c);
        if (!col)
            break;
        if (count <= 0)
            continue;
        const int last = col->rowCount() - 1;
        // The sum in the next test is made in 64 bits, since row plus count could exceed an int.
        const int h = qBound(0, lastRow, last);
        // Without room below for the moved rows the walk stops.
        if (qint64(last) < qint64(h) + count)
            break;
        const int f = qBound(0, firstRow, last);
        // Moving rows 2 to 5 down by 3 fills rows 5 to 8, losing what 6 to 8 held, and then
        // empties 2 to 4. A column needs at least 9 rows for this. Clearing first would destroy
        // the rows to be moved.
        col->moveRows(f, h, count, false);
        col->clearRows(f, f + count - 1);
        ++shifted;
    }
    // The changed area reaches to the last row moved into, computed in 64 bits and capped at the
    // int limit.
    if (emitSignal)
        emit DWinDataModified(firstRow, firstColumn,
                              int(std::min<qint64>(qint64(lastRow) + count, std::numeric_limits<int>::max())),
                              lastColumn);
    return shifted;
}

// True means refused or failed. A column that already has the type counts as done and does not
// mark the sheet as modified.
bool Worksheet::changeColumnTypeRaw(int c, int type, bool emitSignal)
{
    if (!isValidColumn(c) || !m_columns.at(c) || !isColumnType(type))
        return true;
    if (m_columns.at(c)->type() == type)
        return false;
    markModified();
    // The list entry itself is passed, so that convertColumn can put the new column in its place.
    if (convertColumn(m_columns[c], type)) {
        emit DWinMemoryError();
        return true;
    }
    if (emitSignal)
        emit DWinDataModified(0, c, m_rowCount - 1, c);
    return false;
}

void Worksheet::setCellValue(int r, int c, double x)
{
    if (!isValidCell(r, c) || !m_columns.at(c))
        return;
    markModified();
    AbstractDataColumn &col = *m_columns.at(c);
    col.setValue(r, x);
    col.setValidUnmasked(r);
}

// Checking the first and last cell covers all between them. An invalid range is dropped whole, not
// cut to fit.
void Worksheet::setCellValues(int c, int first, int count, const double *values)
{
    if (count <= 0 || !isValidCell(first, c) || !isValidCell(first + count - 1, c) || !m_columns.at(c))
        return;
    markModified();
    ColumnValueWriter(*m_columns.at(c)).write(first, count, values, nullptr);
}

void Worksheet::setCellText(int r, int c, const QString &text)
{
    if (!isValidCell(r, c) || !m_columns.at(c))
        return;
    markModified();
    AbstractDataColumn &col = *m_columns.at(c);
    col.setText(r, text);
    col.setValidUnmasked(r);
}

// Stores the number even when hasValue is false, so value and flag can be set independently of
// each other. Returns false if there is no such cell.
bool Worksheet::writeCellValue(int r, int c, double x, bool hasValue, bool raw)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    if (raw)
        col->setValueRaw(r, x);
    else
        col->setValue(r, x);
    if (hasValue)
        col->setHasValue(r);
    else
        col->clearHasValue(r);
    return true;
}

bool Worksheet::writeCellText(int r, int c, const QString &text, bool hasValue)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    col->setText(r, text);
    if (hasValue)
        col->setHasValue(r);
    else
        col->clearHasValue(r);
    return true;
}

// Clears the status word as well as the content, because clearCell of a text column empties just
// the string.
bool Worksheet::writeProgramClear(int r, int c)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    col->clearStatus(r);
    col->clearCell(r);
    return true;
}

bool Worksheet::writeProgramValue(int r, int c, double x)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    col->setValidUnmasked(r);
    col->setValue(r, x);
    return true;
}

// The skip list goes to the writer together with the values; setCellValues passes none. A range
// that does not fit entirely is refused.
bool Worksheet::writeProgramValues(int c, int first, int count, const double *values, const quint8 *skip)
{
    if (count <= 0 || !isValidCell(first, c) || !isValidCell(first + count - 1, c) || !m_columns.at(c))
        return false;
    ColumnValueWriter(*m_columns.at(c)).write(first, count, values, skip);
    return true;
}

bool Worksheet::writeProgramText(int r, int c, const QString &text)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    col->setValidUnmasked(r);
    col->setText(r, text);
    return true;
}

// Changes the mask alone and leaves the number or text in the cell.
bool Worksheet::writeProgramMask(int r, int c, bool mask)
{
    AbstractDataColumn *col = isValidCell(r, c) ? m_columns.at(c).data() : nullptr;
    if (!col)
        return false;
    if (mask)
        col->setMasked(r);
    else
        col->clearMasked(r);
    return true;
}

DataColumnPtr Worksheet::makeDefaultColumn() const
{
    const DataWindowDefaults &defaults = *dataWindowDefaults();
    DataColumnPtr col = newColumn(defaults.columnType, defaults.makeDefaultColumnInfo(QString()), m_rowCount);
    // A constructor may cut the row count, as that of TextDataColumn does at maxRows. Such a
    // column would break the rule that all columns are equally long, so it is given up.
    if (!col || col->rowCount() != m_rowCount)
        return DataColumnPtr();
    return col;
}

// Builds a second column of the new type and swaps it in at the very end, so a failure, returned
// as true, leaves the old column untouched. Equal types need no work and give false.
bool Worksheet::convertColumn(DataColumnPtr &column, int newType)
{
    if (!column)
        return true;
    const int oldType = column->type();
    if (oldType == newType)
        return false;
    const int rows = column->rowCount();
    DataColumnPtr made = newColumn(newType, column->info, rows);
    if (!made || made->rowCount() != rows)
        return true;
    try {
        const AbstractDataColumn &old = *column;
        // Copies all status words at once, so masks and empty cells carry over and the loops need
        // to convert just the cells with a value.
        made->setStatusWords(old.statusWords(), 0);
        const qint16 *status = old.statusWords().constData();
        // Numbers become text by the old column's format, as it knows how they were shown. Text is
        // parsed by the info and type of the new column, and between two number types the value
        // passes through as a double.
        if (newType == AbstractDataColumn::TextType) {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setText(r, formatColumnValue(old.value(r), old.info, oldType));
            }
        } else if (oldType == AbstractDataColumn::TextType) {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setValueRaw(r, parseColumnValue(old.text(r), made->info, newType));
            }
        } else {
            for (int r = 0; r < rows; ++r) {
                if (status[r] & HasValue)
                    made->setValueRaw(r, old.value(r));
            }
        }
    } catch (const std::bad_alloc &) {
        return true;
    }
    column = made;
    return false;
}

// Writes a source column into target from atRow on, converting where the types differ. Nothing to
// write because atRow lies outside the target counts as success, so false does not prove that
// cells changed.
bool Worksheet::copyColumnConverting(const DataColumnPtr &target, int atRow, const DataColumnPtr &source, int arg)
{
    Q_UNUSED(arg)
    if (!target || !source)
        return true;
    if (target->type() == source->type())
        return target->copyFrom(source, atRow);
    const int rows = target->rowCount();
    if (atRow < 0 || atRow >= rows)
        return false;
    target->setStatusWords(source->statusWords(), atRow);
    // Source rows past the end of the target are dropped: 8 rows placed at row 5 of 10 copy 5.
    const int n = std::min(source->rowCount(), rows - atRow);
    const qint16 *status = source->statusWords().constData();
    const bool textSource = source->type() == AbstractDataColumn::TextType;
    const bool textTarget = target->type() == AbstractDataColumn::TextType;
    for (int i = 0; i < n; ++i) {
        const int r = atRow + i;
        // A cell without a value is left empty rather than converted.
        if (!(status[i] & HasValue)) {
            // The status words are already copied, so this just removes the old content from a
            // cell now flagged as empty.
            target->clearCell(r);
        } else if (textTarget) {
            target->setText(r, textSource ? source->text(i)
                                          : formatColumnValue(source->value(i), source->info, source->type()));
        } else {
            target->setValue(r, textSource ? parseColumnValue(source->text(i), target->info, target->type())
                                           : source->value(i));
        }
    }
    return false;
}

// Checks the vectors for new columns before any are made, and beeps when it refuses them. No
// values at all is accepted; otherwise there must be one vector per name, and skip lists, if
// given, must match the values in number and in each length.
bool Worksheet::valueColumnsRefused(const QVector<QString> &names, const QVector<QVector<double>> &values,
                                     const QVector<QVector<bool>> &skip)
{
    bool refused = !values.isEmpty() && values.size() != names.size();
    if (!refused && !skip.isEmpty()) {
        refused = skip.size() != values.size();
        // The loop is entered only when both lists have the same size, so i is a valid index in
        // each.
        for (int i = 0; !refused && i < skip.size(); ++i)
            refused = skip.at(i).size() != values.at(i).size();
    }
    // Every new column takes the first vector's length: a shorter vector
    // would be read past its end.
    const int rows = values.isEmpty() ? 0 : values.first().size();
    // Longer vectors pass: lengths 5, 7, 5 are accepted, while 5, 4 is refused.
    for (int i = 1; !refused && i < values.size(); ++i)
        refused = values.at(i).size() < rows;
    if (refused)
        appBeep();
    return refused;
}

bool Worksheet::columnHasFitResults(int c) const
{
    const DataColumnPtr col = column(c);
    return col && !col->curveFits.isEmpty();
}

// Gives the column's own list, not a copy, so changes made through the pointer take effect in the
// sheet. Null without a column.
QVector<ColumnCurveFit> *Worksheet::columnFitResults(int c) const
{
    const DataColumnPtr col = column(c);
    return col ? &col->curveFits : nullptr;
}

// With unusedOnly the search is for a fit of this kind that has not been computed; otherwise any
// fit of the kind will do. Without a column the result is -1.
int Worksheet::findColumnFitResult(int c, int kind, bool unusedOnly) const
{
    const DataColumnPtr col = column(c);
    if (!col)
        return -1;
    return unusedOnly ? col->firstUncomputedCurveFit(kind) : col->indexOfCurveFit(kind);
}

void Worksheet::removeColumnFitResult(int c, int index, bool removeItems)
{
    const DataColumnPtr col = column(c);
    if (!col || col->curveFits.isEmpty())
        return;
    // A reference into the column's list, so its item and kind must be used before the entry is
    // removed at the end.
    const ColumnCurveFit &fit = col->curveFitAt(index);
    // An itemId of -1 means there is nothing to take out of the plots.
    if (removeItems && fit.itemId != -1) {
        if (AppShell *shell = appShell())
            shell->removeFitItemsFromPlots(m_id, fit.itemId, fit.kind);
    }
    col->removeCurveFitAt(index);
}

void Worksheet::clearAllColumnFitResults(bool removeItems)
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnHasFitResults(c))
            clearColumnFitResults(c, removeItems);
}

// The items leave the plots first, because their ids are known only from the fits that are dropped
// afterwards. Without a shell the fits are still removed.
void Worksheet::clearColumnFitResults(int c, bool removeItems)
{
    const DataColumnPtr col = column(c);
    if (!col)
        return;
    if (removeItems) {
        AppShell *shell = appShell();
        for (const ColumnCurveFit &fit : qAsConst(col->curveFits)) {
            if (shell && fit.itemId != -1)
                shell->removeFitItemsFromPlots(m_id, fit.itemId, fit.kind);
        }
    }
    col->removeAllCurveFits();
}

// Counts columns, while countFitResults adds up their fits: three columns with 2, 0 and 1 fits
// give 2 here and 3 there.
int Worksheet::countColumnsWithFits() const
{
    return int(std::count_if(m_columns.cbegin(), m_columns.cend(),
                             [](const DataColumnPtr &col) { return col && !col->curveFits.isEmpty(); }));
}

int Worksheet::countFitResults() const
{
    int n = 0;
    for (const DataColumnPtr &col : m_columns) {
        if (col)
            n += col->curveFits.size();
    }
    return n;
}
