#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/DocumentDialogs.h"
#include "core/TextCodecList.h"
#include "core/TextImportFormat.h"
#include "core/TextSyntaxChars.h"
#include "core/editor_area.h"
#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"
#include "files/ColorPaletteFile.h"
#include "files/FileDialogFilters.h"
#include "files/OlderPlotDocuments.h"
#include "files/PlotDocument.h"
#include "plot/PlotSettings.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingDocumentKinds.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint16 fileVersion(const QString &path)
{
    const QByteArray b = readBytes(path);
    return b.size() < 2 ? -1 : qint16((uchar(b[0]) << 8) | uchar(b[1]));
}

QString cellText(DataWindow *w)
{
    QString text;
    QTextStream out(&text);
    writeDataWindowText(out, w, QLatin1Char('\t'));
    out.flush();
    return text;
}

DataWindow *newDataWindow(const QString &name, double seed)
{
    DataWindow *w = ZPApplication::instance()->createDataWindow(3, 20, NewWindowFlag::Shown);
    if (!w)
        return nullptr;
    w->setWindowName(name);
    for (int r = 0; r < 5; ++r) {
        w->worksheet()->setCellValue(r, 0, seed + r);
        w->worksheet()->setCellValue(r, 2, seed * r - 0.25);
    }
    w->setModifiedFlag(true);
    return w;
}

// Fails the nth data document written from now on, as a full disk would.
void failNthWrite(int n)
{
    auto count = std::make_shared<int>(0);
    setDataFileWriteFault([count, n](QDataStream &out) {
        if (++*count == n)
            out.setStatus(QDataStream::WriteFailed);
    });
}

} // namespace

// Save and Save As of document windows: what is written where, what the
// window becomes, and that a failed write loses nothing.
class DocumentSavingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unmodifiedWindowWritesNothing();
    void closeWithSaveWritesAndReopensEqual();
    void olderVersionKeepsAskingOnSave();
    void deletedFileGoesThroughSaveAs();
    void suffixDecidesFilterVaries_data();
    void suffixDecidesFilterVaries();
    void textExports();
    void saveAfterATextExportWritesTheDocument();
    void proposedNames();
    void failedSaveKeepsTheOldFile();
    void quitStopsAtTheFailedSave();
    void plotWindows();
    void kindsWithoutWritersSayOnce();
    void saveOffersTheDocumentTypesAlone_data();
    void saveOffersTheDocumentTypesAlone();
    void bareNameOverAnExistingFileAsks_data();
    void bareNameOverAnExistingFileAsks();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DocumentSavingTest::init()
{
    QVERIFY(m_dir.isValid());
    prompts()->clear();
    dialogs()->clear();
    app()->recentFiles.setEntries({});
    app()->appFolders = AppFolders();
    app()->appFolders.currentFolder = m_dir.path();
    app()->quitting = false;
    m_fixture = std::make_unique<MainWindowFixture>();
}

void DocumentSavingTest::cleanup()
{
    setDataFileWriteFault(nullptr);
    setDocumentKindHandlers(nullptr);
    m_fixture.reset();
    app()->quitting = false;
    app()->setExitPrompt(nullptr);
}

void DocumentSavingTest::unmodifiedWindowWritesNothing()
{
    DataWindow *w = newDataWindow("quiet", 1);
    w->setModifiedFlag(false);
    QVERIFY(!w->doSave());
    QCOMPARE(dialogs()->shown.size(), 0);
    QCOMPARE(prompts()->count(), 0);
}

