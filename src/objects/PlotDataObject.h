#pragma once

#include "objects/AbstractPObject.h"

class PlotAreaHost;

// The plot area itself as an item of the plot's order list: at its place in
// the item order the plot's recorded graphics, markers and pie slices are
// painted. Its rectangle is the plot's axes frame; moving or resizing it
// moves or resizes the plot's frame and rebuilds the plot. One of the four
// axes (0 X, 1 Y, 2 Y2, 3 X2) or one pie slice can be selected in it.
class PlotDataObject : public AbstractPObject
{
public:
    explicit PlotDataObject(const ObjectAttributes &attributes = ObjectAttributes());

    AbstractPObject *clone() const override { return new PlotDataObject(*this); }
    // Draws the plot's graphics through its host while ready; selection
    // marks only on screen.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale, const QRectF &pageRect,
              int selectionMode, bool onScreen, int outputMode, bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    int hitHandle(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode) const override;
    void moveTo(PObjectHost &plot, const QPointF &point, bool relative) override;
    void setGeometry(PObjectHost &plot, const QRectF &pageRect) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    bool hasSelectedElement() const { return selectedElement != -1; }
    bool hasHitElement() const { return hitElement != -1; }

    // Finds the axis band under the point and makes it the hit element;
    // false leaves the hit element as it was.
    bool hitAxis(const PObjectHost &plot, const QPointF &pagePoint, int selectionMode);
    // Finds the pie slice under the point and makes it the hit element.
    bool hitPieSlice(const PObjectHost &plot, const QPointF &pagePoint);
    // The band of an axis along the frame, 6 device pixels (inWidget) or 6
    // page points either side of its edge, moved with the axis; in widget
    // pixels when inWidget. Empty for an element outside 0..3.
    QRectF axisBandRect(const PObjectHost &plot, int element, const QRectF &frame, bool inWidget) const;
    QRectF selectedAxisBandRect(const PObjectHost &plot, bool inWidget) const;
    bool isSelectedAxisVertical(const PObjectHost &plot) const;
    // Moves the selected axis across itself by a page offset; a move makes
    // the plot's settings the new defaults and rebuilds it.
    void dragSelectedAxis(PObjectHost &plot, const QPointF &pageOffset);

    // An axis 0-3 or a pie slice, -1 for none.
    qint16 selectedElement = 0;
    qint16 hitElement = 0;
    // Cleared by a recalculation while it runs: a half-built plot is not
    // drawn. Not stored.
    bool ready = true;

private:
    // The slice under the point, -1 for none.
    int pieSliceAt(const PlotAreaHost &area, const QPointF &pagePoint) const;
    void drawFrameSelection(QPainter &painter, const PlotAreaHost &area, const QRectF &pageFrame) const;
    void drawPieSliceSelection(QPainter &painter, const PlotAreaHost &area) const;
};
