/*
 * Hands out the lowest empty slot's number as an id and keeps the name there until release or
 * clear. Storing and searching cut a name the same way, so an overlong one still finds its slot.
 */
#include "olesrv/OleIdTable.h"

QString OleIdTable::fitted(const QString &name)
{
    if (name.size() <= MaxNameUnits)
        return name;
    // Never half of a surrogate pair at the cut.
    int units = MaxNameUnits;
    // With a high surrogate at index 198, the last unit that fits, 198 units are kept instead of
    // 199.
    if (name.at(units - 1).isHighSurrogate())
        --units;
    return name.left(units);
}

int OleIdTable::allocate(const QString &name, bool alwaysNew)
{
    const QString kept = fitted(name);
    // Empty names are not shared: each takes a slot of its own, which counts as used.
    if (!alwaysNew && !kept.isEmpty()) {
        for (int i = 0; i < Slots; ++i) {
            if (m_slots[i] && *m_slots[i] == kept)
                return i;
        }
    }
    for (int i = 0; i < Slots; ++i) {
        if (!m_slots[i]) {
            m_slots[i] = kept;
            return i;
        }
    }
    return -1;
}

int OleIdTable::findByName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    const QString kept = fitted(name);
    for (int i = 0; i < Slots; ++i) {
        // Looser than allocate: Plot and PLOT can hold two slots, and the lower one is found for
        // both.
        if (m_slots[i] && m_slots[i]->compare(kept, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void OleIdTable::release(int oleId)
{
    if (oleId >= 0 && oleId < Slots)
        m_slots[oleId].reset();
}

void OleIdTable::clear()
{
    for (auto &slot : m_slots)
        slot.reset();
}

bool OleIdTable::isUsed(int oleId) const
{
    return oleId >= 0 && oleId < Slots && m_slots[oleId].has_value();
}

QString OleIdTable::name(int oleId) const
{
    return isUsed(oleId) ? *m_slots[oleId] : QString();
}

int OleIdTable::usedCount() const
{
    int n = 0;
    for (const auto &slot : m_slots)
        n += slot ? 1 : 0;
    return n;
}
