/*
 * Resizes the caller's list first, so every plot type, numbered from 1, has an entry.
 */
#include "app/AppDefaults.h"

#include "plot/PlotFrameGeometry.h"

void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults, const QSize &availableSize)
{
    defaults.resize(PlotFrameDefaultCount);
    for (int i = 0; i < PlotFrameDefaultCount; ++i)
        defaults[i].defaultsForType(i + 1, availableSize);
}
