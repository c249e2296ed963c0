#include "olebridge/LocalBridgeTransport.h"
#include "olebridge/OlePipeClient.h"
#include "olebridge/OlePipeListener.h"
#include "olebridge/BridgeConnection.h"
#include "olebridge/BridgeListener.h"
#include "olebridge/PrivateFolder.h"

#include "support/Fixtures.h"
#include "support/InMemoryBridge.h"
#include "support/OtherUserPeer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>

// The program's end of the pipe, against an independent peer written in
// Python, against our own client in a second process and in memory, and
// against peers it must refuse.
class OlePipeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pythonPeer();
    void clientInASecondProcess();
    void clientResultsInMemory();
    void connectionsBounded();
    void unsafeFolderDoesNotListen();
    void peerOfAnotherUserIsRefused();

private:
    QVector<OlePipeRequest> m_received;
};

namespace {

QTemporaryDir *session()
{
    static QTemporaryDir dir;
    return &dir;
}

QString bridgeFolder() { return session()->path() + "/bridge"; }

// Runs the process to its end while the event loop serves the pipe.
bool runToEnd(QProcess &process, int timeoutMs = 120000)
{
    if (!process.waitForStarted(20000))
        return false;
    QSignalSpy finished(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    return process.state() == QProcess::NotRunning || finished.wait(timeoutMs);
}

// A listener that writes a chosen answer to every connection.
class WrongAnswer : public QObject
{
public:
    WrongAnswer(BridgeTransport &transport, const QByteArray &answer) : m_answer(answer)
    {
        m_listener = transport.listen(OleProtocol::PipeName, this);
        connect(m_listener, &BridgeListener::newConnection, this, [this] {
            while (BridgeConnection *c = m_listener->nextPendingConnection()) {
                c->write(m_answer);
                c->disconnectFromPeer();
            }
        });
    }
    BridgeListener *m_listener;
    QByteArray m_answer;
};

} // namespace

void OlePipeTest::init()
{
    m_received.clear();
    QVERIFY(PrivateFolder::ensure(bridgeFolder()));
}

void OlePipeTest::pythonPeer()
{
    LocalBridgeTransport transport(bridgeFolder());
    OlePipeListener listener(transport);
    listener.setRequestTimeLimit(2000);
    QVERIFY(listener.listen());
    connect(&listener, &OlePipeListener::requestReceived, this,
            [this](const OlePipeRequest &r) { m_received.append(r); });
    QVector<OlePipeRequest> unknown;
    connect(&listener, &OlePipeListener::unknownRequest, this,
            [&unknown](const OlePipeRequest &r) { unknown.append(r); });

    QProcess python;
    python.setProcessChannelMode(QProcess::SeparateChannels);
    python.start("/usr/bin/python3", {sourcePath("tests/olebridge/scripts/pipe_peer.py"),
                                      transport.socketPath(OleProtocol::PipeName), "0.3"});
    QVERIFY(runToEnd(python));
    const QString err = QString::fromUtf8(python.readAllStandardError());
    QVERIFY2(python.exitCode() == 0 && err.isEmpty(), qPrintable(err));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString &line : lines) {
        const QStringList f = line.split(' ');
        QVERIFY2(f.value(1) == "ok", qPrintable(line));
        names << f.value(0);
    }
    QCOMPARE(names, (QStringList{"answer", "badmagic", "bytewise", "sidebyside", "unknown", "flood", "bound", "partial"}));

