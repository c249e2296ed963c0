#pragma once

#include <QMetaType>
#include <QtGlobal>

class QModelIndex;

// A cell of a data window's grid: the current cell, an anchor, a target.
class DataTableCell
{
public:
    DataTableCell() = default;
    DataTableCell(int row, int column) : row(row), column(column) {}
    DataTableCell(const DataTableCell &) = default;
    DataTableCell &operator=(const DataTableCell &) = default;

    void set(int r, int c)
    {
        row = r;
        column = c;
    }
    // The index's row and column; (0, 0) for an invalid index.
    static DataTableCell fromModelIndex(const QModelIndex &index);
    // Takes the index's row and column only when the index is valid.
    void setFromIndex(const QModelIndex &index);

    bool operator==(const DataTableCell &o) const { return row == o.row && column == o.column; }
    bool operator!=(const DataTableCell &o) const { return !(*this == o); }

    qint32 row = 0;
    qint32 column = 0;
};

Q_DECLARE_METATYPE(DataTableCell)
