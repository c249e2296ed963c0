/*
 * Turns requests to change the worksheet, its grid or its notices into undo commands, or into
 * direct calls on m_sheet and its grid. m_sheet->undoRecordingOff is read afresh at each call, so
 * a caller can switch recording for just part of an operation. Wrappers that merely keep state for
 * undo do nothing while recording is off. Value and mask writes by programs first try to extend a
 * command already open on the stack, and push a new one only when there is none.
 */
#include "data/DataGridAccess.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"

#include <QUndoStack>

#include <memory>
#include <vector>

// The push wrappers. With undo recording on, each builds its command (whose
// constructor captures the undo state) and pushes it; the stack runs the
// first redo, which makes the change. A constructor that throws leaves
// nothing pushed and the change not made. With recording off each takes
// only the steps its recording-off form lists.

namespace {

// The stack owns a command once its first redo has returned; one whose redo
// throws (out of memory, after taking back its own part) is deleted here.
void pushOwned(QUndoStack *stack, QUndoCommand *command)
{
    // Holds the command while push() runs its redo, so that an exception on the way out deletes
    // it.
    std::unique_ptr<QUndoCommand> owned(command);
    // push() may merge the command into the previous one and delete it, so the pointer must not be
    // used after this line.
    stack->push(command);
    // The stack has by now kept or deleted the command; without the release it would be deleted a
    // second time.
    owned.release();
}

} // namespace

// Notification brackets and selection ------------------------------------------

void DataWindow::pushDataModified(int startRow, int startColumn, int endRow, int endColumn)
{
    if (m_sheet->undoRecordingOff)
        m_sheet->announceDataChange(startRow, startColumn, endRow, endColumn);
    else
        pushOwned(undoStack(), new DWin_DataModified(m_sheet, startRow, startColumn, endRow, endColumn));
}

// Belongs ahead of the changes it covers. Undo takes a macro back in reverse order, so in
// appendValueColumns, which pushes this near the front, undo reaches it after the cells have been
// put back.
void DataWindow::pushDataRestored(int startRow, int startColumn, int endRow, int endColumn)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_DataRestored(m_sheet, startRow, startColumn, endRow, endColumn));
}

void DataWindow::pushHeaderModified(int firstColumn, int lastColumn)
{
    if (m_sheet->undoRecordingOff)
        m_sheet->announceHeaderChange(firstColumn, lastColumn);
    else
        pushOwned(undoStack(), new DWin_HeaderModified(m_sheet, firstColumn, lastColumn));
}

// The header counterpart of pushDataRestored, with the same rule about its place in a macro.
void DataWindow::pushHeaderRestored(int firstColumn, int lastColumn)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_HeaderRestored(m_sheet, firstColumn, lastColumn));
}

void DataWindow::pushAutoRefresh()
{
    if (m_sheet->undoRecordingOff)
        callAutoRefresh();
    else
        pushOwned(undoStack(), new DWin_AutoRefresh(m_sheet));
}

// Pairs with pushAutoRefresh around a group of changes, as in clearData: this one goes first and
// pushAutoRefresh last, so undo ends here and redo ends there.
void DataWindow::pushAutoRefreshUndo()
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_AutoRefreshUndo(m_sheet));
}

void DataWindow::pushSetCurrentCell(const DataTableCell &cell, bool select, bool scroll)
{
    // The sheet can be without a grid; the direct form then does nothing.
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetCurrentCell(m_sheet, cell, select, scroll));
    else if (m_sheet->grid())
        m_sheet->grid()->setCurrentCell(cell, select, scroll);
}

// The arguments reach the command only. The direct form drops the grid's current index whatever
// cell was passed.
void DataWindow::pushClearCurrentCell(const DataTableCell &cell, bool select, bool scroll)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_ClearCurrentCell(m_sheet, cell, select, scroll));
    else if (m_sheet->grid())
        m_sheet->grid()->clearCurrentIndex();
}

// For callers with no particular current cell: the range's start cell is taken and notify is on.
void DataWindow::pushSetSelectionRange(const DataTableCellRange &range)
{
    pushSetSelectionRange(range, range.startCell(), true);
}

