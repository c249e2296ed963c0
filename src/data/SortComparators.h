#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

struct CategoryItem;
struct GroupedValue;
struct IndexedValue;

// Relative ties: two values are tied when they agree within a relative
// 1e-12 (two zeros are tied, zero and a non-zero value are not); tied
// items order by index, the smaller first. compareCategoryValues also
// marks the smaller-index item of a tie as a duplicate.
//
// Being tied is not transitive (a ~ b and b ~ c while a < c), so these two
// must not drive std::sort; sortIndexedValues and sortCategoryValues give
// the same visible order with a proper ordering.
bool relativelyTied(double a, double b);
bool compareCategoryValues(CategoryItem &a, CategoryItem &b);
bool compareIndexedValues(const IndexedValue &a, const IndexedValue &b);

// Sorts by value and orders tied items by index. Ties are taken in runs:
// an item joins the run of the item that starts it when the two are tied.
// Values that are not numbers come last, by index.
void sortIndexedValues(QVector<IndexedValue> &values);
// The same for category values; every item of a run but the last is
// marked as a duplicate, as the comparator marks it.
void sortCategoryValues(QVector<CategoryItem> &items);

bool lessByValue(const IndexedValue &a, const IndexedValue &b);
bool lessByValue(const GroupedValue &a, const GroupedValue &b);
bool lessDouble(double a, double b);

// By length first when asked (the shorter is -1), then QString::compare.
int compareStrings(const QString &a, const QString &b, bool lengthFirst, Qt::CaseSensitivity cs);
// By length first when asked, then QString::localeAwareCompare.
int compareStringsLocale(const QString &a, const QString &b, bool lengthFirst);
int compareTexts(const QString &a, const QString &b, bool localeAware, bool lengthFirst,
                 Qt::CaseSensitivity cs);
int compareStringsAt(const QStringList &texts, int i, int j, bool localeAware, bool lengthFirst,
                     Qt::CaseSensitivity cs);
// Three-way comparison of values[i] and values[j]: -1 when the first is
// less, 1 when the second is, 0 for equal values and whenever one is not a
// number. The one comparison of doubles of the row sort and the ANOVA
// levels.
int compareDoublesAt(const double *values, int i, int j);
