#include "plotscript/PlotScriptWindow.h"

#include "core/AppShell.h"
#include "files/DocumentFiles.h"

PlotScriptWindow::PlotScriptWindow(QWidget *parent)
    : WindowBase(parent, WindowKind::PlotScript)
{
    setWindowName(QStringLiteral("Plot Script"));
    resize(450, 350);
}

PlotScriptWindow::~PlotScriptWindow() = default;

bool PlotScriptWindow::usesTemplateWindow(int plotWindowId) const
{
    return m_templateWindowId != -1 && m_templateWindowId == plotWindowId;
}

bool PlotScriptWindow::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::PlotScript, false);
    return false;
}

bool PlotScriptWindow::doSave()
{
    return savePlotScriptWindow(this);
}

bool PlotScriptWindow::doSaveAs()
{
    return savePlotScriptWindowAs(this);
}