void DataWindow::pushSetSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetSelectionRange(m_sheet, range, cell, notify));
    else if (m_sheet->grid())
        m_sheet->grid()->setSelectionRange(range, cell, notify);
}

// Alters no selection, hence no direct form. autoSizeSelectedColumns and appendValueColumns push
// it first in their macros, and pushSetSelectionRange once the change is made.
void DataWindow::pushSaveSelectionRange(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SaveSelectionRange(m_sheet, range, cell));
}

void DataWindow::pushClearSelection(const DataTableCellRange &range)
{
    // The command gets the range and its start cell; the direct form clears the grid's selection
    // without looking at the range.
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_ClearSelection(m_sheet, range, range.startCell()));
    else if (m_sheet->grid())
        m_sheet->grid()->clearSelection();
}

// Cell edits and program writes ------------------------------------------------

void DataWindow::pushCellDataChange(int row, int column, double value, bool hasValue)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_CellDataChange(m_sheet, row, column, value, hasValue));
        return;
    }
    // The masked bit stays as it was; a number cell without a value holds 0.
    if (!m_sheet->writeCellValue(row, column, hasValue ? value : 0, hasValue))
        return;
    // Reached only when writeCellValue returned true, so a write that did not happen neither sets
    // the modified mark nor announces a change.
    markModified();
    m_sheet->announceDataChange(row, column, row, column);
}

void DataWindow::pushCellStringChange(int row, int column, const QString &text, bool hasValue)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_CellStringChange(m_sheet, row, column, text, hasValue));
        return;
    }
    if (!m_sheet->writeCellText(row, column, text, hasValue))
        return;
    // Mark and announcement follow the write, so a listener that reads the sheet when told finds
    // the new text.
    markModified();
    m_sheet->announceDataChange(row, column, row, column);
}

// Unlike the cell edits above, the direct form of a program write adds no modified mark and no
// announcement of its own here.
void DataWindow::pushPgmClearCell(int row, int column)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_PgmClearCell(m_sheet, row, column));
    } else {
        m_sheet->writeProgramClear(row, column);
    }
}

// openWrite gives null when no command can take the write. The first write of a run is then
// pushed; later ones join it through appendWrite and never pass through push().
void DataWindow::pushPgmSetDataValue(int row, int column, double value)
{
    if (!m_sheet->undoRecordingOff) {
        // A run of value writes grows one command instead of making one per
        // cell that the stack merges and deletes.
        if (DWin_PgmSetDataValue *open = DWin_PgmSetDataValue::openWrite(undoStack(), m_sheet))
            open->appendWrite(row, column, value);
        else
            pushOwned(undoStack(), new DWin_PgmSetDataValue(m_sheet, row, column, value));
    } else {
        m_sheet->writeProgramValue(row, column, value);
    }
}

