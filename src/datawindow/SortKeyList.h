#pragma once

#include "data/SortKey.h"

#include <QVector>

// The three key (factor) slots that the sort and slice dialogs edit. Used
// keys always come first; removing one moves the used keys after it up.
namespace SortKeyList {

constexpr int Slots = 3;

// Unused ascending keys added up to three.
void padToSlots(QVector<SortKey> &keys);
// Removes key index (0..2): the used keys after it move up one place and
// the last place is cleared. Removing the third marks it unused and keeps
// its column and name, which nothing reads while it is unused.
void removeAt(QVector<SortKey> &keys, int index);
// The unused keys taken out, from the last to the first.
void dropUnused(QVector<SortKey> &keys);
// The first unused slot, or -1.
int firstUnused(const QVector<SortKey> &keys);

} // namespace SortKeyList
