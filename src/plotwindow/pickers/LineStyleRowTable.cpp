#include "plotwindow/pickers/PickerTables.h"

const QVector<int> &lineStyleRows()
{
    static const QVector<int> rows{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8};
    return rows;
}

int lineStyleRow(int style)
{
    return style < 0 ? -1 : lineStyleRows().indexOf(style);
}

int lineStyleForRow(int row)
{
    return row >= 0 && row < lineStyleRows().size() ? lineStyleRows().at(row) : -1;
}
