// The Function menu's sorts and Slice Data on the front data window.

#include "app/ZPApplication.h"

#include "datawindow/DataWindow.h"
#include "datawindow/SliceCommand.h"
#include "datawindow/SortCommand.h"

void ZPApplication::Function_AscendingSort()
{
    sortCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)), true);
}

void ZPApplication::Function_DescendingSort()
{
    sortCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)), false);
}

void ZPApplication::Function_Slice()
{
    sliceCommand(qobject_cast<DataWindow *>(frontWindow(WindowKind::Data, WindowFilter::VisibleOnly)));
}
