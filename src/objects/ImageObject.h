#pragma once

#include "objects/RectPObject.h"

#include <QImage>

// A raster image stretched into its rectangle.
class ImageObject : public RectPObject
{
public:
    explicit ImageObject(const ObjectAttributes &attributes = ObjectAttributes());
    ImageObject(const QRectF &plotRect, const QImage &image, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new ImageObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QImage image;
};
