/*
 * Drives the creation and closing of windows through the application object with a main window
 * present, above all where a limit means that a new window is refused or an older one has to go.
 * Each test or data row gets a new fixture and an empty prompt record, and cleanup() requires both
 * live counts to be zero once the fixture is gone. Answers are queued before the call that asks;
 * afterwards the tests compare the prompt numbers in order, the live counts and the look-ups by
 * id. Plot windows with a scripted save are used where the outcome of saving decides what happens
 * next.
 */
#include "app/MainSubWindow.h"
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "data/DataTable.h"
#include "calc/FormulaEntry.h"
#include "datawindow/ColumnFormat.h"
#include "datawindow/DataWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/ScriptedExitPrompt.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QMdiArea>
#include <QSignalSpy>

#include <memory>

namespace {

// A plot window whose save succeeds or fails as a test says.
class ScriptedPlotWindow : public PlotWindow
{
public:
    ScriptedPlotWindow()
        : PlotWindow(PlotSettings(1), GeneralFitTable(), 1)
    {
    }
    // True means not saved, so the scripted outcome is returned inverted. The modified flag is
    // cleared only on success, while failed requests are counted too.
    bool doSave() override
    {
        ++saveRequests;
        if (saveSucceeds)
            setModifiedFlag(false);
        return !saveSucceeds;
    }
    bool saveSucceeds = true;
    int saveRequests = 0;
};

} // namespace

// Creating windows at the limits of 200 data windows and 50 plot windows,
// closing single windows and groups of them, and the tool windows.
class WindowCreationTest : public QObject
{
    Q_OBJECT

public:
    // Quitting writes the preferences: keep them out of the user's folder.
    static void initMain() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void init();
    void cleanup();

    void dataWindowLimit();
    void hiddenCopyBuildsWidgetsWhenShown();
    void plotWindowLimit_data();
    void plotWindowLimit();
    void plotWindowCopyAtTheLimit_data();
    void plotWindowCopyAtTheLimit();
    void layoutWindowDoesNotCount();
    void closeWindowOptions_data();
    void closeWindowOptions();
    void closeAllStopsAtTheFirstRefusal();
    void confirmCloseAllDataWindows_data();
    void confirmCloseAllDataWindows();
    void closeAllPlotWindowsKeepsTheScriptTemplate();
    void modifiedTestsPassOverInternalAndTemplateWindows();
    void closeVisibleWindowsWithoutSaving();
    void toolWindowsHideInsteadOfClosing();
    void toolWindowsAreNeverMaximised();
    void windowMaximisedBeforePlacementIsPlacedOnRestore();
    void layoutWindowIsMadeOnce();
    void columnFormatFollowsTheDataWindows();
    void mainWindowCloseSettlesUnsavedWork();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    // Fills up to the plot-window limit; the first window is the oldest.
    QVector<ScriptedPlotWindow *> fillPlotWindows();

