#pragma once

#include "files/CarbonShortFieldsObject.h"

// Kind 11, the plot area: bounds (0, 0, 0, 0), then its selected and hit
// elements and two zero fields. The plot area's geometry is the plot's
// frame, so the bounds are not used.
class Carbon_PlotObject : public Carbon_ShortFieldsObject
{
public:
    explicit Carbon_PlotObject(const Carbon_Object &header) : Carbon_ShortFieldsObject(header) {}
    explicit Carbon_PlotObject(const PlotObject &holder);

    PlotObject &toPlotObject(PlotObject &holder) const override;
};
