#include "app/InstanceMessage.h"
#include "app/ZPApplication.h"
#include "support/RecordingDocumentKinds.h"
#include "support/RecordingPromptService.h"
#include "support/ZPTestMain.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }

QStringList pending()
{
    return QStringList(app()->pendingFiles.cbegin(), app()->pendingFiles.cend());
}

QByteArray bytesOf(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    write(out);
    return bytes;
}

RecordingDocumentKinds &files() { return RecordingDocumentKinds::instance(); }

} // namespace

// Reading the command line, the message a second start sends and its
// hand-over to the document opener.
class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arguments_data();
    void arguments();
    void pathsQueuedEarlierStayQueued();

    void messageRoundTrip();
    void hostileMessages_data();
    void hostileMessages();
    void secondStartSendsAbsolutePaths();
    void secondStartSaysWhatItHandedOver_data();
    void secondStartSaysWhatItHandedOver();

    void messageOpensItsPathsHalfASecondLater();
    void twoQuickMessagesShareOneOpen();
    void messageSwitches();
    void messageBeforeStartUpEndsWaits();
    void printRequestStaysWithItsPaths();
    void fileOpenEvent();
    void unreadablePathsGiveOneMessagePerBatch();

    void defaultMacroLibraryCopy();

private:
    QTemporaryDir m_dir;
    QString m_a, m_b, m_quoted;
};

void CommandLineTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_a = m_dir.filePath(QStringLiteral("a.ypc"));
    m_b = m_dir.filePath(QStringLiteral("b c.ypc"));
    m_quoted = m_dir.filePath(QStringLiteral("it's.ypl"));
    for (const QString &path : {m_a, m_b, m_quoted}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
}

void CommandLineTest::init()
{
    app()->pendingFiles.clear();
    app()->printRequested.clear();
    app()->unreadablePaths.clear();
    prompts()->clear();
    app()->filesPending = false;
    app()->openScheduled = false;
    app()->oleStart = false;
    app()->started = false;
    // Short hand-over waits; the checks that nothing more is opened wait a
    // few times as long.
    app()->startupDelays.openQueuedMs = 30;
    app()->startupDelays.openSentMs = 50;
    files().clear();
}

void CommandLineTest::cleanup()
{
    // Let no scheduled open of one test fire into the next.
    QTest::qWait(0);
    app()->started = false;
    init();
}

void CommandLineTest::arguments_data()
{
    QTest::addColumn<QStringList>("args");   // after the program path; %a %b %q %d name the files
    QTest::addColumn<bool>("allowOle");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("ole");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("unreadable");   // kept aside for the batch's one message

    QTest::newRow("no arguments") << QStringList() << true << false << false << QStringList() << QStringList();
    QTest::newRow("one document") << QStringList{"%a"} << true << false << false << QStringList{"%a"} << QStringList();
    QTest::newRow("two in order") << QStringList{"%b", "%a"} << true << false << false << QStringList{"%b", "%a"} << QStringList();
    QTest::newRow("/p first") << QStringList{"/p", "%a"} << true << true << false << QStringList{"%a"} << QStringList();
    QTest::newRow("/P upper case") << QStringList{"/P", "%a"} << true << true << false << QStringList{"%a"} << QStringList();
    QTest::newRow("/p second is a path") << QStringList{"%a", "/p"} << true << false << false << QStringList{"%a"} 
        << QStringList{"/p"};
    QTest::newRow("/pp is no switch") << QStringList{"/pp", "%a"} << true << false << false << QStringList{"%a"} 
        << QStringList{"/pp"};
    QTest::newRow("/OLE first") << QStringList{"/OLE", "%a"} << true << false << true << QStringList{"%a"} << QStringList();
    QTest::newRow("/ole lower case") << QStringList{"/ole"} << true << false << true << QStringList() << QStringList();
    QTest::newRow("/OLE not allowed") << QStringList{"/OLE", "%a"} << false << false << false << QStringList{"%a"} << QStringList();
    QTest::newRow("/OLE later") << QStringList{"%a", "/OLE", "/p"} << true << false << false << QStringList{"%a"} 
        << QStringList{"/OLE", "/p"};
    QTest::newRow("double quotes") << QStringList{"\"%b\""} << true << false << false << QStringList{"%b"} << QStringList();
    QTest::newRow("quotes inside") << QStringList{"%d/\"a\".ypc"} << true << false << false << QStringList{"%a"} << QStringList();
    QTest::newRow("single quotes") << QStringList{"'%a'"} << true << false << false << QStringList{"%a"} << QStringList();
    QTest::newRow("single quote in a name") << QStringList{"%q"} << true << false << false << QStringList{"%q"} << QStringList();
    QTest::newRow("one single quote") << QStringList{"'%a"} << true << false << false << QStringList()
                                      << QStringList{"'%a"};
    QTest::newRow("missing file") << QStringList{"%d/missing.yda", "%a"} << true << false << false << QStringList{"%a"} << QStringList{"%d/missing.yda"};
    QTest::newRow("empty argument") << QStringList{"", "\"\"", "''"} << true << false << false << QStringList() << QStringList();
    QTest::newRow("relative path") << QStringList{"a.ypc", "./b c.ypc"} << true << false << false
                                   << QStringList{"%a", "%b"} << QStringList();
    QTest::newRow("folder") << QStringList{"%d", "%a"} << true << false << false << QStringList{"%a"}
                            << QStringList{"%d"};
}

