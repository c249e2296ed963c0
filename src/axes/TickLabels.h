#pragma once

#include <QPointF>
#include <QString>

class Axis;
class LabelFormat;
class PlotRebuildHost;
class PlotSettings;

// The numbers, dates, category names and percentages along a plot's axes:
// one generated label per labelled tick, in one group of the main group per
// axis (X 4, Y 5, Y2 6, X2 12), so that an axis's labels move and restyle
// together. A run starts with an empty label at its start and ends with one
// at its end so that the group spans the axis.
namespace TickLabels {

// Value types of a label text.
constexpr int TextValue = 1;
constexpr int DateValue = 2;
constexpr int NumberValue = 3;

// Labels every axis of the plot that shows them; nothing for Pie and Text.
void makeTickLabels(PlotRebuildHost &host, int mode);

// Where an axis's first label goes by default (internal units), for a
// default-offset side code (1 left, 2 bottom, 3 right, 4 top, 5 centre);
// the alignment it implies is written into the working style.
QPointF defaultTickLabelOffset(PlotRebuildHost &host, int sideCode, int style);

// The text of a tick value on an axis (X 0, Y 1, Y2 2, X2 3).
QString tickLabelText(PlotRebuildHost &host, int axisId, int valueType, bool logarithmic,
                      const LabelFormat &format, double value);

// The automatic label interval for a count of candidate ticks.
int automaticInterval(int count);

} // namespace TickLabels
