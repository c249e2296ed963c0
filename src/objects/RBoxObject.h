#pragma once

#include "objects/BoxFamilyObject.h"

// A rectangle with corners rounded by 10 points.
class RBoxObject : public BoxFamilyObject
{
public:
    explicit RBoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    RBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new RBoxObject(*this); }
    BoxShape shapeIn(const QRectF &d, double w, double resolution) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
