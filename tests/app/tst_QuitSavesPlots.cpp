// Quitting with an unsaved plot after its picture was exported: the save
// the quit path offers writes a plot document, whatever picture type the
// last Save As used, or the quit stops with the plot still open.
#include "app/ZPApplication.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "files/FileDialogFilters.h"
#include "files/PlotDocument.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotSelectionDriver.h"
#include "support/RecordingPromptService.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDataStream>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QByteArray head(const QString &path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

} // namespace

class QuitSavesPlotsTest : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        // The preferences the quit writes go to this run's folder.
        qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit());
    }

private slots:
    void init();
    void cleanup();
    void quitAfterAPictureExport_data();
    void quitAfterAPictureExport();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void QuitSavesPlotsTest::init()
{
    app()->quitting = false;
    app()->appFolders = AppFolders();
    dialogs()->clear();
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void QuitSavesPlotsTest::cleanup()
{
    SmallDialogRunner::setRunner({});
    m_fixture.reset();
    app()->quitting = false;
    app()->appFolders = AppFolders();
    app()->setExitPrompt(nullptr);
}

void QuitSavesPlotsTest::quitAfterAPictureExport_data()
{
    QTest::addColumn<int>("exportFilter");   // position in the plot Save As list
    QTest::addColumn<QString>("exported");
    QTest::addColumn<QString>("typed");      // the name typed in the quit's save dialog
    QTest::addColumn<bool>("quits");
    QTest::newRow("PNG, then a plain name") << 4 << "graph.png" << "graph" << true;
    QTest::newRow("PDF, then a plain name") << 7 << "graph.pdf" << "graph" << true;
    QTest::newRow("PDF, then a plot name") << 7 << "graph.pdf" << "kept.ypc" << true;
    QTest::newRow("PDF, then a picture name") << 7 << "graph.pdf" << "again.pdf" << false;
}

void QuitSavesPlotsTest::quitAfterAPictureExport()
{
    QFETCH(int, exportFilter);
    QFETCH(QString, exported);
    QFETCH(QString, typed);
    QFETCH(bool, quits);
    QTemporaryDir dir;
    // Plots asked for; the data, layout, macros, script and style never saved.
    for (qint16 &choice : app()->appFolders.exitSaveChoices)
        choice = 2;
    app()->appFolders.exitSaveChoices[1] = 1;
    ScriptedExitPrompt *exitPrompt = ScriptedExitPrompt::install();
    exitPrompt->answerWith(ScriptedExitPrompt::Answer::Ok);
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.accept();
        return dialog.result();
    });

    DataWindow *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    for (int r = 0; r < 5; ++r) {
        d->worksheet()->setCellValue(r, 0, r + 1);
        d->worksheet()->setCellValue(r, 1, r * r);
    }
    d->dataTable()->setSelectionRange(DataTableCellRange(0, 0, 4, 1), DataTableCell(0, 0), false);
    PlotSelectionDriver::whenShownPlotXY(0, 1);
    app()->Gallery_Scatter();
    QPointer<PlotWindow> plot = app()->plotWindowById(app()->currentPlotWindowId());
    QVERIFY(plot);
    QVERIFY(plot->modified);

    // The picture through Save As, which remembers its filter.
    const QStringList all = plotSaveFilters();
    dialogs()->answer(dir.filePath(exported), all.at(exportFilter));
    QVERIFY(!plot->doSaveAs());
    QVERIFY(QFileInfo(dir.filePath(exported)).size() > 0);
    QVERIFY(plot->modified && !plot->hasFile);
    QCOMPARE(app()->appFolders.saveFilters[1], all.at(exportFilter));

    // Quit > OK: the save dialog offers the plot documents alone, on the
    // current one; the user types a name and keeps the filter.
    dialogs()->answer(dir.filePath(typed));
    const int exits = app()->exitRequests();
    app()->quitApplication(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(exitPrompt->count(), 1);
    QCOMPARE(RecordingPromptService::installed()->count(), 0);
    QCOMPARE(dialogs()->shown.size(), 2);
    const ScriptedDocumentDialogs::Shown &asked = dialogs()->shown.at(1);
    // The older versions too, which the program's codec writes.
    QStringList documents{all.at(0), all.at(1)};
    if (hasOlderPlotWriter())
        documents << all.at(10) << all.at(11);
    QCOMPARE(asked.filters, documents.join(QStringLiteral(";;")));
    QCOMPARE(asked.selectedFilter, all.at(0));
    // Save As keeps its own choice.
    QCOMPARE(app()->appFolders.saveFilters[1], all.at(exportFilter));
    QCOMPARE(app()->exitRequests(), exits + (quits ? 1 : 0));
    if (quits) {
        const QString document = dir.filePath(typed.endsWith(QLatin1String(".ypc")) ? typed : typed + ".ypc");
        // A current plot document: version 23 in its header.
        QCOMPARE(head(document, 2), QByteArray("\x00\x17", 2));
        QVERIFY(QFileInfo(document).size() > 512);
        QVERIFY(!plot);
    } else {
        // The picture is written; the plot stays, unsaved, and the program runs on.
        QVERIFY(QFileInfo(dir.filePath(typed)).size() > 0);
        QVERIFY(plot);
        QVERIFY(plot->modified && !plot->hasFile);
        QVERIFY(!app()->quitting);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.ypc")}, QDir::Files).isEmpty());
    }
}

ZP_TEST_MAIN(QuitSavesPlotsTest)
#include "tst_QuitSavesPlots.moc"
