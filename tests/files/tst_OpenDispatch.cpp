/*
 * Drives the document-opening calls with files on disk and checks their results, prompts, windows
 * and recent list. The fixture files are written once into a shared temporary folder; prompts,
 * dialogs, recorded reader requests, recent files and folder settings are global state, reset
 * before a test runs. Recording handlers stand in for the readers of the other document kinds, so
 * a one-byte file is enough to show where a path was sent, while data documents go through the
 * real reader. The open, merge and base-folder calls return true on failure, so a success is
 * written QVERIFY(!...).
 */
#include "app/ZPApplication.h"
#include "calc/CalcEqnList.h"
#include "core/DocumentHeader.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/FileDialogFilters.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingDocumentKinds.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// These accessors reach process-wide objects. The pointers are used without a null check, so the
// application, the prompt service and the dialogs must be installed before init() first runs.
ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }
RecordingDocumentKinds &kinds() { return RecordingDocumentKinds::instance(); }

const QString NotYet = QStringLiteral("This action is not yet implemented.");

// The QFile destructor closes and flushes the file, so the bytes can be read back as soon as this
// returns. A failing QVERIFY here leaves only this helper; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened gives an empty array, the same as an empty file; initTestCase()
// tells the two from a real document by its size check.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cells of a window as the text export writes them.
QString cellText(DataWindow *w)
{
    QString text;
    QTextStream out(&text);
    writeDataWindowText(out, w, QLatin1Char('\t'));
    out.flush();
    return text;
}

void fillSample(DataWindow *w, double first)
{
    w->worksheet()->setCellValue(0, 0, first);
    w->worksheet()->setCellValue(1, 0, first + 1);
    w->worksheet()->setCellValue(4, 1, -first);
}

// The cells of the sample window as text.
QString sampleText(double first)
{
    DataWindow w(2, 10);
    fillSample(&w, first);
    w.setModifiedFlag(false);
    return cellText(&w);
}

// A data document of two columns, written by the data window's writer.
void writeDataDocument(const QString &path, double first)
{
    DataWindow w(2, 10);
    fillSample(&w, first);
    QCOMPARE(writeDataFile(&w, path, 14, false), 0);
    w.setModifiedFlag(false);
}

// The order is that of the list itself, newest first: opening table.foo and then data.csv gives
// data.csv, table.foo. Tests compare the whole list, so an extra or misplaced entry fails them.
QStringList recentPaths()
{
    QStringList paths;
    for (const RecentFile &f : app()->recentFiles.entries())
        paths.append(f.filePath());
    return paths;
}

} // namespace

// Opening documents by their suffix: which reader, which window, which
// message, and what enters the recent list.
class OpenDispatchTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around every test function and,
    // for a data-driven one, around every row. A row therefore can't see the prompts or recent
    // files of the row before.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a _data slot with its test by name, so the two must be renamed together.
    void dispatchBySuffix_data();
    void dispatchBySuffix();
    void dataDocumentOpensIntoANamedWindow();
    void kindsWithoutReadersSayOnceAndChangeNothing();
    void fileWithoutSuffixAsksFirst();
    void batchStopsAtTheFirstFailure();
    void mergeIntoTheFrontWindow();
    void recentListOpensAndKeepsMissingFiles();
    void fileOpenRemembersFolderAndFilter();
    void scriptNamedByPath();
    void baseFolder_data();
    void baseFolder();

private:
    // Only joins the name to the folder and doesn't look for the file; the gone.yda row depends on
    // that.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Shared by all tests and removed with the object. Files that one test adds, such as Run1.ysc,
    // stay there for later tests, so new names must not collide.
    QTemporaryDir m_dir;
    QString m_doc;
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void OpenDispatchTest::initTestCase()
{
    // Everything below writes into this folder, and Qt Test skips the test functions when
    // initTestCase() fails.
    QVERIFY(m_dir.isValid());
    m_doc = path("doc.yda");
    writeDataDocument(m_doc, 1.5);
    QByteArray doc = readBytes(m_doc);
    // Also catches a document that was not written or could not be read, before the single bytes
    // below are indexed.
    QVERIFY(doc.size() > 512);
    // A later version, and a header whose magic is wrong.
    QByteArray later = doc;
    // Changing the copy detaches it, so doc stays intact for DOC2.YDA. The two bytes become 0 and
    // 15, one above the 14 given to the writer, and the reader answers with message 20 instead of
    // 18.
    later[0] = 0;
    later[1] = 15;
    writeBytes(path("later.yda"), later);
    QByteArray damaged = doc;
    // Exclusive-or with a non-zero value changes the byte whatever it held; a fixed replacement
    // might have matched the original.
    damaged[3] = char(damaged[3] ^ 0x5a);
    writeBytes(path("damaged.yda"), damaged);
    // Only DOC2.YDA gets real content. The single "x" elsewhere suits the recording handlers, and
    // it also makes macros.eqn and style.yst invalid for their real readers. Comparing with a
    // QByteArray compares characters; two plain char pointers would compare addresses.
    for (const char *name : {"plot.ypc", "plot.PNG", "notes", "table.foo", "colours.yct", "anim.gif", "meta.emf",
                             "paper.pdf", "macros.eqn", "layout.ypl", "script.ysc", "style.yst", "book.xlsx",
                             "old.xls", "data.csv", "DOC2.YDA"})
        writeBytes(path(name), name == QByteArray("DOC2.YDA") ? doc : QByteArray("x"));
}

