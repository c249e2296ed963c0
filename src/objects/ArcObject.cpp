#include "objects/ArcObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>
#include <QPainter>

ArcObject::ArcObject(const ObjectAttributes &attributes)
    : RectPObject(Arc, QRectF(), attributes)
{
}

ArcObject::ArcObject(const QRectF &plotRect, int q, const ObjectAttributes &attributes)
    : RectPObject(Arc, plotRect, attributes)
    , quadrant(q)
{
}

QDataStream &ArcObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::ArcObject);
    ObjectStreamFields::writeRect(out, rect);
    out << quadrant;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &ArcObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ArcObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    qint32 q = 0;
    in >> q;
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    quadrant = q;
    kind = k;
    attributes = a;
    return in;
}

void ArcObject::drawShape(QPainter &painter, const QRectF &deviceRect) const
{
    // Quadrant 0 is the upper right quarter, the others follow clockwise.
    const int start = (90 - 90 * (quadrant & 3)) * 16;
    painter.drawArc(deviceRect, start, -90 * 16);
}