    // Held by pointer so that init() can build a new main window for every data row and cleanup()
    // can destroy it before counting what is left.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void WindowCreationTest::init()
{
    prompts()->clear();
    // The preference belongs to the application object, which outlives the fixture, and several
    // tests turn it off.
    app()->askBeforeDisposingPlots = true;
    m_fixture = std::make_unique<MainWindowFixture>();
}

void WindowCreationTest::cleanup()
{
    // The fixture has to go before the counts are read, since windows a test left open are still
    // alive until then. A failed comparison returns at once and skips the last line; init() sets
    // the preference again in any case.
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
    app()->askBeforeDisposingPlots = true;
}

void WindowCreationTest::hiddenCopyBuildsWidgetsWhenShown()
{
    DataWindow *source = app()->createDataWindow(3, 50, NewWindowFlag::Shown);
    QVERIFY(source);
    // The row comes first and the column second: the copy reads this cell back as
    // column(1)->value(4).
    source->worksheet()->setCellValue(4, 1, 2.5);
    *source->postedNoteText() = QStringLiteral("kept");
    DataTable *grid = source->dataTable();
    grid->setColumnWidth(1, 140);
    grid->setRowHeight(4, 33);
    grid->selectRange(DataTableCellRange(2, 1, 6, 2));

    DataWindow *copy = app()->createDataWindowCopy(source, NewWindowFlag::ReportLimit);
    QVERIFY(copy);
    copy->setPlotDataCopy();
    // The data are there at once; the widgets are not.
    QVERIFY(!copy->hasWidgets());
    QCOMPARE(copy->worksheet()->column(1)->value(4), 2.5);
    // Until the widgets exist the copy reports just the first cell as selected. The source's range
    // is held back and appears after the first show.
    QCOMPARE(copy->worksheet()->selectionRange(), DataTableCellRange::fromCell(DataTableCell(0, 0)));

    // The first show builds the widgets and then applies the column width, row height, selection
    // and note text taken over from the source.
    copy->showTheWindow();
    QVERIFY(copy->hasWidgets());
    QVERIFY(copy->dataTable()->isVisible());
    QCOMPARE(copy->dataTable()->columnWidth(1), 140);
    QCOMPARE(copy->dataTable()->rowHeight(4), 33);
    QCOMPARE(copy->worksheet()->selectionRange(), DataTableCellRange(2, 1, 6, 2));
    QCOMPARE(copy->noteEditor()->plainText(), QStringLiteral("kept"));
    // Filling the new widgets must not look like editing: it neither marks the copy as modified
    // nor leaves anything to undo.
    QVERIFY(!copy->modified);
    QCOMPARE(copy->undoStack()->count(), 0);
}

void WindowCreationTest::dataWindowLimit()
{
    DataWindow *first = nullptr;
    // Stops two short of 200, so the internal copy becomes number 199 and the next plain window
    // number 200, both made without a message.
    while (DataWindow::liveCount < 198) {
        DataWindow *w = app()->createDataWindow(1, 1, NewWindowFlag::Hidden);
        QVERIFY(w);
        if (!first)
            first = w;
    }
    // An internal copy counts like any other.
    DataWindow *copy = app()->createDataWindowCopy(first, NewWindowFlag::ReportLimit);
    QVERIFY(copy);
    copy->setPlotDataCopy();
    QCOMPARE(DataWindow::liveCount, 199);
    QVERIFY(app()->createDataWindow(1, 1, NewWindowFlag::ReportLimit));
    QCOMPARE(DataWindow::liveCount, 200);
    QCOMPARE(prompts()->count(), 0);

    // At the limit the result is null either way; without ReportLimit the refusal stays silent.
    QCOMPARE(app()->createDataWindow(1, 1, NewWindowFlag::Hidden), nullptr);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->createDataWindow(1, 1, NewWindowFlag::ReportLimit), nullptr);
    QCOMPARE(app()->createDataWindowCopy(first, NewWindowFlag::ReportLimit), nullptr);
    // One message for the new window and one for the copy. The Hidden attempt before them added
    // nothing.
    QCOMPARE(prompts()->numbers(), QVector<int>({2, 2}));
    QCOMPARE(prompts()->last().text, QStringLiteral("Sorry, too many data windows."));

    // Closing one makes room for one.
    QVERIFY(first->closeWindow(WinSaveOption::CloseWithoutSaving));
    // The count falls as part of the close, before any deferred delete is delivered here, so the
    // place can be used again at once.
    QCOMPARE(DataWindow::liveCount, 199);
    QVERIFY(app()->createDataWindow(1, 1, NewWindowFlag::Hidden));
}

// Returns the windows in creation order, which lets the tests name the one expected to go by its
// index. They are marked as modified so that disposing of one has something to ask about.
QVector<ScriptedPlotWindow *> WindowCreationTest::fillPlotWindows()
{
    QVector<ScriptedPlotWindow *> plots;
    while (PlotWindow::liveCount < PlotWindow::MaxLive) {
        auto *w = new ScriptedPlotWindow;
        w->setModifiedFlag(true);
        app()->addWindow(w, false);
        plots << w;
    }
    return plots;
}

