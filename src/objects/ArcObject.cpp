/*
 * Draws and stores a quarter of an ellipse. arcGeometry turns a device rectangle and the quadrant
 * into the full ellipse and a start angle, and shapeIn builds the fill, outline and shadow paths
 * from them. write and read must keep the same field order: header, rectangle, quadrant, then kind
 * and attributes.
 */
#include "objects/ArcObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"

#include <QDataStream>

namespace {

// The quarter of an ellipse from its centre: the wedge of the fill and the
// shadow.
QPainterPath wedge(const QRectF &ellipse, double startAngle)
{
    QPainterPath p;
    p.moveTo(ellipse.center());
    p.arcTo(ellipse, startAngle, 90);
    p.closeSubpath();
    return p;
}

} // namespace

ArcObject::ArcObject(const ObjectAttributes &attributes)
    : BoxFamilyObject(Arc, QRectF(), attributes)
{
}

ArcObject::ArcObject(const QRectF &plotRect, int q, const ObjectAttributes &attributes)
    : BoxFamilyObject(Arc, plotRect, attributes)
    , quadrant(q)
{
}

bool ArcObject::arcGeometry(const QRectF &d, int q, QRectF &ellipse, double &startAngle)
{
    // For d at (100, 50), 40 wide and 30 high, UpperRight gives an ellipse at (60, 50), 80 by 60.
    // Its centre (100, 80) is the lower left corner of d.
    const double w = d.width();
    const double h = d.height();
    switch (q) {
    case UpperRight: ellipse = QRectF(d.left() - w, d.top(), 2 * w, 2 * h); startAngle = 0; return true;
    case LowerLeft: ellipse = QRectF(d.left(), d.top() - h, 2 * w, 2 * h); startAngle = 180; return true;
    case UpperLeft: ellipse = QRectF(d.left(), d.top(), 2 * w, 2 * h); startAngle = 90; return true;
    case LowerRight: ellipse = QRectF(d.left() - w, d.top() - h, 2 * w, 2 * h); startAngle = 270; return true;
    default: return false;
    }
}

BoxShape ArcObject::shapeIn(const QRectF &d, double w, double) const
{
    BoxShape s;
    QRectF e;
    double t = 0;
    // Leaving here also keeps an unknown quadrant from indexing the four-entry shadow table below.
    if (!arcGeometry(d, quadrant, e, t))
        return s;
    s.area = wedge(e, t);
    s.outline.arcMoveTo(e, t);
    s.outline.arcTo(e, t, 90);
    // The shadow falls away from the ellipse's centre, outwards of the
    // quarter.
    static const QPointF kShadowDirection[4] = {{2, -2}, {-2, 2}, {-2, -2}, {2, 2}};
    s.shadow = wedge(e.translated(kShadowDirection[quadrant] * w), t);
    return s;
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
    // The members are set only after the check, so a failed read leaves the arc as it was.
    rect = r;
    quadrant = q;
    kind = k;
    attributes = a;
    return in;
}
