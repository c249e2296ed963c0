#pragma once

#include "objects/BoxFamilyObject.h"

// The box behind a legend group, resized to the group's labels by the plot.
// It draws as a box does, except that it shows no outline while it is
// being made: a legend box without one stays without.
class LegendBoxObject : public BoxFamilyObject
{
public:
    explicit LegendBoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LegendBoxObject(*this); }
    BoxShape shapeIn(const QRectF &d, double w, double resolution) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

protected:
    bool showsOutlineWhileDrawn() const override { return false; }
};
