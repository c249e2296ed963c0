#pragma once

#include <QSize>
#include <QVector>

struct PlotFrameGeometry;

// The default frame geometry of each plot type, exactly 29 entries: entry i
// is the layout of plot type i + 1 on a screen whose available area has
// that size.
constexpr int PlotFrameDefaultCount = 29;
void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults, const QSize &availableSize);
