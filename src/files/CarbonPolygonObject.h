#pragma once

#include "files/CarbonPointsObject.h"

// Kind 5, a polygon: its vertices and closed flag. The older releases hold
// at most 100 vertices; more are dropped on writing.
class Carbon_PolygonObject : public Carbon_PointsObject
{
public:
    static constexpr int MaxPoints = 100;

    explicit Carbon_PolygonObject(const Carbon_Object &header) : Carbon_PointsObject(header) {}
    explicit Carbon_PolygonObject(const PlotObject &holder);

    PlotObject &toPlotObject(PlotObject &holder) const override;
};
