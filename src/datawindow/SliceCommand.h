#pragma once

class DataWindow;

// Slice Data: the first selected column split into one new column per
// combination of the levels of up to three factor columns (chosen in the
// Slice dialog), with an optional summary column in front, written right
// of the data as one undo step. A null window or a single-cell selection
// does nothing.
void sliceCommand(DataWindow *window);
