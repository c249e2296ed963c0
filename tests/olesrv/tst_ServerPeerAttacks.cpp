#include "FakeMainSession.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace FakeMainSession;

// The server program against a main program that attacks it or dies: the
// Python stand-in (tests/olesrv/scripts/fake_main.py) in one of its modes.
class ServerPeerAttacksTest : public QObject
{
    Q_OBJECT
private slots:
    void peerKilledInTheMiddle_data();
    void peerKilledInTheMiddle();
    void peerCutsTheBlockWhileItIsRead();
    void peerThatMadeNoBlock();

private:
    // Runs the script against fake_main.py in that mode; the server's lines.
    QStringList runAgainst(const QString &mode, const QString &script, QTemporaryDir &files, qint64 *ms = nullptr);
};

QStringList ServerPeerAttacksTest::runAgainst(const QString &mode, const QString &script, QTemporaryDir &files, qint64 *ms)
{
    QTemporaryDir session;
    const QString folder = session.path() + "/corvalumetry-bridge";
    if (!makeSession(session.path(), folder))
        return {"no session"};
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start("/usr/bin/python3", {ZP_SOURCE_DIR "/tests/olesrv/scripts/fake_main.py", folder,
                                    files.filePath("trace.txt"), mode});
    if (!peer.waitForReadyRead(30000))
        return {"no peer"};
    writeFile(files.filePath("script.txt"), script.arg(files.path()).toUtf8());
    QProcess server;
    server.setProcessEnvironment(environment(session.path()));
    QElapsedTimer clock;
    clock.start();
    server.start(ZP_OLESRV_PATH, {"--container", files.filePath("script.txt")});
    if (!server.waitForStarted(20000) || !server.waitForFinished(120000))
        return {"no end"};
    if (ms)
        *ms = clock.elapsed();
    QStringList said = QString::fromUtf8(server.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (server.exitStatus() != QProcess::NormalExit)
        said << "crashed";
    peer.kill();
    peer.waitForFinished(20000);
    // Nothing of the session is left in shared memory, whoever died.
    const QString key = QString::fromLatin1(readFile(folder + "/block-key"));
    if (!key.isEmpty()
        && !QDir("/dev/shm").entryList({QStringLiteral("corvalumetry-%1-%2-*").arg(::geteuid()).arg(key)},
                                       QDir::Files).isEmpty())
        said << "blocks left";
    return said;
}

void ServerPeerAttacksTest::peerKilledInTheMiddle_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("failed");
    QTest::newRow("save") << "die-on-save" << "save A %1/a.contents" << "save A failed";
    QTest::newRow("load") << "die-on-load" << "load B %1/good.contents" << "load B failed";
}

void ServerPeerAttacksTest::peerKilledInTheMiddle()
{
    // The main program dies between its answer and the message it owes:
    // the server notices at once (not after its 600 s), says so, and the
    // container's good Contents stay as they were.
    QFETCH(QString, mode);
    QFETCH(QString, step);
    QFETCH(QString, failed);
    QTemporaryDir files;
    const QByteArray good = lengthAnd(QByteArray(35172, 'p'));
    QVERIFY(writeFile(files.filePath("a.contents"), good));
    QVERIFY(writeFile(files.filePath("good.contents"), good));
    qint64 ms = 0;
    const QStringList said = runAgainst(mode, "new A\nitem A\n" + step + "\nquit\n", files, &ms);
    QVERIFY2(!said.filter(QRegularExpression("^" + failed + "( |$)")).isEmpty(), qPrintable(said.join('\n')));
    QVERIFY(said.contains("message Corvalumetry has ended; the request could not be completed."));
    QVERIFY(!said.contains("crashed") && !said.contains("blocks left"));
    QVERIFY2(ms < 60000, qPrintable(QString::number(ms)));
    QCOMPARE(readFile(files.filePath("a.contents")), good);
}

void ServerPeerAttacksTest::peerCutsTheBlockWhileItIsRead()
{
    // The peer cuts its 8 MB picture block short and back while the server
    // reads it: no SIGBUS, each draw either whole or failed.
    QTemporaryDir files;
    QString script = "new A\nitem A\n";
    for (int i = 0; i < 4; ++i)
        script += "draw A %1/a.wmf\n";
    script += "quit\n";
    const QStringList said = runAgainst("shrink", script, files);
    QVERIFY2(!said.contains("crashed"), qPrintable(said.join('\n')));
    QCOMPARE(said.filter(QRegularExpression("^draw A ")).size(), 4);
    for (const QString &line : said.filter(QRegularExpression("^draw A ")))
        QVERIFY2(line == "draw A failed" || line.endsWith(QStringLiteral("bytes=%1").arg(8 << 20)), qPrintable(line));
    QVERIFY(said.contains("end") || said.contains("quit"));
}

void ServerPeerAttacksTest::peerThatMadeNoBlock()
{
    // A block that is not there (its name taken, the peer failed) is a
    // failed draw and save, never an empty picture or Contents.
    QTemporaryDir files;
    const QByteArray good = lengthAnd("the last good document");
    QVERIFY(writeFile(files.filePath("a.contents"), good));
    QVERIFY(writeFile(files.filePath("a.wmf"), "the last good picture"));
    const QStringList said = runAgainst("noblock", "new A\nitem A\ndraw A %1/a.wmf\nsave A %1/a.contents\n"
                                                   "savemodified A\nquit\n", files);
    for (const char *line : {"draw A failed", "save A failed", "notice A savefailed",
                                "message Corvalumetry could not save the object; its last saved data stays."})
        QVERIFY2(said.contains(QLatin1String(line)), qPrintable(QLatin1String(line) + " not in:\n" + said.join('\n')));
    QCOMPARE(readFile(files.filePath("a.contents")), good);
    QCOMPARE(readFile(files.filePath("a.wmf")), QByteArray("the last good picture"));
}

QTEST_GUILESS_MAIN(ServerPeerAttacksTest)
#include "tst_ServerPeerAttacks.moc"
