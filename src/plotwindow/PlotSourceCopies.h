#pragma once

class PlotWindow;

// Gives the plot of a plot window private copies of the data windows it
// draws from, one per distinct source, so that it keeps its data when a
// source closes: each copy is hidden and marked as a plot's data copy, the
// plot's data selection is rewritten to name the copies and the plot keeps
// them among its own data windows. Entries that name a window that is
// gone, or one that could not be copied, stay as they were. Answers how
// many copies were made.
int copyPlotSourceWindows(PlotWindow *plotWindow);
