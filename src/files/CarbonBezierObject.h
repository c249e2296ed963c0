#pragma once

#include "files/CarbonPointsObject.h"

// Kind 7, a Bezier curve: its points in triples (incoming control point,
// anchor, outgoing control point), closed flag 0. The older releases hold
// at most 99 points (33 anchors); more are dropped on writing. A count that
// is not a multiple of 3 gives a curve without points.
class Carbon_BezierObject : public Carbon_PointsObject
{
public:
    static constexpr int MaxPoints = 99;

    explicit Carbon_BezierObject(const Carbon_Object &header) : Carbon_PointsObject(header) {}
    explicit Carbon_BezierObject(const PlotObject &holder);

    PlotObject &toPlotObject(PlotObject &holder) const override;
};
