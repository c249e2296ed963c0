#include "objects/LineObject.h"

#include "core/Brushes.h"
#include "core/DashWalker.h"
#include "core/LineDashState.h"
#include "core/RecordTags.h"
#include "core/StreamPrimitives.h"
#include "core/StyleValues.h"
#include "data/ColumnStream.h"
#include "objects/DrawableGeometry.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDoubleWidth = 11;
constexpr int kDottedStyle = 4;

// A point of the old rectangle in the new one. An axis along which the old
// rectangle has no extent (a horizontal or vertical line) keeps to the new
// rectangle's edge rather than jumping to 0.
QPointF stretchPoint(const QPointF &p, const QRectF &from, const QRectF &to)
{
    const double x = from.width() != 0 ? to.left() + to.width() * (p.x() - from.left()) / from.width() : to.left();
    const double y = from.height() != 0 ? to.top() + to.height() * (p.y() - from.top()) / from.height() : to.top();
    return QPointF(x, y);
}

// The line's three passes through the dash walker, each from the start
// of the pattern.
void drawDashedPass(QPainter &painter, LineDashState &dashes, const QPen &pen, Qt::BGMode mode,
                    const QPointF &from, const QPointF &to)
{
    painter.setPen(pen);
    painter.setBackgroundMode(mode);
    dashes.phase = 0;
    QPointF current = from;
    drawDashedLine(painter, dashes, current, to);
}

} // namespace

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

bool LineObject::isNullLine() const
{
    return line.p1() == line.p2() || !DrawableGeometry::isFinite(line);
}

QLineF LineObject::pageLine(const PObjectHost &plot) const
{
    return QLineF(plot.mapPlotToPagePoint(line.p1()), plot.mapPlotToPagePoint(line.p2()));
}

QPointF LineObject::widgetToPlot(const PObjectHost &plot, const QPointF &widgetPoint) const
{
    return plot.mapPageToPlotPoint(plot.mapWidgetToPagePoint(widgetPoint));
}

QRectF LineObject::bounds(const PObjectHost &plot, int mode) const
{
    if (isNullLine())
        return QRectF();
    const QLineF l = pageLine(plot);
    if (!DrawableGeometry::isFinite(l))
        return QRectF();
    const QRectF r = QRectF(l.p1(), l.p2()).normalized();
    // Room for the head, whatever its style.
    const double g = std::max(4.0, (std::max(arrow.length, arrow.width) + 2) * 0.25);
    const double w = lineWidthPixels(attributes.lineWidth, 72);
    const auto grown = [&](double by) { return r.adjusted(-by, -by, by, by); };
    switch (mode) {
    case Covered: return grown(g / 2 + (w / 2 > 0 ? w / 2 : 0));
    case LineWidth: return grown(g + w);
    case Wide: return grown(g + w + 20);
    case Handles: return grown(g + w + 6);
    default: return r;
    }
}

bool LineObject::contains(const PObjectHost &plot, const QPointF &p) const
{
    if (!bounds(plot, Covered).contains(p))
        return false;
    const QLineF l = pageLine(plot);
    // The tolerance is compared with the squared distance (plus 2), so a
    // wider line is easier to hit than its width alone says.
    return isNearSegment(p, l.p1(), l.p2(), lineWidthPixels(attributes.lineWidth, plot.resolution()));
}

int LineObject::hitHandle(const PObjectHost &plot, const QPointF &p, int) const
{
    if (isNullLine())
        return -1;
    const double half = 4 * 72.0 / plot.resolution();
    const QLineF l = pageLine(plot);
    const auto near = [&](const QPointF &end) {
        return QRectF(end.x() - half, end.y() - half, 2 * half, 2 * half).contains(p);
    };
    if (near(l.p1()))
        return StartHandle;
    if (near(l.p2()))
        return EndHandle;
    return -1;
}

void LineObject::moveTo(PObjectHost &plot, const QPointF &point, bool relative)
{
    const QPointF start = relative ? plot.mapPageToPlotPoint(plot.mapPlotToPagePoint(line.p1()) + point)
                                   : plot.mapPageToPlotPoint(point);
    if (!DrawableGeometry::isFinite(start))
        return;
    line.translate(start - line.p1());
}

void LineObject::setGeometry(PObjectHost &plot, const QRectF &pageRect)
{
    const QRectF target = plot.mapPageToPlotRect(pageRect);
    if (!DrawableGeometry::isFinite(target))
        return;
    const QRectF old = QRectF(line.p1(), line.p2()).normalized();
    line = QLineF(stretchPoint(line.p1(), old, target), stretchPoint(line.p2(), old, target));
}

