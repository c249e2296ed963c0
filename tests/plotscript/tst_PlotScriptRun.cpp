#include "app/ZPApplication.h"
#include "axes/PlotTitles.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "core/AppFolders.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "datawindow/DataWindow.h"
#include "files/PlotDocument.h"
#include "objects/GroupObject.h"
#include "objects/LayoutObject.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotDocumentRecord.h"
#include "plot/PlotLabel.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/PlotScriptRun.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptPrintJob.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PictureExportCommands.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

// The plot script run over the program's own windows: what it builds, saves
// and prints, and where it stops.
class PlotScriptRunTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void threeGroupsSavedAsPictures();
    void plotDocumentsInTheFolder_data();
    void plotDocumentsInTheFolder();
    void existingFilesAskOnce_data();
    void existingFilesAskOnce();
    void printsThroughTheLayout();
    void printsEachPlotWithoutLayout();
    void titlesGoToTheirGroups();
    void legendTextsSplitAcrossTheLegends_data();
    void legendTextsSplitAcrossTheLegends();
    void missingWindowsTakeTheFrontWindow();
    void checksBeforeTheRun();
    void textTemplateIsRefused();
    void failingRecalculationLeavesNoWindow_data();
    void failingRecalculationLeavesNoWindow();
    void prefixStaysInTheFolder_data();
    void prefixStaysInTheFolder();
    void zeroScaleFailsTheSave();
    void runMakesWhatTheGalleryMakes();
    void scriptStatementRunsThroughTheLanguage();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    ScriptedDocumentDialogs *dialogs() const { return ScriptedDocumentDialogs::installed(); }
    // A shown data window of numbers: row r of column c holds 10 c + r + 1.
    DataWindow *data(int columns, int rows = 6);
    // One entry of the window over the columns; Y2 columns flagged.
    static PlotDataSelection group(int windowId, const QVector<int> &columns, const QVector<int> &flagged = {});
    // A record of the gallery type with one group per column pair
    // (0, 1), (0, 2), ... of the window.
    static PlotScriptRecord record(int type, int windowId, int groups);
    // The next folder dialog answers the test's folder; the picture
    // settings dialog is accepted as it stands.
    void answerFolder();
    // Prints go to a PDF file; every page printed is recorded.
    void printToPdf(const QString &path);
    QVector<PlotWindow *> plotWindows() const;
    static int pdfPages(const QString &path);
    static QByteArray recordBytes(const Plot &plot);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    Plot::Recalculator m_recalculator = nullptr;
    QVector<PlotWindow *> m_printed;
    QVector<QVector<bool>> m_hiddenAtPrint;
    int m_beeps = 0;
};

void PlotScriptRunTest::init()
{
    prompts()->clear();
    dialogs()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_recalculator = Plot::recalculator();
    m_printed.clear();
    m_hiddenAtPrint.clear();
    m_beeps = 0;
    setAppBeepHook([this] { ++m_beeps; });
    plotScriptState().resetScriptOptions();
    ScriptPrintJob::setPageObserver([this](PlotWindow *w) {
        m_printed.append(w);
        QVector<bool> hidden;
        if (w->kind == WindowKind::Layout) {
            for (int n = 1; n <= countLayoutObjects(*w->plot()); ++n)
                hidden.append(layoutObjectAt(*w->plot(), n)->isHidden());
        }
        m_hiddenAtPrint.append(hidden);
    });
}

void PlotScriptRunTest::cleanup()
{
    Plot::setRecalculator(m_recalculator);
    PlotWindow::setPrintDialogRunner(nullptr);
    PlotDialogPrompt::setPrompt(nullptr);
    PlotSelectionPrompt::setPrompt(nullptr);
    ScriptPrintJob::setPageObserver(nullptr);
    setAppBeepHook(nullptr);
    m_fixture.reset();
    QCOMPARE(PlotWindow::liveCount, 0);
}

