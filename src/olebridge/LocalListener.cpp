/*
 * Filters incoming local connections by user and queues those that pass until the owner fetches
 * them.
 */
#include "olebridge/LocalListener.h"

#include "olebridge/LocalConnection.h"

#include <QLocalServer>
#include <QLocalSocket>

LocalListener::LocalListener(QObject *parent) : BridgeListener(parent), m_server(new QLocalServer(this))
{
    // Must be set before listen, because Qt applies the access rights when it creates the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &LocalListener::acceptConnections);
}

LocalListener::~LocalListener()
{
    m_server->close();
}

bool LocalListener::listen(const QString &socketPath)
{
    return m_server->listen(socketPath);
}

void LocalListener::acceptConnections()
{
    bool added = false;
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!LocalConnection::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Owned by the listener until the taker gives it another parent.
        m_pending.append(new LocalConnection(socket, this));
        added = true;
    }
    // One signal covers the whole batch, so the receiver must fetch until it gets null.
    if (added)
        emit newConnection();
}

bool LocalListener::hasPendingConnections() const { return !m_pending.isEmpty(); }

BridgeConnection *LocalListener::nextPendingConnection()
{
    return m_pending.isEmpty() ? nullptr : m_pending.takeFirst();
}
