#pragma once

struct PlotDialogRequest;
struct PlotDialogAnswer;

// The plot dialogs the program has, behind the plot's dialog seam: Ruler &
// Grids, Save Layout, Set Plot Size, Set Plot View, Text Label Options and
// Variable Settings.
// The others say they are not implemented and answer false.
class AppPlotDialogs
{
public:
    static bool run(const PlotDialogRequest &request, PlotDialogAnswer &answer);
};
