/*
 * Turns the selection into a new row order in stages: columns and keys are offered to the dialog,
 * what comes back is filtered, row numbers are sorted by the remaining keys, and the result is
 * pushed as undo commands. Cancel, no keys or no columns to move ends it before anything is
 * pushed.
 */
#include "datawindow/SortCommand.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/SortKey.h"
#include "data/SortRowComparator.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SortDialog.h"
#include "datawindow/SortKeyList.h"

#include <numeric>

namespace {

enum : int {
    NoKeysError = 28,
    NoColumnsError = 29,
    AscendingSortText = 118,
    DescendingSortText = 119,
};

} // namespace

void sortCommand(DataWindow *window, bool ascending)
{
    if (!window)
        return;
    Worksheet &sheet = *window->worksheet();
    DataTableCellRange selection = sheet.selectionRange();
    const DataTableCell current = sheet.currentCell();
    if (selection.isSingleCell())
        return;
    sheet.clampRange(selection);

    QVector<ColumnSelectionInfo> columns = sheet.columnSelectionInfos(0, -1);
    for (ColumnSelectionInfo &info : columns)
        info.setSelected(info.column >= selection.startColumn && info.column <= selection.endColumn);
    QVector<SortKey> keys;
    // The first selected column is offered as the first key, and all three keys start in the
    // direction the command was called with.
    keys.append(SortKey(false, ascending, selection.startColumn, sheet.columnName(selection.startColumn)));
    keys.append(SortKey(ascending));
    keys.append(SortKey(ascending));

    if (!SortDialog::ask(columns, keys, window))
        return;
    SortKeyList::dropUnused(keys);
    if (keys.isEmpty()) {
        showErrorMessage(NoKeysError, window);
        return;
    }
    QVector<int> moved;
    for (const ColumnSelectionInfo &info : qAsConst(columns)) {
        if (info.selected && sheet.isValidColumn(info.column))
            moved.append(info.column);
    }
    if (moved.isEmpty()) {
        showErrorMessage(NoColumnsError, window);
        return;
    }

    // A key whose column has gone since the dialog opened cannot order.
    QVector<SortKey> usable;
    for (SortKey &key : keys) {
        const DataColumnPtr column = sheet.column(key.column);
        if (!column || column->rowCount() != sheet.rowCount())
            continue;
        // Attach first: append() stores a copy, so a later attach would miss the key used for
        // sorting.
        key.attach(*column);
        usable.append(key);
    }
    const int n = selection.endRow - selection.startRow + 1;
    QVector<int> order(n);
    // Sorting works on sheet rows, but pushSort() gets offsets from startRow. For rows 5 to 7, n
    // is 3 and order starts as 5, 6, 7; if sorted to 7, 5, 6 it is passed as 2, 0, 1.
    std::iota(order.begin(), order.end(), selection.startRow);
    sortRowIndices(order, usable.constData(), usable.size(), textSyntaxChars()->localeAwareSorting);
    for (int &row : order)
        row -= selection.startRow;

    sheet.beginUndoMacro(ascending ? AscendingSortText : DescendingSortText);
    window->pushAutoRefreshUndo();
    window->pushSaveSelectionRange(selection, current);
    window->pushSort(order, selection.startRow, moved);
    window->pushAutoRefresh();
    sheet.endUndoMacro();
}