void LineObject::applyArrowStyle(const PObjectHost &plot, int n)
{
    if (n == SwapEnds) {
        line = QLineF(line.p2(), line.p1());
        return;
    }
    if (n < 0 || n > SwapEnds)
        return;
    const QVector<ArrowHeadSpec> table = plot.arrowHeadTable();
    if (n < table.size())
        arrow = table.at(n);
}

void LineObject::moveEndPoint(PObjectHost &plot, const QPointF &widgetPoint, int handle, bool constrain)
{
    if (handle != StartHandle && handle != EndHandle)
        return;
    QPointF page = plot.mapWidgetToPagePoint(widgetPoint);
    if (constrain) {
        // Constrained on the page, where 45 degrees look like 45 degrees:
        // plot units stretch differently across and down.
        const QPointF anchor = plot.mapPlotToPagePoint(handle == StartHandle ? line.p2() : line.p1());
        page = constrainTo45(page, anchor);
    }
    const QPointF p = plot.mapPageToPlotPoint(page);
    if (!DrawableGeometry::isFinite(p))
        return;
    if (handle == StartHandle)
        line.setP1(p);
    else
        line.setP2(p);
    plot.repaintObjects();
}

void LineObject::dragBy(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget)
{
    const QPointF offset = widgetToPlot(plot, toWidget) - widgetToPlot(plot, fromWidget);
    if (!DrawableGeometry::isFinite(offset))
        return;
    line.translate(offset);
    plot.repaintObjects();
}

void LineObject::draw(QPainter &painter, PObjectHost &plot, double resolution, double,
                      const QRectF &pageRect, int selectionMode, bool onScreen, int, bool beingDrawn)
{
    if (isNullLine())
        return;
    QPointF p1 = plot.mapPlotToTargetPoint(line.p1(), pageRect);
    QPointF p2 = plot.mapPlotToTargetPoint(line.p2(), pageRect);
    if (!DrawableGeometry::isDrawable(p1) || !DrawableGeometry::isDrawable(p2))
        return;
    const QLineF device(p1, p2);

    int pattern = attributes.penPattern;
    int style = attributes.lineStyle;
    if (beingDrawn && (pattern == 0 || style == ObjectAttributes::NoLine)) {
        pattern = 1;
        style = kDottedStyle;
    }
    if (pattern != 0) {
        painter.save();
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const double w = lineWidthPixels(attributes.lineWidth, resolution);
        const QColor fore = plot.paletteColor(attributes.foreColor);
        const QColor back = plot.paletteColor(attributes.backColor);
        painter.setBackground(QBrush(back));
        const QBrush brush = makeObjectFillBrush(pattern, fore, back, resolution, QRectF(p1, p2).normalized());
        const QPen pen(brush, w, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        painter.setPen(pen);
        painter.setBrush(brush);
        arrow.draw(painter, p1, p2, pen, resolution);

        if (style != ObjectAttributes::NoLine) {
            const QPen underlay(QBrush(back), w, Qt::SolidLine, Qt::FlatCap);
            const QPen middle(QBrush(back), pointsToPixels(1, resolution), Qt::SolidLine, Qt::FlatCap);
            const auto fillStroke = [&] {
                QPainterPath segment;
                segment.moveTo(p1);
                segment.lineTo(p2);
                painter.fillPath(QPainterPathStroker(pen).createStroke(segment), brush);
            };
            if (style != 0) {
                LineDashState dashes;
                dashes.restart(style, resolution);
                dashes.buildDashLengths();
                drawDashedPass(painter, dashes, underlay, Qt::OpaqueMode, p1, p2);
                drawDashedPass(painter, dashes, pen, Qt::TransparentMode, p1, p2);
                if (attributes.lineWidth == kDoubleWidth)
                    drawDashedPass(painter, dashes, middle, Qt::OpaqueMode, p1, p2);
            } else {
                fillStroke();
                if (attributes.lineWidth == kDoubleWidth) {
                    painter.setPen(middle);
                    painter.drawLine(QLineF(p1, p2));
                }
            }
        }
        painter.restore();
    }
    if (onScreen && selectionMode != 0)
        drawSelectionFrame(painter, QRectF(device.p1(), device.p2()));
}

void LineObject::drawSelectionFrame(QPainter &painter, const QRectF &r) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const QPointF &end : {r.topLeft(), r.bottomRight()})
        painter.fillRect(QRectF(end.x() - 3, end.y() - 3, 6, 6), Qt::white);
    painter.restore();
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
