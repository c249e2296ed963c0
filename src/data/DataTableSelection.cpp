// The grid's current cell and selection: one selection model serves every
// pane, so there is one current cell and one selection for the whole grid.
#include "data/DataTable.h"

#include "data/DataTableModel.h"
#include "data/DataTableView.h"

#include <QItemSelectionModel>

#include <algorithm>

DataTableCell DataTable::currentCell() const
{
    return DataTableCell::fromModelIndex(selectionModel->currentIndex());
}

// A selection of a single cell counts as none: the answer is then the current cell, even if the
// selected one lies elsewhere.
DataTableCellRange DataTable::selectionRange() const
{
    if (selectionModel->hasSelection()) {
        const DataTableCellRange range = DataTableCellRange::fromSelection(selectionModel->selection());
        if (!range.isSingleCell())
            return range;
    }
    return DataTableCellRange::fromCell(currentCell());
}

bool DataTable::hasRangeSelection() const
{
    return selectionModel->hasSelection()
        && !DataTableCellRange::fromSelection(selectionModel->selection()).isSingleCell();
}

void DataTable::setCurrentIndex(const QModelIndex &index, bool clearSelection, bool scroll)
{
    if (!index.isValid())
        return;
    // The selection change alone must not scroll the pane.
    DataTableView *pane = focusedView();
    const bool autoScroll = pane->hasAutoScroll();
    pane->setAutoScroll(false);
    // Current without a select or clear flag moves the current cell and leaves the selection as it
    // is.
    selectionModel->setCurrentIndex(index, clearSelection ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::Current);
    pane->setAutoScroll(autoScroll);
    // Must follow the selection change, because the anchor is derived from the new selection.
    model->setFormulaAnchor(selectionModel->selection());
    if (scroll)
        pane->scrollTo(index, QAbstractItemView::EnsureVisible);
    if (clearSelection)
        emit adjustMenus();
}

void DataTable::setCurrentCell(const DataTableCell &cell, bool clearSelection, bool scroll)
{
    // Clamping works in place, hence the copy. In an empty table the index stays invalid and
    // setCurrentIndex returns without effect.
    DataTableCell c = cell;
    model->clampCell(c);
    setCurrentIndex(model->index(c.row, c.column), clearSelection, scroll);
}

void DataTable::receiveCurrentIndexChange(int row, int column, bool clearSelection, bool scrollToVisible)
{
    setCurrentCell(DataTableCell(row, column), clearSelection, scrollToVisible);
}

void DataTable::setSelectionRange(const DataTableCellRange &range, const DataTableCell &current,
                                  bool emitAdjustMenus)
{
    DataTableCellRange r = range;
    // An end of -1 stands for the last row or column: with 100 rows, a start of 0 and an end of -1
    // cover rows 0 to 99.
    if (r.endRow == -1)
        r.endRow = model->rowCount() - 1;
    if (r.endColumn == -1)
        r.endColumn = model->columnCount() - 1;
    DataTableCell start = r.startCell();
    DataTableCell end = r.endCell();
    model->clampCell(start);
    model->clampCell(end);
    // The current cell is forced into the range: for rows 2 to 5, a current row of 9 becomes 5 and
    // one of 0 becomes 2.
    DataTableCell cell(std::max(start.row, std::min(end.row, current.row)),
                       std::max(start.column, std::min(end.column, current.column)));
    const QModelIndex topLeft = model->index(start.row, start.column);
    const QModelIndex bottomRight = model->index(end.row, end.column);
    if (topLeft.isValid() && bottomRight.isValid()) {
        const QItemSelection selection(topLeft, bottomRight);
        // The selection is made first; the current cell is then set with a flag that does not
        // disturb it.
        if (!selection.isEmpty())
            selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
        const QModelIndex currentIndex = model->index(cell.row, cell.column);
        if (currentIndex.isValid())
            selectionModel->setCurrentIndex(currentIndex, QItemSelectionModel::Current);
    }
    // Reached even if the table is empty and nothing was selected, so anchor and menus are brought
    // up to date in any case.
    model->setFormulaAnchor(selectionModel->selection());
    if (emitAdjustMenus)
        emit adjustMenus();
}

void DataTable::selectRange(const DataTableCellRange &range)
{
    setSelectionRange(range, range.startCell(), true);
}

void DataTable::selectAll()
{
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // Passing the current cell keeps it in place, since the range covers the whole table.
    if (rows >= 1 && columns >= 1)
        setSelectionRange(DataTableCellRange(0, 0, rows - 1, columns - 1), currentCell(), true);
}

void DataTable::clearCurrentIndex()
{
    // Qt leaves the selection untouched here, so the anchor is taken from whatever is still
    // selected.
    selectionModel->clearCurrentIndex();
    model->setFormulaAnchor(selectionModel->selection());
}

void DataTable::clearSelection()
{
    // The current cell survives this call; only the selection goes.
    selectionModel->clearSelection();
    model->clearFormulaAnchor();
    emit adjustMenus();
}

void DataTable::scrollToViewCurrentCell()
{
    DataTableCell cell = currentCell();
    // A cell outside the table is moved to the nearest existing one; in an empty table the index
    // is invalid and nothing scrolls.
    model->clampCell(cell);
    const QModelIndex index = model->index(cell.row, cell.column);
    if (index.isValid())
        focusedView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}
