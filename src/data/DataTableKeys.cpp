// The grid's navigation keys and the moves of the current cell they make,
// the Home button and the column title edits.
#include "data/DataTable.h"

#include "data/DataTableModel.h"
#include "data/DataTableView.h"

#include <QItemSelectionModel>
#include <QScrollBar>

// Every key of a pane and of the cell editor that moves the current cell
// or clears cells arrives here. No key moves the current cell yet.
void DataTable::handleKeyEvent(int keyChar, bool shiftKey)
{
    Q_UNUSED(keyChar)
    Q_UNUSED(shiftKey)
}

void DataTable::moveCurrentCell(int direction)
{
    Q_UNUSED(direction)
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