// Block form of pushPgmSetDataValue. Entry i of a column's values goes to row firstRow + i, so
// values, and skip where given, need count entries. The recorded path must leave the same cells as
// single writes made row by row, and falls back to those when no open command can take the block.
void DataWindow::pushPgmSetDataValues(int firstRow, int count, const PgmColumnValues *columns, int columnCount)
{
    if (count <= 0 || columnCount <= 0)
        return;
    // A null skip means every row of that column is written, so it has to be tested before skip[i]
    // is read.
    const auto written = [&](int i, int k) { return !columns[k].skip || !columns[k].skip[i]; };
    // Goes row by row and, within a row, through the columns in order, so where two entries name
    // one column the later entry wins.
    const auto oneAtATime = [&](int from) {
        for (int i = from; i < count; ++i) {
            for (int k = 0; k < columnCount; ++k) {
                if (written(i, k))
                    pushPgmSetDataValue(firstRow + i, columns[k].column, columns[k].values[i]);
            }
        }
    };
    if (m_sheet->undoRecordingOff) {
        // Unrecorded, the columns one after another leave the same cells:
        // a cell written twice still takes its later value.
        for (int k = 0; k < columnCount; ++k) {
            // On false the whole column is gone through again cell by cell, under the same skip
            // rule.
            if (!m_sheet->writeProgramValues(columns[k].column, firstRow, count, columns[k].values, columns[k].skip)) {
                for (int i = 0; i < count; ++i) {
                    if (written(i, k))
                        m_sheet->writeProgramValue(firstRow + i, columns[k].column, columns[k].values[i]);
                }
            }
        }
        return;
    }
    // A column named twice rules out the block append. For columns 2, 5, 2 the pass with k = 2
    // meets the match at j = 0, distinct turns false and all rows go to the single writes.
    bool distinct = true;
    for (int k = 0; k < columnCount && distinct; ++k) {
        for (int j = 0; j < k; ++j)
            distinct = distinct && columns[j].column != columns[k].column;
    }
    // Single writes until one of them has opened the command that the rest
    // joins (as it joins an open one from the start); without one, a write
    // merges as single writes do.
    int from = 0;
    DWin_PgmSetDataValue *open = distinct ? DWin_PgmSetDataValue::openWrite(undoStack(), m_sheet) : nullptr;
    // A row with all cells skipped pushes nothing, so the stack is not asked again after it. If
    // row 0 is skipped and row 1 opens a command, the loop ends with from = 2, the first row still
    // to be written.
    for (; from < count && !open && distinct; ++from) {
        bool any = false;
        for (int k = 0; k < columnCount; ++k) {
            if (written(from, k)) {
                pushPgmSetDataValue(firstRow + from, columns[k].column, columns[k].values[from]);
                any = true;
            }
        }
        if (any)
            open = DWin_PgmSetDataValue::openWrite(undoStack(), m_sheet);
    }
    // Either a column is repeated, with from still 0 and every row left, or the loop ran out of
    // rows without an open command, with from equal to count and nothing left.
    if (!open) {
        oneAtATime(from);
        return;
    }
    // The single writes may have covered the whole block already, as when count is 1 and no
    // command was open before.
    if (from >= count)
        return;
    // The caller's descriptors are const, so copies are advanced. values and skip move by the same
    // from to stay in step, and a null skip must stay null.
    std::vector<PgmColumnValues> rest(columns, columns + columnCount);
    for (PgmColumnValues &c : rest) {
        c.values += from;
        if (c.skip)
            c.skip += from;
    }
    // With firstRow 10, count 5 and from 2 this appends rows 12 to 14, each column's values now
    // starting at the entry for row 12.
    open->appendWrites(firstRow + from, count - from, rest.data(), columnCount);
}

// Text writes do not look for an open command: each recorded call pushes its own.
void DataWindow::pushPgmSetStringValue(int row, int column, const QString &text)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_PgmSetStringValue(m_sheet, row, column, text));
    } else {
        m_sheet->writeProgramText(row, column, text);
    }
}

void DataWindow::pushPgmSetMaskBit(int row, int column, bool mask)
{
    if (!m_sheet->undoRecordingOff) {
        // As the value writes: a run grows one command.
        if (DWin_PgmSetMaskBit *open = DWin_PgmSetMaskBit::openWrite(undoStack(), m_sheet))
            open->appendWrite(row, column, mask);
        else
            pushOwned(undoStack(), new DWin_PgmSetMaskBit(m_sheet, row, column, mask));
    } else {
        m_sheet->writeProgramMask(row, column, mask);
    }
}

// Column attributes ------------------------------------------------------------

void DataWindow::pushColumnNameChange(int column, const QString &title)
{
    // The renaming that also reports itself: its direct form sets the modified mark and announces
    // the header, which the direct form of pushSetColumnName leaves out.
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_ColumnNameChange(m_sheet, column, title));
        return;
    }
    ColumnInfo *info = m_sheet->columnInfo(column);
    if (!info)
        return;
    markModified();
    info->setName(title);
    m_sheet->announceHeaderChange(column, column);
}

void DataWindow::pushSetColumnName(int column, const QString &name)
{
    // The old name is read while the arguments are evaluated, before the push runs redo and
    // replaces it.
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetColumnName(m_sheet, column, name, m_sheet->columnName(column)));
    else if (ColumnInfo *info = m_sheet->columnInfo(column))
        info->setName(name);
}

// The column is looked up in both modes because the command needs its present info as the old
// state; an unknown column leaves nothing on the stack.
void DataWindow::pushSetColumnInfo(int column, const ColumnInfo &info)
{
    const DataColumnPtr col = m_sheet->column(column);
    if (!col)
        return;
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_SetColumnInfo(m_sheet, column, info, col->info));
    } else {
        col->setColumnInfo(info);
        markModified();
    }
}

