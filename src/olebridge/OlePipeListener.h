#pragma once

#include "olebridge/OleProtocol.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

class BridgeConnection;
class BridgeListener;
class BridgeTransport;
class QTimer;

// The program's end of the pipe: serves its connections side by side, each
// gathering the 30 bytes of its one request, however they arrive, within a
// time limit. A whole request of a known number is reported, then answered
// with the 20 bytes; one of another number is answered with the error
// answer and reported as unknown; another magic, or a request that does
// not come whole within the limit, closes the connection without an
// answer. A connection that the peer closed goes at once. A peer holds at
// most MaxConnectionsPerPeer open at a time, and all of them together
// MaxConnections: a connection beyond these is closed at once.
class OlePipeListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultRequestTimeLimitMs = 5000;
    static constexpr int MaxConnections = 64;
    static constexpr int MaxConnectionsPerPeer = 8;

    explicit OlePipeListener(BridgeTransport &transport, QObject *parent = nullptr);
    ~OlePipeListener() override;

    // Listens under the pipe's name; false when that is not possible.
    bool listen(const QString &name = OleProtocol::PipeName);
    bool isListening() const { return m_listener; }
    void setRequestTimeLimit(int ms) { m_limitMs = ms; }
    bool hasConnection() const { return !m_open.isEmpty(); }
    int connectionCount() const { return m_open.size(); }

signals:
    // A whole request of a known number with the right magic; its answer
    // follows.
    void requestReceived(const OlePipeRequest &request);
    // A whole request of a number the protocol does not have; it was
    // answered with the error answer.
    void unknownRequest(const OlePipeRequest &request);

private:
    struct Open
    {
        QByteArray buffer;
        qint64 peer = 0;
        QTimer *limit = nullptr;
    };

    void takeConnections();
    void readRequest(BridgeConnection *connection);
    void finish(BridgeConnection *connection);
    int openOfPeer(qint64 peer) const;

    BridgeTransport &m_transport;
    BridgeListener *m_listener = nullptr;
    QHash<BridgeConnection *, Open> m_open;
    int m_limitMs = DefaultRequestTimeLimitMs;
};
