#pragma once

#include <QtGlobal>

class QDataStream;

// One entry of a plot's item order: which label or object it holds and its
// place in its group's chain. A negative next (on the last item) or previous
// (on the first) is minus the order index of the group that owns the chain.
class PListObject
{
public:
    enum Flag : qint16 {
        Free = 0x1,
        Selected = 0x2,
        Visible = 0x4,
        PartSelected = 0x8,
        PointEditing = 0x10
    };
    enum ItemType : qint16 { LabelItem = 1, ObjectItem = 2 };

    // A free entry.
    PListObject() = default;
    PListObject(qint16 flags, qint16 itemType, qint16 itemIndex, qint16 next, qint16 previous);

    // Flags, item type and index; the links are kept.
    void assign(qint16 flags, qint16 itemType, qint16 itemIndex);
    // Free again: flags 1, item type 0, index -1; the links are kept.
    void clear();
    void setSelected(bool on) { setBit(Selected, on); }
    void setVisible(bool on) { setBit(Visible, on); }
    void setPartSelected(bool on) { setBit(PartSelected, on); }
    void setPointEditing(bool on) { setBit(PointEditing, on); }
    bool isFree() const { return flags & Free; }
    bool isVisible() const { return flags & Visible; }
    bool isLabel() const { return itemType == LabelItem; }
    // 0 unselected, else 1 plus one for a part selected plus one for point editing.
    int selectionMode() const;

    bool operator==(const PListObject &o) const
    {
        return flags == o.flags && itemType == o.itemType && itemIndex == o.itemIndex && next == o.next
            && previous == o.previous;
    }
    bool operator!=(const PListObject &o) const { return !(*this == o); }

    qint16 flags = Free;
    qint16 itemType = ObjectItem;
    qint16 itemIndex = -1;
    qint16 next = -1;
    qint16 previous = -1;

private:
    void setBit(qint16 bit, bool on) { flags = on ? qint16(flags | bit) : qint16(flags & ~bit); }
};

// Tag, version 1, then flags, item type, item index, next, previous.
QDataStream &operator<<(QDataStream &out, const PListObject &e);
// Throws on another tag or version or a cut record and then leaves the
// entry as it was.
QDataStream &operator>>(QDataStream &in, PListObject &e);

Q_DECLARE_TYPEINFO(PListObject, Q_MOVABLE_TYPE);
