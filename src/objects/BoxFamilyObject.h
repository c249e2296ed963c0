#pragma once

#include "objects/BoxShape.h"
#include "objects/RectPObject.h"

// The drawing objects defined by their rectangle alone (box, rounded box,
// oval, arc, legend box): one fill-and-outline routine over a shape that
// each kind builds in device pixels.
class BoxFamilyObject : public RectPObject
{
public:
    BoxFamilyObject(qint16 kind, const QRectF &plotRect, const ObjectAttributes &attributes);

    // Nothing for an empty or damaged rectangle; the selection mark over
    // bounds mode 0 on screen.
    void draw(QPainter &painter, PObjectHost &plot, double resolution, double textScale,
              const QRectF &pageRect, int selectionMode, bool onScreen, int outputMode,
              bool beingDrawn) override;

    // The kind's shape in the device rectangle d for a line width of w
    // pixels at a resolution; empty paths draw nothing.
    virtual BoxShape shapeIn(const QRectF &d, double w, double resolution) const = 0;

protected:
    // Whether an invisible outline shows dotted while the shape is drawn.
    virtual bool showsOutlineWhileDrawn() const { return true; }
    // The selection mark: the corner squares, or with the dashed frame.
    virtual bool marksWithFrame() const { return false; }
};
