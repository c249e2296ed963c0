// The rectangles available for windows and the corrections that keep a
// window's frame on its screen.

#include "app/ZPApplication.h"

#include "app/MainWindow.h"
#include "core/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

// Gives a null rectangle when Qt reports no primary screen, so callers can receive an area without
// size.
QRect primaryAvailable()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QRect ZPApplication::primaryScreenArea() const
{
    // A valid override replaces the real screen in all three screen queries; a QRect with no width
    // or height is not valid and leaves them to the real one.
    return m_screenAreaOverride.isValid() ? m_screenAreaOverride : primaryAvailable();
}

QRect ZPApplication::screenAreaAt(const QPoint &p) const
{
    if (m_screenAreaOverride.isValid())
        return m_screenAreaOverride;
    // No screen contains a point in a gap between monitors or beyond them; the primary screen then
    // stands in.
    QScreen *screen = QGuiApplication::screenAt(p);
    return screen ? screen->availableGeometry() : primaryAvailable();
}

QRect ZPApplication::screenAreaOf(const QWidget *w) const
{
    return m_screenAreaOverride.isValid() ? m_screenAreaOverride : screenAreaOfWidget(w);
}

QRect ZPApplication::availableGeometry() const
{
    return mainWindow ? mainWindow->documentAreaGeometry() : primaryScreenArea();
}

QRect ZPApplication::availableGeometryAt(const QPoint &p) const
{
    // Once the main window exists, p no longer matters.
    return mainWindow ? mainWindow->documentAreaGeometry() : screenAreaAt(p);
}

bool ZPApplication::isPositionOnScreen(const WindowBase *window, const QPoint &p) const
{
    const QWidget *frame = windowFrameWidget(window);
    // A window without a frame counts as on screen.
    if (!frame)
        return true;
    const QRect area = mainWindow ? mainWindow->documentAreaGeometry() : screenAreaAt(p);
    // Only the size comes from the frame, so p can be tested before the window moves there.
    return frameFitsArea(p, frame->frameGeometry().size(), area);
}
