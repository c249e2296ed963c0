/*
 * Works out the target of a move from plain numbers, without changing any grid state. plan()
 * chooses the movement range, shifts row and column by the direction, clamps the result to the
 * table and compares it with the starting cell to decide between Stay and MoveTo. Requests for
 * growth return early, with neither a cell nor a recorded direction.
 */
#include "data/DataTableMove.h"

#include <algorithm>

namespace {

// Inside 0..last, and never below 0 even for an empty table.
int clampInto(int value, int count)
{
    return std::max(0, std::min(value, count - 1));
}

} // namespace

int DataTableMove::opposite(int direction)
{
    if (direction < MoveUp || direction > MovePrevious)
        return MoveNone;
    // Relies on the enum numbering, in which each pair starts with an even value: 6 gives 7 and 11
    // gives 10.
    return direction % 2 == 0 ? direction + 1 : direction - 1;
}

DataTableMove DataTableMove::plan(int direction, const Situation &s)
{
    DataTableMove move;
    const bool ranged = s.rangeSelection;
    const DataTableCellRange r = ranged ? s.selection : DataTableCellRange(0, 0, s.rows - 1, s.columns - 1);
    int row = s.current.row;
    int column = s.current.column;

    switch (direction) {
    case MoveUp:
        move.recordsDirection = true;
        if (row != r.startRow) {
            --row;
        } else if (ranged) {
            // In a selection of rows 2 to 5 and columns 1 to 3, Up from (2, 2) goes to (5, 1), and
            // from (2, 1) around to (5, 3).
            row = r.endRow;
            column = column == r.startColumn ? r.endColumn : column - 1;
        }
        break;
    case MoveDown:
        if (row != r.endRow) {
            ++row;
        } else if (ranged) {
            row = r.startRow;
            column = column == r.endColumn ? r.startColumn : column + 1;
        } else {
            move.outcome = GrowRows;
            return move;
        }
        // Set only after the growth case has returned, so a request for new rows leaves the last
        // direction alone.
        move.recordsDirection = true;
        break;
    case MoveLeft:
        move.recordsDirection = true;
        if (column != r.startColumn) {
            --column;
        } else if (ranged) {
            column = r.endColumn;
            row = row == r.startRow ? r.endRow : row - 1;
        }
        break;
    case MoveRight:
        if (column != r.endColumn) {
            ++column;
        } else if (ranged) {
            column = r.startColumn;
            row = row == r.endRow ? r.startRow : row + 1;
        } else {
            move.outcome = GrowColumn;
            return move;
        }
        move.recordsDirection = true;
        break;
    case MoveFirstCell:
        row = r.startRow;
        column = r.startColumn;
        break;
    case MoveLastCell:
        row = r.endRow;
        column = r.endColumn;
        break;
    case MoveFirstRow:
        row = r.startRow;
        break;
    case MoveLastRow:
        row = r.endRow;
        break;
    case MoveFirstColumn:
        column = r.startColumn;
        break;
    case MoveLastColumn:
        column = r.endColumn;
        break;
    case MovePageUp:
        // Page moves stop at the edge of the range and do not wrap: from row 12 with a page of 20
        // and a range starting at 0, the target is row 0.
        row = std::max(row - s.page, r.startRow);
        break;
    case MovePageDown:
        row = std::min(row + s.page, r.endRow);
        break;
    case MoveNext:
        move.recordsDirection = true;
        if (column != r.endColumn) {
            ++column;
        } else if (ranged) {
            column = r.startColumn;
            row = row == r.endRow ? r.startRow : row + 1;
        } else {
            // The last row holds: the cell goes back to its first column.
            column = 0;
            // May step past the table; the clamp below corrects it. With 10 rows and 4 columns,
            // (3, 3) goes to (4, 0) and (9, 3) to (9, 0).
            ++row;
        }
        break;
    case MovePrevious:
        move.recordsDirection = true;
        if (column != r.startColumn) {
            --column;
        } else if (ranged) {
            column = r.endColumn;
            row = row == r.startRow ? r.endRow : row - 1;
        }
        break;
    default:
        return move;
    }

    // As the grid clamps any cell it is given.
    const DataTableCell target(clampInto(row, s.rows), clampInto(column, s.columns));
    // An unchanged cell keeps the default outcome Stay, even where the direction was recorded.
    if (target != s.current) {
        move.outcome = MoveTo;
        move.cell = target;
    }
    return move;
}
