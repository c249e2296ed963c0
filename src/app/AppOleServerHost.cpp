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

void AppOleServerHost::showNotice(const QString &text)
{
    // Not a prompt: nothing waits for it to close, and no peer can stack
    // boxes with it.
    if (!m_notice) {
        m_notice = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text,
                                   QMessageBox::Ok);
        m_notice->setAttribute(Qt::WA_DeleteOnClose);
        m_notice->setWindowModality(Qt::NonModal);
    }
    m_notice->setText(text);
    m_notice->show();
}
