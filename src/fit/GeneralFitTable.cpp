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

bool GeneralFitTable::isSlotUsed(int s) const
{
    if (s < 0 || s >= m_slots.size())
        return false;
    const int entry = m_slots.at(s);
    return entry >= 0 && entry < m_entries.size();
}

GeneralFitEntry GeneralFitTable::entryOfSlot(int s) const
{
    return isSlotUsed(s) ? m_entries.at(m_slots.at(s)) : GeneralFitEntry();
}

int GeneralFitTable::addEntry(const GeneralFitEntry &entry)
{
    GeneralFitEntry e = entry;
    if (e.menuSlot < 0 || e.menuSlot >= SlotCount || m_slots.at(e.menuSlot) != -1)
        e.menuSlot = -1;
    m_entries.append(e);
    const int index = m_entries.size() - 1;
    if (e.menuSlot != -1)
        m_slots[e.menuSlot] = index;
    return index;
}