DataWindow *PlotScriptRunTest::data(int columns, int rows)
{
    DataWindow *d = app()->createDataWindow(columns, rows, NewWindowFlag::Shown);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r)
            d->worksheet()->setCellValue(r, c, 10 * c + r + 1);
    }
    d->worksheet()->clearUndoStack();
    return d;
}

PlotDataSelection PlotScriptRunTest::group(int windowId, const QVector<int> &columns, const QVector<int> &flagged)
{
    PlotDataSelection s;
    s.appendEntry(windowId);
    for (int c : columns)
        s.entries[0].appendColumn(c, flagged.contains(c) ? 1 : 0);
    return s;
}

PlotScriptRecord PlotScriptRunTest::record(int type, int windowId, int groups)
{
    PlotScriptRecord r;
    r.templateValue = type;
    for (int i = 0; i < groups; ++i)
        r.groups.append(group(windowId, {0, i + 1}));
    return r;
}

void PlotScriptRunTest::answerFolder()
{
    dialogs()->answer(m_dir->path());
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &) { return true; });
}

void PlotScriptRunTest::printToPdf(const QString &path)
{
    PlotWindow::setPrintDialogRunner([path](QPrinter &printer, QWidget *, bool pageSetup) {
        if (pageSetup)
            return false;
        printer.setOutputFileName(path);
        return true;
    });
}

QVector<PlotWindow *> PlotScriptRunTest::plotWindows() const
{
    QVector<PlotWindow *> windows;
    for (int i = app()->plotWindowCount() - 1; i >= 0; --i) {
        if (PlotWindow *w = app()->plotWindowFromTop(i))
            windows.append(w);
    }
    return windows;
}

int PlotScriptRunTest::pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QByteArray PlotScriptRunTest::recordBytes(const Plot &plot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writePlotRecord(plot, out, 23, false);
    return bytes;
}

// Three groups saved as PNG under the prefix Run: three shown plot windows
// and Run_1.png to Run_3.png in the chosen folder, which becomes the script
// folder; the picture settings are asked once.
void PlotScriptRunTest::threeGroupsSavedAsPictures()
{
    DataWindow *d = data(10);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 3);
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::Png;
    r.prefix = QStringLiteral("Run");
    int asked = 0;
    dialogs()->answer(m_dir->path());
    PlotDialogPrompt::setPrompt([&asked](const PlotDialogRequest &request, PlotDialogAnswer &) {
        asked += request.kind == PlotDialogKind::ImageExportSettings;
        return true;
    });

    QCOMPARE(runPlotScript(nullptr, r, true), false);
    QCOMPARE(asked, 1);
    QCOMPARE(dialogs()->shown.size(), 1);
    QCOMPARE(dialogs()->shown[0].title, appText(856));
    QCOMPARE(appFolders()->scriptFolder, m_dir->path());
    const QVector<PlotWindow *> windows = plotWindows();
    QCOMPARE(windows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(windows[i]->isVisible());
        QCOMPARE(windows[i]->plotType(), int(PlotType::Scatter));
        QCOMPARE(windows[i]->plot()->dataSelection.entries[0].columns[1], qint16(i + 1));
        QFile file(m_dir->filePath(QStringLiteral("Run_%1.png").arg(i + 1)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 3);
    QCOMPARE(prompts()->count(), 0);
}

void PlotScriptRunTest::plotDocumentsInTheFolder_data()
{
    QTest::addColumn<int>("saveFormat");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("withData");
    QTest::newRow("without data, no prefix") << 1 << QString() << QStringLiteral("Untitled") << false;
    QTest::newRow("with data") << 0 << QStringLiteral("Doc") << QStringLiteral("Doc") << true;
    QTest::newRow("out of range as with data") << 12 << QStringLiteral("Doc") << QStringLiteral("Doc") << true;
}

// Plot documents through savePlotFile, read back as plot documents; with
// data each window takes its file as where Save writes.
void PlotScriptRunTest::plotDocumentsInTheFolder()
{
    QFETCH(int, saveFormat);
    QFETCH(QString, prefix);
    QFETCH(QString, baseName);
    QFETCH(bool, withData);
    DataWindow *d = data(4);
    PlotScriptRecord r = record(PlotType::Line, d->windowId(), 3);
    r.autoSave = true;
    r.saveFormat = saveFormat;
    r.prefix = prefix;
    answerFolder();
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    const QVector<PlotWindow *> windows = plotWindows();
    QCOMPARE(windows.size(), 3);
    QStringList sizes;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("%1_%2.ypc").arg(baseName).arg(i + 1));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(windows[i]->filePath == path, withData);
        QCOMPARE(windows[i]->canSaveInPlace, withData);
        QVERIFY(!windows[i]->modified);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        PlotWindow *reader = qobject_cast<PlotWindow *>(app()->createPlotWindow(PlotType::Line, NewWindowFlag::Hidden));
        QVERIFY(reader);
        int version = 0;
        QCOMPARE(readPlotFile(&file, reader, false, version), 0);
        QCOMPARE(version, 23);
        QCOMPARE(reader->plotType(), int(PlotType::Line));
        QCOMPARE(reader->plot()->hasOwnDataWindows(), withData);
        if (withData)
            QCOMPARE(reader->plot()->dataSelection.entries[0].columns[1], qint16(i + 1));
        reader->plot()->releaseOwnDataWindows();
        reader->closeWindow(WinSaveOption::CloseWithoutSaving);
    }
}

