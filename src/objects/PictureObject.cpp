#include "objects/PictureObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

PictureObject::PictureObject(const ObjectAttributes &attributes)
    : RectPObject(Picture, QRectF(), attributes)
{
}

PictureObject::PictureObject(const QRectF &plotRect, const QPicture &pic, const QRectF &source,
                             const ObjectAttributes &attributes)
    : RectPObject(Picture, plotRect, attributes)
    , sourceRect(source)
    , picture(pic)
{
}

QDataStream &PictureObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::PictureObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writeRect(out, sourceRect);
    out << picture;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &PictureObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PictureObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    const QRectF source = ObjectStreamFields::readRect(in);
    QPicture pic;
    in >> pic;
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    sourceRect = source;
    picture = pic;
    kind = k;
    attributes = a;
    return in;
}
