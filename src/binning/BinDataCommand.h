#pragma once

class DataWindow;

// Bin Data on the window's selection (all its columns for a single cell):
// the BinData dialog, which starts from the application's bin settings and
// changes nothing in the window. A null window does nothing.
void binDataCommand(DataWindow *window);
