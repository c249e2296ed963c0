#include "olebridge/LocalBridgeTransport.h"

#include "olebridge/AtomFolder.h"
#include "olebridge/BridgeError.h"
#include "olebridge/LocalConnection.h"
#include "olebridge/LocalListener.h"
#include "olebridge/PosixSharedBlock.h"
#include "olebridge/PrivateFolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr int MaxNameUnits = 200;

} // namespace

LocalBridgeTransport::LocalBridgeTransport(const QString &folder) : m_folder(folder) {}

LocalBridgeTransport::LocalBridgeTransport() : LocalBridgeTransport(PrivateFolder::bridgeFolder()) {}

bool LocalBridgeTransport::usable() const
{
    return PrivateFolder::ensure(m_folder);
}

bool LocalBridgeTransport::isPlainName(const QString &name)
{
    return !name.isEmpty() && name.size() <= MaxNameUnits && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString LocalBridgeTransport::socketPath(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

QByteArray LocalBridgeTransport::blockSystemName(const QString &name) const
{
    // Two sessions of the user (two bridge folders) must not meet.
    const QByteArray folderKey =
        QCryptographicHash::hash(m_folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return "/corvalumetry-" + QByteArray::number(quint32(::geteuid())) + '-' + folderKey + '-' + name.toUtf8();
}

BridgeListener *LocalBridgeTransport::listen(const QString &name, QObject *parent)
{
    if (!isPlainName(name) || !usable())
        return nullptr;
    const QString path = socketPath(name);
    if (QFileInfo::exists(path)) {
        if (isListening(name))
            return nullptr;
        // Left behind by a process of ours that has gone.
        QLocalServer::removeServer(path);
    }
    auto *listener = new LocalListener(parent);
    if (!listener->listen(path)) {
        delete listener;
        return nullptr;
    }
    return listener;
}

BridgeConnection *LocalBridgeTransport::connectTo(const QString &name, QObject *parent)
{
    if (!isPlainName(name) || !usable())
        return nullptr;
    auto *socket = new QLocalSocket;
    socket->connectToServer(socketPath(name));
    if (!socket->waitForConnected(m_connectMs) || !LocalConnection::peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        delete socket;
        return nullptr;
    }
    return new LocalConnection(socket, parent);
}

quint16 LocalBridgeTransport::addAtom(const QString &text)
{
    if (!usable())
        return 0;
    return AtomFolder(m_folder + QStringLiteral("/atoms")).add(text);
}

std::optional<QString> LocalBridgeTransport::atomText(quint16 atom)
{
    if (!usable())
        return std::nullopt;
    return AtomFolder(m_folder + QStringLiteral("/atoms")).text(atom);
}

bool LocalBridgeTransport::deleteAtom(quint16 atom)
{
    if (!usable())
        return false;
    return AtomFolder(m_folder + QStringLiteral("/atoms")).remove(atom);
}

std::unique_ptr<SharedBlock> LocalBridgeTransport::createBlock(const QString &name, qint64 size)
{
    if (!isPlainName(name) || m_folder.isEmpty()) {
        BridgeError::set(EINVAL);
        return nullptr;
    }
    return PosixSharedBlock::create(name, blockSystemName(name), size);
}

std::unique_ptr<SharedBlock> LocalBridgeTransport::openBlock(const QString &name)
{
    if (!isPlainName(name) || m_folder.isEmpty()) {
        BridgeError::set(EINVAL);
        return nullptr;
    }
    return PosixSharedBlock::open(name, blockSystemName(name));
}

bool LocalBridgeTransport::startProgram(const QString &path, const QStringList &arguments)
{
    const QFileInfo program(path);
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    return QProcess::startDetached(program.absoluteFilePath(), arguments);
}
