// The Data menu commands that show and hide the parts of the front data
// window: its posted note and its tool strip.

#include "app/ZPApplication.h"

#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowToggleCommands.h"

void ZPApplication::Data_ShowHidePostedNote()
{
    togglePostedNoteCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)));
}

void ZPApplication::Data_ShowHideDataTools()
{
    toggleDataToolsCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)));
}
