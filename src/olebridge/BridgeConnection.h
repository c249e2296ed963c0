#pragma once

#include <QByteArray>
#include <QObject>

// One end of a connection of the bridge's transport: a local socket, or a
// connection in memory in the tests. Bytes written go out in order; what
// the peer writes arrives through readyRead.
class BridgeConnection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BridgeConnection() override;

    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxBytes) = 0;
    QByteArray readAll() { return read(bytesAvailable()); }
    // Queues the bytes for the peer; false when the connection is closed.
    virtual bool write(const QByteArray &bytes) = 0;
    // Waits for bytes or the peer's close (readyRead or disconnected come
    // out of it); false when neither came within the time.
    virtual bool waitForReadyRead(int timeoutMs) = 0;
    virtual bool waitForBytesWritten(int timeoutMs) = 0;
    virtual bool isConnected() const = 0;
    // Closes once what was written has gone out.
    virtual void disconnectFromPeer() = 0;
    // Closes at once; what was not sent is dropped.
    virtual void abort() = 0;
    // The peer's process id as the system vouches for it; 0 unknown.
    virtual qint64 peerProcess() const { return 0; }

signals:
    void readyRead();
    void disconnected();
};
