#include "data/HeaderPressTracker.h"

#include "data/DataTableCellRange.h"
#include "data/DataTableModel.h"

#include <QItemSelectionModel>

#include <algorithm>

HeaderPressTracker::HeaderPressTracker(QAbstractItemView *view, QItemSelectionModel *selectionModel)
    : view(view), selectionModel(selectionModel)
{
    if (view)
        savedSelectionMode = view->selectionMode();
}

void HeaderPressTracker::shiftPress()
{
    const QModelIndex current = selectionModel ? selectionModel->currentIndex() : QModelIndex();
    const DataTableCell anchor = current.isValid() ? DataTableCell(current.row(), current.column())
                                                   : DataTableCell(0, 0);
    // Extended selection lets QHeaderView extend the selection from the
    // current cell.
    if (view) {
        selectionModeChanged = true;
        savedSelectionMode = view->selectionMode();
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    rangeSelecting = true;
    anchorCell = anchor;
}

void HeaderPressTracker::sectionPressed(const DataTableCell &cell)
{
    if (!rangeSelecting) {
        rangeSelecting = true;
        anchorCell = cell;
    }
}

HeaderPressTracker::Release HeaderPressTracker::release(const DataTableModel *model)
{
    Release result;
    if (rangeSelecting) {
        rangeSelecting = false;
        DataTableCell anchor = anchorCell;
        if (model)
            model->clampCell(anchor);
        if (selectionModel) {
            const DataTableCellRange range = DataTableCellRange::fromSelection(selectionModel->selection());
            if (!range.isSingleCell()) {
                anchor.row = std::max(range.startRow, std::min(anchor.row, range.endRow));
                anchor.column = std::max(range.startColumn, std::min(anchor.column, range.endColumn));
            }
        }
        if (selectionModeChanged) {
            selectionModeChanged = false;
            if (view)
                view->setSelectionMode(savedSelectionMode);
        }
        result.placeCurrent = true;
        result.current = anchor;
        result.adjustMenus = true;
    }
    if (pressInHandle) {
        pressInHandle = false;
        result.resizeFinished = true;
        result.adjustMenus = true;
    }
    return result;
}
