#include "objects/PListObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"

#include <QDataStream>

PListObject::PListObject(qint16 f, qint16 type, qint16 index, qint16 n, qint16 p)
    : flags(f)
    , itemType(type)
    , itemIndex(index)
    , next(n)
    , previous(p)
{
}

void PListObject::assign(qint16 f, qint16 type, qint16 index)
{
    flags = f;
    itemType = type;
    itemIndex = index;
}

void PListObject::clear()
{
    flags = Free;
    itemType = 0;
    itemIndex = -1;
}

int PListObject::selectionMode() const
{
    if (!(flags & Selected))
        return 0;
    return 1 + ((flags & PartSelected) ? 1 : 0) + ((flags & PointEditing) ? 1 : 0);
}

QDataStream &operator<<(QDataStream &out, const PListObject &e)
{
    writeRecordHeader(out, RecordTags::PListObject);
    out << e.flags << e.itemType << e.itemIndex << e.next << e.previous;
    return out;
}

QDataStream &operator>>(QDataStream &in, PListObject &e)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PListObject);
    PListObject r;
    in >> r.flags >> r.itemType >> r.itemIndex >> r.next >> r.previous;
    guard.check();
    e = r;
    return in;
}
