#include "datawindow/DataGridAccess.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"

#include <QUndoStack>

// The push wrappers. With undo recording on, each builds its command (whose
// constructor captures the undo state) and pushes it; the stack runs the
// first redo, which makes the change. A constructor that throws leaves
// nothing pushed and the change not made. With recording off each takes
// only the steps its recording-off form lists.

// Notification brackets and selection ------------------------------------------

void DataWindow::pushDataModified(int startRow, int startColumn, int endRow, int endColumn)
{
    if (undoRecordingOff)
        emit DWinDataModified(startRow, startColumn, endRow, endColumn);
    else
        m_undoStack->push(new DWin_DataModified(this, startRow, startColumn, endRow, endColumn));
}

void DataWindow::pushDataRestored(int startRow, int startColumn, int endRow, int endColumn)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_DataRestored(this, startRow, startColumn, endRow, endColumn));
}

void DataWindow::pushHeaderModified(int firstColumn, int lastColumn)
{
    if (undoRecordingOff)
        emit DWinColumnHeaderModified(firstColumn, lastColumn);
    else
        m_undoStack->push(new DWin_HeaderModified(this, firstColumn, lastColumn));
}

void DataWindow::pushHeaderRestored(int firstColumn, int lastColumn)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_HeaderRestored(this, firstColumn, lastColumn));
}

void DataWindow::pushAutoRefresh()
{
    if (undoRecordingOff)
        callAutoRefresh();
    else
        m_undoStack->push(new DWin_AutoRefresh(this));
}

void DataWindow::pushAutoRefreshUndo()
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_AutoRefreshUndo(this));
}

void DataWindow::pushSetCurrentCell(const DataTableCell &cell, bool select, bool scroll)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetCurrentCell(this, cell, select, scroll));
    else if (m_grid)
        m_grid->setCurrentCell(cell, select, scroll);
}

void DataWindow::pushClearCurrentCell(const DataTableCell &cell, bool select, bool scroll)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_ClearCurrentCell(this, cell, select, scroll));
    else if (m_grid)
        m_grid->clearCurrentIndex();
}

void DataWindow::pushSetSelectionRange(const DataTableCellRange &range)
{
    pushSetSelectionRange(range, range.startCell(), true);
}

void DataWindow::pushSetSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetSelectionRange(this, range, cell, notify));
    else if (m_grid)
        m_grid->setSelectionRange(range, cell, notify);
}

void DataWindow::pushSaveSelectionRange(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SaveSelectionRange(this, range, cell));
}

void DataWindow::pushClearSelection(const DataTableCellRange &range)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_ClearSelection(this, range, range.startCell()));
    else if (m_grid)
        m_grid->clearSelection();
}

// Cell edits and program writes ------------------------------------------------

void DataWindow::pushCellDataChange(int row, int column, double value, bool hasValue)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_CellDataChange(this, row, column, value, hasValue));
        return;
    }
    if (!isValidCell(row, column) || !m_columns.at(column))
        return;
    AbstractDataColumn &col = *m_columns.at(column);
    // The masked bit stays as it was.
    if (hasValue) {
        col.setValue(row, value);
        col.setHasValue(row);
    } else {
        col.clearHasValue(row);
        col.setValue(row, 0);
    }
    markModified();
    emit DWinDataModified(row, column, row, column);
}

void DataWindow::pushCellStringChange(int row, int column, const QString &text, bool hasValue)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_CellStringChange(this, row, column, text, hasValue));
        return;
    }
    if (!isValidCell(row, column) || !m_columns.at(column))
        return;
    AbstractDataColumn &col = *m_columns.at(column);
    col.setText(row, text);
    if (hasValue)
        col.setHasValue(row);
    else
        col.clearHasValue(row);
    markModified();
    emit DWinDataModified(row, column, row, column);
}

void DataWindow::pushPgmClearCell(int row, int column)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_PgmClearCell(this, row, column));
    } else if (isValidCell(row, column) && m_columns.at(column)) {
        m_columns.at(column)->clearStatus(row);
        m_columns.at(column)->clearCell(row);
    }
}

