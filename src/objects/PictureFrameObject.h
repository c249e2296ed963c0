#pragma once

#include "objects/RectPObject.h"

// The objects that show a picture stretched into their rectangle (images,
// recorded pictures, legacy pictures): filled behind and outlined like a
// box, the content drawn between the two, and a bounds mode that keeps the
// content's width-to-height ratio.
class PictureFrameObject : public RectPObject
{
public:
    PictureFrameObject(qint16 kind, const QRectF &plotRect, const ObjectAttributes &attributes);

    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;
    // The rectangle's bounds; KeepsAspect cuts the page rectangle to
    // contentAspect.
    QRectF bounds(const PObjectHost &plot, int mode) const override;

    // Width / height of the content; 1 when it has no size.
    virtual double contentAspect() const = 0;

protected:
    // The background mode under the content.
    virtual bool drawsOpaque() const { return false; }
    // The content stretched into the device rectangle, the painter saved
    // around the call. Content without a size draws nothing.
    virtual void drawContent(QPainter &painter, const QRectF &deviceRect, double resolution,
                             int outputMode) const = 0;

    // Width / height of a rectangle rounded to whole units, 1 for one that
    // is damaged or has no height.
    static double roundedAspect(const QRectF &r);
    // The rectangle has a finite, non-zero width and height.
    static bool hasArea(const QRectF &r);
};