void PlotScriptRunTest::existingFilesAskOnce_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("interactive, Cancel") << true << false;
    QTest::newRow("interactive, OK") << true << true;
    QTest::newRow("not interactive") << false << false;
}

// Existing files: Cancel stops the run with the plot unsaved; OK turns the
// question off for the run; a run that is not interactive overwrites in
// silence.
void PlotScriptRunTest::existingFilesAskOnce()
{
    QFETCH(bool, interactive);
    QFETCH(bool, answerOk);
    DataWindow *d = data(4);
    for (int i = 1; i <= 3; ++i) {
        QFile file(m_dir->filePath(QStringLiteral("Run_%1.svg").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 3);
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::Svg;
    r.prefix = QStringLiteral("Run");
    answerFolder();
    prompts()->answerWith(answerOk ? QMessageBox::Ok : QMessageBox::Cancel);
    const bool stopped = runPlotScript(nullptr, r, interactive);

    const bool cancelled = interactive && !answerOk;
    QCOMPARE(stopped, cancelled);
    QCOMPARE(prompts()->count(), interactive ? 1 : 0);
    if (interactive) {
        QCOMPARE(prompts()->last().kind, RecordingPromptService::Kind::OkCancel);
        QCOMPARE(prompts()->last().text, appText(855).arg(QStringLiteral("Run_1.svg")));
    }
    QCOMPARE(plotWindows().size(), cancelled ? 1 : 3);
    for (int i = 1; i <= 3; ++i) {
        QFile file(m_dir->filePath(QStringLiteral("Run_%1.svg").arg(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes == "old", cancelled);
        if (!cancelled)
            QVERIFY(bytes.contains("<svg"));
    }
}

// A layout of four items over six groups prints two pages: after the
// fourth plot, and after the sixth with items 3 and 4 blank; every item
// shows afterwards. All pages go into the one PDF the printer writes.
void PlotScriptRunTest::printsThroughTheLayout()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    DataWindow *d = data(7);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    for (int i = 0; i < 4; ++i)
        layout->addPlotToLayout(-1);
    QCOMPARE(countLayoutObjects(*layout->plot()), 4);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 6);
    r.autoPrint = true;
    r.printOption = 1;
    const QString pdf = m_dir->filePath(QStringLiteral("layout.pdf"));
    printToPdf(pdf);

    QCOMPARE(runPlotScript(nullptr, r, true), false);
    QCOMPARE(plotWindows().size(), 6);
    QCOMPARE(m_printed.size(), 2);
    QCOMPARE(m_printed[0], static_cast<PlotWindow *>(layout));
    QCOMPARE(m_printed[1], static_cast<PlotWindow *>(layout));
    QCOMPARE(m_hiddenAtPrint[0], QVector<bool>({false, false, false, false}));
    QCOMPARE(m_hiddenAtPrint[1], QVector<bool>({false, false, true, true}));
    for (int n = 1; n <= 4; ++n)
        QVERIFY(!layoutObjectAt(*layout->plot(), n)->isHidden());
    QCOMPARE(pdfPages(pdf), 2);
}

// Print Layout without a layout window, and Print Graphics: each plot on a
// page of its own, in group order.
void PlotScriptRunTest::printsEachPlotWithoutLayout()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY(!app()->layoutWindow());
    DataWindow *d = data(7);
    PlotScriptRecord r = record(PlotType::Line, d->windowId(), 6);
    r.autoPrint = true;
    r.printOption = 1;
    const QString pdf = m_dir->filePath(QStringLiteral("plots.pdf"));
    printToPdf(pdf);
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    QCOMPARE(m_printed, plotWindows());
    QCOMPARE(pdfPages(pdf), 6);

    // A cancelled print dialog makes nothing.
    PlotWindow::setPrintDialogRunner([](QPrinter &, QWidget *, bool) { return false; });
    QCOMPARE(runPlotScript(nullptr, r, true), true);
    QCOMPARE(plotWindows().size(), 6);
}

// Two titles over four groups: the last two plots keep the title their
// rebuild gave them.
void PlotScriptRunTest::titlesGoToTheirGroups()
{
    DataWindow *d = data(5);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 4);
    r.titles = {QStringLiteral("First"), QStringLiteral("Second")};
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    const QVector<PlotWindow *> windows = plotWindows();
    QCOMPARE(windows.size(), 4);
    auto titleOf = [](const PlotWindow *w) {
        const PlotItemList &items = w->plot()->items;
        const int item = PlotTitles::findPlotTitleItem(items);
        return item < 0 ? QString() : items.labels.at(items.order.at(item).itemIndex).text.text();
    };
    QCOMPARE(titleOf(windows[0]), QStringLiteral("First"));
    QCOMPARE(titleOf(windows[1]), QStringLiteral("Second"));
    for (int i = 2; i < 4; ++i) {
        QVERIFY(!titleOf(windows[i]).isEmpty());
        QVERIFY(titleOf(windows[i]) != QStringLiteral("First") && titleOf(windows[i]) != QStringLiteral("Second"));
    }
}

