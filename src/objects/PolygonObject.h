#pragma once

#include "objects/RectPObject.h"

#include <QVector>

// A polygon or polyline: vertices in plot units inside the rectangle that
// encloses them, filled as a closed polygon whatever its outline. The plot's
// mouse tools draw it click by click (points already in plot units) and
// edit it vertex by vertex.
class PolygonObject : public RectPObject
{
public:
    // How far drawing by clicks has come. Never stored in records.
    enum DrawingState { Finished = 0, BeingDrawn = 1, ClosedByClick = 2 };

    // No vertices, finished: the factory's and the readers' form.
    explicit PolygonObject(const ObjectAttributes &attributes = ObjectAttributes());
    // One vertex at a mouse press, being drawn.
    PolygonObject(const QPointF &firstPoint, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new PolygonObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // Below selection mode 2 the rectangle's handles; in point editing the
    // index of the vertex under the point.
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    // Callers move by a page offset; an absolute move leaves the vertices.
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // A clicked vertex. Only the size of the closing square (10 x 10 page
    // points in plot units) counts: a click within it of the first vertex
    // closes the polygon, one within it of the last is ignored; an invalid
    // square compares the points themselves. True when the click closed the
    // polygon.
    bool addClickPoint(const QPointF &point, bool constrain, const QRectF &closingSquare);
    // The rubber band's free end while being drawn.
    void setFloatingPoint(const QPointF &point, bool constrain);
    // Index -1 takes back the last vertex; true when none is left.
    bool removeLastPoint(int index);
    // Ends the drawing: a last vertex repeating the first closes the
    // polygon in its place. True when fewer than 2 vertices remain, for the
    // plot to delete the polygon.
    bool finishDrawing();

    // Point editing, from two widget points; constrained, vertex i snaps to
    // 45 degrees about its neighbour (i - 1, or 1 for vertex 0).
    void moveVertex(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget, int index,
                    bool constrain);
    // The first segment i (vertices i, i + 1) near the page point; -1 none.
    int segmentAt(const PObjectHost &plot, const QPointF &pagePoint) const;
    // The midpoint of segment i becomes vertex i + 1.
    void insertMidpoint(int index);

    // For the legacy document reader.
    void setRect(const QRectF &r) { rect = r; }
    void setClosed(bool c) { closed = c; }
    void setPoints(const QVector<QPointF> &p) { points = p; }

    int drawingState() const { return state; }
    QPointF lastPoint() const { return last; }
    QPointF floatingPoint() const { return floating; }

    QVector<QPointF> points;
    bool closed = false;

private:
    void pointsChanged();

    int state = Finished;
    QPointF last;
    QPointF floating;
};
