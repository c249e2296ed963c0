/*
 * Stores a block of doubles in a column in two passes: first the status words, then the values.
 * The storage kind is found once at construction and selects the array type that the values are
 * narrowed to. Both passes honour the same skip bytes, so a skipped row keeps its status and its
 * value.
 */
#include "data/ColumnValueWriter.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TimeDataColumn.h"

namespace {

// narrow comes from the column class, so the block write converts as that class does. Without skip
// bytes the loop has no test per row.
template <typename Column>
void writeValues(Column &column, int first, int count, const double *values, const quint8 *skip)
{
    typename Column::Element *out = column.values() + first;
    if (!skip) {
        for (int i = 0; i < count; ++i)
            out[i] = Column::narrow(values[i]);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!skip[i])
            out[i] = Column::narrow(values[i]);
    }
}

} // namespace

ColumnValueWriter::ColumnValueWriter(AbstractDataColumn &column) : m_column(column)
{
    // By class, as ColumnValueReader: the type code can be overwritten
    // while the class stays.
    if (dynamic_cast<DoubleDataColumn *>(&column))
        m_storage = Storage::Double;
    else if (dynamic_cast<TimeDataColumn *>(&column))
        m_storage = Storage::Time;
    else if (dynamic_cast<FloatDataColumn *>(&column))
        m_storage = Storage::Float;
    else if (dynamic_cast<LongDataColumn *>(&column))
        m_storage = Storage::Long;
}

void ColumnValueWriter::write(int first, int count, const double *values, const quint8 *skip)
{
    // As setValidUnmasked.
    constexpr qint16 valid = AbstractDataColumn::HasValueBit;
    // Masks out the value and mask bits only, so every other bit of a status word survives the
    // write.
    constexpr qint16 keep = qint16(~(AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit));
    qint16 *status = m_column.statusData() + first;
    for (int i = 0; i < count; ++i) {
        if (!skip || !skip[i])
            status[i] = qint16((status[i] & keep) | valid);
    }
    // The downcasts rely on m_storage having been set from a successful dynamic_cast to the same
    // class.
    switch (m_storage) {
    case Storage::Double:
        writeValues(static_cast<DoubleDataColumn &>(m_column), first, count, values, skip);
        break;
    case Storage::Time:
        writeValues(static_cast<TimeDataColumn &>(m_column), first, count, values, skip);
        break;
    case Storage::Float:
        writeValues(static_cast<FloatDataColumn &>(m_column), first, count, values, skip);
        break;
    case Storage::Long:
        writeValues(static_cast<LongDataColumn &>(m_column), first, count, values, skip);
        break;
    case Storage::Other:
        for (int i = 0; i < count; ++i) {
            if (!skip || !skip[i])
                m_column.setValue(first + i, values[i]);
        }
        break;
    }
}
