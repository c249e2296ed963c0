#pragma once

#include <QRectF>

struct PlotBuildContext;

// The builder of Stack Column and Stack Bar: for each category one column
// of the variables' values stacked, the positive values up from 0 and the
// negative ones down from 0, each sign on its own running sum. The last
// variable lies next to the zero line, the first furthest from it; a
// category without a value for a variable counts as 0 there. Stack Bar
// draws the same picture turned a quarter.
class StackPlotBuilder
{
public:
    explicit StackPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Draws every axis-break segment of the frame (X and Y only). Always 0:
    // a value label that cannot be made stops only the labels of its run.
    int buildStackPlot();

    // One segment: the columns of the categories from X min up to, not
    // including, X max. Sets the counter to the number of variables.
    int drawStackBars(const QRectF &frame, int &counter);

private:
    int drawStackSegments();

    PlotBuildContext &m_ctx;
};
