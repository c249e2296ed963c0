// The worksheet grid's split panes: the decorations of every split state,
// the transitions between them with the selection and the current cell
// kept, the links between the panes (sizes and scrolling, without echo),
// and the grid state a data document keeps.
#include "data/DataTable.h"
#include "data/DataTableColumnHeader.h"
#include "data/DataTableModel.h"
#include "data/DataTableRowHeader.h"
#include "data/DataTableSplitter.h"
#include "data/DataTableView.h"
#include "data/HSplitButton.h"
#include "data/HeaderExpandButton.h"
#include "data/VSplitButton.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "support/DataWindowPtr.h"
#include "support/CoreTestMain.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// A shown data window of 8 columns and 300 rows, its first pane focused.
struct Grid
{
    // Activation is only asked for here and comes later through the event loop, so a test that
    // depends on focus must wait on ready() first. Tests that look at sizes or flags alone can use
    // the grid without waiting.
    explicit Grid(int columns = 8, int rows = 300) : window(new DataWindow(columns, rows))
    {
        window->resize(800, 560);
        window->show();
        window->activateWindow();
    }
    // Gives false on a timeout instead of failing, so callers wrap it in QVERIFY, which ends the
    // test function there.
    bool ready() { return QTest::qWaitForWindowActive(window.get()); }
    DataTable *table() const { return window->dataTable(); }
    // Null for a pane that the present split state does not have. The pointer should be fetched
    // again after a change of splits, since a pane may go with its split.
    DataTableView *view(int id) const { return table()->view(id); }

    WindowPtr window;
};

// The split states by name.
enum SplitState { None, Left, Top, Both };
// Indexed by SplitState, so the order here must follow the enum. The names end up in the data row
// names, such as "left/right addV".
const char *const stateNames[] = {"none", "left/right", "top/bottom", "both"};

// Goes straight to the state from any other through one setSplits call. Both positions are passed
// even when a direction is off; what counts then is the flag. The answer of setSplits is dropped,
// so callers that care check stateOf afterwards.
void enter(DataTable *t, SplitState s)
{
    t->setSplits(s == Left || s == Both, 300, s == Top || s == Both, 200);
}

// The inverse of enter, read from the two independent flags. Both has to be tested first, because
// either flag alone would also match it.
SplitState stateOf(const DataTable *t)
{
    if (t->isHSplit() && t->isVSplit())
        return Both;
    if (t->isHSplit())
        return Left;
    return t->isVSplit() ? Top : None;
}

// One pane's decorations: column header, row header, expand, H-split and
// V-split buttons, horizontal and vertical bar, corner ("1" or "0" each);
// "-" for a missing pane.
QString decorations(DataTableView *v)
{
    if (!v)
        return QStringLiteral("-");
    const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString s;
    // isHidden tells whether the widget itself was hidden, whatever its parents do. isVisible
    // would also be false for each decoration of a window not yet shown, and would say nothing
    // about the pane.
    s += bit(!v->columnHeader()->isHidden());
    s += bit(!v->rowHeader()->isHidden());
    s += bit(!v->expandButton()->isHidden());
    s += bit(!v->hSplitButton()->isHidden());
    s += bit(!v->vSplitButton()->isHidden());
    // The bars are judged by policy and not by being on screen, so the result does not depend on
    // how much content there is to scroll. A policy other than always on reads as "0".
    s += bit(v->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    s += bit(v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    s += bit(v->cornerWidget() != nullptr);
    return s;
}

// Missing panes keep their place as "-", so an entry's index is its view id and the list lines up
// with expectedDecorations.
QStringList allDecorations(const DataTable *t)
{
    QStringList out;
    for (int id = 0; id < DataTable::ViewCount; ++id)
        out << decorations(t->view(id));
    return out;
}

// In DataViewId order: top-left, bottom-left, top-right, bottom-right.
QStringList expectedDecorations(SplitState s)
{
    // Decorations sit on the outer edge of the whole grid. For Left, the first pane's "11100100"
    // reads column header, row header, expand button and horizontal bar; the right pane's
    // "10101111" has no row header but takes the V-split button, the vertical bar and the corner.
    // With both splits no pane offers a split button.
    switch (s) {
    case None: return {"11111111", "-", "-", "-"};
    case Left: return {"11100100", "-", "10101111", "-"};
    case Top: return {"11100010", "01010111", "-", "-"};
    default: return {"11000000", "01000100", "10100010", "00000111"};
    }
}

// What holds the panes: the layout's one widget, and each splitter's
// children in order.
QString arrangement(const DataTable *t)
{
    // Turns a widget into a short token by comparing pointers: v0 to v3 for the panes, L, R and M
    // for the splitters. A widget that is none of these becomes "?", which no expected string
    // contains, so a stray child fails the comparison.
    const auto name = [t](const QWidget *w) -> QString {
        for (int id = 0; id < DataTable::ViewCount; ++id) {
            if (w == t->view(id))
                return QStringLiteral("v%1").arg(id);
        }
        if (w == t->leftSplit())
            return QStringLiteral("L");
        if (w == t->rightSplit())
            return QStringLiteral("R");
        if (w == t->mainSplit())
            return QStringLiteral("M");
        return QStringLiteral("?");
    };
    QString s = name(t->layout()->itemAt(0)->widget());
    // A widget left in the layout from an earlier state shows up as " +1" and so on, and the
    // comparison fails.
    if (t->layout()->count() != 1)
        s += QStringLiteral(" +%1").arg(t->layout()->count() - 1);
    // The fixed order main, left, right keeps the text comparable, and splitters the state does
    // not have are skipped. For Both it gives "M M(L,R) L(v0,v1) R(v2,v3)": the layout holds M, M
    // holds L and R, and these hold the panes.
    for (DataTableSplitter *sp : {t->mainSplit(), t->leftSplit(), t->rightSplit()}) {
        if (!sp)
            continue;
        s += QLatin1Char(' ') + name(sp) + QLatin1Char('(');
        for (int i = 0; i < sp->count(); ++i)
            s += (i ? QStringLiteral(",") : QString()) + name(sp->widget(i));
        s += QLatin1Char(')');
    }
    return s;
}

QString expectedArrangement(SplitState s)
{
    // With a single split there is one splitter and no nesting: for Left the panes sit directly in
    // the main splitter, and for Top the left splitter itself is the layout's widget.
    switch (s) {
    case None: return QStringLiteral("v0");
    case Left: return QStringLiteral("M M(v0,v2)");
    case Top: return QStringLiteral("L L(v0,v1)");
    default: return QStringLiteral("M M(L,R) L(v0,v1) R(v2,v3)");
    }
}

// Every link the grid has: scroll each bar and size a section of each
// pane. A link left to a deleted pane would be followed here.
void exerciseLinks(DataTable *t)
{
    // Steps are relative so that a change is asked for whatever the starting sizes are. Sizes are
    // shared, so they add up: in the Both state column 1 is widened once from each of the four
    // panes and goes from 90 to 94. The grid needs at least two rows and two columns.
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        DataTableView *v = t->view(id);
        if (!v)
            continue;
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + 1);
        v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + 1);
        v->columnHeader()->resizeSection(1, v->columnHeader()->sectionSize(1) + 1);
        v->rowHeader()->resizeSection(1, v->rowHeader()->sectionSize(1) + 1);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the one of the same name. Each test builds its own window, so no state passes from
// one to the next.
class DataTableTest : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void splitTransitions_data();
    void splitTransitions();
    void repeatedSplitChangesMarkModified();
    void cellsSetInBulkChangeTheTitleOnce();
    void splitSizes_data();
    void splitSizes();
    void handleDoubleClickRemovesSplit_data();
    void handleDoubleClickRemovesSplit();
    void focusAfterRemovingASplit();
    void linkedSizesWithoutEcho();
    void linkedScrollingWithoutEcho();
    void splittersMoveTogether();
    void newPanesTakeTheSizes();
    void sizeOperations();
    void setSizesKeepsScrollPositions();
    void defaultSizes();
    void currentCellAndSelection();
    void gridStateRestoredAfterPaint();
    void copyOfWindowTakesTheGridState();
    void headerStateReachesEveryPane();
    void rowHeightsFollowInsertedAndDeletedRows();
};

