/*
 * Quits the application in many states and checks what each quit asked, saved, wrote and left
 * open. Window saves are caught by subclasses that log into g_saves, and layout, script, macro and
 * style saves are read back from the recording document kinds, so the tests join two separate
 * records. The application object is shared by all tests and keeps its flags, which is why init
 * and cleanup both reset it around a fresh main window and a scripted exit prompt. Exits are only
 * counted, so a test takes the count before it quits and compares the difference.
 */
#include "app/ExitDialog.h"
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "commands/PreferencesFile.h"
#include "datawindow/DataWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingDocumentKinds.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

ZPApplication *app() { return ZPApplication::instance(); }
RecordingPromptService *prompts() { return RecordingPromptService::installed(); }
RecordingDocumentKinds &files() { return RecordingDocumentKinds::instance(); }

// The saves the quit path asked for, in order.
QStringList g_saves;
// Window names whose doSave reports failure. Document kinds do not look here; quitTable switches
// their failures on through files().setFailure.
QStringList g_failing;
// Runs at each window save, to look at the program while it saves.
std::function<void()> g_onSave;

// A real data or plot window whose save touches no file: it logs its name and then succeeds or
// fails as g_failing says. As in the program's other save calls here, true means the save failed.
template <class Base>
class SavingWindow : public Base
{
public:
    using Base::Base;
    QString what;
    bool doSave() override
    {
        g_saves.append(what);
        // Runs after the save is logged but before the modified flag changes, so the hook sees the
        // program in the middle of the save.
        if (g_onSave)
            g_onSave();
        // A failed save leaves the window modified; quitTable checks that flag after the quit has
        // stopped.
        if (g_failing.contains(what))
            return true;
        // Base is a template parameter, so without this-> the compiler would not look for the
        // member there.
        this->setModifiedFlag(false);
        return false;
    }
};

using SavingDataWindow = SavingWindow<DataWindow>;
using SavingPlotWindow = SavingWindow<PlotWindow>;

// The document saves the writers of the layout, the script, the macro
// library and the style were asked for, by kind.
QStringList documentSaves()
{
    QStringList saves;
    // Requests for other operations are skipped and the rest keep their order. A request counts
    // even when it was told to fail: the rows with a failing script save still expect "script" in
    // the list.
    for (const RecordingDocumentKinds::Request &r : files().requests()) {
        if (r.operation == "saveLayoutFile")
            saves << "layout";
        else if (r.operation == "savePlotScript")
            saves << "script";
        else if (r.operation == "saveMacroFile")
            saves << "macros";
        else if (r.operation == "saveStyleFile")
            saves << "style";
    }
    return saves;
}

// An exit prompt that asks the quit path to quit again while it is open.
class ReenteringPrompt : public ExitPrompt
{
public:
    // Ignores the boxes and returns false, which the quit path takes as Cancel, so the program is
    // still running when the test looks at it.
    bool askWhatToSave(bool *, QWidget *) override
    {
        // Counted before quitting again, so a second question shows up as 2 or more.
        ++asked;
        // Has to return without asking. If the running quit did not turn it away, it would open
        // this prompt again from inside itself, without end.
        app()->quitApplication(true);
        emit app()->sendAppQuit(true);
        // Gives a queued request the chance to arrive while the prompt is still open, the moment
        // at which a second quit would do harm.
        QCoreApplication::processEvents();
        return false;
    }
    int asked = 0;
};

// Made on the first call, which comes from initMain, and kept until the program ends, so all tests
// share one folder.
QTemporaryDir &configFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

// The one quit path: what is asked, what is saved, when it stops, and the
// preferences it writes.
class QuitPathTest : public QObject
{
    Q_OBJECT
public:
    // The variable must be set before the program works out its preferences path. init checks that
    // the path really lies in this folder.
    static void initMain()
    {
        // The preferences folder of this run.
        qputenv("XDG_CONFIG_HOME", configFolder().path().toLocal8Bit());
    }

private slots:
    void init();
    void cleanup();

