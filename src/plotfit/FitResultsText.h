#pragma once

#include <QString>

class GeneralFitTable;
class PlotDataSelection;
class PlotSettings;
class ZPTable;
struct ColumnCurveFit;
struct FitDataRef;

// What the results window and the clipboard show of one fit record: its
// results text and the table made from it.

// Tab-separated fields, one line per row, in the plot's equation-label
// format. A linear fit gives its extended statistics (fitted again from the
// variable's points), or only its equation and R when those cannot be had;
// the other regression kinds and general fits their equation and
// coefficients (fitEquationText) under the kind's equation template, which
// names norm(X) for the linear and exponential kinds on a Probability or XY
// Probability plot with a normal scale. forDisplay shortens a long general
// equation, for the window; the clipboard takes it whole. variable is the
// variable's number on the plot.
QString fitResultsText(PlotSettings &settings, const PlotDataSelection &selection, const GeneralFitTable &library,
                       int variable, const FitDataRef &ref, const ColumnCurveFit &fit, bool forDisplay);

// The table of a results text, one row a line and one cell a field, in the
// styles of FitResultsTable::styledDefaults in black and the equation
// labels' font (the corner as a line's statistics put it when linear), laid
// out at 72 dpi with the plot's label text options. Empty for an empty
// text.
ZPTable makeFitResultsTable(const PlotSettings &settings, const QString &text, bool linear);
