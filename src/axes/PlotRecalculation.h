#pragma once

#include "plot/PlotRebuildFlags.h"

class PlotItemList;
class PlotRebuildHost;
class PlotRebuildSteps;
struct PlotRebuildState;

// The recalculation of a plot: checks the data selection, gathers the rows,
// scales the axes for the plot type, lays out the frame, re-records the
// display list (grids, tick labels, titles, the type's graphics, legend,
// axes) and rebuilds the generated labels.
//
// Modes: 0 update in place; 1 new plot (layout and generated items from the
// type's defaults); 2 update that also renews the legend entries; 3 retitle
// (title, pie label and legend texts renewed); 4 as 1, keeping the page
// rectangle and the window size. flags: RecalcFits, the curve fits are
// computed again (always for a plot that holds a picture of an older
// document); NoTitle, modes 1 and 3 leave the plot title as it is; Template,
// the plot is scaled and its fit tables renewed as a template's are.
// scriptFlags is read in mode 1 only: bit
// value 1 keeps the axis breaks, 2 the application's column link lists.
//
// Returns true when the recalculation failed or was refused (the failures
// are reported by message number); the plot then keeps the display list it
// had, and the selection's first rows are always back as they were. A call
// made while one runs on the same plot (from a message box's event loop)
// does nothing and returns false. Whatever way the call ends, an exception
// included, the plot is left not busy, its plot-data item ready and its
// repaints on.
[[nodiscard]] bool recalculatePlot(PlotRebuildHost &host, PlotRebuildSteps &steps, int mode,
                                   PlotRebuildFlags flags = {}, int scriptFlags = 0);

// The resets made before a plot's items are re-created; the mode 1 part
// only for mode 1. Also used before an older plot document is rebuilt.
void resetPlotForRebuild(PlotRebuildHost &host, int mode, int scriptFlags);
// Empties a plot before an older document is read into it.
void clearPlotForReload(PlotRebuildHost &host);
// Sets the ready flag of the first plot-data item under the group; nothing
// for a negative group or a group without one.
void setPlotDataItemReady(PlotItemList &items, int group, bool ready);
// Empties the mark-point list, keeping its room.
void clearMarkPoints(PlotRebuildState &state);
