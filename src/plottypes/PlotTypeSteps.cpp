#include "plottypes/PlotTypeSteps.h"

void PlotTypeSteps::runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                               int mode)
{
    // No builder exists yet: every type draws nothing.
    AxisRebuildSteps::runBuilder(host, work, builder, overlay, mode);
}
