// The plot style through the program's own commands: File > Export > Plot
// Style with the save dialog, File > Import > Plot Style with a plot in
// front, the style file of the preferences folder at start-up and the
// style step of the save-all at quit.
#include "app/ZPApplication.h"
#include "core/ColorPalette.h"
#include "datawindow/DataWindow.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "files/FileDialogFilters.h"
#include "files/StyleFile.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotWindow.h"
#include "support/PlotDocumentFixtures.h"
#include "support/ScatterPlotFixture.h"
#include "support/ScriptedDocumentDialogs.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
ScriptedDocumentDialogs *dialogs() { return ScriptedDocumentDialogs::installed(); }

constexpr int ImportPlotStyle = 23;
constexpr int ExportPlotStyle = 26;
constexpr int SaveFailed = 19;
constexpr int StyleChoice = 5;   // the style's entry of the exit choices

// Made on the first call and kept until the program ends, so initMain and the tests work with the
// same folder.
QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// A palette that draws everything but white in one colour nothing else
// uses, so that a painted plot shows which palette it took.
const QColor Marker(20, 190, 70);
QVector<QColor> markerPalette()
{
    QVector<QColor> palette(ColorPaletteSize, Marker);
    palette[0] = Qt::white;
    return palette;
}

// Counts exact matches only, with the alpha byte masked off: Marker is compared as 0x14BE46.
// Pixels blended with the background at smoothed edges are not counted.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                ++count;
    return count;
}

QVector<QColor> builtInPalette()
{
    QVector<QColor> palette;
    initColorPalette(palette);
    return palette;
}

// A file that cannot be opened or read gives default contents, never half-read ones, so the
// failure shows in the caller's palette comparison.
StyleContents readBack(const QString &path)
{
    StyleContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || StyleDocument::readStyleStream(&file, contents) != StyleDocument::Read::Ok)
        return StyleContents();
    return contents;
}

} // namespace

class StyleFileCommandsTest : public QObject
{
    Q_OBJECT
public:
    // The variable has to be set before the application works out its preferences folder; the
    // start-up test checks that this folder lies inside the temporary one.
    static void initMain() { qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit()); }

private slots:
    void init();
    void cleanup();

    void exportWritesTheStyleAndClearsTheModifiedFlag();
    void importRepaintsThePlotInFront();
    void startupReadsTheStyleAndRebuildsNothing();
    void quitSavesTheStyleAsTheExitChoicesSay_data();
    void quitSavesTheStyleAsTheExitChoicesSay();

private:
    PlotWindow *scatterPlot();
    QString writeMarkerStyle(const QString &path);

    std::unique_ptr<MainWindowFixture> m_fixture;
    // One folder serves all tests of the object, so files written by one test or data row are
    // still there for the next.
    QTemporaryDir m_dir;
};

void StyleFileCommandsTest::init()
{
    // The application object outlives each test, so its palette, folders and quitting flag are put
    // back to a known state before the new main window is made.
    QVERIFY(m_dir.isValid());
    prompts()->clear();
    dialogs()->clear();
    app()->quitting = false;
    app()->appFolders = AppFolders();
    app()->setColorPalette(builtInPalette());
    m_fixture = std::make_unique<MainWindowFixture>();
}

void StyleFileCommandsTest::cleanup()
{
    // Cleanup runs after a failed check too, so a scripted prompt or write fault cannot leak into
    // the next test or data row.
    PlotSelectionPrompt::setPrompt({});
    setStyleFileWriteFault({});
    m_fixture.reset();
    app()->quitting = false;
    app()->appFolders = AppFolders();
    app()->setColorPalette(builtInPalette());
    app()->setExitPrompt(nullptr);
}

PlotWindow *StyleFileCommandsTest::scatterPlot()
{
    PlotWindow *w = galleryScatterPlot();
    settle();
    return w;
}

// A style file whose palette is the marker palette; the application's
// palette is the built-in one again afterwards.
QString StyleFileCommandsTest::writeMarkerStyle(const QString &path)
{
    // writeStyleFile is given only a path and takes the palette from the application, hence the
    // switch to the marker palette around the call. An empty result means the write failed, and
    // both callers check for it.
    app()->setColorPalette(markerPalette());
    if (writeStyleFile(path) != 0)
        return QString();
    app()->setColorPalette(builtInPalette());
    return path;
}

