#include "support/ToolOutput.h"
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>

// Both programs, as they are built: the server driven by its scripted
// container starts the main program (offscreen) through the open command
// beside it, and the two run the bridge between them. The server shows its
// clipboard on a display of its own, read back with xclip; the session's
// end of the main program shuts the server down.
class OleEndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void embeddedPlotThroughBothPrograms();

private:
    QProcessEnvironment environment() const;
    // The server's lines so far.
    QStringList said();
    bool startDisplay();
    qint64 mainProgramPid() const;

    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_files;
    VirtualDisplay m_display;
    QString m_displayName;
    QProcess m_server;
    QByteArray m_output;
};

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void OleEndToEndTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_output.clear();
}

void OleEndToEndTest::cleanup()
{
    // Whatever is left of a failed run.
    const qint64 pid = mainProgramPid();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
}

QProcessEnvironment OleEndToEndTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime->path());
    env.insert("XDG_CONFIG_HOME", m_config->path());
    // The main program draws offscreen; the server gets the display on its
    // command line.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "qt.qpa.*=false");
    if (!m_displayName.isEmpty())
        env.insert("DISPLAY", m_displayName);
    return env;
}

QStringList OleEndToEndTest::said()
{
    m_output += m_server.readAllStandardOutput();
    return QString::fromUtf8(m_output).split('\n', Qt::SkipEmptyParts);
}

bool OleEndToEndTest::startDisplay()
{
    if (!QFileInfo::exists("/usr/bin/xclip") || !m_display.start())
        return false;
    m_displayName = m_display.name();
    return true;
}

qint64 OleEndToEndTest::mainProgramPid() const
{
    // The single-instance lock holds the program's process id first.
    if (!m_runtime)
        return -1;
    const QByteArray lock = readFile(m_runtime->filePath("corvalumetry.lock"));
    bool ok = false;
    const qint64 pid = lock.split('\n').value(0).toLongLong(&ok);
    return ok ? pid : -1;
}

void OleEndToEndTest::embeddedPlotThroughBothPrograms()
{
    const bool display = startDisplay();
    const QString dir = m_files->path();
    QStringList steps = {"new A", "item A", "names A Writer Report.doc", "extent A", "draw A " + dir + "/a.wmf",
                         "save A " + dir + "/a.contents", "load B " + dir + "/a.contents", "item B",
                         "extent B"};
    if (display)
        steps << "copy A" << "waitfile " + dir + "/go 120000";
    steps << "release B" << "release A" << "waitshutdown 240000";
    QFile script(m_files->filePath("script.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(steps.join('\n').toUtf8() + '\n');
    script.close();

    m_server.setProcessEnvironment(environment());
    QStringList args{"--container", script.fileName()};
    if (display)
        args << "-platform" << "xcb";
    m_server.start(ZP_OLESRV_PATH, args);
    QVERIFY(m_server.waitForStarted(20000));

    // A new embedded plot, named, measured, drawn and saved.
    QTRY_VERIFY_WITH_TIMEOUT(said().contains("item A 0"), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(said().filter(QRegularExpression("^save A ")).size() == 1, 120000);
    QStringList lines = said();
    const QStringList extentA = lines.filter(QRegularExpression("^extent A ")).value(0).split(' ');
    QCOMPARE(extentA.size(), 4);
    QVERIFY(extentA[2].toInt() > 1000 && extentA[3].toInt() > 1000);
    const QString drawn = lines.filter(QRegularExpression("^draw A ")).value(0);
    QVERIFY2(drawn.startsWith(QStringLiteral("draw A %1 %2 window=%1x%2 viewport=%1x%2 anisotropic bytes=")
                                  .arg(extentA[2], extentA[3])),
             qPrintable(drawn));
    // The metafile as another program reads it.
    QByteArray svg;
    QVERIFY(runTool("/usr/bin/wmf2svg", {"-o", dir + "/a.svg", dir + "/a.wmf"}, nullptr, environment()));
    QVERIFY(readFile(dir + "/a.svg").contains("<svg"));
    // The Contents: the length, then the plot document with its data.
    const QByteArray contents = readFile(dir + "/a.contents");
    QVERIFY(contents.size() > 100);
    QCOMPARE(qFromLittleEndian<qint32>(contents.constData()), contents.size() - 4);
    QVERIFY(contents.contains("corvalumetry/plot-file-binary"));

    // Loaded into a second document: the same plot, the same extent.
    QTRY_VERIFY_WITH_TIMEOUT(said().filter(QRegularExpression("^extent B ")).size() == 1, 120000);
    lines = said();
    QVERIFY(lines.contains("load B ok 1"));
    QCOMPARE(lines.filter(QRegularExpression("^extent B ")).value(0).mid(9),
             lines.filter(QRegularExpression("^extent A ")).value(0).mid(9));

    if (display) {
        // The clipboard copy, read by another program from the display.
        QTRY_VERIFY_WITH_TIMEOUT(said().contains("copied A"), 120000);
        QByteArray targets, wmf, embedded;
        QVERIFY(runTool("/usr/bin/xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}, &targets, environment()));
        QVERIFY2(targets.contains("image/x-wmf"), targets.constData());
        QVERIFY(targets.contains("application/x-corvalumetry-embedded-plot"));
        QVERIFY(runTool("/usr/bin/xclip", {"-selection", "clipboard", "-t", "image/x-wmf", "-o"}, &wmf, environment()));
        QCOMPARE(wmf, readFile(dir + "/a.wmf"));
        QVERIFY(runTool("/usr/bin/xclip",
                        {"-selection", "clipboard", "-t", "application/x-corvalumetry-embedded-plot", "-o"},
                        &embedded, environment()));
        QCOMPARE(embedded.size(), contents.size());
        QFile go(dir + "/go");
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
    } else {
        qWarning("No Xvfb or xclip here: the clipboard copy is not read back.");
    }

    // Released by the container; then the session ends the main program,
    // which shuts the server down.
    QTRY_VERIFY_WITH_TIMEOUT(said().contains("released A"), 120000);
    const qint64 pid = mainProgramPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
    QVERIFY(m_server.waitForFinished(240000));
    QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_server.exitCode() == 0, m_server.readAllStandardError().right(4000).constData());
    lines = said();
    QVERIFY2(lines.contains("waitshutdown closed"), qPrintable(lines.join('\n')));
    QVERIFY(lines.filter("message ").isEmpty());
    // The main program ends too.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(pid), 0) != 0, 60000);
}

QTEST_GUILESS_MAIN(OleEndToEndTest)
#include "tst_OleEndToEnd.moc"
