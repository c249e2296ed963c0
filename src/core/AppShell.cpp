#include "core/AppShell.h"

#include "core/WindowBase.h"

#include <QWidget>

namespace {

AppShell *s_shell = nullptr;

} // namespace

AppShell::~AppShell() = default;

WindowBase *AppShell::newDataWindow(int, int, NewWindowFlags)
{
    return nullptr;
}

int AppShell::previousDataWindowId(int, bool) const
{
    return -1;
}

QVector<QPair<QString, int>> AppShell::dataWindowList() const
{
    return {};
}

QVector<QPair<QString, int>> AppShell::plotWindowList() const
{
    return {};
}

WindowBase *AppShell::createPlotWindow(int, NewWindowFlags)
{
    return nullptr;
}

WindowBase *AppShell::createPlotWindowCopy(WindowBase *, NewWindowFlags)
{
    return nullptr;
}

void AppShell::addRecentLayout(const QString &)
{
}

void AppShell::addRecentDocument(const QString &)
{
}

void AppShell::activateDocumentWindow(WindowBase *window)
{
    raiseDocumentWindow(window);
    if (!window || !window->isVisible())
        return;
    // The focus goes in first: whenever the top-level window turns active
    // (now, or when the window manager hands it back after a dialog), the
    // keys go to the widget that last had the focus in it.
    window->setFocus(Qt::OtherFocusReason);
    QWidget *top = window->window();
    if (!top->isActiveWindow())
        top->activateWindow();
}

bool AppShell::saveDocumentWindow(WindowBase *, bool)
{
    showNotImplementedMessage();
    return true;
}

PageSettings &AppShell::plotPageSetup()
{
    static PageSettings settings;
    return settings;
}

ImageExportOptions &AppShell::oleCopySettings()
{
    static ImageExportOptions settings = [] {
        ImageExportOptions o;
        initImageExportOptions(o, 3);
        return o;
    }();
    return settings;
}

AppShell *appShell()
{
    return s_shell;
}

void setAppShell(AppShell *shell)
{
    s_shell = shell;
}
