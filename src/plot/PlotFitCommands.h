#pragma once

class Plot;

// The Curve Fit menu's commands on a plot, through the installed
// PlotFitServices, and the upkeep of the fit records of its plotted
// columns.
namespace PlotFitCommands {

// "Curve Fit Selections" for a kind (beep without data); accepted with a
// change, the kind is computed for the plot's variables and what failed is
// removed; accepted, the plot is rebuilt.
void curveFit(Plot &plot, int kind);
// "Curve Fit Options"; accepted: the defaults of new plots, a rebuild with
// the fits recalculated.
void fitOptions(Plot &plot);
// The fit library dialog on the plot's library; accepted, the library
// becomes the program's (unless the plot keeps its data to itself), and the
// fits are computed again when the dialog asks.
void generalFitMenu(Plot &plot);
// One row per linear, regression and general fit in a new data window.
void exportAllFits(Plot &plot);
// The kinds of the records without results (every record's, cleared first,
// with clearFirst) computed again; when a run did something the records
// still without results are removed with their items.
void recomputeFits(Plot &plot, bool clearFirst);
// The records of the kind without results leave the plotted columns, with
// their items.
void removeUncomputedFitsOfKind(Plot &plot, int kind);

} // namespace PlotFitCommands
