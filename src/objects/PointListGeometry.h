#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class PObjectHost;

// Moves and resizes of objects made of point lists in plot units: the
// points follow their enclosing rectangle.
namespace PointListGeometry {

// The plot-unit offset that moves the rectangle's top-left by a page offset
// (relative) or to a page point.
QPointF plotOffset(const PObjectHost &plot, const QRectF &plotRect, const QPointF &point, bool relative);
void translate(QVector<QPointF> &points, const QPointF &offset);
// Maps points between two plot-unit rectangles.
void remap(QVector<QPointF> &points, const QRectF &from, const QRectF &to);
// Polyline through the points into a target rectangle.
QVector<QPointF> toTarget(const PObjectHost &plot, const QVector<QPointF> &points, const QRectF &target);

} // namespace PointListGeometry
