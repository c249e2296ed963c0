/*
 * Hands the host's display list and settings to the recorders of the grids, ticks and axis lines.
 */
#include "axes/AxisRebuildSteps.h"

#include "axes/AxisGridRecorder.h"
#include "axes/AxisLineRecorder.h"
#include "axes/AxisTickRecorder.h"
#include "axes/PlotRebuildHost.h"
#include "plot/PlotRebuildState.h"

void AxisRebuildSteps::recordGrids(PlotRebuildHost &host, PlotRebuildWork &)
{
    AxisGridRecorder::drawGrids(host.state().displayList, host.settings(), host.palette());
}

void AxisRebuildSteps::recordAxisLines(PlotRebuildHost &host, PlotRebuildWork &)
{
    PlotDisplayList &list = host.state().displayList;
    // Recorded ahead of the axis lines, so that the lines are drawn over what this call adds.
    AxisTickRecorder::drawAxes(list, host.settings());
    AxisLineRecorder::drawAxisLines(list, host.settings());
}
