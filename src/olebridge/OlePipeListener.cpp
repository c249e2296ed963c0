/*
 * Serves one fixed-size request per connection: takeConnections admits peers within two bounds and
 * starts a time limit, readRequest gathers the bytes and answers, and finish closes. m_open holds
 * the connections in progress, and being in it is what makes a call count: readRequest and finish
 * ignore a connection that has left it, so timeout, close and completion can come in whatever
 * order.
 */
#include "olebridge/OlePipeListener.h"

#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeListener.h"
#include "olebridge/BridgeTransport.h"

#include <QPointer>
#include <QTimer>

OlePipeListener::OlePipeListener(BridgeTransport &transport, QObject *parent)
    : QObject(parent), m_transport(transport)
{
}

OlePipeListener::~OlePipeListener()
{
    const QList<BridgeConnection *> open = m_open.keys();
    // Emptied before the deletes, so that nothing reached meanwhile finds a connection that is
    // going.
    m_open.clear();
    for (BridgeConnection *connection : open) {
        connection->disconnect(this);
        delete connection;
    }
}

bool OlePipeListener::listen(const QString &name)
{
    if (m_listener)
        return true;
    m_listener = m_transport.listen(name, this);
    if (!m_listener)
        return false;
    connect(m_listener, &BridgeListener::newConnection, this, &OlePipeListener::takeConnections);
    takeConnections();
    return true;
}

int OlePipeListener::openOfPeer(qint64 peer) const
{
    // Peers of unknown process are not counted together; the total bound alone holds for them.
    if (peer == 0)
        return 0;
    int count = 0;
    for (const Open &open : m_open)
        count += open.peer == peer ? 1 : 0;
    return count;
}

void OlePipeListener::takeConnections()
{
    if (!m_listener)
        return;
    while (BridgeConnection *connection = m_listener->nextPendingConnection()) {
        const qint64 peer = connection->peerProcess();
        if (m_open.size() >= MaxConnections || (peer != 0 && openOfPeer(peer) >= MaxConnectionsPerPeer)) {
            // Beyond the bounds: closed before anyone reads from it, so that
            // no peer can keep the others from being heard.
            connection->abort();
            connection->deleteLater();
            continue;
        }
        Open open;
        open.peer = peer;
        // A child of the connection, so it goes with it.
        open.limit = new QTimer(connection);
        open.limit->setSingleShot(true);
        connect(open.limit, &QTimer::timeout, this, [this, connection] { finish(connection); });
        connect(connection, &BridgeConnection::readyRead, this, [this, connection] { readRequest(connection); });
        connect(connection, &BridgeConnection::disconnected, this, [this, connection] { finish(connection); });
        open.limit->start(m_limitMs);
        m_open.insert(connection, open);
        // What came before the connection was taken, and a close that came
        // with it.
        readRequest(connection);
        // readRequest may have finished the connection, hence the look in m_open first.
        if (m_open.contains(connection) && !connection->isConnected() && connection->bytesAvailable() == 0)
            finish(connection);
    }
}

void OlePipeListener::readRequest(BridgeConnection *connection)
{
    auto it = m_open.find(connection);
    if (it == m_open.end())
        return;
    // Asks for just the missing bytes, so the buffer never grows past one request; with 10
    // missing, at most 10 are read.
    const int missing = OleProtocol::RequestBytes - it->buffer.size();
    if (missing > 0)
        it->buffer.append(connection->read(missing));
    if (it->buffer.size() < OleProtocol::RequestBytes)
        return;   // the rest comes with a later notice, or the limit ends it
    // The limit is for receiving; code that runs long on the signal must not have the connection
    // closed under it.
    it->limit->stop();
    const std::optional<OlePipeRequest> request = OlePipeRequest::fromBytes(it->buffer);
    QPointer<BridgeConnection> alive(connection);
    if (request && OleProtocol::isKnownRequest(request->message)) {
        emit requestReceived(*request);
        // The slots may have run an event loop: a connection that was finished is out of m_open,
        // and one already deleted leaves alive null.
        if (alive && m_open.contains(connection) && connection->write(OlePipeRequest::answerBytes()))
            connection->waitForBytesWritten(0);
    } else if (request) {
        // Answered at once with its error: no peer waits on a number that
        // nothing here will ever take.
        if (connection->write(OlePipeRequest::errorAnswerBytes()))
            connection->waitForBytesWritten(0);
        emit unknownRequest(*request);
    }
    if (alive)
        finish(connection);
}

void OlePipeListener::finish(BridgeConnection *connection)
{
    const auto it = m_open.find(connection);
    if (it == m_open.end())
        return;
    // Out of the table first, so signals from the closing cannot run finish twice.
    m_open.erase(it);
    connection->disconnect(this);
    connection->disconnectFromPeer();
    connection->deleteLater();
}
