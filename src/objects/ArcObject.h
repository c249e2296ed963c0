#pragma once

#include "objects/RectPObject.h"

// A quarter of the ellipse inscribed in a rectangle; the quadrant 0-3 says
// which quarter.
class ArcObject : public RectPObject
{
public:
    explicit ArcObject(const ObjectAttributes &attributes = ObjectAttributes());
    ArcObject(const QRectF &plotRect, int quadrant, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new ArcObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    qint32 quadrant = 0;

protected:
    void drawShape(QPainter &painter, const QRectF &deviceRect) const override;
};
