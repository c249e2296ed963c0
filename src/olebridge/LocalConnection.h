#pragma once

#include "olebridge/BridgeConnection.h"

class QLocalSocket;

// A bridge connection on a local socket.
class LocalConnection : public BridgeConnection
{
    Q_OBJECT
public:
    // Takes the connected socket over.
    LocalConnection(QLocalSocket *socket, QObject *parent);
    ~LocalConnection() override;

    // Whether the process at the other end of the socket runs as this user
    // (the kernel's credentials of the peer).
    static bool peerIsThisUser(qintptr socketDescriptor);
    // The process id of the peer by the kernel's credentials; 0 unknown.
    static qint64 peerProcessOf(qintptr socketDescriptor);

    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxBytes) override;
    bool write(const QByteArray &bytes) override;
    bool waitForReadyRead(int timeoutMs) override;
    bool waitForBytesWritten(int timeoutMs) override;
    bool isConnected() const override;
    void disconnectFromPeer() override;
    void abort() override;
    qint64 peerProcess() const override;

private:
    QLocalSocket *m_socket;
    mutable qint64 m_peer = 0;
};
