#pragma once

#include <QVector>
#include <QtGlobal>

class QString;
struct CategoryItem;

// Orders texts, optionally shorter ones first (so B9 comes before B10).
struct StringSortComparator
{
    StringSortComparator() = default;
    StringSortComparator(int caseSensitivity, bool lengthFirst)
        : caseSensitivity(caseSensitivity), lengthFirst(lengthFirst)
    {
    }

    // Equal texts: the item with the smaller index sorts first and is
    // marked as a duplicate.
    bool lessThan(CategoryItem &a, CategoryItem &b) const;
    bool lessThan(const QString &a, const QString &b) const;

    // 0 case-insensitive, 1 case-sensitive (as Qt::CaseSensitivity).
    qint32 caseSensitivity = 1;
    bool lengthFirst = false;
};

// Sorts category items by text as StringSortComparator::lessThan orders
// them and marks, among each run of equal texts, every item but the last
// as a duplicate: the marks lessThan leaves, without a sort that must
// change its elements while it compares them.
void sortCategoryTexts(QVector<CategoryItem> &items, const StringSortComparator &comparator);