    void quitTable_data();
    void quitTable();
    void secondQuitWhileOneRunsDoesNothing();
    void cancelledQuitAsksAgainLater();
    void exitDialogLeftAloneKeepsTheProgramRunning();
    void quitWithoutSavingWritesNothing();
    void quitWhileBusyRequestsTheAbort();
    void mainWindowCloseWritesThePreferences();
    void layoutSavedFirstAndDrawnWhilePlotsClose();
    void preferencesFile();

private:
    QString preferencesPath() const { return app()->preferencesFilePath(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    // Not owned by the test. Tests that hand their own prompt to setExitPrompt do not use this
    // pointer afterwards.
    ScriptedExitPrompt *m_exitPrompt = nullptr;
};

void QuitPathTest::init()
{
    QVERIFY(configFolder().isValid());
    // The remove further down deletes whatever this path names. If the path lay outside the
    // temporary folder, that would be the user's own preferences, so the check has to come first.
    QVERIFY(app()->preferencesFilePath().startsWith(configFolder().path()));
    prompts()->clear();
    files().clear();
    g_saves.clear();
    g_failing.clear();
    g_onSave = nullptr;
    // A file left by an earlier quit would make the checks for written preferences pass or fail
    // for the wrong reason.
    QFile::remove(preferencesPath());
    // A completed quit leaves this flag set, as quitTable verifies, so it is cleared before the
    // next test tries to quit.
    app()->quitting = false;
    app()->oleStart = false;
    // Back to the default choices. Tests that set none rely on modified data being asked about.
    app()->appFolders = AppFolders();
    m_fixture = std::make_unique<MainWindowFixture>();
    m_exitPrompt = ScriptedExitPrompt::install();
}

void QuitPathTest::cleanup()
{
    m_fixture.reset();
    app()->quitting = false;
    app()->oleStart = false;
    // A failed check leaves a test function at once, so the busy state and an abort request may
    // still be set when cleanup runs.
    app()->setBusy(false);
    app()->clearAbort();
    app()->appFolders = AppFolders();
    app()->setExitPrompt(nullptr);
}

using Kinds = QVector<bool>;
using Choices = QVector<int>;

// Each row gives the choices, the modified kinds and the scripted answer, then what must be shown
// and saved and whether the program quits. For example, "ask, OK with some boxes" has all six
// kinds modified and ticks positions 0, 2 and 4, so data, layout and script are saved, the other
// three are dropped, and the quit still goes through.
void QuitPathTest::quitTable_data()
{
    // Kinds in the order data, plots, layout, macros, script, style.
    QTest::addColumn<Choices>("choices");     // 0 save without asking, 1 ask, 2 never save
    QTest::addColumn<Kinds>("modified");
    QTest::addColumn<int>("answer");          // 0 OK as shown, 1 None, 2 Cancel, 3 OK with boxes
    QTest::addColumn<Kinds>("boxes");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<bool>("ole");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Kinds>("shown");
    QTest::addColumn<QStringList>("saved");   // plots, data, layout, script, macros, style
    QTest::addColumn<bool>("quits");

    const Choices ask(6, 1), save(6, 0), never(6, 2);
    const Kinds all(6, true), none(6, false);
    // The order of the joined records, not of time: window saves first, then document saves. The
    // layout therefore stands third although it is written before the plots close;
    // layoutSavedFirstAndDrawnWhilePlotsClose checks the real order.
    const QStringList everything{"plots", "data", "layout", "script", "macros", "style"};

    // No question is expected, yet the script says Cancel: a dialog that came up by mistake would
    // stop the quit and fail the row.
    QTest::newRow("nothing modified") << ask << none << 2 << Kinds() << QStringList() << false << false
                                      << Kinds() << QStringList() << true;
    QTest::newRow("ask, OK saves all") << ask << all << 0 << Kinds() << QStringList() << false << true << all
                                       << everything << true;
    QTest::newRow("ask, None saves nothing") << ask << all << 1 << Kinds() << QStringList() << false << true
                                             << all << QStringList() << true;
    QTest::newRow("ask, Cancel keeps running") << ask << all << 2 << Kinds() << QStringList() << false << true
                                               << all << QStringList() << false;
    QTest::newRow("ask, OK with some boxes")
        << ask << all << 3 << Kinds({true, false, true, false, true, false}) << QStringList() << false << true
        << all << QStringList({"data", "layout", "script"}) << true;
    QTest::newRow("ask only what is modified")
        << ask << Kinds({false, true, false, true, false, false}) << 0 << Kinds() << QStringList() << false
        << true << Kinds({false, true, false, true, false, false}) << QStringList({"plots", "macros"}) << true;
    QTest::newRow("save without asking") << save << all << 2 << Kinds() << QStringList() << false << false
                                         << Kinds() << everything << true;
    QTest::newRow("never save") << never << all << 2 << Kinds() << QStringList() << false << false << Kinds()
                                << QStringList() << true;
    // Data has choice 0 and plots choice 1, so the dialog comes up for the plots and lists both;
    // the four kinds with choice 2 are modified but not offered. Only the data box is ticked, so
    // the plots are dropped and just "data" is saved.
    QTest::newRow("mixed: data saved, plots asked, rest never")
        << Choices({0, 1, 2, 2, 2, 2}) << all << 3 << Kinds({true, false, false, false, false, false})
        << QStringList() << false << true << Kinds({true, true, false, false, false, false})
        << QStringList({"data"}) << true;
    // Choice 0 alone brings up no dialog, as in "save without asking". Here the modified plots
    // have choice 1, so there is a dialog, and the data is listed in it too.
    QTest::newRow("a kind saved without asking shows in the dialog")
        << Choices({0, 1, 1, 1, 1, 1}) << Kinds({true, true, false, false, false, false}) << 0 << Kinds()
        << QStringList() << false << true << Kinds({true, true, false, false, false, false})
        << QStringList({"plots", "data"}) << true;
    QTest::newRow("plot save fails: nothing after it") << save << all << 2 << Kinds() << QStringList{"plots"}
                                                       << false << false << Kinds() << QStringList{"plots"}
                                                       << false;
    QTest::newRow("data save fails") << save << all << 2 << Kinds() << QStringList{"data"} << false << false
                                     << Kinds() << QStringList({"plots", "data"}) << false;
    // The layout goes first, while the plot windows its frames name are open.
    QTest::newRow("layout save fails") << save << all << 2 << Kinds() << QStringList{"layout"} << false
                                       << false << Kinds() << QStringList({"layout"}) << false;
    // Macros and style come after the script, so neither is asked for once the script save has
    // failed.
    QTest::newRow("script save fails") << save << all << 2 << Kinds() << QStringList{"script"} << false
                                       << false << Kinds() << QStringList({"plots", "data", "layout", "script"})
                                       << false;
    QTest::newRow("macro save fails") << save << all << 2 << Kinds() << QStringList{"macros"} << false << false
                                      << Kinds() << QStringList({"plots", "data", "layout", "script", "macros"})
                                      << false;
    // Style is the last save, so all six are logged, and its failure alone still keeps the program
    // running.
    QTest::newRow("style save fails") << save << all << 2 << Kinds() << QStringList{"style"} << false << false
                                      << Kinds() << everything << false;
    // Only the style is modified. Since it is not offered in this mode, there is nothing to ask or
    // save and the quit goes straight through.
    QTest::newRow("started for embedding: style never offered")
        << ask << Kinds({false, false, false, false, false, true}) << 0 << Kinds() << QStringList() << true
        << false << Kinds() << QStringList() << true;
}

// Sets up one window or document of each kind, applies the row's choices, failures, flags and
// answer, and quits once. The results are compared right after the call, because a quit with no
// command running finishes before quitApplication returns.
void QuitPathTest::quitTable()
{
    QFETCH(Choices, choices);
    QFETCH(Kinds, modified);
    QFETCH(int, answer);
    QFETCH(Kinds, boxes);
    QFETCH(QStringList, failing);
    QFETCH(bool, ole);
    QFETCH(bool, asked);
    QFETCH(Kinds, shown);
    QFETCH(QStringList, saved);
    QFETCH(bool, quits);

    for (int i = 0; i < 6; ++i)
        app()->appFolders.exitSaveChoices[i] = qint16(choices.at(i));
    app()->oleStart = ole;
    g_failing = failing;
    // All four failures are switched off before the row's own are switched on, so no row inherits
    // one from the row before.
    for (const char *op : {"saveLayoutFile", "savePlotScript", "saveMacroFile", "saveStyleFile"})
        files().setFailure(op, false);
    if (failing.contains("layout"))
        files().setFailure("saveLayoutFile", true);
    if (failing.contains("script"))
        files().setFailure("savePlotScript", true);
    if (failing.contains("macros"))
        files().setFailure("saveMacroFile", true);
    if (failing.contains("style"))
        files().setFailure("saveStyleFile", true);

    // Built by hand rather than with createDataWindow, because the quit must call the logging
    // doSave. After addWindow the application manages the window, and a completed quit deletes it.
    auto *data = new SavingDataWindow(3, 10);
    data->what = "data";
    app()->addWindow(data, true);
    auto *plot = new SavingPlotWindow(PlotSettings(1), GeneralFitTable(), 1);
    plot->what = "plots";
    app()->addWindow(plot, true);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    app()->createNewPlotScriptWin(false);
    PlotScriptWindow *script = app()->plotScriptWindow();
    QVERIFY(layout && script);
    // Both have documents of their own, which Save writes in place.
    QTemporaryDir documents;
    for (WindowBase *w : {static_cast<WindowBase *>(layout), static_cast<WindowBase *>(script)}) {
        const QString path = documents.filePath(w == layout ? "quit.ypl" : "quit.ysc");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        w->setFileName(path);
        w->canSaveInPlace = true;
    }
    // The flags are set last, so nothing done to the windows above can alter what the row asks
    // for. The positions follow the columns, with macros at 3 and script at 4, although the script
    // is saved before the macros.
    data->setModifiedFlag(modified[0]);
    plot->setModifiedFlag(modified[1]);
    layout->setModifiedFlag(modified[2]);
    app()->setLibraryModified(modified[3]);
    script->setModifiedFlag(modified[4]);
    app()->setStyleModified(modified[5]);

    switch (answer) {
    case 0: m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::Ok); break;
    case 1: m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::None); break;
    case 2: m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::Cancel); break;
    default: m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::Ok, boxes); break;
    }

    const int exits = app()->exitRequests();
    app()->quitApplication(true);

    // Comes before the look at shown(), which has no first entry when nothing was asked.
    QCOMPARE(m_exitPrompt->count(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(m_exitPrompt->shown().at(0), shown);
    QCOMPARE(g_saves + documentSaves(), saved);
    QCOMPARE(app()->exitRequests(), exits + (quits ? 1 : 0));
    // Preferences are written exactly when the quit completes; a cancelled or failed quit leaves
    // no file.
    QCOMPARE(QFile::exists(preferencesPath()), quits);
    // No window asked for itself: the quit path settles everything.
    QCOMPARE(prompts()->count(), 0);
    if (quits) {
        QVERIFY(app()->quitting);
        QCOMPARE(DataWindow::liveCount, 0);
        QCOMPARE(PlotWindow::liveCount, 0);
        QVERIFY(!m_fixture->window()->isVisible());
    } else {
        // Only in this branch may data and plot be used, because a completed quit has deleted both
        // windows.
        QVERIFY(!app()->quitting);
        QVERIFY(m_fixture->window()->isVisible());
        // What the failed step would have saved is still there, unsaved.
        if (failing.contains("data"))
            QVERIFY(app()->dataWindowById(data->dataWindowId) && data->modified);
        if (failing.contains("plots")) {
            QVERIFY(app()->plotWindowById(plot->plotWindowId) && plot->modified);
            QVERIFY(app()->dataWindowById(data->dataWindowId));
        }
    }
    // A failed library or style save asks for a path next time.
    QCOMPARE(app()->appFolders.macroLibraryFlag, !failing.contains("macros"));
    // Each flag drops only for its own kind. When the style save fails after the macros were
    // saved, macroLibraryFlag stays true and styleFlag becomes false.
    QCOMPARE(app()->appFolders.styleFlag, !failing.contains("style"));
}

void QuitPathTest::secondQuitWhileOneRunsDoesNothing()
{
    auto *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    // The prompt only opens when something is modified, so without this the quit would finish
    // unasked.
    d->setModifiedFlag(true);
    auto prompt = std::make_unique<ReenteringPrompt>();
    // The application owns the prompt after the move and keeps it until cleanup, so the counter
    // can still be read through this pointer.
    ReenteringPrompt *raw = prompt.get();
    app()->setExitPrompt(std::move(prompt));
    app()->quitApplication(true);
    QCOMPARE(raw->asked, 1);
    QVERIFY(!app()->quitting);
    QTest::qWait(50);   // the queued request has run and found the quit over
    QCOMPARE(raw->asked, 1);
    QVERIFY(m_fixture->window()->isVisible());
}

void QuitPathTest::cancelledQuitAsksAgainLater()
{
    auto *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    d->setModifiedFlag(true);
    app()->quitApplication(true);   // unscripted: Cancel
    QVERIFY(!app()->quitting);
    m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::None);
    app()->quitApplication(true);
    // Cancel must leave both the window's modified flag and the quit path as they were. If either
    // were stuck, the second quit would not ask and the count would stay at 1.
    QCOMPARE(m_exitPrompt->count(), 2);
    QCOMPARE(DataWindow::liveCount, 0);
    QVERIFY(QFile::exists(preferencesPath()));
}

