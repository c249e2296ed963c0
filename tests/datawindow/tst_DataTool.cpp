/*
 * Drives a data window's tool strip through real windows of the running application and checks
 * what its buttons show, trigger and report. Each test builds its windows on a fresh main window
 * fixture, and the cleanup tears the fixture down and expects no data window to remain. Buttons
 * are addressed by key, and a static table in the strip's class maps a key to an action id, with a
 * negative id for buttons that trigger no action. Menus are not shown for real: a replaceable
 * runner receives the finished menu, and it is static, so it has to be put back after each test.
 */
#include "app/ZPApplication.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "data/DataGridAccess.h"
#include "datawindow/DataTool.h"
#include "datawindow/DataToolScrollArea.h"
#include "datawindow/DataToolWidget.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

// The data window's tool strip: its thirteen buttons, what they trigger,
// their pictures by state, its context menu and its height when the
// buttons no longer fit.
class DataToolTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void layoutGroupsTheButtons();
    void buttonsTriggerTheirActions();
    void noteButtonFollowsTheNote();
    void pressedAndDisabledPictures();
    void contextMenu();
    void contextPlotUpdateIsTheButtons();
    void scrollBarMakesTheStripTaller();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    DataWindow *makeWindow();

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void DataToolTest::init()
{
    // The fixture comes first, so that prompts raised while it is built are cleared too and the
    // tests' checks for an empty prompt list count only their own.
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingPromptService::installed()->clear();
}

void DataToolTest::cleanup()
{
    // The runner outlives a test function and its lambdas hold references to that function's
    // locals, so an empty one replaces it here, even after a failed check has ended the test
    // early.
    DataToolScrollArea::setMenuRunner(DataToolScrollArea::MenuRunner());
    m_fixture.reset();
    // Objects handed to deleteLater() are destroyed only when this event is delivered; without it
    // they could still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *DataToolTest::makeWindow()
{
    // The tests never delete the window they get: it has to go with the fixture, or the count in
    // cleanup() fails.
    DataWindow *w = app()->createDataWindow(4, 20, NewWindowFlag::Shown);
    w->setDataToolsShown(true);
    return w;
}

// One row per button; key 1 has no button and so no row. The three picture numbers follow each
// other in each row. Pictures and actions are numbered separately: 103 is the normal picture of
// key 11, but as an action it belongs to key 6.
void DataToolTest::buttons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("action");   // -1: acts on the window itself

    QTest::newRow("0") << 0 << "Posted Note" << 109 << 110 << 111 << -1;
    QTest::newRow("2") << 2 << "Plot Update" << 100 << 101 << 102 << -1;
    QTest::newRow("3") << 3 << "Show/Hide Column Formatting" << 91 << 92 << 93 << 108;
    QTest::newRow("4") << 4 << "Insert Column" << 85 << 86 << 87 << 101;
    QTest::newRow("5") << 5 << "Append Columns" << 79 << 80 << 81 << 100;
    QTest::newRow("6") << 6 << "Insert Row" << 88 << 89 << 90 << 103;
    QTest::newRow("7") << 7 << "Append Rows" << 82 << 83 << 84 << 105;
    QTest::newRow("8") << 8 << "Mask" << 97 << 98 << 99 << 123;
    QTest::newRow("9") << 9 << "Unmask" << 118 << 119 << 120 << 124;
    QTest::newRow("10") << 10 << "Invert Mask" << 94 << 95 << 96 << 125;
    QTest::newRow("11") << 11 << "Sort Ascending" << 103 << 104 << 105 << 111;
    QTest::newRow("12") << 12 << "Sort Descending" << 106 << 107 << 108 << 112;
    QTest::newRow("13") << 13 << "Summary Stats" << 115 << 116 << 117 << 117;
}

