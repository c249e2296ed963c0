#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

class PObjectHost;

// Moves, resizes and measures of objects made of point lists in plot
// units (polygons and curves): the points follow their enclosing rectangle.
namespace PointListGeometry {

// No points: an empty rectangle at the origin; one point: the null
// rectangle at it; else the normalised rectangle of the first two points
// grown to hold every further point.
QRectF boundingRectOfPoints(const QVector<QPointF> &points);
// Both coordinates equal within a relative 1e-12, or within an absolute
// 1e-12 where one of them is 0: a click repeated on the same spot.
bool samePoint(const QPointF &a, const QPointF &b);
// The rectangle of the size centred on the point: the closing square of a
// click, the hit square of a vertex.
QRectF centredRect(const QPointF &centre, const QSizeF &size);
// Whether the square of the side centred on a point holds p; never about a
// damaged (not finite) point, which a plain rectangle test would let through.
bool squareHolds(const QPointF &centre, double side, const QPointF &p);
// Every point mapped to the page, shifted by the page offset and mapped back.
void shiftOnPage(const PObjectHost &plot, QVector<QPointF> &points, const QPointF &pageOffset);
// Whether every point can be handed to a painter.
bool allDrawable(const QVector<QPointF> &points);

// Maps points between two plot-unit rectangles.
void remap(QVector<QPointF> &points, const QRectF &from, const QRectF &to);
// Polyline through the points into a target rectangle.
QVector<QPointF> toTarget(const PObjectHost &plot, const QVector<QPointF> &points, const QRectF &target);

} // namespace PointListGeometry
