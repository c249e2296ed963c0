/*
 * Forwards two menu commands to the given data window, where the shown state is kept.
 */
#include "datawindow/DataWindowToggleCommands.h"

#include "datawindow/DataWindow.h"

void togglePostedNoteCommand(DataWindow *window)
{
    if (window)
        window->togglePostedNote();
}

void toggleDataToolsCommand(DataWindow *window)
{
    if (window)
        window->setDataToolsShown(!window->dataToolsShown());
}
