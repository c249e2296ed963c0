#pragma once

struct PlotDialogRequest;
struct PlotDialogAnswer;

// The plot dialogs the program has, behind the plot's dialog seam: Axis
// Options, Ruler & Grids, Save Layout, Set Plot Size, Set Plot View and Text
// Label Options.
// The others say they are not implemented and answer false.
class AppPlotDialogs
{
public:
    static bool run(const PlotDialogRequest &request, PlotDialogAnswer &answer);
};
