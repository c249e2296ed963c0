/*
 * Orders texts by length first when asked, then by QString::compare. Both the item form of
 * lessThan and sortCategoryTexts take their rule from compareItemTexts and settle equal texts by
 * the smaller index. The item lessThan marks a duplicate while it compares, so it needs changeable
 * items; sortCategoryTexts compares constant items and sets the marks in a second pass.
 */
#include "data/StringSortComparator.h"

#include "data/CategoryItem.h"

#include <QString>

#include <algorithm>

namespace {

Qt::CaseSensitivity sensitivity(int code)
{
    return code == 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// -1, 0 or 1 by length (when asked) and then by text; 0 for equal texts.
int compareItemTexts(const CategoryItem &a, const CategoryItem &b, const StringSortComparator &c)
{
    if (c.lengthFirst && a.text.size() != b.text.size())
        return a.text.size() < b.text.size() ? -1 : 1;
    return QString::compare(a.text, b.text, sensitivity(c.caseSensitivity));
}

} // namespace

bool StringSortComparator::lessThan(CategoryItem &a, CategoryItem &b) const
{
    if (a.index == b.index)
        return false;
    const int r = compareItemTexts(a, b, *this);
    if (r != 0)
        return r < 0;
    if (a.index < b.index) {
        a.duplicate = 1;
        return true;
    }
    b.duplicate = 1;
    return false;
}

bool StringSortComparator::lessThan(const QString &a, const QString &b) const
{
    if (lengthFirst && a.size() != b.size())
        return a.size() < b.size();
    return QString::compare(a, b, sensitivity(caseSensitivity)) < 0;
}

void sortCategoryTexts(QVector<CategoryItem> &items, const StringSortComparator &comparator)
{
    std::sort(items.begin(), items.end(), [&](const CategoryItem &a, const CategoryItem &b) {
        const int r = compareItemTexts(a, b, comparator);
        return r != 0 ? r < 0 : a.index < b.index;
    });
    // Equal texts are neighbours after the sort, so looking at the next item is enough: B1, B1, B2
    // marks the first B1 alone.
    for (int i = 0; i + 1 < items.size(); ++i) {
        CategoryItem &a = items[i];
        const CategoryItem &b = items.at(i + 1);
        if (a.index != b.index && compareItemTexts(a, b, comparator) == 0)
            a.duplicate = 1;
    }
}
