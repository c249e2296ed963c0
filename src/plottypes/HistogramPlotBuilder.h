#pragma once

struct PlotBuildContext;

// The builder of the Histogram: the bin counts of the variables as bars
// stacked from the last variable to the first, once over the whole axes
// frame (histograms take no axis breaks), with the counts as value labels
// when the plot shows values.
class HistogramPlotBuilder
{
public:
    // The fill pattern that means "no fill"; a histogram's bars are filled.
    static constexpr int NoFillPattern = 23;

    explicit HistogramPlotBuilder(PlotBuildContext &ctx) : m_ctx(ctx) {}

    // Always 0: a label that cannot be made stops the labels only.
    int build();

private:
    PlotBuildContext &m_ctx;
};
