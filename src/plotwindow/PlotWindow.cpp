#include "plotwindow/PlotWindow.h"

#include "app/core/AppServices.h"
#include "app/core/AppShell.h"

#include <QCloseEvent>
#include <QVBoxLayout>

int PlotWindow::liveCount = 0;
qint32 PlotWindow::s_lastId = 0;
CascadePlacement PlotWindow::s_cascade;

PlotWindow::PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                       QWidget *parent)
    : WindowBase(parent, WindowKind::Plot)
{
    setPlot(new Plot(settings, fits, plotType, this));
    plotWindowId = ++s_lastId;
    m_plot->ownerPlotWindowId = plotWindowId;
    ++liveCount;
    setWindowName(QStringLiteral("Plot %1").arg(plotWindowId));
    resize(500, 400);
}

PlotWindow::PlotWindow(const PlotWindow &source, QWidget *parent)
    : WindowBase(parent, WindowKind::Plot)
{
    setPlot(new Plot(*source.m_plot, this));
    plotWindowId = ++s_lastId;
    m_plot->ownerPlotWindowId = plotWindowId;
    ++liveCount;
    setWindowName(QStringLiteral("Plot %1").arg(plotWindowId));
    resize(source.size());
}

PlotWindow::PlotWindow(QWidget *parent, int kind)
    : WindowBase(parent, kind)
{
    setPlot(new Plot(PlotSettings(), GeneralFitTable(), 0, this));
    plotWindowId = ++s_lastId;
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::setPlot(Plot *plot)
{
    m_plot = plot;
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    setLayout(layout);
}

bool PlotWindow::canCreate(int extra)
{
    return liveCount < MaxLive + extra;
}

bool PlotWindow::isOleItem() const
{
    const AppShell *shell = appShell();
    return shell && shell->isOleWindow(plotWindowId);
}

void PlotWindow::updateGalleryShortcut()
{
}

void PlotWindow::auto_refresh(int a, int b, int c)
{
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(c);
    update();
}

bool PlotWindow::okToClose()
{
    AppShell *app = appShell();
    if (isOleItem()) {
        // An embedded plot only hides; the embedding program closes it.
        if (app)
            app->hideWindow(this);
        return false;
    }
    bool shift = false;
    if (app && !app->isQuitting()) {
        bool keys[4];
        queryModifierKeys(keys);
        shift = keys[0];
    }

    bool result = true;
    if (modified && !shift) {
        if (closeOption == WinSaveOption::AskWhenModified) {
            const int answer = askSaveDiscardCancel(153, name, this);
            if (answer == 1)
                result = false;
            else if (answer == 0)
                result = !doSave();
        } else if (closeOption != WinSaveOption::CloseWithoutSaving) {
            result = !doSave();
        }
    }

    bool wasFront = false;
    bool nextIsData = false;
    if (app && app->frontWindow(WindowKind::AnyKind, true, true) == this) {
        wasFront = true;
        WindowBase *next = app->findWindow(1, WindowKind::AnyKind, true, true);
        nextIsData = next && next->kind == WindowKind::Data;
    }
    if (result) {
        showWindowNormal(this);
        if (wasFront)
            app->updateColumnFormatWindow(nextIsData);
    }
    return result;
}

bool PlotWindow::closeWindow(ZPWinSaveOptions option)
{
    QWidget *frame = windowFrameWidget(this);
    if (!frame)
        return true;
    closeOption = option;
    const bool closed = frame->close();
    if (!closed)
        closeOption = 0;
    return closed;
}

bool PlotWindow::doClose(bool withoutSaving)
{
    return closeWindow(withoutSaving ? WinSaveOption::CloseWithoutSaving : WinSaveOption::AskWhenModified);
}

bool PlotWindow::doSave()
{
    if (!modified)
        return false;
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, false);
}

bool PlotWindow::doSaveAs()
{
    AppShell *app = appShell();
    if (!app) {
        showNotImplementedMessage();
        return true;
    }
    return app->saveDocumentWindow(this, true);
}

void PlotWindow::closeEvent(QCloseEvent *event)
{
    if (!okToClose()) {
        event->ignore();
        return;
    }
    AppShell *app = appShell();
    // Asked before unregistering, which renumbers the plot windows.
    const bool shownInLayout = app && app->layoutShowsPlotWindow(plotWindowId);
    --liveCount;
    if (app)
        app->unregisterPlotWindow(plotWindowId);
    m_plot->closePrivateDataWindows();
    if (shownInLayout)
        app->updateLayoutForPlot(-1);
    event->accept();
}

void PlotWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (positionPending && windowFrameWidget(this) && !isWindowMaximized(this))
        adjustWindowPosition(false);
}

void PlotWindow::resetPlacement()
{
    s_cascade.reset();
}

void PlotWindow::adjustWindowPosition(bool restart)
{
    s_cascade.placeWindow(this, restart);
}

void PlotWindow::receiveWindowPositionMove()
{
    s_cascade.noteWindowMoved(this);
}
