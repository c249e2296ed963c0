#pragma once

#include "objects/RectPObject.h"

#include <QVector>

// A Bezier curve: anchor points with an incoming and an outgoing control
// point each, in plot units, drawn as cubic segments sampled into a
// polyline inside the rectangle that encloses it. The plot's mouse tools
// draw it anchor by anchor (points already in plot units) and drag its
// anchors and control points in point editing.
class BezierObject : public RectPObject
{
public:
    // How far drawing has come. Never stored in records.
    enum DrawingState { Finished = 0, BetweenAnchors = 1, AnchorPlaced = 2 };
    // What the last hit test in point editing found.
    enum HitPart { NoPart = 0, AnchorPart = 5, IncomingPart = 6, OutgoingPart = 7 };
    // Points sampled on each segment after its start.
    static constexpr int StepsPerSegment = 20;

    // No anchors, finished: the factory's and the readers' form.
    explicit BezierObject(const ObjectAttributes &attributes = ObjectAttributes());
    // One anchor at the first mouse press, its control points on it, the
    // button held.
    BezierObject(const QPointF &firstAnchor, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new BezierObject(*this); }
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // Mode Wide takes in the control points as well.
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    // Below selection mode 2 the rectangle's handles; in point editing the
    // index of the anchor under the point (mode 3 also of its control
    // points), remembered with the part hit for dragPoint.
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    // Callers move by a page offset; an absolute move leaves the points.
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // Anchors in order with 20 points on each segment after its start:
    // 1 + 20 (count - 1) points; fewer than 2 anchors give the anchors.
    static QVector<QPointF> sampleBezierCurve(const QVector<QPointF> &incoming, const QVector<QPointF> &anchors,
                                              const QVector<QPointF> &outgoing);
    QRectF curveBoundingRect() const;

    // A mouse press (released false) or release after the first press. A
    // press within the closing square (10 x 10 page points in plot units,
    // only its size counts) of the last anchor adds none; an invalid square
    // compares the points themselves. Never true: the plot ends the drawing.
    bool addPoint(const QPointF &point, bool constrain, bool released, const QRectF &closingSquare);
    // While the button is held: the anchor's control points mirror each
    // other through it, the outgoing one at the mouse. Index -1: the last.
    void setHandleFromMouse(const QPointF &point, bool constrain, int index);
    // The rubber band's free end between anchors.
    void setFloatingPoint(const QPointF &point, bool constrain);
    // Index -1 (or past the end) takes back the last anchor; true when none
    // is left.
    bool removePoint(int index);
    // True when fewer than 2 anchors remain, for the plot to delete the curve.
    bool finishDrawing();

    // Point editing, from two widget points, of what hitHandle found last
    // at that index. Control points move in mirror image of each other.
    void dragPoint(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget, int index,
                   bool constrain);

    // Triples (incoming, anchor, outgoing) per anchor, for the legacy
    // documents. Setting a list whose length is not a multiple of 3 empties
    // the curve and returns true.
    QVector<QPointF> interleavedPoints() const;
    bool setInterleavedPoints(const QVector<QPointF> &triples);

    int drawingState() const { return state; }
    int hitPart() const { return hit; }
    int selectedAnchor() const { return selected; }
    QPointF bandStart() const { return bandFrom; }
    QPointF bandEnd() const { return bandTo; }

    QVector<QPointF> anchors;
    QVector<QPointF> incoming;
    QVector<QPointF> outgoing;

private:
    // The anchors that have both control points.
    int completeAnchors() const;
    void pointsChanged();
    void appendAnchor(const QPointF &p);
    void drawWhileDrawn(QPainter &painter, PObjectHost &plot, const QRectF &pageRect,
                        const QVector<QPointF> &curve) const;

    int state = Finished;
    mutable int hit = NoPart;
    mutable int selected = -1;
    QPointF bandFrom;
    QPointF bandTo;
    QPointF handleIn;
    QPointF handleOut;
};
