#include "objects/ArrowHeadSpec.h"

#include "core/RecordTags.h"
#include "data/ColumnStream.h"
#include "objects/DrawableGeometry.h"

#include <QDataStream>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// The single-ended style that a style draws at each end (6 to 10 are 1 to 5
// at both ends); 0 for none.
int singleStyle(int style)
{
    if (style >= ArrowHeadSpec::FilledBarb && style <= ArrowHeadSpec::Circular)
        return style;
    if (style >= ArrowHeadSpec::BothFilledBarb && style <= ArrowHeadSpec::BothCircular)
        return style - 5;
    return ArrowHeadSpec::NoHead;
}

// One head of a single-ended style at tip; true when the line's end at tip
// moves to the notch.
bool drawOneHead(QPainter &painter, int style, const QPointF &tip, const QPointF &other,
                 const ArrowHeadPoints &h)
{
    switch (style) {
    case ArrowHeadSpec::FilledBarb: {
        const QPointF shape[4] = {tip, h.wing1, h.notch, h.wing2};
        painter.drawPolygon(shape, 4, Qt::OddEvenFill);
        return true;
    }
    case ArrowHeadSpec::OutlinedBarb: {
        const QPointF shape[5] = {tip, h.wing1, h.notch, h.wing2, tip};
        painter.drawPolyline(shape, 5);
        return true;
    }
    case ArrowHeadSpec::OpenV: {
        const QPointF shape[3] = {h.wing1, tip, h.wing2};
        painter.drawPolyline(shape, 3);
        return false;
    }
    case ArrowHeadSpec::FilledTriangle: {
        const QPointF shape[3] = {tip, h.wing1, h.wing2};
        painter.drawPolygon(shape, 3, Qt::OddEvenFill);
        return true;
    }
    case ArrowHeadSpec::Circular: {
        // A sector of the circle of the head's length about the tip, from
        // wing 1 across the line to wing 2. Qt takes whole sixteenths of a
        // degree.
        const QPointF base = (h.wing1 + h.wing2) / 2;
        const double radius = QLineF(tip, base).length();
        const QLineF toWing(tip, h.wing1);
        const double start = toWing.angle();
        const double span = -2 * QLineF(tip, other).angleTo(toWing);
        painter.drawPie(QRectF(tip.x() - radius, tip.y() - radius, 2 * radius, 2 * radius),
                        int(start * 16), int(span * 16));
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void ArrowHeadSpec::setStyleDefaults(qint16 newStyle)
{
    style = newStyle;
    switch (newStyle) {
    case FilledBarb: case FilledTriangle: case BothFilledBarb: case BothFilledTriangle:
        length = 44; width = 16; inset = 28;
        break;
    case Circular: case BothCircular:
        length = 44; width = 13; inset = 40;
        break;
    default:
        length = 40; width = 12; inset = 32;
        break;
    }
}

ArrowHeadPoints ArrowHeadSpec::headPoints(const QPointF &tip, const QPointF &other, double penWidth,
                                          double resolution) const
{
    ArrowHeadPoints h;
    // A head of width 0 has no size to scale its length by, and a line
    // without length no direction; neither draws a head.
    using DrawableGeometry::isFinite;
    if (width == 0 || !isFinite(tip) || !isFinite(other) || !std::isfinite(penWidth) || !std::isfinite(resolution))
        return h;
    const double dx = other.x() - tip.x();
    const double dy = other.y() - tip.y();
    const double distance = std::hypot(dx, dy);
    if (!(distance > 0) || !std::isfinite(distance))
        return h;
    const double ux = dx / distance;
    const double uy = dy / distance;
    const double half = width * resolution / 288.0 + std::max(0.0, penWidth - 1);
    const double l = length * half / width;
    const double i = inset * half / width;
    const QPointF base(tip.x() + l * ux, tip.y() + l * uy);
    const QPointF across(half * uy, -half * ux);
    h.wing1 = base + across;
    h.wing2 = base - across;
    h.notch = QPointF(tip.x() + i * ux, tip.y() + i * uy);
    h.valid = isFinite(h.wing1) && isFinite(h.wing2) && isFinite(h.notch);
    return h;
}

void ArrowHeadSpec::draw(QPainter &painter, QPointF &tip, QPointF &other, const QPen &pen,
                         double resolution) const
{
    const int single = singleStyle(style);
    if (single == NoHead)
        return;
    const bool both = style >= BothFilledBarb;
    const double penWidth = pen.widthF();
    // Both heads come from the ends as given, before either moves.
    const ArrowHeadPoints atTip = headPoints(tip, other, penWidth, resolution);
    const ArrowHeadPoints atOther = both ? headPoints(other, tip, penWidth, resolution) : ArrowHeadPoints();
    const QPointF t = tip;
    const QPointF o = other;
    if (atTip.valid && drawOneHead(painter, single, t, o, atTip))
        tip = atTip.notch;
    if (atOther.valid && drawOneHead(painter, single, o, t, atOther))
        other = atOther.notch;
}

QDataStream &operator<<(QDataStream &out, const ArrowHeadSpec &a)
{
    writeRecordHeader(out, RecordTags::ArrowHeadSpec);
    out << a.length << a.width << a.inset << a.style;
    return out;
}

QDataStream &operator>>(QDataStream &in, ArrowHeadSpec &a)
{
    const ColumnStream::StatusGuard guard(in);
    readRecordHeader(in, RecordTags::ArrowHeadSpec);
    ArrowHeadSpec r;
    in >> r.length >> r.width >> r.inset >> r.style;
    guard.check();
    a = r;
    return in;
}
