#pragma once

#include "exchange/OleServerHost.h"

#include <QMessageBox>
#include <QPointer>

class ZPApplication;

// The application's side of what the embedding bridge asks of it.
class AppOleServerHost : public OleServerHost
{
public:
    explicit AppOleServerHost(ZPApplication &app) : m_app(app) {}

    int newTextPlotWindow() override;
    void showItemWindow(WindowBase *window) override;
    QString programFolder() const override;
    // One notice window, never modal: a later notice replaces its text.
    void showNotice(const QString &text) override;

private:
    ZPApplication &m_app;
    QPointer<QMessageBox> m_notice;
};
