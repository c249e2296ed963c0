// The File menu's Import and Export commands: macro documents and styles
// reach the document routines with the right switches, and the calculator's
// program text goes out and back in unchanged, or not at all when it does
// not compile.
#include "app/ZPApplication.h"
#include "core/DocumentDialogs.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/MacroCompiler.h"
#include "calc/MacroListing.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/RecordingDocumentKinds.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Answers every open and save dialog with a fixed path (empty: cancelled).
class FixedDialogs : public DocumentDialogs
{
public:
    // Keeps pointers to the test's strings, not copies, so a test can change the path after the
    // dialogs are installed and the next command sees it. The strings must therefore outlive this
    // object.
    FixedDialogs(QString *openPath, QString *savePath) : m_open(openPath), m_save(savePath) {}
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &filters, QString &,
                              bool) override
    {
        lastFilters = filters;
        return m_open->isEmpty() ? QStringList() : QStringList{*m_open};
    }
    QString saveFileName(QWidget *, const QString &, const QString &proposedPath, const QString &,
                         QString &) override
    {
        lastProposed = proposedPath;
        return *m_save;
    }
    QString existingFolder(QWidget *, const QString &, const QString &) override { return QString(); }
    // Static because the installed object is handed over by unique_ptr and the tests keep no
    // pointer to it. The values stay from the last dialog, also across tests.
    static QString lastFilters;
    static QString lastProposed;

private:
    QString *m_open;
    QString *m_save;
};

QString FixedDialogs::lastFilters;
QString FixedDialogs::lastProposed;

} // namespace

class ImportExportCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void documentsReachTheirRoutines_data();
    void documentsReachTheirRoutines();
    void cancelledDialogOpensNothing();
    void programTextRoundTrip();
    void programTextWithASyntaxErrorKeepsTheProgram();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    void writeFile(const QString &path, const QByteArray &bytes);

    QTemporaryDir m_dir;
    QString m_openPath;
    QString m_savePath;
};

void ImportExportCommandsTest::init()
{
    QVERIFY(m_dir.isValid());
    // Installed anew before each test. The paths themselves are not reset here, so a test sets or
    // clears the one it depends on.
    setDocumentDialogs(std::make_unique<FixedDialogs>(&m_openPath, &m_savePath));
    RecordingDocumentKinds::instance().clear();
    prompts()->clear();
    app()->setLibraryModified(false);
    // An empty program of full size, so that one loaded by an earlier test cannot satisfy a later
    // comparison.
    app()->calculator->setProgram(CProgramData(Calculator::ProgramSteps, Calculator::ProgramStrings));
}

void ImportExportCommandsTest::cleanupTestCase()
{
    // The fixed dialogs point into this test object, so they are replaced before it is destroyed.
    setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());
    RecordingDocumentKinds::instance().clear();
}

void ImportExportCommandsTest::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void ImportExportCommandsTest::documentsReachTheirRoutines_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("libraryModified");

    // New and Append go to the same routine and differ only in the flag: false for action 21, true
    // for action 22. Only appending leaves the macro library marked as modified.
    QTest::newRow("New Macros") << 21 << "openMacroFile" << false << false;
    QTest::newRow("Append Macros") << 22 << "openMacroFile" << true << true;
    // The flag is true here as well, yet the library stays unmodified, so the mark cannot simply
    // follow the flag.
    QTest::newRow("Style") << 23 << "openStyleFile" << true << false;
}

