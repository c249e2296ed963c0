#include "axes/PlotTypeRoute.h"

PlotTypeRoute plotTypeRoute(int t)
{
    using E = PlotExtentsStep;
    using B = PlotBuilder;
    switch (t) {
    case 1: case 2: case 13: case 20: case 21:
        return {E::ColumnExtents, 2, B::XY, DotOverlay::Never};
    case 7:
        return {E::ColumnExtents, 3, B::XY, DotOverlay::Never};
    case 18:
        return {E::ColumnExtents, 4, B::XY, DotOverlay::Never};
    case 19:
        return {E::ColumnExtents, 5, B::XY, DotOverlay::Never};
    case 8:
        return {E::ColumnExtents, 2, B::Polar, DotOverlay::Never};
    case 17:
        return {E::ColumnExtents, 2, B::HighLow, DotOverlay::Never};
    case 29:
        return {E::ColumnExtents, 3, B::Bubble, DotOverlay::Never};
    case 3:
        return {E::ColumnExtents, 1, B::Histogram, DotOverlay::Never};
    case 4:
        return {E::ColumnExtents, 1, B::Box, DotOverlay::WhenNoColumnFlagged};
    case 12:
        return {E::ColumnExtents, 1, B::Percentile, DotOverlay::WhenNoColumnFlagged};
    case 25:
        return {E::ColumnExtents, 1, B::SummaryColumn, DotOverlay::WhenAsked};
    case 24:
        return {E::ColumnExtents, 1, B::Dot, DotOverlay::Never};
    case 5:
        return {E::ColumnExtents, 1, B::Probability, DotOverlay::Never};
    case 9: case 15:
        return {E::CategoryAxes, 0, B::Stack, DotOverlay::Never};
    case 10: case 14: case 22: case 23:
        return {E::CategoryAxes, 0, B::Column, DotOverlay::Never};
    case 26: case 27:
        return {E::CategoryAxes, 0, B::Floating, DotOverlay::Never};
    case 6:
        return {E::PieData, 0, B::Pie, DotOverlay::Never};
    case 28:
        return {E::FillData, 0, B::Fill, DotOverlay::Never};
    case 16:
        return {E::None, 0, B::None, DotOverlay::Never};
    default:
        return {E::ColumnExtents, 1, B::None, DotOverlay::Never};
    }
}

const char *plotBuilderName(PlotBuilder b)
{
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
    case PlotBuilder::None: break;
    }
    return "";
}
