#pragma once

class PlotRebuildHost;
struct PlotRebuildWork;

// The legend of a plot: a group of the main group (subtype 7) holding a
// legend box and one entry per plotted variable (per category for Pie
// plots), and for the types with a second Y axis a second legend (subtype
// 8) for the variables drawn against Y2, or a Bubble plot's sizes. An
// entry's variable word names the variable whose sample it shows; the
// types drawn as bars or slices store it as variable - 99.
namespace PlotLegend {

// Builds both legends in mode 1, renews their texts in mode 3, follows the
// variables' colours in the other modes, and lays them out.
void makeLegend(PlotRebuildHost &host, PlotRebuildWork &work, int count, int mode, int mainGroup);

// Whether the entries of that type store variable - 99.
bool usesFillSamples(int plotType);

} // namespace PlotLegend
