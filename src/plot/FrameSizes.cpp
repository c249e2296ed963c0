/*
 * Converts frame measures to inches or centimetres for display. The public functions differ only
 * in the divisor they choose, 72 for points and 100 for hundredths of an inch; the overloads pass
 * each point, size or whole set down to the conversion of a single number.
 */
#include "plot/FrameSizes.h"

namespace {

double inUnits(double v, double divisor, bool centimetres)
{
    // With divisor 72, 144 becomes 2 inches, or 5.08 centimetres.
    const double inches = v / divisor;
    return centimetres ? inches * 2.54 : inches;
}

QPointF inUnits(const QPointF &p, double divisor, bool centimetres)
{
    return QPointF(inUnits(p.x(), divisor, centimetres), inUnits(p.y(), divisor, centimetres));
}

QSizeF inUnits(const QSizeF &s, double divisor, bool centimetres)
{
    return QSizeF(inUnits(s.width(), divisor, centimetres), inUnits(s.height(), divisor, centimetres));
}

FrameSizes inUnits(const FrameSizes &s, double divisor, bool centimetres)
{
    return {inUnits(s.origin, divisor, centimetres), inUnits(s.axisSize, divisor, centimetres),
            inUnits(s.frameSize, divisor, centimetres)};
}

} // namespace

QPointF pageOffsetInUnits(const QRectF &rect, bool centimetres)
{
    return inUnits(rect.topLeft(), 72.0, centimetres);
}

FrameSizes geometrySizesInUnits(const FrameSizes &hundredths, bool centimetres)
{
    return inUnits(hundredths, 100.0, centimetres);
}

FrameSizes pointSizesInUnits(const FrameSizes &points, bool centimetres)
{
    return inUnits(points, 72.0, centimetres);
}
