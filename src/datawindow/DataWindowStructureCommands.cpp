#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

#include <algorithm>
#include <limits>

// The shape of the table: row and column counts, inserted and deleted
// columns, deleted and shifted rows. Every redo notes what it actually did,
// and its undo reverses exactly that: the window may have refused part of
// the request or all of it.

namespace {

// Writes saved rows back into the first saved.size() columns from
// firstColumn on, at row startRow; a null entry (blank rows) empties the
// count rows instead.
void putBackRows(Worksheet *sheet, const SavedColumns &saved, int startRow, int count, int firstColumn,
                 int columns)
{
    for (int i = 0; i < columns; ++i) {
        const DataColumnPtr col = sheet->column(firstColumn + i);
        if (!col)
            continue;
        const DataColumnPtr rows = saved.value(i);
        if (rows)
            col->copyFrom(rows, startRow);
        else
            col->clearRows(startRow, startRow + count - 1);
    }
}

} // namespace

// Row count ---------------------------------------------------------------------

DWin_SetMaxRows::DWin_SetMaxRows(Worksheet *sheet, int newCount, int oldCount)
    : DataWindowCommand(sheet, 95), m_newCount(newCount), m_oldCount(oldCount)
{
}

void DWin_SetMaxRows::redo()
{
    m_countBefore = m_sheet->rowCount();
    m_cutRows.clear();
    const int kept = std::max(m_newCount, 0);
    // A shrink drops the rows below the new count: kept for undo where
    // they hold anything (compressing leaves only empty rows behind).
    if (kept < m_countBefore)
        m_cutRows = gatherUsedRows(m_sheet, kept, m_countBefore - 1, 0, m_sheet->columnCount() - 1);
    m_sheet->setRowCount(m_newCount);
}

void DWin_SetMaxRows::undo()
{
    if (m_countBefore < 0)
        return;
    const int cut = m_sheet->rowCount();
    m_sheet->setRowCount(m_countBefore);
    const bool restoring = std::any_of(m_cutRows.cbegin(), m_cutRows.cend(),
                                       [](const DataColumnPtr &c) { return !c.isNull(); });
    // The new rows of the growth are empty: only the saved ones are written.
    if (restoring && m_sheet->rowCount() == m_countBefore && cut < m_countBefore) {
        for (int i = 0; i < m_cutRows.size(); ++i) {
            const DataColumnPtr col = m_sheet->column(i);
            if (col && m_cutRows.at(i))
                col->copyFrom(m_cutRows.at(i), cut);
        }
        dataSignal(cut, 0, m_countBefore - 1, m_sheet->columnCount() - 1);
    }
    m_cutRows.clear();
    m_countBefore = -1;
}

// Column count ------------------------------------------------------------------

DWin_SetMaxColumns::DWin_SetMaxColumns(Worksheet *sheet, int newCount, int oldCount)
    : DataWindowCommand(sheet, 103), m_newCount(newCount), m_oldCount(oldCount)
{
}

void DWin_SetMaxColumns::redo()
{
    m_countBefore = m_sheet->columnCount();
    // Pointers only: the columns a shrink removes are kept as they are.
    const SavedColumns before = m_sheet->columnList();
    m_sheet->setColumnCount(m_newCount);
    const int after = m_sheet->columnCount();
    m_taken = after < before.size() ? before.mid(after) : SavedColumns();
}

void DWin_SetMaxColumns::undo()
{
    if (m_countBefore < 0)
        return;
    const int now = m_sheet->columnCount();
    if (!m_taken.isEmpty())
        m_sheet->putColumnsRaw(now, m_taken);
    else if (now > m_countBefore)
        m_sheet->takeColumnsRaw(m_countBefore, now - 1);
    m_taken.clear();
    m_countBefore = -1;
}

// Inserted and deleted columns ----------------------------------------------------

DWin_InsertColumnsAt::DWin_InsertColumnsAt(Worksheet *sheet, int at, int count)
    : DataWindowCommand(sheet, 109), m_at(at), m_count(count)
{
}

void DWin_InsertColumnsAt::redo()
{
    // The window clamps the position the same way.
    m_insertedAt = qBound(0, m_at, m_sheet->columnCount());
    m_inserted = m_sheet->insertColumnsRaw(m_at, m_count);
}

void DWin_InsertColumnsAt::undo()
{
    if (m_inserted > 0)
        m_sheet->takeColumnsRaw(m_insertedAt, m_insertedAt + m_inserted - 1);
    m_inserted = 0;
}

DWin_DeleteColumnRange::DWin_DeleteColumnRange(Worksheet *sheet, int firstColumn, int lastColumn,
                                               bool emitSignal, bool saveData)
    : DataWindowCommand(sheet, 111), m_firstColumn(firstColumn), m_lastColumn(lastColumn), m_emit(emitSignal),
      m_saveData(saveData)
{
}

