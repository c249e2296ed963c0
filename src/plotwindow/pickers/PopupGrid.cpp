#include "plotwindow/pickers/PopupGrid.h"

#include <Qt>

QRect PopupGrid::cellRect(int cell) const
{
    if (!contains(cell) || columns <= 0)
        return QRect();
    const int i = cell - firstCell;
    return QRect(origin.x() + (i % columns) * cellSize.width(), origin.y() + (i / columns) * cellSize.height(),
                 cellSize.width(), cellSize.height());
}

int PopupGrid::cellAt(const QPoint &point) const
{
    for (int cell = firstCell; cell <= lastCell(); ++cell)
        if (cellRect(cell).contains(point))
            return cell;
    return -1;
}

namespace {

int walkList(const PopupGrid &grid, int key, int from)
{
    const bool up = key == Qt::Key_Up;
    if (!up && key != Qt::Key_Down)
        return -1;
    if (grid.cellCount <= 0)
        return -1;
    if (!grid.contains(from))
        return up ? grid.lastCell() : grid.firstCell;
    if (up)
        return from == grid.firstCell ? grid.lastCell() : from - 1;
    return from == grid.lastCell() ? grid.firstCell : from + 1;
}

int walkGrid(const PopupGrid &grid, int startCell, int key, int from)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return -1;
    if (grid.cellCount <= 0 || grid.columns <= 0)
        return -1;
    int cell = from;
    if (cell < 0 || cell > grid.lastCell())
        cell = startCell;
    if (cell < grid.firstCell)
        cell = grid.firstCell;
    const int i = cell - grid.firstCell;
    const int n = grid.cellCount;
    const int rows = grid.rows();
    const int column = i % grid.columns;
    int row = i / grid.columns;
    switch (key) {
    case Qt::Key_Left:
        return grid.firstCell + (i + n - 1) % n;
    case Qt::Key_Right:
        return grid.firstCell + (i + 1) % n;
    case Qt::Key_Up:
        row = (row + rows - 1) % rows;
        break;
    default:
        row = (row + 1) % rows;
        break;
    }
    // A short last row: the column wraps over the rows that reach it.
    int target = row * grid.columns + column;
    if (target >= n)
        target = key == Qt::Key_Up ? target - grid.columns : column;
    return grid.firstCell + target;
}

} // namespace

int walkPopupCell(const PopupGrid &grid, PopupWalk walk, int startCell, int key, int from)
{
    switch (walk) {
    case PopupWalk::List:
        return walkList(grid, key, from);
    case PopupWalk::Grid:
        return walkGrid(grid, startCell, key, from);
    case PopupWalk::None:
        break;
    }
    return -1;
}