void DocumentSavingTest::closeWithSaveWritesAndReopensEqual()
{
    DataWindow *w = newDataWindow("Results", 3.5);
    const QString before = cellText(w);
    // Save in the question; the dialog gets a name without a suffix, which
    // takes the data filter's.
    prompts()->answerWith(QMessageBox::Save);
    dialogs()->answer(path("closed"), dataSaveFilters().at(0));
    QPointer<DataWindow> guard(w);
    QVERIFY(w->doClose(false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    const QString file = path("closed.yda");
    QCOMPARE(fileVersion(file), qint16(14));
    QCOMPARE(dialogs()->shown.at(0).title, QStringLiteral("Save"));
    QCOMPARE(dialogs()->shown.at(0).folder, path("Results"));
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), file);
    // The save of a close offers the data documents alone and leaves Save
    // As's choice alone.
    QCOMPARE(dialogs()->shown.at(0).filters,
             QStringList({dataSaveFilters().at(0), dataSaveFilters().at(5)}).join(QStringLiteral(";;")));
    QVERIFY(app()->appFolders.saveFilters[0].isEmpty());

    // From the recent list, as a user would.
    app()->File_OpenRecentFile(0);
    auto *again = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(again);
    QCOMPARE(again->name, QStringLiteral("closed"));
    QCOMPARE(cellText(again), before);
    QVERIFY(!again->modified);
    QCOMPARE(prompts()->numbers(), QVector<int>{153});

    // A change is saved in place, without a dialog.
    again->worksheet()->setCellValue(9, 1, 42);
    again->setModifiedFlag(true);
    QVERIFY(!again->doSave());
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(!again->modified);
    QVERIFY(!openDocumentFile(file, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    auto *third = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(third && third != again);
    QCOMPARE(cellText(third), cellText(again));
}

void DocumentSavingTest::olderVersionKeepsAskingOnSave()
{
    DataWindow *w = newDataWindow("old", 2);
    // The dialog hides the patterns and may answer the filter's name alone;
    // the bare file name takes that filter's suffix.
    dialogs()->answer(path("old"), QStringLiteral("Corvalumetry 4.x Data"));
    QVERIFY(!w->doSaveAs());
    QCOMPARE(fileVersion(path("old.yda")), qint16(13));
    QVERIFY(w->modified && w->hasFile && !w->canSaveInPlace);
    QCOMPARE(w->filePath, path("old.yda"));
    // Save asks again, proposing the file's own name, on the current data
    // document (the older one is offered beside it).
    QVERIFY(w->doSave());
    QCOMPARE(dialogs()->shown.size(), 2);
    QCOMPARE(dialogs()->shown.at(1).folder, path("old"));
    QCOMPARE(dialogs()->shown.at(1).selectedFilter, dataSaveFilters().at(0));
    QCOMPARE(prompts()->count(), 0);
}

void DocumentSavingTest::deletedFileGoesThroughSaveAs()
{
    DataWindow *w = newDataWindow("gone", 2);
    dialogs()->answer(path("gone.yda"), dataSaveFilters().at(0));
    QVERIFY(!w->doSaveAs());
    QVERIFY(w->canSaveInPlace);
    QVERIFY(QFile::remove(path("gone.yda")));
    w->setModifiedFlag(true);
    // Nothing to write in place: Save asks, and cancelling writes nothing.
    QVERIFY(w->doSave());
    QCOMPARE(dialogs()->shown.size(), 2);
    QVERIFY(!QFile::exists(path("gone.yda")));
    QVERIFY(w->modified);
}

void DocumentSavingTest::suffixDecidesFilterVaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("version");   // of the file written, 0 for text, -1 for none
    QTest::addColumn<bool>("native");

    QTest::newRow("yda under the comma filter") << "results.yda" << 2 << 14 << true;
    QTest::newRow("yda under the 4.x filter") << "older.yda" << 5 << 13 << false;
    QTest::newRow("dat refused") << "data.dat" << 1 << -1 << false;
    QTest::newRow("png refused") << "data.png" << 0 << -1 << false;
    QTest::newRow("unknown suffix is text") << "data.foo" << 0 << 0 << false;
}

void DocumentSavingTest::suffixDecidesFilterVaries()
{
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(int, version);
    QFETCH(bool, native);
    DataWindow *w = newDataWindow("w", 1);
    dialogs()->answer(path(name), dataSaveFilters().at(filter));
    QCOMPARE(w->doSaveAs(), version < 0);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(QFile::exists(path(name)), version >= 0);
    if (version > 0)
        QCOMPARE(fileVersion(path(name)), qint16(version));
    QCOMPARE(w->canSaveInPlace, native);
    QCOMPARE(w->modified, !native);
    // A refused name changes nothing.
    QCOMPARE(w->hasFile, version >= 0);
    QCOMPARE(w->name, version >= 0 ? QFileInfo(name).completeBaseName() : QStringLiteral("w"));
    QCOMPARE(app()->appFolders.saveFilters[0].isEmpty(), version < 0);
}

void DocumentSavingTest::textExports()
{
    DataWindow *w = newDataWindow("t", 1);
    const QString expected = cellText(w);

    dialogs()->answer(path("tab.txt"), dataSaveFilters().at(1));
    QVERIFY(!w->doSaveAs());
    QCOMPARE(QString::fromLocal8Bit(readBytes(path("tab.txt"))), expected);

    // The tab and comma filters write in the export encoding of the
    // preferences, whatever the import encoding is.
    TextImportFormat &format = app()->textImportFormat;
    const TextImportFormat savedFormat = format;
    format.exportEncoding = app()->textCodecs->indexOfName(QStringLiteral("UTF-16LE"));
    format.importEncoding = app()->textCodecs->indexOfName(QStringLiteral("ISO-8859-1"));
    dialogs()->answer(path("little.txt"), dataSaveFilters().at(1));
    QVERIFY(!w->doSaveAs());
    const QByteArray little = readBytes(path("little.txt"));
    QVERIFY(little.startsWith("\xff\xfe"));
    QCOMPARE(little, QTextCodec::codecForName("UTF-16LE")->fromUnicode(expected));
    format = savedFormat;

    // UTF-16 carries its byte-order mark; the reader of the file gets the
    // same text back.
    dialogs()->answer(path("wide.txt"), dataSaveFilters().at(4));
    QVERIFY(!w->doSaveAs());
    const QByteArray wide = readBytes(path("wide.txt"));
    QVERIFY(wide.startsWith("\xff\xfe") || wide.startsWith("\xfe\xff"));
    QFile f(path("wide.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextStream in(&f);
    QCOMPARE(in.readAll(), expected);

    // The comma filter separates cells with the group separator.
    dialogs()->answer(path("comma.csv"), dataSaveFilters().at(2));
    QVERIFY(!w->doSaveAs());
    QString commas = expected;
    commas.replace(QLatin1Char('\t'), textSyntaxChars()->groupSeparator);
    QCOMPARE(QString::fromLocal8Bit(readBytes(path("comma.csv"))), commas);
    // Text is no document of the window: it stays modified.
    QVERIFY(w->modified && !w->canSaveInPlace);
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), path("comma.csv"));
}

// Save after a text export: the text is no file of the window's own, so
// Save asks, offering the data documents alone on the current one whatever
// Save As last wrote, and leaves that choice alone. A text named there is
// written, but the window stays unsaved.
void DocumentSavingTest::saveAfterATextExportWritesTheDocument()
{
    DataWindow *w = newDataWindow("export", 2);
    w->noteEditor()->setText("a note", true);
    const QStringList all = dataSaveFilters();
    dialogs()->answer(path("export.csv"), all.at(2));
    QVERIFY(!w->doSaveAs());
    QVERIFY(w->modified && !w->canSaveInPlace);
    QCOMPARE(app()->appFolders.saveFilters[0], all.at(2));

    const QString documents = QStringList({all.at(0), all.at(5)}).join(QStringLiteral(";;"));
    dialogs()->answer(path("again.txt"));
    QVERIFY(w->doSave());
    QCOMPARE(dialogs()->shown.at(1).filters, documents);
    QCOMPARE(dialogs()->shown.at(1).selectedFilter, all.at(0));
    QCOMPARE(QString::fromLocal8Bit(readBytes(path("again.txt"))), cellText(w));
    QVERIFY(w->modified && !w->canSaveInPlace);
    QCOMPARE(w->filePath, path("export.csv"));

    dialogs()->answer(path("export"));
    QVERIFY(!w->doSave());
    QCOMPARE(dialogs()->shown.at(2).filters, documents);
    QCOMPARE(dialogs()->shown.at(2).selectedFilter, all.at(0));
    QCOMPARE(fileVersion(path("export.yda")), qint16(14));
    QVERIFY(!w->modified && w->canSaveInPlace);
    QCOMPARE(w->filePath, path("export.yda"));
    QCOMPARE(app()->appFolders.saveFilters[0], all.at(2));
    QVERIFY(!openDocumentFile(path("export.yda"), OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    auto *reopened = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(reopened && reopened != w);
    QCOMPARE(cellText(reopened), cellText(w));
    QCOMPARE(*reopened->postedNoteText(), QStringLiteral("a note"));
}

void DocumentSavingTest::proposedNames()
{
    DataWindow *w = newDataWindow("A/B: run?", 1);
    QVERIFY(w->doSaveAs());   // cancelled: nothing said
    QCOMPARE(dialogs()->shown.at(0).folder, path("A_B_ run_"));
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(!w->hasFile);
}

void DocumentSavingTest::failedSaveKeepsTheOldFile()
{
    DataWindow *w = newDataWindow("keep", 1);
    dialogs()->answer(path("keep.yda"), dataSaveFilters().at(0));
    QVERIFY(!w->doSaveAs());
    const QByteArray saved = readBytes(path("keep.yda"));
    QVERIFY(saved.size() > 512);

    w->worksheet()->setCellValue(12, 1, 7);
    w->setModifiedFlag(true);
    failNthWrite(1);
    QVERIFY(w->doSave());
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(prompts()->last().text,
             QStringLiteral("Warning, an error occurred while attempting to save the file: \"keep.yda\""));
    QCOMPARE(readBytes(path("keep.yda")), saved);
    QVERIFY(w->modified);
    // No stray temporary file beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.yda"});
}

void DocumentSavingTest::quitStopsAtTheFailedSave()
{
    ScriptedExitPrompt::install();
    app()->appFolders.exitSaveChoices[0] = 0;   // data windows saved without asking
    QTemporaryDir locked;
    // The later window is closed first; the earlier one lives in a folder
    // that cannot be written.
    DataWindow *second = newDataWindow("second", 5);
    DataWindow *first = newDataWindow("first", 1);
    for (DataWindow *w : {second, first}) {
        const QString file = (w == second ? locked.path() : m_dir.path()) + "/" + w->name + ".yda";
        dialogs()->answer(file, dataSaveFilters().at(0));
        QVERIFY(!w->doSaveAs());
        w->worksheet()->setCellValue(15, 1, 99);
        w->setModifiedFlag(true);
    }
    const QString firstFile = first->filePath;
    const QString secondFile = second->filePath;
    const QByteArray secondBefore = readBytes(secondFile);
    const QString firstText = cellText(first);
    const QString secondText = cellText(second);

    QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool folderRefuses = !QFile(locked.filePath("probe")).open(QIODevice::WriteOnly);
    if (!folderRefuses)
        failNthWrite(2);   // the folder lets this user write anyway: the disk fails instead

    QPointer<DataWindow> firstGuard(first);
    const int exits = app()->exitRequests();
    app()->quitApplication(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The first was written and closed; the second said so and stays, with
    // its changes and its old file; the program runs on.
    QVERIFY(!firstGuard);
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(app()->exitRequests(), exits);
    QVERIFY(!app()->quitting);
    QCOMPARE(app()->dataWindowById(second->dataWindowId), second);
    QVERIFY(second->modified);
    QCOMPARE(cellText(second), secondText);
    QCOMPARE(readBytes(secondFile), secondBefore);
    QVERIFY(!openDocumentFile(firstFile, OpenFlag::ShowImportDialog | OpenFlag::AskIfNoSuffix));
    auto *reopened = qobject_cast<DataWindow *>(app()->frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
    QVERIFY(reopened && reopened != second);
    QCOMPARE(cellText(reopened), firstText);
}

void DocumentSavingTest::plotWindows()
{
    RecordingDocumentKinds &kinds = RecordingDocumentKinds::instance();
    kinds.setFailure("savePlotFile", false);
    kinds.setFailure("exportPicture", false);
    auto *plot = new PlotWindow(PlotSettings(1), GeneralFitTable(), 1);
    app()->addWindow(plot, true);
    plot->setWindowName("Graph");
    plot->setModifiedFlag(true);

    // A picture export leaves the window's file alone.
    dialogs()->answer(path("graph.png"), plotSaveFilters().at(4));
    QVERIFY(!plot->doSaveAs());
    QCOMPARE(kinds.paths("exportPicture"), QStringList{path("graph.png")});
    QVERIFY(!plot->hasFile && plot->modified);
    QCOMPARE(app()->appFolders.saveFilters[1], plotSaveFilters().at(4));

    // The picture filter writes the plot without its data, as the window's
    // own file (one is there already: the recording writer writes none).
    QFile existing(path("graph.ypc"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    dialogs()->answer(path("graph.ypc"), plotSaveFilters().at(1));
    QVERIFY(!plot->doSaveAs());
    QCOMPARE(kinds.paths("savePlotFile"), QStringList{path("graph.ypc")});
    QVERIFY(!kinds.requests().last().flag);
    QCOMPARE(plot->filePath, path("graph.ypc"));
    QVERIFY(plot->canSaveInPlace);
    QCOMPARE(app()->recentFiles.entries().value(0).filePath(), path("graph.ypc"));

    // A plot named with a data suffix is refused without a word.
    plot->setModifiedFlag(true);
    dialogs()->answer(path("graph.yda"), plotSaveFilters().at(0));
    QVERIFY(plot->doSaveAs());
    QCOMPARE(kinds.requests().size(), 2);
    QCOMPARE(prompts()->count(), 0);
}

void DocumentSavingTest::kindsWithoutWritersSayOnce()
{
    setDocumentKindHandlers(nullptr);
    auto *plot = new PlotWindow(PlotSettings(1), GeneralFitTable(), 1);
    app()->addWindow(plot, true);
    plot->setModifiedFlag(true);
    dialogs()->answer(path("nothing.ypc"), plotSaveFilters().at(0));
    QVERIFY(plot->doSave());
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text, QStringLiteral("This action is not yet implemented."));
    QVERIFY(plot->modified && !plot->hasFile);
    QVERIFY(!QFile::exists(path("nothing.ypc")));
    QCOMPARE(app()->appFolders.saveFilters[1], QString());
}

void DocumentSavingTest::saveOffersTheDocumentTypesAlone_data()
{
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("olderWriter");
    QTest::addColumn<int>("lastVersion");   // written by the last document type offered
    QTest::newRow("plot") << false << false << 23;
    QTest::newRow("plot, older versions writable") << false << true << 19;
    QTest::newRow("layout") << true << false << 20;
    QTest::newRow("layout, older versions writable") << true << true << 17;
}

// A plot or layout without a file: Save offers its document types alone,
// starting on the current one, whatever picture Save As last wrote; the
// older versions only while a writer for them is there. A picture named in
// Save is written, but the window stays unsaved.
void DocumentSavingTest::saveOffersTheDocumentTypesAlone()
{
    QFETCH(bool, layout);
    QFETCH(bool, olderWriter);
    QFETCH(int, lastVersion);
    RecordingDocumentKinds &kinds = RecordingDocumentKinds::instance();
    kinds.setFailure(layout ? "saveLayoutFile" : "savePlotFile", false);
    kinds.setFailure("exportPicture", false);
    // The program's own codec writes the older versions; without one they
    // are not offered.
    OlderPlotCodec codec;
    if (olderWriter)
        codec.write = [](QDataStream &, PlotWindow *, int, bool, bool) { return 0; };
    setOlderPlotCodec(codec);
    const auto restore = qScopeGuard([] { setOlderPlotCodec(olderPlotDocumentCodec()); });
    WindowBase *window = nullptr;
    if (layout) {
        window = app()->createNewLayoutWin(false);
    } else {
        auto *plot = new PlotWindow(PlotSettings(1), GeneralFitTable(), 1);
        app()->addWindow(plot, true);
        window = plot;
    }
    QVERIFY(window);
    window->setModifiedFlag(true);
    const QStringList all = layout ? layoutSaveFilters() : plotSaveFilters();
    const QString suffix = layout ? QStringLiteral(".ypl") : QStringLiteral(".ypc");
    const int kind = window->kind;

    dialogs()->answer(path("shot.png"), all.at(4));
    QVERIFY(!window->doSaveAs());
    QCOMPARE(dialogs()->shown.at(0).filters, all.mid(0, olderWriter ? 12 : 10).join(QStringLiteral(";;")));
    QCOMPARE(app()->appFolders.saveFilters[kind], all.at(4));

    QStringList documents{all.at(0), all.at(1)};
    if (olderWriter)
        documents << all.at(10) << all.at(11);
    dialogs()->answer(path("shot.png"));
    QVERIFY(window->doSave());
    QCOMPARE(dialogs()->shown.at(1).filters, documents.join(QStringLiteral(";;")));
    QCOMPARE(dialogs()->shown.at(1).selectedFilter, all.at(0));
    QCOMPARE(kinds.paths("exportPicture"), QStringList({path("shot.png"), path("shot.png")}));
    QVERIFY(window->modified && !window->hasFile);

    dialogs()->answer(path("document"), documents.last());
    QVERIFY(!window->doSave());
    QCOMPARE(kinds.requests().last().path, path("document" + suffix));
    QCOMPARE(kinds.requests().last().version, lastVersion);
    QCOMPARE(window->filePath, path("document" + suffix));
    QCOMPARE(app()->appFolders.saveFilters[kind], all.at(4));
}

// What a save dialog of each kind is reached by, as the menus reach it.
enum class SaveKind { Data, DataText, Plot, Picture, Layout, PlotScript, Macros, Style, Palette };
Q_DECLARE_METATYPE(SaveKind)

namespace {

// The kinds of save, each with the suffix its writer adds and the Save As
// filter chosen (-1 the dialog's own); pictures only where they are asked.
void addSaveKindRows(bool pictures)
{
    QTest::addColumn<SaveKind>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("filter");
    QTest::newRow("data document") << SaveKind::Data << "yda" << 0;
    QTest::newRow("data as text") << SaveKind::DataText << "txt" << 1;
    QTest::newRow("plot document") << SaveKind::Plot << "ypc" << 0;
    if (pictures)
        QTest::newRow("plot picture") << SaveKind::Picture << "png" << 4;
    QTest::newRow("layout document") << SaveKind::Layout << "ypl" << 0;
    QTest::newRow("plot script") << SaveKind::PlotScript << QString() << 0;
    QTest::newRow("macro library") << SaveKind::Macros << QString() << -1;
    QTest::newRow("plot style") << SaveKind::Style << QString() << -1;
    QTest::newRow("colour palette") << SaveKind::Palette << QString() << -1;
}

} // namespace

void DocumentSavingTest::bareNameOverAnExistingFileAsks_data()
{
    addSaveKindRows(true);
}

namespace {

// A save of one kind made ready: the window (none for the application's
// own files), the Save As filters, the suffix its writer adds, and the
// command that opens its dialog.
struct PreparedSave
{
    WindowBase *window = nullptr;
    QStringList filters;
    QString suffix;
    std::function<void()> save;
};

PreparedSave prepareSave(SaveKind kind, const QString &suffix)
{
    PreparedSave p;
    p.suffix = suffix;
    switch (kind) {
    case SaveKind::Data:
    case SaveKind::DataText:
        p.window = newDataWindow("growth", 2);
        p.filters = dataSaveFilters();
        break;
    case SaveKind::Plot:
    case SaveKind::Picture: {
        auto *plot = new PlotWindow(PlotSettings(1), GeneralFitTable(), 1);
        app()->addWindow(plot, true);
        p.window = plot;
        p.filters = plotSaveFilters();
        break;
    }
    case SaveKind::Layout:
        p.window = app()->createNewLayoutWin(false);
        p.filters = layoutSaveFilters();
        break;
    case SaveKind::PlotScript:
        app()->createNewPlotScriptWin(false);
        p.window = app()->plotScriptWindow();
        p.filters = fileDialogFilters(DialogFilterKind::PlotScript);
        p.suffix = filterSuffix(p.filters.value(0));
        break;
    case SaveKind::Macros:
        p.save = [] { app()->File_ExportMacros(); };
        p.suffix = filterSuffix(fileDialogFilters(DialogFilterKind::MacroReplace).value(0));
        break;
    case SaveKind::Style:
        p.save = [] { app()->File_ExportPlotStyle(); };
        p.suffix = filterSuffix(fileDialogFilters(DialogFilterKind::Style).value(0));
        break;
    case SaveKind::Palette:
        p.save = [] { (void)saveColorPaletteFile({Qt::red, Qt::blue}); };
        p.suffix = filterSuffix(fileDialogFilters(DialogFilterKind::Palette).value(0));
        break;
    }
    if (WindowBase *window = p.window) {
        window->setModifiedFlag(true);
        p.save = [window] { app()->saveDocumentWindow(window, true); };
    }
    return p;
}

} // namespace

void DocumentSavingTest::bareNameOverAnExistingFileAsks()
{
    QFETCH(SaveKind, kind);
    QFETCH(QString, suffix);
    QFETCH(int, filter);

    const PreparedSave prepared = prepareSave(kind, suffix);
    WindowBase *window = prepared.window;
    const QStringList filters = prepared.filters;
    const std::function<void()> save = prepared.save;
    suffix = prepared.suffix;
    QVERIFY(!suffix.isEmpty());
    const QString typed = path("growth-fit");
    const QString existing = typed + QLatin1Char('.') + suffix;
    const QByteArray kept("the user's own file");
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kept);
    }
    const QString chosenFilter = filter >= 0 ? filters.at(filter) : QString();

    // No (the default): the file stays, and the dialog comes back on the
    // name typed, here to be cancelled.
    dialogs()->answer(typed, chosenFilter);
    save();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().text,
             QStringLiteral("The file \"growth-fit.%1\" already exists, do you want to continue?").arg(suffix));
    QCOMPARE(prompts()->last().defaultButton, QMessageBox::No);
    QCOMPARE(readBytes(existing), kept);
    QCOMPARE(dialogs()->shown.size(), 2);
    QCOMPARE(dialogs()->shown.at(1).folder, typed);
    if (filter >= 0)
        QCOMPARE(dialogs()->shown.at(1).selectedFilter, chosenFilter);
    QVERIFY(!QFile::exists(typed));
    if (window)
        QVERIFY(window->modified);

    // Yes replaces it with the document.
    prompts()->clear();
    dialogs()->clear();
    prompts()->answerWith(QMessageBox::Yes);
    dialogs()->answer(typed, chosenFilter);
    save();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(readBytes(existing) != kept);
    QVERIFY(QFileInfo(existing).size() > 0);

    // A name that is new is written without a question.
    prompts()->clear();
    dialogs()->clear();
    if (window)
        window->setModifiedFlag(true);
    dialogs()->answer(path("fresh"), chosenFilter);
    save();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(QFileInfo(path("fresh.") + suffix).size() > 0);
}

void DocumentSavingTest::failedSaveSaysWhy_data()
{
    // A picture that cannot be written beeps, with no message.
    addSaveKindRows(false);
}

void DocumentSavingTest::failedSaveSaysWhy()
{
    QFETCH(SaveKind, kind);
    QFETCH(QString, suffix);
    QFETCH(int, filter);
    const PreparedSave prepared = prepareSave(kind, suffix);
    const QString chosenFilter = filter >= 0 ? prepared.filters.at(filter) : QString();
    const QString saveFailed = QStringLiteral("Warning, an error occurred while attempting to save the file: \"%1\"");

    // A folder of that name, and a folder that is not there: the message,
    // then the system's reason on a line of its own.
    const QString folder = path("results." + prepared.suffix);
    QVERIFY(QDir().mkpath(folder));
    const QString missing = path("gone/results." + prepared.suffix);
    for (const QString &target : {folder, missing}) {
        prompts()->clear();
        dialogs()->clear();
        if (prepared.window)
            prepared.window->setModifiedFlag(true);
        dialogs()->answer(target, chosenFilter);
        prepared.save();
        QCOMPARE(prompts()->numbers(), QVector<int>{19});
        const QStringList parts = prompts()->last().text.split(QStringLiteral("\n\n"));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0), saveFailed.arg(QFileInfo(target).fileName()));
        if (target == missing)
            QCOMPARE(parts.at(1), QString::fromLocal8Bit(strerror(ENOENT)));
        else
            QVERIFY2(parts.at(1).contains(QLatin1String("directory")), qPrintable(parts.at(1)));
        if (prepared.window)
            QVERIFY(prepared.window->modified);
    }
    QVERIFY(QFileInfo(folder).isDir());
}

ZP_TEST_MAIN(DocumentSavingTest)
#include "tst_DocumentSaving.moc"