void DWin_DeleteColumnRange::redo()
{
    SavedColumns going;
    if (m_saveData && m_sheet->isValidColumn(m_firstColumn) && m_sheet->isValidColumn(m_lastColumn)
        && m_firstColumn <= m_lastColumn)
        going = m_sheet->columnList().mid(m_firstColumn, m_lastColumn - m_firstColumn + 1);
    m_done = !m_sheet->deleteColumnsRaw(m_firstColumn, m_lastColumn);
    m_taken = m_done ? going : SavedColumns();
}

void DWin_DeleteColumnRange::undo()
{
    // A refused delete left the window as it was.
    if (!m_done)
        return;
    m_done = false;
    if (m_saveData) {
        m_sheet->putColumnsRaw(m_firstColumn, m_taken);
        m_taken.clear();
        if (m_emit)
            dataSignal(0, m_firstColumn, m_sheet->rowCount() - 1, m_lastColumn);
    } else {
        m_sheet->insertColumnsRaw(m_firstColumn, m_lastColumn - m_firstColumn + 1);
    }
}

// Deleted and shifted rows -------------------------------------------------------

DWin_DeleteRowRange::DWin_DeleteRowRange(Worksheet *sheet, int firstRow, int lastRow, int firstColumn,
                                         int lastColumn, BlockOptions options)
    : DataWindowCommand(sheet, 106), m_firstRow(firstRow), m_lastRow(lastRow), m_firstColumn(firstColumn),
      m_lastColumn(lastColumn), m_options(options), m_count(lastRow - firstRow + 1)
{
    // Only the deleted rows are kept, whatever the size of the table.
    if (sheet->isValidRow(firstRow) && sheet->isValidRow(lastRow) && firstRow <= lastRow
        && sheet->isValidColumn(firstColumn) && sheet->isValidColumn(lastColumn))
        m_saved = gatherColumns(sheet, firstRow, lastRow, firstColumn, lastColumn);
}

void DWin_DeleteRowRange::redo()
{
    m_done = !m_sheet->clearRowRangeRaw(m_firstRow, m_lastRow, m_firstColumn, m_lastColumn, m_options);
}

void DWin_DeleteRowRange::undo()
{
    if (!m_done)
        return;
    m_done = false;
    const int rows = m_sheet->rowCount();
    // The rows that moved up go back down, opening the gap again.
    const bool emitSignal = m_options.testFlag(BlockOption::EmitSignal);
    if (m_options.testFlag(BlockOption::ShiftUp) && m_lastRow < rows - 1)
        m_sheet->shiftRowsDownRaw(m_firstRow, rows - 1 - m_count, m_count, m_firstColumn, m_lastColumn, emitSignal);
    m_sheet->restoreColumns(m_saved, m_firstRow, m_firstColumn, m_lastColumn, m_options & BlockOption::EmitSignal);
}

DWin_ShiftRowsDown::DWin_ShiftRowsDown(Worksheet *sheet, int firstRow, int lastRow, int count, int firstColumn,
                                       int lastColumn, bool emitSignal)
    : DataWindowCommand(sheet, 105), m_firstRow(firstRow), m_lastRow(lastRow), m_count(count),
      m_firstColumn(firstColumn), m_lastColumn(lastColumn), m_emit(emitSignal)
{
    // The moved rows land on the count rows below lastRow: those are kept
    // (where they hold anything), the rest of the table moves and comes
    // back by itself.
    const int last = sheet->rowCount() - 1;
    if (count <= 0 || firstRow > lastRow || last < 0 || !sheet->isValidColumn(firstColumn)
        || !sheet->isValidColumn(lastColumn))
        return;
    const int h = qBound(0, lastRow, last);
    if (qint64(last) >= qint64(h) + count)
        m_overwritten = gatherUsedRows(sheet, h + 1, h + count, firstColumn, lastColumn);
}

void DWin_ShiftRowsDown::redo()
{
    m_shifted = m_sheet->shiftRowsDownRaw(m_firstRow, m_lastRow, m_count, m_firstColumn, m_lastColumn, m_emit);
}

void DWin_ShiftRowsDown::undo()
{
    if (m_shifted <= 0)
        return;
    const int last = m_sheet->rowCount() - 1;
    const int h = qBound(0, m_lastRow, last);
    const int f = qBound(0, m_firstRow, last);
    m_sheet->markModified();
    for (int i = 0; i < m_shifted; ++i) {
        if (const DataColumnPtr col = m_sheet->column(m_firstColumn + i))
            col->moveRows(f + m_count, h + m_count, m_count, true);
    }
    putBackRows(m_sheet, m_overwritten, h + 1, m_count, m_firstColumn, m_shifted);
    m_shifted = 0;
    if (m_emit)
        dataSignal(m_firstRow, m_firstColumn,
                   int(std::min<qint64>(qint64(m_lastRow) + m_count, std::numeric_limits<int>::max())),
                   m_lastColumn);
}
