#include "olebridge/BridgeError.h"
#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/PosixSharedBlock.h"
#include "olebridge/PrivateFolder.h"
#include "olebridge/SharedBlock.h"
#include "olebridge/SharedFileTable.h"

#include "support/InMemoryBridge.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The shared-block table on both transports: the system's POSIX shared
// memory, and the test transport in memory. Every case runs on each.
class SharedFileTableTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cases_data();
    void tableLimitAndIds();
    void createAppendRead();
    void openTakesTheLengthField_data() { cases_data(); }
    void openTakesTheLengthField();
    void growthKeepsIdAndBytes_data() { cases_data(); }
    void growthKeepsIdAndBytes();
    void growthWhileThePeerHoldsTheBlock_data() { cases_data(); }
    void growthWhileThePeerHoldsTheBlock();
    void quietFailures_data() { cases_data(); }
    void quietFailures();
    void hostileBlocks_data() { cases_data(); }
    void hostileBlocks();
    void tableLimitAndIds_data() { cases_data(); }
    void createAppendRead_data() { cases_data(); }
    void copiesStayWithinTheBlock_data() { cases_data(); }
    void copiesStayWithinTheBlock();
    void largeBlockRoundTrip_data() { cases_data(); }
    void largeBlockRoundTrip();
    void squatterOfTheSystemName();
    void blockCutShortByThePeer();
    void blocksBetweenTwoProcesses();
    void namesCannotBeGuessed();
    void blocksOfAKilledPeer();
    void countedBytesOfABlockCutShort();

private:
    std::unique_ptr<BridgeTransport> transport();
    // A block of chosen bytes made by "the peer", held by the returned handle.
    std::unique_ptr<SharedBlock> peerBlock(BridgeTransport &t, const QString &name, const QByteArray &bytes);

    QTemporaryDir m_session;
    std::unique_ptr<InMemoryBridgeHub> m_hub;
    int m_round = 0;
};

namespace {

QString folderOf(const QTemporaryDir &session) { return session.path() + "/bridge"; }

QByteArray lengthAnd(qint32 length, const QByteArray &bytes)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(length, out.data());
    return out + bytes;
}

} // namespace

void SharedFileTableTest::initTestCase()
{
    QVERIFY(PrivateFolder::ensure(folderOf(m_session)));
}

void SharedFileTableTest::cases_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("shared memory") << true;
    QTest::newRow("in memory") << false;
}

std::unique_ptr<BridgeTransport> SharedFileTableTest::transport()
{
    QFETCH(bool, local);
    if (local)
        return std::make_unique<LocalBridgeTransport>(folderOf(m_session));
    m_hub = std::make_unique<InMemoryBridgeHub>();
    return std::make_unique<InMemoryBridgeTransport>(*m_hub);
}

std::unique_ptr<SharedBlock> SharedFileTableTest::peerBlock(BridgeTransport &t, const QString &name,
                                                            const QByteArray &bytes)
{
    std::unique_ptr<SharedBlock> block = t.createBlock(name, bytes.size());
    if (!block || !block->map())
        return nullptr;
    std::memcpy(block->view(), bytes.constData(), size_t(bytes.size()));
    (void)block->unmap();
    return block;
}

void SharedFileTableTest::tableLimitAndIds()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString base = QStringLiteral("ZPLIMIT%1-").arg(++m_round);
    QCOMPARE(table.createSharedFile(base + "a", 8), SharedFileTable::FirstId);
    QCOMPARE(table.createSharedFile(base + "b", 8), SharedFileTable::FirstId + 1);
    QVERIFY(table.closeSharedFile(table.sharedFileIndex(SharedFileTable::FirstId)));
    // The smallest free id comes again; the rest keep their order.
    QCOMPARE(table.createSharedFile(base + "c", 8), SharedFileTable::FirstId);
    QCOMPARE(table.at(0).name, base + "b");
    QCOMPARE(table.at(1).name, base + "c");
    for (int i = 3; i <= SharedFileTable::MaxEntries; ++i)
        QVERIFY2(table.createSharedFile(base + QString::number(i), 4) != -1, qPrintable(QString::number(i)));
    QCOMPARE(table.count(), 99);
    QCOMPARE(table.at(98).id, -31902);
    BridgeError::set(0);
    QCOMPARE(table.createSharedFile(base + "100", 4), -1);
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::TableFull));
    QCOMPARE(table.openSharedFile(base + "b"), -1);
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::TableFull));
    QCOMPARE(table.count(), 99);
    QVERIFY(!t->openBlock(base + "100"));   // nothing was made
    QCOMPARE(table.newSharedFileId(), -31901);
}

