#include "exchange/OleServer.h"

OleServer::OleServer(QObject *parent) : QObject(parent) {}

OleServer::~OleServer() = default;

void OleServer::findOrStartOleServerWindow()
{
}

void OleServer::closeOleItems()
{
}

void OleServer::shutdownOleServer()
{
}

bool OleServer::isOleItemWindow(int plotWindowId) const
{
    Q_UNUSED(plotWindowId);
    return false;
}

bool OleServer::isOleItemEmbedded(int plotWindowId) const
{
    Q_UNUSED(plotWindowId);
    return false;
}

void OleServer::registerOlePlot(int plotWindowId, const QString &name, const ImageExportOptions &settings,
                                bool linked)
{
    Request r;
    r.kind = Request::Register;
    r.plotWindowId = plotWindowId;
    r.name = name;
    r.settings = settings;
    r.linked = linked;
    m_requests.append(r);
}

void OleServer::setOleItemExportOptions(int plotWindowId, const ImageExportOptions &settings)
{
    Request r;
    r.kind = Request::Settings;
    r.plotWindowId = plotWindowId;
    r.settings = settings;
    m_requests.append(r);
}
