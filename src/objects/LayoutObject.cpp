#include "objects/LayoutObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

LayoutObject::LayoutObject(const ObjectAttributes &attributes)
    : RectPObject(Layout, QRectF(), attributes)
{
}

QDataStream &LayoutObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::LayoutObject);
    ObjectStreamFields::writeRect(out, rect);
    out << plotWindowNumber << flags << naturalSize << anchorIsPage;
    ObjectStreamFields::writeSize(out, offset);
    ObjectStreamFields::writeSize(out, frameSize);
    ObjectStreamFields::writeSize(out, pageSize);
    writeKindAndAttributes(out);
    return out;
}

namespace {

QSizeF readSizeOfVersion(QDataStream &in, qint16 version)
{
    if (version >= 2)
        return ObjectStreamFields::readSize(in);
    qint32 w = 0, h = 0;
    in >> w >> h;
    return QSizeF(w, h);
}

} // namespace

QDataStream &LayoutObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    const qint16 version = readRecordHeader(in, RecordTags::LayoutObject);
    LayoutObject r(*this);
    r.rect = ObjectStreamFields::readRect(in);
    in >> r.plotWindowNumber >> r.flags >> r.naturalSize >> r.anchorIsPage;
    r.offset = readSizeOfVersion(in, version);
    r.frameSize = readSizeOfVersion(in, version);
    r.pageSize = readSizeOfVersion(in, version);
    readKindAndAttributes(in, r.kind, r.attributes);
    guard.check();
    *this = r;
    return in;
}
