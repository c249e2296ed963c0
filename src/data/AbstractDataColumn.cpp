/*
 * Holds the column behaviour that does not depend on the element type: clamping of row ranges,
 * status words, the curve-fit list, and the functions that create, fill and measure columns. The
 * clamping helpers turn a caller's rows into a first row and a count checked against rowCount(),
 * which each class supplies, and report an empty result instead of failing. Status words live in
 * m_status, one per row, beside the values that the concrete class stores. Creation and size
 * estimates both branch on the type code, so a new type needs a case in each.
 */
#include "data/AbstractDataColumn.h"

#include "data/DoubleDataColumn.h"
#include "data/FloatDataColumn.h"
#include "data/LongDataColumn.h"
#include "data/TextDataColumn.h"
#include "data/TimeDataColumn.h"

#include <cstring>

AbstractDataColumn::AbstractDataColumn(int type, const ColumnInfo &info) : info(info), m_type(type) {}

AbstractDataColumn::~AbstractDataColumn() = default;

void AbstractDataColumn::setType(int code)
{
    m_type = code;
}

// start is moved into the column without shortening count: with 100 rows, start -5 and count 10
// give rows 0 to 9, while start 95 and count 10 give rows 95 to 99. An empty column gives n = 0.
void AbstractDataColumn::clampRange(int start, int count, int &first, int &n) const
{
    const int rows = rowCount();
    if (rows <= 0) {
        first = 0;
        n = 0;
        return;
    }
    first = qBound(0, start, rows - 1);
    // The sum is taken in 64 bits because a very large count added to first could overflow an int
    // and pass as a small range.
    n = (count < 0 || qint64(first) + count > rows) ? rows - first : count;
}

// Unlike clampRange this takes an inclusive last row. With 100 rows, first 90 and last 500 give
// from = 90 and n = 10; a last row before the clamped first one clears nothing.
bool AbstractDataColumn::clampClear(int first, int last, int &from, int &n) const
{
    const int rows = rowCount();
    if (rows <= 0)
        return false;
    from = qBound(0, first, rows - 1);
    if (last == -1 || last >= rows)
        last = rows - 1;
    if (last < from)
        return false;
    n = last - from + 1;
    return true;
}

// On false the outputs must not be used: to is not written, though from and n may be. With 10
// rows, moving rows 2 to 4 by 5 away from row 0 gives target 7, which just fits since 7 + 3 = 10;
// a distance of 6 is refused, not shortened.
bool AbstractDataColumn::moveTarget(int first, int last, int distance, bool up, int &from, int &to, int &n) const
{
    const int rows = rowCount();
    if (rows <= 0)
        return false;
    from = qBound(0, first, rows - 1);
    last = qBound(0, last, rows - 1);
    if (last < from)
        return false;
    n = last - from + 1;
    const qint64 target = up ? qint64(from) - distance : qint64(from) + distance;
    // The whole block must land inside the column (a negative distance
    // included, which moves the other way).
    if (target < 0 || target + n > rows || target == from)
        return false;
    to = int(target);
    return true;
}

int AbstractDataColumn::capacityFor(int rows, int capacity)
{
    if (rows <= capacity)
        return capacity;
    // Grow by half again, so a column grown 100 rows at a time is not
    // copied on every step, but never past the row limit: a full column
    // carries no spare room.
    const qint64 grown = qint64(capacity) + capacity / 2;
    // Capacity 1000 asked for 1100 rows becomes 1500; capacity 800000 asked for 800100 would
    // become 1200000 and is cut to 1000000. The outer maximum covers small capacities, where half
    // again is less than the rows needed: from 0, 100 rows give 100.
    return int(qMax<qint64>(rows, qMin<qint64>(grown, maxRows)));
}

QVector<qint16> AbstractDataColumn::statusWordsRange(int start, int count) const
{
    int first = 0, n = 0;
    clampRange(start, count, first, n);
    return m_status.mid(first, n);
}