void WindowCreationTest::plotWindowLimit_data()
{
    QTest::addColumn<bool>("askFirst");
    QTest::addColumn<int>("answer");   // button, or -1 to close the box
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("victimClosed");
    QTest::addColumn<QVector<int>>("prompts");
    QTest::addColumn<int>("saves");

    // A new window appears exactly when the old one could be closed: after Discard, after a save
    // that worked, or unasked with the preference off. In the other rows the old window stays and
    // nothing is made.
    const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("discard") << true << discard << true << true << true << true << QVector<int>{901} << 0;
    QTest::newRow("save and saved") << true << save << true << true << true << true << QVector<int>{901} << 1;
    // Save is chosen but fails: question 901, one save request, the old window stays, and message
    // 3 follows because the caller wanted a report. The next row differs only in leaving that
    // message out.
    QTest::newRow("save not saved, reported")
        << true << save << false << true << false << false << QVector<int>{901, 3} << 1;
    QTest::newRow("save not saved, silent")
        << true << save << false << false << false << false << QVector<int>{901} << 1;
    // Cancelling and closing the box have the same effect. Neither tries a save, and neither is
    // followed by message 3 even though reporting is on.
    QTest::newRow("cancel") << true << cancel << true << true << false << false << QVector<int>{901} << 0;
    QTest::newRow("box closed") << true << -1 << true << true << false << false << QVector<int>{901} << 0;
    // Here the modified window is closed with no question and no save request, so its changes are
    // dropped.
    QTest::newRow("preference off") << false << 0 << true << true << true << true << QVector<int>{} << 0;
}

void WindowCreationTest::plotWindowLimit()
{
    QFETCH(bool, askFirst);
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, report);

    app()->askBeforeDisposingPlots = askFirst;
    const QVector<ScriptedPlotWindow *> plots = fillPlotWindows();
    // The oldest is the current plot, so the next oldest makes room.
    plots[0]->setCurrentPlot(true);
    ScriptedPlotWindow *victim = plots[1];
    victim->saveSucceeds = saveSucceeds;
    victim->setWindowName(QStringLiteral("Old plot"));
    // The id is noted before the call because the window may be closed by it, and the later
    // look-up goes by id.
    const int victimId = victim->plotWindowId;

    if (answer == -1)
        prompts()->answerByClosing();
    else if (askFirst)
        prompts()->answerWith(QMessageBox::StandardButton(answer));
    // The silent row passes Hidden in place of ReportLimit, so the failure shows only as a null
    // result.
    const NewWindowFlags flags = NewWindowFlag::Shown | (report ? NewWindowFlag::ReportLimit : NewWindowFlag::Hidden);
    PlotWindow *made = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, flags);

    // QTEST compares with the column of the given name in the current row, which is why these
    // expectations are not fetched above.
    QTEST(made != nullptr, "created");
    QTEST(!app()->hasPlotWindow(victimId), "victimClosed");
    QTEST(prompts()->numbers(), "prompts");
    QTEST(victim->saveRequests, "saves");
    if (askFirst) {
        const RecordingPromptService::Prompt question = prompts()->prompts().at(0);
        QCOMPARE(question.text, QStringLiteral("Sorry, you cannot create any more plot windows. Do you "
                                               "want to save plot \"Old plot\" before continuing?"));
        // The question belongs to the window about to be closed, and Enter chooses Save.
        QCOMPARE(question.parent, static_cast<QWidget *>(victim));
        QCOMPARE(question.defaultButton, QMessageBox::Save);
    }
    // One closed and one made leaves 50 of 50, and a refusal leaves the same 50, so the limit is
    // never passed.
    QVERIFY(PlotWindow::liveCount <= PlotWindow::MaxLive);
    QVERIFY(app()->plotWindowById(plots[0]->plotWindowId));   // the current plot stays
    if (made)
        QCOMPARE(made->plotType(), 2);
}

