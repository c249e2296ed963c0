/*
 * Decides, from a plot type code alone, how a plot is recalculated: which step finds its extents,
 * in which mode, which builder draws it and whether dots may be laid over the result. It is a pure
 * lookup without state, and plotBuilderName turns the chosen builder into a function name.
 */
#include "axes/PlotTypeRoute.h"

#include "plot/PlotTypes.h"

PlotTypeRoute plotTypeRoute(int t)
{
    using E = PlotExtentsStep;
    using B = PlotBuilder;
    using namespace PlotType;
    switch (t) {
    // The line and scatter types share the XY builder and differ in the extents mode: 2 here, 3
    // for Double Y, 4 for Double X and 5 for both.
    case Line: case Scatter: case XYProbability: case Step: case Function:
        return {E::ColumnExtents, 2, B::XY, DotOverlay::Never};
    case DoubleY:
        return {E::ColumnExtents, 3, B::XY, DotOverlay::Never};
    case DoubleX:
        return {E::ColumnExtents, 4, B::XY, DotOverlay::Never};
    case DoubleXY:
        return {E::ColumnExtents, 5, B::XY, DotOverlay::Never};
    case Polar:
        return {E::ColumnExtents, 2, B::Polar, DotOverlay::Never};
    case HighLow:
        return {E::ColumnExtents, 2, B::HighLow, DotOverlay::Never};
    case Bubble:
        return {E::ColumnExtents, 3, B::Bubble, DotOverlay::Never};
    case Histogram:
        return {E::ColumnExtents, 1, B::Histogram, DotOverlay::Never};
    case Box:
        // Overlay values name a condition; the route itself does not test markers or column flags.
        return {E::ColumnExtents, 1, B::Box, DotOverlay::WhenNoColumnFlagged};
    case Percentile:
        return {E::ColumnExtents, 1, B::Percentile, DotOverlay::WhenNoColumnFlagged};
    case SummaryColumn:
        return {E::ColumnExtents, 1, B::SummaryColumn, DotOverlay::WhenAsked};
    case Dot:
        return {E::ColumnExtents, 1, B::Dot, DotOverlay::Never};
    case Probability:
        return {E::ColumnExtents, 1, B::Probability, DotOverlay::Never};
    // Routes without the ColumnExtents step carry mode 0, since the mode is an argument of
    // gatherAxisExtents and that step is not taken.
    case StackColumn: case StackBar:
        return {E::CategoryAxes, 0, B::Stack, DotOverlay::Never};
    case Column: case HorizontalBar: case DoubleYColumn: case DoubleYBar:
        return {E::CategoryAxes, 0, B::Column, DotOverlay::Never};
    case FloatingColumn: case FloatingBar:
        return {E::CategoryAxes, 0, B::Floating, DotOverlay::Never};
    case Pie:
        return {E::PieData, 0, B::Pie, DotOverlay::Never};
    case Fill:
        return {E::FillData, 0, B::Fill, DotOverlay::Never};
    case Text:
        return {E::None, 0, B::None, DotOverlay::Never};
    // Unknown codes still get a usable route, with extents in mode 1 and nothing to build.
    default:
        return {E::ColumnExtents, 1, B::None, DotOverlay::Never};
    }
}

const char *plotBuilderName(PlotBuilder b)
{
    // There is no default case, so a compiler that checks enum switches can report a builder added
    // without a name.
    switch (b) {
    case PlotBuilder::XY: return "buildXYPlot";
    case PlotBuilder::Polar: return "buildPolarPlot";
    case PlotBuilder::HighLow: return "buildHighLowPlot";
    case PlotBuilder::Bubble: return "buildBubblePlot";
    case PlotBuilder::Histogram: return "buildHistogramPlot";
    case PlotBuilder::Box: return "buildBoxPlot";
    case PlotBuilder::Percentile: return "buildPercentilePlot";
    case PlotBuilder::SummaryColumn: return "buildSummaryColumnPlot";
    case PlotBuilder::Dot: return "buildDotPlot";
    case PlotBuilder::Probability: return "buildProbabilityPlot";
    case PlotBuilder::Stack: return "buildStackPlot";
    case PlotBuilder::Column: return "buildColumnPlot";
    case PlotBuilder::Floating: return "buildFloatingPlot";
    case PlotBuilder::Pie: return "buildPiePlot";
    case PlotBuilder::Fill: return "buildFillPlot";
    // Leaves the switch for the empty string below, so callers never receive a null pointer.
    case PlotBuilder::None: break;
    }
    return "";
}
