/*
 * Applies column widths and row heights through the worksheet's grid, new sizes on redo and old
 * ones on undo. Except for DWin_AdjustColumnWidth, the commands also set the selection and current
 * cell they were built with, in both directions. A missing grid skips the resizing alone; the
 * steps after it still run. Where old sizes are a list over a range or a row count, undo first
 * checks the length of the list and does nothing at all when it differs.
 */
#include "data/DataGridAccess.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindowCommands.h"

// Column widths and row heights: they live in the grid; the commands keep
// the old and new sizes so that undo and redo give them back.

DWin_ColumnWidthChange::DWin_ColumnWidthChange(Worksheet *sheet, int width, const DataTableCellRange &range,
                                               const DataTableCell &cell)
    : DataWindowCommand(sheet, 142), m_width(width), m_range(range), m_cell(cell)
{
    // The member itself is clamped before the widths are read, so that there is one old width for
    // each column undo will count: columns 3 to 99 on a sheet of 10 become 3 to 9, with seven
    // widths.
    sheet->clampRange(m_range);
    for (int c = m_range.startColumn; c <= m_range.endColumn; ++c)
        m_oldWidths.append(sheet->columnWidth(c));
}

// Takes range and widths as given, without clamping: the caller must pass one old width per column
// of the range, or undo will do nothing.
DWin_ColumnWidthChange::DWin_ColumnWidthChange(Worksheet *sheet, int width, const QVector<int> &oldWidths,
                                               const DataTableCellRange &range, const DataTableCell &cell)
    : DataWindowCommand(sheet, 142), m_width(width), m_range(range), m_cell(cell), m_oldWidths(oldWidths)
{
}

void DWin_ColumnWidthChange::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidthsInRange(m_range, m_width, true);
    select(m_range, m_cell);
    markModified();
}

void DWin_ColumnWidthChange::undo()
{
    // The columns may have had different widths, so undo needs a list where redo needs one number:
    // columns 2 to 4 must have three entries, say 80, 100 and 60. The test comes first, so that a
    // mismatch leaves the selection alone too.
    if (m_oldWidths.size() != m_range.endColumn - m_range.startColumn + 1)
        return;
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidths(m_oldWidths, m_range.startColumn, true);
    select(m_range, m_cell);
}

bool DWin_ColumnWidthChange::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *o = static_cast<const DWin_ColumnWidthChange *>(other);
    // Another range would need old widths that this command does not hold, so it stays a step of
    // its own.
    if (o->m_range != m_range)
        return false;
    // Only the new width is taken over. The old widths stay those from before the first change: 80
    // to 100, then 100 to 120, undoes straight to 80.
    m_width = o->m_width;
    return true;
}

DWin_SelectionColumnWidthChange::DWin_SelectionColumnWidthChange(Worksheet *sheet, int width,
                                                                 const QVector<int> &oldWidths,
                                                                 const DataTableCellRange &range,
                                                                 const DataTableCell &cell)
    : DWin_ColumnWidthChange(sheet, width, oldWidths, range, cell)
{
}

// Gives each column of a run its own width. Both lists start at firstColumn and should cover the
// same columns, since their lengths are not compared here.
DWin_AdjustColumnWidth::DWin_AdjustColumnWidth(Worksheet *sheet, const QVector<int> &oldWidths,
                                               const QVector<int> &newWidths, int firstColumn)
    : DataWindowCommand(sheet, -1), m_oldWidths(oldWidths), m_newWidths(newWidths), m_firstColumn(firstColumn)
{
}

void DWin_AdjustColumnWidth::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidths(m_newWidths, m_firstColumn, true);
    markModified();
}

void DWin_AdjustColumnWidth::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidths(m_oldWidths, m_firstColumn, true);
}

// The range and cell serve only the selection; nothing ties them to the column that is resized.
DWin_SingleColumnWidthChange::DWin_SingleColumnWidthChange(Worksheet *sheet, int column, int oldWidth,
                                                           int newWidth, const DataTableCellRange &range,
                                                           const DataTableCell &cell)
    : DataWindowCommand(sheet, 142), m_column(column), m_oldWidth(oldWidth), m_newWidth(newWidth), m_range(range),
      m_cell(cell)
{
}

void DWin_SingleColumnWidthChange::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidth(m_column, m_newWidth);
    select(m_range, m_cell);
    markModified();
}

void DWin_SingleColumnWidthChange::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setColumnWidth(m_column, m_oldWidth);
    select(m_range, m_cell);
}

// The old height comes from the caller and is not read from the grid here, so it must be the
// height from before the change.
DWin_SingleRowHeightChange::DWin_SingleRowHeightChange(Worksheet *sheet, int row, int oldHeight, int newHeight,
                                                       const DataTableCellRange &range, const DataTableCell &cell)
    : DataWindowCommand(sheet, 144), m_row(row), m_oldHeight(oldHeight), m_newHeight(newHeight), m_range(range),
      m_cell(cell)
{
}

void DWin_SingleRowHeightChange::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeight(m_row, m_newHeight);
    select(m_range, m_cell);
    markModified();
}

void DWin_SingleRowHeightChange::undo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeight(m_row, m_oldHeight);
    select(m_range, m_cell);
}

// The range is not clamped here: oldHeights must hold one height for each of its rows as passed.
DWin_SelectionRowHeightChange::DWin_SelectionRowHeightChange(Worksheet *sheet, int height,
                                                             const QVector<int> &oldHeights,
                                                             const DataTableCellRange &range,
                                                             const DataTableCell &cell)
    : DataWindowCommand(sheet, 144), m_height(height), m_oldHeights(oldHeights), m_range(range), m_cell(cell)
{
}

void DWin_SelectionRowHeightChange::redo()
{
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeightsInRange(m_range, m_height, true);
    select(m_range, m_cell);
    markModified();
}

void DWin_SelectionRowHeightChange::undo()
{
    // Rows 5 to 8 need four old heights, since the list is laid out from startRow on.
    if (m_oldHeights.size() != m_range.endRow - m_range.startRow + 1)
        return;
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeights(m_oldHeights, m_range.startRow, true);
    select(m_range, m_cell);
}

// Here count, and not the range, is the measure for both lists; the range is only what gets
// selected.
DWin_VectorRowHeightChange::DWin_VectorRowHeightChange(Worksheet *sheet, int firstRow, int count,
                                                       const QVector<int> &oldHeights,
                                                       const QVector<int> &newHeights,
                                                       const DataTableCellRange &range, const DataTableCell &cell)
    : DataWindowCommand(sheet, 144), m_firstRow(firstRow), m_count(count), m_oldHeights(oldHeights),
      m_newHeights(newHeights), m_range(range), m_cell(cell)
{
}

void DWin_VectorRowHeightChange::redo()
{
    // Each direction checks the list it is about to use, before it touches the grid or the
    // selection.
    if (m_newHeights.size() != m_count)
        return;
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeights(m_newHeights, m_firstRow, true);
    select(m_range, m_cell);
}

void DWin_VectorRowHeightChange::undo()
{
    if (m_oldHeights.size() != m_count)
        return;
    if (DataGridAccess *grid = m_sheet->grid())
        grid->setRowHeights(m_oldHeights, m_firstRow, true);
    select(m_range, m_cell);
}