void WindowCreationTest::plotWindowCopyAtTheLimit_data()
{
    QTest::addColumn<bool>("askFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QVector<int>>("prompts");

    // A copy at the limit asks the same question 901 as a new window does, and with the preference
    // off it closes the next oldest window unasked.
    QTest::newRow("discard") << true << int(QMessageBox::Discard) << true << QVector<int>{901};
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << QVector<int>{901};
    QTest::newRow("preference off") << false << 0 << true << QVector<int>{};
}

void WindowCreationTest::plotWindowCopyAtTheLimit()
{
    QFETCH(bool, askFirst);
    QFETCH(int, answer);
    app()->askBeforeDisposingPlots = askFirst;
    const QVector<ScriptedPlotWindow *> plots = fillPlotWindows();
    // The source is never the one closed: the next oldest is.
    ScriptedPlotWindow *source = plots[0];
    // The source is the oldest window, so without its exemption it would be the one closed while
    // being copied.
    const int victimId = plots[1]->plotWindowId;
    if (askFirst)
        prompts()->answerWith(QMessageBox::StandardButton(answer));
    PlotWindow *copy = app()->createPlotWindowCopy(source, NewWindowFlag::Shown | NewWindowFlag::ReportLimit);
    QTEST(copy != nullptr, "created");
    QTEST(prompts()->numbers(), "prompts");
    // The two outcomes exclude each other: the next oldest window is still there exactly when no
    // copy was made.
    QCOMPARE(app()->hasPlotWindow(victimId), !copy);
    QVERIFY(app()->plotWindowById(source->plotWindowId));
    QVERIFY(PlotWindow::liveCount <= PlotWindow::MaxLive);

    // Without a source nothing is made or closed.
    prompts()->clear();
    // The number of windows is at the limit again here, yet a null source leads to message 3 alone
    // and not to question 901.
    QCOMPARE(app()->createPlotWindowCopy(static_cast<PlotWindow *>(nullptr),
                                         NewWindowFlag::Shown | NewWindowFlag::ReportLimit),
             nullptr);
    QCOMPARE(prompts()->numbers(), QVector<int>{3});
}

void WindowCreationTest::layoutWindowDoesNotCount()
{
    // Made before the plot windows. If it took a place, the loop below would stop at 49 plot
    // windows instead of 50.
    QVERIFY(app()->createNewLayoutWin(false));
    while (PlotWindow::liveCount < PlotWindow::MaxLive)
        QVERIFY(app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::ReportLimit));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->plotWindowCount(), PlotWindow::MaxLive);
    // With the preference off the oldest plot window makes room silently.
    app()->askBeforeDisposingPlots = false;
    // Asked for beforehand, since the next call closes this very window.
    const int oldest = app()->oldestClosablePlotWindowId(-1);
    QVERIFY(app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::ReportLimit));
    QVERIFY(!app()->hasPlotWindow(oldest));
    QCOMPARE(PlotWindow::liveCount, PlotWindow::MaxLive);
    QVERIFY(app()->layoutWindow());
}

void WindowCreationTest::closeWindowOptions_data()
{
    QTest::addColumn<bool>("modified");
    // Option 0 asks when the window is modified, 1 saves without asking and 2 closes without
    // saving.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("answer");   // 0 for none scripted
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QVector<int>>("prompts");

    // An untitled window's save asks for a name; the dialog is cancelled,
    // so the save fails without a word and the window stays open.
    QTest::newRow("unmodified, ask") << false << 0 << 0 << true << QVector<int>{};
    QTest::newRow("ask, discard") << true << 0 << int(QMessageBox::Discard) << true << QVector<int>{153};
    QTest::newRow("ask, cancel") << true << 0 << int(QMessageBox::Cancel) << false << QVector<int>{153};
    QTest::newRow("ask, save fails") << true << 0 << int(QMessageBox::Save) << false << QVector<int>{153};
    // The failed save keeps the window open without any recorded prompt, so the caller learns of
    // it from the return value alone.
    QTest::newRow("save without asking fails") << true << 1 << 0 << false << QVector<int>{};
    QTest::newRow("close without saving") << true << 2 << 0 << true << QVector<int>{};
}

