#pragma once

#include <QPointF>

#include <functional>

class PlotDisplayList;
class PlotSettings;
class Worksheet;
class VariableSettings;

// The curve fits attached to a variable's column, drawn in the variable's
// fit style as one graphic group: each fit's computed points joined in
// order. The builder says how a data point falls into the frame: map
// places (x, y) and answers whether a coordinate had to be clamped.
using FitPointMap = std::function<bool(double x, double y, QPointF &placed)>;

// straightLines: a linear fit (kind 0) whose first and last points both
// place unclamped is recorded as those two points alone, which is the same
// line on axes that map linearly. Nothing when the column holds no fits.
void drawFittedCurves(PlotDisplayList &list, const PlotSettings &settings, const Worksheet &sheet, int column,
                      const VariableSettings &variable, bool straightLines, const FitPointMap &map);
