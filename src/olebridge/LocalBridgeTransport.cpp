/*
 * Carries the bridge over a private folder, local sockets and POSIX shared memory. Sockets and
 * atom files live in the folder, which is ensured before either is used. Shared blocks live
 * outside it, so their system names are built from the user's id and a random key kept in the
 * folder; processes on the same folder read the same key and so reach the same blocks. Listening
 * on a name whose socket exists first probes it by connecting, and replaces it only when the probe
 * fails.
 */
#include "olebridge/LocalBridgeTransport.h"

#include "olebridge/AtomFolder.h"
#include "olebridge/BridgeError.h"
#include "olebridge/LocalConnection.h"
#include "olebridge/LocalListener.h"
#include "olebridge/PosixSharedBlock.h"
#include "olebridge/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts UTF-16 units, not the bytes of the encoded name.
constexpr int MaxNameUnits = 200;

} // namespace

LocalBridgeTransport::LocalBridgeTransport(const QString &folder) : m_folder(folder) {}

LocalBridgeTransport::LocalBridgeTransport() : LocalBridgeTransport(PrivateFolder::bridgeFolder()) {}

bool LocalBridgeTransport::usable() const
{
    return PrivateFolder::ensure(m_folder);
}

// The name becomes a file name directly in the folder: a slash or ".." would lead out of it, and a
// null character would end the path early in a system call.
bool LocalBridgeTransport::isPlainName(const QString &name)
{
    return !name.isEmpty() && name.size() <= MaxNameUnits && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString LocalBridgeTransport::socketPath(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

// Gives the folder's key, making it on first use; empty on any failure. The result always comes
// from reading the key file, never straight from the random bytes, so processes racing to make it
// agree on one.
QByteArray LocalBridgeTransport::readOrMakeBlockKey(const QString &folder)
{
    if (!PrivateFolder::ensure(folder))
        return QByteArray();
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/block-key"));
    const auto readKey = [&path]() -> QByteArray {
        // Does not follow a symbolic link in the last part of the path. The checks below use the
        // open descriptor, so they apply to the very file that is read.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return QByteArray();
        // One byte of extra room makes a file that is too long return more than BlockKeyChars,
        // which the length check then refuses.
        QByteArray key(BlockKeyChars + 1, '\0');
        struct stat info {};
        ssize_t got = -1;
        // The mask is octal and covers group and others: mode 0600 passes, while 0640 leaves 040
        // and is refused.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && (info.st_mode & 077) == 0)
            got = ::pread(fd, key.data(), size_t(key.size()), 0);
        ::close(fd);
        if (got != BlockKeyChars)
            return QByteArray();
        key.truncate(BlockKeyChars);
        // The key becomes part of a shared memory name, so only hexadecimal digits are let
        // through.
        for (const char c : key) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return QByteArray();
        }
        return key;
    };
    QByteArray key = readKey();
    if (!key.isEmpty())
        return key;
    // A key of the system's random source, written whole under a name of
    // this process and then linked in place: a peer that starts at the
    // same moment reads either none or all of it, and both end with one.
    unsigned char random[BlockKeyChars / 2];
    size_t filled = 0;
    while (filled < sizeof random) {
        // The call may be interrupted or give fewer bytes than asked, so the loop goes on from
        // what is already filled.
        const ssize_t got = ::getrandom(random + filled, sizeof random - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return QByteArray();
        filled += size_t(got);
    }
    const QByteArray made = QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex();
    // A leftover with the same process id is removed first, as O_EXCL would otherwise make the
    // open fail.
    const QByteArray temporary = path + '.' + QByteArray::number(qint64(::getpid()));
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return QByteArray();
    const bool written = ::write(fd, made.constData(), size_t(made.size())) == made.size();
    ::close(fd);
    // link fails when the key file already exists, where a rename would replace a key that a peer
    // may have read. The result can be ignored because the read below returns whichever key is in
    // place.
    if (written)
        (void)::link(temporary.constData(), path.constData());
    ::unlink(temporary.constData());
    return readKey();
}

// Reads the key once and keeps it for later calls. A failure leaves it empty, so the next call
// tries again.
QByteArray LocalBridgeTransport::blockPrefix() const
{
    if (m_blockKey.isEmpty())
        m_blockKey = readOrMakeBlockKey(m_folder);
    if (m_blockKey.isEmpty())
        return QByteArray();
    // Another user cannot read the key in our folder, so cannot guess a
    // name to take it first; two sessions of the user do not meet.
    return "/corvalumetry-" + QByteArray::number(quint32(::geteuid())) + '-' + m_blockKey + '-';
}

QByteArray LocalBridgeTransport::blockSystemName(const QString &name) const
{
    const QByteArray prefix = blockPrefix();
    return prefix.isEmpty() ? QByteArray() : prefix + name.toUtf8();
}

// The dash at the end of the prefix matters: without it, the prefix for user 100 would also match
// the names of user 1000.
int LocalBridgeTransport::removeStaleBlocks(qint64 minimumAgeSeconds)
{
    // Every session of this user, not only this folder's: a killed
    // session's key may be gone with its folder.
    return PosixSharedBlock::removeStaleBlocks("/corvalumetry-" + QByteArray::number(quint32(::geteuid())) + '-',
                                               minimumAgeSeconds);
}

BridgeListener *LocalBridgeTransport::listen(const QString &name, QObject *parent)
{
    if (!isPlainName(name) || !usable())
        return nullptr;
    const QString path = socketPath(name);
    // A socket file outlives a process that was killed and would make the new listen fail. It is
    // removed only after the probe, since removing a live listener's file would make it
    // unreachable by name.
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

// Blocks for up to m_connectMs. The peer's user is checked before the connection is handed out, so
// a caller never gets one that failed the check.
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

// The AtomFolder is built for each call and holds only a path. The counts live in the files, so
// atoms are shared between processes and stay after this one ends.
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

// Sets the error itself for failures before the block is reached: EINVAL for an unusable name or
// no folder, EACCES when there is no key to build the system name from.
std::unique_ptr<SharedBlock> LocalBridgeTransport::createBlock(const QString &name, qint64 size)
{
    if (!isPlainName(name) || m_folder.isEmpty()) {
        BridgeError::set(EINVAL);
        return nullptr;
    }
    const QByteArray system = blockSystemName(name);
    if (system.isEmpty()) {
        BridgeError::set(EACCES);
        return nullptr;
    }
    return PosixSharedBlock::create(name, system, size);
}

// Builds the system name just as createBlock does, so a block is found only by a transport with
// the same key.
std::unique_ptr<SharedBlock> LocalBridgeTransport::openBlock(const QString &name)
{
    if (!isPlainName(name) || m_folder.isEmpty()) {
        BridgeError::set(EINVAL);
        return nullptr;
    }
    const QByteArray system = blockSystemName(name);
    if (system.isEmpty()) {
        BridgeError::set(EACCES);
        return nullptr;
    }
    return PosixSharedBlock::open(name, system);
}

bool LocalBridgeTransport::startProgram(const QString &path, const QStringList &arguments)
{
    const QFileInfo program(path);
    // A relative path would depend on the working directory or the search path. The file test is
    // needed as well, since a directory can also carry the executable bit.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    return QProcess::startDetached(program.absoluteFilePath(), arguments);
}
