// The rectangles available for windows and the corrections that keep a
// window's frame on its screen.

#include "app/ZPApplication.h"

#include "app/MainWindow.h"
#include "app/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

QRect primaryAvailable()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect availableOfWidgetScreen(const QWidget *w)
{
    const QWidget *top = w ? w->window() : nullptr;
    QWindow *handle = top ? top->windowHandle() : nullptr;
    QScreen *screen = handle ? handle->screen() : nullptr;
    return screen ? screen->availableGeometry() : primaryAvailable();
}

} // namespace

QRect ZPApplication::primaryScreenArea() const
{
    return m_screenAreaOverride.isValid() ? m_screenAreaOverride : primaryAvailable();
}

QRect ZPApplication::screenAreaAt(const QPoint &p) const
{
    if (m_screenAreaOverride.isValid())
        return m_screenAreaOverride;
    QScreen *screen = QGuiApplication::screenAt(p);
    return screen ? screen->availableGeometry() : primaryAvailable();
}

QRect ZPApplication::screenAreaOf(const QWidget *w) const
{
    return m_screenAreaOverride.isValid() ? m_screenAreaOverride : availableOfWidgetScreen(w);
}

QRect ZPApplication::availableGeometry() const
{
    return mainWindow ? mainWindow->documentAreaGeometry() : primaryScreenArea();
}

QRect ZPApplication::availableGeometryAt(const QPoint &p) const
{
    return mainWindow ? mainWindow->documentAreaGeometry() : screenAreaAt(p);
}

bool ZPApplication::isPositionOnScreen(const WindowBase *window, const QPoint &p) const
{
    const QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return true;
    const QRect area = mainWindow ? mainWindow->documentAreaGeometry() : screenAreaAt(p);
    return frameFitsArea(p, frame->frameGeometry().size(), area);
}

QRect availableScreenGeometry(const QWidget *w)
{
    if (ZPApplication *app = ZPApplication::instance())
        return app->screenAreaOf(w);
    return availableOfWidgetScreen(w);
}

void keepWindowOnScreen(WindowBase *window)
{
    const QRect area = availableScreenGeometry(window);
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    QPoint pos;
    if (positionKeptInArea(frame->frameGeometry(), area, pos))
        frame->move(pos);
}

void fitWindowToScreen(WindowBase *window)
{
    const QRect area = availableScreenGeometry(window);
    QWidget *frame = windowFrameWidget(window);
    if (!frame)
        return;
    QSize size;
    if (sizeFittedToArea(frame->frameGeometry().size(), area, size))
        resizeWindowFrame(window, size);
}
