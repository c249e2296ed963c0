#include "axes/AxisRebuildSteps.h"

// Until the frame drawing exists these steps keep the stand-ins' behaviour.

void AxisRebuildSteps::recordGrids(PlotRebuildHost &host, PlotRebuildWork &work)
{
    PlotRebuildSteps::recordGrids(host, work);
}

void AxisRebuildSteps::recordAxisLines(PlotRebuildHost &host, PlotRebuildWork &work)
{
    PlotRebuildSteps::recordAxisLines(host, work);
}
