#pragma once

#include "plot/PlotRebuildFlags.h"

class Plot;

// Rebuilds a plot widget with the program's full set of steps; non-zero
// when the recalculation failed or was refused.
int recalculatePlotWidget(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags);
// Makes every plot's rebuild run recalculatePlotWidget, and its fit
// commands the program's dialogs and fit runs.
void installPlotRecalculation();
