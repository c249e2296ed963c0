#pragma once

#include "objects/RectPObject.h"

#include <QPicture>

// A recorded vector picture; the source rectangle is the part of the
// picture stretched into the object's rectangle.
class PictureObject : public RectPObject
{
public:
    explicit PictureObject(const ObjectAttributes &attributes = ObjectAttributes());
    PictureObject(const QRectF &plotRect, const QPicture &picture, const QRectF &sourceRect,
                  const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new PictureObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QRectF sourceRect;
    QPicture picture;
};
