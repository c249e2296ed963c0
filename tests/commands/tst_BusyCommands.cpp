// Menu commands while a long operation runs over a data window: those that
// would close or change data windows are refused, the rest still run, and
// the operation stops when its window goes away underneath it.
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "commands/BusyCommandGate.h"
#include "data/DataTable.h"
#include "data/DataTableCellRange.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowOperation.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>

#include <memory>

class BusyCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsWhileRunning_data();
    void commandsWhileRunning();
    void undoHasNoStackWhileRunning();
    void toolBarButtonsAreGatedToo();
    void operationStopsWhenItsWindowGoes();
    void operationWithoutWindow();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // A data window with values in its first column and a range selected.
    DataWindow *filledWindow();

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void BusyCommandsTest::init()
{
    RecordingPromptService::installed()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void BusyCommandsTest::cleanup()
{
    app()->setBusy(false);
    app()->clearAbort();
    m_fixture.reset();
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

DataWindow *BusyCommandsTest::filledWindow()
{
    DataWindow *w = app()->createDataWindow(3, 20, NewWindowFlag::Shown);
    for (int row = 0; row < 5; ++row)
        w->pushCellDataChange(row, 0, row + 0.5, true);
    w->dataTable()->selectRange(DataTableCellRange(0, 0, 3, 1));
    w->setActiveUndoStack();
    // Closing asks nothing.
    w->setModifiedFlag(false);
    return w;
}

void BusyCommandsTest::commandsWhileRunning_data()
{
    QTest::addColumn<int>("action");
    // What the command does when nothing runs: 1 closes the window, 2
    // changes its data, 0 neither.
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("stopsTheOperation");

    QTest::newRow("Close") << 8 << 1 << true << true;
    QTest::newRow("Close/NoSave") << 9 << 1 << true << true;
    QTest::newRow("Close All Data") << 179 << 1 << true << true;
    QTest::newRow("Cut") << 32 << 2 << true << false;
    QTest::newRow("Clear") << 38 << 2 << true << false;
    QTest::newRow("Clear w/Titles") << 39 << 2 << true << false;
    QTest::newRow("Clear Data") << 45 << 2 << true << false;
    QTest::newRow("Copy") << 34 << 0 << false << false;
    QTest::newRow("Show Data Tools") << 110 << 0 << false << false;
}

void BusyCommandsTest::commandsWhileRunning()
{
    QFETCH(int, action);
    QFETCH(int, effect);
    QFETCH(bool, refused);
    QFETCH(bool, stopsTheOperation);

    QPointer<DataWindow> w = filledWindow();
    QAction *a = app()->action(action);
    QVERIFY(a);
    const int steps = w->undoStack()->count();
    {
        DataWindowOperation run(w, 500, [] { return qint64(0); });
        run.begin();
        QVERIFY(app()->busy);
        QVERIFY(!w->isEnabled());
        a->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w);
        QCOMPARE(app()->isAbortRequested(), stopsTheOperation);
        QCOMPARE(run.checkAbort(true), stopsTheOperation);
        if (refused)
            QCOMPARE(w->undoStack()->count(), steps);
    }
    QVERIFY(!app()->busy);
    QVERIFY(w->isEnabled());

    // Afterwards the same command works: the refusal was the busy state's.
    a->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (effect == 1) {
        QVERIFY(!w);
    } else {
        QVERIFY(w);
        if (effect == 2)
            QVERIFY(w->undoStack()->count() > steps);
    }
}

void BusyCommandsTest::undoHasNoStackWhileRunning()
{
    QPointer<DataWindow> w = filledWindow();
    QUndoStack *stack = w->undoStack();
    QCOMPARE(app()->undoGroup->activeStack(), stack);
    const int index = stack->index();
    {
        DataWindowOperation run(w);
        run.begin();
        QCOMPARE(app()->undoGroup->activeStack(), nullptr);
        QVERIFY(!app()->action(28)->isEnabled());
        app()->action(28)->trigger();
        // Activating the window while busy does not hand the stack back.
        app()->updateMenus();
        QCOMPARE(app()->undoGroup->activeStack(), nullptr);
        QCOMPARE(stack->index(), index);
    }
    QCOMPARE(app()->undoGroup->activeStack(), stack);
    app()->action(28)->trigger();
    QCOMPARE(stack->index(), index - 1);
}

void BusyCommandsTest::toolBarButtonsAreGatedToo()
{
    QPointer<DataWindow> w = filledWindow();
    const int steps = w->undoStack()->count();
    // Button 9 is Clear.
    QAction *clear = m_fixture->window()->toolButton(9);
    QVERIFY(clear);
    app()->setBusy(true);
    clear->trigger();
    QCOMPARE(w->undoStack()->count(), steps);
    app()->setBusy(false);
    clear->trigger();
    QVERIFY(w->undoStack()->count() > steps);
}

void BusyCommandsTest::operationStopsWhenItsWindowGoes()
{
    QPointer<DataWindow> w = filledWindow();
    qint64 now = 0;
    DataWindowOperation run(w, 500, [&now] { return now; });
    run.begin();
    QVERIFY(!run.checkAbort(true));
    QCOMPARE(run.window(), w.data());
    // Something that gets past the busy state closes the window while the
    // run processes events.
    QTimer::singleShot(0, [this, w] {
        app()->setBusy(false);
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
        app()->setBusy(true);
    });
    now = 1000;
    QVERIFY(run.checkAbort(true));
    // Closed is gone for the run, though the window is deleted only later.
    QCOMPARE(run.window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QVERIFY(run.windowLost());
    // Every later poll stops at once, and the end leaves nothing behind.
    QVERIFY(run.checkAbort(false));
    run.end();
    QVERIFY(!app()->busy);
    QCOMPARE(app()->undoGroup->activeStack(), nullptr);
}

void BusyCommandsTest::operationWithoutWindow()
{
    DataWindowOperation run(nullptr);
    run.begin();
    QVERIFY(app()->busy);
    QVERIFY(!run.windowLost());
    QVERIFY(!run.checkAbort(true));
    run.end();
    run.end();
    QVERIFY(!app()->busy);
    QCOMPARE(BusyCommandGate::verdictWhileBusy("Edit_Copy()"), BusyCommandGate::Verdict::Run);
    QCOMPARE(BusyCommandGate::verdictWhileBusy(nullptr), BusyCommandGate::Verdict::Run);
}

ZP_TEST_MAIN(BusyCommandsTest)
#include "tst_BusyCommands.moc"
