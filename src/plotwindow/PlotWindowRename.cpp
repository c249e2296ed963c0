// Rename of the plot and layout windows: the data windows' dialog.

#include "datawindow/RenameDialog.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

void PlotWindow::doRename(QString newName)
{
    renameWindow(*this, newName);
}

void LayoutWindow::doRename(QString newName)
{
    renameWindow(*this, newName);
}
