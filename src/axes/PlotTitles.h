#pragma once

#include <QString>

class PlotItemList;
class PlotRebuildHost;

// The generated axis titles, the plot title and the pie label, and the
// lookups by label kind that find and retext them (also for the plot-script
// runner).
namespace PlotTitles {

// Up to four axis titles named after the plotted columns (fixed words for
// the types whose axes show no column), in the root group. Nothing for Pie
// and Text plots. Mode 1 creates them; other modes renew the texts of the
// ones that are still there.
void makeAxisTitles(PlotRebuildHost &host, int mode);
// Mode 1 creates the title at the end of the main group; other modes renew
// the existing title's text.
void makePlotTitle(PlotRebuildHost &host, int mainGroup, int mode);
// The Pie plot's label named after its column, in its group of the main
// group, where the user last put it.
void makePieLabel(PlotRebuildHost &host, int mainGroup);
// After an axis swap: the X and Y titles to each other's default places.
void reseatAxisTitles(PlotRebuildHost &host);

// The label slot of the n-th label (from 0) of a kind; legend kinds 1 and 7
// are counted in their legend groups. -1 when there is none.
int findLabelOfKind(const PlotItemList &items, int kind, int n);
// The label slot of entry n (from 0) of the first legend (legend kind 1,
// PlotLabel::LegendEntry) or of the second (7, Y2LegendEntry), counted in
// the legend's group; -1 when the legend has no such entry. Another kind
// counts the labels of that kind, as findLabelOfKind does.
int legendEntryLabel(const PlotItemList &items, int legend, int n);
// The first label of a kind with that variable word (legend words below 0
// counted + 99); -1 when there is none.
int findLabelOfKindAndVariable(const PlotItemList &items, int kind, int variable);
// The order index of the plot title among the main group's members, -1.
int findPlotTitleItem(const PlotItemList &items);
void setLabelText(PlotItemList &items, int label, const QString &text);
void setPlotTitleText(PlotItemList &items, const QString &text);

// The text of a column of a selection entry; empty when the window or the
// slot is gone.
QString columnNameOf(PlotRebuildHost &host, int entry, int slot);

} // namespace PlotTitles