void StyleFileCommandsTest::exportWritesTheStyleAndClearsTheModifiedFlag()
{
    app()->setColorPalette(markerPalette());
    app()->setStyleModified(true);
    // A copy, because the export replaces the style's folder and name, while the dialog is
    // expected to have opened on the old ones.
    const AppFolders before = app()->appFolders;

    // Cancelled: nothing is written and the style stays modified.
    app()->action(ExportPlotStyle)->trigger();
    // No answer was queued, so the dialog was shown once and counts as cancelled.
    QCOMPARE(dialogs()->shown.size(), 1);
    QVERIFY(app()->appFolders.styleModified);

    // Also forgets the cancelled dialog, so that the size of 1 below counts the second export
    // alone.
    dialogs()->clear();
    dialogs()->answer(m_dir.filePath(QStringLiteral("Exported")));
    app()->action(ExportPlotStyle)->trigger();
    QCOMPARE(dialogs()->shown.size(), 1);
    const ScriptedDocumentDialogs::Shown &shown = dialogs()->shown.at(0);
    QCOMPARE(shown.title, QStringLiteral("Save"));
    QCOMPARE(shown.filters, fileDialogFilter(DialogFilterKind::Style));
    QCOMPARE(shown.folder, QDir(before.styleFolder).filePath(before.styleFileName));
    QCOMPARE(prompts()->count(), 0);

    // The style suffix is added; the file is the style's now.
    const QString written = m_dir.filePath(QStringLiteral("Exported.yst"));
    QCOMPARE(readBack(written).palette, markerPalette());
    QVERIFY(!app()->appFolders.styleModified);
    QVERIFY(app()->appFolders.styleFlag);
    // Name and folder are kept apart and the name without its suffix: Exported.yst in the test
    // folder is remembered as "Exported" plus that folder.
    QCOMPARE(app()->appFolders.styleFileName, QStringLiteral("Exported"));
    QCOMPARE(app()->appFolders.styleFolder, m_dir.path());
}

void StyleFileCommandsTest::importRepaintsThePlotInFront()
{
    // Written before the plot is made, so that the plot starts out with the built-in palette and
    // no marker pixel.
    const QString file = writeMarkerStyle(m_dir.filePath(QStringLiteral("Green.yst")));
    QVERIFY(!file.isEmpty());
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    QCOMPARE(app()->currentPlotWindowId(), w->plotWindowId);
    QCOMPARE(w->plot()->colorPalette, builtInPalette());
    QCOMPARE(pixelsOf(w->grab().toImage(), Marker), 0);
    // Cleared so that the modified flag checked below can only come from the import.
    w->setModifiedFlag(false);

    dialogs()->answer(file);
    app()->action(ImportPlotStyle)->trigger();
    settle();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->colorPalette, markerPalette());
    QCOMPARE(w->plot()->colorPalette, markerPalette());
    QVERIFY(w->modified);
    // Repainted in the new colours: the axes, ticks, texts and markers.
    QVERIFY(pixelsOf(w->grab().toImage(), Marker) > 500);
    // The page is painted separately from the window grab, so both ways of drawing must show the
    // new palette. Lower limits are used since the exact counts depend on fonts and smoothing.
    QVERIFY(pixelsOf(paintPage(w, 72), Marker) > 100);
    QCOMPARE(app()->appFolders.styleFileName, QStringLiteral("Green"));
    QVERIFY(!app()->appFolders.styleModified);

    // A plot made afterwards follows the style too.
    PlotWindow *later = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QVERIFY(later);
    QCOMPARE(later->plot()->colorPalette, markerPalette());
}

void StyleFileCommandsTest::startupReadsTheStyleAndRebuildsNothing()
{
    const QString folder = app()->appFolders.preferencesFolder;
    // Checked before anything is written, so that the test stops rather than touch a real
    // preferences folder.
    QVERIFY(folder.startsWith(configFolder().path()));
    QVERIFY(QDir().mkpath(folder));
    const QString file = writeMarkerStyle(QDir(folder).filePath(QStringLiteral("ZP Style.yst")));
    QVERIFY(!file.isEmpty());
    // The plot has to exist before the start-up files are read, as the test is about what happens
    // to open plots; unlike an import, this must leave them alone.
    PlotWindow *w = scatterPlot();
    QVERIFY(w);
    w->setModifiedFlag(false);

    app()->openStartupFiles();
    settle();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->colorPalette, markerPalette());
    QCOMPARE(app()->appFolders.styleFileName, QStringLiteral("ZP Style"));
    QCOMPARE(app()->appFolders.styleFolder, folder);
    // The plot there was keeps its colours.
    QCOMPARE(w->plot()->colorPalette, builtInPalette());
    QCOMPARE(pixelsOf(w->grab().toImage(), Marker), 0);
    QVERIFY(!w->modified);
    // The configuration folder is shared by the whole run, so the file would otherwise be found by
    // any later start-up reading.
    QVERIFY(QFile::remove(file));
}

