/*
 * Holds the cells of a numeric column as two parallel vectors, the element values here and the
 * status words in the base class, and copies, clears, moves, scans and streams them in blocks.
 * Range operations first let a base-class helper turn the caller's rows into a start and a length,
 * then use that same pair on both vectors, so a value and its status word stay together. The two
 * readers fill temporary vectors and hand them to commit only after the stream has been checked,
 * which keeps a failed read from leaving half-replaced cells.
 */
#pragma once

#include "core/RecordTag.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnStream.h"

#include <QDataStream>
#include <QSharedPointer>
#include <QVector>

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// The storage and every whole-column operation that the numeric column
// classes share: one contiguous vector of the element type beside the
// status words, worked on in blocks. Derived supplies its record tag, its
// type code and how a double becomes an element (narrow and narrowRaw);
// it may replace readRawValues and rawValueWidth for older layouts.
template <typename T, typename Derived>
class NumericDataColumn : public AbstractDataColumn
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as bytes");

public:
    using Element = T;

    // Direct element access for loops over the whole column.
    const T *constValues() const { return m_values.constData(); }
    // A non-const call detaches the vector when its storage is shared, so a pointer taken earlier
    // from constValues may no longer point at this column's cells.
    T *values() { return m_values.data(); }
    const QVector<T> &valueVector() const { return m_values; }

    // Copies through Derived's copy constructor. The vectors are implicitly shared, so the cells
    // are duplicated only when one of the two columns is first written to.
    DataColumnPtr clone() const override
    {
        return QSharedPointer<Derived>::create(static_cast<const Derived &>(*this));
    }

    // Builds an empty Derived with the same column info, then gives it the same slice of both
    // vectors, so row first of this column becomes row 0 of the copy.
    DataColumnPtr copyRange(int start, int count) const override
    {
        int first = 0, n = 0;
        clampRange(start, count, first, n);
        QSharedPointer<Derived> copy = QSharedPointer<Derived>::create(info, 0);
        copy->m_status = m_status.mid(first, n);
        copy->m_values = m_values.mid(first, n);
        return copy;
    }

    // The smaller of the two sizes, so that a row below it can be indexed in both vectors.
    int rowCount() const override { return qMin(m_status.size(), m_values.size()); }

    bool resize(int n) override { return resizeStorage(m_values, m_status, n); }

    double value(int row) const override { return double(m_values.at(row)); }
    // Stores the value only; the status word of the row is left as it is, here and in setValueRaw.
    void setValue(int row, double x) override { m_values[row] = Derived::narrow(x); }
    void setValueRaw(int row, double x) override { m_values[row] = Derived::narrowRaw(x); }
    QString text(int) const override { return QString(); }
    void setText(int, const QString &) override {}
    // Zeroes the value but not the status word, unlike clearRows, which zeroes both.
    void clearCell(int row) override { m_values[row] = T(0); }
    const void *constData() const override { return m_values.constData(); }
    void *data() override { return m_values.data(); }

    // Looks at the values alone, not at the status words. With a NaN on either side both tests
    // fail and the result is 0.
    int compare(int rowA, int rowB) const override
    {
        const T a = m_values.at(rowA);
        const T b = m_values.at(rowB);
        if (a < b)
            return -1;
        if (b < a)
            return 1;
        return 0;
    }

    void minMax(int start, int count, double &min, double &max, bool absolute) const override
    {
        int first = 0, n = 0;
        clampRange(start, count, first, n);
        // The starting values are also the result when the range is empty or holds no valid row.
        min = noMinimum;
        max = noMaximum;
        const T *v = m_values.constData() + first;
        const qint16 *s = m_status.constData() + first;
        if (absolute)
            minMaxLoop<true>(v, s, n, min, max);
        else
            minMaxLoop<false>(v, s, n, min, max);
    }

    // Returns true only when the source is of another kind, and false otherwise, even when nothing
    // was copied. Source rows that would pass the end are dropped: 5 rows copied to row 7 of a
    // 10-row column give n = min(5, 3) = 3.
    bool copyFrom(const DataColumnPtr &source, int row) override
    {
        const Derived *src = dynamic_cast<const Derived *>(source.data());
        // The cast of a null source gives null as well, so this one test covers a missing source
        // and a foreign class.
        if (!src || src->type() != type())
            return true;
        const int rows = rowCount();
        if (row < 0 || row >= rows)
            return false;
        const int n = qMin(src->rowCount(), rows - row);
        if (n <= 0)
            return false;
        // Detach first: when the source is this column (or shares its
        // storage) the source pointers must be taken afterwards.
        T *values = m_values.data();
        qint16 *status = m_status.data();
        // The source may be this very column, so the two ranges can overlap, which memcpy does not
        // allow.
        std::memmove(values + row, src->m_values.constData(), size_t(n) * sizeof(T));
        std::memmove(status + row, src->m_status.constData(), size_t(n) * sizeof(qint16));
        return false;
    }

    // Takes over the source's vectors without copying cells, so this column also takes the
    // source's row count. The result follows copyFrom: true means a wrong kind of source, or the
    // column itself.
    bool takeCells(AbstractDataColumn &source) override
    {
        Derived *src = dynamic_cast<Derived *>(&source);
        if (!src || src == this || src->type() != type())
            return true;
        m_values = std::move(src->m_values);
        m_status = std::move(src->m_status);
        // A moved-from vector has no promised contents; the explicit empty vectors leave the
        // source with zero rows.
        src->m_values = QVector<T>();
        src->m_status = QVector<qint16>();
        return false;
    }

    void clearRows(int first, int last) override
    {
        int from = 0, n = 0;
        if (!clampClear(first, last, from, n))
            return;
        // All-zero bytes are the number 0 in the values and a status word without the value bit.
        std::memset(static_cast<void *>(m_values.data() + from), 0, size_t(n) * sizeof(T));
        std::memset(m_status.data() + from, 0, size_t(n) * sizeof(qint16));
    }

    void moveRows(int first, int last, int distance, bool up) override
    {
        int from = 0, to = 0, n = 0;
        if (!moveTarget(first, last, distance, up, from, to, n))
            return;
        T *values = m_values.data();
        qint16 *status = m_status.data();
        // A move shorter than the block makes source and target overlap, hence memmove. Rows that
        // are moved away from and not overwritten keep their old cells.
        std::memmove(values + to, values + from, size_t(n) * sizeof(T));
        std::memmove(status + to, status + from, size_t(n) * sizeof(qint16));
    }

    void write(QDataStream &out, int start, int count, int) const override
    {
        int first = 0, n = 0;
        clampRange(start, count, first, n);
        writeRecordHeader(out, Derived::recordTag());
        // The clamped count is stored, not the one asked for, because read compares it with the
        // number of rows it expects.
        out << qint32(n);
        ColumnStream::writeArray(out, m_values.constData() + first, n);
        ColumnStream::writeArray(out, m_status.constData() + first, n);
    }

    void writeAll(QDataStream &out, int unused) const override { write(out, 0, -1, unused); }

    // Needs a column that already has at least count rows. Each exception thrown here comes before
    // commit, so the column's cells are then still the old ones.
    void read(QDataStream &in, int count) override
    {
        const ColumnStream::StatusGuard guard(in);
        readRecordHeader(in, Derived::recordTag());
        qint32 stored = 0;
        in >> stored;
        if (stored != count)
            throw ZPException(17, 16);
        if (rowCount() < count)
            throw ZPException(1, 4);
        // Runs before the vectors are allocated, so that the count is checked first. With 8-byte
        // elements a row takes 8 + 2 = 10 bytes.
        checkStreamCount(in, count, qint64(sizeof(T) + sizeof(qint16)), maxRows);
        QVector<T> values(count);
        QVector<qint16> status(count);
        ColumnStream::readArray(in, values.data(), count);
        ColumnStream::readArray(in, status.data(), count);
        guard.check();
        commit(std::move(values), std::move(status));
    }

    void writeRawAll(QDataStream &out) const override { writeRaw(out, 0, -1); }

    // The same two blocks as write but with no header and no count, so whoever reads them must
    // know the number of rows.
    void writeRaw(QDataStream &out, int start, int count) const override
    {
        int first = 0, n = 0;
        clampRange(start, count, first, n);
        ColumnStream::writeArray(out, m_values.constData() + first, n);
        ColumnStream::writeArray(out, m_status.constData() + first, n);
    }

    void readRaw(QDataStream &in, int count, int version) override
    {
        const ColumnStream::StatusGuard guard(in);
        if (rowCount() < count)
            throw ZPException(1, 4);
        // The width comes from Derived, since an older version may store a value in a size other
        // than sizeof(T); the status words take 2 bytes in each version.
        checkStreamCount(in, count, Derived::rawValueWidth(version) + qint64(sizeof(qint16)), maxRows);
        QVector<T> values(count);
        QVector<qint16> status(count);
        Derived::readRawValues(in, values.data(), count, version);
        ColumnStream::readArray(in, status.data(), count);
        guard.check();
        commit(std::move(values), std::move(status));
    }