void QuitPathTest::exitDialogLeftAloneKeepsTheProgramRunning()
{
    // The real dialog with a short time-out: nobody answers.
    auto prompt = std::make_unique<ExitPrompt>();
    prompt->timeoutMs = 100;
    app()->setExitPrompt(std::move(prompt));
    auto *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    d->setModifiedFlag(true);
    const int exits = app()->exitRequests();
    QElapsedTimer clock;
    clock.start();
    app()->quitApplication(true);
    // The limit is far above the 100 ms time-out, so a slow machine passes while a dialog that
    // ignores the time-out does not.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(app()->exitRequests(), exits);
    QVERIFY(!app()->quitting);
    // Running out of time counts as Cancel: no exit, the window still open and modified, and no
    // preferences written.
    QCOMPARE(app()->dataWindowById(d->dataWindowId), d);
    QVERIFY(d->modified);
    QVERIFY(!QFile::exists(preferencesPath()));
}

void QuitPathTest::quitWithoutSavingWritesNothing()
{
    app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    app()->setLibraryModified(true);
    const int exits = app()->exitRequests();
    // With false, the modified library is neither asked about nor saved, and the preferences are
    // not written either, although the program does exit.
    app()->quitApplication(false);
    QCOMPARE(m_exitPrompt->count(), 0);
    QCOMPARE(app()->exitRequests(), exits + 1);
    QVERIFY(!QFile::exists(preferencesPath()));
    QCOMPARE(documentSaves(), QStringList());
}