void PlotScriptRunTest::legendTextsSplitAcrossTheLegends_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("columns");
    QTest::addColumn<QVector<int>>("secondAxis");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::newRow("Line, three entries")
        << int(PlotType::Line) << QVector<int>{0, 1, 2, 3} << QVector<int>{}
        << QStringList{"A", "B", "C"} << QStringList{};
    QTest::newRow("Double Y, the third to the second legend")
        << int(PlotType::DoubleY) << QVector<int>{0, 1, 2, 3} << QVector<int>{3}
        << QStringList{"A", "B"} << QStringList{"C"};
    QTest::newRow("Line, two entries: the third dropped")
        << int(PlotType::Line) << QVector<int>{0, 1, 2} << QVector<int>{}
        << QStringList{"A", "B"} << QStringList{};
}

// The legend text "A<tab>B, C" with a comma as group separator: A, B and C,
// trimmed, to the legend entries in order; where the first legend ends,
// the second legend of a Double Y plot goes on, else the rest is dropped.
void PlotScriptRunTest::legendTextsSplitAcrossTheLegends()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, columns);
    QFETCH(QVector<int>, secondAxis);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    TextSyntaxChars &chars = *textSyntaxChars();
    const QChar separator = chars.groupSeparator;
    chars.groupSeparator = QLatin1Char(',');
    DataWindow *d = data(4);
    PlotScriptRecord r;
    r.templateValue = type;
    r.groups = {group(d->windowId(), columns, secondAxis)};
    r.legends = {QStringLiteral("A\tB, C")};
    const bool stopped = runPlotScript(nullptr, r, true);
    chars.groupSeparator = separator;
    QCOMPARE(stopped, false);
    const QVector<PlotWindow *> windows = plotWindows();
    QCOMPARE(windows.size(), 1);
    const PlotItemList &items = windows[0]->plot()->items;
    auto texts = [&items](int legend) {
        QStringList t;
        for (int n = 0;; ++n) {
            const int label = PlotTitles::legendEntryLabel(items, legend, n);
            if (label < 0)
                return t;
            t.append(items.labels.at(label).text.text());
        }
    };
    QCOMPARE(texts(PlotLabel::LegendEntry), first);
    QCOMPARE(texts(PlotLabel::Y2LegendEntry), second);
}