void SharedFileTableTest::createAppendRead()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPCAR%1").arg(++m_round);
    const int id = table.createSharedFile(name, 100);
    QVERIFY(id < 0);
    // The peer sees 104 bytes, the length 0.
    std::unique_ptr<SharedBlock> peer = t->openBlock(name);
    QVERIFY(peer);
    QCOMPARE(peer->size(), qint64(104));
    QVERIFY(peer->map());
    QCOMPARE(qFromLittleEndian<qint32>(peer->view()), 0);

    const QByteArray thirty("abcdefghijklmnopqrstuvwxyz0123");
    QCOMPARE(table.appendSharedFile(id, thirty.constData(), 30), 30);
    QCOMPARE(qFromLittleEndian<qint32>(peer->view()), 30);
    QCOMPARE(QByteArray(peer->view() + 4, 30), thirty);
    BridgeError::set(0);
    const QByteArray read = table.readSharedFile(id);
    QCOMPARE(read.size(), 100);
    QCOMPARE(read.left(30), thirty);
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::ReadToEnd));
    QVERIFY(table.unmapSharedFile(id));
    QVERIFY(table.readSharedFile(id).isEmpty());
    QCOMPARE(table.appendSharedFile(id, "x", 1), 0);
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::NoView));
    QVERIFY(table.closeSharedFileByName(name));
    QCOMPARE(table.count(), 0);
    // The peer's handle keeps the block, now its only holder.
    QCOMPARE(QByteArray(peer->view() + 4, 30), thirty);
}

void SharedFileTableTest::openTakesTheLengthField()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPOPEN%1").arg(++m_round);
    auto peer = peerBlock(*t, name, lengthAnd(5, "hello and more bytes"));
    QVERIFY(peer);
    const int id = table.openSharedFile(name);
    QVERIFY(id < 0);
    QCOMPARE(table.at(table.sharedFileIndex(id)).size, 9);
    BridgeError::set(0);
    QCOMPARE(table.readSharedFile(id), QByteArray("hello"));
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::ReadToEnd));
    QVERIFY(table.closeSharedFile(table.sharedFileIndex(id)));

    // A length of 0 opens, and reads nothing.
    const QString empty = name + "E";
    auto zero = peerBlock(*t, empty, lengthAnd(0, QByteArray()));
    const int zeroId = table.openSharedFile(empty);
    QVERIFY(zeroId < 0);
    BridgeError::set(0);
    QVERIFY(table.readSharedFile(zeroId).isEmpty());
    QCOMPARE(BridgeError::last(), 0u);
    QVERIFY(table.openSharedFile(name + "missing") == -1);
}

void SharedFileTableTest::growthKeepsIdAndBytes()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPGROW%1").arg(++m_round);
    const QString other = name + "B";
    QVERIFY(table.createSharedFile(other, 4) < 0);
    const int id = table.createSharedFile(name, 10);
    QCOMPARE(table.appendSharedFile(id, "0123456789", 8), 8);
    QByteArray more(300, 'q');
    for (int i = 0; i < more.size(); ++i)
        more[i] = char('a' + i % 26);
    QCOMPARE(table.appendSharedFile(id, more.constData(), more.size()), more.size());
    const int index = table.sharedFileIndex(id);
    QCOMPARE(index, 1);   // same entry, same place
    QCOMPARE(table.at(index).name, name);
    // 300 ≥ 14 + 14/3 = 18: the capacity is 300 + 30, raised to hold 8 + 300.
    QCOMPARE(table.at(index).size, 334);
    QCOMPARE(table.appendSharedFile(id, "!", 1), 1);
    std::unique_ptr<SharedBlock> peer = t->openBlock(name);
    QVERIFY(peer && peer->map());
    QCOMPARE(peer->size(), qint64(334));
    QCOMPARE(qFromLittleEndian<qint32>(peer->view()), 309);
    QCOMPARE(QByteArray(peer->view() + 4, 309), QByteArray("01234567") + more + "!");

    // A small growth takes a third more.
    const int small = table.createSharedFile(name + "S", 20);
    QCOMPARE(table.appendSharedFile(small, more.constData(), 20), 20);
    QCOMPARE(table.appendSharedFile(small, "xy", 2), 2);
    QCOMPARE(table.at(table.sharedFileIndex(small)).size, 24 + 8 + 4);
}