void OpenDispatchTest::init()
{
    prompts()->clear();
    dialogs()->clear();
    kinds().clear();
    // The fixture is created last, after the recent list and the folder settings are back to their
    // defaults.
    app()->recentFiles.setEntries({});
    app()->appFolders = AppFolders();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void OpenDispatchTest::cleanup()
{
    // The fixture goes first, while the recording handlers are still in place; nullptr then takes
    // them out, so they don't outlast the test.
    m_fixture.reset();
    setDocumentKindHandlers(nullptr);
}

void OpenDispatchTest::dispatchBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reader");       // the handler asked, empty for none
    QTest::addColumn<bool>("opened");
    // The full sequence of message numbers is compared, so M() demands silence and M{18} exactly
    // one prompt. A second message for the same failure would fail the row.
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<bool>("recent");

    using M = QVector<int>;
    QTest::newRow("plot document") << "plot.ypc" << "openPlotFile" << true << M() << true;
    QTest::newRow("unknown suffix is text") << "table.foo" << "importTextFile" << true << M() << true;
    QTest::newRow("comma text") << "data.csv" << "importTextFile" << true << M() << true;
    QTest::newRow("macros, not recorded") << "macros.eqn" << "openMacroFile" << true << M() << false;
    QTest::newRow("layout, not recorded") << "layout.ypl" << "openLayoutFile" << true << M() << false;
    QTest::newRow("plot script") << "script.ysc" << "openScriptFile" << true << M() << true;
    QTest::newRow("style, not recorded") << "style.yst" << "openStyleFile" << true << M() << false;
    QTest::newRow("workbook") << "book.xlsx" << "importWorkbook" << true << M() << true;
    QTest::newRow("older workbook") << "old.xls" << "importWorkbook" << true << M() << true;
    // The reader column is empty although the file opens: data documents are read directly and no
    // handler is asked. This is also the one row expected to add a window.
    QTest::newRow("upper-case suffix") << "DOC2.YDA" << "" << true << M() << true;
    // A picture needs a plot in front; a data window is.
    QTest::newRow("picture over data") << "plot.PNG" << "" << false << M{27} << false;
    QTest::newRow("palette") << "colours.yct" << "" << false << M{18} << false;
    QTest::newRow("gif") << "anim.gif" << "" << false << M{18} << false;
    QTest::newRow("emf") << "meta.emf" << "" << false << M{18} << false;
    QTest::newRow("pdf") << "paper.pdf" << "" << false << M{18} << false;
    QTest::newRow("later version") << "later.yda" << "" << false << M{20} << false;
    QTest::newRow("damaged header") << "damaged.yda" << "" << false << M{18} << false;
    // gone.yda is never written, so this row takes the path of a file that can't be opened.
    QTest::newRow("missing file") << "gone.yda" << "" << false << M{18} << false;
}

void OpenDispatchTest::dispatchBySuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, reader);
    QFETCH(bool, opened);
    QFETCH(QVector<int>, messages);
    QFETCH(bool, recent);

    // Puts a data window in front, as the picture row needs, and does so before the count is taken
    // so that it belongs to the baseline.
    DataWindow *front = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(front);
    kinds();   // the recording readers
    const int windows = DataWindow::liveCount;

    // The result is true on failure, hence the negation: gone.yda has opened = false and must
    // return true.
    QCOMPARE(openDocumentFile(path(name), OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix), !opened);
    QCOMPARE(prompts()->numbers(), messages);
    // Message 18 must quote the bare file name, for example "anim.gif" with its quotation marks.
    // The check is limited to rows expecting just that message.
    if (messages == QVector<int>{18})
        QVERIFY2(prompts()->last().text.contains("\"" + name + "\""), qPrintable(prompts()->last().text));
    // Must come before at(0): a wrong count returns from the test here, so the index below always
    // exists.
    QCOMPARE(kinds().requests().size(), reader.isEmpty() ? 0 : 1);
    if (!reader.isEmpty())
        QCOMPARE(kinds().requests().at(0).operation, reader);
    QCOMPARE(recentPaths(), recent ? QStringList{path(name)} : QStringList());
    // Only a data document that reads makes a window; a failed one is gone again.
    QCOMPARE(DataWindow::liveCount, windows + (name == "DOC2.YDA" ? 1 : 0));
}

