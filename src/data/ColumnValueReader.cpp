/*
 * Decides once, from the column's class, how its rows are stored, so that a block read needs one
 * switch and no class test per row. Double and time columns give out a pointer into their own
 * array and leave scratch unused. Float and long columns are converted into scratch, and other
 * classes are asked for each value in turn.
 */
#include "data/ColumnValueReader.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TimeDataColumn.h"

namespace {

template <typename T>
void convert(const void *data, int first, int count, double *out)
{
    const T *values = static_cast<const T *>(data) + first;
    for (int i = 0; i < count; ++i)
        out[i] = double(values[i]);
}

} // namespace

ColumnValueReader::ColumnValueReader(const AbstractDataColumn &column) : m_column(column)
{
    // By class, not by type code: the code can be overwritten while the
    // class stays.
    if (dynamic_cast<const DoubleDataColumn *>(&column) || dynamic_cast<const TimeDataColumn *>(&column))
        m_storage = Storage::Double;
    else if (dynamic_cast<const FloatDataColumn *>(&column))
        m_storage = Storage::Float;
    else if (dynamic_cast<const LongDataColumn *>(&column))
        m_storage = Storage::Long;
    // The pointer is kept for the reader's lifetime, so the column's array must not be reallocated
    // while the reader is in use.
    if (m_storage != Storage::Other)
        m_data = column.constData();
}

const double *ColumnValueReader::read(int first, int count, double *scratch) const
{
    switch (m_storage) {
    case Storage::Double:
        return static_cast<const double *>(m_data) + first;
    case Storage::Float:
        convert<float>(m_data, first, count, scratch);
        break;
    case Storage::Long:
        convert<qint32>(m_data, first, count, scratch);
        break;
    case Storage::Other:
        for (int i = 0; i < count; ++i)
            scratch[i] = m_column.value(first + i);
        break;
    }
    return scratch;
}
