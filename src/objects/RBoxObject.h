#pragma once

#include "objects/RectPObject.h"

// A rectangle with rounded corners.
class RBoxObject : public RectPObject
{
public:
    explicit RBoxObject(const ObjectAttributes &attributes = ObjectAttributes());
    RBoxObject(const QRectF &plotRect, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new RBoxObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

protected:
    void drawShape(QPainter &painter, const QRectF &deviceRect) const override;
};
