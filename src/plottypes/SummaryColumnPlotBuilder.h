#pragma once

#include <QRectF>

struct PlotBuildContext;

// The builder of the Summary Column plot (type 25): one column per
// variable side by side along X, rising or falling from the Y axis's base
// value to the variable's summary value, with value labels and a Y error
// bar whose half lengths the scaling computed (SummaryStatistics). A
// variable of the "Line" fill pattern shows a marker at its value instead
// of a column. Drawn once per Y part when the Y axis is broken, the second
// part from its own base.
class SummaryColumnPlotBuilder
{
public:
    static constexpr int LinePattern = 23;
    static constexpr int MaxVariables = 99;

    explicit SummaryColumnPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // The stop flag: 1 when there is no variable.
    int buildSummaryColumnPlot();

private:
    int drawSummaryColumns(const QRectF &frame, int count, double base);

    PlotBuildContext &m_ctx;
};
