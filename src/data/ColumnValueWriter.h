#pragma once

#include "data/AbstractDataColumn.h"

#include <QtGlobal>

// Writes doubles into a column a block of rows at a time, straight into the
// column's own array where its class allows, as a program's writes do
// (Worksheet::writeProgramValue): each written cell becomes present and
// unmasked and takes the value as the column's setValue narrows it.
class ColumnValueWriter
{
public:
    explicit ColumnValueWriter(AbstractDataColumn &column);

    // Rows first .. first + count - 1 (all inside the column); a row whose
    // skip byte is nonzero is left as it is (skip may be null).
    void write(int first, int count, const double *values, const quint8 *skip);

private:
    enum class Storage { Double, Time, Float, Long, Other };

    AbstractDataColumn &m_column;
    Storage m_storage = Storage::Other;
};
