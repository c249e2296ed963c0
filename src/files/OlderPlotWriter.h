#pragma once

class MacFontTable;
class Plot;
class PlotWindow;
class QDataStream;

// The writer of the plot documents of versions 17 and 19, which earlier
// releases open: the int16 version and exactly the body the reader of
// versions 12 to 20 takes (OlderPlotReader.h). What the older layout has
// no place for is mapped down or left out:
// - plot types: in 17 Floating Column becomes Column, Floating Bar
//   Horizontal Bar, Fill Line and Bubble Scatter; in 19 only Bubble becomes
//   Scatter;
// - the upper 16 bits of the histogram option word; the picture export
//   settings;
// - images, pictures and any object kind the older releases lack (written
//   as empty slots);
// - in 17: the variables and error bars beyond 20, the axis colours, drop
//   lines and fill colours of the variables, and the ln and log2 scales
//   (written as log10);
// - data windows beyond 20; the point list, the second label-attribute
//   list, the frame geometry and the switches the older layout lacks.
// Values narrowed to 16 bits (rectangles, mark points, the resolution, the
// frame values, the pie's angles) stay at the nearer end of the range.
namespace OlderPlotWriter {
constexpr int Version17 = 17;
constexpr int Version19 = 19;
// The data windows the older layout lists.
constexpr int MaxDataWindows = 20;

// Writes the version and the body. includeData: the plot's data selection
// and its data windows go with it (when it has a selection). layoutPlot: the
// plot is the layout window's own, whose background goes with it. The
// result of the last data-window write: 0 when none was written or all
// succeeded, else 13 (the windows after the failed one are not written).
// The stream's status is the caller's to check; nested writers may throw.
int writePlotWindow(PlotWindow *window, QDataStream &out, int version, bool includeData, bool layoutPlot);

// The font table of the document: the label options' family, the families
// of the eleven label kinds, of the labels in use and of the cells of the
// tables in use, each once, numbered from 40 in that order.
void collectLegacyFontTable(const Plot &plot, MacFontTable &fonts);

// The plot type a version holds for a type of today.
int legacyPlotType(int plotType, int version);
} // namespace OlderPlotWriter