void WindowCreationTest::closeWindowOptions()
{
    QFETCH(bool, modified);
    QFETCH(int, option);
    QFETCH(int, answer);
    QFETCH(bool, closed);

    DataWindow *w = app()->createDataWindow(3, 10, NewWindowFlag::Shown);
    w->setWindowName(QStringLiteral("Results"));
    w->setModifiedFlag(modified);
    // The guarded pointer and the id are taken before the close. Afterwards the plain pointer may
    // be used only if the window stayed open.
    const QPointer<DataWindow> watch(w);
    const int id = w->dataWindowId;
    if (answer)
        prompts()->answerWith(QMessageBox::StandardButton(answer));

    QCOMPARE(w->closeWindow(option), closed);
    QTEST(prompts()->numbers(), "prompts");
    QCOMPARE(app()->dataWindowById(id) == nullptr, closed);
    QCOMPARE(DataWindow::liveCount, closed ? 0 : 1);
    // Rows without a question have no prompt to look at, so the text is compared only when 153 was
    // asked.
    if (prompts()->count() && prompts()->prompts().at(0).number == 153)
        QCOMPARE(prompts()->prompts().at(0).text, QStringLiteral("Save changes in \"Results\" before closing?"));
    if (!closed)
        QCOMPARE(w->closeOption, 0);   // a refused close takes its option back
    // The window is unknown to the application as soon as it closes, but the object itself goes
    // with its frame only when the deferred deletes are delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(watch), !closed);   // the frame takes its window with it
}

void WindowCreationTest::closeAllStopsAtTheFirstRefusal()
{
    QVector<DataWindow *> w;
    for (int i = 0; i < 4; ++i)
        w << app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    w[3]->setModifiedFlag(true);   // top: discarded
    w[1]->setModifiedFlag(true);   // refuses
    prompts()->answerWith(QMessageBox::Discard);
    prompts()->answerWith(QMessageBox::Cancel);

    // The walk runs from the front window down: w[3] asks and is discarded, w[2] closes unasked,
    // w[1] is cancelled and w[0] is never reached. Windows closed before the refusal stay closed,
    // which leaves two of the four.
    QVERIFY(!app()->closeAllDataWindows(WinSaveOption::AskWhenModified));
    QCOMPARE(prompts()->numbers(), QVector<int>({153, 153}));
    QCOMPARE(app()->dataWindowById(w[3]->dataWindowId), nullptr);
    QCOMPARE(app()->dataWindowById(w[2]->dataWindowId), nullptr);
    QCOMPARE(app()->dataWindowById(w[1]->dataWindowId), w[1]);
    QCOMPARE(app()->dataWindowById(w[0]->dataWindowId), w[0]);
    QCOMPARE(DataWindow::liveCount, 2);

    // Without questions the rest closes.
    QVERIFY(app()->closeAllDataWindows(WinSaveOption::CloseWithoutSaving));
    QCOMPARE(DataWindow::liveCount, 0);
    QVERIFY(app()->dataWindowStack.isEmpty());
}