void DataWindow::pushPgmSetDataValue(int row, int column, double value)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_PgmSetDataValue(this, row, column, value));
    } else if (isValidCell(row, column) && m_columns.at(column)) {
        m_columns.at(column)->setValidUnmasked(row);
        m_columns.at(column)->setValue(row, value);
    }
}

void DataWindow::pushPgmSetStringValue(int row, int column, const QString &text)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_PgmSetStringValue(this, row, column, text));
    } else if (isValidCell(row, column) && m_columns.at(column)) {
        m_columns.at(column)->setValidUnmasked(row);
        m_columns.at(column)->setText(row, text);
    }
}

void DataWindow::pushPgmSetMaskBit(int row, int column, bool mask)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_PgmSetMaskBit(this, row, column, mask));
    } else if (isValidCell(row, column) && m_columns.at(column)) {
        if (mask)
            m_columns.at(column)->setMasked(row);
        else
            m_columns.at(column)->clearMasked(row);
    }
}

// Column attributes ------------------------------------------------------------

void DataWindow::pushColumnNameChange(int column, const QString &title)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_ColumnNameChange(this, column, title));
        return;
    }
    ColumnInfo *info = columnInfo(column);
    if (!info)
        return;
    markModified();
    info->setName(title);
    emit DWinColumnHeaderModified(column, column);
}

void DataWindow::pushSetColumnName(int column, const QString &name)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetColumnName(this, column, name, columnName(column)));
    else if (ColumnInfo *info = columnInfo(column))
        info->setName(name);
}

void DataWindow::pushSetColumnInfo(int column, const ColumnInfo &info)
{
    const DataColumnPtr col = this->column(column);
    if (!col)
        return;
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_SetColumnInfo(this, column, info, col->info));
    } else {
        col->setColumnInfo(info);
        markModified();
    }
}

void DataWindow::pushSetColumnNumberFormat(int column, const NumberFormat &format)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetColumnNumberFormat(this, column, format, columnNumberFormat(column)));
    else if (ColumnInfo *info = columnInfo(column))
        info->setFormat(format);
}

void DataWindow::pushChangeColumnDataType(int column, int type, bool emitSignal)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_ChangeColumnDataType(this, column, type, emitSignal));
    else
        changeColumnTypeRaw(column, type, emitSignal);
}

void DataWindow::pushFormatChange(const ColumnDisplayFormat &format, const DataTableCellRange &range,
                                  const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_FormatChange(this, format, range, cell));
        return;
    }
    applyDisplayFormatToRange(format, range);
    emit DWinColumnHeaderModified(range.startColumn, range.endColumn);
    emit DWinDataModified(0, range.startColumn, m_rowCount - 1, range.endColumn);
}

// Widths and heights -----------------------------------------------------------

void DataWindow::pushColumnWidthChange(int width, const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_ColumnWidthChange(this, width, range, cell));
        return;
    }
    if (m_grid)
        m_grid->setColumnWidthsInRange(range, width, true);
    markModified();
}

void DataWindow::pushSelectionColumnWidthChange(int width, const QVector<int> &oldWidths,
                                                const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_SelectionColumnWidthChange(this, width, oldWidths, range, cell));
        return;
    }
    if (m_grid)
        m_grid->setColumnWidthsInRange(range, width, true);
    markModified();
}

void DataWindow::pushAdjustColumnWidth(const QVector<int> &oldWidths, const QVector<int> &newWidths,
                                       int firstColumn)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_AdjustColumnWidth(this, oldWidths, newWidths, firstColumn));
        return;
    }
    if (m_grid)
        m_grid->setColumnWidths(newWidths, firstColumn, true);
    markModified();
}

void DataWindow::pushSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                             const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_SingleColumnWidthChange(this, column, oldWidth, newWidth, range, cell));
        return;
    }
    if (m_grid)
        m_grid->setColumnWidth(column, newWidth);
    markModified();
}

void DataWindow::pushSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                           const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_SingleRowHeightChange(this, row, oldHeight, newHeight, range, cell));
        return;
    }
    if (m_grid)
        m_grid->setRowHeight(row, newHeight);
    markModified();
}