    // Only the whole requests of known numbers with the right magic were
    // reported, each once, the second connection before the idle first.
    const QVector<OlePipeRequest> expected{{4544, 0, 0}, {4533, 7, 0}, {4542, 2, 0}, {4542, 1, 0}, {4542, 4, 0}};
    QCOMPARE(m_received.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(m_received[i] == expected[i], qPrintable(QString::number(m_received[i].message)));
    QCOMPARE(unknown.size(), 1);
    QVERIFY((unknown[0] == OlePipeRequest{9999, 1, 2}));
    // Every connection went, none is held for its time limit.
    QTRY_COMPARE(listener.connectionCount(), 0);
}

void OlePipeTest::connectionsBounded()
{
    // Peers that open more connections than the program holds: the ones
    // beyond the bound are closed at once; once some close, the server's
    // next request is heard at once.
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport program(hub), server(hub);
    OlePipeListener listener(program);
    QVERIFY(listener.listen());
    std::vector<std::unique_ptr<BridgeConnection>> held;
    for (int i = 0; i < OlePipeListener::MaxConnections + 20; ++i)
        held.emplace_back(server.connectTo(OleProtocol::PipeName, nullptr));
    QTRY_COMPARE(listener.connectionCount(), OlePipeListener::MaxConnections);
    int closed = 0;
    QTRY_VERIFY((closed = int(std::count_if(held.begin(), held.end(),
                                            [](const auto &c) { return !c->isConnected(); })), closed == 20));
    // Closed by the peer: gone at once, and there is room again.
    held.resize(10);
    QTRY_COMPARE(listener.connectionCount(), 10);
    OlePipeClient client(server);
    client.setAnswerTimeLimit(5000);
    QCOMPARE(client.send({4544, 0, 0}), OlePipeClient::Acknowledged);
    // A request of an unknown number: the error answer, a failure to the
    // client, and no report.
    QCOMPARE(client.send({4529, 3, 0}), OlePipeClient::Failed);
}

void OlePipeTest::clientInASecondProcess()
{
    LocalBridgeTransport transport(bridgeFolder());
    QProcess client;
    client.start(QCoreApplication::applicationFilePath(), {"--client", bridgeFolder(), "4526", "3", "0"});
    QVERIFY(runToEnd(client));
    QCOMPARE(client.exitCode(), 10 + int(OlePipeClient::NoPipe));   // nobody listens yet

    OlePipeListener listener(transport);
    QVERIFY(listener.listen());
    connect(&listener, &OlePipeListener::requestReceived, this,
            [this](const OlePipeRequest &r) { m_received.append(r); });
    client.start(QCoreApplication::applicationFilePath(), {"--client", bridgeFolder(), "4526", "3", "0"});
    QVERIFY(runToEnd(client));
    QCOMPARE(client.exitCode(), 10 + int(OlePipeClient::Acknowledged));
    QCOMPARE(m_received.size(), 1);
    QVERIFY((m_received[0] == OlePipeRequest{4526, 3, 0}));
}

void OlePipeTest::clientResultsInMemory()
{
    InMemoryBridgeHub hub;
    InMemoryBridgeTransport program(hub), server(hub);
    OlePipeClient client(server);
    client.setAnswerTimeLimit(300);
    QCOMPARE(client.send({4544, 0, 0}), OlePipeClient::NoPipe);
    {
        OlePipeListener listener(program);
        QVERIFY(listener.listen());
        QCOMPARE(client.send({4544, 0, 0}), OlePipeClient::Acknowledged);
        // A name is listened to once.
        OlePipeListener second(program);
        QVERIFY(!second.listen());
    }
    {
        WrongAnswer other(program, "ZPOLE_NAK" + QByteArray(11, '\0'));
        QCOMPARE(client.send({4544, 0, 0}), OlePipeClient::Failed);
    }
    {
        WrongAnswer silent(program, QByteArray());
        QCOMPARE(client.send({4544, 0, 0}), OlePipeClient::Failed);
    }
}

void OlePipeTest::unsafeFolderDoesNotListen()
{
    const QString folder = session()->path() + "/open";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::ExeOther));
    LocalBridgeTransport transport(folder);
    OlePipeListener listener(transport);
    QVERIFY(!listener.listen());
    QVERIFY(!QFileInfo::exists(folder + "/ZPOleServer"));
    // A client does not talk into such a folder either.
    QCOMPARE(OlePipeClient(transport).send({4544, 0, 0}), OlePipeClient::NoPipe);
}

void OlePipeTest::peerOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run a peer as another user");
    LocalBridgeTransport transport(bridgeFolder());
    OlePipeListener listener(transport);
    QVERIFY(listener.listen());
    connect(&listener, &OlePipeListener::requestReceived, this,
            [this](const OlePipeRequest &r) { m_received.append(r); });
    // Let the other user reach the socket: only the credentials stand between.
    const QString socketPath = transport.socketPath(OleProtocol::PipeName);
    const QByteArray native = QFile::encodeName(socketPath);
    const auto everyone = QFile::Permissions(0x7777);
    for (const QString &path : {session()->path(), bridgeFolder(), socketPath})
        QVERIFY(QFile::setPermissions(path, everyone));
    const QByteArray request = OlePipeRequest{4544, 0, 0}.toBytes();

    const char result = sendAsOtherUser(native, request);
    for (const QString &path : {session()->path(), bridgeFolder()})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // '0': it reached the socket and was closed unanswered.
    QCOMPARE(result, '0');
    QVERIFY(m_received.isEmpty());
}

int main(int argc, char **argv)
{
    qRegisterMetaType<QProcess::ExitStatus>();
    if (argc == 6 && std::strcmp(argv[1], "--client") == 0) {
        // The second process: one request, the client's result as exit code.
        QCoreApplication app(argc, argv);
        LocalBridgeTransport transport(QString::fromLocal8Bit(argv[2]));
        const OlePipeRequest r{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
        return 10 + int(OlePipeClient(transport).send(r));
    }
    QCoreApplication app(argc, argv);
    OlePipeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OlePipe.moc"
