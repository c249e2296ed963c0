#pragma once

#include "olebridge/OleProtocol.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class BridgeConnection;
class BridgeListener;
class BridgeTransport;

// The program's end of the pipe: takes one connection at a time (later ones
// wait in the listener and are taken in turn), gathers the 30 bytes of its
// request, however they arrive, within a time limit, and reports the
// request before it answers with the 20 bytes. A connection whose request
// does not come whole within the limit, or whose magic is wrong, is closed
// without an answer.
class OlePipeListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultRequestTimeLimitMs = 5000;

    explicit OlePipeListener(BridgeTransport &transport, QObject *parent = nullptr);
    ~OlePipeListener() override;

    // Listens under the pipe's name; false when that is not possible.
    bool listen(const QString &name = OleProtocol::PipeName);
    bool isListening() const { return m_listener; }
    void setRequestTimeLimit(int ms) { m_limit.setInterval(ms); }
    bool hasConnection() const;

signals:
    // A whole request with the right magic; its answer follows.
    void requestReceived(const OlePipeRequest &request);

private:
    void makeConnection();
    void readMessage();
    void finishConnection();

    BridgeTransport &m_transport;
    BridgeListener *m_listener = nullptr;
    QPointer<BridgeConnection> m_connection;
    QByteArray m_buffer;
    QTimer m_limit;
};
