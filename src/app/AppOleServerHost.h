#pragma once

#include "exchange/OleServerHost.h"

class ZPApplication;

// The application's side of what the embedding bridge asks of it.
class AppOleServerHost : public OleServerHost
{
public:
    explicit AppOleServerHost(ZPApplication &app) : m_app(app) {}

    int newTextPlotWindow() override;
    void showItemWindow(WindowBase *window) override;
    QString programFolder() const override;

private:
    ZPApplication &m_app;
};