void QuitPathTest::quitWhileBusyRequestsTheAbort()
{
    const int exits = app()->exitRequests();
    app()->setBusy(true);
    app()->quitApplication(false);
    QVERIFY(app()->isAbortRequested());
    // The quit itself waits until the command has stopped.
    QCOMPARE(app()->exitRequests(), exits);
    app()->setBusy(false);
    // The waiting quit starts from the event loop after the command ends, not inside setBusy, so
    // the count is polled.
    QTRY_COMPARE(app()->exitRequests(), exits + 1);
}

void QuitPathTest::mainWindowCloseWritesThePreferences()
{
    auto *d = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    d->setModifiedFlag(true);
    // Closing the main window goes through the same quit path, and close() returns false when that
    // quit is cancelled.
    QVERIFY(!m_fixture->window()->close());   // Cancel
    QVERIFY(!QFile::exists(preferencesPath()));
    QVERIFY(!app()->quitting);
    m_exitPrompt->answerWith(ScriptedExitPrompt::Answer::None);
    const int exits = app()->exitRequests();
    QVERIFY(m_fixture->window()->close());
    QVERIFY(QFile::exists(preferencesPath()));
    QCOMPARE(app()->exitRequests(), exits + 1);
    QCOMPARE(DataWindow::liveCount, 0);
}

