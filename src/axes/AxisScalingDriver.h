#pragma once

class PlotDataSelection;
class PlotSettings;
struct PlotRebuildWork;

// The data steps of the plot types whose axes depend on more than the
// columns' extents. The bins of a histogram and the statistics of Box,
// Percentile, Dot and Summary Column plots are computed by their builders'
// code; until a subclass supplies them these leave the work data alone and
// succeed.
class PlotExtentsRoutines
{
public:
    virtual ~PlotExtentsRoutines();
    // Counts the bins over the work X range into the bin counts, writes the
    // bins in use into the settings, sets the work Y maximum to the largest
    // count and the variable counter.
    virtual void binHistogramData(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work);
    virtual void computeBoxStatistics(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work);
    virtual void computePercentileStatistics(const PlotSettings &s, const PlotDataSelection &sel,
                                             PlotRebuildWork &work);
    virtual void countDotVariables(const PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work);
    // Sets the work Y extent from the summary values; true on failure.
    virtual bool computeSummaryStatistics(const PlotSettings &s, const PlotDataSelection &sel,
                                          PlotRebuildWork &work);
};

// Scales the four axes of a plot from the gathered extents, by plot type:
// the user's limits, the log checks, breaks and links, histogram bins,
// polar and probability ranges. Writes the work limits and the axes.
// Returns true when the rebuild must stop (the message shown).
bool scaleAxesForPlot(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work, int mode,
                      bool isTemplate, PlotExtentsRoutines &routines);