// Pins down the unsplit grid that the other tests start from: one pane, cell (0, 0) current and
// selected, columns 90 wide and rows 20 high. Tests further down use these numbers in their
// expected lists.
void DataTableTest::construction()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    QCOMPARE(g.window->worksheet()->grid(), static_cast<DataGridAccess *>(t));
    QCOMPARE(arrangement(t), expectedArrangement(None));
    QCOMPARE(allDecorations(t), expectedDecorations(None));
    QCOMPARE(t->currentCell(), DataTableCell(0, 0));
    QCOMPARE(t->selectionRange(), DataTableCellRange(0, 0, 0, 0));
    QVERIFY(!t->hasRangeSelection());
    QCOMPARE(t->lastMoveDirectionValue(), 1);
    // Only the first pane has the Home button, and the corner no longer
    // selects the whole table.
    DataTableView *v = g.view(DataTable::TopLeftView);
    QVERIFY(v->homeButton());
    QVERIFY(v->cornerButton());
    QCOMPARE(v->cornerButton()->toolTip(), QStringLiteral("Data Window Home"));
    QCOMPARE(v->columnHeader()->height(), int(DataTableModel::CollapsedHeaderHeight));
    QCOMPARE(v->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(!v->tabKeyNavigation());
    QCOMPARE(v->focusPolicy(), Qt::WheelFocus);
    QCOMPARE(v->columnHeader()->minimumSectionSize(), 10);
    QCOMPARE(v->columnHeader()->maximumSectionSize(), 2000);
    QCOMPARE(v->rowHeader()->minimumSectionSize(), 10);
    QCOMPARE(v->rowHeader()->maximumSectionSize(), 500);
    QCOMPARE(t->columnWidth(0), 90);
    QCOMPARE(t->rowHeight(0), 20);
    // The last column is 7 and the last row 299, so these indexes lie just outside. They get a
    // fixed fallback, 10 for a column and 5 for a row, and neither zero nor the default size.
    QCOMPARE(t->columnWidth(8), 10);
    QCOMPARE(t->rowHeight(300), 5);
    QCOMPARE(t->columnWidth(-1), 10);
    QVERIFY(t->anyPaneHasFocus());
    QCOMPARE(t->focusedViewId(), int(DataTable::TopLeftView));
}

// Each row gives the starting state, the operation, the state it ends in, the value the operation
// returns and the pane that then has the focus. A focus of -1 means the row does not check it.
// Adding a split answers true when it was there already; on an unsplit grid removeVSplit answers
// true and removeHSplit false.
void DataTableTest::splitTransitions_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("focused");
    const int tl = DataTable::TopLeftView, bl = DataTable::BottomLeftView, tr = DataTable::TopRightView;
    struct Row
    {
        int from;
        const char *op;
        int to;
        bool answer;
        int focused;
    };
    const Row rows[] = {
        {None, "addH", Left, false, tr},
        {None, "addV", Top, false, tl},
        {Left, "addV", Both, false, tr},
        {Top, "addH", Both, false, bl},
        {Left, "addH", Left, true, -1},
        {Top, "addV", Top, true, -1},
        {Both, "addH", Both, true, -1},
        {Left, "removeH", None, false, tl},
        {Top, "removeV", None, false, tl},
        {Both, "removeH", Top, false, -1},
        {Both, "removeV", Left, false, -1},
        {None, "removeH", None, false, -1},
        {None, "removeV", None, true, -1},
        {None, "setBoth", Both, false, tl},
        {Both, "setNone", None, true, -1},
        {Left, "setTop", Top, false, tl},
        {Top, "setLeft", Left, false, tr},
        {Both, "setBoth", Both, false, tl},
    };
    // The row name is built from the starting state and the operation, so a new row needs a pair
    // not used yet to stay recognisable in the output.
    for (const Row &r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(stateNames[r.from]), QLatin1String(r.op))))
            << r.from << QString::fromLatin1(r.op) << r.to << r.answer << r.focused;
    }
}