void SharedFileTableTest::growthWhileThePeerHoldsTheBlock()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPHELD%1").arg(++m_round);
    const int id = table.createSharedFile(name, 8);
    QCOMPARE(table.appendSharedFile(id, "abcdefgh", 8), 8);
    std::unique_ptr<SharedBlock> peer = t->openBlock(name);
    QVERIFY(peer);
    BridgeError::set(0);
    QCOMPARE(table.appendSharedFile(id, "more", 4), 0);
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::GrowFailed));
    // Nothing changed: the same block, mapped, its bytes and its size.
    const SharedFile &file = table.at(table.sharedFileIndex(id));
    QVERIFY(file.view);
    QCOMPARE(file.size, 12);
    QCOMPARE(QByteArray(file.view + 4, 8), QByteArray("abcdefgh"));
    QVERIFY(peer->map());
    QCOMPARE(QByteArray(peer->view() + 4, 8), QByteArray("abcdefgh"));
    // Once the peer lets go, it grows.
    QVERIFY(peer->close());
    QCOMPARE(table.appendSharedFile(id, "more", 4), 4);
    QCOMPARE(table.readSharedFile(id).left(12), QByteArray("abcdefghmore"));
}

void SharedFileTableTest::quietFailures()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPQUIET%1").arg(++m_round);
    QVERIFY(table.createSharedFile(name, 4) < 0);
    BridgeError::set(12345);
    QVERIFY(!table.closeSharedFileByName(QString()));
    QVERIFY(!table.unmapSharedFile(-31000));
    QCOMPARE(BridgeError::last(), 12345u);
    QCOMPARE(table.count(), 1);
    QVERIFY(table.readSharedFile(-31000).isEmpty());
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::NoSuchEntry));
    QCOMPARE(table.appendSharedFile(-31000, "x", 1), 0);
    QVERIFY(!table.closeSharedFile(5));
    QCOMPARE(BridgeError::last(), quint32(SharedFileTable::NoSuchEntry));
    QVERIFY(!table.closeSharedFileByName(name + "other"));
    QCOMPARE(table.createSharedFile(name + "N", -1), -1);
}

