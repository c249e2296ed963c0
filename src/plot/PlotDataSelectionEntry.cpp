/*
 * Fills the column slots of one selection entry and moves the entry to and from a binary stream.
 * Both directions use the same field order and pass all 100 slots, used or not, so a record keeps
 * its size. The count is stored as it stands and clamped only where it bounds the slots.
 */
#include "plot/PlotDataSelectionEntry.h"

#include "core/StreamPrimitives.h"

#include <QDataStream>

#include <algorithm>

bool PlotDataSelectionEntry::appendColumn(int column, qint16 flags)
{
    // A stored count of -3 counts as 0, so the new column takes slot 0 and the count becomes 1.
    const int n = usedColumns();
    if (n >= MaxColumns)
        return false;
    columns[size_t(n)] = qint16(column);
    columnFlags[size_t(n)] = flags;
    columnCount = qint16(n + 1);
    return true;
}

int PlotDataSelectionEntry::usedColumns() const
{
    return std::clamp(int(columnCount), 0, MaxColumns);
}

bool PlotDataSelectionEntry::columnFlag(int slot) const
{
    return slot >= 0 && slot < MaxColumns && (columnFlags[size_t(slot)] & 1);
}

void PlotDataSelectionEntry::write(QDataStream &out) const
{
    out << dataWindowId << columnCount;
    writeInt16s(out, columns.data(), MaxColumns);
    out << firstRow << lastRow << firstColumn << lastColumn << rangeFromSelection << secondWindowId << groupWord;
    writeInt16s(out, columnFlags.data(), MaxColumns);
}

void PlotDataSelectionEntry::read(QDataStream &in)
{
    in >> dataWindowId >> columnCount;
    readInt16s(in, columns.data(), MaxColumns);
    in >> firstRow >> lastRow >> firstColumn >> lastColumn >> rangeFromSelection >> secondWindowId >> groupWord;
    readInt16s(in, columnFlags.data(), MaxColumns);
}
