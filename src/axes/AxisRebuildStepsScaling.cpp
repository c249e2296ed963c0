/*
 * Steps of a plot rebuild that take settings and selection from the host, keep their results in
 * the work data or the settings, and leave the computing to AxisAutoScale, the scaling driver and
 * CategoryScaling. gatherAxisExtents fills work.extents, which scaleAxesForPlot reads and
 * rewrites, so the gathering has to come first.
 */
#include "axes/AxisRebuildSteps.h"

#include "axes/AxisAutoScale.h"
#include "axes/AxisScalingDriver.h"
#include "axes/CategoryScaling.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

bool AxisRebuildSteps::gatherAxisExtents(PlotRebuildHost &host, PlotRebuildWork &work, int extentsMode)
{
    note(QStringLiteral("gatherAxisExtents %1").arg(extentsMode));
    const PlotSettings &s = host.settings();
    const bool absolute =
        s.plotType == PlotType::Polar && s.generalOptions.polarDataType == GeneralPlotOptions::XYPolarData;
    AxisAutoScale::gatherAxisExtents(host.selection(), work.rowCounts, extentsMode, work.extents, absolute);
    return false;
}

bool AxisRebuildSteps::scaleAxesForPlot(PlotRebuildHost &host, PlotRebuildWork &work, int mode, bool isTemplate)
{
    note(QStringLiteral("scaleAxesForPlot"));
    return ::scaleAxesForPlot(host.settings(), host.selection(), work, mode, isTemplate, extentsRoutines());
}

PlotExtentsRoutines &AxisRebuildSteps::extentsRoutines()
{
    // One instance serves all calls; the driver keeps a reference to it while it runs, so it must
    // outlive the call.
    static PlotExtentsRoutines none;
    return none;
}

bool AxisRebuildSteps::scaleCategoryAxes(PlotRebuildHost &host, PlotRebuildWork &work, int mode)
{
    note(QStringLiteral("scaleCategoryAxes"));
    return CategoryScaling::scaleCategoryAxes(host.settings(), host.selection(), work, mode);
}

void AxisRebuildSteps::clearCategoryData(PlotRebuildHost &host)
{
    note(QStringLiteral("clearCategoryData"));
    host.settings().categories.clear();
}
