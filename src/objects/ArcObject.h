#pragma once

#include "objects/BoxFamilyObject.h"

// A quarter of an ellipse: the rectangle holds one quarter of the ellipse
// of twice its size, centred on the corner the quadrant names.
class ArcObject : public BoxFamilyObject
{
public:
    // Quadrants: which quarter of its ellipse the rectangle holds.
    enum Quadrant : qint32 { UpperRight = 0, LowerLeft = 1, UpperLeft = 2, LowerRight = 3 };

    explicit ArcObject(const ObjectAttributes &attributes = ObjectAttributes());
    ArcObject(const QRectF &plotRect, int quadrant, const ObjectAttributes &attributes);

    AbstractPObject *clone() const override { return new ArcObject(*this); }
    // Empty for a quadrant outside 0-3, which a damaged record may hold:
    // it is kept and written back as read, but draws nothing.
    BoxShape shapeIn(const QRectF &d, double w, double resolution) const override;
    QDataStream &write(QDataStream &out, int writeMode) const override;
    QDataStream &read(QDataStream &in) override;

    // The ellipse of which the device rectangle d holds the quadrant's
    // quarter, and the quarter's start angle in degrees counter-clockwise
    // from three o'clock; false for another quadrant.
    static bool arcGeometry(const QRectF &d, int quadrant, QRectF &ellipse, double &startAngle);

    // Any value is kept, as the readers keep it.
    void setQuadrant(int q) { quadrant = q; }

    qint32 quadrant = UpperRight;

protected:
    bool marksWithFrame() const override { return true; }
};
