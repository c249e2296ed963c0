#include "objects/ImageObject.h"

#include "core/ImageStreamBounds.h"
#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/DrawableGeometry.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>
#include <QPainter>

ImageObject::ImageObject(const ObjectAttributes &attributes)
    : PictureFrameObject(Image, QRectF(), attributes)
{
}

ImageObject::ImageObject(const QRectF &plotRect, const QImage &img, const ObjectAttributes &attributes)
    : PictureFrameObject(Image, plotRect, attributes)
    , image(img)
{
}

double ImageObject::contentAspect() const
{
    return image.height() > 0 && image.width() > 0 ? double(image.width()) / image.height() : 1;
}

void ImageObject::drawContent(QPainter &painter, const QRectF &d, double, int) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const double sx = d.width() / image.width();
    const double sy = d.height() / image.height();
    if (!DrawableGeometry::isDrawable(sx) || !DrawableGeometry::isDrawable(sy) || sx == 0 || sy == 0)
        return;
    painter.translate(d.topLeft());
    painter.scale(sx, sy);
    painter.drawImage(QPointF(0, 0), image);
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
    const QImage img = ImageStreamBounds::readImage(in);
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