// A group whose data window was closed, and one named by a window position
// of a script statement, take the front data window, in the caller's
// record too.
void PlotScriptRunTest::missingWindowsTakeTheFrontWindow()
{
    DataWindow *behind = data(4);
    DataWindow *gone = data(4);
    const int goneId = gone->windowId();
    gone->closeWindow(WinSaveOption::CloseWithoutSaving);
    QTRY_VERIFY(!app()->dataWindowById(goneId));
    DataWindow *front = data(4);
    PlotScriptRecord r = record(PlotType::Scatter, goneId, 2);
    r.groups[1].entries[0].dataWindowId = -2;
    r.groups[1].entries[0].secondWindowId = -1;
    r.groups.append(group(behind->windowId(), {0, 3}));
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(r.groups[i].entries[0].dataWindowId, qint32(front->windowId()));
        QCOMPARE(r.groups[i].entries[0].secondWindowId, qint32(front->windowId()));
    }
    QCOMPARE(r.groups[2].entries[0].dataWindowId, qint32(behind->windowId()));
    QCOMPARE(plotWindows().size(), 3);
    QCOMPARE(plotWindows()[0]->plot()->dataSelection.dataWindowIdAt(0), qint32(front->windowId()));
}

// What stops a run before it makes anything: no groups, no data window, a
// template plot that is gone, no gallery type chosen, a group whose column
// lies beyond its window (ErrorStrings 130 only when interactive), a
// cancelled folder or settings dialog.
void PlotScriptRunTest::checksBeforeTheRun()
{
    PlotScriptRecord none = record(PlotType::Scatter, 0, 1);
    QCOMPARE(runPlotScript(nullptr, none, true), true);
    QCOMPARE(m_beeps, 0);

    DataWindow *d = data(3);
    PlotScriptRecord empty = record(PlotType::Scatter, d->windowId(), 0);
    QCOMPARE(runPlotScript(nullptr, empty, true), true);
    PlotScriptRecord gone = record(PlotType::Scatter, d->windowId(), 1);
    gone.templateIsPlot = true;
    gone.templateWindowId = 4711;
    QCOMPARE(runPlotScript(nullptr, gone, true), true);
    PlotScriptRecord noType = record(-1, d->windowId(), 1);
    QCOMPARE(runPlotScript(nullptr, noType, true), true);
    QCOMPARE(m_beeps, 1);
    QCOMPARE(prompts()->count(), 0);

    for (const bool interactive : {true, false}) {
        prompts()->clear();
        m_beeps = 0;
        PlotScriptRecord far = record(PlotType::Scatter, d->windowId(), 1);
        far.groups.append(group(d->windowId(), {0, 7}));
        QCOMPARE(runPlotScript(nullptr, far, interactive), true);
        QCOMPARE(prompts()->numbers(), interactive ? QVector<int>{130} : QVector<int>{});
        QCOMPARE(m_beeps, interactive ? 0 : 1);
    }
    QCOMPARE(plotWindows().size(), 2);   // the first group of each run

    PlotScriptRecord saving = record(PlotType::Scatter, d->windowId(), 1);
    saving.autoSave = true;
    saving.saveFormat = ScriptSaveFormat::WithoutData;
    m_beeps = 0;
    QCOMPARE(runPlotScript(nullptr, saving, true), true);   // no folder chosen
    QCOMPARE(m_beeps, 1);
    saving.saveFormat = ScriptSaveFormat::Jpeg;
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &) { return false; });
    QCOMPARE(runPlotScript(nullptr, saving, true), true);
    QCOMPARE(dialogs()->shown.size(), 1);   // the settings came first and were cancelled
    QCOMPARE(plotWindows().size(), 2);
}

