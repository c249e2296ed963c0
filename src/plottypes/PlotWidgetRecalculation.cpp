#include "plottypes/PlotWidgetRecalculation.h"

#include "axes/PlotRecalculation.h"
#include "plot/Plot.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetFitServices.h"
#include "plottypes/PlotWidgetRebuildHost.h"

int recalculatePlotWidget(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    PlotWidgetRebuildHost host(plot);
    PlotTypeSteps steps;
    const bool failed = recalculatePlot(host, steps, mode, flags, scriptFlags);
    // A failed rebuild may have changed the items and limits too.
    plot.redrawPage();
    return failed ? 1 : 0;
}

void installPlotRecalculation()
{
    Plot::setRecalculator(&recalculatePlotWidget);
    // The fit commands' dialogs and runs come with the recalculation.
    PlotWidgetFitServices::install();
}