void QuitPathTest::layoutSavedFirstAndDrawnWhilePlotsClose()
{
    for (int i = 0; i < 6; ++i)
        app()->appFolders.exitSaveChoices[i] = 0;
    auto *plot = new SavingPlotWindow(PlotSettings(1), GeneralFitTable(), 1);
    plot->what = "plots";
    app()->addWindow(plot, true);
    plot->setModifiedFlag(true);
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    // Puts the plot into a frame of the layout, so that closing the plot affects what the layout
    // shows.
    layout->plot()->makeLayoutObject(plot->plotWindowId, PlotItemList::kRoot, false);
    QTemporaryDir documents;
    layout->setFileName(documents.filePath("quit.ypl"));
    // Only creates the empty file; the temporary QFile closes it at the end of the statement.
    QFile(layout->filePath).open(QIODevice::WriteOnly);
    layout->canSaveInPlace = true;
    layout->setModifiedFlag(true);

    // The layout is written while the plot its frame shows is still open,
    // and is not drawn again (with an empty frame) while the plot closes.
    QStringList savedBefore;
    // Starts as true, so the test also fails if the hook never runs.
    bool drawnDuringPlotSave = true;
    g_onSave = [&] {
        // Taken while the plot is being saved, so a "layout" entry here proves that the layout was
        // written earlier. The lists compared after the quit could not show that.
        savedBefore = documentSaves();
        drawnDuringPlotSave = layout->updatesEnabled();
    };
    const int exits = app()->exitRequests();
    app()->quitApplication(true);
    QCOMPARE(g_saves, QStringList{"plots"});
    QCOMPARE(savedBefore, QStringList{"layout"});
    QVERIFY(!drawnDuringPlotSave);
    QCOMPARE(app()->exitRequests(), exits + 1);
}

