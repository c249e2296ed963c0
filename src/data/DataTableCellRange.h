#pragma once

#include "data/DataTableCell.h"

#include <QMetaType>

class QItemSelection;

// A block of cells from a start cell to an end cell, both included. The
// type does not normalise: whoever builds a range from a selection puts the
// top-left cell first. Where the grid says so, an end of -1 stands for the
// last row or column.
class DataTableCellRange
{
public:
    DataTableCellRange() = default;
    DataTableCellRange(int startRow, int startColumn, int endRow, int endColumn)
        : startRow(startRow), startColumn(startColumn), endRow(endRow), endColumn(endColumn)
    {
    }
    DataTableCellRange(const DataTableCellRange &) = default;
    DataTableCellRange &operator=(const DataTableCellRange &) = default;

    static DataTableCellRange fromCell(const DataTableCell &cell)
    {
        return DataTableCellRange(cell.row, cell.column, cell.row, cell.column);
    }
    // The first range of the selection, top-left to bottom-right; all four
    // fields 0 for an empty selection.
    static DataTableCellRange fromSelection(const QItemSelection &selection);

    bool operator==(const DataTableCellRange &o) const
    {
        return startRow == o.startRow && startColumn == o.startColumn && endRow == o.endRow
            && endColumn == o.endColumn;
    }
    bool operator!=(const DataTableCellRange &o) const { return !(*this == o); }

    bool isSingleCell() const { return startRow == endRow && startColumn == endColumn; }
    DataTableCell startCell() const { return DataTableCell(startRow, startColumn); }
    DataTableCell endCell() const { return DataTableCell(endRow, endColumn); }
    void setStartCell(const DataTableCell &cell)
    {
        startRow = cell.row;
        startColumn = cell.column;
    }
    void setEndCell(const DataTableCell &cell)
    {
        endRow = cell.row;
        endColumn = cell.column;
    }
    void setStartRow(int row) { startRow = row; }
    void setEndRow(int row) { endRow = row; }
    void setEndColumn(int column) { endColumn = column; }
    void setRange(int r0, int c0, int r1, int c1)
    {
        startRow = r0;
        startColumn = c0;
        endRow = r1;
        endColumn = c1;
    }
    // endRow = row, but never above the start row.
    void setEndRowAtLeastStart(int row) { endRow = row < startRow ? startRow : row; }

    qint32 startRow = 0;
    qint32 startColumn = 0;
    qint32 endRow = 0;
    qint32 endColumn = 0;
};

Q_DECLARE_METATYPE(DataTableCellRange)
