#include "plot/ClippedLine.h"

#include "core/GeometryHelpers.h"
#include "core/NearlyEqual.h"

#include <cmath>
#include <utility>

namespace {

// The coordinate of a crossing with an edge that the line runs parallel to:
// far outside any frame.
constexpr double kUncomputable = 1.79e308;

enum Edge { Top = 1, Left = 2, Bottom = 3, Right = 4 };

// The rectangle spanned by two points, grown by one unit right and bottom.
QRectF spannedBox(const QPointF &s, const QPointF &e)
{
    return QRectF(s, e).normalized().adjusted(0, 0, 1, 1);
}

// Which edge of frame f a line between s and e crosses, judged from the part
// i of its box b that lies in the frame. The mirrored form serves lines that
// enter the frame (s outside, e inside).
int crossedEdge(const QRectF &f, const QRectF &i, const QRectF &b, const QPointF &s,
                const QPointF &e, bool mirrored)
{
    const bool top = nearlyEqual(i.top(), f.top());
    const bool bottom = nearlyEqual(i.bottom(), f.bottom());
    const bool left = nearlyEqual(i.left(), f.left());
    const bool right = nearlyEqual(i.right(), f.right());
    const double ri = i.height() / i.width();
    const double rb = b.height() / b.width();
    const bool down = e.y() > s.y();
    const bool rightwards = e.x() > s.x();
    const int vertical = mirrored ? (down ? Top : Bottom) : (down ? Bottom : Top);
    const int horizontal = mirrored ? (rightwards ? Left : Right) : (rightwards ? Right : Left);

    if (top) {
        if (bottom && ri <= rb)
            return vertical;
        if (left) {
            if (right && ri >= rb)
                return horizontal;
            return ri < rb ? Top : Left;
        }
        if (right)
            return ri < rb ? Top : Right;
        return Top;
    }
    if (bottom) {
        if (left) {
            if (right && ri >= rb)
                return horizontal;
            return ri < rb ? Bottom : Left;
        }
        if (right)
            return ri < rb ? Bottom : Right;
        return Bottom;
    }
    if (left) {
        if (right && ri >= rb)
            return horizontal;
        return Left;
    }
    return right ? Right : Left;
}

// Where the line from a towards z meets the edge. The bottom and right edges
// lie one unit inside the frame, which is one unit larger than the clip
// rectangle recorded.
QPointF edgeCrossing(const QPointF &a, const QPointF &z, int edge, const QRectF &f)
{
    if (edge == Top || edge == Bottom) {
        const double y = edge == Top ? f.top() : f.bottom() - 1;
        const double dy = z.y() - a.y();
        const double x = dy != 0 ? a.x() + (y - a.y()) * (z.x() - a.x()) / dy : kUncomputable;
        return QPointF(x, y);
    }
    const double x = edge == Left ? f.left() : f.right() - 1;
    const double dx = z.x() - a.x();
    const double y = dx != 0 ? a.y() + (x - a.x()) * (z.y() - a.y()) / dx : kUncomputable;
    return QPointF(x, y);
}

// A crossing is drawn to only when it lies on the line between the two
// points: an edge met behind the start (a start in the extra unit of the
// frame) would draw outside the frame.
bool onSegment(const QPointF &p, const QPointF &s, const QPointF &e)
{
    constexpr double eps = 1e-9;
    return std::fabs(p.x()) < 1e308 && std::fabs(p.y()) < 1e308
        && p.x() >= std::min(s.x(), e.x()) - eps && p.x() <= std::max(s.x(), e.x()) + eps
        && p.y() >= std::min(s.y(), e.y()) - eps && p.y() <= std::max(s.y(), e.y()) + eps;
}

// s inside, e outside: s to the exit.
void leaving(ClippedLine &out, const QPointF &s, const QPointF &e, const QRectF &f)
{
    const QRectF b = spannedBox(s, e);
    if (!f.intersects(b))
        return;
    const QPointF x = edgeCrossing(s, e, crossedEdge(f, f.intersected(b), b, s, e, false), f);
    if (onSegment(x, s, e))
        out.add(s, x);
}

// s outside, e inside: the entry to e.
void entering(ClippedLine &out, const QPointF &s, const QPointF &e, const QRectF &f)
{
    const QRectF b = spannedBox(s, e);
    if (!f.intersects(b))
        return;
    const QPointF x = edgeCrossing(e, s, crossedEdge(f, f.intersected(b), b, s, e, true), f);
    if (onSegment(x, s, e))
        out.add(x, e);
}

// Crossings of the line s -> e with the oval of f, in their order along the
// line from s.
struct OvalCrossings
{
    int count = 0;
    QPointF p[2];