void CommandLineTest::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(bool, allowOle);
    QFETCH(bool, print);
    QFETCH(bool, ole);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, unreadable);

    auto expand = [this](QString s) {
        return s.replace("%a", m_a).replace("%b", m_b).replace("%q", m_quoted).replace("%d", m_dir.path());
    };
    QStringList line{QStringLiteral("/opt/corvalumetry/Corvalumetry")};
    for (const QString &a : args)
        line.append(expand(a));
    QStringList expected;
    for (const QString &q : queued)
        expected.append(expand(q));

    const QString cwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QStringList expectedUnreadable;
    for (const QString &q : unreadable)
        expectedUnreadable.append(QFileInfo(expand(q)).absoluteFilePath());
    bool printFiles = false;
    const bool any = app()->processWinArgList(line, printFiles, allowOle);
    QDir::setCurrent(cwd);
    QCOMPARE(any, !expected.isEmpty() || !expectedUnreadable.isEmpty());
    QCOMPARE(printFiles, print);
    QCOMPARE(app()->oleStart, ole);
    QCOMPARE(pending(), expected);
    QCOMPARE(QStringList(app()->unreadablePaths.cbegin(), app()->unreadablePaths.cend()), expectedUnreadable);
}

void CommandLineTest::pathsQueuedEarlierStayQueued()
{
    app()->pendingFiles.append(m_b);
    bool printFiles = false;
    QVERIFY(app()->processWinArgList({"prog", m_dir.filePath("missing")}, printFiles));
    // A line with nothing after the program path answers no, whatever waits.
    QVERIFY(!app()->processWinArgList({"prog"}, printFiles));
    QCOMPARE(pending(), QStringList{m_b});
}

void CommandLineTest::messageRoundTrip()
{
    const QStringList args{"/usr/bin/Corvalumetry", "/P", QString::fromUtf8("d\xc3\xa9j\xc3\xa0 vu.yda"), "",
                           QString(), QString(40000, QChar('x')).left(InstanceMessage::MaxArgumentLength)};
    const QByteArray bytes = InstanceMessage::encode(args);
    // Qt's own reader is the reference for the layout.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    QStringList byQt;
    in >> byQt;
    QCOMPARE(byQt, args);
    QCOMPARE(InstanceMessage::decode(bytes), args);
    // A count and the strings: 4 bytes, then per string its length and
    // UTF-16 big-endian code units.
    const QByteArray small = InstanceMessage::encode({"ab"});
    QCOMPARE(small.toHex(), QByteArray("000000010000000400610062"));
}