void AbstractDataColumn::setStatusWords(const QVector<qint16> &words, int row)
{
    const int rows = rowCount();
    if (row < 0 || row >= rows)
        return;
    const int n = qMin(words.size(), rows - row);
    if (n <= 0)
        return;
    // The extra handle keeps the old buffer shared, so data() below detaches m_status from it and
    // memcpy reads and writes separate memory even when both names mean the same vector.
    const QVector<qint16> source = words;   // words may be our own vector
    std::memcpy(m_status.data() + row, source.constData(), size_t(n) * sizeof(qint16));
}

int AbstractDataColumn::indexOfCurveFit(int kind) const
{
    for (int i = 0; i < curveFits.size(); ++i) {
        if (curveFits.at(i).kind == kind)
            return i;
    }
    return -1;
}

int AbstractDataColumn::firstUncomputedCurveFit(int kind) const
{
    for (int i = 0; i < curveFits.size(); ++i) {
        const ColumnCurveFit &fit = curveFits.at(i);
        // A stamp of 0 is what clearResults leaves behind, so a fit whose settings were just
        // replaced is found here again.
        if ((kind == -1 || fit.kind == kind) && fit.resultsStamp == 0)
            return i;
    }
    return -1;
}

// The reference points into the vector's storage, so it must not be kept across adding or removing
// a fit.
ColumnCurveFit &AbstractDataColumn::curveFitAt(int index)
{
    Q_ASSERT(!curveFits.isEmpty());
    return curveFits[qBound(0, index, curveFits.size() - 1)];
}

void AbstractDataColumn::removeCurveFitAt(int index)
{
    if (curveFits.isEmpty())
        return;
    curveFits.removeAt(qBound(0, index, curveFits.size() - 1));
}

DataColumnPtr createColumn(int type, const ColumnInfo &info, int rows)
{
    rows = qBound(0, rows, int(AbstractDataColumn::maxRows));
    switch (type) {
    case AbstractDataColumn::FloatType: return QSharedPointer<FloatDataColumn>::create(info, rows);
    case AbstractDataColumn::TextType: return QSharedPointer<TextDataColumn>::create(info, rows);
    case AbstractDataColumn::TimeType: return QSharedPointer<TimeDataColumn>::create(info, rows);
    case AbstractDataColumn::DoubleType: return QSharedPointer<DoubleDataColumn>::create(info, rows);
    case AbstractDataColumn::LongType: return QSharedPointer<LongDataColumn>::create(info, rows);
    default: return DataColumnPtr();
    }
}

DataColumnPtr createUntitledColumn(int type, int rows)
{
    return createColumn(type, ColumnInfo(), rows);
}

void setCellValue(AbstractDataColumn &column, int row, double x)
{
    column.setValidUnmasked(row);
    column.setValue(row, x);
}

void setCellText(AbstractDataColumn &column, int row, const QString &text)
{
    column.setValidUnmasked(row);
    column.setText(row, text);
}

qint64 estimateStreamSize(const AbstractDataColumn &column, int start, int end)
{
    const int rows = column.rowCount();
    if (end == -1)
        end = rows - 1;
    // An empty column with end -1 keeps end at -1, which makes the count 0 when start is 0; a
    // reversed range is also held at 0 rather than reducing the size.
    const qint64 count = qMax<qint64>(0, qint64(end) - start + 1);
    // Two bytes for each status word and each UTF-16 unit of the two names, plus a flat allowance
    // of 100. Ten double rows with a 1-letter name and a 5-letter family give 2 * 16 + 100 = 132,
    // then 80 for the values, 212 in all.
    qint64 size = 2 * (count + column.info.name.size() + column.info.font.family().size()) + 100;
    switch (column.type()) {
    case AbstractDataColumn::FloatType:
    case AbstractDataColumn::LongType:
        size += 4 * count;
        break;
    case AbstractDataColumn::DoubleType:
    case AbstractDataColumn::TimeType:
        size += 8 * count;
        break;
    case AbstractDataColumn::TextType: {
        size += 16;
        // Only rows the column has can be measured.
        const int from = qMax(0, start);
        const int to = qMin(end, rows - 1);
        for (int row = from; row <= to; ++row)
            size += 4 + 2 * qint64(column.text(row).size());
        break;
    }
    default:
        break;
    }
    return size;
}
