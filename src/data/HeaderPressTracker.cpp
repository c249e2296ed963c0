/*
 * Follows a mouse press on a table header until its release and remembers the anchor cell of the
 * selection in between. mousePress sorts the press by modifier keys and by whether it hit a
 * section handle, and for Shift alone it extends the selection itself around the base handler.
 * release closes the open range and the open handle press, puts back a changed selection mode and
 * reports through its result what the caller still has to do.
 */
#include "data/HeaderPressTracker.h"

#include "core/AppServices.h"
#include "data/DataTableCellRange.h"
#include "data/DataTableHeaderSupport.h"
#include "data/DataTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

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

void HeaderPressTracker::extendSelectionTo(const DataTableModel *model, Qt::Orientation orientation, int section)
{
    if (!model || !selectionModel || !rangeSelecting)
        return;
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    QItemSelection block;
    if (orientation == Qt::Horizontal) {
        if (!model->isValidColumn(section) || rows <= 0)
            return;
        // The anchor is held inside the table before use. Ordering the two ends lets the range run
        // either way: anchor column 5 and section 2 select columns 2 to 5.
        const int from = std::max(0, std::min(anchorCell.column, columns - 1));
        block.select(model->index(0, std::min(from, section)), model->index(rows - 1, std::max(from, section)));
    } else {
        if (!model->isValidRow(section) || columns <= 0)
            return;
        const int from = std::max(0, std::min(anchorCell.row, rows - 1));
        block.select(model->index(std::min(from, section), 0), model->index(std::max(from, section), columns - 1));
    }
    // Replaces whatever was selected before, including a selection made by the base press handler.
    selectionModel->select(block, QItemSelectionModel::ClearAndSelect);
}

void HeaderPressTracker::sectionPressed(const DataTableCell &cell)
{
    // A range that is already open keeps its anchor, so a section press that arrives after
    // shiftPress cannot move the start of the extension.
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
            // The current cell must end up inside the selected block: anchor column 7 with columns
            // 2 to 4 selected becomes column 4. A single-cell range leaves the anchor alone.
            if (!range.isSingleCell()) {
                anchor.row = std::max(range.startRow, std::min(anchor.row, range.endRow));
                anchor.column = std::max(range.startColumn, std::min(anchor.column, range.endColumn));
            }
        }
        // Only shiftPress sets this, so after a plain press the view's mode is not touched.
        if (selectionModeChanged) {
            selectionModeChanged = false;
            if (view)
                view->setSelectionMode(savedSelectionMode);
        }
        result.placeCurrent = true;
        result.current = anchor;
        result.adjustMenus = true;
    }
    // Checked apart from the range, so one release can report both.
    if (pressInHandle) {
        pressInHandle = false;
        result.resizeFinished = true;
        result.adjustMenus = true;
    }
    return result;
}

bool HeaderPressTracker::mousePress(QHeaderView *header, QMouseEvent *event, const DataTableModel *model,
                                    const std::function<void()> &basePress, Qt::KeyboardModifiers macroModifiers)
{
    bool shift = false, control = false, meta = false, alt = false;
    readKeyboardModifiers(shift, control, meta, alt);
    const Qt::Orientation orientation = header->orientation();
    const int position = orientation == Qt::Horizontal ? event->pos().x() : event->pos().y();
    const bool onGrip = isInSectionHandle(header, orientation, position);
    if (!shift && !control && !meta && !alt) {
        if (onGrip)
            pressOnGrip();
        basePress();
        return false;
    }
    if (shift && !control && !meta && !alt) {
        if (onGrip) {
            pressOnGrip();
            basePress();
        } else {
            // The anchor and the extended mode must be in place before the base handler runs, and
            // the extension comes last so that its selection is the one that stays.
            shiftPress();
            basePress();
            extendSelectionTo(model, orientation, header->logicalIndexAt(event->pos()));
        }
        return false;
    }
    // Reached only with Control, Meta or Alt held. The base handler is not called, and the result
    // is true only if all four keys match exactly: Control with Shift does not match a macro set
    // to Control alone.
    return shift == macroModifiers.testFlag(Qt::ShiftModifier)
        && control == macroModifiers.testFlag(Qt::ControlModifier)
        && meta == macroModifiers.testFlag(Qt::MetaModifier) && alt == macroModifiers.testFlag(Qt::AltModifier);
}
