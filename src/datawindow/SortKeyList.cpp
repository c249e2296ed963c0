#include "datawindow/SortKeyList.h"

namespace SortKeyList {

void padToSlots(QVector<SortKey> &keys)
{
    while (keys.size() < Slots)
        keys.append(SortKey(true));
}

void removeAt(QVector<SortKey> &keys, int index)
{
    if (index < 0 || index >= keys.size())
        return;
    if (index == Slots - 1 || index == keys.size() - 1) {
        keys[index].setNoColumn(true);
        return;
    }
    // Each key takes the next one's values while the next is used; the
    // first place whose successor is unused is cleared, direction kept.
    int k = index;
    while (k + 1 < keys.size() && k + 1 < Slots && !keys.at(k + 1).noColumn) {
        keys[k] = keys.at(k + 1);
        ++k;
    }
    keys[k].clear();
}

void dropUnused(QVector<SortKey> &keys)
{
    for (int k = keys.size() - 1; k >= 0; --k) {
        if (keys.at(k).noColumn)
            keys.remove(k);
    }
}

int firstUnused(const QVector<SortKey> &keys)
{
    for (int k = 0; k < keys.size(); ++k) {
        if (keys.at(k).noColumn)
            return k;
    }
    return -1;
}

} // namespace SortKeyList
