#include "objects/BezierObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"
#include "objects/PointListGeometry.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qint64 kMaxRecordPoints = 1000099;
} // namespace

BezierObject::BezierObject(const ObjectAttributes &attributes)
    : RectPObject(Bezier, QRectF(), attributes)
{
}

void BezierObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                        const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    QPen pen;
    if (anchors.size() >= 2 && outlinePen(plot, resolution, beingDrawn, pen)) {
        const QVector<QPointF> a = PointListGeometry::toTarget(plot, anchors, pageRect);
        const QVector<QPointF> in = PointListGeometry::toTarget(plot, incoming, pageRect);
        const QVector<QPointF> out = PointListGeometry::toTarget(plot, outgoing, pageRect);
        QPainterPath path(a.first());
        for (int i = 1; i < a.size(); ++i) {
            // Missing control points fall back to the anchors: a straight piece.
            const QPointF c1 = i - 1 < out.size() ? out.at(i - 1) : a.at(i - 1);
            const QPointF c2 = i < in.size() ? in.at(i) : a.at(i);
            path.cubicTo(c1, c2, a.at(i));
        }
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

void BezierObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QPointF offset = PointListGeometry::plotOffset(plot, rect, point, relative);
    PointListGeometry::translate(anchors, offset);
    PointListGeometry::translate(incoming, offset);
    PointListGeometry::translate(outgoing, offset);
    rect.translate(offset);
}

void BezierObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    const QRectF to = plot.mapPageToPlotRect(pageRect);
    PointListGeometry::remap(anchors, rect, to);
    PointListGeometry::remap(incoming, rect, to);
    PointListGeometry::remap(outgoing, rect, to);
    rect = to;
}

QDataStream &BezierObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::BezierObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writePoints(out, anchors);
    ObjectStreamFields::writePoints(out, incoming);
    ObjectStreamFields::writePoints(out, outgoing);
    writeKindAndAttributes(out);
    return out;
}

QDataStream &BezierObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::BezierObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    const QVector<QPointF> a = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    const QVector<QPointF> i = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    const QVector<QPointF> o = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    qint16 k = 0;
    ObjectAttributes attrs;
    readKindAndAttributes(in, k, attrs);
    guard.check();
    rect = r;
    anchors = a;
    incoming = i;
    outgoing = o;
    kind = k;
    attributes = attrs;
    return in;
}
