#include "fit/GeneralFitTable.h"

GeneralFitTable::GeneralFitTable()
    : m_slots(SlotCount, -1)
{
}

void GeneralFitTable::loadDefaults()
{
    // The built-in fits come with the fit library itself; the defaults are
    // an empty library.
    m_entries.clear();
    m_slots.fill(-1, SlotCount);
}

GeneralFitEntry GeneralFitTable::entryAt(int i) const
{
    return m_entries.value(i);
}

int GeneralFitTable::slotOfEntry(int i) const
{
    if (i < 0 || i >= m_entries.size())
        return -1;
    return m_entries.at(i).menuSlot;
}

int GeneralFitTable::slotOfName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == name)
            return slotOfEntry(i);
    }
    return -1;
}

int GeneralFitTable::appendFit(const GeneralFitEntry &entry, int slot)
{
    if (m_entries.size() >= SlotCount)
        return -1;
    GeneralFitEntry copy = entry;
    copy.menuSlot = -1;
    m_entries.append(copy);
    const int index = m_entries.size() - 1;
    assignSlot(index, slot);
    return index;
}

void GeneralFitTable::assignSlot(int entry, int slot)
{
    if (entry < 0 || entry >= m_entries.size())
        return;
    if (slot != -1) {
        slot = qBound(0, slot, SlotCount - 1);
        const int held = m_slots.at(slot);
        if (held == entry)
            return;
        if (held < 0 || held >= m_entries.size()) {
            m_slots[slot] = entry;
            m_entries[entry].menuSlot = slot;
            return;
        }
    }
    const int free = m_slots.indexOf(-1);
    if (free < 0)
        return;
    m_slots[free] = entry;
    m_entries[entry].menuSlot = free;
}
