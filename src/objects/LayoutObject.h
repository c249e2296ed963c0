#pragma once

#include "objects/RectPObject.h"

#include <QSizeF>

// A plot window placed on the layout page, named by its place in the
// application's plot-window list counted from the top (-1 none).
class LayoutObject : public RectPObject
{
public:
    explicit LayoutObject(const ObjectAttributes &attributes = ObjectAttributes());

    AbstractPObject *clone() const override { return new LayoutObject(*this); }
    // Writes version 2; reads versions 1 (whole-number sizes) and 2.
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // Bits of flags.
    enum Flag : qint16 { KeepsProportions = 0x1 };

    qint16 plotWindowNumber = -1;
    qint16 flags = 0;
    bool naturalSize = false;
    bool anchorIsPage = false;
    QSizeF offset;
    QSizeF frameSize;
    QSizeF pageSize;
};
