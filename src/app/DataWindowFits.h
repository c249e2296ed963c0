#pragma once

class DataWindow;

// Curve-fit results live with a data window's columns; the operations that
// clear them across windows reach them through these.
//
// They call the data window's own columnHasFitResults (int) and
// clearColumnFitResults (int, bool) when the data window class offers them.
// A data window class without those members keeps no fit results, so then
// no column has any and clearing does nothing.
bool columnHasFitResults(DataWindow *window, int column);
// With removeDrawnItems the data window also takes the drawn fit items off
// the plots that show them.
void clearColumnFitResults(DataWindow *window, int column, bool removeDrawnItems);
// Every column of the window that has fit results.
void clearAllColumnFitResults(DataWindow *window, bool removeDrawnItems);
