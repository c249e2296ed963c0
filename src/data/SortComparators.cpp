/*
 * Orders values and texts for the program's sorts. The tie-aware sorts work in two passes: an
 * exact order that std::sort can rely on, then a walk that gathers nearly equal neighbours into
 * runs and orders each run by index. The category sort uses the returned runs to mark duplicates,
 * while the text functions funnel into one choice between plain and locale-aware comparison.
 */
#include "data/SortComparators.h"

#include "data/CategoryItem.h"
#include "data/GroupedValue.h"
#include "data/IndexedValue.h"

#include <algorithm>
#include <cmath>

namespace {

// A strict order for the first pass: by value, values that are not
// numbers last, then by index.
template <typename T>
bool valueThenIndex(const T &a, const T &b)
{
    // NaN is settled before the values are compared, since it is neither less than nor equal to a
    // number and would break the order std::sort needs.
    const bool nanA = std::isnan(a.value);
    const bool nanB = std::isnan(b.value);
    if (nanA != nanB)
        return nanB;
    if (!nanA && a.value != b.value)
        return a.value < b.value;
    return a.index < b.index;
}

// Sorts by value, then re-sorts each run of tied items by index; returns
// the runs as [begin, end) positions.
template <typename T>
QVector<QPair<int, int>> sortWithRelativeTies(QVector<T> &items)
{
    std::sort(items.begin(), items.end(), valueThenIndex<T>);
    QVector<QPair<int, int>> runs;
    const int n = items.size();
    int start = 0;
    while (start < n) {
        int end = start + 1;
        // Compares with the item that starts the run, not the previous one, so small steps cannot
        // chain into a long run. A NaN is tied to nothing and stays alone.
        while (end < n && relativelyTied(items.at(start).value, items.at(end).value))
            ++end;
        if (end - start > 1) {
            std::sort(items.begin() + start, items.begin() + end,
                      [](const T &a, const T &b) { return a.index < b.index; });
            runs.append(qMakePair(start, end));
        }
        start = end;
    }
    return runs;
}

} // namespace

bool relativelyTied(double a, double b)
{
    // For 1 and 1 + 1e-13 the right side is about 0.1, so they are tied; for 1 and 1 + 1e-11 it is
    // about 10, so they are not.
    return std::min(std::fabs(a), std::fabs(b)) >= std::fabs(a - b) * 1e12;
}

bool compareCategoryValues(CategoryItem &a, CategoryItem &b)
{
    // An item is not less than itself, and must not be marked as its own duplicate.
    if (a.index == b.index)
        return false;
    if (!relativelyTied(a.value, b.value))
        return b.value > a.value;
    if (a.index < b.index) {
        a.duplicate = 1;
        return true;
    }
    b.duplicate = 1;
    return false;
}

bool compareIndexedValues(const IndexedValue &a, const IndexedValue &b)
{
    if (a.index == b.index)
        return false;
    if (!relativelyTied(a.value, b.value))
        return b.value > a.value;
    return a.index < b.index;
}

void sortIndexedValues(QVector<IndexedValue> &values)
{
    sortWithRelativeTies(values);
}

void sortCategoryValues(QVector<CategoryItem> &items)
{
    const QVector<QPair<int, int>> runs = sortWithRelativeTies(items);
    for (const QPair<int, int> &run : runs) {
        // Stops one short of the end: a run of three marks its first two items. Flags are only set
        // here, not cleared.
        for (int i = run.first; i + 1 < run.second; ++i) {
            if (items.at(i).index != items.at(i + 1).index)
                items[i].duplicate = 1;
        }
    }
}

bool lessByValue(const IndexedValue &a, const IndexedValue &b)
{
    return a.value < b.value;
}

bool lessByValue(const GroupedValue &a, const GroupedValue &b)
{
    return a.value < b.value;
}

bool lessDouble(double a, double b)
{
    return a < b;
}

int compareStrings(const QString &a, const QString &b, bool lengthFirst, Qt::CaseSensitivity cs)
{
    // With length first "9" comes before "10"; a plain comparison puts "10" first.
    if (lengthFirst && a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b, cs);
}

int compareStringsLocale(const QString &a, const QString &b, bool lengthFirst)
{
    if (lengthFirst && a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::localeAwareCompare(a, b);
}

int compareTexts(const QString &a, const QString &b, bool localeAware, bool lengthFirst,
                 Qt::CaseSensitivity cs)
{
    // The case setting has no effect on the locale-aware branch.
    return localeAware ? compareStringsLocale(a, b, lengthFirst) : compareStrings(a, b, lengthFirst, cs);
}

int compareStringsAt(const QStringList &texts, int i, int j, bool localeAware, bool lengthFirst,
                     Qt::CaseSensitivity cs)
{
    return compareTexts(texts.at(i), texts.at(j), localeAware, lengthFirst, cs);
}

int compareDoublesAt(const double *values, int i, int j)
{
    const double a = values[i];
    const double b = values[j];
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}