protected:
    NumericDataColumn(int type, const ColumnInfo &info, int rows) : AbstractDataColumn(type, info)
    {
        rows = qBound(0, rows, int(maxRows));
        // Exactly the rows asked for: resize alone would round the
        // allocation up to the next power of two.
        m_values.reserve(rows);
        m_status.reserve(rows);
        // New elements and status words start at zero, so a fresh row has no value.
        m_values.resize(rows);
        m_status.resize(rows);
    }
    NumericDataColumn(const NumericDataColumn &) = default;

    // The raw layout of the values block; classes whose older documents
    // stored values at another width replace both.
    static int rawValueWidth(int) { return int(sizeof(T)); }
    static void readRawValues(QDataStream &in, T *values, int count, int)
    {
        ColumnStream::readArray(in, values, count);
    }

    // Element i belongs to status word i; code that changes the size of one vector must change the
    // other too.
    QVector<T> m_values;

private:
    // Written without branches on the data, so a million rows of mixed
    // status words run at the speed of plain comparisons.
    template <bool Absolute>
    static void minMaxLoop(const T *v, const qint16 *s, int n, double &min, double &max)
    {
        double lo = min;
        double hi = max;
        for (int i = 0; i < n; ++i) {
            // A row counts when its value bit is set and its masked bit is clear.
            const bool valid = (s[i] & (HasValueBit | MaskedBit)) == HasValueBit;
            double x = double(v[i]);
            if (Absolute)
                x = x < 0 ? -x : x;
            // The test x == x keeps NaN out, because !(x > lo) is true for it. The maximum needs
            // no such test, as x > hi is already false for NaN.
            lo = (valid && !(x > lo) && x == x) ? x : lo;
            hi = (valid && x > hi) ? x : hi;
        }
        min = lo;
        max = hi;
    }

    // Takes over rows 0 .. count - 1 of a record that has been read whole.
    void commit(QVector<T> &&values, QVector<qint16> &&status)
    {
        const int count = values.size();
        // With equal counts the new vectors simply replace the old ones. With fewer, only the
        // first rows are overwritten: 4 rows read into a 10-row column leave rows 4 to 9
        // untouched. Callers have already ruled out a larger count, which would overrun the copies
        // below.
        if (count == rowCount()) {
            m_values = std::move(values);
            m_status = std::move(status);
            return;
        }
        if (count == 0)
            return;
        std::memcpy(m_values.data(), values.constData(), size_t(count) * sizeof(T));
        std::memcpy(m_status.data(), status.constData(), size_t(count) * sizeof(qint16));
    }
};
