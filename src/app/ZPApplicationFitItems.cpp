// The plot items that show the curve fits of data-window columns.

#include "app/ZPApplication.h"

void ZPApplication::removeFitItemsFromPlots(int dataWindowId, int itemId, int fitKind)
{
    Q_UNUSED(dataWindowId)
    Q_UNUSED(fitKind)
    if (itemId == -1)
        return;
    // Plot windows do not draw fit items of their own yet, so there is no
    // item to take out of a plot.
}
