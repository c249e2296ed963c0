#include "plottypes/PlotWidgetRecalculation.h"

#include "axes/PlotRecalculation.h"
#include "plot/Plot.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

int recalculatePlotWidget(Plot &plot, int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags)
{
    PlotWidgetRebuildHost host(plot);
    PlotTypeSteps steps;
    RecalcOptions options;
    options.setFlag(RecalcOption::RecalcFits, recalcFits);
    options.setFlag(RecalcOption::NoTitle, noTitle);
    options.setFlag(RecalcOption::IsTemplate, isTemplate);
    return recalculatePlot(host, steps, mode, options, scriptFlags) ? 1 : 0;
}

void installPlotRecalculation()
{
    Plot::setRecalculator(&recalculatePlotWidget);
}
