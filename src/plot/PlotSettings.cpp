#include "plot/PlotSettings.h"

PlotSettings::PlotSettings(int plotType)
    : plotType(plotType)
{
}

void PlotSettings::resetToDefaults()
{
    *this = PlotSettings(plotType);
}