void CommandLineTest::hostileMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("count cut short") << QByteArray::fromHex("0000");
    QTest::newRow("negative count") << bytesOf([](QDataStream &out) { out << qint32(-1); });
    QTest::newRow("huge count") << bytesOf([](QDataStream &out) { out << qint32(0x7FFFFFFF) << QString("a"); });
    QTest::newRow("count beyond the bound") << bytesOf([](QDataStream &out) {
        out << qint32(InstanceMessage::MaxArguments + 1);
        for (int i = 0; i <= InstanceMessage::MaxArguments; ++i)
            out << QString();
    });
    QTest::newRow("fewer strings than counted") << bytesOf([](QDataStream &out) {
        out << qint32(3) << QString("prog") << QString("a.ypc");
    });
    QTest::newRow("string cut short") << bytesOf([](QDataStream &out) {
        out << qint32(1) << quint32(8) << quint16('a');
    });
    QTest::newRow("odd string length") << bytesOf([](QDataStream &out) {
        out << qint32(1) << quint32(3) << quint16('a') << quint8(0);
    });
    QTest::newRow("string longer than the message") << bytesOf([](QDataStream &out) {
        out << qint32(2) << QString("prog") << quint32(0x7FFFFFF0u) << quint32(0);
    });
    QTest::newRow("string beyond the bound") << bytesOf([](QDataStream &out) {
        out << qint32(1) << QString(InstanceMessage::MaxArgumentLength + 1, QChar('y'));
    });
}

void CommandLineTest::hostileMessages()
{
    QFETCH(QByteArray, message);
    QCOMPARE(InstanceMessage::decode(message), QStringList());
    app()->started = true;
    app()->receivedMessage(7, message);
    QVERIFY(!app()->filesPending);
    QVERIFY(!app()->openScheduled);
    QVERIFY(app()->pendingFiles.isEmpty());
}

void CommandLineTest::secondStartSendsAbsolutePaths()
{
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    const QStringList sent = InstanceMessage::argumentsToSend(
        {"prog", "/p", "a.ypc", "\"b c.ypc\"", "'a.ypc'", "missing.yda", m_b});
    QDir::setCurrent(cwd);
    QCOMPARE(sent, QStringList({"prog", "/p", m_a, m_b, m_a, "missing.yda", m_b}));
    // A switch is a switch only first; later it names a file of the folder
    // or passes unchanged.
    QCOMPARE(InstanceMessage::argumentsToSend({"prog", m_a, "/p"}), QStringList({"prog", m_a, "/p"}));
}

void CommandLineTest::secondStartSaysWhatItHandedOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QString>("line");
    const QString two = QStringLiteral("Corvalumetry is already running; 2 documents handed over to it.");
    QTest::newRow("nothing") << QStringList{"prog"} << true
                             << "Corvalumetry is already running; 0 documents handed over to it.";
    QTest::newRow("one") << QStringList{"prog", "a.ypc"} << true
                         << "Corvalumetry is already running; 1 document handed over to it.";
    QTest::newRow("print switch first") << QStringList{"prog", "/P", "a.ypc", "'b c.ypc'"} << true << two;
    QTest::newRow("OLE switch first") << QStringList{"prog", "/OLE", "a.ypc", "b.ypc"} << true << two;
    QTest::newRow("a switch later is a name") << QStringList{"prog", "a.ypc", "/p"} << true << two;
    QTest::newRow("empty and quotes only") << QStringList{"prog", "", "\"\"", "a.ypc", "b.ypc"} << true << two;
    QTest::newRow("not answered") << QStringList{"prog", "a.ypc"} << false
                                  << "Corvalumetry is already running but did not answer; nothing was handed "
                                     "over to it.";
}

void CommandLineTest::secondStartSaysWhatItHandedOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, delivered);
    QFETCH(QString, line);
    QCOMPARE(InstanceMessage::handOverNotice(InstanceMessage::documentCount(arguments), delivered), line);
}

