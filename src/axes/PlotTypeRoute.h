#pragma once

// Which extents step and which builder each plot type goes through when it
// is recalculated.

// The step that finds a plot's data extents and scales its axes.
enum class PlotExtentsStep {
    ColumnExtents,   // gatherAxisExtents with the route's mode, then auto-scaling
    CategoryAxes,    // scaleCategoryAxes
    PieData,         // gatherPieData
    FillData,        // gatherFillData, then auto-scaling
    None             // Text plots
};

enum class PlotBuilder {
    None,
    XY,
    Polar,
    HighLow,
    Bubble,
    Histogram,
    Box,
    Percentile,
    SummaryColumn,
    Dot,
    Probability,
    Stack,
    Column,
    Floating,
    Pie,
    Fill
};

// When a Dot plot is drawn over the type's own graphics.
enum class DotOverlay {
    Never,
    WhenNoColumnFlagged,   // Box and Percentile: overlay markers and no flagged column
    WhenAsked              // Summary Column: overlay markers
};

struct PlotTypeRoute
{
    PlotExtentsStep extents = PlotExtentsStep::ColumnExtents;
    int extentsMode = 1;   // of gatherAxisExtents
    PlotBuilder builder = PlotBuilder::None;
    DotOverlay overlay = DotOverlay::Never;
};

// The route of a plot type code; codes without a type of their own (0, 11,
// anything outside 1..29) take column extents in mode 1 and no builder.
PlotTypeRoute plotTypeRoute(int plotType);
// The builder's function name, as the builders are named.
const char *plotBuilderName(PlotBuilder builder);
