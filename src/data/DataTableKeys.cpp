// The grid's navigation keys and the moves of the current cell they make,
// the Home button and the column title edits.
#include "data/DataTable.h"

#include "data/DataTableModel.h"
#include "data/DataTableMove.h"
#include "data/DataTableView.h"
#include "data/DataGridOwner.h"
#include "data/Worksheet.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QUndoStack>

namespace {

// MiscStrings names of the undo steps that grow the table.
constexpr int AddRowsText = 94;
constexpr int AppendColumnsText = 102;
// The rows one step down past the last row adds.
constexpr int GrowthRows = 100;
// The growth result: nothing could be added, the table is at its limit.
constexpr int NothingAdded = 3;

} // namespace

// Every key of a pane and of the cell editor that moves the current cell
// or clears cells arrives here. The keyboard never extends the selection:
// Shift only turns Return and Enter round.
void DataTable::handleKeyEvent(int keyChar, bool shiftKey)
{
    switch (keyChar) {
    case Qt::Key_Tab:
        moveCurrentCell(MoveNext);
        break;
    case Qt::Key_Backtab:
        moveCurrentCell(MovePrevious);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (m_owner)
            m_owner->clearData();
        break;
    case Qt::Key_Return:
        moveCurrentCell(shiftKey ? MoveUp : MoveDown);
        break;
    case Qt::Key_Enter:
        moveCurrentCell(shiftKey ? DataTableMove::opposite(lastMoveDirection) : lastMoveDirection);
        break;
    case Qt::Key_Home:
        moveCurrentCell(MoveFirstCell);
        break;
    case Qt::Key_End:
        moveCurrentCell(MoveLastCell);
        break;
    case Qt::Key_Left:
        moveCurrentCell(MoveLeft);
        break;
    case Qt::Key_Up:
        moveCurrentCell(MoveUp);
        break;
    case Qt::Key_Right:
        moveCurrentCell(MoveRight);
        break;
    case Qt::Key_Down:
        moveCurrentCell(MoveDown);
        break;
    case Qt::Key_PageUp:
        moveCurrentCell(MovePageUp);
        break;
    case Qt::Key_PageDown:
        moveCurrentCell(MovePageDown);
        break;
    default:
        break;
    }
}

void DataTable::moveCurrentCell(int direction)
{
    DataTableMove::Situation situation;
    situation.current = currentCell();
    situation.rangeSelection = hasRangeSelection();
    if (situation.rangeSelection)
        situation.selection = DataTableCellRange::fromSelection(selectionModel->selection());
    situation.rows = model->rowCount();
    situation.columns = model->columnCount();
    if (direction == MovePageUp || direction == MovePageDown) {
        const DataTableCellRange seen = focusedView()->visibleRange();
        situation.page = seen.endRow - seen.startRow + 1;
    }

    const DataTableMove move = DataTableMove::plan(direction, situation);
    if (move.recordsDirection)
        lastMoveDirection = direction;
    switch (move.outcome) {
    case DataTableMove::MoveTo:
        // Inside a range selection the selection stays and only the
        // current cell walks.
        setCurrentCell(move.cell, !situation.rangeSelection, true);
        break;
    case DataTableMove::GrowRows:
        growTable(false);
        break;
    case DataTableMove::GrowColumn:
        growTable(true);
        break;
    case DataTableMove::Stay:
        break;
    }
}

void DataTable::growTable(bool byColumn)
{
    if (!m_owner)
        return;
    const DataTableCell current = currentCell();
    const int before = byColumn ? model->columnCount() : model->rowCount();
    m_owner->worksheet()->beginUndoMacro(byColumn ? AppendColumnsText : AddRowsText);
    // The window keeps the limits and says so.
    const int status = byColumn ? m_owner->appendColumns(1) : m_owner->appendRows(GrowthRows);
    const int after = byColumn ? model->columnCount() : model->rowCount();
    if (after > before) {
        m_owner->pushClearCurrentCell(current, true, true);
        DataTableCell next = current;
        if (byColumn)
            ++next.column;
        else
            ++next.row;
        m_owner->pushSetCurrentCell(next, true, true);
    }
    m_owner->worksheet()->endUndoMacro();
    if (status == NothingAdded)
        takeBackEmptyStep();
}

void DataTable::takeBackEmptyStep()
{
    // Without recording no step was opened, and undoing would take back
    // whatever the user did last.
    if (m_owner->worksheet()->undoRecordingOff)
        return;
    QUndoStack *stack = m_owner->worksheet()->undoStack();
    if (!stack || stack->index() < 1)
        return;
    // The step holds nothing: dropped as it is undone, it leaves no Redo
    // behind.
    auto *step = const_cast<QUndoCommand *>(stack->command(stack->index() - 1));
    if (step && step->childCount() == 0)
        step->setObsolete(true);
    stack->undo();
}

void DataTable::goToHome()
{
    setCurrentCell(DataTableCell(0, 0), true, true);
    const QModelIndex home = model->index(0, 0);
    if (home.isValid()) {
        selectionModel->setCurrentIndex(home, QItemSelectionModel::Current);
        for (DataTableView *v : views) {
            if (v)
                v->setCurrentIndex(home);
        }
    }
    const int v = views[TopLeftView]->verticalScrollBar()->value();
    const int h = views[TopLeftView]->horizontalScrollBar()->value();
    for (int id : {BottomLeftView, TopRightView, BottomRightView}) {
        if (!views[id])
            continue;
        views[id]->verticalScrollBar()->setValue(v);
        views[id]->horizontalScrollBar()->setValue(h);
    }
}

void DataTable::receiveAboutToEdit(int section)
{
    DataTableView *pane = focusedView();
    int row = pane->verticalScrollBar()->value();
    int column = section;
    model->clampCell(row, column);
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return;
    clearSelection();
    pane->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DataTable::receiveEditDone(int section)
{
    setCurrentCell(DataTableCell(0, section), true, false);
}
