#pragma once

class PlotDataSelection;
class PlotSettings;

// What the menus and builders ask of a plot, from its settings and its data
// selection.
class PlotQueries
{
public:
    static bool takesXVariables(const PlotSettings &settings);
    static bool addValuesApplies(const PlotSettings &settings);
    static bool errorBarsApply(const PlotSettings &settings, const PlotDataSelection &selection);
    static bool overlayMarkersApplies(const PlotSettings &settings, const PlotDataSelection &selection);
    // Whether one of the plotted variables' error-bar records has a bar on.
    static bool hasErrorBars(const PlotSettings &settings, const PlotDataSelection &selection);
    // For an axis (X 0, Y 1, Y2 2, X2 3) that carries data values: the date
    // code of the first date/time column drawn against it, or its time code
    // (usesTimeCode set) when the column shows its values as times. False
    // (code 0, usesTimeCode false) when no such column exists.
    static bool dateColumnFormatForAxis(const PlotSettings &settings, const PlotDataSelection &selection, int axis,
                                        short &code, bool &usesTimeCode);
};
