#include "objects/RBoxObject.h"

#include "core/RecordTags.h"

#include <QPainter>

RBoxObject::RBoxObject(const ObjectAttributes &attributes)
    : RectPObject(RBox, QRectF(), attributes)
{
}

RBoxObject::RBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes)
    : RectPObject(RBox, plotRect, attributes)
{
}

QDataStream &RBoxObject::write(QDataStream &out, int) const
{
    return writeRectRecord(out, RecordTags::RBoxObject);
}

QDataStream &RBoxObject::read(QDataStream &in)
{
    return readRectRecord(in, RecordTags::RBoxObject);
}

void RBoxObject::drawShape(QPainter &painter, const QRectF &deviceRect) const
{
    painter.drawRoundedRect(deviceRect, 25, 25, Qt::RelativeSize);
}