void ImportExportCommandsTest::documentsReachTheirRoutines()
{
    QFETCH(int, action);
    QFETCH(QString, operation);
    QFETCH(bool, flag);
    QFETCH(bool, libraryModified);

    m_openPath = m_dir.filePath(QStringLiteral("chosen.doc"));
    writeFile(m_openPath, "x");
    app()->action(action)->trigger();
    const QVector<RecordingDocumentKinds::Request> &log = RecordingDocumentKinds::instance().requests();
    // The log was cleared in init, so exactly one request means that the command reached one
    // routine, once.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).operation, operation);
    QCOMPARE(log.at(0).path, m_openPath);
    QCOMPARE(log.at(0).flag, flag);
    QCOMPARE(app()->appFolders.macroLibraryModified, libraryModified);
    // The dialog offers the document kind's own suffix first.
    QVERIFY2(FixedDialogs::lastFilters.startsWith(QStringLiteral("*.")), qPrintable(FixedDialogs::lastFilters));

    // An append that fails leaves the library as it was.
    if (action == 22) {
        // The successful append above has set the mark, so it is taken back first; otherwise the
        // check below could not tell a failed append from the earlier one.
        app()->setLibraryModified(false);
        RecordingDocumentKinds::instance().setFailure(operation, true);
        app()->action(action)->trigger();
        // The recorder is shared by all tests here, so the failure is switched off before the
        // check, which could end the test early.
        RecordingDocumentKinds::instance().setFailure(operation, false);
        QVERIFY(!app()->appFolders.macroLibraryModified);
    }
}

void ImportExportCommandsTest::cancelledDialogOpensNothing()
{
    // The path may still hold a file from an earlier test, and an empty one is what makes the
    // dialog count as cancelled.
    m_openPath.clear();
    for (int id : {21, 22, 23, 24})
        app()->action(id)->trigger();
    QVERIFY(RecordingDocumentKinds::instance().requests().isEmpty());
    QCOMPARE(prompts()->count(), 0);
}

void ImportExportCommandsTest::programTextRoundTrip()
{
    // Covers a command with an operand, a decimal number, a quoted text and an operator followed
    // by a comment.
    const QString source = QStringLiteral("sto 5\n0.1\n\"abc\"\n+ ; add\n");
    CProgramData expected(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QString errorLine;
    // Compiled directly, without the command, this is the reference for both imports. A result of
    // 0 means no error.
    QCOMPARE(compileMacroProgram(source, errorLine, expected), 0);

    m_openPath = m_dir.filePath(QStringLiteral("program.txt"));
    writeFile(m_openPath, source.toUtf8());
    app()->action(24)->trigger();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(app()->calculator->program == expected);

    // Exported, the listing is what the file holds; read back, it makes the
    // same program.
    m_savePath = m_dir.filePath(QStringLiteral("listing.txt"));
    app()->action(27)->trigger();
    QVERIFY(FixedDialogs::lastProposed.endsWith(QStringLiteral("Untitled Text")));
    QFile saved(m_savePath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QString listing = QString::fromUtf8(saved.readAll());
    // Written with the program's line ends for text files.
    listing.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The export is compared with the listing of the compiled program, not with the source, whose
    // spelling and comment need not come back.
    QCOMPARE(listing, listProgram(expected));
    // The program is emptied before the second import; otherwise the one still loaded would make
    // the last comparison pass even if nothing was read.
    app()->calculator->setProgram(CProgramData(Calculator::ProgramSteps, Calculator::ProgramStrings));
    m_openPath = m_savePath;
    app()->action(24)->trigger();
    QVERIFY(app()->calculator->program == expected);
}

void ImportExportCommandsTest::programTextWithASyntaxErrorKeepsTheProgram()
{
    CProgramData kept(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QString errorLine;
    QCOMPARE(compileMacroProgram(QStringLiteral("sto 5\n"), errorLine, kept), 0);
    // Gives the calculator a known program, so that the check at the end has something to find
    // unchanged.
    app()->calculator->setProgram(kept);

    m_openPath = m_dir.filePath(QStringLiteral("bad.txt"));
    // The first line compiles and the second does not, so the error shows up only after part of
    // the text has been accepted.
    writeFile(m_openPath, "sto 5\nfrobnicate\n");
    app()->action(24)->trigger();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 81);
    QCOMPARE(prompts()->last().text, QStringLiteral("Sorry, this program contains a syntax error."));
    QVERIFY(app()->calculator->program == kept);
}

ZP_TEST_MAIN(ImportExportCommandsTest)
#include "tst_ImportExportCommands.moc"
