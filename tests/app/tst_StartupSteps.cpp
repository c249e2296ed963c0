/*
 * Tests the deferred part of start-up: opening documents from the preferences folder, showing tool
 * windows and creating a first data window. Each test arranges files, flags or windows, calls
 * openStartupFiles or startFirstDataWindow on the application object, and checks the resulting
 * state. Document opening normally goes to RecordingDocumentKinds, which logs requests by
 * operation name and can be told to fail; one test takes the handlers away so that the real
 * library reader runs. The application object outlives the single tests, so init and cleanup reset
 * the parts of it that they change.
 */
#include "app/ZPApplication.h"
#include "app/UndoView.h"
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntry.h"
#include "support/Fixtures.h"
#include "calc/MacroCalculator.h"
#include "datawindow/DataWindow.h"
#include "exchange/ClipboardWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingDocumentKinds.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingDocumentKinds &files() { return RecordingDocumentKinds::instance(); }

// Created on first use, from initMain, and kept until the program ends, so the folder exists for
// the whole run.
QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Builds the path only; the file and even the folder may be absent.
QString startupFile(const char *name)
{
    return app()->appFolders.preferencesFolder + QLatin1Char('/') + QLatin1String(name);
}

// Leaves no file when the folder does not exist, so the folder has to be made first, either with
// mkpath or by an earlier openStartupFiles.
void touch(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

} // namespace

// The deferred steps of start-up: the start-up documents of the
// preferences folder, the tool windows that open with the program and the
// first data window.
class StartupStepsTest : public QObject
{
    Q_OBJECT
public:
    static void initMain() { qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit()); }

private slots:
    void init();
    void cleanup();

    void startupDocumentsAreOpened();
    void missingStartupDocumentsNameTheirWindows();
    void toolWindowsOpenByTheirFlags();
    void startWithoutPreferencesFolder();
    void builtInLibraryIsReadAtTheNextStart();

    void firstDataWindow_data();
    void firstDataWindow();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void StartupStepsTest::init()
{
    files().clear();
    app()->oleStart = false;
    app()->recentLayouts.setEntries({});
    // With every flag off, a test sees only the tool windows it asks for itself.
    for (bool &open : app()->startupWindows.openAtStart)
        open = false;
    // Files left by an earlier test would be opened again, so each test starts with no preferences
    // folder at all. The removal is recursive and relies on initMain having pointed the
    // configuration at the temporary folder.
    QDir(app()->appFolders.preferencesFolder).removeRecursively();
    m_fixture = std::make_unique<MainWindowFixture>();
    // The tests use layoutWindow() and plotScriptWindow() without a null check, so both windows
    // must exist before openStartupFiles is called.
    app()->createNewLayoutWin(false);
    app()->createNewPlotScriptWin(false);
}

void StartupStepsTest::cleanup()
{
    m_fixture.reset();
    app()->oleStart = false;
    // Puts back the default flags that init cleared, so the shared object does not keep a test's
    // choices.
    initToolWindowLayout(app()->startupWindows);
}

void StartupStepsTest::startupDocumentsAreOpened()
{
    // Stops the test before it writes anything if the preferences folder lies outside this run's
    // folder.
    QVERIFY(app()->appFolders.preferencesFolder.startsWith(configFolder().path()));
    QVERIFY(QDir().mkpath(app()->appFolders.preferencesFolder));
    for (const char *name : {"ZP Macros.eqn", "ZP Layout.ypl", "ZP Style.yst", "ZP Script.ysc"})
        touch(startupFile(name));
    app()->openStartupFiles();
    // Whole lists are compared, so a second request for the same kind of document would fail the
    // test as well as a missing one.
    QCOMPARE(files().paths("openMacroFile"), QStringList{startupFile("ZP Macros.eqn")});
    QCOMPARE(files().paths("openLayoutFile"), QStringList{startupFile("ZP Layout.ypl")});
    QCOMPARE(files().paths("openStyleFile"), QStringList{startupFile("ZP Style.yst")});
    QCOMPARE(files().paths("openScriptFile"), QStringList{startupFile("ZP Script.ysc")});
    // The macro library replaces the one in memory; the style is not laid
    // on a plot; the layout and the script are read without being shown.
    for (const RecordingDocumentKinds::Request &r : files().requests())
        QVERIFY2(!r.flag, qPrintable(r.operation));
    // An opened layout joins the recent layouts.
    QCOMPARE(app()->recentLayouts.count(), 1);
    QCOMPARE(app()->recentLayouts.entries().at(0).filePath(), startupFile("ZP Layout.ypl"));
}

