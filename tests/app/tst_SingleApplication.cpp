/*
 * Tests the hand-over between the running primary instance and later starts of the program, using
 * real processes and a real local socket. main plays two roles: normally it sets up a runtime
 * folder of its own and runs the tests, while with --secondary it streams its arguments to the
 * primary and exits. Tests either launch this executable again through startSecondary or write raw
 * bytes to the socket, then read the outcome from signal spies and the child's exit code. Both
 * roles must see the same XDG_RUNTIME_DIR, so it is set before the application object is built and
 * the children inherit it.
 */
#include "app/SingleApplication.h"

#include "support/OtherUserPeer.h"

#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <unistd.h>

// The same program serves as the second instance: started with --secondary
// it takes part in the hand-over, sends its arguments and exits.
class SingleApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void thisProcessIsPrimary();
    void secondInstanceHandsOver();
    void twoQuickSecondInstances();
    void foreignPeerIsDropped();
    void oversizedFrameIsDropped();
    void peerOfAnotherUserIsRefused();

private:
    QProcess *startSecondary(const QStringList &args);
};

// The unchecked cast holds because main builds a SingleApplication as the application object
// before any test runs.
static SingleApplication *app() { return static_cast<SingleApplication *>(QCoreApplication::instance()); }

// waitForFinished answers false for a process that has already ended,
// which a loaded machine makes likely while the test waits for its message.
static bool finished(QProcess *p)
{
    return p->state() == QProcess::NotRunning || p->waitForFinished(10000);
}

// Returns without waiting for the child. Tests wait for the message with QTRY first, which keeps
// this process's event loop running for the primary; waitForFinished alone would not.
QProcess *SingleApplicationTest::startSecondary(const QStringList &args)
{
    auto *p = new QProcess(this);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(QCoreApplication::applicationFilePath(), QStringList{"--secondary"} + args);
    return p;
}

void SingleApplicationTest::thisProcessIsPrimary()
{
    QVERIFY(app()->isPrimary());
    QCOMPARE(app()->primaryPid(), QCoreApplication::applicationPid());
    // The mask keeps the read and write bits of group and others, and the result must be empty:
    // mode 0600 passes, while 0640 would leave ReadGroup and fail.
    QCOMPARE(QFileInfo(SingleApplication::instanceFolder() + "/corvalumetry.sock").permissions()
                 & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
             QFile::Permissions());
}

void SingleApplicationTest::secondInstanceHandsOver()
{
    // The spies record only what is emitted after they are made, so they come before the child is
    // started.
    QSignalSpy started(app(), &SingleApplication::instanceStarted);
    QSignalSpy received(app(), &SingleApplication::receivedMessage);
    QProcess *p = startSecondary({"a.ypc", QString::fromUtf8("d\xc3\xa9j\xc3\xa0")});
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    QCOMPARE(started.count(), 1);
    QVERIFY(finished(p));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);

    // The second signal argument is the payload. The stream version must match the one main sets
    // when it writes the message.
    QDataStream in(received.at(0).at(1).toByteArray());
    in.setVersion(QDataStream::Qt_5_12);
    QStringList args;
    in >> args;
    // mid(1) drops the program path, which depends on where the test was built.
    QCOMPARE(args.mid(1), (QStringList{"--secondary", "a.ypc", QString::fromUtf8("d\xc3\xa9j\xc3\xa0")}));
}

void SingleApplicationTest::twoQuickSecondInstances()
{
    QSignalSpy received(app(), &SingleApplication::receivedMessage);
    QProcess *a = startSecondary({"one"});
    QProcess *b = startSecondary({"two"});
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 10000);
    QVERIFY(finished(a) && finished(b));
    QCOMPARE(a->exitCode(), 0);
    QCOMPARE(b->exitCode(), 0);
    // The two messages may arrive in either order, so only their count and the difference between
    // their sender values are checked.
    QVERIFY(received.at(0).at(0).toUInt() != received.at(1).at(0).toUInt());
}

void SingleApplicationTest::foreignPeerIsDropped()
{
    QSignalSpy received(app(), &SingleApplication::receivedMessage);
    QLocalSocket s;
    s.connectToServer(SingleApplication::instanceFolder() + "/corvalumetry.sock");
    QVERIFY(s.waitForConnected(2000));
    s.write("GET / HTTP/1.0\r\n\r\n");
    s.flush();
    QTRY_VERIFY_WITH_TIMEOUT(s.state() == QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(received.count(), 0);
    // The primary still serves well-behaved peers.
    QProcess *p = startSecondary({"after"});
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);
    QVERIFY(finished(p));
}

void SingleApplicationTest::oversizedFrameIsDropped()
{
    QSignalSpy received(app(), &SingleApplication::receivedMessage);
    QLocalSocket s;
    s.connectToServer(SingleApplication::instanceFolder() + "/corvalumetry.sock");
    QVERIFY(s.waitForConnected(2000));
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // The header takes 4 + 1 + 4 = 9 bytes and announces 4294967280 bytes of payload that never
    // follow, so the connection has to be closed on the length alone.
    out << quint32(0x5A50534E) << quint8(2) << quint32(0xFFFFFFF0u);
    s.write(header);
    s.flush();
    QTRY_VERIFY_WITH_TIMEOUT(s.state() == QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(received.count(), 0);
}

void SingleApplicationTest::peerOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a peer as another user");
    // A well-formed hand-over from another user, with the folder and the
    // socket opened to everyone: only the kernel's credentials stand
    // between, and they turn it away unread.
    QSignalSpy started(app(), &SingleApplication::instanceStarted);
    QSignalSpy received(app(), &SingleApplication::receivedMessage);
    const QString folder = SingleApplication::instanceFolder();
    const QString socket = folder + "/corvalumetry.sock";
    QByteArray frames;
    QDataStream out(&frames, QIODevice::WriteOnly);
    out << quint32(0x5A50534Eu) << quint8(1) << quint32(0);
    // The five bytes of "hello" are appended raw below, because streaming a QByteArray would put a
    // second length in front of them.
    out << quint32(0x5A50534Eu) << quint8(2) << quint32(5);
    frames.append("hello");
    const auto everyone = QFile::Permissions(0x7777);
    QVERIFY(QFile::setPermissions(folder, everyone) && QFile::setPermissions(socket, everyone));
    const char result = sendAsOtherUser(QFile::encodeName(socket), frames);
    // Restored before the comparisons, since a failing QCOMPARE leaves the function at once.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(result, '0');
    QCOMPARE(started.count(), 0);
    QCOMPARE(received.count(), 0);
}

int main(int argc, char **argv)
{
    // Read from argv directly, because the choice of role has to be made before the application
    // object exists.
    const bool secondary = argc > 1 && std::strcmp(argv[1], "--secondary") == 0;
    static QTemporaryDir runtime;   // shared with the children through the environment
    if (!secondary) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SingleApplication a(argc, argv);
    if (secondary) {
        // Exit code 3 means that no primary was found and 4 that the message was not sent; the
        // tests that check the code accept only 0.
        if (!a.isSecondary())
            return 3;
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << QCoreApplication::arguments();
        return a.sendMessage(message, 5000) ? 0 : 4;
    }
    SingleApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleApplication.moc"
