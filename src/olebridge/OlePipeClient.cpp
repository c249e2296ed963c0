/*
 * Sends one request over its own connection and waits, against a single deadline, for an answer of
 * fixed length.
 */
#include "olebridge/OlePipeClient.h"

#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeTransport.h"

#include <QElapsedTimer>

#include <memory>

OlePipeClient::Result OlePipeClient::send(const OlePipeRequest &request)
{
    std::unique_ptr<BridgeConnection> connection(m_transport.connectTo(OleProtocol::PipeName, nullptr));
    if (!connection)
        return NoPipe;
    if (!connection->write(request.toBytes()))
        return Failed;
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Read before waiting, since bytes may already be there; an answer in pieces is joined up.
        answer.append(connection->read(OleProtocol::AnswerBytes - answer.size()));
        if (answer.size() >= OleProtocol::AnswerBytes)
            break;
        const qint64 left = m_answerMs - clock.elapsed();
        if (left <= 0)
            return Failed;
        // A false wait is final only when nothing is left to read and the peer has closed.
        if (!connection->waitForReadyRead(int(left)) && connection->bytesAvailable() == 0) {
            if (!connection->isConnected())
                return Failed;
        }
    }
    connection->abort();
    return OlePipeRequest::isAnswer(answer) ? Acknowledged : Failed;
}
