/*
 * Sorts row numbers by one or more column keys, with rows that have no value last in either
 * direction. The bulk sort turns each key into one integer per row and compares only those
 * integers; lessThan gives the same order for a single pair straight from the cells. Both share
 * the text comparison and treat NaN as no value, so a change to the order on one side must be made
 * on the other. The keys must have been attached to their columns, and the columns must stay
 * unchanged while a sort runs.
 */
#include "data/SortRowComparator.h"

#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/SortComparators.h"
#include "data/SortKey.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

enum ColumnType { FloatType = 0, TextType = 1, TimeType = 2, DoubleType = 3, LongType = 4 };

bool hasValueBit(const SortKey &key, int row)
{
    // The lowest bit of a status word says whether the row holds a value.
    return key.statusWords[row] & 1;
}

// The value of a numeric key; false for a value that is not a number,
// which sorts as no value at all.
bool numericValue(const SortKey &key, int row, double &v)
{
    switch (key.type) {
    case FloatType:
        v = static_cast<const float *>(key.valuesData)[row];
        break;
    case LongType:
        v = static_cast<const qint32 *>(key.valuesData)[row];
        break;
    // Date and time columns hold doubles too, so they share this branch with the double type.
    default:
        v = static_cast<const double *>(key.valuesData)[row];
        break;
    }
    return !std::isnan(v);
}

// Used by the fast sort and by lessThan, so that both put texts in the same order.
int compareTextsOf(const QString &a, const QString &b, bool localeAware)
{
    return localeAware ? QString::localeAwareCompare(a, b) : QString::compare(a, b, Qt::CaseSensitive);
}

// ---- The fast sort ---------------------------------------------------------
// Each key becomes one unsigned integer per row whose order is the key's
// order in its direction, with rows without a value at the top of the
// range; the rows are then sorted by those integers alone.

constexpr quint64 kNoValue = ~quint64(0);

// Order-preserving bits of a double that is not NaN; -0 and 0 are equal.
quint64 orderedBits(double v)
{
    // The two zeros differ in the sign bit; without this step they would get different codes and a
    // later key could not decide between them.
    if (v == 0)
        v = 0.0;
    quint64 u;
    std::memcpy(&u, &v, sizeof u);
    // Negative numbers have all bits inverted, so a larger magnitude gives a smaller code; the
    // others get the top bit set, which lifts them above the negatives. 1.0 goes from
    // 0x3FF0000000000000 to 0xBFF0000000000000, and -1.0 from 0xBFF0000000000000 to
    // 0x400FFFFFFFFFFFFF.
    return (u >> 63) ? ~u : (u | (quint64(1) << 63));
}

// The integers of a numeric key; none of them is kNoValue (the largest
// double maps below it, and so does its complement).
void encodeNumericKey(const SortKey &key, const int *rows, int n, quint64 *out)
{
    const qint16 *status = key.statusWords;
    const bool descending = !key.ascending;
    auto put = [&](int i, bool has, double v) {
        quint64 code = kNoValue;
        if (has && !std::isnan(v)) {
            code = orderedBits(v);
            // The complement reverses the order. It is applied only to real values, so rows
            // without one keep the largest code and stay last when descending.
            if (descending)
                code = ~code;
        }
        out[i] = code;
    };
    // The type is chosen once outside the loops. Cells are read at rows[i] but codes are written
    // at i, the position in the list being sorted.
    switch (key.type) {
    case FloatType: {
        const float *values = static_cast<const float *>(key.valuesData);
        for (int i = 0; i < n; ++i)
            put(i, status[rows[i]] & 1, values[rows[i]]);
        break;
    }
    case LongType: {
        const qint32 *values = static_cast<const qint32 *>(key.valuesData);
        for (int i = 0; i < n; ++i)
            put(i, status[rows[i]] & 1, values[rows[i]]);
        break;
    }
    default: {
        const double *values = static_cast<const double *>(key.valuesData);
        for (int i = 0; i < n; ++i)
            put(i, status[rows[i]] & 1, values[rows[i]]);
        break;
    }
    }
}