// Runs one operation from one starting state and then checks all that must hold in the new state:
// arrangement, decorations, shared selection model, kept selection, focus and the number of links.
// The links are then used, which would touch a pane that was deleted but left connected.
void DataTableTest::splitTransitions()
{
    QFETCH(int, from);
    QFETCH(QString, operation);
    QFETCH(int, to);
    QFETCH(bool, answer);
    QFETCH(int, focused);
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, SplitState(from));
    QCOMPARE(stateOf(t), SplitState(from));
    // Counted after the starting state is reached, so that a difference later can come only from
    // the operation under test.
    const int linksBefore = t->paneConnectionCount();
    // The current cell (7, 2) lies inside the range but is not its first cell (2, 1). A transition
    // that rebuilt the selection and put the current cell at its start would therefore be noticed.
    t->setSelectionRange(DataTableCellRange(2, 1, 40, 3), DataTableCell(7, 2), false);
    QCOMPARE(t->currentCell(), DataTableCell(7, 2));
    QSignalSpy current(t, &DataTable::currentCellChanged);

    // Maps the operation names of the data table to calls; at() throws for a name that is missing
    // here, so the two lists must be kept in step. The positions 250 and 150 differ from the 300
    // and 200 of enter, so going from both to both still asks for something new.
    const std::map<QString, std::function<bool()>> ops{
        {QStringLiteral("addH"), [t] { return t->addHSplit(); }},
        {QStringLiteral("addV"), [t] { return t->addVSplit(); }},
        {QStringLiteral("removeH"), [t] { return t->removeHSplit(); }},
        {QStringLiteral("removeV"), [t] { return t->removeVSplit(); }},
        {QStringLiteral("setNone"), [t] { return t->setSplits(false, 0, false, 0); }},
        {QStringLiteral("setLeft"), [t] { return t->setSplits(true, 250, false, 0); }},
        {QStringLiteral("setTop"), [t] { return t->setSplits(false, 0, true, 150); }},
        {QStringLiteral("setBoth"), [t] { return t->setSplits(true, 250, true, 150); }},
    };
    QCOMPARE(ops.at(operation)(), answer);
    // Delivers the events the operation posted, such as layout requests, before the state is read.
    QCoreApplication::processEvents();

    QCOMPARE(stateOf(t), SplitState(to));
    QCOMPARE(arrangement(t), expectedArrangement(SplitState(to)));
    QCOMPARE(allDecorations(t), expectedDecorations(SplitState(to)));
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        if (DataTableView *v = t->view(id)) {
            QVERIFY(v->isVisible());
            // Every pane shares the grid's selection.
            QCOMPARE(v->selectionModel(), t->tableSelectionModel());
        }
    }
    // The selection and the current cell are kept.
    QCOMPARE(t->selectionRange(), DataTableCellRange(2, 1, 40, 3));
    QCOMPARE(t->currentCell(), DataTableCell(7, 2));
    // The anchor is the first column of the selection, 1, and not the current cell's column 2.
    QCOMPARE(t->tableModel()->formulaAnchor(), 1);
    if (focused >= 0)
        QCOMPARE(t->focusedViewId(), focused);
    // An operation that found its split already there, or had none to remove, must leave the links
    // exactly as they were. Setting both splits again answers false and so falls to the comparison
    // with a fresh grid below.
    if (SplitState(from) == SplitState(to) && answer)
        QCOMPARE(t->paneConnectionCount(), linksBefore);

    // Arriving by another road gives the same links.
    Grid fresh;
    enter(fresh.table(), SplitState(to));
    // A link made twice, or one missing after a pane was replaced, shows as a different count from
    // a grid that went to this state directly.
    QCOMPARE(t->paneConnectionCount(), fresh.table()->paneConnectionCount());
    exerciseLinks(t);
    // Read after exerciseLinks has widened column 1 from each pane, so equal widths show that the
    // resizes really went across and not merely that the panes started alike.
    const QVector<int> widths = t->view(DataTable::TopLeftView)->allColumnWidths();
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        if (DataTableView *v = t->view(id))
            QCOMPARE(v->allColumnWidths(), widths);
    }
}

// Separates three cases: a split the user adds marks the window, adding it again marks it too, and
// setSplits, which restores a layout, does not. The flag is cleared between the steps so that each
// one is judged alone.
void DataTableTest::repeatedSplitChangesMarkModified()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    QVERIFY(!g.window->modified);
    QVERIFY(!t->addHSplit());
    QVERIFY(g.window->modified);
    // A split that is there already changes nothing, but still counts as a
    // change of the window.
    g.window->setModifiedFlag(false);
    DataTableView *right = t->view(DataTable::TopRightView);
    QVERIFY(t->addHSplit());
    QVERIFY(g.window->modified);
    // The same pointer shows that the second call kept the pane and did not build a new one in its
    // place.
    QCOMPARE(t->view(DataTable::TopRightView), right);
    g.window->setModifiedFlag(false);
    // A restored layout does not.
    t->setSplits(false, 0, true, 100);
    QVERIFY(!g.window->modified);
}

namespace {

// Counts the window's modified-state events, each of which re-lays the
// title of its frame.
class ModifiedChangeCounter : public QObject
{
public:
    int count = 0;
    // Returning false lets the event go on to the window, so counting does not change how the
    // window behaves.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ModifiedChange)
            ++count;
        return false;
    }
};

} // namespace

void DataTableTest::cellsSetInBulkChangeTheTitleOnce()
{
    // A generated sheet sets every cell through the worksheet, each set
    // marking the window: only the first mark may reach the title.
    Grid g(2, 2000);
    // Declared after the grid, so it is destroyed before the window. Qt drops a destroyed event
    // filter by itself, and events sent while the window closes do not reach it.
    ModifiedChangeCounter counter;
    g.window->installEventFilter(&counter);
    Worksheet &sheet = *g.window->worksheet();
    for (int r = 0; r < 2000; ++r)
        sheet.setCellValue(r, 0, r);
    // Both the window's own flag and Qt's modified state are checked, because the event follows
    // the second. 2000 sets give one event: the first changes the state and the other 1999 find it
    // set.
    QVERIFY(g.window->modified);
    QVERIFY(g.window->isWindowModified());
    QCOMPARE(counter.count, 1);
    g.window->setModifiedFlag(false);
    g.window->setModifiedFlag(false);
    QVERIFY(!g.window->isWindowModified());
    // Two and not three: the first clearing changes the state and sends an event, and the second
    // finds it clear already.
    QCOMPARE(counter.count, 2);
}