void OpenDispatchTest::dataDocumentOpensIntoANamedWindow()
{
    QVERIFY(!openDocumentFile(m_doc, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    auto *w = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(w);
    // The window name is the file name without its suffix, doc.yda giving doc.
    QCOMPARE(w->name, QStringLiteral("doc"));
    QCOMPARE(w->filePath, m_doc);
    // A document opened this way can be saved back to its own path and starts unmodified; after a
    // merge the last two flags are the other way round.
    QVERIFY(w->hasFile && w->canSaveInPlace && !w->modified);
    QVERIFY(w->isVisible());
    // The 1.5 must match the value initTestCase() wrote into the file.
    QCOMPARE(cellText(w), sampleText(1.5));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(recentPaths(), QStringList{m_doc});
}

void OpenDispatchTest::kindsWithoutReadersSayOnceAndChangeNothing()
{
    // The readers in place until plot, layout and script documents can be
    // read: one "not yet" and nothing else, no window.
    setDocumentKindHandlers(nullptr);
    for (const char *name : {"plot.ypc", "layout.ypl", "script.ysc", "table.foo"}) {
        // Cleared on each pass, so the count of 1 below applies to one file and not to the loop so
        // far.
        prompts()->clear();
        const int plots = PlotWindow::liveCount;
        const int data = DataWindow::liveCount;
        QVERIFY2(openDocumentFile(path(name), OpenFlag::AskIfNoSuffix), name);
        QCOMPARE(prompts()->count(), 1);
        QCOMPARE(prompts()->last().text, NotYet);
        QCOMPARE(PlotWindow::liveCount, plots);
        QCOMPARE(DataWindow::liveCount, data);
    }
    // A successful open records the plot, the script and the text file, as the dispatch rows show;
    // here they failed, so nothing may enter.
    QCOMPARE(app()->recentFiles.count(), 0);

    // The macro library has its reader: a file that is no library says so
    // once, with its path, and the macros stay.
    prompts()->clear();
    app()->appFolders.macroLibraryModified = false;
    const int macros = app()->calcEqnList->count();
    QVERIFY(openDocumentFile(path("macros.eqn"), OpenFlag::AskIfNoSuffix));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QCOMPARE(app()->calcEqnList->count(), macros);

    // So has the style: a file that is no style says so once, and the
    // style stays the one it was.
    prompts()->clear();
    // Name and palette are held as values, so a reader that altered the application's own would
    // show up in the comparisons below.
    const QString styleName = app()->appFolders.styleFileName;
    const QVector<QColor> palette = app()->colorPalette;
    QVERIFY(openDocumentFile(path("style.yst"), OpenFlag::AskIfNoSuffix));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(path("style.yst")));
    QCOMPARE(app()->appFolders.styleFileName, styleName);
    QCOMPARE(app()->colorPalette, palette);
}

void OpenDispatchTest::fileWithoutSuffixAsksFirst()
{
    kinds();
    prompts()->answerWith(QMessageBox::Cancel);
    QVERIFY(openDocumentFile(path("notes"), OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().kind, RecordingPromptService::Kind::OkCancel);
    QCOMPARE(prompts()->last().text,
             QStringLiteral("The file \"notes\" does not contain a file name extension and will be treated as a Text file."));
    QCOMPARE(kinds().requests().size(), 0);

    // OK reads it as text; without the question asked, no question.
    prompts()->clear();
    // No answer is scripted after clear(), and the prompt then lets the file through.
    QVERIFY(!openDocumentFile(path("notes"), OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    QCOMPARE(kinds().paths("importTextFile"), QStringList{path("notes")});
    QVERIFY(!openDocumentFile(path("notes"), OpenFlag::ShowImportDialog));
    // Still the one prompt from the call before: leaving out AskIfNoSuffix added none.
    QCOMPARE(prompts()->count(), 1);
}

void OpenDispatchTest::batchStopsAtTheFirstFailure()
{
    kinds();
    // An empty batch counts as a failure.
    QVERIFY(openDocumentFiles({}, false));
    // The text format dialog is offered for the first document only; the
    // damaged one stops the batch with one message, and the last is never read.
    QVERIFY(openDocumentFiles({path("table.foo"), path("data.csv"), path("damaged.yda"), path("plot.ypc")}, false));
    QCOMPARE(kinds().paths("importTextFile"), QStringList({path("table.foo"), path("data.csv")}));
    QVERIFY(kinds().requests().at(0).flag);
    QVERIFY(!kinds().requests().at(1).flag);
    QCOMPARE(kinds().count("openPlotFile"), 0);
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    // The files opened before the failure keep their entries; the damaged one and the one never
    // reached have none.
    QCOMPARE(recentPaths(), QStringList({path("data.csv"), path("table.foo")}));
}

void OpenDispatchTest::mergeIntoTheFrontWindow()
{
    DataWindow *w = app()->createDataWindow(2, 20, NewWindowFlag::Shown);
    QVERIFY(w);
    const int windows = DataWindow::liveCount;
    // False means the merge succeeded. The data goes into the window already in front, so the
    // window count must not move.
    QVERIFY(!mergeDataFile(m_doc, true));
    QCOMPARE(DataWindow::liveCount, windows);
    QCOMPARE(cellText(w), sampleText(1.5));
    // An untitled window takes the merged file's name but not as its own
    // document: Save will ask.
    QCOMPARE(w->name, QStringLiteral("doc"));
    QVERIFY(w->hasFile && !w->canSaveInPlace && w->modified);

    // Text goes to the text reader in merge mode; a compound-file workbook,
    // and kinds that cannot merge, fail with one message.
    kinds();
    QVERIFY(!mergeDataFile(path("data.csv"), false));
    QCOMPARE(kinds().paths("mergeTextFile"), QStringList{path("data.csv")});
    // The 8 signature bytes and 504 zeros make 512 bytes, so the file is recognised by its content
    // and holds no workbook data.
    QByteArray compound = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0');
    writeBytes(path("compound.xls"), compound);
    prompts()->clear();
    QVERIFY(mergeDataFile(path("compound.xls"), false));
    QVERIFY(mergeDataFile(path("plot.ypc"), false));
    // One message for each of the two merges, counted from the clear() above; the checks below
    // show that neither reached a handler.
    QCOMPARE(prompts()->numbers(), QVector<int>({18, 18}));
    QCOMPARE(kinds().count("importWorkbook"), 0);
    QCOMPARE(kinds().count("openPlotFile"), 0);
}

void OpenDispatchTest::recentListOpensAndKeepsMissingFiles()
{
    const QString copy = path("copy.yda");
    // QFile::copy() refuses to overwrite, so a leftover copy would make the next line fail.
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_doc, copy));
    app()->recentFiles.addFile(RecentFile::fromPath(m_doc));
    app()->recentFiles.addFile(RecentFile::fromPath(copy));
    // Removed only after its entry was made. The copy was added last, so index 0 is the missing
    // file and index 1 is m_doc.
    QFile::remove(copy);
    const int windows = DataWindow::liveCount;

    app()->File_OpenRecentFile(0);
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    QCOMPARE(prompts()->last().text, QStringLiteral("Bad File Path: %1").arg(copy));
    QCOMPARE(recentPaths(), QStringList({copy, m_doc}));
    QCOMPARE(DataWindow::liveCount, windows);

    // The one that is there opens and moves to the head.
    app()->File_OpenRecentFile(1);
    // Index 1 still means m_doc because the failed open neither dropped nor moved an entry.
    QCOMPARE(DataWindow::liveCount, windows + 1);
    QCOMPARE(recentPaths(), QStringList({m_doc, copy}));
}

void OpenDispatchTest::fileOpenRemembersFolderAndFilter()
{
    const QStringList filters = fileDialogFilters(DialogFilterKind::Documents);
    QCOMPARE(filters.size(), 6);
    QCOMPARE(filters.at(3), QStringLiteral("Excel Workbooks (*.xls *.xl3 *.xl4 *.xl5 *.xl8 *.xlsx)"));
    QCOMPARE(filters.at(5), QStringLiteral("All Documents (*)"));

    // A known starting folder other than the test folder, so the change checked after File_Open()
    // can only come from the chosen files.
    app()->appFolders.openFolder = QDir::homePath();
    const int windows = DataWindow::liveCount;
    // Answers one dialog only; the two later File_Open() calls find no answer and count as
    // cancelled.
    dialogs()->answer(QStringList{m_doc, path("DOC2.YDA")}, filters.at(1));
    app()->File_Open();
    QCOMPARE(dialogs()->shown.size(), 1);
    const ScriptedDocumentDialogs::Shown first = dialogs()->shown.at(0);
    QCOMPARE(first.title, QStringLiteral("Open"));
    QCOMPARE(first.folder, QDir::homePath());
    QCOMPARE(first.filters, filters.join(";;"));
    QVERIFY(first.multiple);
    QCOMPARE(DataWindow::liveCount, windows + 2);
    // The folder of the chosen files is remembered, not the one the dialog started in.
    QCOMPARE(app()->appFolders.openFolder, m_dir.path());

    // The next Open starts where the last one ended, with its filter; the
    // All-Documents setting overrides the filter.
    app()->File_Open();
    QCOMPARE(dialogs()->shown.at(1).folder, m_dir.path());
    QCOMPARE(dialogs()->shown.at(1).selectedFilter, filters.at(1));
    app()->appFolders.openWithAllDocuments = true;
    app()->File_Open();
    QCOMPARE(dialogs()->shown.at(2).selectedFilter, QStringLiteral("All Documents (*)"));
    // Cancelled dialogs open nothing and say nothing.
    QCOMPARE(DataWindow::liveCount, windows + 2);
    QCOMPARE(prompts()->count(), 0);
}

void OpenDispatchTest::scriptNamedByPath()
{
    kinds();
    // The names below are relative and are looked up from this folder.
    app()->appFolders.baseFolder = m_dir.path();
    // Run1.txt means Run1.ysc beside it, in the base folder.
    writeBytes(path("Run1.ysc"), "x");
    // Run1.txt itself is never created; only the script with the same base name has to exist.
    QVERIFY(!openDocumentByPath(QStringLiteral("Run1.txt")));
    QCOMPARE(kinds().paths("openScriptFile"), QStringList{path("Run1.ysc")});
    // No such script: silent; no such folder: message 96 with the path.
    QVERIFY(openDocumentByPath(QStringLiteral("Run2.txt")));
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(openDocumentByPath(QStringLiteral("nowhere/Run1.txt")));
    QCOMPARE(prompts()->numbers(), QVector<int>{96});
    QVERIFY(prompts()->last().text.endsWith(QStringLiteral("nowhere/Run1.txt")));
    QVERIFY(openDocumentByPath(QString()));
    // An empty path fails as well, and the total is still the single request made for Run1.
    QCOMPARE(kinds().count("openScriptFile"), 1);
}

void OpenDispatchTest::baseFolder_data()
{
    QTest::addColumn<QString>("start");    // %d the test folder
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("after");    // %s the start folder setting

    // Creates sub and sub/inner in one call and also succeeds when they exist. The rows below need
    // both, along with the doc.yda written by initTestCase().
    QVERIFY(QDir(m_dir.path()).mkpath("sub/inner"));
    QTest::newRow("absolute") << "%d" << "%d/sub" << false << "%d/sub";
    QTest::newRow("relative to the current") << "%d/sub" << "inner" << false << "%d/sub/inner";
    // From %d/sub/inner, one step up is %d/sub and two are %d; the stored path must not keep the
    // dots.
    QTest::newRow("parent, cleaned") << "%d/sub/inner" << "../.." << false << "%d";
    QTest::newRow("same: nothing changes") << "%d" << "%d" << false << "%d";
    QTest::newRow("missing keeps the old") << "%d/sub" << "absent" << true << "%d/sub";
    QTest::newRow("a file is no folder") << "%d" << "%d/doc.yda" << true << "%d";
    QTest::newRow("empty: back to the start") << "%d/sub" << "" << false << "%s";
}

void OpenDispatchTest::baseFolder()
{
    QFETCH(QString, start);
    QFETCH(QString, request);
    QFETCH(bool, fails);
    QFETCH(QString, after);
    AppFolders &folders = app()->appFolders;
    // Resolves symbolic links in the temporary path once, so that start, request and expected
    // result are spelled alike and can be compared as text.
    const QString dir = QDir(m_dir.path()).canonicalPath();
    // The start folder is captured by reference and read at each call, so it must be set before
    // the first expand().
    auto expand = [&](QString s) { return s.replace("%d", dir).replace("%s", folders.startFolder); };
    folders.startFolder = QDir::homePath();
    // Assigned directly, without setBaseFolder(), so a row begins in its stated folder whatever
    // that function does.
    folders.baseFolder = expand(start);
    QCOMPARE(setBaseFolder(expand(request)), fails);
    // Checked after failures too: from %d/sub the request "absent" returns true and must leave
    // %d/sub in place.
    QCOMPARE(folders.baseFolder, expand(after));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
ZP_TEST_MAIN(OpenDispatchTest)
#include "tst_OpenDispatch.moc"