void DataWindow::pushSetColumnNumberFormat(int column, const NumberFormat &format)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetColumnNumberFormat(m_sheet, column, format, m_sheet->columnNumberFormat(column)));
    else if (ColumnInfo *info = m_sheet->columnInfo(column))
        info->setFormat(format);
}

// The type is not checked here. changeColumnType does that beforehand, and also skips a column
// that already has the type.
void DataWindow::pushChangeColumnDataType(int column, int type, bool emitSignal)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_ChangeColumnDataType(m_sheet, column, type, emitSignal));
    else
        (void)m_sheet->changeColumnTypeRaw(column, type, emitSignal);
}

void DataWindow::pushFormatChange(const ColumnDisplayFormat &format, const DataTableCellRange &range,
                                  const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_FormatChange(m_sheet, format, range, cell));
        return;
    }
    (void)m_sheet->applyDisplayFormatToRange(format, range);
    m_sheet->announceHeaderChange(range.startColumn, range.endColumn);
    // Covers the full height of the columns, not just the rows of range: for columns 2 to 4 of a
    // 90-row sheet it names rows 0 to 89.
    m_sheet->announceDataChange(0, range.startColumn, m_sheet->rowCount() - 1, range.endColumn);
}

// Widths and heights -----------------------------------------------------------

void DataWindow::pushColumnWidthChange(int width, const DataTableCellRange &range, const DataTableCell &cell)
{
    // The direct form sets widths only if there is a grid but calls markModified either way; the
    // other size wrappers below do the same.
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_ColumnWidthChange(m_sheet, width, range, cell));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setColumnWidthsInRange(range, width, true);
    markModified();
}

void DataWindow::pushSelectionColumnWidthChange(int width, const QVector<int> &oldWidths,
                                                const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_SelectionColumnWidthChange(m_sheet, width, oldWidths, range, cell));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setColumnWidthsInRange(range, width, true);
    markModified();
}

// autoSizeColumns fills both lists in step from firstColumn on: with firstColumn 3, entry 2
// belongs to column 5.
void DataWindow::pushAdjustColumnWidth(const QVector<int> &oldWidths, const QVector<int> &newWidths,
                                       int firstColumn)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_AdjustColumnWidth(m_sheet, oldWidths, newWidths, firstColumn));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setColumnWidths(newWidths, firstColumn, true);
    markModified();
}

// The direct form needs only column and newWidth; the old width, range and cell are for the
// command.
void DataWindow::pushSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                             const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_SingleColumnWidthChange(m_sheet, column, oldWidth, newWidth, range, cell));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setColumnWidth(column, newWidth);
    markModified();
}

void DataWindow::pushSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                           const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_SingleRowHeightChange(m_sheet, row, oldHeight, newHeight, range, cell));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setRowHeight(row, newHeight);
    markModified();
}

void DataWindow::pushSelectionRowHeightChange(int height, const QVector<int> &oldHeights,
                                              const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(), new DWin_SelectionRowHeightChange(m_sheet, height, oldHeights, range, cell));
        return;
    }
    if (m_sheet->grid())
        m_sheet->grid()->setRowHeightsInRange(range, height, true);
    markModified();
}

void DataWindow::pushVectorRowHeightChange(int firstRow, int count, const QVector<int> &oldHeights,
                                           const QVector<int> &newHeights, const DataTableCellRange &range,
                                           const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff) {
        pushOwned(undoStack(),
            new DWin_VectorRowHeightChange(m_sheet, firstRow, count, oldHeights, newHeights, range, cell));
        return;
    }
    // Each of the count rows needs its own height. A list of another length is dropped before the
    // grid is touched and sets no modified mark.
    if (newHeights.size() != count)
        return;
    if (m_sheet->grid())
        m_sheet->grid()->setRowHeights(newHeights, firstRow, true);
    markModified();
}

// Shape and blocks -------------------------------------------------------------

void DataWindow::pushSetMaxRows(int newCount, int oldCount)
{
    // newCount is taken as it comes; the callers that grow the sheet hold it to MaxRows first.
    // oldCount goes to the command only.
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetMaxRows(m_sheet, newCount, oldCount));
    else
        m_sheet->setRowCount(newCount);
}

