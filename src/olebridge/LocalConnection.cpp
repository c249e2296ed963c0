/*
 * Wraps a QLocalSocket as a BridgeConnection: the socket's signals are passed on as the
 * connection's own, reads and writes go straight to it, and two static helpers ask the kernel who
 * is at the other end.
 */
#include "olebridge/LocalConnection.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

LocalConnection::LocalConnection(QLocalSocket *socket, QObject *parent)
    : BridgeConnection(parent), m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::readyRead, this, &BridgeConnection::readyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &BridgeConnection::disconnected);
}

LocalConnection::~LocalConnection()
{
    // Closing here must not reach our slots while the object goes.
    m_socket->disconnect(this);
    m_socket->abort();
}

bool LocalConnection::peerIsThisUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // A failed call or a reply of the wrong size counts as another user, so the check refuses when
    // in doubt.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == ::geteuid();
}

qint64 LocalConnection::peerProcessOf(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return 0;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return 0;
    return qint64(credentials.pid);
}

qint64 LocalConnection::peerProcess() const
{
    // Kept after the first success, since a closed socket has no descriptor left to ask; 0 is not
    // kept and is asked for again.
    if (m_peer == 0)
        m_peer = peerProcessOf(m_socket->socketDescriptor());
    return m_peer;
}

qint64 LocalConnection::bytesAvailable() const { return m_socket->bytesAvailable(); }

QByteArray LocalConnection::read(qint64 maxBytes) { return m_socket->read(maxBytes); }

// True means the socket took the whole buffer, not that the peer has read it.
bool LocalConnection::write(const QByteArray &bytes)
{
    if (m_socket->state() != QLocalSocket::ConnectedState)
        return false;
    // Out at once, as a posted message is: the writer may not return to
    // its event loop for a while.
    const bool queued = m_socket->write(bytes) == bytes.size();
    m_socket->flush();
    return queued;
}

bool LocalConnection::waitForReadyRead(int timeoutMs) { return m_socket->waitForReadyRead(timeoutMs); }

bool LocalConnection::waitForBytesWritten(int timeoutMs)
{
    // With nothing left to write, as can be after the flush in write, Qt's wait would return
    // false; that must not look like a failure.
    return m_socket->bytesToWrite() == 0 || m_socket->waitForBytesWritten(timeoutMs);
}

bool LocalConnection::isConnected() const { return m_socket->state() == QLocalSocket::ConnectedState; }

void LocalConnection::disconnectFromPeer() { m_socket->disconnectFromServer(); }

void LocalConnection::abort() { m_socket->abort(); }