// The last two columns hold the sizes expected to be asked of the splitter. Besides plain sizes,
// -1 in both means half of the pane each, and -2 for the second means what is left after the
// position. The 20 is the minimum that a part is raised to.
void DataTableTest::splitSizes_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("viaSetSplits");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // -1 for "half of the pane".
    QTest::newRow("button, halves") << true << -1 << false << -1 << -1;
    // A position of 0 does not mean a part of no size; it asks for halves, just like the button
    // does.
    QTest::newRow("zero, halves") << false << 0 << true << -1 << -1;
    QTest::newRow("below the minimum") << true << 5 << true << 20 << -2;
    QTest::newRow("near the full size") << false << 100000 << true << 100000 << 20;
    QTest::newRow("in between") << true << 300 << true << 300 << -2;
}

void DataTableTest::splitSizes()
{
    QFETCH(bool, horizontal);
    QFETCH(int, position);
    QFETCH(bool, viaSetSplits);
    QFETCH(int, first);
    QFETCH(int, second);
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    DataTableView *pane = g.view(DataTable::TopLeftView);
    // Has to be measured before the split is made, because the pane shrinks once it shares the
    // room with a second one.
    const int measure = horizontal ? pane->width() : pane->height();
    DataTableSplitter *sp = nullptr;
    if (viaSetSplits)
        t->setSplits(horizontal, position, !horizontal, position);
    else if (horizontal)
        t->addHSplit();
    else
        t->addVSplit();
    // A horizontal split lives in the main splitter and a vertical one in the left splitter. Only
    // one direction is split in this test, so the other splitter is of no interest.
    sp = horizontal ? t->mainSplit() : t->leftSplit();
    QVERIFY(sp);
    // The sizes asked of the splitter, before it fits them to its room.
    QList<int> asked{first, second};
    if (first == -1)
        asked = {measure / 2, measure / 2};
    // The remainder is taken from the position passed in. For a pane 780 wide and a position of
    // 300, the sizes asked are 300 and 480.
    if (second == -2)
        asked[1] = measure - position;
    QCoreApplication::processEvents();
    const QList<int> sizes = sp->sizes();
    QCOMPARE(sizes.size(), 2);
    // The position is the size of the first part as the splitter has it now, not the value asked
    // for. A direction that is not split reports 0.
    QCOMPARE(horizontal ? t->hSplitPosition() : t->vSplitPosition(), sizes.at(0));
    QCOMPARE(horizontal ? t->vSplitPosition() : t->hSplitPosition(), 0);
    // A part asked below the minimum gets the least the splitter gives a
    // pane.
    const auto least = [&](int i) {
        const QSize hint = sp->widget(i)->minimumSizeHint();
        return std::max(20, horizontal ? hint.width() : hint.height());
    };
    // Clamped parts are compared with the minimum and the test ends here, since the proportion
    // checked at the end does not hold for them. This takes the row with position 5, and the next
    // block the one with 100000.
    if (position > 0 && position < 20) {
        QCOMPARE(sizes.at(0), least(0));
        return;
    }
    if (second == 20) {
        QCOMPARE(sizes.at(1), least(1));
        return;
    }
    // The room is smaller than the measured pane, because the handle takes some of it. With 300
    // and 480 asked and 774 left, the first part should be 300 / 780 * 774, about 298; the two
    // pixels allow for rounding.
    const int room = sizes.at(0) + sizes.at(1);
    // QSplitter scales what it was given to the room it has.
    const double share = double(asked.at(0)) / (asked.at(0) + asked.at(1));
    QVERIFY2(qAbs(sizes.at(0) - share * room) <= 2,
             qPrintable(QStringLiteral("%1 + %2, asked %3 + %4").arg(sizes.at(0)).arg(sizes.at(1))
                            .arg(asked.at(0)).arg(asked.at(1))));
}

// The second column is the state left over. The main handle takes away the left/right split, while
// the left or the right handle takes away the top/bottom split on both sides at once.
void DataTableTest::handleDoubleClickRemovesSplit_data()
{
    QTest::addColumn<int>("splitter");
    QTest::addColumn<int>("remaining");
    QTest::newRow("main") << 0 << int(Top);
    QTest::newRow("left") << 1 << int(Left);
    QTest::newRow("right") << 2 << int(Left);
}

void DataTableTest::handleDoubleClickRemovesSplit()
{
    QFETCH(int, splitter);
    QFETCH(int, remaining);
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    // Cleared here so that the mark checked below can come only from the double click.
    g.window->setModifiedFlag(false);
    DataTableSplitter *sp = splitter == 0 ? t->mainSplit() : splitter == 1 ? t->leftSplit() : t->rightSplit();
    // Handle 0 of a QSplitter is a hidden one before the first widget; the bar between the two
    // parts is handle 1.
    QSplitterHandle *handle = sp->handle(1);
    // Neither sp nor handle is used after this line, because the double click removes the split
    // and the splitter may go with it.
    QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, handle->rect().center());
    QCOMPARE(stateOf(t), SplitState(remaining));
    QVERIFY(g.window->modified);
    QCOMPARE(allDecorations(t), expectedDecorations(SplitState(remaining)));
    exerciseLinks(t);
}

