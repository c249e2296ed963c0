#pragma once

#include <functional>

class DataWindow;

// Edit > Clear Data on the target window: the selected cells emptied in
// place, as the Delete key does; a null window does nothing.
void clearDataCommand(DataWindow *window);

// Whether Cut and Copy of data windows put the binary block beside the text
// (binary mode, the default) or the text alone. The application's mode
// decides; tests put a query of their own in its place (an empty one
// brings the application's back).
bool dataClipboardBinaryMode();
void setDataClipboardModeQuery(std::function<bool()> query);
