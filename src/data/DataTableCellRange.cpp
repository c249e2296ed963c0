/*
 * Reduces a selection to its first block, ignoring any others.
 */
#include "data/DataTableCellRange.h"

#include <QItemSelection>

DataTableCellRange DataTableCellRange::fromSelection(const QItemSelection &selection)
{
    if (selection.isEmpty())
        return DataTableCellRange();
    // first() must not be called on an empty list.
    const QItemSelectionRange &first = selection.first();
    return DataTableCellRange(first.top(), first.left(), first.bottom(), first.right());
}
