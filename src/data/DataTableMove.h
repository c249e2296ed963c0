#pragma once

#include "data/DataTableCell.h"
#include "data/DataTableCellRange.h"

// The moves of the grid's current cell, as the navigation keys and the
// commands ask for them; the grid remembers the last of 0 to 3, 12 and 13.
enum MoveDirection : int {
    MoveNone = -1,
    MoveUp = 0,
    MoveDown = 1,
    MoveLeft = 2,
    MoveRight = 3,
    MoveFirstCell = 4,
    MoveLastCell = 5,
    MoveFirstRow = 6,
    MoveLastRow = 7,
    MoveFirstColumn = 8,
    MoveLastColumn = 9,
    MovePageUp = 10,
    MovePageDown = 11,
    MoveNext = 12,
    MovePrevious = 13
};

// Where one move of the current cell goes, worked out without a grid.
//
// A move keeps to its movement range: the selection when it covers more
// than one cell (and then walks around inside it, wrapping from the end of
// a row or column to the start of the next), else the whole table. Down at
// the last row and Right at the last column of the table, without a range
// selection, ask for the table to grow instead.
class DataTableMove
{
public:
    enum Outcome {
        // The current cell stays where it is.
        Stay,
        // The current cell goes to cell.
        MoveTo,
        // The table grows by a block of rows, or by one column, and the
        // current cell follows into it.
        GrowRows,
        GrowColumn
    };

    // What a move starts from.
    struct Situation
    {
        // (0, 0) when the grid has none.
        DataTableCell current;
        // The selection's first range; read only with rangeSelection.
        DataTableCellRange selection;
        bool rangeSelection = false;
        int rows = 0;
        int columns = 0;
        // The rows a page move goes: the rows in sight in the focused pane.
        int page = 1;
    };

    // The move by direction (a MoveDirection; other values move nowhere).
    static DataTableMove plan(int direction, const Situation &situation);
    // The move that goes back: 0 and 1, 2 and 3 ... 12 and 13 are pairs;
    // MoveNone for any other value.
    static int opposite(int direction);

    Outcome outcome = Stay;
    // The cell a MoveTo goes to, inside the table.
    DataTableCell cell;
    // The move becomes the grid's last direction, which the keypad Enter
    // repeats; also when the cell stays.
    bool recordsDirection = false;
};
