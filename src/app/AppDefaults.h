#pragma once

#include <QVector>

struct ObjectAttributes;
struct PlotFrameGeometry;

// The default frame geometry of each plot type 0 to 28: exactly 29 entries.
constexpr int PlotFrameDefaultCount = 29;
void initPlotFrameDefaults(QVector<PlotFrameGeometry> &defaults);

// The layout window's drawing attributes for new objects: fill 0, pen
// pattern 1, fore colour 1, back colour 0, line width 0, no line (8).
void initLayoutObjectAttributes(ObjectAttributes &attributes);