void StyleFileCommandsTest::quitSavesTheStyleAsTheExitChoicesSay_data()
{
    QTest::addColumn<int>("choice");      // 0 save without asking, 1 ask, 2 never
    QTest::addColumn<int>("answer");      // of the exit prompt: 0 OK, 1 None
    QTest::addColumn<bool>("known");      // the style has a file it may be saved to
    QTest::addColumn<bool>("fails");      // the write fails
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("quits");

    QTest::newRow("save without asking") << 0 << 0 << true << false << true << true;
    QTest::newRow("ask, OK") << 1 << 0 << true << false << true << true;
    QTest::newRow("ask, None") << 1 << 1 << true << false << false << true;
    // The answer is OK here, yet nothing may be saved: with choice 2 the exit prompt is not
    // expected to appear at all.
    QTest::newRow("never") << 2 << 0 << true << false << false << true;
    QTest::newRow("no known file: the dialog asks") << 0 << 0 << false << false << true << true;
    QTest::newRow("write fails: the quit stops") << 0 << 0 << true << true << false << false;
}

// Sets up one row's exit choice, prompt answer, file state and write fault, quits, then checks in
// turn the prompts shown, the file, the flags and whether an exit was requested.
void StyleFileCommandsTest::quitSavesTheStyleAsTheExitChoicesSay()
{
    QFETCH(int, choice);
    QFETCH(int, answer);
    QFETCH(bool, known);
    QFETCH(bool, fails);
    QFETCH(bool, saved);
    QFETCH(bool, quits);

    ScriptedExitPrompt *exitPrompt = ScriptedExitPrompt::install();
    exitPrompt->answerWith(answer == 0 ? ScriptedExitPrompt::Answer::Ok : ScriptedExitPrompt::Answer::None);
    // Everything else is set to "never", so only the style's entry can bring up a prompt or a
    // save.
    for (qint16 &c : app()->appFolders.exitSaveChoices)
        c = 2;
    app()->appFolders.exitSaveChoices[StyleChoice] = qint16(choice);
    app()->appFolders.styleFileName = QStringLiteral("AtQuit");
    app()->appFolders.styleFolder = m_dir.path();
    app()->appFolders.styleFlag = known;
    const QString knownPath = m_dir.filePath(QStringLiteral("AtQuit.yst"));
    const QString chosenPath = m_dir.filePath(QStringLiteral("Chosen.yst"));
    // The rows share the folder. Without this, the file saved by "ask, OK" would still exist when
    // "ask, None" checks that there is none.
    QFile::remove(knownPath);
    QFile::remove(chosenPath);
    // Only a style without a known file should bring up the save dialog, so only that row gets an
    // answer queued.
    if (!known)
        dialogs()->answer(chosenPath);
    // The stream keeps the first error status it is given until it is reset, so the write ends as
    // failed even if later output goes through.
    if (fails)
        setStyleFileWriteFault([](QDataStream &out) { out.setStatus(QDataStream::WriteFailed); });
    app()->setColorPalette(markerPalette());
    app()->setStyleModified(true);

    // The count runs on across rows, so the check below compares the difference: one more request
    // if the program quits, none if the failed save stops it.
    const int exits = app()->exitRequests();
    app()->quitApplication(true);

    QCOMPARE(exitPrompt->count(), choice == 1 ? 1 : 0);
    QCOMPARE(dialogs()->shown.size(), known ? 0 : 1);
    const QString path = known ? knownPath : chosenPath;
    // This covers the failing row as well: a write that failed must leave no file at the known
    // path.
    QCOMPARE(QFile::exists(path), saved);
    if (saved) {
        QCOMPARE(readBack(path).palette, markerPalette());
        QVERIFY(!app()->appFolders.styleModified);
    } else {
        QVERIFY(app()->appFolders.styleModified);
    }
    QCOMPARE(prompts()->numbers(), fails ? QVector<int>{SaveFailed} : QVector<int>());
    QCOMPARE(app()->exitRequests(), exits + (quits ? 1 : 0));
    // A failed save asks for a path the next time.
    QCOMPARE(app()->appFolders.styleFlag, !fails && (known || saved));
}

ZP_TEST_MAIN(StyleFileCommandsTest)
#include "tst_StyleFileCommands.moc"
