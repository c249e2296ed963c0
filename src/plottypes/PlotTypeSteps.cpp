#include "plottypes/PlotTypeSteps.h"

#include "plottypes/BoxPlotBuilder.h"
#include "plottypes/ColumnPlotBuilder.h"
#include "plottypes/DotPlotBuilder.h"
#include "plottypes/SummaryColumnPlotBuilder.h"
#include "plottypes/FillPlotBuilder.h"
#include "plottypes/FillPlotData.h"
#include "plottypes/FloatingPlotBuilder.h"
#include "plottypes/StackPlotBuilder.h"
#include "plottypes/BubbleLegendValues.h"
#include "plottypes/BubblePlotBuilder.h"
#include "plottypes/HighLowPlotBuilder.h"
#include "plottypes/HistogramPlotBuilder.h"
#include "plottypes/PiePlotBuilder.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PolarPlotBuilder.h"
#include "plottypes/ProbabilityPlotBuilder.h"
#include "plottypes/XYPlotBuilder.h"

void PlotTypeSteps::runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                               int mode)
{
    PlotBuildContext ctx(host, work);
    switch (builder) {
    case PlotBuilder::XY:
        XYPlotBuilder(ctx).build();
        break;
    case PlotBuilder::Histogram:
        HistogramPlotBuilder(ctx).build();
        break;
    case PlotBuilder::Box: BoxPlotBuilder(ctx).buildBoxPlot(); break;
    case PlotBuilder::Percentile: BoxPlotBuilder(ctx).buildPercentilePlot(); break;
    case PlotBuilder::Polar: PolarPlotBuilder(ctx).build(); break;
    case PlotBuilder::Probability:
        ProbabilityPlotBuilder(ctx).build();
        break;
    case PlotBuilder::Pie:
        PiePlot::buildPiePlot(ctx, mode);
        break;
    case PlotBuilder::Column:
        ColumnPlotBuilder(ctx).build();
        break;
    case PlotBuilder::Fill: FillPlotBuilder(ctx).build(); break;
    case PlotBuilder::HighLow: HighLowPlotBuilder(ctx).build(); break;
    case PlotBuilder::Bubble: BubblePlotBuilder(ctx).build(); break;
    case PlotBuilder::Stack: StackPlotBuilder(ctx).buildStackPlot(); break;
    case PlotBuilder::Floating: FloatingPlotBuilder(ctx).buildFloatingPlot(); break;
    case PlotBuilder::Dot: DotPlotBuilder(ctx).buildDotPlot(overlay); break;
    case PlotBuilder::SummaryColumn: SummaryColumnPlotBuilder(ctx).buildSummaryColumnPlot(); break;
    default:
        // The other types have no builder yet and draw nothing.
        AxisRebuildSteps::runBuilder(host, work, builder, overlay, mode);
        break;
    }
}

bool PlotTypeSteps::gatherPieData(PlotRebuildHost &host, PlotRebuildWork &work, int mode)
{
    PlotBuildContext ctx(host, work);
    return PiePlot::gatherPieData(ctx, mode);
}

bool PlotTypeSteps::gatherFillData(PlotRebuildHost &host, PlotRebuildWork &work)
{
    note(QStringLiteral("gatherFillData"));
    return FillPlotData::fillPlotExtents(host.selection(), work);
}

void PlotTypeSteps::computeBubbleLegendValues(PlotRebuildHost &host, PlotRebuildWork &)
{
    BubbleLegendValues::compute(host.settings().axes.y2Axis, host.state().bubbleLegendValues);
}
