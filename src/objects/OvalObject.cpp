#include "objects/OvalObject.h"

#include "core/RecordTags.h"

#include <QPainter>

OvalObject::OvalObject(const ObjectAttributes &attributes)
    : RectPObject(Oval, QRectF(), attributes)
{
}

OvalObject::OvalObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : RectPObject(Oval, plotRect, attributes)
{
}

QDataStream &OvalObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::OvalObject);
}

QDataStream &OvalObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::OvalObject);
}

void OvalObject::drawShape(QPainter &painter, const QRectF &deviceRect) const
{
    painter.drawEllipse(deviceRect);
}
