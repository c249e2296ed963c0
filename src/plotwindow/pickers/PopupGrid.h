#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The cells of a style pop-up: cellCount cells numbered from firstCell,
// laid out row by row in the given number of columns, each of cellSize,
// from origin (below a title band, right of a label column). Hit testing
// and painting use the same rectangles.
struct PopupGrid
{
    int firstCell = 0;
    int cellCount = 0;
    int columns = 1;
    QSize cellSize;
    QPoint origin;

    int lastCell() const { return firstCell + cellCount - 1; }
    int rows() const { return columns > 0 ? (cellCount + columns - 1) / columns : 0; }
    bool contains(int cell) const { return cell >= firstCell && cell <= lastCell(); }
    // The rectangle of a cell; an empty one for a number outside the cells.
    QRect cellRect(int cell) const;
    // The first cell, in number order, whose rectangle holds the point; -1
    // when none does.
    int cellAt(const QPoint &point) const;
};

// How the arrow keys walk a pop-up's cells. Every move wraps around.
//   List: Up and Down step one row; from no row Up goes to the last and Down
//         to the first. Left and Right are not handled.
//   Grid: Left and Right step one number, Up and Down one row within the
//         column. A move starts at startCell when there is no cell to start
//         from; a start below the first cell counts as the first.
enum class PopupWalk { None, List, Grid };

// The cell a key moves to from a cell (-1: none), or -1 when the walk does
// not handle the key. A start outside the cells is no start, except below
// the first cell of a grid.
int walkPopupCell(const PopupGrid &grid, PopupWalk walk, int startCell, int key, int from);