void DataWindow::pushSetMaxColumns(int newCount, int oldCount)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SetMaxColumns(m_sheet, newCount, oldCount));
    else
        m_sheet->setColumnCount(newCount);
}

// insertColumns has already brought at into the sheet and cut count to what fits, so neither is
// checked again.
void DataWindow::pushInsertColumnsAt(int at, int count)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_InsertColumnsAt(m_sheet, at, count));
    else
        m_sheet->insertColumnsRaw(at, count);
}

// saveData concerns what is kept for undo, so the direct form has no use for it.
void DataWindow::pushDeleteColumnRange(int firstColumn, int lastColumn, bool saveData)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_DeleteColumnRange(m_sheet, firstColumn, lastColumn, true, saveData));
    else
        (void)m_sheet->deleteColumnsRaw(firstColumn, lastColumn);
}

// options settles more than the name suggests: deleteCellRange passes ShiftUp, while clearData
// leaves it out and only empties its cells.
void DataWindow::pushDeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, BlockOptions options)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_DeleteRowRange(m_sheet, firstRow, lastRow, firstColumn, lastColumn, options));
    else
        (void)m_sheet->clearRowRangeRaw(firstRow, lastRow, firstColumn, lastColumn, options);
}

// The sheet must already reach row lastRow + count, which insertRows sees to. Moving rows 3 to 9
// down by 2 fills rows up to 11, so 12 rows are needed.
void DataWindow::pushShiftRowsDown(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                   bool emitSignal)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(),
            new DWin_ShiftRowsDown(m_sheet, firstRow, lastRow, count, firstColumn, lastColumn, emitSignal));
    else
        m_sheet->shiftRowsDownRaw(firstRow, lastRow, count, firstColumn, lastColumn, emitSignal);
}

// Must be pushed before the steps that overwrite the block, since a later capture would hold the
// new contents.
void DataWindow::pushSaveRowColumnRange(const DataTableCellRange &range, BlockOptions options)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_SaveRowColumnRange(m_sheet, range.startRow, range.endRow, range.startColumn,
                                                      range.endColumn, options));
}

void DataWindow::pushReplaceColumnData(int column, int startRow, const DataColumnPtr &data)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_ReplaceColumnData(m_sheet, column, startRow, data));
    else
        (void)Worksheet::copyColumnConverting(m_sheet->column(column), startRow, data);
}

void DataWindow::pushFillSeries(const SeriesParameters &parameters, const DataTableCellRange &range)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_FillSeries(m_sheet, parameters, range));
    else
        m_sheet->applyFillSeries(parameters, range);
}

// In all three mask wrappers cell is passed to the command alone; the direct form works on range
// only.
void DataWindow::pushMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_MaskSelection(m_sheet, range, cell));
    else
        m_sheet->applyMask(range);
}

void DataWindow::pushUnMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_UnMaskSelection(m_sheet, range, cell));
    else
        m_sheet->applyUnmask(range);
}

void DataWindow::pushInvertMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_InvertMaskSelection(m_sheet, range, cell));
    else
        m_sheet->applyInvertMask(range);
}

// No values are compared here: the caller has worked out the order, and both forms get the same
// permutation.
void DataWindow::pushSort(const QVector<int> &rowOrder, int startRow, const QVector<int> &columns)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_Sort(m_sheet, rowOrder, startRow, columns));
    else
        m_sheet->applyRowPermutation(rowOrder, startRow, columns);
}

void DataWindow::pushTranspose(const DataTableCell &start, int rowCount, int columnCount,
                               const QVector<DataColumnPtr> &source)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_Transpose(m_sheet, start, rowCount, columnCount, source));
    else
        m_sheet->applyTranspose(start, rowCount, columnCount, source);
}

// The columns come here finished. appendValueColumns builds one per name and passes (0, d), so
// entry i is meant for column d + i.
void DataWindow::pushApplySlice(const DataTableCell &start, const QVector<DataColumnPtr> &columns)
{
    if (!m_sheet->undoRecordingOff)
        pushOwned(undoStack(), new DWin_ApplySlice(m_sheet, start, columns));
    else
        (void)m_sheet->applySliceColumns(start, columns);
}