// A Text plot as template says so (when interactive) and makes nothing; a
// template plot's copy takes the group.
void PlotScriptRunTest::textTemplateIsRefused()
{
    DataWindow *d = data(4);
    auto *text = qobject_cast<PlotWindow *>(app()->createPlotWindow(PlotType::Text, NewWindowFlag::Shown));
    QVERIFY(text);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 2);
    r.templateIsPlot = true;
    r.templateWindowId = text->plotWindowId;
    QCOMPARE(runPlotScript(nullptr, r, true), true);
    QCOMPARE(prompts()->numbers(), QVector<int>{144});
    QCOMPARE(runPlotScript(nullptr, r, false), true);
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(plotWindows().size(), 1);
}

void PlotScriptRunTest::failingRecalculationLeavesNoWindow_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("fails") << false;
    QTest::newRow("throws") << true;
}

// A rebuild that fails or throws closes its new window unsaved and stops
// the run; the plots before it stay.
void PlotScriptRunTest::failingRecalculationLeavesNoWindow()
{
    QFETCH(bool, throws);
    static int calls;
    static bool s_throws;
    calls = 0;
    s_throws = throws;
    const Plot::Recalculator real = m_recalculator;
    static Plot::Recalculator s_real;
    s_real = real;
    Plot::setRecalculator([](Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags) {
        if (++calls == 2) {
            if (s_throws)
                throw std::runtime_error("rebuild");
            return 1;
        }
        return s_real ? s_real(plot, mode, flags, scriptFlags) : 0;
    });
    DataWindow *d = data(5);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 3);
    QCOMPARE(runPlotScript(nullptr, r, true), true);
    QCOMPARE(calls, 2);
    QTRY_COMPARE(PlotWindow::liveCount, 1);
    QCOMPARE(plotWindows().size(), 1);
}

void PlotScriptRunTest::prefixStaysInTheFolder_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("parent folder") << QStringLiteral("../x") << QStringLiteral(".._x_1.pdf");
    QTest::newRow("sub folder") << QStringLiteral("a/b") << QStringLiteral("a_b_1.pdf");
    QTest::newRow("backslash and colon") << QStringLiteral("c:\\d") << QStringLiteral("c__d_1.pdf");
}

// A prefix that names folders writes into the chosen folder all the same.
void PlotScriptRunTest::prefixStaysInTheFolder()
{
    QFETCH(QString, prefix);
    QFETCH(QString, fileName);
    QDir(m_dir->path()).mkpath(QStringLiteral("inner/a"));
    const QString inner = m_dir->filePath(QStringLiteral("inner"));
    DataWindow *d = data(3);
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 1);
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::Pdf;
    r.prefix = prefix;
    dialogs()->answer(inner);
    PlotDialogPrompt::setPrompt([](const PlotDialogRequest &, PlotDialogAnswer &) { return true; });
    QCOMPARE(runPlotScript(nullptr, r, false), false);
    const QDir::Filters files = QDir::Files | QDir::Hidden;
    QCOMPARE(QDir(inner).entryList(files), QStringList{fileName});
    QCOMPARE(QDir(m_dir->path()).entryList(files), QStringList());
    QCOMPARE(QDir(inner + QStringLiteral("/a")).entryList(files), QStringList());
}

