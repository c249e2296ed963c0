#pragma once

#include "data/AbstractDataColumn.h"

#include <QString>

// One column as the sort, slice and analysis dialogs offer it.
class ColumnSelectionInfo
{
public:
    // Takes the column's name as it is now.
    ColumnSelectionInfo(const DataColumnPtr &column, int columnIndex, bool selected);
    ColumnSelectionInfo(const ColumnSelectionInfo &) = default;
    ColumnSelectionInfo &operator=(const ColumnSelectionInfo &) = default;
    virtual ~ColumnSelectionInfo();

    void setSelected(bool on) { selected = on; }

    QString name;
    qint32 column = 0;
    bool selected = false;
};
