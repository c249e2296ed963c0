#include "plottypes/PlotTypeExtents.h"

#include "axes/PlotRebuildWork.h"
#include "plot/PlotSettings.h"
#include "plottypes/BoxStatistics.h"
#include "plottypes/DotPlotBuilder.h"
#include "plottypes/HistogramBinning.h"
#include "plottypes/SummaryStatistics.h"

void PlotTypeExtents::binHistogramData(PlotSettings &s, const PlotDataSelection &sel, PlotRebuildWork &work)
{
    const ALimits &x = work.extents.x;
    const HistogramBinning::Result r =
        HistogramBinning::bin(s, sel, work.rowCounts, x.minimum, x.maximum, x.intervalCount, work.binCounts);
    s.generalOptions.binsInUse = qint16(r.binsInUse);
    work.extents.y.maximum = r.largestCount;
    work.variableCounter = r.variableCount;
}

void PlotTypeExtents::computeBoxStatistics(const PlotSettings &, const PlotDataSelection &sel, PlotRebuildWork &work)
{
    BoxStatistics::compute(sel, work, BoxStatistics::Kind::Box);
}

void PlotTypeExtents::computePercentileStatistics(const PlotSettings &, const PlotDataSelection &sel,
                                                  PlotRebuildWork &work)
{
    BoxStatistics::compute(sel, work, BoxStatistics::Kind::Percentile);
}

void PlotTypeExtents::countDotVariables(const PlotSettings &, const PlotDataSelection &sel, PlotRebuildWork &work)
{
    work.variableCounter = DotPlotBuilder::countDotVariables(sel);
}

bool PlotTypeExtents::computeSummaryStatistics(const PlotSettings &s, const PlotDataSelection &sel,
                                               PlotRebuildWork &work)
{
    return SummaryStatistics::compute(s, sel, work);
}
