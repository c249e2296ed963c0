#pragma once

#include "objects/RectPObject.h"

// The ellipse inscribed in a rectangle.
class OvalObject : public RectPObject
{
public:
    explicit OvalObject(const ObjectAttributes &attributes = ObjectAttributes());
    OvalObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new OvalObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

protected:
    void drawShape(QPainter &painter, const QRectF &deviceRect) const override;
};