    void orderFrom(const QPointF &s, const QPointF &e)
    {
        const QPointF d = e - s;
        if (count == 2 && QPointF::dotProduct(p[0] - s, d) > QPointF::dotProduct(p[1] - s, d))
            std::swap(p[0], p[1]);
    }
};

OvalCrossings circleCrossings(const QPointF &s, const QPointF &e, const QRectF &f)
{
    OvalCrossings out;
    if (s == e)
        return out;
    const double r = f.width() / 2;
    const QPointF centre(f.left() + r, f.top() + r);
    const QPointF d = e - s;
    const QPointF g = s - centre;
    const double a = QPointF::dotProduct(d, d);
    const double b = 2 * QPointF::dotProduct(g, d);
    const double c = QPointF::dotProduct(g, g) - r * r;
    const double disc = b * b - 4 * a * c;
    if (!(disc > 0) || a == 0)
        return out;
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / (2 * a);
    const double t2 = (-b + root) / (2 * a);
    if ((t1 < 0 && t2 < 0) || (t1 > 1 && t2 > 1))
        return out;
    out.count = 2;
    out.p[0] = s + t1 * d;
    out.p[1] = s + t2 * d;
    return out;
}

OvalCrossings ellipseCrossings(const QPointF &s, const QPointF &e, const QRectF &f)
{
    OvalCrossings out;
    const double a = f.width() / 2;
    const double b = f.height() / 2;
    const QPointF k = f.center();
    if (nearlyEqual(s.x(), e.x())) {
        const double rx = (e.x() - k.x()) / a;
        const double inner = 1 - rx * rx;
        if (!(inner >= 0))
            return out;
        const double h = b * std::sqrt(inner);
        out.count = 2;
        out.p[0] = QPointF(e.x(), k.y() + h);
        out.p[1] = QPointF(e.x(), k.y() - h);
        return out;
    }
    // y = m x + n about the centre, met with x^2 / a^2 + y^2 / b^2 = 1.
    const double m = (e.y() - s.y()) / (e.x() - s.x());
    const double n = (s.y() - k.y()) - m * (s.x() - k.x());
    const double disc = a * a * m * m + b * b - n * n;
    if (!(disc >= 0))
        return out;
    const double denominator = b * b + a * a * m * m;
    const double root = a * b * std::sqrt(disc);
    const double x1 = (-a * a * m * n + root) / denominator;
    const double x2 = (-a * a * m * n - root) / denominator;
    out.count = 2;
    out.p[0] = QPointF(k.x() + x1, k.y() + m * x1 + n);
    out.p[1] = QPointF(k.x() + x2, k.y() + m * x2 + n);
    return out;
}

} // namespace

bool ClippedLine::insideFrame(const QRectF &frame, const QPointF &p)
{
    return p.x() >= frame.left() && p.x() <= frame.right() && p.y() >= frame.top()
        && p.y() <= frame.bottom();
}

bool ClippedLine::insideOval(const QRectF &frame, const QPointF &p)
{
    if (nearlyEqual(frame.width(), frame.height()))
        return pointInCircleOfRect(p, frame);
    if (!frame.contains(p))
        return false;
    const QPointF k = frame.center();
    const double dx = (p.x() - k.x()) / (frame.width() / 2);
    const double dy = (p.y() - k.y()) / (frame.height() / 2);
    return dx * dx + dy * dy <= 1;
}

ClippedLine ClippedLine::toFrame(const QPointF &s, const QPointF &e, const QRectF &frame)
{
    ClippedLine out;
    const bool sIn = insideFrame(frame, s);
    const bool eIn = insideFrame(frame, e);
    if (sIn && eIn) {
        out.add(s, e);
    } else if (sIn) {
        leaving(out, s, e, frame);
    } else if (eIn) {
        entering(out, s, e, frame);
    } else if (frame.intersects(spannedBox(s, e))) {
        // Both outside: find a point of the line in the frame, then clip the
        // line on either side of it.
        const int edges[4] = {Top, Bottom, Left, Right};
        for (int edge : edges) {
            const QPointF x = edgeCrossing(s, e, edge, frame);
            if (!insideFrame(frame, x))
                continue;
            entering(out, s, x, frame);
            leaving(out, x, e, frame);
            break;
        }
    }
    return out;
}

ClippedLine ClippedLine::toOval(const QPointF &s, const QPointF &e, const QRectF &frame)
{
    ClippedLine out;
    const bool sIn = insideOval(frame, s);
    const bool eIn = insideOval(frame, e);
    if (sIn && eIn) {
        out.add(s, e);
        return out;
    }
    OvalCrossings x = nearlyEqual(frame.width(), frame.height())
                                ? circleCrossings(s, e, frame)
                                : ellipseCrossings(s, e, frame);
    // Crossings count only near the segment itself. A line comes in at the
    // first crossing along it and goes out at the last: taken in the order
    // of the root formula, a crossing just behind the start (or beyond the
    // end) could stand for the one the line really passes.
    x.orderFrom(s, e);
    const QRectF accepted = QRectF(s, e).normalized().adjusted(-2, -2, 2, 2);
    bool ok[2] = {false, false};
    for (int i = 0; i < x.count; ++i)
        ok[i] = insideFrame(accepted, x.p[i]);
    if (!sIn && eIn) {
        const int entry = ok[0] ? 0 : (ok[1] ? 1 : -1);
        if (entry >= 0)
            out.add(x.p[entry], e);
    } else if (sIn) {
        const int exit = ok[1] ? 1 : (ok[0] ? 0 : -1);
        if (exit >= 0)
            out.add(s, x.p[exit]);
    } else if (ok[0] && ok[1]) {
        out.add(x.p[0], x.p[1]);
    }
    return out;
}
