#pragma once

class DataWindow;

// The Data menu's Show/Hide Posted Note and Show/Hide Data Tools on the
// target window; a null window does nothing.
void togglePostedNoteCommand(DataWindow *window);
void toggleDataToolsCommand(DataWindow *window);
