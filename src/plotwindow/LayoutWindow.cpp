#include "plotwindow/LayoutWindow.h"

#include "core/AppServices.h"

#include <QCloseEvent>

LayoutWindow::LayoutWindow(QWidget *parent)
    : PlotWindow(true, parent)
{
    setWindowName(QStringLiteral("Layout"));
    resize(600, 500);
}

LayoutWindow::~LayoutWindow() = default;

bool LayoutWindow::confirmDiscardChanges()
{
    if (!modified)
        return true;
    const int answer = askSaveDiscardCancel(153, name, this);
    if (answer == 1)
        return false;
    if (answer == 0)
        return !doSave();
    return true;
}

void LayoutWindow::resetLayout()
{
    forgetFilePath();
    filePath.clear();
    setWindowName(QStringLiteral("Layout"));
    setModifiedFlag(false);
    plot()->redrawPage();
}

bool LayoutWindow::okToClose()
{
    hideTheWindow();
    return false;
}

void LayoutWindow::paperSizeChanged()
{
    plot()->redrawPage();
}

void LayoutWindow::adjustWindowPosition(bool restart)
{
    // Not one of the cascade of plot windows.
    WindowBase::adjustWindowPosition(restart);
}

void LayoutWindow::closeEvent(QCloseEvent *event)
{
    // Never counted among the plot windows and never unregistered.
    WindowBase::closeEvent(event);
}