void DataWindow::pushSelectionRowHeightChange(int height, const QVector<int> &oldHeights,
                                              const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(new DWin_SelectionRowHeightChange(this, height, oldHeights, range, cell));
        return;
    }
    if (m_grid)
        m_grid->setRowHeightsInRange(range, height, true);
    markModified();
}

void DataWindow::pushVectorRowHeightChange(int firstRow, int count, const QVector<int> &oldHeights,
                                           const QVector<int> &newHeights, const DataTableCellRange &range,
                                           const DataTableCell &cell)
{
    if (!undoRecordingOff) {
        m_undoStack->push(
            new DWin_VectorRowHeightChange(this, firstRow, count, oldHeights, newHeights, range, cell));
        return;
    }
    if (newHeights.size() != count)
        return;
    if (m_grid)
        m_grid->setRowHeights(newHeights, firstRow, true);
    markModified();
}

// Shape and blocks -------------------------------------------------------------

void DataWindow::pushSetMaxRows(int newCount, int oldCount)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetMaxRows(this, newCount, oldCount));
    else
        setRowCount(newCount);
}

void DataWindow::pushSetMaxColumns(int newCount, int oldCount)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SetMaxColumns(this, newCount, oldCount));
    else
        setColumnCount(newCount);
}

void DataWindow::pushInsertColumnsAt(int at, int count)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_InsertColumnsAt(this, at, count));
    else
        insertColumnsRaw(at, count);
}

void DataWindow::pushDeleteColumnRange(int firstColumn, int lastColumn, bool saveData)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_DeleteColumnRange(this, firstColumn, lastColumn, true, saveData));
    else
        deleteColumnsRaw(firstColumn, lastColumn);
}

void DataWindow::pushDeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                    bool emitSignal)
{
    if (!undoRecordingOff)
        m_undoStack->push(
            new DWin_DeleteRowRange(this, firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitSignal));
    else
        clearRowRangeRaw(firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitSignal);
}

void DataWindow::pushShiftRowsDown(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                   bool emitSignal)
{
    if (!undoRecordingOff)
        m_undoStack->push(
            new DWin_ShiftRowsDown(this, firstRow, lastRow, count, firstColumn, lastColumn, emitSignal));
    else
        shiftRowsDownRaw(firstRow, lastRow, count, firstColumn, lastColumn, emitSignal);
}

void DataWindow::pushSaveRowColumnRange(const DataTableCellRange &range, bool emitSignal, bool restoreTypeAndInfo)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_SaveRowColumnRange(this, range.startRow, range.endRow, range.startColumn,
                                                      range.endColumn, emitSignal, restoreTypeAndInfo));
}

void DataWindow::pushReplaceColumnData(int column, int startRow, const DataColumnPtr &data)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_ReplaceColumnData(this, column, startRow, data));
    else
        copyColumnConverting(this->column(column), startRow, data);
}

void DataWindow::pushFillSeries(const SeriesParameters &parameters, const DataTableCellRange &range)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_FillSeries(this, parameters, range));
    else
        applyFillSeries(parameters, range);
}

void DataWindow::pushMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_MaskSelection(this, range, cell));
    else
        applyMask(range);
}

void DataWindow::pushUnMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_UnMaskSelection(this, range, cell));
    else
        applyUnmask(range);
}

void DataWindow::pushInvertMaskSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_InvertMaskSelection(this, range, cell));
    else
        applyInvertMask(range);
}

void DataWindow::pushSort(const QVector<int> &rowOrder, int startRow, const QVector<int> &columns)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_Sort(this, rowOrder, startRow, columns));
    else
        applyRowPermutation(rowOrder, startRow, columns);
}

void DataWindow::pushTranspose(const DataTableCell &start, int rowCount, int columnCount,
                               const QVector<DataColumnPtr> &source)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_Transpose(this, start, rowCount, columnCount, source));
    else
        applyTranspose(start, rowCount, columnCount, source);
}

void DataWindow::pushApplySlice(const DataTableCell &start, const QVector<DataColumnPtr> &columns)
{
    if (!undoRecordingOff)
        m_undoStack->push(new DWin_ApplySlice(this, start, columns));
    else
        applySliceColumns(start, columns);
}
