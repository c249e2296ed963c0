#include "app/SingleApplication.h"

#include "olebridge/LocalConnection.h"
#include "olebridge/PrivateFolder.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace {

// Frame on the socket: magic, kind, payload length, payload.
constexpr quint32 kMagic = 0x5A50534Eu;   // "ZPSN"
constexpr quint8 kKindStarted = 1;
constexpr quint8 kKindMessage = 2;
constexpr int kHeaderBytes = 4 + 1 + 4;

QByteArray frame(quint8 kind, const QByteArray &payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMagic << kind << quint32(payload.size());
    bytes.append(payload);
    return bytes;
}

QString lockPath() { return SingleApplication::instanceFolder() + QStringLiteral("/corvalumetry.lock"); }
QString socketPath() { return SingleApplication::instanceFolder() + QStringLiteral("/corvalumetry.sock"); }

} // namespace

SingleApplication::SingleApplication(int &argc, char **argv, Mode mode, int timeoutMs)
    : QApplication(argc, argv), m_mode(mode)
{
    if (mode == Mode::Standalone) {
        m_primaryPid = applicationPid();
        return;
    }
    if (instanceFolder().isEmpty()) {
        // No folder that only this user can enter: no hand-over, since
        // another user could take the socket's place and read what is sent.
        m_primaryPid = applicationPid();
        return;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    m_lock->setStaleLockTime(0);   // only a dead owner makes a lock stale

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock->tryLock(0)) {
            becomePrimary();
            return;
        }
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app))
            m_primaryPid = pid;
        if (connectToPrimary(int(qMax<qint64>(10, timeoutMs - clock.elapsed())))) {
            m_secondary = true;
            return;
        }
        if (clock.elapsed() >= timeoutMs)
            break;
        QThread::msleep(20);
    }
    // The primary holds its lock but cannot be reached: run on as a
    // secondary that delivers nothing rather than as a second primary.
    m_secondary = true;
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleApplication::instanceFolder()
{
    return PrivateFolder::instanceFolder();
}

void SingleApplication::becomePrimary()
{
    m_primaryPid = applicationPid();
    // We hold the lock, so a socket file left behind is from a dead primary.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::acceptConnection);
    m_server->listen(socketPath());
}

bool SingleApplication::connectToPrimary(int timeoutMs)
{
    auto *socket = new QLocalSocket(this);
    socket->connectToServer(socketPath());
    // A primary of another user would read what this start hands over.
    if (!socket->waitForConnected(timeoutMs) || !LocalConnection::peerIsThisUser(socket->socketDescriptor())) {
        delete socket;
        return false;
    }
    socket->write(frame(kKindStarted, QByteArray()));
    socket->waitForBytesWritten(timeoutMs);
    m_toPrimary = socket;
    return true;
}

bool SingleApplication::sendMessage(const QByteArray &message, int timeoutMs)
{
    if (!m_secondary || !m_toPrimary || m_toPrimary->state() != QLocalSocket::ConnectedState)
        return false;
    if (quint32(message.size()) > MaxMessageBytes)
        return false;
    m_toPrimary->write(frame(kKindMessage, message));
    QElapsedTimer clock;
    clock.start();
    while (m_toPrimary->bytesToWrite() > 0) {
        const int left = int(timeoutMs - clock.elapsed());
        if (left <= 0 || !m_toPrimary->waitForBytesWritten(left))
            return m_toPrimary->bytesToWrite() == 0;
    }
    return true;
}

void SingleApplication::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Only this user hands documents over: the kernel's credentials of
        // the peer decide, whatever the folder's or the socket's mode.
        if (!LocalConnection::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.insert(socket, Peer{m_nextInstanceId++, QByteArray()});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrames(socket);
            m_peers.remove(socket);
            socket->deleteLater();
        });
        readFrames(socket);
    }
}

void SingleApplication::readFrames(QLocalSocket *socket)
{
    auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    Peer &peer = it.value();
    peer.buffer.append(socket->readAll());
    while (peer.buffer.size() >= kHeaderBytes) {
        QDataStream in(peer.buffer);
        quint32 magic = 0, length = 0;
        quint8 kind = 0;
        in >> magic >> kind >> length;
        if (magic != kMagic || (kind != kKindStarted && kind != kKindMessage) || length > MaxMessageBytes) {
            // Not one of ours: drop the peer, keep running.
            m_peers.erase(it);
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (peer.buffer.size() < kHeaderBytes + int(length))
            return;
        const QByteArray payload = peer.buffer.mid(kHeaderBytes, int(length));
        peer.buffer.remove(0, kHeaderBytes + int(length));
        const quint32 id = peer.id;
        if (kind == kKindStarted)
            emit instanceStarted();
        else
            emit receivedMessage(id, payload);
        it = m_peers.find(socket);   // a slot may have run the event loop
        if (it == m_peers.end())
            return;
    }
}
