#pragma once

#include <QString>
#include <QtGlobal>

// A category name or value with its position in its source; the category
// sorts mark the first of equal items as a duplicate.
struct CategoryItem
{
    CategoryItem() = default;
    CategoryItem(int index, const QString &text)
        : index(index), text(text)
    {
    }
    CategoryItem(int index, double value)
        : index(index), value(value)
    {
    }
    CategoryItem(const CategoryItem &) = default;
    CategoryItem &operator=(const CategoryItem &) = default;

    qint32 index = 0;
    qint32 duplicate = 0;
    double value = 0;
    QString text;
};
