#pragma once

struct PlotDialogRequest;
struct PlotDialogAnswer;
class PlotSettings;

// The plot dialogs the program has, behind the plot's dialog seam: Axis
// Options, Ruler & Grids, Save Layout, Set Plot Size, Set Plot View, Text
// Label Options, Variable Settings, Plot Options, the two label number
// formats, Error Bars, Edit Arrowheads and Edit Color Palette, and the
// item editors: Edit String, Edit Table and a layout item's Plot Size.
// The others say they are not implemented and answer false.
class AppPlotDialogs
{
public:
    static bool run(const PlotDialogRequest &request, PlotDialogAnswer &answer);
    // Plot Options on the defaults of new plots, with no plot to preview on;
    // true when accepted.
    static bool runDefaultPlotOptions(PlotSettings &defaults);
};
