#pragma once

#include "objects/BoxFamilyObject.h"

// The ellipse inscribed in a rectangle.
class OvalObject : public BoxFamilyObject
{
public:
    explicit OvalObject(const ObjectAttributes &attributes = ObjectAttributes());
    OvalObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new OvalObject(*this); }
    BoxShape shapeIn(const QRectF &d, double w, double resolution) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
