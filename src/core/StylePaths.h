#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Outlines of the two special line widths: the double line (two parallel
// lines) and the shadow frame.

// The segment p1-p2 moved sideways by distance: to the left of its
// direction (screen coordinates, y down) with leftSide set, else to the
// right. Slanted segments move by up to sqrt(2) times the distance so that
// the parallels of a mitred polyline stay apart. A zero-length segment has
// no direction and gives non-finite points.
QLineF offsetSegment(const QPointF &p1, const QPointF &p2, double distance, bool leftSide);

// Two sub-paths, the polyline moved to either side by distance; empty for
// fewer than two points. Stroked with a pen as wide as the distance it shows
// two parallel lines.
QPainterPath doubleLinePath(const QVector<QPointF> &polyline, double distance);

// The closed path of a frame of the given width around rect with a diagonal
// drop shadow towards the bottom right; filled with the odd-even rule it
// covers the band between its outer edge and the inner rectangle.
QPainterPath borderRingPath(const QRectF &rect, double frameWidth);
