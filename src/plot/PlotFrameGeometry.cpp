#include "plot/PlotFrameGeometry.h"

void PlotFrameGeometry::defaultsForType(PlotFrameGeometry &geometry, int plotType)
{
    // The per-type layouts come with the frame computation; until then
    // every type starts from a new record.
    Q_UNUSED(plotType);
    geometry = PlotFrameGeometry();
}
