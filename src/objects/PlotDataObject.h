#pragma once

#include "objects/AbstractPObject.h"

// The plot area itself, the item at whose place in the order the plot's
// recorded graphics are drawn. It covers the inner frame; the frame belongs
// to the plot, so moves and resizes leave it alone.
class PlotDataObject : public AbstractPObject
{
public:
    explicit PlotDataObject(const ObjectAttributes &attributes = ObjectAttributes());

    AbstractPObject *clone() const override { return new PlotDataObject(*this); }
    // Draws the plot's graphics through its host while ready; the selection
    // frame only on screen.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale, const QRectF &pageRect,
              int selectionMode, bool onScreen, int outputMode, bool beingDrawn) override;
    QRectF bounds(const PObjectHost &plot, int mode) const override;
    bool contains(const PObjectHost &plot, const QPointF &pagePoint) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    bool hasHitElement() const { return hitElement >= 0; }

    // An axis 0-3 or a pie segment, -1 for none.
    qint16 selectedElement = -1;
    qint16 hitElement = -1;
    // Cleared by a recalculation while it runs: a half-built plot is not
    // drawn. Not stored.
    bool ready = true;
};