void DataToolTest::buttons()
{
    QFETCH(int, key);
    QFETCH(int, normal);
    QFETCH(int, disabled);
    QFETCH(int, pressed);

    DataWindow *w = makeWindow();
    DataTool *button = w->toolStrip()->tool(key);
    QVERIFY(button);
    // QTEST compares with the named column of the current row, which is why the tip and the action
    // are not fetched above.
    QTEST(button->toolTip(), "tip");
    QCOMPARE(button->icons().normalIcon, normal);
    QCOMPARE(button->icons().disabledIcon, disabled);
    QCOMPARE(button->icons().pressedIcon, pressed);
    QTEST(DataToolWidget::actionOfKey(key), "action");
    QCOMPARE(button->sizeHint(), QSize(24, 24));
    QCOMPARE(button->minimumSizeHint(), QSize(24, 24));
    QCOMPARE(button->iconSize(), QSize(24, 24));
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!button->icon().isNull());
}

void DataToolTest::layoutGroupsTheButtons()
{
    DataWindow *w = makeWindow();
    w->resize(900, 400);
    // The layout settles through the event loop, so the positions are read only once the strip has
    // reached the state without a scroll bar.
    QTRY_COMPARE(w->toolScrollArea()->scrollState(), 0);
    DataToolWidget *strip = w->toolStrip();
    QCOMPARE(DataToolWidget::keys(), QVector<int>({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    QVERIFY(!strip->tool(1));
    QCOMPARE(strip->QWidget::layout()->contentsMargins(), QMargins(10, 8, 10, 0));
    QCOMPARE(strip->tool(0)->x(), 10);
    QCOMPARE(strip->tool(0)->y(), 8);

    // Four groups: the gaps after 3, 7 and 10 are 20 pixels wider.
    const QVector<int> keys = DataToolWidget::keys();
    // Keys 0 and 2 are neighbours in the first group, so they give the plain gap. If key 2 stood
    // at x = 40, it would be 40 - 10 - 24 = 6, and the gap between keys 3 and 4 would have to be
    // 26.
    const int gap = strip->tool(2)->x() - strip->tool(0)->x() - 24;
    for (int i = 1; i < keys.size(); ++i) {
        const int previous = keys.at(i - 1);
        const int between = strip->tool(keys.at(i))->x() - strip->tool(previous)->x() - 24;
        const bool groupEnd = previous == 3 || previous == 7 || previous == 10;
        QCOMPARE(between, gap + (groupEnd ? 20 : 0));
    }
}

void DataToolTest::buttonsTriggerTheirActions()
{
    DataWindow *w = makeWindow();
    DataWindow *behind = makeWindow();
    // Only whether an action fires counts here, not its command.
    QHash<int, QSignalSpy *> spies;
    for (int key : DataToolWidget::keys()) {
        const int id = DataToolWidget::actionOfKey(key);
        if (id < 0)
            continue;
        QAction *a = app()->action(id);
        QVERIFY(a);
        // Drops the connections that would run the command. This has to come before the spy is
        // made, because the spy is itself a connection to the signal.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
        spies.insert(id, new QSignalSpy(a, &QAction::triggered));
    }
    // Rows 0 to 5 of columns 0 and 1. The sort buttons need more than a single cell, and click()
    // does nothing on a disabled button.
    w->worksheet()->grid()->selectRange(DataTableCellRange(0, 0, 5, 1));   // sorting enabled
    app()->raiseDocumentWindow(w);
    w->adjustMenuState();

    for (int key : DataToolWidget::keys()) {
        const int id = DataToolWidget::actionOfKey(key);
        if (id < 0)
            continue;
        // The strip of a window behind brings it to the front first: the
        // command reaches the window whose strip was clicked.
        app()->raiseDocumentWindow(behind);
        w->toolStrip()->tool(key)->click();
        QCOMPARE(app()->frontWindow(WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools),
                 w);
        // The button's own action must have fired exactly once and the others not at all.
        for (auto it = spies.constBegin(); it != spies.constEnd(); ++it)
            QVERIFY2(it.value()->count() == (it.key() == id ? 1 : 0),
                     qPrintable(QStringLiteral("key %1, action %2").arg(key).arg(it.key())));
        // Counts start from zero for each key; otherwise action 108, fired by key 3, would fail
        // the round of key 4.
        for (QSignalSpy *spy : qAsConst(spies))
            spy->clear();
    }

    // The note button shows and hides the note; neither it nor Plot Update
    // triggers an action.
    w->toolStrip()->tool(0)->click();
    QVERIFY(w->isNoteShown());
    w->toolStrip()->tool(0)->click();
    QVERIFY(!w->isNoteShown());
    w->toolStrip()->tool(2)->click();   // no current plot: nothing happens
    for (QSignalSpy *spy : qAsConst(spies))
        QCOMPARE(spy->count(), 0);
    QVERIFY(RecordingPromptService::installed()->prompts().isEmpty());
    qDeleteAll(spies);
}

void DataToolTest::noteButtonFollowsTheNote()
{
    DataWindow *w = makeWindow();
    DataTool *note = w->toolStrip()->tool(0);
    QCOMPARE(note->shownIcon(), 109);

    w->showPostedNote();
    w->noteEditor()->editor()->setPlainText(QStringLiteral("outlier in row 14"));
    // The typed text is expected in the window's note once the note is hidden, and picture 112
    // then stands in for 109.
    w->hidePostedNote();
    QCOMPARE(*w->postedNoteText(), QStringLiteral("outlier in row 14"));
    QCOMPARE(note->icons().normalIcon, 112);
    QCOMPARE(note->shownIcon(), 112);

    // A note replaced by an empty one (as a document read does) goes back
    // to the plain picture.
    w->postedNoteText()->clear();
    // The text was cleared through a pointer, so the test emits the change itself; both the button
    // and the editor must follow it.
    emit w->DWPostedNoteChanged(true);
    QCOMPARE(note->shownIcon(), 109);
    QVERIFY(w->noteEditor()->editor()->toPlainText().isEmpty());
}

void DataToolTest::pressedAndDisabledPictures()
{
    DataWindow *w = makeWindow();
    DataTool *sort = w->toolStrip()->tool(11);
    // A single cell, row 3 of column 1, leaves nothing to sort.
    w->worksheet()->grid()->selectRange(DataTableCellRange(3, 1, 3, 1));
    w->adjustMenuState();
    QVERIFY(!sort->isEnabled());
    QCOMPARE(sort->shownIcon(), 104);
    QVERIFY(!w->toolStrip()->tool(12)->isEnabled());

    w->worksheet()->grid()->selectRange(DataTableCellRange(3, 1, 9, 2));
    w->adjustMenuState();
    QVERIFY(sort->isEnabled());
    QCOMPARE(sort->shownIcon(), 103);

    DataTool *mask = w->toolStrip()->tool(8);
    // The release below completes a click, which would otherwise run the mask command.
    QObject::disconnect(app()->action(123), &QAction::triggered, nullptr, nullptr);
    // Press and release are sent apart, so that the picture can be read while the button is held
    // down.
    QTest::mousePress(mask, Qt::LeftButton);
    QCOMPARE(mask->shownIcon(), 99);
    QTest::mouseRelease(mask, Qt::LeftButton);
    QCOMPARE(mask->shownIcon(), 97);

    // A key without a button is ignored.
    w->toolStrip()->setToolEnabled(1, false);
    w->toolStrip()->setToolEnabled(99, false);
}

void DataToolTest::contextMenu()
{
    DataWindow *w = makeWindow();
    QVector<int> entries;
    QPoint shownAt;
    DataToolScrollArea::setMenuRunner([&](QMenu *menu, const QPoint &at) {
        shownAt = at;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator()) {
                entries << 0;
                continue;
            }
            // Looks the id up from the action; an action the application does not know gives -1
            // and fails the comparison, while 0 stands for a separator.
            entries << app()->actions.key(a, -1);
        }
    });
    const QPoint pos(40, 12);
    emit w->toolScrollArea()->customContextMenuRequested(pos);
    QCOMPARE(entries, QVector<int>({183, 184, 108, 0, 101, 100, 103, 105, 0, 123, 124, 125, 0, 111, 112, 0, 182, 0,
                                    110}));
    // The menu opens 10 pixels right of and below the requested point: (40, 12) in the area
    // becomes (50, 22), in global coordinates.
    QCOMPARE(shownAt, w->toolScrollArea()->mapToGlobal(pos) + QPoint(10, 10));
    // The menu is gone once it has run.
    QVERIFY(w->toolScrollArea()->findChildren<QMenu *>().isEmpty());
    // Emitting the signal by hand works under any policy, but Qt sends it for a real right click
    // only under this one.
    QCOMPARE(w->toolScrollArea()->contextMenuPolicy(), Qt::CustomContextMenu);
}

void DataToolTest::contextPlotUpdateIsTheButtons()
{
    DataWindow *w = makeWindow();
    DataWindow *other = makeWindow();
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    QVERIFY(p);
    // The plot refers to its data by window id; only the first window is entered, which makes the
    // other one the counterexample.
    p->plot()->dataSelection.appendEntry(w->windowId());
    p->setCurrentPlot(true);
    QSignalSpy rebuilds(p->plot(), &Plot::rebuildThePlot);

    // Chooses Plot Update from the strip's context menu of a window; false
    // when the entry was off.
    auto choosePlotUpdate = [&](DataWindow *of) {
        // Stays false when the entry is missing as well. The runner refers to this local, so each
        // call installs a new runner before it asks for the menu.
        bool enabled = false;
        DataToolScrollArea::setMenuRunner([&](QMenu *menu, const QPoint &) {
            for (QAction *a : menu->actions()) {
                if (app()->actions.key(a, -1) == 184) {
                    enabled = a->isEnabled();
                    if (enabled)
                        a->trigger();
                }
            }
        });
        app()->raiseDocumentWindow(of);
        emit of->toolScrollArea()->customContextMenuRequested(QPoint(40, 12));
        return enabled;
    };

    // The entry refreshes the current plot drawing from this window, as the
    // button does.
    QVERIFY(choosePlotUpdate(w));
    QCOMPARE(rebuilds.count(), 1);
    w->toolStrip()->tool(2)->click();
    QCOMPARE(rebuilds.count(), 2);
    // A window the plot does not draw from refreshes nothing.
    QVERIFY(choosePlotUpdate(other));
    // The entry was enabled and triggered, yet the count stays at 2, because the plot has no entry
    // for that window.
    QCOMPARE(rebuilds.count(), 2);
    // Off with the button.
    w->toolStrip()->setToolEnabled(2, false);
    // Only the strip's button was switched off; the menu entry has to take its state from there.
    QVERIFY(!choosePlotUpdate(w));
    QCOMPARE(rebuilds.count(), 2);
    w->toolStrip()->setToolEnabled(2, true);
    QVERIFY(choosePlotUpdate(w));
    QCOMPARE(rebuilds.count(), 3);
    QVERIFY(RecordingPromptService::installed()->prompts().isEmpty());
}

void DataToolTest::scrollBarMakesTheStripTaller()
{
    DataWindow *w = makeWindow();
    DataToolScrollArea *area = w->toolScrollArea();
    // The window sits inside this frame, so the width is changed on the frame.
    QWidget *frame = app()->subWindowFor(w);
    frame->resize(900, 400);
    QTRY_COMPARE(area->scrollState(), 0);
    QTRY_COMPARE(area->height(), area->minimumSizeHint().height());
    const int wide = area->height();
    QCOMPARE(wide, w->toolStrip()->sizeHint().height());

    // The thirteen buttons alone take 13 * 24 = 312 pixels, so they cannot fit into 200.
    frame->resize(200, 400);
    QTRY_COMPARE(area->scrollState(), 1);
    // The strip grows by exactly the scroll bar's height, so the bar does not cover the buttons.
    QTRY_COMPARE(area->height(), wide + area->horizontalScrollBar()->sizeHint().height());
    QVERIFY(area->horizontalScrollBar()->isVisible());

    // Widening again must give the extra height back.
    frame->resize(900, 400);
    QTRY_COMPARE(area->scrollState(), 0);
    QTRY_COMPARE(area->height(), wide);
}

ZP_TEST_MAIN(DataToolTest)
#include "tst_DataTool.moc"