void WindowCreationTest::confirmCloseAllDataWindows_data()
{
    QTest::addColumn<bool>("anyModified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QVector<int>>("prompts");
    QTest::addColumn<int>("left");   // data windows still open, the internal one included

    // Three ordinary windows and one internal one are open. Cancel leaves all 4, and the other
    // rows leave 1, because the internal window stays.
    QTest::newRow("nothing modified") << false << 0 << true << QVector<int>{} << 1;
    QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << QVector<int>{154} << 4;
    QTest::newRow("discard") << true << int(QMessageBox::Discard) << true << QVector<int>{154} << 1;
    // Each modified window then asks for itself; this one is discarded.
    QTest::newRow("save") << true << int(QMessageBox::Save) << true << QVector<int>{154, 153} << 1;
}

void WindowCreationTest::confirmCloseAllDataWindows()
{
    QFETCH(bool, anyModified);
    QFETCH(int, answer);
    QVector<DataWindow *> w;
    for (int i = 0; i < 4; ++i)
        w << app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    w[0]->setPlotDataCopy();
    w[0]->setModifiedFlag(true);   // an internal window neither counts nor closes
    // With the internal window passed over, w[2] is the only one whose changes can raise a
    // question.
    w[2]->setModifiedFlag(anyModified);
    if (answer) {
        // The first answer is for the joint question 154. The second is needed only after Save,
        // when w[2] asks its own question 153.
        prompts()->answerWith(QMessageBox::StandardButton(answer));
        prompts()->answerWith(QMessageBox::Discard);
    }
    QTEST(app()->confirmCloseAllDataWindows(), "result");
    QTEST(prompts()->numbers(), "prompts");
    QTEST(DataWindow::liveCount, "left");
    QCOMPARE(app()->dataWindowById(w[0]->dataWindowId), w[0]);
}

void WindowCreationTest::closeAllPlotWindowsKeepsTheScriptTemplate()
{
    QVector<PlotWindow *> p;
    for (int i = 0; i < 3; ++i)
        p << app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    app()->createNewPlotScriptWin(false);
    // Being the script's template exempts p[1] twice: its changes do not count as unsaved work,
    // and closing the group leaves it open.
    app()->plotScriptWindow()->setTemplateWindowId(p[1]->plotWindowId);
    p[1]->setModifiedFlag(true);
    QVERIFY(!app()->anyPlotWindowModified());
    QVERIFY(app()->confirmCloseAllPlotWindows());
    QCOMPARE(prompts()->count(), 0);
    // p[0] and p[2] are unmodified and close without a question, so of three windows only the
    // template remains.
    QCOMPARE(PlotWindow::liveCount, 1);
    QCOMPARE(app()->plotWindowById(p[1]->plotWindowId), p[1]);

    // Cancel closes nothing.
    PlotWindow *q = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    q->setModifiedFlag(true);
    prompts()->answerWith(QMessageBox::Cancel);
    // Unlike the template, q does count, so question 155 appears. Cancelling it leaves both q and
    // the template open.
    QVERIFY(!app()->confirmCloseAllPlotWindows());
    QCOMPARE(prompts()->numbers(), QVector<int>{155});
    QCOMPARE(PlotWindow::liveCount, 2);
}

void WindowCreationTest::modifiedTestsPassOverInternalAndTemplateWindows()
{
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    d->setPlotDataCopy();
    d->setModifiedFlag(true);
    // The only modified data window so far is an internal one, so the answer is still no.
    QVERIFY(!app()->anyDataWindowModified());
    DataWindow *e = app()->createDataWindow(2, 10, NewWindowFlag::Hidden);
    e->setModifiedFlag(true);   // hidden windows count
    QVERIFY(app()->anyDataWindowModified());

    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    p->setModifiedFlag(true);
    QVERIFY(app()->anyPlotWindowModified());
    app()->createNewPlotScriptWin(false);
    // The same window, with its flag still set, stops counting as soon as it becomes the template.
    app()->plotScriptWindow()->setTemplateWindowId(p->plotWindowId);
    QVERIFY(!app()->anyPlotWindowModified());
}

void WindowCreationTest::closeVisibleWindowsWithoutSaving()
{
    DataWindow *hidden = app()->createDataWindow(2, 10, NewWindowFlag::Hidden);
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    a->setModifiedFlag(true);
    b->setModifiedFlag(true);
    // Visibility decides here, not the modified flag: a and b go without a question although both
    // have changes, and the hidden window stays.
    app()->closeVisibleWindowsWithoutSaving();
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(DataWindow::liveCount, 1);
    QCOMPARE(app()->dataWindowById(hidden->dataWindowId), hidden);

    // A window that will not close stops the walk.
    DataWindow *c = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    auto *stubborn = new StubWindow(WindowKind::Plot);
    stubborn->allowClose = false;
    // Added after c, so the walk meets it first. Its refusal ends the walk, and c stays open
    // although it would have closed.
    app()->addWindow(stubborn, true);
    app()->closeVisibleWindowsWithoutSaving();
    QCOMPARE(prompts()->numbers(), QVector<int>{-1});   // the base doClose says so
    QCOMPARE(app()->dataWindowById(c->dataWindowId), c);
}

void WindowCreationTest::toolWindowsHideInsteadOfClosing()
{
    app()->showHideFormulaEntry(true);
    FormulaEntry *formula = app()->formulaEntry();
    QVERIFY(formula && formula->isVisible());
    QSignalSpy hiding(formula, &FormulaEntry::aboutToHide);
    // close() returns false because the frame turns down the close and hides instead. The signal
    // gives listeners one notice before that happens.
    QVERIFY(!app()->formulaEntryRef->close());
    QCOMPARE(hiding.count(), 1);
    QVERIFY(!formula->isVisible());
    app()->showHideFormulaEntry(true);
    QCOMPARE(app()->formulaEntry(), formula);   // the same window again

    app()->createNewPlotScriptWin(true);
    PlotScriptWindow *script = app()->plotScriptWindow();
    QVERIFY(script && script->isVisible());
    QVERIFY(!app()->plotScriptRef->close());
    // The script window follows the same rule as the formula entry: the close is refused, the
    // window disappears, and showing it again finds the same object.
    QVERIFY(!script->isVisible());
    app()->showHidePlotScriptWindow(true);
    QVERIFY(script->isVisible());

    // A maximised front window is restored before a tool window shows.
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    maximizeWindowFrame(d);
    QVERIFY(isWindowMaximized(d));
    // Showing a tool window is enough to take the data window out of its maximised state, with no
    // separate restore call.
    app()->showHideClipboardWindow(true);
    QVERIFY(!isWindowMaximized(d));
}

void WindowCreationTest::toolWindowsAreNeverMaximised()
{
    app()->showHideFormulaEntry(true);
    FormulaEntry *formula = app()->formulaEntry();
    maximizeWindowFrame(formula);
    // The request is ignored without an error, so callers need not check the kind of window first.
    QVERIFY(!isWindowMaximized(formula));

    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    maximizeWindowFrame(d);
    // A data window in the same main window does maximise, which shows that the refusal above
    // depends on the window and not on the setup.
    QVERIFY(isWindowMaximized(d));
}

void WindowCreationTest::windowMaximisedBeforePlacementIsPlacedOnRestore()
{
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(!d->positionPending);   // placed on its first show
    // Maximised while its placement is still to come: placed on restore.
    d->positionPending = true;
    maximizeWindowFrame(d);
    // Maximising alone does not place the window. The flag has to survive it, or
    // showWindowNormal() would not know that a placement is still due.
    QVERIFY(d->positionPending);
    showWindowNormal(d);
    QVERIFY(!d->positionPending);
}

void WindowCreationTest::layoutWindowIsMadeOnce()
{
    LayoutWindow *layout = app()->createNewLayoutWin(true);
    QVERIFY(layout && layout->isVisible());
    // A file name and a change give the later reset something to clear; the change also makes the
    // next creation call ask.
    layout->setFileName(QStringLiteral("/tmp/page.ypl"));
    layout->setModifiedFlag(true);
    prompts()->answerWith(QMessageBox::Cancel);
    // Null here means that the user kept the current page, not that no layout window exists: it is
    // still there with its changes.
    QCOMPARE(app()->createNewLayoutWin(true), nullptr);
    QVERIFY(layout->modified);
    prompts()->answerWith(QMessageBox::Discard);
    // After Discard the existing window is emptied and handed back, so pointers to it stay valid
    // and no second layout window is made.
    QCOMPARE(app()->createNewLayoutWin(false), layout);
    QVERIFY(!layout->modified);
    QVERIFY(!layout->hasFile);
    QVERIFY(layout->isVisible());   // not hidden when show is false
    // Closing it only hides it.
    QVERIFY(!app()->layoutRef->close());
    QVERIFY(!layout->isVisible());
    // The application still refers to the hidden window, so it can be shown again without being
    // rebuilt.
    QCOMPARE(app()->layoutWindow(), layout);
}

void WindowCreationTest::columnFormatFollowsTheDataWindows()
{
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    auto *columnFormat = new ColumnFormat;
    app()->addWindow(columnFormat, false);
    QCOMPARE(app()->columnFormatWindow(), columnFormat);
    // Showing and hiding act on the frame, so the visibility checks look at the frame and not at
    // the window inside it.
    QWidget *frame = app()->columnFormatRef;

    // Not asked for by the user: stays hidden.
    app()->updateColumnFormatWindow(true);
    QVERIFY(frame->isHidden());
    // The window shows only when this flag and the argument are both true. With the flag off, true
    // left it hidden; with the flag on, the argument decides.
    columnFormat->menuChecked = true;
    app()->updateColumnFormatWindow(true);
    QVERIFY(frame->isVisible());
    app()->updateColumnFormatWindow(false);
    QVERIFY(!frame->isVisible());

    // A plot window in front hides it; a data window brings it back.
    app()->updateColumnFormatWindow(true);
    // Nothing calls updateColumnFormatWindow() from here on: the change of the active window alone
    // hides the frame and later shows it again.
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QCOMPARE(app()->activeWindowKind(), WindowKind::Plot);
    QVERIFY(!frame->isVisible());
    app()->raiseDocumentWindow(d);
    QVERIFY(frame->isVisible());
    QCOMPARE(app()->menuKind, WindowKind::Data);
    Q_UNUSED(p);

    // Deleting the frame directly also clears the application's reference, so a later look finds
    // null and not a stale pointer.
    delete frame;
    QVERIFY(!app()->columnFormatRef);
}

void WindowCreationTest::mainWindowCloseSettlesUnsavedWork()
{
    ScriptedExitPrompt *exitPrompt = ScriptedExitPrompt::install();
    // The exit count belongs to the application object and may already be above zero, so the test
    // checks for one more than at the start.
    const int exits = app()->exitRequests();
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    d->setModifiedFlag(true);
    // A tool window normally turns down close() and hides, so one is left open here to show that
    // it does not keep the main window from closing.
    app()->showHideFormulaEntry(true);
    // Cancelling the Exit dialog keeps everything open.
    exitPrompt->answerWith(ScriptedExitPrompt::Answer::Cancel);
    // The cancelled dialog turns down the main window's close event. The quitting flag must stay
    // off as well, since the program goes on.
    QVERIFY(!m_fixture->window()->close());
    QVERIFY(m_fixture->window()->isVisible());
    QCOMPARE(app()->dataWindowById(d->dataWindowId), d);
    QVERIFY(!app()->quitting);

    // "None" closes the data window without saving and ends the program.
    exitPrompt->answerWith(ScriptedExitPrompt::Answer::None);
    QVERIFY(m_fixture->window()->close());
    QCOMPARE(DataWindow::liveCount, 0);
    // One dialog for each attempt to close. The data window adds no question 153 of its own,
    // because the answer None already covers it.
    QCOMPARE(exitPrompt->count(), 2);
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(app()->exitRequests(), exits + 1);
    // The application object lives on after the test, and cleanup() resets neither the quitting
    // flag nor the exit prompt, so both are put back here.
    app()->quitting = false;
    app()->setExitPrompt(nullptr);
}

ZP_TEST_MAIN(WindowCreationTest)
#include "tst_WindowCreation.moc"
