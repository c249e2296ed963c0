#include "FakeMainSession.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <unistd.h>

// The server program, driven by its scripted container, against a main
// program written apart in Python (tests/olesrv/scripts/fake_main.py): the
// requests each conversation sends, as that peer read them off its
// sockets, atoms and shared memory.
class ServerPeerTest : public QObject
{
    Q_OBJECT
private slots:
    void conversationsAgainstAnIndependentPeer();
    void secondServerEndsAtOnce();

};

using namespace FakeMainSession;


void ServerPeerTest::conversationsAgainstAnIndependentPeer()
{
    QTemporaryDir session;
    const QString folder = session.path() + "/corvalumetry-bridge";
    QVERIFY(makeSession(session.path(), folder));
    QTemporaryDir files;
    const QString trace = files.filePath("trace.txt");

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start("/usr/bin/python3", {ZP_SOURCE_DIR "/tests/olesrv/scripts/fake_main.py", folder, trace});
    QVERIFY(peer.waitForReadyRead(30000));
    QCOMPARE(peer.readLine().trimmed(), QByteArray("ready"));

    QByteArray plot(1000, '\0');
    for (int i = 0; i < plot.size(); ++i)
        plot[i] = char(i % 251);
    QVERIFY(writeFile(files.filePath("n1000.contents"), lengthAnd(plot)));
    QVERIFY(writeFile(files.filePath("hostile.contents"), QByteArray::fromHex("ffffff7f") + "abc"));
    QVERIFY(writeFile(files.filePath("linked.ypc"), "x"));
    const QString script = QStringLiteral(
                               "new A\n"
                               "item A\n"
                               "item A\n"
                               "names A Writer Report.doc\n"
                               "extent A\n"
                               "extent A icon\n"
                               "draw A %1/a.wmf\n"
                               "save A %1/a.contents\n"
                               "load B %1/n1000.contents\n"
                               "item B\n"
                               "verb B 0\n"
                               "waitclosed B 30000\n"
                               "open C %1/linked.ypc\n"
                               "save C %1/c.contents\n"
                               "load D %1/hostile.contents\n"
                               "quit\n")
                               .arg(files.path());
    QVERIFY(writeFile(files.filePath("script.txt"), script.toUtf8()));

    QProcess server;
    server.setProcessEnvironment(environment(session.path()));
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(ZP_OLESRV_PATH, {"--container", files.filePath("script.txt")});
    QVERIFY(server.waitForStarted(20000));
    QVERIFY(server.waitForFinished(120000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
    const QStringList said = QString::fromUtf8(server.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    peer.terminate();
    QVERIFY(peer.waitForFinished(20000));

    // What the container heard.
    for (const QString &line : QStringList{"item A 0", "extent A 500 300", "extent A none",
          "draw A 500 300 window=500x300 viewport=500x300 anisotropic bytes=8", "save A 22", "load B ok 1",
          "verb B 1", "notice B closed", "waitclosed B closed", "open C ok 1", "save C 0", "load D failed -1",
          "notice A changed", "quit"})
        QVERIFY2(said.contains(line), qPrintable(line + " not in:\n" + said.join('\n')));
    QVERIFY(said.contains("message " + QStringLiteral("Not enough memory to complete this operation.  You may be "
                                                      "unable to edit or modify this object.")));
    QCOMPARE(readFile(files.filePath("a.wmf")), QByteArray("FAKE-WMF"));
    QCOMPARE(readFile(files.filePath("a.contents")), lengthAnd("FAKE-PLOT-DOCUMENT"));
    QCOMPARE(readFile(files.filePath("c.contents")), QByteArray());

    // What the peer read; a block's name is "ZP", the tick and the OLE id.
    QStringList got = QString::fromUtf8(readFile(trace)).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression blockName("ZP[0-9A-F]+");
    QStringList names;
    for (QString &line : got) {
        const QRegularExpressionMatch m = blockName.match(line);
        if (m.hasMatch()) {
            names << m.captured();
            line.replace(m.capturedStart(), m.capturedLength(), "ZP*");
        }
    }
    const QString linked = files.filePath("linked.ypc");
    QCOMPARE(got, (QStringList{"ASSIGN 0 embedded embedded object", "NEW_ITEM 0", "DOC_NAME 0 Report.doc",
                               "GETEXTENT 0", "GETEXTENT 0", "DRAW 0 ZP*", "DELETE_MMFILE 0 ZP*", "SAVE 0 ZP*",
                               "DELETE_MMFILE 0 ZP*", "ASSIGN 1 embedded embedded object",
                               "LOAD 1 ZP* 1004 1000", "SHOW_ITEM 1", "CLOSE_ITEM 1",
                               // B's id is free again for C.
                               "ASSIGN 1 linked " + linked, "LOAD 1 " + linked + " path", "CLOSE_ITEM 0",
                               "CLOSE_ITEM 1"}));
    // Each conversation's block under one name, ending in the OLE id.
    QCOMPARE(names.size(), 5);
    QCOMPARE(names[0], names[1]);
    QCOMPARE(names[2], names[3]);
    QVERIFY(names[0] != names[2]);
    QVERIFY(names[0].endsWith('0') && names[4].endsWith('1'));
    // Every atom was read and deleted; every block went.
    QCOMPARE(QDir(folder + "/atoms").entryList(QDir::Files), QStringList());
    // Only this session's blocks: other tests and programs of the user may hold their own meanwhile.
    const QString sessionKey = QString::fromLatin1(readFile(folder + "/block-key"));
    QCOMPARE(sessionKey.size(), 32);
    const QString ours = QStringLiteral("corvalumetry-%1-%2-ZP*").arg(quint32(::geteuid())).arg(sessionKey);
    QCOMPARE(QDir("/dev/shm").entryList({ours}, QDir::Files), QStringList());
}

void ServerPeerTest::secondServerEndsAtOnce()
{
    QTemporaryDir session;
    QTemporaryDir files;
    const QString folder = session.path() + "/corvalumetry-bridge";
    QVERIFY(makeSession(session.path(), folder));
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start("/usr/bin/python3", {ZP_SOURCE_DIR "/tests/olesrv/scripts/fake_main.py", folder,
                                    files.filePath("trace.txt")});
    QVERIFY(peer.waitForReadyRead(30000));
    QVERIFY(writeFile(files.filePath("script.txt"), "waitfile " + files.filePath("go").toUtf8() + " 60000\n"));

    QProcess first;
    first.setProcessEnvironment(environment(session.path()));
    first.start(ZP_OLESRV_PATH, {"--container", files.filePath("script.txt")});
    QVERIFY(first.waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "/ZPOLESHIM"), 30000);
    // The second one ends at once, quietly; the first runs on.
    QProcess second;
    second.setProcessEnvironment(environment(session.path()));
    second.start(ZP_OLESRV_PATH, {"--container", files.filePath("script.txt")});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    // Not silently: it says why on its error output.
    QVERIFY(second.readAllStandardError().contains("another ZPOleSrv serves this session already"));
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(writeFile(files.filePath("go"), "go"));
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(first.readAllStandardOutput().contains("waitfile found"));
    peer.terminate();
    QVERIFY(peer.waitForFinished(20000));
}

QTEST_GUILESS_MAIN(ServerPeerTest)
#include "tst_ServerPeer.moc"
