/*
 * Passes each label step on to the routines that build the labels, adding only the main group,
 * looked up in the host's items at each call that needs it, and the emptying of the label layout.
 */
#include "axes/AxisRebuildSteps.h"

#include "axes/GeneratedLabels.h"
#include "axes/PlotLegend.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotTitles.h"
#include "axes/TickLabels.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"

void AxisRebuildSteps::rememberGeneratedLabels(PlotRebuildHost &host, int mode)
{
    GeneratedLabels::captureGeneratedLabels(host, mode, host.items().findMainGroup());
}

void AxisRebuildSteps::reseatAxisTitles(PlotRebuildHost &host)
{
    PlotTitles::reseatAxisTitles(host);
}

void AxisRebuildSteps::makePieLabel(PlotRebuildHost &host, int mode)
{
    // Only mode 1 empties the layout, and it must do so before the label is made; other modes keep
    // the entries already there.
    if (mode == 1)
        host.state().labelLayout.clear();
    PlotTitles::makePieLabel(host, host.items().findMainGroup());
}

void AxisRebuildSteps::makeTickLabels(PlotRebuildHost &host, PlotRebuildWork &, int mode)
{
    TickLabels::makeTickLabels(host, mode);
}

void AxisRebuildSteps::makeAxisTitles(PlotRebuildHost &host, int mode)
{
    PlotTitles::makeAxisTitles(host, mode);
}

void AxisRebuildSteps::makePlotTitle(PlotRebuildHost &host, int mode)
{
    PlotTitles::makePlotTitle(host, host.items().findMainGroup(), mode);
}

void AxisRebuildSteps::makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup)
{
    // The main group comes from the caller here and is not looked up again.
    PlotLegend::makeLegend(host, work, count, mode, mainGroup);
}
