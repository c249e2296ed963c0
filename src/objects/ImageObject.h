#pragma once

#include "objects/PictureFrameObject.h"

#include <QImage>

// A raster image (an opened image file, a pasted image) stretched into its
// rectangle.
class ImageObject : public PictureFrameObject
{
public:
    explicit ImageObject(const ObjectAttributes &attributes = ObjectAttributes());
    ImageObject(const QRectF &plotRect, const QImage &image, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new ImageObject(*this); }
    double contentAspect() const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    // The image's declared size is checked before it is decoded
    // (ImageStreamBounds).
    QDataStream &read(QDataStream &in) override;

    QImage image;

protected:
    bool drawsOpaque() const override { return true; }
    void drawContent(QPainter &painter, const QRectF &deviceRect, double resolution, int outputMode) const override;
};
