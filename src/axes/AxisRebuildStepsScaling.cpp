#include "axes/AxisRebuildSteps.h"

// Until the axis scaling exists these steps keep the stand-ins' behaviour.

bool AxisRebuildSteps::gatherAxisExtents(PlotRebuildHost &host, PlotRebuildWork &work, int extentsMode)
{
    return PlotRebuildSteps::gatherAxisExtents(host, work, extentsMode);
}

bool AxisRebuildSteps::scaleAxesForPlot(PlotRebuildHost &host, PlotRebuildWork &work, int mode, bool isTemplate)
{
    return PlotRebuildSteps::scaleAxesForPlot(host, work, mode, isTemplate);
}

bool AxisRebuildSteps::scaleCategoryAxes(PlotRebuildHost &host, PlotRebuildWork &work, int mode)
{
    return PlotRebuildSteps::scaleCategoryAxes(host, work, mode);
}

void AxisRebuildSteps::clearCategoryData(PlotRebuildHost &host)
{
    PlotRebuildSteps::clearCategoryData(host);
}
