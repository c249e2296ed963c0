/*
 * Converts item order entries between PListObject and the 8-byte stream form, whose one-byte flags
 * and type need narrowing on the way out and widening on the way back.
 */
#include "files/LegacyOrderEntry.h"

#include "files/LegacyTextFields.h"
#include "objects/PListObject.h"

#include <QDataStream>

LegacyOrderEntry LegacyOrderEntry::fromOrderEntry(const PListObject &e)
{
    LegacyOrderEntry r;
    r.flags = qint8(e.flags);
    r.itemType = qint8(e.itemType);
    r.itemIndex = e.itemIndex;
    r.next = e.next;
    r.previous = e.previous;
    return r;
}

PListObject LegacyOrderEntry::toOrderEntry() const
{
    PListObject e(PListObject::Free, PListObject::ObjectItem, -1, -1, -1);
    // Without the quint8 step a set top bit would spread: flags 0x80, held as -128, must come back
    // as 128.
    e.flags = qint16(quint8(flags));
    e.itemType = itemType;
    e.itemIndex = itemIndex;
    e.next = next;
    e.previous = previous;
    return e;
}

QDataStream &readLegacyOrderEntry(QDataStream &in, LegacyOrderEntry &entry)
{
    LegacyOrderEntry r;
    in >> r.flags >> r.itemType >> r.itemIndex >> r.next >> r.previous;
    checkLegacyStream(in);
    entry = r;
    return in;
}

QDataStream &writeLegacyOrderEntry(QDataStream &out, const LegacyOrderEntry &entry)
{
    return out << entry.flags << entry.itemType << entry.itemIndex << entry.next << entry.previous;
}