void CommandLineTest::messageOpensItsPathsHalfASecondLater()
{
    // The one case that waits for the real hand-over delay.
    app()->startupDelays = StartupDelays();
    app()->started = true;
    QElapsedTimer clock;
    clock.start();
    app()->receivedMessage(1, InstanceMessage::encode({"prog", m_a, m_b}));
    QVERIFY(app()->openScheduled);
    QCOMPARE(files().count("openPlotFile"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(files().count("openPlotFile"), 2, 5000);
    QVERIFY2(clock.elapsed() >= 490, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(files().paths("openPlotFile"), QStringList({m_a, m_b}));
    QVERIFY(!files().requests().at(0).flag);
    QVERIFY(!app()->openScheduled);
    QVERIFY(!app()->filesPending);
    QVERIFY(app()->pendingFiles.isEmpty());
}

void CommandLineTest::twoQuickMessagesShareOneOpen()
{
    app()->started = true;
    app()->receivedMessage(1, InstanceMessage::encode({"prog", m_a}));
    QTest::qWait(0);
    app()->receivedMessage(2, InstanceMessage::encode({"prog", m_b}));
    // Both are opened by the first message's run: they arrive together.
    QTRY_VERIFY_WITH_TIMEOUT(files().count("openPlotFile") > 0, 5000);
    QCOMPARE(files().paths("openPlotFile"), QStringList({m_a, m_b}));
    QTest::qWait(150);
    QCOMPARE(files().count("openPlotFile"), 2);

    // A message without documents opens nothing.
    files().clear();
    app()->receivedMessage(3, InstanceMessage::encode({"prog"}));
    QVERIFY(!app()->openScheduled);
    QTest::qWait(200);
    QCOMPARE(files().requests().size(), 0);
}

void CommandLineTest::messageSwitches()
{
    app()->started = true;
    // "/OLE" from a second start never turns the running program into one
    // started for embedding; "/p" prints.
    app()->receivedMessage(1, InstanceMessage::encode({"prog", "/OLE", m_a}));
    QTRY_COMPARE_WITH_TIMEOUT(files().count("openPlotFile"), 1, 5000);
    QVERIFY(!app()->oleStart);
    QVERIFY(!files().requests().at(0).flag);
    app()->receivedMessage(2, InstanceMessage::encode({"prog", "/p", m_b}));
    QTRY_COMPARE_WITH_TIMEOUT(files().count("openPlotFile"), 2, 5000);
    QVERIFY(files().requests().at(1).flag);
    QCOMPARE(files().requests().at(1).path, m_b);
}

void CommandLineTest::messageBeforeStartUpEndsWaits()
{
    // Paths that arrive while the program is still starting stay queued
    // until start-up opens them.
    app()->receivedMessage(1, InstanceMessage::encode({"prog", m_a}));
    QTest::qWait(250);
    QCOMPARE(files().count("openPlotFile"), 0);
    QCOMPARE(pending(), QStringList{m_a});
    app()->started = true;
    app()->receiveOpenFileEvent(false);
    QCOMPARE(files().paths("openPlotFile"), QStringList{m_a});
}

// The splash screen runs the event loop before start-up ends, so a second
// start's "/P" can arrive before start-up's own open, which then takes its
// paths; and two hand-overs can meet in one open. Each path keeps what its
// own start asked.
void CommandLineTest::printRequestStaysWithItsPaths()
{
    app()->receivedMessage(1, InstanceMessage::encode({"prog", "/P", m_a}));
    QVERIFY(app()->openScheduled);
    app()->started = true;
    app()->receiveOpenFileEvent(false);
    QCOMPARE(files().paths("openPlotFile"), QStringList{m_a});
    QVERIFY(files().requests().at(0).flag);
    QVERIFY(app()->printRequested.isEmpty());

    files().clear();
    app()->openScheduled = false;
    app()->receivedMessage(2, InstanceMessage::encode({"prog", m_b}));
    app()->receivedMessage(3, InstanceMessage::encode({"prog", "/p", m_a}));
    app()->receivedMessage(4, InstanceMessage::encode({"prog", m_b}));
    QTRY_COMPARE_WITH_TIMEOUT(files().requests().size(), 3, 5000);
    QCOMPARE(files().paths("openPlotFile"), QStringList({m_b, m_a, m_b}));
    QVector<bool> flags;
    for (const auto &request : files().requests())
        flags.append(request.flag);
    QCOMPARE(flags, (QVector<bool>{false, true, false}));
    QVERIFY(app()->printRequested.isEmpty());
}

void CommandLineTest::fileOpenEvent()
{
    QFileOpenEvent empty{QString()};
    QVERIFY(QCoreApplication::sendEvent(app(), &empty));   // swallowed
    QVERIFY(!app()->filesPending);

    // Before start-up has finished the path only waits.
    QFileOpenEvent early(m_a);
    QVERIFY(QCoreApplication::sendEvent(app(), &early));
    QVERIFY(app()->filesPending);
    QVERIFY(!app()->openScheduled);

    app()->started = true;
    QFileOpenEvent late(m_b);
    QVERIFY(QCoreApplication::sendEvent(app(), &late));
    QVERIFY(app()->openScheduled);
    QTRY_COMPARE_WITH_TIMEOUT(files().count("openPlotFile"), 2, 5000);
    QCOMPARE(files().paths("openPlotFile"), QStringList({m_a, m_b}));
}

void CommandLineTest::defaultMacroLibraryCopy()
{
    const QString target = m_dir.filePath(QStringLiteral("ZP Macros.eqn"));
    // A resource that is missing copies nothing, and nothing is said.
    QVERIFY(!ZPApplication::copyDefaultFile(QStringLiteral(":/default_files/missing.eqn"), target));
    QVERIFY(!QFile::exists(target));

    // The built-in library is there, and its copy is the user's to change:
    // writable for its owner only.
    QVERIFY(ZPApplication::copyDefaultFile(app()->miscString(893), target));
    QCOMPARE(QFileInfo(target).size(), QFileInfo(app()->miscString(893)).size());
    QVERIFY(QFile::remove(target));
    QVERIFY(ZPApplication::copyDefaultFile(QStringLiteral(":/app/resources/app/ZPIcon_16x16.png"), target));
    const QFile::Permissions p = QFileInfo(target).permissions();
    QVERIFY(p & QFile::ReadOwner);
    QVERIFY(p & QFile::WriteOwner);
    QVERIFY(p & QFile::ReadGroup);
    QVERIFY(p & QFile::ReadOther);
    QVERIFY(!(p & QFile::WriteGroup));
    QVERIFY(!(p & QFile::WriteOther));
    QVERIFY(!(p & QFile::ExeOwner));
    // An existing file is never overwritten.
    QVERIFY(!ZPApplication::copyDefaultFile(QStringLiteral(":/app/resources/app/ZPIconLarge.png"), target));
    QCOMPARE(QFileInfo(target).size(), QFileInfo(":/app/resources/app/ZPIcon_16x16.png").size());
}

void CommandLineTest::unreadablePathsGiveOneMessagePerBatch()
{
    app()->started = true;
    const QString missing = m_dir.filePath(QStringLiteral("gone.yda"));
    // A second start names a missing file and a folder among real files:
    // one message names both, and the files that are there still open.
    app()->receivedMessage(1, InstanceMessage::encode({"prog", missing, m_a, m_dir.path(), m_b}));
    QTRY_VERIFY_WITH_TIMEOUT(files().count("openPlotFile") > 0, 5000);
    QCOMPARE(files().paths("openPlotFile"), QStringList({m_a, m_b}));
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    QCOMPARE(prompts()->last().text, QStringLiteral("Bad File Path: %1, %2")
                                         .arg(missing, QFileInfo(m_dir.path()).absoluteFilePath()));
    QVERIFY(app()->unreadablePaths.isEmpty());

    // Dropped paths meet the same test; a batch of only unreadable paths
    // opens nothing and says so once.
    files().clear();
    prompts()->clear();
    app()->openDroppedFiles({m_dir.path(), missing});
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    QCOMPARE(files().count("openPlotFile"), 0);
    QVERIFY(app()->pendingFiles.isEmpty());
}

ZP_TEST_MAIN(CommandLineTest)
#include "tst_CommandLine.moc"
