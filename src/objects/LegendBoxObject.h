#pragma once

#include "objects/RectPObject.h"

// The box behind a legend group, resized to the group's labels by the plot.
class LegendBoxObject : public RectPObject
{
public:
    explicit LegendBoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LegendBoxObject(*this); }
    // The filled and outlined box. Unlike a box object it shows no outline
    // while it is being made: a legend box without one stays without.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale, const QRectF &pageRect,
              int selectionMode, bool onScreen, int outputMode, bool beingDrawn) override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
