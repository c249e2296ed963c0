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
