/*
 * Carries a cell position between DataTableCell and the three integers of the stored record.
 */
#pragma once

#include "data/DataTableCell.h"

class QDataStream;

// The current cell of a version-13 data document (three int32).
struct LegacyCurrentCell
{
    LegacyCurrentCell() = default;
    LegacyCurrentCell(int row, int column, int reserved) : row(row), column(column), reserved(reserved) {}

    // The third value is set to zero here and dropped by toCell, so just row and column survive a
    // round trip.
    static LegacyCurrentCell fromCell(const DataTableCell &cell) { return LegacyCurrentCell(cell.row, cell.column, 0); }
    DataTableCell toCell() const { return DataTableCell(row, column); }

    qint32 row = 0;
    qint32 column = 0;
    qint32 reserved = 0;
};

void readLegacyCurrentCell(QDataStream &in, LegacyCurrentCell &cell);
void writeLegacyCurrentCell(QDataStream &out, const LegacyCurrentCell &cell);