void SharedFileTableTest::hostileBlocks()
{
    auto t = transport();
    SharedFileTable table(*t);
    const QString name = QStringLiteral("ZPHOST%1").arg(++m_round);
    // A squatter's block under the name: the create fails, nothing is opened.
    auto squatter = peerBlock(*t, name, QByteArray(64, 'S'));
    QVERIFY(squatter);
    QCOMPARE(table.createSharedFile(name, 100), -1);
    QCOMPARE(table.count(), 0);

    struct Case
    {
        const char *tag;
        QByteArray bytes;
        bool opens;
    };
    const QVector<Case> cases{
        {"2^31 in 16 bytes", lengthAnd(qint32(0x80000000u), QByteArray(12, 'x')), false},
        {"13 in 16 bytes", lengthAnd(13, QByteArray(12, 'x')), false},
        {"12 in 16 bytes", lengthAnd(12, QByteArray(12, 'x')), true},
        {"-1", lengthAnd(-1, QByteArray(12, 'x')), false},
        {"3 bytes", QByteArray(3, '\0'), false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString blockName = name + QString::number(++n);
        auto held = peerBlock(*t, blockName, c.bytes);
        QVERIFY2(held, c.tag);
        const int id = table.openSharedFile(blockName);
        QVERIFY2((id != -1) == c.opens, c.tag);
        if (c.opens) {
            QCOMPARE(table.readSharedFile(id).size(), 12);
        } else {
            QCOMPARE(BridgeError::last(), quint32(SharedFileTable::LengthInvalid));
        }
    }
    QCOMPARE(table.count(), 1);
}

void SharedFileTableTest::copiesStayWithinTheBlock()
{
    auto t = transport();
    const QString name = QStringLiteral("ZPWITHIN%1").arg(++m_round);
    std::unique_ptr<SharedBlock> block = t->createBlock(name, 16);
    QVERIFY(block && block->map());
    std::unique_ptr<SharedBlock> other = t->openBlock(name);
    QVERIFY(other && other->map());

    struct Case
    {
        const char *tag;
        qint64 offset, count;
        bool fits;
    };
    const QVector<Case> cases{
        {"whole block", 0, 16, true},    {"up to the end", 12, 4, true}, {"nothing at the end", 16, 0, true},
        {"one past the end", 12, 5, false}, {"past the end", 17, 0, false}, {"before the start", -1, 1, false},
        {"negative count", 4, -1, false},   {"count wraps", 8, std::numeric_limits<qint64>::max(), false},
    };
    const QByteArray bytes("0123456789abcdef");
    char out[16] = {};
    for (const Case &c : cases) {
        const qint64 n = qBound<qint64>(0, c.count, 16);
        QVERIFY2(block->write(c.offset, bytes.constData(), c.fits ? n : c.count) == c.fits, c.tag);
        QVERIFY2(other->read(c.offset, out, c.fits ? n : c.count) == c.fits, c.tag);
    }
    QCOMPARE(other->size(), qint64(16));
    // What one handle writes, another's view and reads see.
    QCOMPARE(QByteArray(other->view(), 16), QByteArray("0123456789ab0123"));
    QVERIFY(other->read(0, out, 16));
    QCOMPARE(QByteArray(out, 16), QByteArray(other->view(), 16));
}

void SharedFileTableTest::largeBlockRoundTrip()
{
    // Large enough for the copy out to take large pages where it can.
    auto t = transport();
    SharedFileTable table(*t);
    const int bytes = (9 << 20) + 3;
    QByteArray payload(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        payload[i] = char(i % 251 + i / 4099);
    const QString name = QStringLiteral("ZPLARGE%1").arg(++m_round);
    const int id = table.createSharedFile(name, bytes - 100);
    QCOMPARE(table.appendSharedFile(id, payload.constData(), 5), 5);
    // The rest does not fit: the block grows under its name.
    QCOMPARE(table.appendSharedFile(id, payload.constData() + 5, bytes - 5), bytes - 5);
    SharedFileTable peer(*t);
    const int opened = peer.openSharedFile(name);
    QVERIFY(opened != -1);
    QCOMPARE(peer.at(peer.sharedFileIndex(opened)).size, bytes + 4);
    const QByteArray read = peer.readSharedFile(opened);
    QCOMPARE(read.size(), bytes);
    QVERIFY(read == payload);
}

void SharedFileTableTest::squatterOfTheSystemName()
{
    // Another process (of any user) made the system name first, with a mode
    // of its choosing: neither a create nor an open takes it.
    LocalBridgeTransport t(folderOf(m_session));
    const QByteArray system = t.blockSystemName("ZPSQUAT");
    ::shm_unlink(system.constData());
    const int fd = ::shm_open(system.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::fchmod(fd, 0644), 0);
    QCOMPARE(::ftruncate(fd, 64), 0);
    SharedFileTable table(t);
    QCOMPARE(table.createSharedFile("ZPSQUAT", 10), -1);
    QCOMPARE(BridgeError::last(), quint32(EEXIST));
    QCOMPARE(table.openSharedFile("ZPSQUAT"), -1);
    QCOMPARE(BridgeError::last(), quint32(EACCES));
    ::close(fd);
    ::shm_unlink(system.constData());
}

void SharedFileTableTest::blockCutShortByThePeer()
{
    // The peer cuts its block after the table has opened it: the read gets
    // no bytes, and never touches the view past the block's end.
    LocalBridgeTransport t(folderOf(m_session));
    const QString name = QStringLiteral("ZPCUT%1").arg(++m_round);
    auto held = peerBlock(t, name, lengthAnd(3 * 4096, QByteArray(3 * 4096, 'c')));
    QVERIFY(held);
    SharedFileTable table(t);
    const int id = table.openSharedFile(name);
    QVERIFY(id != -1);
    const int fd = ::shm_open(t.blockSystemName(name).constData(), O_RDWR, 0);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, 16), 0);
    ::close(fd);
    BridgeError::set(0);
    QVERIFY(table.readSharedFile(id).isEmpty());
    QVERIFY(BridgeError::last() != quint32(SharedFileTable::ReadToEnd));
    QVERIFY(table.closeSharedFile(table.sharedFileIndex(id)));
}