// When the focused pane goes, the focus moves to its neighbour that stays: from bottom-right to
// bottom-left without the left/right split, then up to top-left without the other.
void DataTableTest::focusAfterRemovingASplit()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    t->setFocusView(DataTable::BottomRightView);
    QCOMPARE(t->focusedViewId(), int(DataTable::BottomRightView));
    t->removeHSplit();
    QCOMPARE(t->focusedViewId(), int(DataTable::BottomLeftView));
    t->removeVSplit();
    QCOMPARE(t->focusedViewId(), int(DataTable::TopLeftView));

    // The fallbacks of setFocusView.
    enter(t, Left);
    // A pane that does not exist is replaced by the one in the same column when there is no lower
    // row, and by the one in the same row when there is no right column.
    t->setFocusView(DataTable::BottomRightView);
    QCOMPARE(t->focusedViewId(), int(DataTable::TopRightView));
    t->setFocusView(DataTable::BottomLeftView);
    QCOMPARE(t->focusedViewId(), int(DataTable::TopLeftView));
    enter(t, Top);
    t->setFocusView(DataTable::BottomRightView);
    QCOMPARE(t->focusedViewId(), int(DataTable::BottomLeftView));
    // An id that names no pane changes nothing. The focus is on the bottom-left pane at this
    // point, so a fallback to the first pane would be seen.
    t->setFocusView(7);
    QCOMPARE(t->focusedViewId(), int(DataTable::BottomLeftView));
}

void DataTableTest::linkedSizesWithoutEcho()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    QVector<QSignalSpy *> columnSpies, rowSpies;
    // Owns the spies. The two vectors above hold plain pointers into it, sorted by header kind and
    // indexed by view id.
    std::vector<std::unique_ptr<QSignalSpy>> keep;
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        keep.emplace_back(new QSignalSpy(t->view(id)->columnHeader(), &QHeaderView::sectionResized));
        columnSpies << keep.back().get();
        keep.emplace_back(new QSignalSpy(t->view(id)->rowHeader(), &QHeaderView::sectionResized));
        rowSpies << keep.back().get();
    }
    // A size set in any pane reaches every pane, and each header reports it
    // once.
    for (int from = 0; from < DataTable::ViewCount; ++from) {
        // The sizes differ in each round, 60, 67, 74 and 81 for the widths and 25 to 28 for the
        // heights, and none is the default. A header does not report a resize to the size it
        // already has, so a repeated value would give no signal to count.
        const int width = 60 + from * 7;
        const int height = 25 + from;
        t->view(from)->columnHeader()->resizeSection(3, width);
        t->view(from)->rowHeader()->resizeSection(5, height);
        for (int id = 0; id < DataTable::ViewCount; ++id) {
            QCOMPARE(t->view(id)->columnWidth(3), width);
            QCOMPARE(t->view(id)->rowHeight(5), height);
            // Exactly one: none would mean the link is missing, and two that a pane sent the
            // change back. The spies are cleared so that the next round counts from zero.
            QCOMPARE(columnSpies.at(id)->count(), 1);
            QCOMPARE(rowSpies.at(id)->count(), 1);
            columnSpies.at(id)->clear();
            rowSpies.at(id)->clear();
        }
    }
}

void DataTableTest::linkedScrollingWithoutEcho()
{
    Grid g(40, 2000);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    // The bars need their ranges before the values are set, since a scroll bar clamps setValue to
    // its maximum. The large grid makes those ranges wide enough for the values used.
    QCoreApplication::processEvents();
    std::vector<std::unique_ptr<QSignalSpy>> vSpies, hSpies;
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        vSpies.emplace_back(new QSignalSpy(t->view(id)->verticalScrollBar(), &QScrollBar::valueChanged));
        hSpies.emplace_back(new QSignalSpy(t->view(id)->horizontalScrollBar(), &QScrollBar::valueChanged));
    }
    const auto v = [t](int id) { return t->view(id)->verticalScrollBar()->value(); };
    const auto h = [t](int id) { return t->view(id)->horizontalScrollBar()->value(); };
    // Rows scroll together across: top-left with top-right, bottom-left
    // with bottom-right; columns together down.
    t->view(DataTable::TopLeftView)->verticalScrollBar()->setValue(50);
    QCOMPARE(v(DataTable::TopRightView), 50);
    QCOMPARE(v(DataTable::BottomLeftView), 0);
    QCOMPARE(v(DataTable::BottomRightView), 0);
    t->view(DataTable::BottomRightView)->verticalScrollBar()->setValue(70);
    QCOMPARE(v(DataTable::BottomLeftView), 70);
    QCOMPARE(v(DataTable::TopLeftView), 50);
    t->view(DataTable::TopRightView)->horizontalScrollBar()->setValue(9);
    QCOMPARE(h(DataTable::BottomRightView), 9);
    QCOMPARE(h(DataTable::TopLeftView), 0);
    t->view(DataTable::BottomLeftView)->horizontalScrollBar()->setValue(4);
    QCOMPARE(h(DataTable::TopLeftView), 4);
    QCOMPARE(h(DataTable::TopRightView), 9);
    // Each bar was moved once, either directly or through its link: the upper pair to 50, the
    // lower pair to 70, the right pair to 9 and the left pair to 4. A further signal would be an
    // echo.
    const int vCounts[] = {1, 1, 1, 1};
    const int hCounts[] = {1, 1, 1, 1};
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        QCOMPARE(vSpies.at(id)->count(), vCounts[id]);
        QCOMPARE(hSpies.at(id)->count(), hCounts[id]);
    }
    // Each point holds the horizontal value as x and the vertical one as y, in view id order. The
    // second entry is the bottom-left pane, with the columns of the left side (4) and the rows of
    // the lower side (70).
    QCOMPARE(t->paneScrollPositions(),
             (QVector<QPoint>{QPoint(4, 50), QPoint(4, 70), QPoint(9, 50), QPoint(9, 70)}));

    // Copying the first pane's position into the others.
    t->syncPaneScrolling(true, true);
    QCOMPARE(t->paneScrollPositions(),
             (QVector<QPoint>{QPoint(4, 50), QPoint(4, 50), QPoint(4, 50), QPoint(4, 50)}));
}

