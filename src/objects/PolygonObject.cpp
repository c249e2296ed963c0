#include "objects/PolygonObject.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"
#include "objects/PointListGeometry.h"

#include <QDataStream>
#include <QPainter>

namespace {
// The most vertices a polygon takes from a record.
constexpr qint64 kMaxRecordPoints = 1000099;
} // namespace

PolygonObject::PolygonObject(const ObjectAttributes &attributes)
    : RectPObject(Polygon, QRectF(), attributes)
{
}

void PolygonObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                         const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    QPen pen;
    if (points.size() >= 2 && outlinePen(plot, resolution, beingDrawn, pen)) {
        const QVector<QPointF> device = PointListGeometry::toTarget(plot, points, pageRect);
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (closed)
            painter.drawPolygon(device.constData(), device.size());
        else
            painter.drawPolyline(device.constData(), device.size());
        painter.restore();
    }
    drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
}

void PolygonObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QPointF offset = PointListGeometry::plotOffset(plot, rect, point, relative);
    PointListGeometry::translate(points, offset);
    rect.translate(offset);
}

void PolygonObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    const QRectF to = plot.mapPageToPlotRect(pageRect);
    PointListGeometry::remap(points, rect, to);
    rect = to;
}

QDataStream &PolygonObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::PolygonObject);
    ObjectStreamFields::writeRect(out, rect);
    ObjectStreamFields::writePoints(out, points);
    out << closed;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &PolygonObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::PolygonObject);
    const QRectF r = ObjectStreamFields::readRect(in);
    const QVector<QPointF> pts = ObjectStreamFields::readPoints(in, kMaxRecordPoints);
    bool c = false;
    in >> c;
    qint16 k = 0;
    ObjectAttributes a;
    readKindAndAttributes(in, k, a);
    guard.check();
    rect = r;
    points = pts;
    closed = c;
    kind = k;
    attributes = a;
    return in;
}
