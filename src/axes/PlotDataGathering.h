#pragma once

#include <QVector>

class PlotDataSelection;

// Decides how many rows of each selected column a recalculation plots.
//
// rowCounts holds one vector per selection entry, indexed by data-window
// column index and zero on entry. For plot types with X columns only the X
// column (slot 0) gets a count, and the entry's first row moves to its
// first valid X value; the caller saves the first rows before and puts them
// back after. Other types count each selected column from the entry's
// first row to its own last valid row. Invalid rows inside a count stay
// for the builders to skip. Entries whose window is gone keep zero counts.
// No column is copied: values are read where they lie.
void gatherPlotData(int plotType, PlotDataSelection &selection, QVector<QVector<int>> &rowCounts);
