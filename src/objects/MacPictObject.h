#pragma once

#include "objects/RectPObject.h"

#include <QByteArray>

// The bytes of a legacy PICT picture with the picture's own frame.
class MacPictObject : public RectPObject
{
public:
    explicit MacPictObject(const ObjectAttributes &attributes = ObjectAttributes());
    MacPictObject(const QRectF &plotRect, const QByteArray &pictBytes, const QRectF &pictureFrame,
                  const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new MacPictObject(*this); }
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    QRectF pictureFrame;
    QByteArray pictBytes;
};
