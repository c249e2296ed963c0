/*
 * Converts a Bezier curve to and from a point record, handing over anchors and control points as
 * one interleaved list, cut at MaxPoints on the way out.
 */
#include "files/CarbonBezierObject.h"

#include "objects/BezierObject.h"

Carbon_BezierObject::Carbon_BezierObject(const PlotObject &holder)
    : Carbon_PointsObject(holder, heldAs<BezierObject>(holder))
{
    if (const BezierObject *curve = heldAs<BezierObject>(holder))
        setPoints(curve->interleavedPoints(), MaxPoints);
}

PlotObject &Carbon_BezierObject::toPlotObject(PlotObject &holder) const
{
    auto *curve = makeRectObject<BezierObject>(holder);
    curve->setInterleavedPoints(usedPoints());
    return holder;
}