// The integers of a text key: the rank of each distinct text in the
// comparator's order, equal texts sharing a rank. Only distinct texts are
// compared, so a column of repeated labels costs little.
void encodeTextKey(const SortKey &key, const int *rows, int n, bool localeAware, quint64 *out)
{
    const qint16 *status = key.statusWords;
    const QString *texts = static_cast<const QString *>(key.valuesData);

    QHash<QString, int> ids;
    // These point into the column's own strings, so no text is copied for the comparisons.
    std::vector<const QString *> distinct;
    // An id of -1 stands for a row without a value.
    std::vector<int> rowIds(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const int row = rows[i];
        if (!(status[row] & 1))
            continue;
        auto it = ids.constFind(texts[row]);
        if (it == ids.constEnd()) {
            it = ids.insert(texts[row], int(distinct.size()));
            distinct.push_back(&texts[row]);
        }
        rowIds[size_t(i)] = it.value();
    }

    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return compareTextsOf(*distinct[size_t(a)], *distinct[size_t(b)], localeAware) < 0;
    });
    std::vector<quint64> rank(distinct.size());
    quint64 r = 0;
    for (size_t j = 0; j < order.size(); ++j) {
        // Texts that differ as strings can still compare equal under locale rules. They must share
        // a rank, or the next key would never be asked.
        if (j > 0 && compareTextsOf(*distinct[size_t(order[j - 1])], *distinct[size_t(order[j])], localeAware) != 0)
            ++r;
        rank[size_t(order[j])] = r;
    }
    // Descending order uses top - rank, so ranks 0, 1, 2 become 2, 1, 0. A complement as in the
    // numeric keys would turn rank 0 into kNoValue and mix real texts with missing ones.
    const quint64 top = r;
    for (int i = 0; i < n; ++i) {
        const int id = rowIds[size_t(i)];
        quint64 code = kNoValue;
        if (id >= 0)
            code = key.ascending ? rank[size_t(id)] : top - rank[size_t(id)];
        out[i] = code;
    }
}

// The n integers of one key, for the rows named.
void encodeKey(const SortKey &key, const int *rows, int n, bool localeAware, quint64 *out)
{
    if (key.type == TextType)
        encodeTextKey(key, rows, n, localeAware, out);
    else
        encodeNumericKey(key, rows, n, out);
}

template <int K>
struct Entry
{
    // The codes lie beside the row number, in key order, so comparing two entries needs no lookup
    // elsewhere.
    std::array<quint64, K> code;
    qint32 row;
};

template <int K>
void sortFixed(QVector<int> &rows, const SortKey *keys, bool localeAware)
{
    const int n = rows.size();
    std::vector<Entry<K>> entries(static_cast<size_t>(n));
    std::vector<quint64> codes(static_cast<size_t>(n));
    for (int k = 0; k < K; ++k) {
        encodeKey(keys[k], rows.constData(), n, localeAware, codes.data());
        for (int i = 0; i < n; ++i)
            entries[size_t(i)].code[size_t(k)] = codes[size_t(i)];
    }
    for (int i = 0; i < n; ++i)
        entries[size_t(i)].row = rows[i];
    // Arrays compare element by element from the first, so a later key counts only when the
    // earlier ones are equal. std::sort is not stable: rows equal in all keys come out in no
    // promised order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry<K> &a, const Entry<K> &b) { return a.code < b.code; });
    for (int i = 0; i < n; ++i)
        rows[i] = entries[size_t(i)].row;
}

