/*
 * Copies a column's name, index and selected flag; a null column gives an empty name.
 */
#include "data/ColumnSelectionInfo.h"

ColumnSelectionInfo::ColumnSelectionInfo(const DataColumnPtr &col, int columnIndex, bool selected)
    : name(col ? col->info.name : QString()), column(columnIndex), selected(selected)
{
}

ColumnSelectionInfo::~ColumnSelectionInfo() = default;
