#include "support/WindowFixture.h"

#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/PlotWindow.h"

#include <QtTest>

const QRect MainWindowFixture::ScreenArea(0, 0, 1920, 1040);

namespace {

bool waitForExposed(QWidget *w)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (w->windowHandle() && w->windowHandle()->isExposed())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

} // namespace

MainWindowFixture::MainWindowFixture()
{
    ZPApplication *app = ZPApplication::instance();
    app->setScreenAreaOverride(ScreenArea);
    m_window = new MainWindow;
    app->mainWindow = m_window;
    m_window->show();
    // The platform exposes the window from the event loop; waiting for it
    // with QTest's polling sleeps in slices, which adds up over many tests.
    if (!waitForExposed(m_window))
        qWarning("the main window was not exposed");
}

MainWindowFixture::~MainWindowFixture()
{
    clearRegister();
    ZPApplication *app = ZPApplication::instance();
    // The last window closed leaves only the entries that need none; the
    // next test starts from the menus of a program with a data window, as
    // the program itself does.
    app->setMenusForWindowKind(WindowKind::Data);
    app->mainWindow = nullptr;
    delete m_window;
    app->setScreenAreaOverride(QRect());
    app->menuKind = 10;
}

void MainWindowFixture::clearRegister()
{
    ZPApplication *app = ZPApplication::instance();
    // Data and plot windows close through their frames, which takes them
    // out of the live counts; a window without a frame is deleted after the
    // same bookkeeping.
    for (const QVector<QPointer<QWidget>> *list : {&app->dataWindowsCreated, &app->plotWindowsCreated}) {
        const QVector<QPointer<QWidget>> frames = *list;
        for (const QPointer<QWidget> &frame : frames) {
            WindowBase *w = app->windowBaseFor(frame);
            if (!w)
                continue;
            if (auto *d = qobject_cast<DataWindow *>(w)) {
                d->setModifiedFlag(false);
                if (!windowFrameWidget(d)) {
                    --DataWindow::liveCount;
                    app->unregisterDataWindow(d->dataWindowId);
                    delete d;
                    continue;
                }
            } else if (auto *p = qobject_cast<PlotWindow *>(w)) {
                p->setModifiedFlag(false);
                if (!windowFrameWidget(p)) {
                    --PlotWindow::liveCount;
                    app->unregisterPlotWindow(p->plotWindowId);
                    delete p;
                    continue;
                }
            }
            if (frame)
                frame->close();
        }
    }
    QVector<QPointer<QWidget>> rest = app->windowList;
    rest << app->columnFormatRef << app->macroCalculatorRef << app->undoViewRef << app->formulaEntryRef
         << app->clipboardRef << app->layoutRef << app->plotScriptRef;
    for (const QPointer<QWidget> &frame : qAsConst(rest))
        delete frame.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app->windowList.clear();
    app->dataWindowStack.clear();
    app->plotWindowStack.clear();
    app->dataWindowsCreated.clear();
    app->plotWindowsCreated.clear();
    app->dataWindowsById.clear();
    app->plotWindowsById.clear();
}

StubWindow::StubWindow(int kind, const QString &name)
    : WindowBase(nullptr, kind)
{
    setWindowName(name);
    resize(200, 150);
}

bool StubWindow::closeWindow(ZPWinSaveOptions option)
{
    ++closeRequests;
    lastOption = option;
    QWidget *frame = windowFrameWidget(this);
    return !frame || frame->close();
}
