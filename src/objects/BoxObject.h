#pragma once

#include "objects/BoxFamilyObject.h"

// A rectangle; line width 10 draws it with a drop-shadow frame.
class BoxObject : public BoxFamilyObject
{
public:
    explicit BoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    BoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new BoxObject(*this); }
    BoxShape shapeIn(const QRectF &d, double w, double resolution) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
