#include "dialogs/PlotSelectionRoleSlots.h"

#include <algorithm>

void PlotSelectionRoleSlots::reset()
{
    m_slots.fill(Slot());
    m_counter = 0;
}

void PlotSelectionRoleSlots::setSingleRole(int row, qint32 role)
{
    if (!isSlot(row))
        return;
    m_slots[row] = Slot{role, -1};
}

void PlotSelectionRoleSlots::setOrderedRole(int row, qint32 role)
{
    if (!isSlot(row))
        return;
    m_slots[row] = Slot{role, m_counter++};
}

void PlotSelectionRoleSlots::clearRoleEverywhere(qint32 role)
{
    for (Slot &s : m_slots)
        s.roles &= ~role;
}

int PlotSelectionRoleSlots::firstRowWith(qint32 roleMask) const
{
    for (int row = 0; row < SlotCount; ++row) {
        if (m_slots.at(row).roles & roleMask)
            return row;
    }
    return -1;
}

QVector<int> PlotSelectionRoleSlots::rowsWith(qint32 role) const
{
    QVector<int> rows;
    for (int row = 0; row < SlotCount; ++row) {
        if (m_slots.at(row).roles & role)
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [this](int a, int b) { return m_slots.at(a).order < m_slots.at(b).order; });
    return rows;
}