void SharedFileTableTest::blocksBetweenTwoProcesses()
{
    LocalBridgeTransport t(folderOf(m_session));
    SharedFileTable table(t);
    QByteArray payload(1 << 20, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7 + i / 255);
    const int id = table.createSharedFile("ZPTWO1", payload.size());
    QCOMPARE(table.appendSharedFile(id, payload.constData(), payload.size()), payload.size());

    // A second process opens it, reads it and makes one of its own for us.
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QCoreApplication::applicationFilePath(), {"--peer", folderOf(m_session), "ZPTWO1", "ZPTWO2"});
    QVERIFY(peer.waitForStarted(20000));
    QVERIFY(peer.waitForReadyRead(30000));
    const QList<QByteArray> said = peer.readLine().trimmed().split(' ');
    QCOMPARE(said.value(0), QByteArray("read"));
    QCOMPARE(said.value(1), QCryptographicHash::hash(payload, QCryptographicHash::Sha1).toHex());

    const int theirs = table.openSharedFile("ZPTWO2");
    QVERIFY(theirs < 0);
    QCOMPARE(table.readSharedFile(theirs), QByteArray("made by the second process"));
    QVERIFY(table.closeSharedFile(table.sharedFileIndex(theirs)));
    peer.write("done\n");
    QVERIFY(peer.waitForFinished(20000));
    QCOMPARE(peer.exitCode(), 0);
    // Its block went with its last handle.
    QCOMPARE(table.openSharedFile("ZPTWO2"), -1);
    QCOMPARE(BridgeError::last(), quint32(ENOENT));
}