// The two vertical splitters must look like one bar across the grid, so dragging either moves the
// other. Each may report the move once; a second report would mean that the follower had moved the
// leader again.
void DataTableTest::splittersMoveTogether()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    QCoreApplication::processEvents();
    g.window->setModifiedFlag(false);
    QSignalSpy leftMoved(t->leftSplit(), &QSplitter::splitterMoved);
    QSignalSpy rightMoved(t->rightSplit(), &QSplitter::splitterMoved);
    // A drag of the left handle.
    QSplitterHandle *handle = t->leftSplit()->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    // Built by hand so that it carries the left button as held down while no button changes, as a
    // real drag does. The 40 pixels go downwards because this splitter has its panes one above the
    // other.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 40), handle->mapToGlobal(start + QPoint(0, 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 40));
    QCOMPARE(leftMoved.count(), 1);
    QCOMPARE(rightMoved.count(), 1);
    QCOMPARE(t->rightSplit()->sizes(), t->leftSplit()->sizes());
    QVERIFY(g.window->modified);
    QVERIFY(!t->leftSplit()->isMoving());
}

// The sizes are set while there is one pane and the splits come afterwards, so this covers what a
// pane is given when it is made, not the links. Row 999 is the last one and guards the end of the
// range.
void DataTableTest::newPanesTakeTheSizes()
{
    Grid g(6, 1000);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    t->setColumnWidth(2, 140);
    t->setRowHeight(3, 44);
    t->setRowHeight(999, 31);
    enter(t, Both);
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        DataTableView *v = t->view(id);
        QCOMPARE(v->columnWidth(2), 140);
        QCOMPARE(v->rowHeight(3), 44);
        QCOMPARE(v->rowHeight(999), 31);
        QCOMPARE(v->allRowHeights(), t->view(DataTable::TopLeftView)->rowHeights(0, 999));
    }
}

void DataTableTest::sizeOperations()
{
    Grid g(5, 30);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    // Seven widths from column 2 in a table of five: 50, 60 and 70 go to columns 2 to 4 and the
    // rest are dropped. The answer is false when something was set, and true when the start lies
    // past the last column or the list is empty.
    QVERIFY(!t->setColumnWidths({50, 60, 70, 80, 90, 100, 110}, 2, true));
    QCOMPARE(t->allColumnWidths(), (QVector<int>{90, 90, 50, 60, 70}));
    QVERIFY(t->setColumnWidths({50}, 5, false));
    QVERIFY(t->setColumnWidths({}, 0, false));
    QVERIFY(!t->setRowHeights({11, 12}, 28, true));
    // Both ends of the range are included, so 27 to 29 gives three heights.
    QCOMPARE(t->rowHeights(27, 29), (QVector<int>{20, 11, 12}));
    // A range that reaches outside the table gives an empty list and not the part that exists.
    QVERIFY(t->rowHeights(28, 30).isEmpty());
    QVERIFY(t->columnWidths(-1, 2).isEmpty());
    // Checked after the calls that set nothing as well, so an early return must not leave painting
    // switched off.
    QVERIFY(t->updatesEnabled());

    t->setColumnWidthsInRange(DataTableCellRange(0, 0, 0, 1), 33, true);
    QCOMPARE(t->columnWidths(0, 2), (QVector<int>{33, 33, 50}));
    // Columns 3 to 5 go past the last column, 4, and then nothing is set at all: column 3 keeps
    // its 60. This differs from setColumnWidths, which sets the part that fits.
    t->setColumnWidthsInRange(DataTableCellRange(0, 3, 0, 5), 44, true);
    QCOMPARE(t->columnWidth(3), 60);
    t->setRowHeightsInRange(DataTableCellRange(2, 0, 4, 0), 40, false);
    QCOMPARE(t->rowHeights(1, 5), (QVector<int>{20, 40, 40, 40, 20}));
    // Single sizes outside the table are ignored without a sign, and the list below stays as it
    // was.
    t->setColumnWidth(9, 200);
    t->setRowHeight(-1, 200);
    QCOMPARE(t->allColumnWidths(), (QVector<int>{33, 33, 50, 60, 70}));
    // The heights of every row come from the rows that differ.
    QVector<int> heights(30, 20);
    heights[2] = heights[3] = heights[4] = 40;
    heights[28] = 11;
    heights[29] = 12;
    QCOMPARE(t->allRowHeights(), heights);
    QCOMPARE(t->allRowHeights(), t->rowHeights(0, 29));

    // The pane operations on their own.
    DataTableView *v = g.view(DataTable::TopLeftView);
    // Takes the rows first and the columns second. The answer is 0 when both lists hold sizes and
    // 1 when the row list is empty.
    QCOMPARE(v->applySizes(QVector<int>{25, 26}, QVector<int>{70}), 0);
    QCOMPARE(v->rowHeights(0, 1), (QVector<int>{25, 26}));
    QCOMPARE(v->columnWidth(0), 70);
    QCOMPARE(v->applySizes(QVector<int>{}, QVector<int>{70}), 1);
    QVERIFY(v->updatesEnabled());
    const DataTableCellRange visible = v->visibleRange();
    QCOMPARE(visible.startRow, 0);
    QCOMPARE(visible.startColumn, 0);
    // The rows now add up to 654 pixels, more than the window's 560, so the last row cannot be in
    // view. The columns add up to 283 and all fit, which makes the last visible one 4.
    QVERIFY(visible.endRow > 5 && visible.endRow < 29);
    QCOMPARE(visible.endColumn, 4);
}

// Setting sizes in bulk must not move what the user sees. The two panes have different horizontal
// positions, 3 and 12, so copying one pane's value to the other would also be caught.
void DataTableTest::setSizesKeepsScrollPositions()
{
    Grid g(30, 500);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Left);
    QCoreApplication::processEvents();
    DataTableView *left = t->view(DataTable::TopLeftView);
    DataTableView *right = t->view(DataTable::TopRightView);
    left->horizontalScrollBar()->setValue(3);
    right->horizontalScrollBar()->setValue(12);
    left->verticalScrollBar()->setValue(100);
    // Made after the positions are set, so it counts only what the bulk change announces.
    QSignalSpy rightH(right->horizontalScrollBar(), &QScrollBar::valueChanged);
    t->setColumnWidths(QVector<int>(30, 40), 0, true);
    QCOMPARE(left->horizontalScrollBar()->value(), 3);
    QCOMPARE(right->horizontalScrollBar()->value(), 12);
    // The value was announced again, so the linked panes hear it.
    QVERIFY(rightH.count() >= 1);
    t->setRowHeights(QVector<int>(500, 30), 0, true);
    QCOMPARE(left->verticalScrollBar()->value(), 100);
    QCOMPARE(right->verticalScrollBar()->value(), 100);
}

