#include "app/AppOleServerHost.h"

#include "app/ZPApplication.h"
#include "core/WindowBase.h"

#include <QCoreApplication>

int AppOleServerHost::newTextPlotWindow()
{
    // Hidden until the container asks for it to be shown.
    qint32 windowId = -1;
    m_app.buildGalleryTextPLot(windowId, false);
    return windowId;
}

void AppOleServerHost::showItemWindow(WindowBase *window)
{
    window->showTheWindow();
    window->adjustMenuState();
    m_app.receiveInstanceStarted();
}

QString AppOleServerHost::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}