void StartupStepsTest::missingStartupDocumentsNameTheirWindows()
{
    app()->openStartupFiles();
    // Only files that are there are opened...
    QCOMPARE(files().requests().size(), 0);
    // ...but the layout and the script window save to the start-up files.
    QCOMPARE(app()->layoutWindow()->filePath, startupFile("ZP Layout.ypl"));
    QCOMPARE(app()->plotScriptWindow()->filePath, startupFile("ZP Script.ysc"));
    QCOMPARE(app()->recentLayouts.count(), 0);

    // A layout that cannot be read leaves its path to the window as well.
    touch(startupFile("ZP Layout.ypl"));
    // The first call above made no requests, so the count of 1 below belongs to this failed
    // attempt: the file was tried, yet the layout did not join the recent ones.
    files().setFailure("openLayoutFile", true);
    app()->openStartupFiles();
    QCOMPARE(files().count("openLayoutFile"), 1);
    QCOMPARE(app()->recentLayouts.count(), 0);
    QCOMPARE(app()->layoutWindow()->filePath, startupFile("ZP Layout.ypl"));
}

void StartupStepsTest::toolWindowsOpenByTheirFlags()
{
    // Formula entry, macro calculator, clipboard, undo history, plot script,
    // layout.
    bool *open = app()->startupWindows.openAtStart;
    // The indexes follow the order listed above: 0 is formula entry, 4 the plot script and 5 the
    // layout. Entries 1 to 3 stay off, so those windows must remain hidden.
    open[0] = true;
    open[4] = true;
    open[5] = true;
    app()->openStartupFiles();
    QVERIFY(app()->formulaEntry() && app()->formulaEntry()->isVisible());
    // A window that was never created counts as closed too, hence the null test before isVisible.
    QVERIFY(!app()->macroCalculator() || !app()->macroCalculator()->isVisible());
    QVERIFY(app()->plotScriptWindow()->isVisible());
    QVERIFY(app()->layoutWindow()->isVisible());
    QVERIFY(!app()->clipboardWindow() || !app()->clipboardWindow()->isVisible());
    QVERIFY(!app()->undoView() || !app()->undoView()->isVisible());

    // The earlier flags stay set, so this second call also covers running the step again with
    // windows already open.
    open[3] = true;
    app()->openStartupFiles();
    QVERIFY(app()->undoView() && app()->undoView()->isVisible());
}

void StartupStepsTest::startWithoutPreferencesFolder()
{
    // init switched all flags off; this brings back the defaults, which the checks on visible
    // windows below depend on.
    initToolWindowLayout(app()->startupWindows);
    QVERIFY(!QFileInfo::exists(app()->appFolders.preferencesFolder));
    app()->openStartupFiles();
    // The folder is made; nothing is there to open, but the layout and the
    // script window will save to the start-up files; the two tool windows
    // that open by default are shown.
    QVERIFY(QFileInfo(app()->appFolders.preferencesFolder).isDir());
    QCOMPARE(files().requests().size(), 0);
    QCOMPARE(app()->layoutWindow()->filePath, startupFile("ZP Layout.ypl"));
    QCOMPARE(app()->plotScriptWindow()->filePath, startupFile("ZP Script.ysc"));
    QVERIFY(app()->formulaEntry() && app()->formulaEntry()->isVisible());
    QVERIFY(app()->macroCalculator() && app()->macroCalculator()->isVisible());
    QVERIFY(!app()->layoutWindow()->isVisible());
}