void DataTableTest::defaultSizes()
{
    Grid g(4, 50);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Top);
    t->setColumnWidth(1, 150);
    t->setRowHeight(7, 35);
    // Empties the stack of whatever came before, so that the count below speaks only for the
    // change of the defaults.
    g.window->worksheet()->clearUndoStack();
    // The window's change of the defaults keeps the sizes of the sections
    // that have them, and is no border drag.
    g.window->worksheet()->setDefaultColumnWidth(60);
    g.window->worksheet()->setDefaultRowHeight(24);
    // Called directly, as at the end of a border drag. Nothing was dragged, so no undo step may
    // appear.
    t->receiveSectionResizeFinished();
    QCOMPARE(g.window->undoStack()->count(), 0);
    QCOMPARE(t->allColumnWidths(), (QVector<int>{90, 150, 90, 90}));
    QCOMPARE(t->rowHeight(7), 35);
    QCOMPARE(t->rowHeight(8), 20);
    for (int id : {int(DataTable::TopLeftView), int(DataTable::BottomLeftView)})
        QCOMPARE(t->view(id)->defaultRowHeight(), 24);
    // A pane made now starts from the new defaults.
    t->setDefaultColumnWidth(60);
    enter(t, Both);
    QCOMPARE(t->view(DataTable::BottomRightView)->defaultColumnWidth(), 60);
    QCOMPARE(t->view(DataTable::BottomRightView)->defaultRowHeight(), 24);
    // The new pane has a default of 24 while the existing rows still have 20, so it must be given
    // the heights that differ from its own default and not only those that differ from the old
    // one. Comparing all heights covers this, row 8 included.
    QCOMPARE(t->view(DataTable::BottomRightView)->rowHeight(7), 35);
    QCOMPARE(t->view(DataTable::BottomRightView)->allRowHeights(), t->allRowHeights());
}

