#pragma once

#include <QByteArray>
#include <QtGlobal>

class AbstractPObject;
class PlotObject;
class QDataStream;

// One drawing-object slot of the plot documents of versions 12 to 20, in
// the big-endian record layout of the older releases: a 4-byte header
// (flags, kind, two reserved bytes), then, unless the slot is empty, the
// body of its kind. This base is the header alone: an empty slot, an
// unknown kind, or the first read of any slot before its kind is known.
// Each kind's class adds its body and the modern object it gives back.
//
// Reading never throws. A length that cannot be right marks the stream
// ReadCorruptData (and what is read after it is nonsense that the document
// reader throws away when it checks the stream).
class Carbon_Object
{
public:
    enum Kind : quint8 {
        LineKind = 1, BoxKind = 2, RBoxKind = 3, OvalKind = 4, PolygonKind = 5, ArcKind = 6, BezierKind = 7,
        TableKind = 8, MacPictKind = 9, GroupKind = 10, PlotKind = 11, LegendBoxKind = 12, SubKind = 13,
        EPSKind = 14, LayoutKind = 15,
        // The kind byte of the empty slots this program writes.
        EmptyKind = 255
    };
    enum HeaderFlag : quint8 { EmptySlot = 0x1 };
    static constexpr int HeaderBytes = 4;
    // The zero bytes after an empty slot's header, and what a slot of an
    // unknown kind costs.
    static constexpr int SlotFillerBytes = 22;

    // An empty slot: flags 1, kind 255.
    Carbon_Object() = default;
    Carbon_Object(const Carbon_Object &) = default;
    Carbon_Object &operator=(const Carbon_Object &) = default;
    virtual ~Carbon_Object();

    bool isEmpty() const { return flags & EmptySlot; }
    int kind() const { return kindByte; }

    // The body of the record's layout, after its header; nothing here.
    virtual void readBody(QDataStream &in);
    // The header and, unless the slot is empty, the body.
    virtual void write(QDataStream &out) const;
    // Fills the caller's holder and returns it; here an empty holder (flags
    // 1, no object), as for kinds 13, 14 and unknown kinds.
    virtual PlotObject &toPlotObject(PlotObject &holder) const;

    quint8 flags = EmptySlot;
    quint8 kindByte = EmptyKind;
    quint8 reserved1 = 0;
    quint8 reserved2 = 0;

protected:
    // The header of a record built for writing: the holder's flags and
    // kind, reserved bytes 0.
    void setHeader(const PlotObject &holder);
    // The holder takes the new object; its flags become the record's flags
    // byte.
    void giveObject(PlotObject &holder, AbstractPObject *object) const;
};

// The 4 header bytes; an empty slot's 22 filler bytes are skipped.
void readCarbonHeader(QDataStream &in, Carbon_Object &record);
// The 4 header bytes; an empty slot gets its 22 zero bytes.
void writeCarbonHeader(QDataStream &out, const Carbon_Object &record);

// An int32 length n and n bytes. A negative n, or one beyond the bytes left
// on the stream, marks the stream ReadCorruptData and gives no bytes;
// nothing is allocated before the check. A failed stream reads nothing.
QByteArray readCarbonBlock(QDataStream &in);
// The int32 length and the bytes.
void writeCarbonBlock(QDataStream &out, const QByteArray &bytes);
// n bytes after a length already read, under the same checks.
QByteArray readCarbonBytes(QDataStream &in, qint64 n);
