#pragma once

class PlotItemList;
class PlotRebuildHost;
class PlotSettings;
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

// A legend box from the plot's legend-box look at the head of the group;
// true when it could not be added.
bool addLegendBox(PlotRebuildHost &host, int group);
// The group's legend box sized to its entries (page bounds grown by 8, 5,
// 5 and 3 points); a group without entries is deleted when asked.
void fitLegendBoxOfGroup(PlotItemList &items, int group, bool removeEmpty);
// The entries in the order of their variables (words below 0 + 99).
void sortLegendEntries(PlotItemList &items, int group);
// The widest entry of a chain, page points.
double widestLabelWidth(const PlotItemList &items, int chainStart);
// Whether the entries of that type store variable - 99.
bool usesFillSamples(int plotType);
// The bubble diameter of a size value within the size limits; true when
// the value lies outside them (no bubble).
bool bubbleDiameter(const PlotSettings &s, double sizeMinimum, double sizeMaximum, double value, qint16 &diameter);

} // namespace PlotLegend
