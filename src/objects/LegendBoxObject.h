#pragma once

#include "objects/RectPObject.h"

// The box behind a legend group, resized to the group's labels by the plot.
class LegendBoxObject : public RectPObject
{
public:
    explicit LegendBoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    LegendBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new LegendBoxObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
