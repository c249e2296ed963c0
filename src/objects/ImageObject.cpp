#include "objects/ImageObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

ImageObject::ImageObject(const ObjectAttributes &attributes)
    : RectPObject(Image, QRectF(), attributes)
{
}

ImageObject::ImageObject(const QRectF &plotRect, const QImage &img, const ObjectAttributes &attributes)
    : RectPObject(Image, plotRect, attributes)
    , image(img)
{
}

QDataStream &ImageObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::ImageObject);
    ObjectStreamFields::writeRect(out, rect);
    out << image;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &ImageObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ImageObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    QImage img;
    in >> img;
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    image = img;
    kind = k;
    attributes = a;
    return in;
}
