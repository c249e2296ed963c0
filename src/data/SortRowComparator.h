#pragma once

#include <QVector>

class SortKey;

// The order of the rows of a data window by a list of keys, each with its
// direction. Rows without a value in a key sort after every row with one,
// whichever the direction; a number that is not a number counts as no
// value. Texts compare locale-aware or case-sensitive.
class SortRowComparator
{
public:
    // localeAware from the application's text syntax record.
    SortRowComparator(const SortKey *keys, int keyCount);
    SortRowComparator(const SortKey *keys, int keyCount, bool localeAware);

    // True when row A sorts before row B.
    bool lessThan(int rowA, int rowB) const;
    bool operator()(int rowA, int rowB) const { return lessThan(rowA, rowB); }

    const SortKey *keys;
    int keyCount;
    bool localeAware;
};

// Puts the row numbers into the comparator's order. The key columns must
// hold every row named. Much faster than a sort that calls lessThan: each
// key is turned into one integer per row first, texts by their rank.
void sortRowIndices(QVector<int> &rows, const SortKey *keys, int keyCount, bool localeAware);
// The rows 0 .. rowCount - 1 in sorted order.
QVector<int> sortedRowOrder(const SortKey *keys, int keyCount, int rowCount, bool localeAware);
