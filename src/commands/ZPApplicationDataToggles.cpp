// The Data menu commands that show and hide the parts of the front data
// window (its posted note and its tool strip) and the strip's Plot Update.

#include "app/ZPApplication.h"

#include "datawindow/DataToolWidget.h"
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

// The tool strip's context entry does what the strip's own button does.
void ZPApplication::Data_PlotUpdate()
{
    auto *w = qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    if (w && w->toolStrip())
        w->toolStrip()->doPlotUpdate();
}
