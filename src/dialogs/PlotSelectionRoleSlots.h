#pragma once

#include <QVector>
#include <QtGlobal>

// The roles the rows of the column table hold, one slot per column of the
// shown data window (a data window has at most 1000 columns), with the
// order in which Y and second-list marks were set. A row holds one role at
// a time. Rows outside the slots are ignored: they hold nothing.
class PlotSelectionRoleSlots
{
public:
    static constexpr int SlotCount = 1000;
    // Role bits.
    static constexpr qint32 RoleX = 0x1;   // also X1 and Theta
    static constexpr qint32 RoleX2 = 0x2;
    static constexpr qint32 RoleY = 0x4;   // also Y1 and R
    static constexpr qint32 RoleSecond = 0x8;

    PlotSelectionRoleSlots() { reset(); }

    // No row holds a role; the order counter starts again.
    void reset();
    static bool isSlot(int row) { return row >= 0 && row < SlotCount; }
    qint32 roles(int row) const { return isSlot(row) ? m_slots[row].roles : 0; }
    qint32 order(int row) const { return isSlot(row) ? m_slots[row].order : -1; }

    // The row holds that role alone (none for role 0), without an order
    // number.
    void setSingleRole(int row, qint32 role);
    // The row holds that role alone, with the next order number.
    void setOrderedRole(int row, qint32 role);
    // Every row loses these role bits.
    void clearRoleEverywhere(qint32 role);
    // The first row from the top that holds one of the bits; -1 when none.
    int firstRowWith(qint32 roleMask) const;
    // The rows holding the role, in the order their marks were set.
    QVector<int> rowsWith(qint32 role) const;

private:
    struct Slot
    {
        qint32 roles = 0;
        qint32 order = -1;
    };
    QVector<Slot> m_slots = QVector<Slot>(SlotCount);
    int m_counter = 0;
};
