/*
 * Streams the current cell as row, column and reserved value, in the same order both ways.
 */
#include "datawindow/LegacyCurrentCell.h"

#include <QDataStream>

void readLegacyCurrentCell(QDataStream &in, LegacyCurrentCell &cell)
{
    in >> cell.row >> cell.column >> cell.reserved;
}

void writeLegacyCurrentCell(QDataStream &out, const LegacyCurrentCell &cell)
{
    out << cell.row << cell.column << cell.reserved;
}
