#include "axes/AxisRebuildSteps.h"

// Until the generated labels exist these steps keep the stand-ins' behaviour.

void AxisRebuildSteps::rememberGeneratedLabels(PlotRebuildHost &host)
{
    PlotRebuildSteps::rememberGeneratedLabels(host);
}

void AxisRebuildSteps::reseatAxisTitles(PlotRebuildHost &host)
{
    PlotRebuildSteps::reseatAxisTitles(host);
}

void AxisRebuildSteps::makePieLabel(PlotRebuildHost &host, int mode)
{
    PlotRebuildSteps::makePieLabel(host, mode);
}

void AxisRebuildSteps::makeTickLabels(PlotRebuildHost &host, PlotRebuildWork &work, int mode)
{
    PlotRebuildSteps::makeTickLabels(host, work, mode);
}

void AxisRebuildSteps::makeAxisTitles(PlotRebuildHost &host, int mode)
{
    PlotRebuildSteps::makeAxisTitles(host, mode);
}

void AxisRebuildSteps::makePlotTitle(PlotRebuildHost &host, int mode)
{
    PlotRebuildSteps::makePlotTitle(host, mode);
}

void AxisRebuildSteps::makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup)
{
    PlotRebuildSteps::makeLegend(host, work, count, mode, mainGroup);
}
