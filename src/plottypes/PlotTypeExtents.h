#pragma once

#include "axes/AxisScalingDriver.h"

// The data steps of the plot types that the axis scaling asks for while it
// scales: the bins of a Histogram, the statistics of Box, Percentile and
// Summary Column plots, the variables of a Dot plot.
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
    // The dot variables as the variable counter.
    void countDotVariables(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work) override;
    // The summary values and error values per variable (SummaryStatistics).
    bool computeSummaryStatistics(const PlotSettings &s, const PlotDataSelection &sel,
                                  PlotRebuildWork &work) override;
};