// A picture scale below 1 % writes nothing: the save fails, the run stops
// at the first group and says so when interactive.
void PlotScriptRunTest::zeroScaleFailsTheSave()
{
    DataWindow *d = data(4);
    ImageExportOptions &settings = pictureExportSettings();
    const ImageExportOptions kept = settings;
    settings.scalePercent = 0;
    PlotScriptRecord r = record(PlotType::Scatter, d->windowId(), 2);
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::Png;
    answerFolder();
    const bool stopped = runPlotScript(nullptr, r, true);
    settings = kept;
    QCOMPARE(stopped, true);
    QCOMPARE(prompts()->numbers(), QVector<int>{19});
    QCOMPARE(plotWindows().size(), 1);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

// The Gallery command and the run make the same plot of the same
// selection, a gallery plot and a template copy alike.
void PlotScriptRunTest::runMakesWhatTheGalleryMakes()
{
    DataWindow *d = data(4);
    const PlotDataSelection chosen = group(d->windowId(), {0, 2, 3});
    PlotSelectionPrompt::setPrompt([chosen](const PlotSelectionRequest &, PlotDataSelection &out, int &choice) {
        out = chosen;
        choice = 0;
        return true;
    });
    // A plot brought to the front lends its look to new plots: both start
    // from the same defaults.
    const PlotSettings defaults = app()->plotSettings;
    app()->Gallery_Scatter();
    QCOMPARE(plotWindows().size(), 1);
    PlotWindow *gallery = plotWindows().last();
    // Taken now: the run gives the current plot private copies of its data.
    const QByteArray galleryBytes = recordBytes(*gallery->plot());

    app()->plotSettings = defaults;
    PlotScriptRecord r;
    r.templateValue = PlotType::Scatter;
    r.groups = {chosen};
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    QCOMPARE(plotWindows().size(), 2);
    PlotWindow *run = plotWindows().last();
    QCOMPARE(recordBytes(*run->plot()), galleryBytes);

    // The same again from the gallery plot as a template.
    gallery->showTheWindow();
    app()->raiseDocumentWindow(gallery);
    app()->Gallery_Template();
    QCOMPARE(plotWindows().size(), 3);
    PlotWindow *templateCopy = plotWindows().last();
    const QByteArray templateBytes = recordBytes(*templateCopy->plot());
    r.templateIsPlot = true;
    r.templateWindowId = gallery->plotWindowId;
    QCOMPARE(runPlotScript(nullptr, r, true), false);
    QCOMPARE(plotWindows().size(), 4);
    QCOMPARE(recordBytes(*plotWindows().last()->plot()), templateBytes);
}

// A script statement of the language, run as the formula scripts run it:
// window positions mapped to the front window, the options applied.
void PlotScriptRunTest::scriptStatementRunsThroughTheLanguage()
{
    DataWindow *d = data(5);
    int position = 0;
    loadPlotScriptState(QStringLiteral("script plot_type scatter begin_group x 1 y 2 title \"One\" end_group "
                                       "begin_group x 1 y 3 title \"Two\" end_group"),
                        position);
    QCOMPARE(parsePlotScript(), 0);
    PlotScriptRecord r = plotScriptState().scriptRecord;
    QCOMPARE(r.groups.size(), 2);
    QCOMPARE(runPlotScript(nullptr, r, false), false);
    const QVector<PlotWindow *> windows = plotWindows();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows[1]->plotType(), int(PlotType::Scatter));
    QCOMPARE(windows[1]->plot()->dataSelection.dataWindowIdAt(0), qint32(d->windowId()));
    QCOMPARE(windows[1]->plot()->dataSelection.entries[0].columns[1], qint16(3));
}

ZP_TEST_MAIN(PlotScriptRunTest)
#include "tst_PlotScriptRun.moc"
