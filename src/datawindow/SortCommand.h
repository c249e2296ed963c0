#pragma once

class DataWindow;

// Ascending Sort (true) and Descending Sort (false) of the selected rows:
// the Sort dialog chooses the columns that move and up to three keys, and
// the reordering is one undo step. A null window or a single-cell
// selection does nothing.
void sortCommand(DataWindow *window, bool ascending);
