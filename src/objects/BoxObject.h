#pragma once

#include "objects/RectPObject.h"

// A rectangle.
class BoxObject : public RectPObject
{
public:
    explicit BoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    BoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new BoxObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;
};
