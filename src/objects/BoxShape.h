#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QVector>

class QColor;
class QPainter;
struct ObjectAttributes;

// One shape of the box family (boxes, rounded boxes, ovals, arcs, legend
// boxes) in device pixels, and the one routine that fills and outlines it
// with an object's attributes.
struct BoxShape
{
    // Filled with the fill brush.
    QPainterPath area;
    // Drawn with the outline pen; open for an arc.
    QPainterPath outline;
    // The drop shadow of line width 10 on a filled shape, filled with the
    // pen brush beneath the fill; unused by a box.
    QPainterPath shadow;
    // A box: line width 10 draws the drop-shadow frame around the device
    // rectangle in place of the outline.
    bool ringOutline = false;
};

// A rectangle: the box and the legend box.
BoxShape rectangleBoxShape(const QRectF &d);
// A polyline through device points (polygons, sampled curves): filled as a
// closed polygon by the odd-even rule, outlined closed only when asked.
BoxShape polylineBoxShape(const QVector<QPointF> &d, bool closedOutline);

// The plain pen of shapes still being drawn by the mouse: solid black,
// aliased, no fill. The caller saves and restores the painter.
void setSketchPen(QPainter &painter);

// Fills and outlines the shape drawn in the device rectangle (the one the
// fill brushes are laid over): the fill, then the outline by line width:
// 10 the drop-shadow ring (a box) or the plain outline over the shadow
// (the others), 11 a 3-point line with a 1-point line of the back colour
// along its middle, other widths the plain line; dashed outlines through
// the pen's dash pattern. While beingDrawn, an invisible outline shows
// dotted. The painter is left as it was.
void paintBoxShape(QPainter &painter, const BoxShape &shape, const QRectF &deviceRect,
                   const ObjectAttributes &attributes, const QColor &fore, const QColor &back,
                   double resolution, bool beingDrawn);
