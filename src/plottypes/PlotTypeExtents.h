#pragma once

#include "axes/AxisScalingDriver.h"

// The data steps of the plot types that the axis scaling asks for while it
// scales: the bins of a Histogram.
class PlotTypeExtents : public PlotExtentsRoutines
{
public:
    // Bins over the work X range, starting from its interval count; writes
    // the bins in use, the largest stacked count as the work Y maximum and
    // the variable counter.
    void binHistogramData(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work) override;
};
