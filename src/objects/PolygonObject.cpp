#include "objects/PolygonObject.h"

#include "core/RecordTags.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/BoxShape.h"
#include "objects/DrawableGeometry.h"
#include "objects/ObjectStreamFields.h"
#include "objects/PObjectHost.h"
#include "objects/PointListGeometry.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

namespace {
// The most vertices a polygon takes from a record.
constexpr qint64 kMaxRecordPoints = 1000099;
} // namespace

PolygonObject::PolygonObject(const ObjectAttributes &attributes)
    : RectPObject(Polygon, QRectF(), attributes)
{
}

PolygonObject::PolygonObject(const QPointF &firstPoint, const ObjectAttributes &attributes)
    : RectPObject(Polygon, QRectF(), attributes)
    , points{firstPoint}
    , state(BeingDrawn)
    , last(firstPoint)
    , floating(firstPoint)
{
}

void PolygonObject::pointsChanged()
{
    if (!points.isEmpty())
        rect = PointListGeometry::boundingRectOfPoints(points);
}

bool PolygonObject::addClickPoint(const QPointF &p, bool constrain, const QRectF &square)
{
    if (state == Finished) {
        points.append(p);
        last = floating = p;
        state = BeingDrawn;
        return false;
    }
    QPointF q = p;
    if (!points.isEmpty()) {
        if (constrain)
            q = constrainTo45(p, points.last());
        if (square.isValid()) {
            if (points.size() >= 2 && PointListGeometry::centredRect(points.first(), square.size()).contains(q)) {
                state = ClosedByClick;
                closed = true;
                return true;
            }
            if (PointListGeometry::centredRect(points.last(), square.size()).contains(q))
                return false;
        } else if (points.size() == 1 && PointListGeometry::samePoint(q, points.first())) {
            return false;
        }
    }
    points.append(q);
    last = floating = q;
    return state == ClosedByClick;
}

void PolygonObject::setFloatingPoint(const QPointF &p, bool constrain)
{
    if (state != BeingDrawn || points.isEmpty())
        return;
    floating = constrain ? constrainTo45(p, points.last()) : p;
}

bool PolygonObject::removeLastPoint(int index)
{
    if (points.isEmpty())
        return true;
    if (index != -1)
        return false;
    points.removeLast();
    if (points.isEmpty())
        return true;
    last = points.last();
    return false;
}

bool PolygonObject::finishDrawing()
{
    if (points.size() >= 2 && !closed && PointListGeometry::samePoint(points.last(), points.first())) {
        closed = true;
        points.removeLast();
    }
    state = Finished;
    last = floating = QPointF();
    rect = PointListGeometry::boundingRectOfPoints(points);
    return points.size() < 2;
}

void PolygonObject::moveVertex(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget, int i,
                               bool constrain)
{
    if (i < 0 || i >= points.size())
        return;
    const QPointF to = plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(toWidget));
    // A lone vertex (from a document) has no neighbour to snap about.
    const int anchor = i > 0 ? i - 1 : 1;
    if (constrain && anchor < points.size())
        points[i] = constrainTo45(to, points.at(anchor));
    else
        points[i] += to - plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(fromWidget));
    pointsChanged();
    plot.repaintObjects();
}

int PolygonObject::segmentAt(const PObjectHost &plot, const QPointF &p) const
{
    const double tolerance = lineWidthPixels(attributes.lineWidth, plot.resolution());
    // The segment's box is widened by the reach of the distance test, so
    // horizontal and vertical segments (constrained ones) can be hit too.
    const double reach = std::sqrt(tolerance + 2);
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = plot.mapPlotToPagePoint(points.at(i));
        const QPointF b = plot.mapPlotToPagePoint(points.at(i + 1));
        if (QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach).contains(p)
            && isNearSegment(p, a, b, tolerance))
            return i;
    }
    return -1;
}

void PolygonObject::insertMidpoint(int i)
{
    if (i < 0 || i >= points.size() - 1)
        return;
    points.insert(i + 1, (points.at(i) + points.at(i + 1)) / 2);
    pointsChanged();
}

void PolygonObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                         const QRectF &pageRect, int selectionMode, bool onScreen, int, bool)
{
    if (points.isEmpty())
        return;
    const QVector<QPointF> device = PointListGeometry::toTarget(plot, points, pageRect);
    // A damaged record's vertices reach no device.
    if (!PointListGeometry::allDrawable(device))
        return;
    if (state == BeingDrawn) {
        painter.save();
        setSketchPen(painter);
        if (device.size() >= 2)
            painter.drawPolyline(device.constData(), device.size());
        if (!last.isNull() && !floating.isNull()) {
            const QPointF a = plot.mapPlotToTargetPoint(last, pageRect);
            const QPointF b = plot.mapPlotToTargetPoint(floating, pageRect);
            if (DrawableGeometry::isDrawable(a) && DrawableGeometry::isDrawable(b))
                painter.drawLine(a, b);
        }
        drawVertexMark(painter, device.first());
        painter.restore();
        return;
    }
    const QRectF d = plot.mapPlotRectToFrame(rect, pageRect);
    if (device.size() >= 2 && DrawableGeometry::isDrawable(d)) {
        // Filled as a closed polygon even when the outline stays open.
        paintBoxShape(painter, polylineBoxShape(device, closed), d, attributes, plot.paletteColor(attributes.foreColor),
                      plot.paletteColor(attributes.backColor), resolution, false);
    }
    if (!onScreen)
        return;
    if (selectionMode == 1) {
        drawSelectionMark(painter, plot, pageRect, selectionMode, onScreen);
    } else if (selectionMode >= 2) {
        for (const QPointF &v : device)
            drawVertexMark(painter, v);
    }
}

int PolygonObject::hitHandle(const PObjectHost &plot, const QPointF &p, int selectionMode) const
{
    if (selectionMode < 2)
        return RectPObject::hitHandle(plot, p, selectionMode);
    const double side = 8 * 72.0 / plot.resolution();
    for (int i = 0; i < points.size(); ++i) {
        if (PointListGeometry::squareHolds(plot.mapPlotToPagePoint(points.at(i)), side, p))
            return i;
    }
    return -1;
}

void PolygonObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    if (relative)
        PointListGeometry::shiftOnPage(plot, points, point);
    pointsChanged();
}

void PolygonObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    PointListGeometry::remap(points, rect, plot.mapPageToPlotRect(pageRect));
    pointsChanged();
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
    state = Finished;
    last = floating = QPointF();
    return in;
}
