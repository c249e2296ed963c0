#pragma once

#include <QtGlobal>

class PListObject;
class QDataStream;

// One entry of a plot's item order in the older plot documents (8 bytes):
// int8 flags, int8 item type (1 label, 2 object), int16 item index, int16
// next, int16 previous.
struct LegacyOrderEntry
{
    static constexpr int Bytes = 8;

    // Flags and type cut to a byte.
    static LegacyOrderEntry fromOrderEntry(const PListObject &entry);
    // Flags widened as the bits they are (unsigned), the type with its
    // sign, over an entry made as flags 1, type 2 and -1 links.
    PListObject toOrderEntry() const;

    qint8 flags = 0;
    qint8 itemType = 0;
    qint16 itemIndex = 0;
    qint16 next = 0;
    qint16 previous = 0;
};

// A short stream throws ZPException(8, 16) and leaves the entry as it was.
QDataStream &readLegacyOrderEntry(QDataStream &in, LegacyOrderEntry &entry);
QDataStream &writeLegacyOrderEntry(QDataStream &out, const LegacyOrderEntry &entry);
