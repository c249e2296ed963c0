#pragma once

#include "axes/PlotRebuildSteps.h"

class PlotExtentsRoutines;

// The program's recalculation steps for the axes and the frame: extents
// and axis scaling with category data, the recorded grids and axis lines,
// and the generated labels (tick labels, titles, legend). The plot-type
// builders come on top of these (src/plottypes). The bodies lie in three
// files, one per concern: scaling, frame drawing and labels.
class AxisRebuildSteps : public PlotRebuildSteps
{
public:
    using PlotRebuildSteps::PlotRebuildSteps;

    // Extents, axis scaling and category data (AxisRebuildStepsScaling.cpp).
    bool gatherAxisExtents(PlotRebuildHost &host, PlotRebuildWork &work, int extentsMode) override;
    bool scaleAxesForPlot(PlotRebuildHost &host, PlotRebuildWork &work, int mode, bool isTemplate) override;
    bool scaleCategoryAxes(PlotRebuildHost &host, PlotRebuildWork &work, int mode) override;
    void clearCategoryData(PlotRebuildHost &host) override;

    // Grids and axis lines (AxisRebuildStepsFrame.cpp).
    void recordGrids(PlotRebuildHost &host, PlotRebuildWork &work) override;
    void recordAxisLines(PlotRebuildHost &host, PlotRebuildWork &work) override;

    // Generated labels (AxisRebuildStepsLabels.cpp).
    void rememberGeneratedLabels(PlotRebuildHost &host, int mode) override;
    void reseatAxisTitles(PlotRebuildHost &host) override;
    void makePieLabel(PlotRebuildHost &host, int mode) override;
    void makeTickLabels(PlotRebuildHost &host, PlotRebuildWork &work, int mode) override;
    void makeAxisTitles(PlotRebuildHost &host, int mode) override;
    void makePlotTitle(PlotRebuildHost &host, int mode) override;
    void makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup) override;

protected:
    // The plot types' own data steps that scaling calls (histogram bins,
    // box statistics); these steps have none and leave the work alone.
    virtual PlotExtentsRoutines &extentsRoutines();
};
