/*
 * Reads the slot records and the block field by field in stored order, so that the stream ends up
 * exactly at the next item; the Older variants widen a 16-bit third field.
 */
#include "datawindow/LegacyCellSlots.h"

#include <QDataStream>

void readLegacyCellRecordA(QDataStream &in, LegacyCellRecordA &r)
{
    in >> r.flags >> r.second >> r.third >> r.fourth >> r.fifth;
}

void readLegacyCellRecordAOlder(QDataStream &in, LegacyCellRecordA &r)
{
    qint16 third = 0;
    in >> r.flags >> r.second >> third >> r.fourth >> r.fifth;
    r.third = third;
}

void readLegacyCellRecordB(QDataStream &in, LegacyCellRecordB &r)
{
    // These four stored bytes have no field in the record but must still be consumed, or the next
    // read would start four bytes early.
    qint32 dropped = 0;
    in >> r.flags >> r.second >> r.third >> r.fourth >> r.fifth >> dropped;
}

void readLegacyCellRecordBOlder(QDataStream &in, LegacyCellRecordB &r)
{
    qint16 third = 0;
    qint32 dropped = 0;
    in >> r.flags >> r.second >> third >> r.fourth >> r.fifth >> dropped;
    r.third = third;
}

void readLegacyCellBlock(QDataStream &in, LegacyCellBlock &b)
{
    in >> b.first >> b.second;
    for (qint32 &v : b.values)
        in >> v;
    b.raw = QByteArray(LegacyCellBlock::RawBytes, '\0');
    if (in.readRawData(b.raw.data(), b.raw.size()) != b.raw.size())
        in.setStatus(QDataStream::ReadPastEnd);
}
