#pragma once

#include "objects/AbstractPObject.h"
#include "objects/ArrowHeadSpec.h"

#include <QLineF>

// A straight line in plot units with an arrowhead description; its end
// handles are 8 (start) and 9 (end). A line whose two points are equal, or
// that a damaged record left without finite points, is neither drawn nor
// hit.
class LineObject : public AbstractPObject
{
public:
    enum Handle { StartHandle = 8, EndHandle = 9 };
    // applyArrowStyle's number that exchanges the ends.
    static constexpr int SwapEnds = 11;

    explicit LineObject(const ObjectAttributes &attributes = ObjectAttributes());
    LineObject(const ArrowHeadSpec &arrow, const QLineF &plotLine, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LineObject(*this); }
    // The head at the start (and the end), then the line: dashed through
    // the program's dash walker, width 11 with a thin back-colour line along
    // its middle. Pen pattern 0 draws nothing; while the line is drawn an
    // invisible one shows dotted.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // Squares on the rectangle's top-left and bottom-right: the two ends.
    void drawSelectionFrame(QPainter &painter, const QRectF &deviceRect) const override;
    // The ends' rectangle grown by an allowance for the head and the width.
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    // Stretches the line with its rectangle into the new one.
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    void setArrowHead(const ArrowHeadSpec &a) { arrow = a; }
    void setLine(const QLineF &plotLine) { line = plotLine; }
    // 0-10: the plot's arrowhead of that style; 11: the ends exchanged, so
    // that a single head moves to the other end. Any other n, or a table
    // without entry n, changes nothing.
    void applyArrowStyle(const PObjectHost &plot, int n);
    // Handle 8 or 9 to a point of the widget; with constrain on the nearest
    // horizontal, vertical or diagonal from the other end. Repaints.
    void moveEndPoint(PObjectHost &plot, const QPointF &widgetPoint, int handle, bool constrain);
    // Translates the line by the move between two widget points. Repaints.
    void dragBy(PObjectHost &plot, const QPointF &fromWidget, const QPointF &toWidget);

    // Neither drawn nor hit: equal or damaged points.
    bool isNullLine() const;

    QLineF line;
    ArrowHeadSpec arrow;

private:
    QLineF pageLine(const PObjectHost &plot) const;
    QPointF widgetToPlot(const PObjectHost &plot, const QPointF &widgetPoint) const;
};
