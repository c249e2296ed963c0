#include "core/StylePaths.h"

#include <cmath>

QLineF offsetSegment(const QPointF &p1, const QPointF &p2, double distance, bool leftSide)
{
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    const double len = std::sqrt(dx * dx + dy * dy);
    double ux = dx / len;
    double uy = dy / len;
    if (!std::isfinite(ux))
        ux = 1.79e308;
    if (!std::isfinite(uy))
        uy = 1.79e308;

    // 1 for horizontal and vertical segments, rising linearly in |uy| to
    // sqrt(2) at 45 degrees and falling back towards vertical.
    const double g = std::fabs(uy);
    const double f = 1.0 + 0.414213562 * (g <= 0.707106781 ? g / 0.707106781 : (1.0 - g) / 0.292893219);

    const QPointF o(uy * distance * f, -ux * distance * f);
    if (leftSide)
        return QLineF(p1 + o, p2 + o);
    return QLineF(p1 - o, p2 - o);
}

namespace {

void addOffsetPolyline(QPainterPath &path, const QVector<QPointF> &polyline, double distance, bool leftSide)
{
    for (int i = 0; i + 1 < polyline.size(); ++i) {
        const QLineF moved = offsetSegment(polyline.at(i), polyline.at(i + 1), distance, leftSide);
        if (i == 0)
            path.moveTo(moved.p1());
        path.lineTo(moved.p2());
    }
}

} // namespace

QPainterPath doubleLinePath(const QVector<QPointF> &polyline, double distance)
{
    QPainterPath path;
    if (polyline.size() < 2)
        return path;
    addOffsetPolyline(path, polyline, distance, true);
    addOffsetPolyline(path, polyline, distance, false);
    return path;
}

QPainterPath borderRingPath(const QRectF &rect, double frameWidth)
{
    const double w = frameWidth;
    QRectF inner = rect.adjusted(w, w, -w, -w);
    if (w > 1) {
        inner.setRight(inner.right() + (w - 1));
        inner.setBottom(inner.bottom() + (w - 1));
    }
    const double L = inner.left();
    const double T = inner.top();
    const double W = inner.width();
    const double H = inner.height();

    QPainterPath path;
    path.moveTo(L, T);
    // The outer edge: w outside at the top and left, one unit outside at the
    // bottom and right, with the shadow 2w deep towards the bottom right.
    path.lineTo(L - w, T - w);
    path.lineTo(L - w, T + H + 1);
    path.lineTo(L + w, T + H + 1 + 2 * w);
    path.lineTo(L + W + 2 * w + 1, T + H + 1 + 2 * w);
    path.lineTo(L + W + 2 * w + 1, T + w);
    path.lineTo(L + W + 1, T - w);
    path.lineTo(L - w, T - w);
    // Back in, then round the inner rectangle.
    path.lineTo(L, T);
    path.lineTo(L, T + H);
    path.lineTo(L + W, T + H);
    path.lineTo(L + W, T);
    path.lineTo(L, T);
    return path;
}