void SharedFileTableTest::namesCannotBeGuessed()
{
    // The system name holds the session's key, from the random source and
    // readable only by this user in the private folder: another user who
    // knows the folder's path still cannot name a block first. Both
    // programs on the folder meet under the same names.
    LocalBridgeTransport one(folderOf(m_session)), other(folderOf(m_session));
    const QByteArray system = one.blockSystemName("ZPKEY");
    const QString keyFile = folderOf(m_session) + "/block-key";
    QFile file(keyFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    QCOMPARE(key.size(), LocalBridgeTransport::BlockKeyChars);
    QVERIFY(QByteArray::fromHex(key).toHex() == key.toLower());
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    QCOMPARE(system, "/corvalumetry-" + QByteArray::number(::geteuid()) + "-" + key + "-ZPKEY");
    QCOMPARE(other.blockSystemName("ZPKEY"), system);
    // Another user, even where the folders were opened to everyone, cannot
    // read the key (needs root to become that user).
    if (::geteuid() == 0) {
        const auto open = QFile::Permissions(0x7755);
        QVERIFY(QFile::setPermissions(m_session.path(), open) && QFile::setPermissions(folderOf(m_session), open));
        const pid_t child = ::fork();
        if (child == 0) {
            // System calls only: the C library's setuid would wait for threads.
            ::alarm(20);
            if (::syscall(SYS_setgid, 65534) != 0 || ::syscall(SYS_setuid, 65534) != 0)
                ::_exit(3);
            const int fd = ::open(QFile::encodeName(keyFile).constData(), O_RDONLY);
            ::_exit(fd < 0 && errno == EACCES ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QFile::setPermissions(m_session.path(), owner);
        QFile::setPermissions(folderOf(m_session), owner);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    } else {
        qInfo("Not root: the other user's read of the key is not tried.");
    }
    // Another session's folder has a key of its own.
    QTemporaryDir elsewhere;
    QVERIFY(PrivateFolder::ensure(elsewhere.path() + "/bridge"));
    QVERIFY(!LocalBridgeTransport(elsewhere.path() + "/bridge").blockSystemName("ZPKEY").contains(key));
    // A key file that another could have written (open to the group) is
    // refused: no name at all, and every block fails with EACCES.
    QVERIFY(QFile::setPermissions(elsewhere.path() + "/bridge/block-key",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
    LocalBridgeTransport loose(elsewhere.path() + "/bridge");
    QVERIFY(loose.blockSystemName("ZPKEY").isEmpty());
    QVERIFY(!loose.createBlock("ZPKEY", 8));
    QCOMPARE(BridgeError::last(), quint32(EACCES));
}

void SharedFileTableTest::blocksOfAKilledPeer()
{
    LocalBridgeTransport t(folderOf(m_session));
    // A peer makes two blocks and is killed holding them.
    QProcess peer;
    peer.start(QCoreApplication::applicationFilePath(), {"--hold", folderOf(m_session), "ZPKILLED1", "ZPKILLED2"});
    QVERIFY(peer.waitForReadyRead(20000));
    QCOMPARE(peer.readLine().trimmed(), QByteArray("holding"));
    peer.kill();
    QVERIFY(peer.waitForFinished(20000));
    const QString path1 = "/dev/shm" + QString::fromUtf8(t.blockSystemName("ZPKILLED1"));
    const QString path2 = "/dev/shm" + QString::fromUtf8(t.blockSystemName("ZPKILLED2"));
    QVERIFY(QFileInfo::exists(path1) && QFileInfo::exists(path2));
    // The same name made again takes the dead one's place, not a failure.
    SharedFileTable table(t);
    const int id = table.createSharedFile("ZPKILLED1", 16);
    QVERIFY(id != -1);
    // Start-up removes the one nobody holds; the live one stays, and so do
    // new ones (younger than the age asked for).
    // (This session's blocks only: other programs of the user run beside.)
    const QByteArray session = t.blockSystemName(QString());
    QCOMPARE(PosixSharedBlock::removeStaleBlocks(session, 3600), 0);
    QVERIFY(QFileInfo::exists(path2));
    QCOMPARE(PosixSharedBlock::removeStaleBlocks(session, 0), 1);
    QVERIFY(!QFileInfo::exists(path2));
    QVERIFY(QFileInfo::exists(path1));
    // A block held by a live handle is a clash, with its error.
    auto held = t.createBlock("ZPHELD", 8);
    QVERIFY(held);
    QVERIFY(!t.createBlock("ZPHELD", 8));
    QCOMPARE(BridgeError::last(), quint32(EEXIST));
    // Once both sides hold a block its name can go: the handles still work,
    // and nothing is left when they close.
    auto opened = t.openBlock("ZPHELD");
    QVERIFY(opened && opened->unlinkName());
    QVERIFY(!QFileInfo::exists("/dev/shm" + QString::fromUtf8(t.blockSystemName("ZPHELD"))));
    QVERIFY(held->write(0, "abcd", 4));
    char back[4] = {};
    QVERIFY(opened->read(0, back, 4) && std::memcmp(back, "abcd", 4) == 0);
    QVERIFY(table.closeSharedFile(table.sharedFileIndex(id)));
    QVERIFY(!QFileInfo::exists(path1));
}

void SharedFileTableTest::countedBytesOfABlockCutShort()
{
    // The counted reader the server uses, on a block the peer cuts between
    // the open and the read, and on one whose length lies.
    LocalBridgeTransport t(folderOf(m_session));
    auto made = peerBlock(t, "ZPCOUNT", lengthAnd(40000, QByteArray(40000, 'x')));
    QVERIFY(made);
    auto reader = t.openBlock("ZPCOUNT");
    QVERIFY(reader);
    QCOMPARE(reader->lengthAndBytes().size(), 40004);
    QVERIFY(reader->map());   // a view that outlives the cut must not be what is read
    const int fd = ::shm_open(t.blockSystemName("ZPCOUNT").constData(), O_RDWR, 0);
    QVERIFY(fd >= 0);
    for (const off_t size : {off_t(4096), off_t(4), off_t(0)}) {
        QCOMPARE(::ftruncate(fd, size), 0);
        QVERIFY(reader->lengthAndBytes().isEmpty());
    }
    QCOMPARE(::ftruncate(fd, 12), 0);
    QVERIFY(made->write(0, lengthAnd(8, "12345678").constData(), 12));
    QCOMPARE(reader->lengthAndBytes(), lengthAnd(8, "12345678"));
    QVERIFY(made->write(0, lengthAnd(-1, "").constData(), 4));
    QVERIFY(reader->lengthAndBytes().isEmpty());
    ::close(fd);
}

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--hold") == 0) {
        // Makes the blocks, says so, and waits to be killed.
        QCoreApplication app(argc, argv);
        LocalBridgeTransport t(QString::fromLocal8Bit(argv[2]));
        auto first = t.createBlock(QString::fromLatin1(argv[3]), 42 * 1024);
        auto second = t.createBlock(QString::fromLatin1(argv[4]), 64);
        if (!first || !second)
            return 2;
        std::printf("holding\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (argc == 5 && std::strcmp(argv[1], "--peer") == 0) {
        QCoreApplication app(argc, argv);
        LocalBridgeTransport t(QString::fromLocal8Bit(argv[2]));
        SharedFileTable table(t);
        const int id = table.openSharedFile(QString::fromLatin1(argv[3]));
        const QByteArray bytes = table.readSharedFile(id);
        const QByteArray text("made by the second process");
        const int mine = table.createSharedFile(QString::fromLatin1(argv[4]), text.size());
        if (id == -1 || mine == -1 || table.appendSharedFile(mine, text.constData(), text.size()) != text.size())
            return 2;
        std::printf("read %s\n", QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().constData());
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) ? 0 : 3;
    }
    QCoreApplication app(argc, argv);
    SharedFileTableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SharedFileTable.moc"
