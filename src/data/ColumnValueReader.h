#pragma once

#include "data/AbstractDataColumn.h"

#include <algorithm>

// Reads the numbers of a column as doubles, a block of rows at a time,
// straight from the column's own array where its class allows; the loops
// over a million rows then call nothing per row.
class ColumnValueReader
{
public:
    static constexpr int Block = 2048;

    explicit ColumnValueReader(const AbstractDataColumn &column);

    // Rows first .. first + count - 1 (count at most Block, all inside the
    // column): a column of doubles hands out its own array, any other is
    // converted into scratch.
    const double *read(int first, int count, double *scratch) const;

private:
    enum class Storage { Double, Float, Long, Other };

    const AbstractDataColumn &m_column;
    Storage m_storage = Storage::Other;
    const void *m_data = nullptr;
};

// Whether a status word holds a usable value: present and not masked.
inline bool isUsableStatus(qint16 status)
{
    return (status & (AbstractDataColumn::HasValueBit | AbstractDataColumn::MaskedBit))
        == AbstractDataColumn::HasValueBit;
}

// Calls f(value) for each usable value of rows firstRow .. lastRow (held
// to the column), in row order.
template <typename F>
void forEachUsableValue(const AbstractDataColumn &column, int firstRow, int lastRow, F f)
{
    const ColumnValueReader reader(column);
    const qint16 *status = column.statusWords().constData();
    lastRow = std::min(lastRow, column.rowCount() - 1);
    double block[ColumnValueReader::Block];
    for (int start = std::max(firstRow, 0); start <= lastRow; start += ColumnValueReader::Block) {
        const int count = std::min(ColumnValueReader::Block, lastRow - start + 1);
        const double *values = reader.read(start, count, block);
        for (int i = 0; i < count; ++i) {
            if (isUsableStatus(status[start + i]))
                f(values[i]);
        }
    }
}

// Calls f(value) for each usable value of rows 0 .. lastRow, in row order.
template <typename F>
void forEachUsableValue(const AbstractDataColumn &column, int lastRow, F f)
{
    forEachUsableValue(column, 0, lastRow, std::move(f));
}

// Calls f(x, y) for each row of 0 .. lastRow where both columns hold a
// usable value, in row order.
template <typename F>
void forEachUsablePair(const AbstractDataColumn &columnX, const AbstractDataColumn &columnY, int lastRow, F f)
{
    const ColumnValueReader readerX(columnX);
    const ColumnValueReader readerY(columnY);
    const qint16 *statusX = columnX.statusWords().constData();
    const qint16 *statusY = columnY.statusWords().constData();
    lastRow = std::min({lastRow, columnX.rowCount() - 1, columnY.rowCount() - 1});
    double blockX[ColumnValueReader::Block];
    double blockY[ColumnValueReader::Block];
    for (int start = 0; start <= lastRow; start += ColumnValueReader::Block) {
        const int count = std::min(ColumnValueReader::Block, lastRow - start + 1);
        const double *x = readerX.read(start, count, blockX);
        const double *y = readerY.read(start, count, blockY);
        for (int i = 0; i < count; ++i) {
            if (isUsableStatus(statusX[start + i]) && isUsableStatus(statusY[start + i]))
                f(x[i], y[i]);
        }
    }
}
