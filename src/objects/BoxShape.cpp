#include "objects/BoxShape.h"

#include "core/Brushes.h"
#include "core/DashPatterns.h"
#include "core/StylePaths.h"
#include "core/StyleValues.h"
#include "objects/ObjectAttributes.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

constexpr int kShadowWidth = 10;
constexpr int kDoubleWidth = 11;
constexpr int kDottedStyle = 4;

} // namespace

BoxShape rectangleBoxShape(const QRectF &d)
{
    BoxShape s;
    s.area.addRect(d);
    s.outline = s.area;
    s.ringOutline = true;
    return s;
}

BoxShape polylineBoxShape(const QVector<QPointF> &d, bool closedOutline)
{
    BoxShape s;
    if (d.isEmpty())
        return s;
    s.outline.moveTo(d.first());
    for (int i = 1; i < d.size(); ++i)
        s.outline.lineTo(d.at(i));
    s.area = s.outline;
    s.area.closeSubpath();
    if (closedOutline)
        s.outline = s.area;
    return s;
}

void setSketchPen(QPainter &painter)
{
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
}

void paintBoxShape(QPainter &painter, const BoxShape &shape, const QRectF &d, const ObjectAttributes &a,
                   const QColor &fore, const QColor &back, double resolution, bool beingDrawn)
{
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double w = lineWidthPixels(a.lineWidth, resolution);
    int pattern = a.penPattern;
    int style = a.lineStyle;
    if (beingDrawn && (pattern == 0 || style == ObjectAttributes::NoLine)) {
        pattern = 1;
        style = kDottedStyle;
    }
    const QBrush penBrush = makeObjectFillBrush(pattern, fore, back, resolution, d);
    const QBrush fillBrush = makeObjectFillBrush(a.fillPattern, fore, back, resolution, d);
    painter.setBackground(QBrush(back));
    const bool dashed = style != 0;
    const bool outlined = pattern != 0 && style != ObjectAttributes::NoLine;

    if (a.fillPattern != 0) {
        if (a.lineWidth == kShadowWidth && outlined && !shape.shadow.isEmpty())
            painter.fillPath(shape.shadow, penBrush);
        painter.fillPath(shape.area, fillBrush);
    }
    if (outlined) {
        QPen pen(penBrush, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (dashed)
            pen.setDashPattern(makeDashPattern(style, resolution, w));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const auto strokeOrDraw = [&] {
            if (dashed) {
                painter.drawPath(shape.outline);
            } else {
                QPainterPathStroker stroker(pen);
                painter.fillPath(stroker.createStroke(shape.outline), penBrush);
            }
        };
        if (a.lineWidth == kShadowWidth && shape.ringOutline) {
            painter.fillPath(borderRingPath(d, w), penBrush);
        } else if (a.lineWidth == kDoubleWidth) {
            strokeOrDraw();
            painter.setPen(QPen(QBrush(back), pointsToPixels(1, resolution), Qt::SolidLine, Qt::FlatCap,
                                Qt::MiterJoin));
            painter.drawPath(shape.outline);
        } else {
            strokeOrDraw();
        }
    }
    painter.restore();
}
