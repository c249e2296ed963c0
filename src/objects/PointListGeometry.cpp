#include "objects/PointListGeometry.h"

#include "core/GeometryHelpers.h"
#include "objects/PObjectHost.h"

namespace PointListGeometry {

QPointF plotOffset(const PObjectHost &plot, const QRectF &plotRect, const QPointF &point, bool relative)
{
    const QPointF topLeft = plotRect.topLeft();
    const QPointF to = relative ? plot.mapPageToPlotPoint(plot.mapPlotToPagePoint(topLeft) + point)
                                : plot.mapPageToPlotPoint(point);
    return to - topLeft;
}

void translate(QVector<QPointF> &points, const QPointF &offset)
{
    for (QPointF &p : points)
        p += offset;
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
