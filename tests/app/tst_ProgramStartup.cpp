#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The program itself, started as real processes that share one runtime
// folder: the first runs, later starts hand it their command lines. The
// document opener reports each open request on the "corvalumetry.files"
// logging category, which is how these tests see what the running program
// was asked to open.
class ProgramStartupTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartCreatesThePreferencesFolder();
    void commandLineDocumentsOpenAfterStartUp();
    void secondStartHandsItsPathsOver();
    void secondStartWithNothingToOpenExitsQuietly();

private:
    QProcessEnvironment environment() const;
    QProcess *startProgram(const QStringList &args, const QString &workingFolder = QString());
    // Starts the first instance and waits until it serves later starts.
    void startPrimary(const QStringList &args = QStringList());
    // Opens reported by the first instance so far: "print path" per line.
    QStringList opened();

    QTemporaryDir m_runtime;
    QTemporaryDir m_config;
    QTemporaryDir m_documents;
    QProcess *m_primary = nullptr;
    QByteArray m_primaryOutput;
};

void ProgramStartupTest::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(ZP_PROGRAM_PATH)));
    QVERIFY(m_runtime.isValid() && m_config.isValid() && m_documents.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Data documents, which open without a word: any message box would
    // hold the program up.
    for (const char *name : {"one.yda", "two words.yda", "three.yda"}) {
        DataWindow w(2, 5);
        w.worksheet()->setCellValue(0, 0, 1);
        QCOMPARE(writeDataFile(&w, m_documents.filePath(QLatin1String(name)), 14, false), 0);
    }
}

void ProgramStartupTest::init()
{
    m_primaryOutput.clear();
}

void ProgramStartupTest::cleanup()
{
    if (m_primary) {
        // The program has no quit request from outside; a dead primary's
        // lock is stale for the next one.
        m_primary->kill();
        m_primary->waitForFinished(10000);
        delete m_primary;
        m_primary = nullptr;
    }
    // What the killed primary left behind would let the next test see a
    // server before its primary listens.
    QFile::remove(m_runtime.filePath(QStringLiteral("corvalumetry.sock")));
    QFile::remove(m_runtime.filePath(QStringLiteral("corvalumetry.lock")));
}

QProcessEnvironment ProgramStartupTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("corvalumetry.files.info=true;qt.qpa.*=false"));
    return env;
}

QProcess *ProgramStartupTest::startProgram(const QStringList &args, const QString &workingFolder)
{
    auto *p = new QProcess(this);
    p->setProcessEnvironment(environment());
    p->setProcessChannelMode(QProcess::SeparateChannels);
    if (!workingFolder.isEmpty())
        p->setWorkingDirectory(workingFolder);
    p->start(QStringLiteral(ZP_PROGRAM_PATH), args);
    return p;
}

void ProgramStartupTest::startPrimary(const QStringList &args)
{
    m_primary = startProgram(args);
    QVERIFY(m_primary->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_runtime.filePath(QStringLiteral("corvalumetry.sock"))), 20000);
}

QStringList ProgramStartupTest::opened()
{
    m_primaryOutput += m_primary->readAllStandardError();
    QStringList result;
    for (const QByteArray &line : m_primaryOutput.split('\n')) {
        const QString text = QString::fromUtf8(line);
        const int at = text.indexOf(QLatin1String("openDocumentFile "));
        if (at < 0)
            continue;
        // "openDocumentFile <print> <path>"
        const QStringList parts = text.mid(at).split(QLatin1Char(' '));
        if (parts.size() >= 3)
            result.append(parts.at(1) + QLatin1Char(' ') + QStringList(parts.mid(2)).join(QLatin1Char(' ')));
    }
    return result;
}

void ProgramStartupTest::firstStartCreatesThePreferencesFolder()
{
    const QString folder = m_config.filePath(QStringLiteral("Quenvar Software/Corvalumetry5.0"));
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    startPrimary();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder).isDir(), 20000);
    // Nothing is written before the first quit but the user's copy of the
    // built-in macro library, which the user may change.
    const QString library = folder + QStringLiteral("/ZP Macros.eqn");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(library), 20000);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/ZP Prefs.yprf")));
    QVERIFY(QFileInfo(library).permissions() & QFile::WriteOwner);
    QFile copy(library);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.read(2), QByteArray::fromHex("0010"));
    QCOMPARE(m_primary->state(), QProcess::Running);
}

void ProgramStartupTest::commandLineDocumentsOpenAfterStartUp()
{
    startPrimary({m_documents.filePath("one.yda"), m_documents.filePath("missing.yda"),
                  QStringLiteral("\"") + m_documents.filePath("two words.yda") + QStringLiteral("\"")});
    QTRY_COMPARE_WITH_TIMEOUT(opened().size(), 2, 20000);
    QCOMPARE(opened(), QStringList({"0 " + m_documents.filePath("one.yda"),
                                    "0 " + m_documents.filePath("two words.yda")}));
}

void ProgramStartupTest::secondStartHandsItsPathsOver()
{
    startPrimary();
    // "/P" first (any case) prints; the paths are relative to the second
    // start's own folder.
    QElapsedTimer clock;
    clock.start();
    QProcess *second = startProgram({"/P", "one.yda", "missing.yda", "'two words.yda'", "/p"},
                                    m_documents.path());
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(clock.elapsed() >= 200);
    // Printing a data window is not built yet: its message holds the batch
    // up after the first document, which was asked to print.
    QTRY_VERIFY_WITH_TIMEOUT(opened().size() >= 1, 20000);
    QCOMPARE(opened().first(), "1 " + m_documents.filePath("one.yda"));
    // The second start showed nothing and said one line on the terminal.
    QCOMPARE(second->readAllStandardOutput(), QByteArray());
    const QByteArray said = second->readAllStandardError();
    QVERIFY(!said.contains("openDocumentFile"));
    QVERIFY2(said.contains("Corvalumetry is already running; 4 documents handed over to it.\n"), said.constData());
    QCOMPARE(m_primary->state(), QProcess::Running);

    // "/OLE" from a later start changes nothing in the running program;
    // its document still opens, not for printing.
    QProcess *third = startProgram({"/OLE", m_documents.filePath("three.yda")});
    QVERIFY(third->waitForFinished(20000));
    QCOMPARE(third->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(opened().size() >= 2, 20000);
    QCOMPARE(opened().last(), "0 " + m_documents.filePath("three.yda"));
}

void ProgramStartupTest::secondStartWithNothingToOpenExitsQuietly()
{
    startPrimary();
    QProcess *second = startProgram({});
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    const QByteArray said = second->readAllStandardError();
    QVERIFY2(said.contains("Corvalumetry is already running; 0 documents handed over to it.\n"), said.constData());
    QTest::qWait(800);
    QCOMPARE(opened(), QStringList());
    QCOMPARE(m_primary->state(), QProcess::Running);
}

QTEST_MAIN(ProgramStartupTest)
#include "tst_ProgramStartup.moc"
