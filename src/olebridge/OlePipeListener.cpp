#include "olebridge/OlePipeListener.h"

#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeListener.h"
#include "olebridge/BridgeTransport.h"

namespace {
constexpr int AnswerFlushMs = 1000;
}

OlePipeListener::OlePipeListener(BridgeTransport &transport, QObject *parent)
    : QObject(parent), m_transport(transport)
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(DefaultRequestTimeLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &OlePipeListener::finishConnection);
}

OlePipeListener::~OlePipeListener()
{
    if (m_connection) {
        m_connection->disconnect(this);
        delete m_connection.data();
    }
}

bool OlePipeListener::listen(const QString &name)
{
    if (m_listener)
        return true;
    m_listener = m_transport.listen(name, this);
    if (!m_listener)
        return false;
    connect(m_listener, &BridgeListener::newConnection, this, &OlePipeListener::makeConnection);
    makeConnection();
    return true;
}

bool OlePipeListener::hasConnection() const
{
    return !m_connection.isNull();
}

void OlePipeListener::makeConnection()
{
    if (m_connection || !m_listener)
        return;
    BridgeConnection *connection = m_listener->nextPendingConnection();
    if (!connection)
        return;
    m_connection = connection;
    m_buffer.clear();
    connect(connection, &BridgeConnection::readyRead, this, &OlePipeListener::readMessage);
    connect(connection, &BridgeConnection::disconnected, this, &OlePipeListener::finishConnection);
    m_limit.start();
    readMessage();
}

void OlePipeListener::readMessage()
{
    if (!m_connection)
        return;
    const int missing = OleProtocol::RequestBytes - m_buffer.size();
    if (missing > 0)
        m_buffer.append(m_connection->read(missing));
    if (m_buffer.size() < OleProtocol::RequestBytes)
        return;   // the rest comes with a later notice, or the limit ends it
    m_limit.stop();
    const std::optional<OlePipeRequest> request = OlePipeRequest::fromBytes(m_buffer);
    if (request) {
        QPointer<BridgeConnection> connection = m_connection;
        emit requestReceived(*request);
        if (connection && connection == m_connection && connection->write(OlePipeRequest::answerBytes()))
            connection->waitForBytesWritten(AnswerFlushMs);
    }
    finishConnection();
}

void OlePipeListener::finishConnection()
{
    m_limit.stop();
    if (m_connection) {
        BridgeConnection *connection = m_connection;
        m_connection = nullptr;
        connection->disconnect(this);
        connection->disconnectFromPeer();
        connection->deleteLater();
    }
    m_buffer.clear();
    // The next connection waits in the listener; take it once this
    // notice is done.
    QMetaObject::invokeMethod(this, &OlePipeListener::makeConnection, Qt::QueuedConnection);
}
