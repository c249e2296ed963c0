#pragma once

// The Gallery's plot-creation commands. Each answers true when no plot was
// made or changed.
//
// The variable selection dialog and the plot building behind them are not
// there yet: both say the command is not implemented and make nothing.

// A plot of the type from the data the user chooses: a new plot window, the
// front plot's data replaced (mayReuse with fromFrontPlot), or a copy of the
// template plot. frontPlotId is -1 without a front plot window.
bool newPlotFromData(int plotType, int &frontPlotId, bool mayReuse, bool fromFrontPlot, bool isTemplate,
                     bool useOwnData);
// A new Function plot (plotId -1), or the front Function plot edited.
bool newFunctionPlot(int &plotId);