void DataTableTest::currentCellAndSelection()
{
    Grid g(5, 200);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    QSignalSpy menus(t, &DataTable::adjustMenus);
    QSignalSpy current(t, &DataTable::currentCellChanged);
    // Cells outside the table are clamped.
    t->setCurrentCell(DataTableCell(500, -3), true, false);
    // With 200 rows and 5 columns, row 500 becomes 199 and column -3 becomes 0. The move counts as
    // one change, with one signal of each kind.
    QCOMPARE(t->currentCell(), DataTableCell(199, 0));
    QCOMPARE(menus.count(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(g.window->anchorCell(), DataTableCell(199, 0));
    // An end of -1 stands for the last row or column, so the range runs to (199, 4). The current
    // cell asked for, (0, 0), lies outside it and is replaced by the range's first cell.
    t->setSelectionRange(DataTableCellRange(2, 1, -1, -1), DataTableCell(0, 0), true);
    QCOMPARE(t->selectionRange(), DataTableCellRange(2, 1, 199, 4));
    QCOMPARE(t->currentCell(), DataTableCell(2, 1));
    QVERIFY(t->hasRangeSelection());
    QCOMPARE(t->tableModel()->formulaAnchor(), 1);
    // Moving the current cell inside keeps the selection.
    t->receiveCurrentIndexChange(5, 3, false, false);
    QCOMPARE(t->currentCell(), DataTableCell(5, 3));
    QCOMPARE(t->selectionRange(), DataTableCellRange(2, 1, 199, 4));
    t->selectRange(DataTableCellRange(1, 1, 3, 2));
    QCOMPARE(t->currentCell(), DataTableCell(1, 1));
    t->selectAll();
    QCOMPARE(t->selectionRange(), DataTableCellRange(0, 0, 199, 4));
    // Selecting everything leaves the current cell where it was, unlike selectRange, which moves
    // it to the start of the range.
    QCOMPARE(t->currentCell(), DataTableCell(1, 1));
    QCOMPARE(t->tableModel()->formulaAnchor(), 0);
    t->clearSelection();
    QVERIFY(!t->hasRangeSelection());
    // Without a range, the selection is reported as the current cell alone, never as an empty
    // range.
    QCOMPARE(t->selectionRange(), DataTableCellRange(1, 1, 1, 1));
    t->clearCurrentIndex();
    // With no valid index in the selection model the grid still answers (0, 0). Whether there is a
    // current cell at all can be told only from the model.
    QCOMPARE(t->currentCell(), DataTableCell(0, 0));
    QVERIFY(!t->tableSelectionModel()->currentIndex().isValid());

    // Scrolling the current cell into the focused pane.
    t->setCurrentCell(DataTableCell(180, 4), true, false);
    DataTableView *v = g.view(DataTable::TopLeftView);
    // Put at the top first, so that a value above 0 can come only from the call. Row 180 is far
    // below the rows that fit in the window.
    v->verticalScrollBar()->setValue(0);
    t->scrollToViewCurrentCell();
    QVERIFY(v->verticalScrollBar()->value() > 0);
    // The Home button.
    t->goToHome();
    QCOMPARE(t->currentCell(), DataTableCell(0, 0));
    QCOMPARE(v->verticalScrollBar()->value(), 0);
    // Ending a title edit makes row 0 of that column current.
    t->receiveEditDone(3);
    QCOMPARE(t->currentCell(), DataTableCell(0, 3));
}

void DataTableTest::gridStateRestoredAfterPaint()
{
    WindowPtr w(new DataWindow(30, 2000));
    DataWindowLayout view;
    view.horizontalSplit = true;
    view.verticalSplit = true;
    view.horizontalSplitPosition = 300;
    view.verticalSplitPosition = 200;
    // Linked panes must be given equal values or they would pull each other away: the left pair
    // shares x = 2, the right pair x = 11, the upper pair y = 40 and the lower pair y = 400.
    view.paneScrollPositions = {QPoint(2, 40), QPoint(2, 400), QPoint(11, 40), QPoint(11, 400)};
    // Given before the first show, when the grid has no real size yet. The layout stays pending
    // until then, and the scroll positions wait longer still, for the panes to be painted.
    w->setViewState(view);
    w->resize(900, 600);
    DataTable *t = w->dataTable();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(t->isHSplit() && t->isVSplit());
    QVERIFY(!w->isViewStatePending());
    // Applied once each pane has been painted.
    QTRY_COMPARE(t->paneScrollPositions(), view.paneScrollPositions);
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        QVERIFY(!t->view(id)->isScrollRestorePending());
        QVERIFY(!t->view(id)->isFocusAfterPaintPending());
    }
    // The focus can be in the pane only if the system made the window active, which it may refuse,
    // so an inactive window is accepted too.
    QTRY_VERIFY(t->view(DataTable::TopLeftView)->hasFocus() || !w->isActiveWindow());

    // Scroll positions at once.
    t->restorePaneScrollPositions({QPoint(0, 5), QPoint(0, 6), QPoint(1, 5), QPoint(1, 6)}, false);
    // Compared without waiting: with false as the second argument the positions take effect within
    // the call.
    QCOMPARE(t->paneScrollPositions(),
             (QVector<QPoint>{QPoint(0, 5), QPoint(0, 6), QPoint(1, 5), QPoint(1, 6)}));
}

void DataTableTest::copyOfWindowTakesTheGridState()
{
    Grid g(6, 200);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    t->setColumnWidth(4, 130);
    t->setRowHeight(150, 42);
    t->headerStateChanged(true);
    enter(t, Top);
    t->setSelectionRange(DataTableCellRange(3, 1, 9, 2), DataTableCell(5, 2), false);
    WindowPtr copy(new DataWindow(*g.window, nullptr));
    DataTable *c = copy->dataTable();
    QCOMPARE(c->allColumnWidths(), t->allColumnWidths());
    QCOMPARE(c->allRowHeights(), t->allRowHeights());
    QCOMPARE(c->rowHeight(150), 42);
    QVERIFY(c->tableModel()->isHeaderExpanded());
    QCOMPARE(c->view(DataTable::TopLeftView)->columnHeader()->height(), int(DataTableModel::ExpandedHeaderHeight));
    QCOMPARE(c->selectionRange(), DataTableCellRange(3, 1, 9, 2));
    // The range is copied but the current cell (5, 2) is not; the copy starts at the first cell of
    // the range.
    QCOMPARE(c->currentCell(), DataTableCell(3, 1));
    QVERIFY(!copy->modified);
    // The copy is not shown yet, so its split waits in the view state while sizes, header state
    // and selection are already in the grid.
    QVERIFY(copy->isViewStatePending());
    QVERIFY(copy->viewState().verticalSplit);
    QVERIFY(!copy->viewState().horizontalSplit);
    // The split comes at the first show.
    QVERIFY(!c->isVSplit());
    copy->show();
    QVERIFY(QTest::qWaitForWindowExposed(copy.get()));
    QVERIFY(c->isVSplit());
    // This pane was made at the first show, after the sizes had been copied, and must still have
    // taken the height of row 150.
    QCOMPARE(c->view(DataTable::BottomLeftView)->rowHeight(150), 42);
}

void DataTableTest::headerStateReachesEveryPane()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    enter(t, Both);
    // The button only asks; the grid sets every pane.
    t->view(DataTable::TopRightView)->expandButton()->click();
    QVERIFY(t->tableModel()->isHeaderExpanded());
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        QVERIFY(t->view(id)->expandButton()->isExpanded());
        QCOMPARE(t->view(id)->columnHeader()->height(), int(DataTableModel::ExpandedHeaderHeight));
    }
    t->headerStateChanged(false);
    for (int id = 0; id < DataTable::ViewCount; ++id)
        QCOMPARE(t->view(id)->columnHeader()->height(), int(DataTableModel::CollapsedHeaderHeight));
    // The split buttons reach the grid.
    enter(t, None);
    t->view(DataTable::TopLeftView)->hSplitButton()->click();
    QVERIFY(t->isHSplit());
    // Clicked in the right pane because that is where the V-split button sits once the grid is
    // split left/right; in the first pane it is hidden.
    t->view(DataTable::TopRightView)->vSplitButton()->click();
    QVERIFY(t->isVSplit());
}

void DataTableTest::rowHeightsFollowInsertedAndDeletedRows()
{
    Grid g(3, 20);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    t->setRowHeight(2, 30);
    t->setRowHeight(10, 40);
    t->setRowHeight(15, 50);
    g.window->worksheet()->undoRecordingOff = true;
    // Rows in the middle go, and new rows come at the end.
    g.window->worksheet()->setRowCount(100);
    // allRowHeights works from the rows noted as differing, while rowHeights asks for the range
    // itself. Comparing them after each change of the row count shows whether the notes still fit
    // the table.
    QCOMPARE(t->allRowHeights(), t->rowHeights(0, 99));
    QCOMPARE(t->rowHeight(10), 40);
    // Cuts off row 15 with its height of 50 but keeps rows 2 and 10. The noted height of a removed
    // row has to go too, or the list would no longer end at 12 entries.
    g.window->worksheet()->setRowCount(12);
    QCOMPARE(t->allRowHeights(), t->rowHeights(0, 11));
    QCOMPARE(t->allRowHeights().size(), 12);
    // A row that went and came back has the default height.
    g.window->worksheet()->setRowCount(30);
    QCOMPARE(t->rowHeight(15), 20);
    QCOMPARE(t->allRowHeights(), t->rowHeights(0, 29));
    g.window->worksheet()->undoRecordingOff = false;
}

// Supplies the main function for the test. The moc include after it is needed because the class
// with Q_OBJECT is declared in this source file and not in a header.
ZP_CORE_TEST_MAIN(DataTableTest)
#include "tst_DataTable.moc"