void StartupStepsTest::builtInLibraryIsReadAtTheNextStart()
{
    // What a first start leaves in the preferences folder, read by the
    // real macro library reader at the next start.
    QVERIFY(QDir().mkpath(app()->appFolders.preferencesFolder));
    const QString copy = startupFile("ZP Macros.eqn");
    QVERIFY(ZPApplication::copyDefaultFile(app()->miscString(893), copy));
    QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);

    setDocumentKindHandlers(nullptr);
    // The state is first filled with values the library does not produce, so the checks below can
    // pass only if reading replaced them. For example, the macro list holds "Mine" here and must
    // be empty afterwards.
    app()->calcEqnList->setMacros({CalculatorEqn(QStringLiteral("Mine"))});
    app()->calcEqnList->setLibraryText(QStringLiteral("mine"));
    app()->generalFits.clear();
    app()->appFolders.macroLibraryFlag = false;
    app()->appFolders.macroLibraryModified = false;
    app()->openStartupFiles();

    // The expected text comes from the source tree rather than from the copy, so a copy that lost
    // or changed text would be noticed.
    QFile text(sourcePath(QStringLiteral("resources/defaults/FormulaLibrary.txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(app()->calcEqnList->libraryText(), QString::fromUtf8(text.readAll()));
    QCOMPARE(app()->calcEqnList->count(), 0);
    // A freshly filled table serves as the reference, so the test follows the built-in fits when
    // they change. The entry count is compared for the whole table, the details for the first
    // entry only.
    GeneralFitTable defaults;
    defaults.setDefault();
    QCOMPARE(app()->generalFits.count(), defaults.count());
    QCOMPARE(app()->generalFits.entryAt(0).name, defaults.entryAt(0).name);
    QCOMPARE(app()->generalFits.entryAt(0).equation, defaults.entryAt(0).equation);
    QCOMPARE(app()->generalFits.slotOfEntry(0), defaults.slotOfEntry(0));
    QCOMPARE(app()->calculator->program.lastStep(), 0);
    QVERIFY(app()->calculator->degrees);
    // The library's name is the file name without its extension: "ZP Macros.eqn" gives "ZP
    // Macros".
    QCOMPARE(app()->appFolders.macroLibraryName, QStringLiteral("ZP Macros"));
    QVERIFY(app()->appFolders.macroLibraryFlag);
    QVERIFY(!app()->appFolders.macroLibraryModified);
}

void StartupStepsTest::firstDataWindow_data()
{
    QTest::addColumn<bool>("ole");
    QTest::addColumn<int>("dataWindows");
    QTest::addColumn<int>("plotWindow");   // 0 none, 1 a plot, 2 the script's template
    QTest::addColumn<bool>("created");

    QTest::newRow("empty program") << false << 0 << 0 << true;
    QTest::newRow("started for embedding") << true << 0 << 0 << false;
    QTest::newRow("a data window is open") << false << 1 << 0 << false;
    QTest::newRow("a plot window is open") << false << 0 << 1 << false;
    // Differs from the row before only in that the plot is registered as the script's template;
    // such a plot does not count as an open window, so a data window is still created.
    QTest::newRow("only the script's template") << false << 0 << 2 << true;
}

void StartupStepsTest::firstDataWindow()
{
    QFETCH(bool, ole);
    QFETCH(int, dataWindows);
    QFETCH(int, plotWindow);
    QFETCH(bool, created);

    app()->oleStart = ole;
    for (int i = 0; i < dataWindows; ++i)
        app()->createDataWindow(2, 2, NewWindowFlag::Shown);
    if (plotWindow) {
        PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
        QVERIFY(p);
        if (plotWindow == 2)
            app()->plotScriptWindow()->setTemplateWindowId(p->plotWindowId);
    }
    // Taken after the row's own windows are made, so only a window added by startFirstDataWindow
    // changes the count.
    const int before = DataWindow::liveCount;
    app()->startFirstDataWindow();
    QCOMPARE(DataWindow::liveCount, before + (created ? 1 : 0));
    if (created) {
        // The cast gives null when another kind of window is in front, so this also checks that
        // the new data window comes out on top.
        auto *d = qobject_cast<DataWindow *>(
            app()->frontWindow(0, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools));
        QVERIFY(d);
        QCOMPARE(d->worksheet()->columnCount(), 10);
        QCOMPARE(d->worksheet()->rowCount(), 100);
    }
}

ZP_TEST_MAIN(StartupStepsTest)
#include "tst_StartupSteps.moc"
