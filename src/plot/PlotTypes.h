#pragma once

#include "core/PlotTypeCodes.h"

class PlotSettings;

// What the plot types have in common.

// Slot 0 of every selection entry is the X column.
bool plotTypeTakesXVariables(int plotType);
// The types whose bars or slices can show their values (Add Values).
bool plotTypeAddsValues(int plotType);
// The types that can draw error bars.
bool plotTypeTakesErrorBars(int plotType);
// Double Y, Double X and Double XY: their frames never turn.
bool plotTypeIsDoubleAxis(int plotType);
// Double Y, Double XY, Double Y Column and Double Y Bar: a Y2 axis of their own.
bool plotTypeHasSecondY(int plotType);
// Box, Probability, Percentile, Dot and Summary Column: no X column.
bool plotTypeHasNoXColumn(int plotType);

// The plot draws its X axis vertically: the swap flag or a horizontal bar
// type, never for the types whose frames cannot turn.
bool plotAxesSwapped(const PlotSettings &settings);
// Whether an axis (X 0, Y 1, Y2 2, X2 3) shows data values for the type.
bool axisCarriesDataValues(int plotType, int axis);
