#include "objects/LineObject.h"

#include "core/DashPatterns.h"
#include "core/GeometryHelpers.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

LineObject::LineObject(const ObjectAttributes &attributes)
    : AbstractPObject(Line, attributes)
{
}

LineObject::LineObject(const ArrowHeadSpec &a, const QLineF &plotLine, const ObjectAttributes &attributes)
    : AbstractPObject(Line, attributes)
    , line(plotLine)
    , arrow(a)
{
}

QLineF LineObject::pageLine(const PObjectHost &plot) const
{
    return QLineF(plot.mapPlotToPagePoint(line.p1()), plot.mapPlotToPagePoint(line.p2()));
}

QRectF LineObject::bounds(const PObjectHost &plot, int mode) const
{
    const QLineF l = pageLine(plot);
    const QRectF r = QRectF(l.p1(), l.p2()).normalized();
    const double w = lineWidthPixels(attributes.lineWidth, 72);
    switch (mode) {
    case Covered: return r.adjusted(-w / 2, -w / 2, w / 2, w / 2);
    case LineWidth: return r.adjusted(-w, -w, w, w);
    case Wide: return r.adjusted(-w - 20, -w - 20, w + 20, w + 20);
    case Handles: return r.adjusted(-w - 6, -w - 6, w + 6, w + 6);
    default: return r;
    }
}

bool LineObject::contains(const PObjectHost &plot, const QPointF &p) const
{
    if (!bounds(plot, Handles).contains(p))
        return false;
    const QLineF l = pageLine(plot);
    const double w = lineWidthPixels(attributes.lineWidth, 72);
    return isNearSegment(p, l.p1(), l.p2(), w * w);
}

int LineObject::hitHandle(const PObjectHost &plot, const QPointF &p, int) const
{
    const double half = 4 * 72.0 / plot.resolution();
    const QLineF l = pageLine(plot);
    if (QRectF(l.p1() - QPointF(half, half), l.p1() + QPointF(half, half)).contains(p))
        return 8;
    if (QRectF(l.p2() - QPointF(half, half), l.p2() + QPointF(half, half)).contains(p))
        return 9;
    return -1;
}

void LineObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QLineF l = pageLine(plot);
    const QPointF offset = relative ? point : point - l.p1();
    line = QLineF(plot.mapPageToPlotPoint(l.p1() + offset), plot.mapPageToPlotPoint(l.p2() + offset));
}

void LineObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    const QLineF l = pageLine(plot);
    const QRectF old = bounds(plot, Bare);
    line = QLineF(plot.mapPageToPlotPoint(mapPointBetweenRects(l.p1(), old, pageRect)),
                  plot.mapPageToPlotPoint(mapPointBetweenRects(l.p2(), old, pageRect)));
}

void LineObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                      const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    int lineStyle = attributes.lineStyle;
    const bool invisible = attributes.penPattern == 0 || lineStyle == 8;
    if (!invisible || beingDrawn) {
        if (invisible)
            lineStyle = 4;
        QPen pen(plot.paletteColor(attributes.foreColor));
        pen.setWidthF(lineWidthPixels(attributes.lineWidth, resolution));
        if (lineStyle != 0)
            pen.setDashPattern(makeDashPattern(lineStyle, resolution, pen.widthF()));
        painter.save();
        painter.setPen(pen);
        painter.drawLine(QLineF(plot.mapPlotToTargetPoint(line.p1(), pageRect),
                                plot.mapPlotToTargetPoint(line.p2(), pageRect)));
        painter.restore();
    }
    if (onScreen && selectionMode != 0) {
        const QLineF l = pageLine(plot);
        drawHandles(painter, plot.mapPageToTargetRect(QRectF(l.p1(), l.p2()), pageRect));
    }
}

QDataStream &LineObject::write(QDataStream &out, int) const
{
    writeRecordHeader(out, RecordTags::LineObject);
    const double v[4] = {line.x1(), line.y1(), line.x2(), line.y2()};
    writeDoubles(out, v, 4);
    out << arrow;
    writeKindAndAttributes(out);
    return out;
}

QDataStream &LineObject::read(QDataStream &in)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::LineObject);
    double v[4];
    readDoubles(in, v, 4);
    ArrowHeadSpec a;
    in >> a;
    qint16 k = 0;
    ObjectAttributes attrs;
    readKindAndAttributes(in, k, attrs);
    guard.check();
    line = QLineF(v[0], v[1], v[2], v[3]);
    arrow = a;
    kind = k;
    attributes = attrs;
    return in;
}
