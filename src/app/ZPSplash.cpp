/*
 * Moves the splash window into place once, on the first show that has a native window, using the
 * area source if one is set and the primary screen otherwise.
 */
#include "app/ZPSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

ZPSplash::ZPSplash(const QPixmap &picture, Qt::WindowFlags flags)
    : QSplashScreen(picture, flags)
{
    firstShow = true;
}

QPoint ZPSplash::placement(const QRect &available, int frameWidth)
{
    return QPoint(available.center().x() - frameWidth / 2, available.top() + available.height() / 4);
}

QRect ZPSplash::availableArea() const
{
    if (m_areaSource)
        return m_areaSource();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ZPSplash::showEvent(QShowEvent *event)
{
    QSplashScreen::showEvent(event);
    // Without a native window firstShow stays set, so a later show still does the placing.
    if (!firstShow || !windowHandle())
        return;
    firstShow = false;
    move(placement(availableArea(), frameGeometry().width()));
    QCoreApplication::processEvents();
}
