#pragma once

#include <QSize>
#include <QVector>

struct ObjectAttributes;
struct PlotFrameGeometry;

// The default frame geometry of each plot type, exactly 29 entries: entry i
// is the layout of plot type i + 1 on a screen whose available area has
// that size.
constexpr int PlotFrameDefaultCount = 29;
void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults, const QSize &availableSize);

// The layout window's drawing attributes for new objects: fill 0, pen
// pattern 1, fore colour 1, back colour 0, line width 0, no line (8).
void initLayoutObjectAttributes(ObjectAttributes &attributes);
