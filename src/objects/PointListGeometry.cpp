#include "objects/PointListGeometry.h"

#include "core/GeometryHelpers.h"
#include "core/NearlyEqual.h"
#include "objects/DrawableGeometry.h"
#include "objects/PObjectHost.h"

#include <algorithm>
#include <cmath>

namespace PointListGeometry {

QRectF boundingRectOfPoints(const QVector<QPointF> &points)
{
    if (points.isEmpty())
        return QRectF();
    if (points.size() == 1)
        return QRectF(points.first(), QSizeF(0, 0));
    double left = std::min(points.at(0).x(), points.at(1).x());
    double right = std::max(points.at(0).x(), points.at(1).x());
    double top = std::min(points.at(0).y(), points.at(1).y());
    double bottom = std::max(points.at(0).y(), points.at(1).y());
    for (int i = 2; i < points.size(); ++i) {
        const QPointF &p = points.at(i);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

namespace {

bool sameCoordinate(double a, double b)
{
    if (a == 0 || b == 0)
        return std::fabs(a - b) <= 1e-12;
    return nearlyEqual(a, b);
}

} // namespace

bool samePoint(const QPointF &a, const QPointF &b)
{
    return sameCoordinate(a.x(), b.x()) && sameCoordinate(a.y(), b.y());
}

QRectF centredRect(const QPointF &centre, const QSizeF &size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

bool squareHolds(const QPointF &centre, double side, const QPointF &p)
{
    return DrawableGeometry::isFinite(centre) && centredRect(centre, QSizeF(side, side)).contains(p);
}

void shiftOnPage(const PObjectHost &plot, QVector<QPointF> &points, const QPointF &pageOffset)
{
    for (QPointF &p : points)
        p = plot.mapPageToPlotPoint(plot.mapPlotToPagePoint(p) + pageOffset);
}

bool allDrawable(const QVector<QPointF> &points)
{
    return std::all_of(points.cbegin(), points.cend(),
                       [](const QPointF &p) { return DrawableGeometry::isDrawable(p); });
}

void remap(QVector<QPointF> &points, const QRectF &from, const QRectF &to)
{
    for (QPointF &p : points)
        p = mapPointBetweenRects(p, from, to);
}

QVector<QPointF> toTarget(const PObjectHost &plot, const QVector<QPointF> &points, const QRectF &target)
{
    QVector<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out.append(plot.mapPlotToTargetPoint(p, target));
    return out;
}

} // namespace PointListGeometry
