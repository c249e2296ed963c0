#pragma once

class PlotWindow;

// Gives the plot of a plot window private copies of the data windows it
// draws from, one per distinct source, so that it keeps its data when a
// source changes or closes: each copy is hidden and marked as a plot's
// data copy, the plot's data selection is rewritten to name the copies and
// the plot keeps them among its own data windows. A plot that already has
// its own data keeps it. The walk stops at an entry that names a window
// that is gone or one that could not be copied; the entries before it keep
// their copies. With hideWindow the plot window is hidden afterwards (the
// preference for old plots). Answers how many copies were made.
int copyPlotSourceWindows(PlotWindow *plotWindow, bool hideWindow = false);
