#pragma once

class Axis;
class ALink;
class Plot;
class VariableSettings;
struct ScriptAxisOptions;
struct ScriptFitOptions;
struct ScriptVariableOptions;

// The style options of a plot script applied to a plot the run builds:
// only values whose given bit is set change the plot; everything else
// stays as the template made it. The options come from the interpreter
// state (plotScriptState()) as it stands at the call.

// Bits of the scriptFlags the run hands on to the recalculation.
namespace ScriptRunFlag {
enum : int {
    ScriptApplied = 1 << 0,   // set by every applyScriptPlotOptions
    FitsRequested = 1 << 1    // a variable asked for a curve fit
};
} // namespace ScriptRunFlag

// Everything, in this order: the axis defaults (set_axis_options_defaults)
// and the variable defaults (set_variable_settings_defaults) when asked;
// bubbles; the histogram word; the frame options of axis record 0; the four
// axes with their links (none for Double Y, Double XY, Double Y Column,
// Double Y Bar and Bubble on Y2, none for Double X and Double XY on X2;
// custom links refused on Polar Y2 and on the X2 of the category types and
// of normal-quantile probability plots); the saved limits refreshed from
// the axes when any axis gave its limits; the two colour-follow flags; the
// 99 variables; the fits. Sets ScriptApplied in scriptFlags, and
// FitsRequested when a variable asks for a fit.
void applyScriptPlotOptions(Plot &plot, int &scriptFlags);

// One axis record on its axis. link is null for an axis without one; a
// custom link (C bit 24) applies only when allowed. limitsGiven is set when
// the record fixed both limits. A record that names no break option leaves
// the axis's break alone; one that does switches the break on only with
// show_break yes and a sound omitted range.
void applyScriptAxisOptions(const ScriptAxisOptions &options, Axis &axis, ALink *link, bool customLinkAllowed,
                            bool &limitsGiven);

// One variable's look; a record without given bits changes nothing. The
// follow flags then give the drop lines and the fit curve the variable's
// colour.
void applyScriptVariableOptions(VariableSettings &settings, const ScriptVariableOptions &options,
                                bool fitColourFollows, bool dropColourFollows);

// The fits asked for variable (0-based): the standard kinds in their order,
// then the general fits the plot's fit library holds.
void applyScriptFitOptions(Plot &plot, int variable, const ScriptFitOptions &options, int &scriptFlags);

// One fit of a kind on the column of plotted variable (0-based): updated
// when the column has one of that kind, else appended. A variable the plot
// does not have, a window that is gone or a column past its window's end
// changes nothing.
void addScriptCurveFit(Plot &plot, int variable, int kind, double value);

// The axis titles the script gives, on the plot's axis-title labels (after
// the plot has been recalculated); a missing label is passed over.
void applyScriptAxisTitles(Plot &plot);
