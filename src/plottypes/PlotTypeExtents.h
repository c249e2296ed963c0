#pragma once

#include "axes/AxisScalingDriver.h"

// The data steps of the plot types that the axis scaling asks for while it
// scales: the bins of a Histogram, the statistics of Box and Percentile
// plots.
class PlotTypeExtents : public PlotExtentsRoutines
{
public:
    // Bins over the work X range, starting from its interval count; writes
    // the bins in use, the largest stacked count as the work Y maximum and
    // the variable counter.
    void binHistogramData(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work) override;
    // Five values per box (BoxStatistics), the box count as the variable
    // counter and the flagged columns as the box legend count; the axis
    // extents are left alone.
    void computeBoxStatistics(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work) override;
    void computePercentileStatistics(const PlotSettings &s, const PlotDataSelection &sel,
                                     PlotRebuildWork &work) override;
};
