/*
 * Checks that menu actions, tool bar buttons and shortcut keys reach the intended window with the
 * intended argument. Most tests put stub windows into the application, trigger a command by number
 * or key, and compare the text the stubs recorded; the others use real data and plot windows and
 * look at their state, undo stack or dialogs. Each test gets a fresh main window fixture, while
 * the application and the prompt recorder are shared, so init() clears the recorder and cleanup()
 * checks that no data or plot window is left alive.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/Anova.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "objects/BoxObject.h"
#include "plot/Plot.h"
#include "plot/PlotInteractionCodes.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QUndoGroup>
#include <QUndoStack>

#include <memory>

namespace {

// A window of any kind that records which operation a command reached.
class RoutingWindow : public StubWindow
{
    Q_OBJECT
public:
    using StubWindow::StubWindow;

    // Calls in the order they came, with bool arguments written as 0 or 1, so a titled copy reads
    // "doCopy(1)".
    QStringList calls;

public slots:
    // Only records and answers false; nothing is closed, so the window is still there for the test
    // to inspect.
    bool doClose(bool withoutSaving) override
    {
        calls << QStringLiteral("doClose(%1)").arg(withoutSaving);
        return false;
    }
    // The comma operator records the call first and then yields false as the return value, since
    // record() returns nothing.
    bool doSave() override { return record(QStringLiteral("doSave")), false; }
    bool doSaveAs() override { return record(QStringLiteral("doSaveAs")), false; }
    void doPageSetup() override { record(QStringLiteral("doPageSetup")); }
    void doPrint() override { record(QStringLiteral("doPrint")); }
    void doEditorAreaUndo() override { record(QStringLiteral("doEditorAreaUndo")); }
    void doEditorAreaRedo() override { record(QStringLiteral("doEditorAreaRedo")); }
    void doUndo() override { record(QStringLiteral("doUndo")); }
    void doRedo() override { record(QStringLiteral("doRedo")); }
    void doCut(bool titles) override { calls << QStringLiteral("doCut(%1)").arg(titles); }
    void doCopy(bool titles) override { calls << QStringLiteral("doCopy(%1)").arg(titles); }
    void doPaste(bool titles) override { calls << QStringLiteral("doPaste(%1)").arg(titles); }
    void doClear(bool titles) override { calls << QStringLiteral("doClear(%1)").arg(titles); }
    void doFind(bool again) override { calls << QStringLiteral("doFind(%1)").arg(again); }
    void doSelectAll() override { record(QStringLiteral("doSelectAll")); }
    // The name is part of the record, so "doRename()" means that the command passed an empty name.
    void doRename(QString newName) override { calls << QStringLiteral("doRename(%1)").arg(newName); }

private:
    void record(const QString &call) { calls << call; }
};

} // namespace

// The File, Edit and Windows commands reach the operation of the right
// window with the right argument, and do nothing without a target.
class CommandRoutingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandReachesTheFrontWindow_data();
    void commandReachesTheFrontWindow();
    void withoutAnyWindowNothingHappens();
    void floatingToolWindowsAndHiddenWindowsAreNoTarget();
    void toolBarButtons_data();
    void toolBarButtons();
    void newMakesADataWindow();
    void closeAllDataAsksAboutModifiedWindows();
    void toolWindowsShowFromTheWindowsMenu();
    void hideAndShowAllPlots();
    void keysReachTheFrontWindow_data();
    void keysReachTheFrontWindow();
    void undoKeysReachTheActiveUndoStack();
    void undoButtonEndsThePlotShapeFirst();
    void analysesOfVarianceOpenOverTheFrontDataWindow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    RoutingWindow *addWindow(int kind, const QString &name);

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void CommandRoutingTest::init()
{
    // The recorder outlives the single test, so earlier prompts are dropped to make count() start
    // from 0.
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void CommandRoutingTest::cleanup()
{
    // The fixture has to go before the counts are read, as its windows go with it. A window that
    // survives then fails the test that made it, not a later one.
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

// Adds a recording stub of the given kind to the application. A window added later comes in front
// of the earlier ones, which the tests rely on when they build a stack.
RoutingWindow *CommandRoutingTest::addWindow(int kind, const QString &name)
{
    auto *w = new RoutingWindow(kind, name);
    app()->addWindow(w, true);
    return w;
}

void CommandRoutingTest::commandReachesTheFrontWindow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");

    // Each row gives an action number, the kind of the front window and the record expected from
    // it. An empty record means the command must leave that window alone. The row names tell the
    // kinds apart: 0 is data, 1 plot, 2 layout, 3 formula entry and 6 clipboard.
    QTest::newRow("Close") << 8 << 0 << "doClose(0)";
    QTest::newRow("Close/NoSave") << 9 << 0 << "doClose(1)";
    QTest::newRow("Save") << 10 << 1 << "doSave";
    QTest::newRow("Save As") << 11 << 5 << "doSaveAs";
    QTest::newRow("Page Setup") << 15 << 2 << "doPageSetup";
    QTest::newRow("Print") << 17 << 0 << "doPrint";
    QTest::newRow("editor Undo") << 30 << 3 << "doEditorAreaUndo";
    QTest::newRow("editor Redo") << 31 << 4 << "doEditorAreaRedo";
    QTest::newRow("Cut") << 32 << 1 << "doCut(0)";
    QTest::newRow("Cut w/Titles, data") << 33 << 0 << "doCut(1)";
    // The titled Cut, Copy and Paste act on a data window only, so other kinds expect no call.
    // Clear w/Titles differs: it reaches a plot window as well.
    QTest::newRow("Cut w/Titles, plot") << 33 << 1 << "";
    QTest::newRow("Copy") << 34 << 2 << "doCopy(0)";
    QTest::newRow("Copy w/Titles, data") << 35 << 0 << "doCopy(1)";
    QTest::newRow("Copy w/Titles, plot") << 35 << 1 << "";
    QTest::newRow("Paste") << 36 << 3 << "doPaste(0)";
    QTest::newRow("Paste w/Titles, data") << 37 << 0 << "doPaste(1)";
    QTest::newRow("Paste w/Titles, formula entry") << 37 << 3 << "";
    QTest::newRow("Clear") << 38 << 0 << "doClear(0)";
    QTest::newRow("Clear w/Titles, data") << 39 << 0 << "doClear(1)";
    QTest::newRow("Clear w/Titles, plot") << 39 << 1 << "doClear(1)";
    QTest::newRow("Find") << 41 << 0 << "doFind(0)";
    QTest::newRow("Find Again") << 42 << 4 << "doFind(1)";
    QTest::newRow("Select All") << 43 << 5 << "doSelectAll";
    QTest::newRow("Rename, data") << 181 << 0 << "doRename()";
    QTest::newRow("Rename, layout") << 181 << 2 << "doRename()";
    // Rename reaches data and layout windows, but not the formula entry or the clipboard.
    QTest::newRow("Rename, formula entry") << 181 << 3 << "";
    QTest::newRow("Rename, clipboard") << 181 << 6 << "";
}

void CommandRoutingTest::commandReachesTheFrontWindow()
{
    QFETCH(int, action);
    QFETCH(int, kind);
    QFETCH(QString, expected);

    // The window behind is of another kind: a plot behind a data window, otherwise a data window.
    // For "Cut w/Titles, plot" the one behind could take the command, so its empty record shows
    // that a refused command does not fall through to the next window.
    RoutingWindow *behind = addWindow(kind == 0 ? 1 : 0, QStringLiteral("Behind"));
    RoutingWindow *front = addWindow(kind, QStringLiteral("Front"));
    // Makes sure the stub really is the front window, or an empty record below would prove
    // nothing.
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools),
             front);

    QAction *a = app()->action(action);
    QVERIFY(a);
    // Hidden entries (the editor undo, the titled variants) still run when
    // triggered, as their keys do while the Edit menu shows them.
    a->trigger();
    QCOMPARE(front->calls.join(QLatin1Char(' ')), expected);
    QVERIFY(behind->calls.isEmpty());
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::withoutAnyWindowNothingHappens()
{
    // New (5) is left out because it makes a window without needing a target. The other commands
    // must neither ask anything nor add to the window list.
    for (int id : {8, 9, 10, 11, 15, 17, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 176, 177, 192, 193})
        app()->action(id)->trigger();
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(app()->windowList.isEmpty());
}

void CommandRoutingTest::floatingToolWindowsAndHiddenWindowsAreNoTarget()
{
    RoutingWindow *data = addWindow(WindowKind::Data, QStringLiteral("D"));
    // Added after the data window and then hidden, so it would be the target if only the order
    // counted.
    RoutingWindow *hidden = addWindow(WindowKind::Plot, QStringLiteral("P"));
    app()->hideWindow(hidden);
    RoutingWindow *history = addWindow(WindowKind::UndoHistory, QStringLiteral("H"));
    // The history window is last in the list, the place of the front window. That the commands
    // pass it over is therefore due to its kind and not to its position.
    QCOMPARE(app()->windowList.last().data(), app()->subWindowFor(history));

    app()->action(34)->trigger();
    app()->action(35)->trigger();
    // Both copies land on the data window, the titled one too, which shows that the kind is judged
    // on the window found and not on the history window above it.
    QCOMPARE(data->calls.join(QLatin1Char(' ')), QStringLiteral("doCopy(0) doCopy(1)"));
    QVERIFY(hidden->calls.isEmpty());
    QVERIFY(history->calls.isEmpty());
}

void CommandRoutingTest::toolBarButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("expected");
    // Buttons have their own numbering: Save is button 3 but action 10. Undo and Redo here call
    // doUndo and doRedo, while menu actions 30 and 31 call the editor area's versions.
    QTest::newRow("Save") << 3 << "doSave";
    QTest::newRow("Print") << 4 << "doPrint";
    QTest::newRow("Cut") << 6 << "doCut(0)";
    QTest::newRow("Copy") << 7 << "doCopy(0)";
    QTest::newRow("Paste") << 8 << "doPaste(0)";
    QTest::newRow("Clear") << 9 << "doClear(0)";
    QTest::newRow("Find") << 10 << "doFind(0)";
    QTest::newRow("Find Again") << 11 << "doFind(1)";
    QTest::newRow("Undo") << 13 << "doUndo";
    QTest::newRow("Redo") << 14 << "doRedo";
}

void CommandRoutingTest::toolBarButtons()
{
    QFETCH(int, button);
    QFETCH(QString, expected);
    RoutingWindow *w = addWindow(WindowKind::Data, QStringLiteral("D"));
    m_fixture->window()->toolButton(button)->trigger();
    QCOMPARE(w->calls.join(QLatin1Char(' ')), expected);
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::newMakesADataWindow()
{
    // One window from the menu and one from the tool bar, hence two alive. The size checked below
    // is that of the front one.
    app()->action(5)->trigger();
    m_fixture->window()->toolButton(1)->trigger();
    QCOMPARE(DataWindow::liveCount, 2);
    auto *front = qobject_cast<DataWindow *>(
        app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools));
    QVERIFY(front);
    QCOMPARE(front->worksheet()->columnCount(), 10);
    QCOMPARE(front->worksheet()->rowCount(), 100);
    QVERIFY(front->isVisible());
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::analysesOfVarianceOpenOverTheFrontDataWindow()
{
    // The two windows differ in their number of columns, 2 and 4, so the dialog's column list
    // tells which window it was filled from.
    DataWindow *behind = app()->createDataWindow(2, 5, NewWindowFlag::Shown);
    DataWindow *front = app()->createDataWindow(4, 5, NewWindowFlag::Shown);
    QVERIFY(behind && front);
    QStringList seen;
    SmallDialogRunner::setRunner([&](QDialog &d) {
        auto *anova = qobject_cast<Anova *>(&d);
        // A dialog of another class is listed by its object name, so a failed comparison shows
        // what opened instead.
        seen << (anova ? anova->windowTitle() : d.objectName());
        // The front window's four columns, not the two behind.
        auto *columns = d.findChild<QListWidget *>(QStringLiteral("varGroupList"));
        // Problems are added to the list because QVERIFY cannot be used here: its bare return does
        // not fit a lambda that returns int. One extra entry makes the final comparison fail.
        if (d.parentWidget() != front || !columns || columns->count() != 4)
            seen << QStringLiteral("not over the front window");
        d.reject();
        return d.result();
    });
    for (int id : {119, 121, 122})
        app()->action(id)->trigger();
    // Cleared before the checks, since a failing QCOMPARE returns at once and would leave a
    // callback that refers to this function's locals.
    SmallDialogRunner::setRunner({});
    QCOMPARE(seen, QStringList({"ANOVA", "Kruskal-Wallis", "Friedman Test"}));
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::closeAllDataAsksAboutModifiedWindows()
{
    DataWindow *a = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    DataWindow *b = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // Only the second window is modified, so one prompt is expected. Cancel must keep both
    // windows, including the unmodified one that needed no question.
    b->setModifiedFlag(true);
    prompts()->answerWith(QMessageBox::Cancel);
    app()->action(179)->trigger();
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 154);
    QCOMPARE(DataWindow::liveCount, 2);

    b->setModifiedFlag(false);
    app()->action(179)->trigger();
    // Still 1, the prompt from the first round: unmodified windows close without asking.
    QCOMPARE(prompts()->count(), 1);
    // Closed windows are deleted through a deferred delete event, which is delivered here by hand
    // so that the live count can reach 0.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
    Q_UNUSED(a);
}

void CommandRoutingTest::toolWindowsShowFromTheWindowsMenu()
{
    app()->action(173)->trigger();   // Formula Entry
    app()->action(172)->trigger();   // Macro Calculator
    app()->action(171)->trigger();   // Clipboard
    QVERIFY(app()->formulaEntryRef && app()->formulaEntryRef->isVisible());
    QVERIFY(app()->macroCalculatorRef && app()->macroCalculatorRef->isVisible());
    QVERIFY(app()->clipboardRef && app()->clipboardRef->isVisible());
    // History toggles with its check mark.
    QAction *history = app()->action(175);
    // The window starts hidden, so the first trigger shows it and sets the check mark, and the
    // second reverses both. After hiding, the reference still points to the window.
    history->trigger();
    QVERIFY(app()->undoViewRef && app()->undoViewRef->isVisible());
    QVERIFY(history->isChecked());
    history->trigger();
    QVERIFY(!app()->undoViewRef->isVisible());
    QVERIFY(!history->isChecked());
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::hideAndShowAllPlots()
{
    RoutingWindow *data = addWindow(WindowKind::Data, QStringLiteral("D"));
    // Both plots come in front of the data window, so hiding them must change the front window.
    PlotWindow *p1 = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    PlotWindow *p2 = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    QVERIFY(p1 && p2);
    app()->action(177)->trigger();   // Hide All Plots
    QVERIFY(!app()->isWindowFrameVisible(p1));
    QVERIFY(!app()->isWindowFrameVisible(p2));
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools),
             data);
    // The main window's active subwindow has to follow too, not just the application's own search.
    QCOMPARE(m_fixture->window()->activeSubWindow(), app()->subWindowFor(data));
    app()->action(176)->trigger();   // Show All Plots
    QVERIFY(app()->isWindowFrameVisible(p1));
    QVERIFY(app()->isWindowFrameVisible(p2));
}

namespace {

// Lends the application's menu bar to the test's main window, as the
// program's start-up sets it, and takes it back before the window goes.
class LentMenuBar
{
public:
    explicit LentMenuBar(MainWindow *window)
    {
        QMenuBar *bar = ZPApplication::instance()->menuBar;
        // The main window must show the bar and be active before keys are sent, because the
        // shortcuts of the bar's actions work only in an active window. A timeout only warns; the
        // test's own comparison then decides.
        window->setMenuBar(bar);
        // The bar shows itself once the event loop has run.
        if (!QTest::qWaitFor([bar] { return bar->isVisible(); }))
            qWarning("the menu bar was not shown");
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the main window did not become active");
    }
    // QMainWindow owns its menu bar and would delete it along with itself, but the application
    // still needs it for later tests. As a local of the test function, this object ends before
    // cleanup() resets the fixture.
    ~LentMenuBar() { ZPApplication::instance()->menuBar->setParent(nullptr); }
};

} // namespace

void CommandRoutingTest::keysReachTheFrontWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    // Key and modifiers travel as int because the columns have that type; the test turns them back
    // into Qt types.
    const int ctrl = int(Qt::ControlModifier);
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << "doCut(0)";
    QTest::newRow("Ctrl+Shift+X") << int(Qt::Key_X) << ctrlShift << "doCut(1)";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "doCopy(0)";
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << ctrlShift << "doCopy(1)";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << "doPaste(0)";
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << "doClear(0)";
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "doSelectAll";
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << ctrlShift << "doFind(0)";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << "doSave";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << "doPrint";
    QTest::newRow("Ctrl+Shift+W") << int(Qt::Key_W) << ctrlShift << "doClose(1)";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "doRename()";
}

void CommandRoutingTest::keysReachTheFrontWindow()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    RoutingWindow *w = addWindow(WindowKind::Data, QStringLiteral("D"));
    // The titled entries are not shown for every kind of window, and the shortcut of a hidden
    // action does not fire. The menus are therefore set for a data window before any key is sent.
    app()->setMenusForWindowKind(WindowKind::Data);
    LentMenuBar lent(m_fixture->window());
    QTest::keyClick(m_fixture->window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->calls.join(QLatin1Char(' ')), expected);
    QCOMPARE(prompts()->count(), 0);
}

void CommandRoutingTest::undoKeysReachTheActiveUndoStack()
{
    RoutingWindow *w = addWindow(WindowKind::Data, QStringLiteral("D"));
    app()->setMenusForWindowKind(WindowKind::Data);
    QUndoStack stack;
    app()->undoGroup->addStack(&stack);
    app()->undoGroup->setActiveStack(&stack);
    // Two pushes put the index at 2. The keys must then take it to 1, to 0 and, with Shift, back
    // to 1; a key that acted twice would miss one of these values.
    stack.push(new QUndoCommand(QStringLiteral("Typing")));
    stack.push(new QUndoCommand(QStringLiteral("More typing")));
    LentMenuBar lent(m_fixture->window());
    // One step a key.
    QTest::keyClick(m_fixture->window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stack.index(), 1);
    QTest::keyClick(m_fixture->window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stack.index(), 0);
    QTest::keyClick(m_fixture->window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stack.index(), 1);
    // The undo group's entries act, not the window's editor undo.
    QVERIFY(w->calls.isEmpty());
    // The stack is a local, so it leaves the application's group before it is destroyed.
    app()->undoGroup->removeStack(&stack);
}

// The tool bar's Undo on a plot window drawing a polygon: the polygon is
// committed and undone, and the next Undo brings back an item deleted
// before it, whose slot the polygon held.
void CommandRoutingTest::undoButtonEndsThePlotShapeFirst()
{
    PlotWindow *window = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QVERIFY(window);
    Plot &plot = *window->plot();
    // The returned number is the item's order slot, by which the test follows the box from here
    // on.
    const int box = plot.items.addObjectItem(
        PlotObject(new BoxObject(plot.mapPageToPlotRect(QRectF(200, 50, 40, 30)), ObjectAttributes())),
        PlotItemList::kRoot, -1, -1, false);
    // Adding the box is not to count as a step, so the deletion below becomes the first one on the
    // stack.
    window->clearUndoStack();
    plot.selectItem(box, false);
    plot.deleteSelection();
    QVERIFY(!plot.items.isOrderSlotUsed(box));
    const QPointF from = plot.mapPageToWidgetPoint(QPointF(100, 300));
    const QPointF to = plot.mapPageToWidgetPoint(QPointF(160, 300));
    // The deletion freed the slot and the new polygon takes that same number, so undoing the
    // deletion needs the polygon out of the way first.
    QCOMPARE(plot.beginNewShape(from, PlotShapeCode::Polygon, -1), box);
    plot.stepNewShape(to, PlotShapeCode::Polygon, PlotDragGeometry::Keys(), false);
    // Pressed while the polygon is still being drawn. Committing it makes step 2 after the
    // deletion, and undoing it moves the index back to 1, so the count is 2 and the index 1.
    m_fixture->window()->toolButton(13)->trigger();
    QCOMPARE(plot.mouseState, int(PlotMouseState::Idle));
    QCOMPARE(plot.newShapeItem, -1);
    QCOMPARE(window->undoStack()->count(), 2);
    QCOMPARE(window->undoStack()->index(), 1);
    // Undoes the deletion: the index goes to 0 and the box is back in its old slot.
    m_fixture->window()->toolButton(13)->trigger();
    QVERIFY(plot.items.isOrderSlotUsed(box));
    QCOMPARE(plot.items.itemKind(box), int(AbstractPObject::Box));
    // Redo ends a shape the same way: the polygon kept takes the place of
    // the steps undone, so nothing is left to redo.
    QVERIFY(plot.beginNewShape(from, PlotShapeCode::Polygon, -1) >= 0);
    plot.stepNewShape(to, PlotShapeCode::Polygon, PlotDragGeometry::Keys(), false);
    m_fixture->window()->toolButton(14)->trigger();
    QCOMPARE(plot.mouseState, int(PlotMouseState::Idle));
    // Pushing the polygon at index 0 discards the two undone steps, leaving one step with the
    // index at 1.
    QCOMPARE(window->undoStack()->count(), 1);
    QCOMPARE(window->undoStack()->index(), 1);
    QVERIFY(!window->undoStack()->canRedo());
    QCOMPARE(plot.items.itemKind(box), int(AbstractPObject::Box));
    QCOMPARE(prompts()->count(), 0);
    // With the flag cleared, closing the window asks nothing about saving.
    window->setModifiedFlag(false);
    window->close();
}

ZP_TEST_MAIN(CommandRoutingTest)
#include "tst_CommandRouting.moc"
