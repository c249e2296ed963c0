/*
 * Turns a model index into a cell; an invalid index gives (0, 0) or leaves the target untouched.
 */
#include "data/DataTableCell.h"

#include <QModelIndex>

DataTableCell DataTableCell::fromModelIndex(const QModelIndex &index)
{
    return index.isValid() ? DataTableCell(index.row(), index.column()) : DataTableCell();
}

void DataTableCell::setFromIndex(const QModelIndex &index)
{
    if (index.isValid())
        set(index.row(), index.column());
}
