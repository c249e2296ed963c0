#pragma once

#include "objects/PictureFrameObject.h"

#include <QByteArray>

// The bytes of a legacy QuickDraw picture, brought along by older
// documents, with the frame its header declares; drawn through the legacy
// picture renderer (LegacyPictureRenderer.h), without one by its fill and
// outline alone.
class MacPictObject : public PictureFrameObject
{
public:
    explicit MacPictObject(const ObjectAttributes &attributes = ObjectAttributes());
    MacPictObject(const QRectF &plotRect, const QByteArray &pictBytes, const QRectF &pictureFrame,
                  const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new MacPictObject(*this); }
    double contentAspect() const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    void setPict(const QByteArray &bytes, const QRectF &frame);

    QRectF pictureFrame;
    QByteArray pictBytes;

protected:
    // At scale 72 / resolution when printing, else 1.
    void drawContent(QPainter &painter, const QRectF &deviceRect, double resolution, int outputMode) const override;
};
