#pragma once

#include <QtGlobal>

class AbstractPObject;
class QDataStream;

// The owning holder of one drawing object in a plot's object list. Copies
// clone the object, so a copy is independent of its source.
class PlotObject
{
public:
    enum Flag : qint16 {
        Empty = 0x1,
        BeingDrawn = 0x4   // a new shape under the mouse
    };

    PlotObject() = default;
    // Takes ownership.
    explicit PlotObject(AbstractPObject *object);
    PlotObject(const PlotObject &other);
    PlotObject &operator=(const PlotObject &other);
    ~PlotObject();

    // Deletes the old object and takes the new one; flags 0.
    void setObject(AbstractPObject *object);
    // Deletes the object; flags 1.
    void clear();
    // The held object's kind, 0xFFFF when empty.
    int kind() const;
    bool hasObject() const { return m_object != nullptr; }
    AbstractPObject *object() const { return m_object; }
    // Replaces the held object by a default object of the kind (1-12,
    // 15-17); other kinds leave the holder without one. Flags 0.
    void createObjectByKind(int kind);
    // A new default object of the kind, null for a kind that makes none.
    static AbstractPObject *makeObject(int kind);

    qint16 flags = Empty;

private:
    AbstractPObject *m_object = nullptr;
};

// Tag, version 1, flags, then the held object's record. The reader reads
// the flags and lets the object made beforehand by createObjectByKind read
// its own record; on a wrong tag, version or cut record it throws.
QDataStream &writePlotObject(QDataStream &out, const PlotObject &holder, int writeMode);
QDataStream &operator<<(QDataStream &out, const PlotObject &holder);
QDataStream &operator>>(QDataStream &in, PlotObject &holder);

// A holder is a pointer and a flag word: the vectors move it without copies
// (and without cloning its object).
Q_DECLARE_TYPEINFO(PlotObject, Q_MOVABLE_TYPE);
