/*
 * Supplies the neutral defaults of a drawing object, plus the hit tests, selection marks and
 * record parts its subclasses share. By default drawing, moving and resizing do nothing and the
 * queries report no extent and no hit, so a subclass overrides what it supports. For a selection
 * mark, drawSelectionMark asks the virtual bounds for a page rectangle, has the host map it to the
 * target and passes it to drawSelectionFrame. Hit tests stay in page points, which is why handleAt
 * converts pixel sizes first.
 */
#include "objects/AbstractPObject.h"

#include "core/StyleValues.h"
#include "objects/DrawableGeometry.h"
#include "objects/PObjectHost.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

AbstractPObject::AbstractPObject(qint16 k, const ObjectAttributes &a)
    : kind(k)
    , attributes(a)
{
}

AbstractPObject::~AbstractPObject() = default;

void AbstractPObject::draw(QPainter &, PObjectHost &, double, double, const QRectF &, int, bool, int, bool)
{
}

namespace {

// Relies on the caller having set the composition mode. A corner at (10, 10) is covered from 7 to
// 13 both ways.
void fillCornerSquares(QPainter &painter, const QRectF &r)
{
    const QPointF corners[4] = {r.topLeft(), r.bottomLeft(), r.topRight(), r.bottomRight()};
    for (const QPointF &c : corners)
        painter.fillRect(QRectF(c.x() - 3, c.y() - 3, 6, 6), Qt::white);
}

} // namespace

void AbstractPObject::drawSelectionFrame(QPainter &painter, const QRectF &deviceRect) const
{
    painter.save();
    QPen pen(QBrush(Qt::white), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    // A cosmetic pen keeps its width whatever transform the painter carries.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // White in this mode inverts the pixels below, so painting the same mark a second time takes
    // it away again.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawRect(deviceRect);
    fillCornerSquares(painter, deviceRect);
    painter.restore();
}

void AbstractPObject::drawHandles(QPainter &painter, const QRectF &deviceRect) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    fillCornerSquares(painter, deviceRect);
    painter.restore();
}

void AbstractPObject::drawVertexMark(QPainter &painter, const QPointF &p)
{
    if (!DrawableGeometry::isDrawable(p))
        return;
    painter.save();
    QPen pen(QBrush(Qt::white), 0, Qt::DashLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(QRectF(p.x() - 3, p.y() - 3, 6, 6), Qt::white);
    painter.restore();
}

QRectF AbstractPObject::bounds(const PObjectHost &, int) const
{
    // drawSelectionMark takes an empty rectangle as nothing to mark.
    return QRectF();
}

bool AbstractPObject::contains(const PObjectHost &, const QPointF &) const
{
    return false;
}

int AbstractPObject::hitHandle(const PObjectHost &, const QPointF &, int) const
{
    return -1;
}

int AbstractPObject::handleAt(const QRectF &r, const PObjectHost &plot, const QPointF &p) const
{
    // One device pixel in page points: at a resolution of 144 it is 0.5, and the corner squares, 8
    // pixels wide, measure 4 points.
    const double s = 72.0 / plot.resolution();
    const double w = lineWidthPixels(attributes.lineWidth, 72);
    const double half = 4 * s;
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    // Corners go before the edges because the bands run through them. Where the squares of a tiny
    // rectangle overlap, the lowest index wins.
    for (int i = 0; i < 4; ++i) {
        if (QRectF(corners[i].x() - half, corners[i].y() - half, 8 * s, 8 * s).contains(p))
            return i;
    }
    const double left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    // Each band reaches one pixel outside the edge and one pixel plus the line width inside. With
    // s = 1, w = 2 and top = 100, the top band runs from 99 to 103.
    const QRectF bands[4] = {
        QRectF(QPointF(left - s, top - s), QPointF(right + s, top + s + w)),
        QRectF(QPointF(right - s - w, top - s), QPointF(right + s, bottom + s)),
        QRectF(QPointF(left - s, bottom - s - w), QPointF(right + s, bottom + s)),
        QRectF(QPointF(left - s, top - s), QPointF(left + s + w, bottom + s)),
    };
    for (int i = 0; i < 4; ++i) {
        if (bands[i].contains(p))
            return 4 + i;
    }
    return -1;
}

bool AbstractPObject::isNearSegment(const QPointF &p, const QPointF &a, const QPointF &b,
                                    double tolerance) const
{
    // Compared with squared distances below: a tolerance of 2 gives 4, which accepts points up to
    // 2 away.
    const double t = tolerance + 2;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    // Without a direction the projection would divide by zero, so the distance to a is taken.
    if (dx == 0 && dy == 0) {
        const double ex = p.x() - a.x(), ey = p.y() - a.y();
        return ex * ex + ey * ey <= t;
    }
    // u is not limited to 0 to 1, so points beyond the ends count too: for a = (0, 0), b = (10, 0)
    // and p = (20, 1), u is 2 and the squared distance 1.
    const double u = ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / (dx * dx + dy * dy);
    const double ex = p.x() - (a.x() + u * dx);
    const double ey = p.y() - (a.y() + u * dy);
    return ex * ex + ey * ey <= t;
}

QPointF AbstractPObject::constrainTo45(const QPointF &point, const QPointF &anchor)
{
    const double dx = point.x() - anchor.x();
    const double dy = point.y() - anchor.y();
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    // From an anchor at (0, 0), the point (10, 3) becomes (10, 0), as 3 is below 4.14. A point on
    // the anchor also returns here, unchanged.
    if (ay <= 0.4142135 * ax)
        return QPointF(point.x(), anchor.y());
    if (ay <= 2.4142135 * ax) {
        // The longer of the two steps, with the horizontal step's sign.
        const double c = ay > ax ? std::copysign(ay, dx) : dx;
        // The step (6, -8) gives c = 8 and ends at (8, -8): the horizontal sign comes from c, the
        // vertical one from dy.
        return QPointF(anchor.x() + c, dy > 0 ? anchor.y() + std::fabs(c) : anchor.y() - std::fabs(c));
    }
    return QPointF(anchor.x(), point.y());
}

void AbstractPObject::moveTo(PObjectHost &, const QPointF &, bool)
{
}

void AbstractPObject::setGeometry(PObjectHost &, const QRectF &)
{
}

QDataStream &AbstractPObject::write(QDataStream &out, int) const
{
    return out;
}

QDataStream &AbstractPObject::read(QDataStream &in)
{
    return in;
}

void AbstractPObject::writeKindAndAttributes(QDataStream &out) const
{
    // The order is part of the record format and has to match readKindAndAttributes.
    out << kind << attributes;
}

// Fills the caller's variables and leaves the object's own kind and attributes alone, so the
// caller decides whether to adopt them.
void AbstractPObject::readKindAndAttributes(QDataStream &in, qint16 &kindOut,
                                            ObjectAttributes &attributesOut) const
{
    in >> kindOut >> attributesOut;
}

void AbstractPObject::drawSelectionMark(QPainter &painter, const PObjectHost &plot,
                                        const QRectF &pageRect, int selectionMode, bool onScreen) const
{
    if (!onScreen || selectionMode == 0)
        return;
    const QRectF b = bounds(plot, Covered);
    // A QRectF of zero width or height is empty, so a flat object gets a mark only if its bounds
    // give it some thickness.
    if (b.isEmpty())
        return;
    drawSelectionFrame(painter, plot.mapPageToTargetRect(b, pageRect));
}