void sortGeneral(QVector<int> &rows, const SortKey *keys, int keyCount, bool localeAware)
{
    const int n = rows.size();
    // key-major: the integers of key k for row i at k * n + i
    std::vector<quint64> codes(size_t(n) * size_t(keyCount));
    for (int k = 0; k < keyCount; ++k)
        encodeKey(keys[k], rows.constData(), n, localeAware, codes.data() + size_t(k) * size_t(n));
    // Positions in the list are sorted, not row numbers, because the codes are indexed by
    // position. With n = 4, the code of key 1 for position 2 is at 1 * 4 + 2 = 6.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keyCount; ++k) {
            const quint64 ca = codes[size_t(k) * size_t(n) + size_t(a)];
            const quint64 cb = codes[size_t(k) * size_t(n) + size_t(b)];
            if (ca != cb)
                return ca < cb;
        }
        return false;
    });
    // The old list is kept because rows is overwritten while it is still being read.
    const QVector<int> original = rows;
    for (int i = 0; i < n; ++i)
        rows[i] = original[order[size_t(i)]];
}

} // namespace

// Reads the locale setting once, at construction; a later change of the setting does not affect
// this comparator.
SortRowComparator::SortRowComparator(const SortKey *keys, int keyCount)
    : SortRowComparator(keys, keyCount, textSyntaxChars()->localeAwareSorting)
{
}

// Keeps the pointer to the keys without copying them, so the array must outlive the comparator.
SortRowComparator::SortRowComparator(const SortKey *keys, int keyCount, bool localeAware)
    : keys(keys)
    , keyCount(keyCount)
    , localeAware(localeAware)
{
}

bool SortRowComparator::lessThan(int rowA, int rowB) const
{
    for (int i = 0; i < keyCount; ++i) {
        const SortKey &key = keys[i];
        bool hasA = hasValueBit(key, rowA);
        bool hasB = hasValueBit(key, rowB);
        int result;
        if (key.type == TextType) {
            if (!hasA && !hasB)
                continue;
            // Returned without regard to the direction, which puts rows without a value last in
            // descending order too.
            if (hasA != hasB)
                return hasA;
            const QString *texts = static_cast<const QString *>(key.valuesData);
            result = compareTextsOf(texts[rowA], texts[rowB], localeAware);
        } else {
            double a = 0;
            double b = 0;
            // A NaN is downgraded to no value here, so the comparison below sees two real numbers.
            hasA = hasA && numericValue(key, rowA, a);
            hasB = hasB && numericValue(key, rowB, b);
            if (!hasA && !hasB)
                continue;
            if (hasA != hasB)
                return hasA;
            if (key.type == DoubleType || key.type == TimeType) {
                const double *values = static_cast<const double *>(key.valuesData);
                result = compareDoublesAt(values, rowA, rowB);
            } else {
                result = a < b ? -1 : (b < a ? 1 : 0);
            }
        }
        // Descending order flips the test of the sign. An equal result falls through to the next
        // key.
        if (result != 0)
            return key.ascending ? result < 0 : result > 0;
    }
    // Equal in all keys means not less, as a strict order requires.
    return false;
}

void sortRowIndices(QVector<int> &rows, const SortKey *keys, int keyCount, bool localeAware)
{
    // Without keys, or with fewer than two rows, the list keeps its present order.
    if (keyCount <= 0 || rows.size() < 2)
        return;
    // Up to three keys are sorted with the codes stored inside each entry; more keys go through a
    // separate table of codes.
    switch (keyCount) {
    case 1:
        sortFixed<1>(rows, keys, localeAware);
        break;
    case 2:
        sortFixed<2>(rows, keys, localeAware);
        break;
    case 3:
        sortFixed<3>(rows, keys, localeAware);
        break;
    default:
        sortGeneral(rows, keys, keyCount, localeAware);
        break;
    }
}

QVector<int> sortedRowOrder(const SortKey *keys, int keyCount, int rowCount, bool localeAware)
{
    // A negative count gives an empty list. Otherwise the list starts as 0, 1, 2 and so on, and
    // after the sort element i names the row that belongs at place i.
    QVector<int> rows(qMax(rowCount, 0));
    std::iota(rows.begin(), rows.end(), 0);
    sortRowIndices(rows, keys, keyCount, localeAware);
    return rows;
}
