#include "plotscript/PlotScriptWindow.h"

#include "app/ZPApplication.h"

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
    if (ZPApplication *app = ZPApplication::instance())
        app->showHidePlotScriptWindow(false);
    return false;
}