// Writes a good file, then reads it back whole, with another version number, cut short and
// missing. Both file functions return true on failure, hence the negated checks for success.
void QuitPathTest::preferencesFile()
{
    const QString path = preferencesPath();
    QVERIFY(!writePreferencesFile(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file version, then the stream header frame.
    QDataStream in(bytes);
    qint16 version = 0;
    qint32 magic = 0, length = 0;
    in >> version >> magic >> length;
    QCOMPARE(version, qint16(2));
    // Compared as unsigned, because the value does not fit in a positive qint32.
    QCOMPARE(quint32(magic), 0xAB00EF00u);
    // The text starts after 2 bytes of version, 4 of magic and 4 of length, which makes 10.
    QCOMPARE(bytes.mid(10, length), QByteArray("corvalumetry/preferences-file-binary"));
    // The 512-byte header, then the settings.
    QVERIFY(bytes.size() > 512);
    QVERIFY(!readPreferencesFile(path, true));
    QCOMPARE(prompts()->count(), 0);

    // Another version: the preferences go back to their defaults, and the
    // reader reports it when asked.
    app()->appFolders.exitSaveChoices[0] = 2;
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QDataStream writes the high byte first, so the bytes 00 03 turn version 2 into 3 while the
    // rest of the file stays valid.
    file.write(QByteArray::fromHex("0003") + bytes.mid(2));
    file.close();
    QVERIFY(readPreferencesFile(path, true));
    // The 2 set just before is back to 1, so a rejected file resets the settings instead of
    // leaving them as they were.
    QCOMPARE(app()->appFolders.exitSaveChoices[0], qint16(1));
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QVERIFY(prompts()->last().text.contains(path));

    // A truncated file fails without a report at start-up; the report comes
    // later, and only while the file is still there.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 40 bytes end inside the header text: 10 bytes come before it, so only 30 of its 36
    // characters are left.
    file.write(bytes.left(40));
    file.close();
    prompts()->clear();
    QVERIFY(readPreferencesFile(path, false));
    QCOMPARE(prompts()->count(), 0);
    app()->receiveReadPreferencesError();
    QCOMPARE(prompts()->numbers(), QVector<int>{18});
    QFile::remove(path);
    app()->receiveReadPreferencesError();
    // Still the one report from before the file was removed; the second call added none.
    QCOMPARE(prompts()->count(), 1);
    // A missing file is no error and changes nothing.
    app()->appFolders.exitSaveChoices[0] = 2;
    QVERIFY(readPreferencesFile(path, true));
    QCOMPARE(app()->appFolders.exitSaveChoices[0], qint16(2));
    QCOMPARE(prompts()->count(), 1);
}

ZP_TEST_MAIN(QuitPathTest)
#include "tst_QuitPath.moc"
