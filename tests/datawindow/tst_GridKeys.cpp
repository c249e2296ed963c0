// The grid's current cell, selection and navigation keys: the move rules
// as a table without a widget, the keys on a shown grid with and without a
// range selection, the keypad Enter's repetition, growth past the last row
// and column as one undo step and at the limits of the table, the mouse
// drag, the page keys, the Home button and the clearing keys.
#include "data/DataTable.h"
#include "data/DataTableLineEdit.h"
#include "data/DataTableModel.h"
#include "data/DataTableMove.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"
#include "support/DataWindowPtr.h"
#include "support/CoreTestMain.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>
#include <memory>

// Checks the move planner twice: directly, by handing it a situation and comparing the plan, and
// through real key, mouse and editor events on a shown grid. Rows from a data function reach the
// test function of the same name, which fetches them by column name and type. The widget tests
// each build a fresh grid, place the current cell or a range, send an event, and then read the
// table, the worksheet behind it and the undo stack. Directions travel as plain integers, and the
// last one recorded decides what the keypad Enter does next. The prompt recorder is shared, so it
// is emptied before its messages are counted.
Q_DECLARE_METATYPE(DataTableMove::Outcome)

namespace {

// A shown data window, its first pane focused, no undo history.
struct Grid : ShownGrid
{
    // The default size of 200 rows and 6 columns is written out as literals in the expectations of
    // keys() and growth(), so changing it here breaks those tests. Callers check ready() before
    // sending events.
    explicit Grid(int columns = 6, int rows = 200) : ShownGrid(columns, rows) { show(); }
    // Sends to the view, not to an open cell editor. A key meant to end an edit has to go to
    // editor() instead, as growth() does.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(view(), k, mods); }
    // Typing into the current cell: the first key opens the cell editor,
    // which takes the rest.
    bool type(const QString &text)
    {
        // For "42" the view gets "4" and the editor gets "2". For a single character such as "8"
        // the rest is empty and the editor receives nothing more.
        QTest::keyClicks(view(), text.left(1));
        // Without an editor there is nowhere to send the rest, so the caller's QVERIFY fails here
        // rather than on a null widget.
        if (!editor())
            return false;
        QTest::keyClicks(editor(), text.mid(1));
        return true;
    }
    // The cells the selection model holds, as one range; a one-cell range
    // is also what a cleared selection around the current cell looks like.
    int selectedCount() const { return table()->tableSelectionModel()->selectedIndexes().size(); }
};

// Returns the installed recorder after emptying it, so the count starts at the moment of this
// call. Call it before the key whose messages matter. The caller does not own the pointer.
RecordingPromptService *prompts()
{
    RecordingPromptService *service = RecordingPromptService::installed();
    service->clear();
    return service;
}

// The selection ranges the tests use; "none" selects nothing beyond the
// current cell.
const DataTableCellRange NoRange(-1, -1, -1, -1);

} // namespace

// Qt Test runs the private slots in the order declared and feeds each slot the rows of the slot
// with the same name plus "_data". Renaming one of a pair without the other leaves the test
// without its rows.
class GridKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void moveRules_data();
    void moveRules();
    void opposites_data();
    void opposites();

    void keys_data();
    void keys();
    void enterRepeatsTheLastDirection();
    void pageKeys();
    void growth_data();
    void growth();
    void growthAtTheLimits_data();
    void growthAtTheLimits();
    void dragKeepsTheCellWhereItStarted();
    void homeButtonWithSplitPanes();
    void clearingKeys_data();
    void clearingKeys();
};

// The move table on a table of 10 rows and 6 columns, with and without the
// range selection of rows 2..4 and columns 1..3.
void GridKeysTest::moveRules_data()
{
    // The values streamed into each row must follow the order of these columns. The cell counts
    // only when the outcome is MoveTo, and "records" tells whether the direction becomes the one
    // that Enter repeats.
    QTest::addColumn<int>("direction");
    QTest::addColumn<DataTableCell>("current");
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<int>("page");
    QTest::addColumn<DataTableMove::Outcome>("outcome");
    QTest::addColumn<DataTableCell>("cell");
    QTest::addColumn<bool>("records");

    using C = DataTableCell;
    // The arguments are start row, start column, end row and end column, so this range covers nine
    // cells from (2, 1) to (4, 3).
    const DataTableCellRange s(2, 1, 4, 3);
    const auto to = DataTableMove::MoveTo;
    const auto stay = DataTableMove::Stay;
    // A filler for rows whose outcome is not a move. moveRules() does not compare it.
    const C none;

    // Without a range selection the whole table is the range.
    QTest::newRow("up") << int(MoveUp) << C(5, 2) << NoRange << 1 << to << C(4, 2) << true;
    // Staying and recording are separate results: nothing moves at row 0, yet a later Enter
    // repeats the upward direction.
    QTest::newRow("up at the top stays, recorded") << int(MoveUp) << C(0, 2) << NoRange << 1 << stay << none << true;
    QTest::newRow("down") << int(MoveDown) << C(5, 2) << NoRange << 1 << to << C(6, 2) << true;
    // Growing does not record its direction. enterRepeatsTheLastDirection() shows the effect:
    // after Left and then a growing Down, Enter still goes left.
    QTest::newRow("down at the last row grows") << int(MoveDown) << C(9, 2) << NoRange << 1
                                                << DataTableMove::GrowRows << none << false;
    QTest::newRow("left") << int(MoveLeft) << C(5, 2) << NoRange << 1 << to << C(5, 1) << true;
    QTest::newRow("left at column 0 stays") << int(MoveLeft) << C(5, 0) << NoRange << 1 << stay << none << true;
    QTest::newRow("right") << int(MoveRight) << C(5, 2) << NoRange << 1 << to << C(5, 3) << true;
    QTest::newRow("right at the last column grows") << int(MoveRight) << C(5, 5) << NoRange << 1
                                                    << DataTableMove::GrowColumn << none << false;
    QTest::newRow("first cell") << int(MoveFirstCell) << C(5, 2) << NoRange << 1 << to << C(0, 0) << false;
    QTest::newRow("last cell") << int(MoveLastCell) << C(5, 2) << NoRange << 1 << to << C(9, 5) << false;
    // The target equals the current cell, which is planned as Stay and not as a move to the same
    // place.
    QTest::newRow("first cell from there") << int(MoveFirstCell) << C(0, 0) << NoRange << 1 << stay << none
                                           << false;
    QTest::newRow("first row") << int(MoveFirstRow) << C(5, 2) << NoRange << 1 << to << C(0, 2) << false;
    QTest::newRow("last row") << int(MoveLastRow) << C(5, 2) << NoRange << 1 << to << C(9, 2) << false;
    QTest::newRow("first column") << int(MoveFirstColumn) << C(5, 2) << NoRange << 1 << to << C(5, 0) << false;
    QTest::newRow("last column") << int(MoveLastColumn) << C(5, 2) << NoRange << 1 << to << C(5, 5) << false;
    // The page size is 3 here, so row 5 becomes 5 - 3 = 2 with the column kept.
    QTest::newRow("page up") << int(MovePageUp) << C(5, 2) << NoRange << 3 << to << C(2, 2) << false;
    // 1 - 3 would be row -2, so the result is held at row 0.
    QTest::newRow("page up stops at row 0") << int(MovePageUp) << C(1, 2) << NoRange << 3 << to << C(0, 2)
                                            << false;
    QTest::newRow("page down") << int(MovePageDown) << C(5, 2) << NoRange << 3 << to << C(8, 2) << false;
    // 8 + 3 would be row 11, so the result is held at row 9, the last of ten.
    QTest::newRow("page down stops at the last row") << int(MovePageDown) << C(8, 2) << NoRange << 3 << to
                                                     << C(9, 2) << false;
    // Row 9 plus a page is held at row 9 again. That is the current cell, so the outcome is Stay,
    // where a plain Down from here would grow the table.
    QTest::newRow("page down at the last row never grows") << int(MovePageDown) << C(9, 2) << NoRange << 3
                                                           << stay << none << false;
    QTest::newRow("next") << int(MoveNext) << C(5, 2) << NoRange << 1 << to << C(5, 3) << true;
    QTest::newRow("next wraps to column 0 of the next row") << int(MoveNext) << C(5, 5) << NoRange << 1 << to
                                                            << C(6, 0) << true;
    // The column wraps as on any other row, but the row cannot go past 9, so (9, 5) leads to (9,
    // 0). This is how Next differs from Right, which grows the table in the last column.
    QTest::newRow("next on the last cell keeps the last row") << int(MoveNext) << C(9, 5) << NoRange << 1 << to
                                                              << C(9, 0) << true;
    QTest::newRow("previous") << int(MovePrevious) << C(5, 2) << NoRange << 1 << to << C(5, 1) << true;
    // Previous is not the mirror of Next without a selection: it does not wrap from column 0 to
    // the end of the row above.
    QTest::newRow("previous at column 0 stays, recorded") << int(MovePrevious) << C(5, 0) << NoRange << 1 << stay
                                                          << none << true;
    // One past 13, the highest direction paired in opposites_data(). It must neither move nor be
    // recorded.
    QTest::newRow("unknown direction") << 14 << C(5, 2) << NoRange << 1 << stay << none << false;
    QTest::newRow("no direction") << int(MoveNone) << C(5, 2) << NoRange << 1 << stay << none << false;

    // Inside the selection, wrapping from one end to the next row or column.
    QTest::newRow("sel: up") << int(MoveUp) << C(3, 2) << s << 1 << to << C(2, 2) << true;
    // Row 2 is the first row of the range, so the row wraps to 4 and the column steps back from 2
    // to 1.
    QTest::newRow("sel: up wraps to the previous column") << int(MoveUp) << C(2, 2) << s << 1 << to << C(4, 1)
                                                          << true;
    // Here both the row and the column are at the start of the range, so both wrap and the move
    // ends on the opposite corner.
    QTest::newRow("sel: up wraps to the last cell") << int(MoveUp) << C(2, 1) << s << 1 << to << C(4, 3) << true;
    QTest::newRow("sel: down") << int(MoveDown) << C(3, 2) << s << 1 << to << C(4, 2) << true;
    QTest::newRow("sel: down wraps to the next column") << int(MoveDown) << C(4, 2) << s << 1 << to << C(2, 3)
                                                        << true;
    QTest::newRow("sel: down wraps to the first cell") << int(MoveDown) << C(4, 3) << s << 1 << to << C(2, 1)
                                                       << true;
    // The cell is on the last row of both the table and the range. The range has to be considered
    // first, otherwise this Down would give GrowRows. Row 9 wraps to 7 and column 3 wraps to 1.
    QTest::newRow("sel: down at the table's last row wraps, never grows")
        << int(MoveDown) << C(9, 3) << DataTableCellRange(7, 1, 9, 3) << 1 << to << C(7, 1) << true;
    QTest::newRow("sel: left") << int(MoveLeft) << C(3, 2) << s << 1 << to << C(3, 1) << true;
    QTest::newRow("sel: left wraps to the previous row") << int(MoveLeft) << C(3, 1) << s << 1 << to << C(2, 3)
                                                         << true;
    QTest::newRow("sel: left wraps to the last cell") << int(MoveLeft) << C(2, 1) << s << 1 << to << C(4, 3)
                                                      << true;
    QTest::newRow("sel: right") << int(MoveRight) << C(3, 2) << s << 1 << to << C(3, 3) << true;
    QTest::newRow("sel: right wraps to the next row") << int(MoveRight) << C(3, 3) << s << 1 << to << C(4, 1)
                                                      << true;
    QTest::newRow("sel: right wraps to the first cell") << int(MoveRight) << C(4, 3) << s << 1 << to << C(2, 1)
                                                        << true;
    // Column 5 is the last of the table, but the range turns the move into a wrap: the column goes
    // back to 4 and the row goes from 3 to 4.
    QTest::newRow("sel: right at the table's last column wraps, never grows")
        << int(MoveRight) << C(3, 5) << DataTableCellRange(2, 4, 4, 5) << 1 << to << C(4, 4) << true;
    QTest::newRow("sel: next wraps to the next row") << int(MoveNext) << C(3, 3) << s << 1 << to << C(4, 1)
                                                     << true;
    QTest::newRow("sel: next wraps to the first cell") << int(MoveNext) << C(4, 3) << s << 1 << to << C(2, 1)
                                                       << true;
    // With a range, Previous does wrap at the first column, unlike the case without one, where it
    // stays.
    QTest::newRow("sel: previous wraps to the previous row") << int(MovePrevious) << C(3, 1) << s << 1 << to
                                                             << C(2, 3) << true;
    QTest::newRow("sel: previous wraps to the last cell") << int(MovePrevious) << C(2, 1) << s << 1 << to
                                                          << C(4, 3) << true;
    // With a range, the first and last cells are the corners of the range, not those of the table.
    QTest::newRow("sel: first cell") << int(MoveFirstCell) << C(3, 2) << s << 1 << to << C(2, 1) << false;
    QTest::newRow("sel: last cell") << int(MoveLastCell) << C(3, 2) << s << 1 << to << C(4, 3) << false;
    QTest::newRow("sel: first row") << int(MoveFirstRow) << C(3, 2) << s << 1 << to << C(2, 2) << false;
    QTest::newRow("sel: last row") << int(MoveLastRow) << C(3, 2) << s << 1 << to << C(4, 2) << false;
    QTest::newRow("sel: first column") << int(MoveFirstColumn) << C(3, 2) << s << 1 << to << C(3, 1) << false;
    QTest::newRow("sel: last column") << int(MoveLastColumn) << C(3, 2) << s << 1 << to << C(3, 3) << false;
    // 4 - 20 would be far above the table. The bound is the start of the range, row 2, not row 0.
    QTest::newRow("sel: page up stops at the start row") << int(MovePageUp) << C(4, 2) << s << 20 << to
                                                         << C(2, 2) << false;
    // 2 + 20 = 22 is past the table as well, and the range's end row 4 is the nearer bound.
    QTest::newRow("sel: page down stops at the end row") << int(MovePageDown) << C(2, 2) << s << 20 << to
                                                         << C(4, 2) << false;
}

// Rebuilds the situation from one data row and compares the plan. No widget takes part, so a
// failure here points at the move rules and not at event handling.
void GridKeysTest::moveRules()
{
    QFETCH(int, direction);
    QFETCH(DataTableCell, current);
    QFETCH(DataTableCellRange, selection);
    QFETCH(int, page);
    QFETCH(DataTableMove::Outcome, outcome);
    QFETCH(DataTableCell, cell);
    QFETCH(bool, records);

    DataTableMove::Situation s;
    s.current = current;
    // NoRange serves only as a marker in the data rows. It is turned into this flag, and the
    // selection field keeps its default value when no range is set.
    s.rangeSelection = selection != NoRange;
    if (s.rangeSelection)
        s.selection = selection;
    // The expected cells in the data are worked out for this size: the last row is 9, the last
    // column 5. The two must change together.
    s.rows = 10;
    s.columns = 6;
    s.page = page;
    const DataTableMove move = DataTableMove::plan(direction, s);
    QCOMPARE(move.outcome, outcome);
    // A plan that stays or grows has no target cell to compare, and the data row holds just a
    // filler for it.
    if (outcome == DataTableMove::MoveTo)
        QCOMPARE(move.cell, cell);
    QCOMPARE(move.recordsDirection, records);
}

void GridKeysTest::opposites_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("opposite");
    // Directions come in neighbouring pairs, an even number and the odd one after it, such as 0
    // for up and 1 for down, or 12 for next and 13 for previous. The loop enters each pair both
    // ways, which gives 14 rows.
    const int pairs[][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}};
    for (const auto &p : pairs) {
        QTest::addRow("%d", p[0]) << p[0] << p[1];
        QTest::addRow("%d", p[1]) << p[1] << p[0];
    }
    // Values on either side of 0..13 have no opposite and must give MoveNone.
    QTest::newRow("-1") << -1 << int(MoveNone);
    QTest::newRow("14") << 14 << int(MoveNone);
    QTest::newRow("-2") << -2 << int(MoveNone);
}

void GridKeysTest::opposites()
{
    QFETCH(int, direction);
    QFETCH(int, opposite);
    QCOMPARE(DataTableMove::opposite(direction), opposite);
}

// The keys on a grid of 200 rows and 6 columns, from a current cell, with
// or without the range selection of rows 2..4 and columns 1..3.
void GridKeysTest::keys_data()
{
    // Keys and modifiers are stored as integers and cast back in keys(). The last column is the
    // direction the table holds after the key, whether or not the key recorded one.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<DataTableCell>("start");
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<DataTableCell>("end");
    QTest::addColumn<int>("direction");

    using C = DataTableCell;
    const DataTableCellRange s(2, 1, 4, 3);
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Down") << int(Qt::Key_Down) << none << C(5, 2) << NoRange << C(6, 2) << 1;
    QTest::newRow("Shift+Down moves, never extends") << int(Qt::Key_Down) << shift << C(5, 2) << NoRange << C(6, 2)
                                                     << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << C(5, 2) << NoRange << C(4, 2) << 0;
    // The cell does not move, but the held direction changes from 1 to 0, so the key was still
    // recorded.
    QTest::newRow("Up at row 0") << int(Qt::Key_Up) << none << C(0, 2) << NoRange << C(0, 2) << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << C(5, 2) << NoRange << C(5, 1) << 2;
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << C(5, 2) << NoRange << C(5, 3) << 3;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << C(5, 2) << NoRange << C(6, 2) << 1;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << C(5, 2) << NoRange << C(4, 2) << 0;
    // On a new grid the held direction is 1, so Enter goes down before any other key has been
    // pressed.
    QTest::newRow("Enter repeats down") << int(Qt::Key_Enter) << none << C(5, 2) << NoRange << C(6, 2) << 1;
    // Shift+Enter takes the opposite of the held direction: 1 turns into 0, and 0 is then
    // recorded.
    QTest::newRow("Shift+Enter goes up") << int(Qt::Key_Enter) << shift << C(5, 2) << NoRange << C(4, 2) << 0;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << C(5, 2) << NoRange << C(5, 3) << 12;
    QTest::newRow("Tab on the last column") << int(Qt::Key_Tab) << none << C(5, 5) << NoRange << C(6, 0) << 12;
    // Tab leads back to column 0 of the same last row. keys() also checks that the worksheet still
    // has 200 rows, so Tab must not grow it.
    QTest::newRow("Tab on the last cell") << int(Qt::Key_Tab) << none << C(199, 5) << NoRange << C(199, 0) << 12;
    // Qt delivers Shift+Tab as its own key, Key_Backtab, with the Shift modifier set.
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << shift << C(5, 2) << NoRange << C(5, 1) << 13;
    QTest::newRow("Backtab at column 0") << int(Qt::Key_Backtab) << shift << C(5, 0) << NoRange << C(5, 0) << 13;
    // Home records no direction, so the expected 1 is simply what the grid held before. The same
    // goes for End and Insert below.
    QTest::newRow("Home") << int(Qt::Key_Home) << none << C(5, 2) << NoRange << C(0, 0) << 1;
    QTest::newRow("End") << int(Qt::Key_End) << none << C(5, 2) << NoRange << C(199, 5) << 1;
    QTest::newRow("other key") << int(Qt::Key_Insert) << none << C(5, 2) << NoRange << C(5, 2) << 1;

    QTest::newRow("sel: Tab wraps to the first cell") << int(Qt::Key_Tab) << none << C(4, 3) << s << C(2, 1) << 12;
    QTest::newRow("sel: Return wraps to the first cell") << int(Qt::Key_Return) << none << C(4, 3) << s << C(2, 1)
                                                         << 1;
    // The row wraps from 4 to 2 and the column advances from 1 to 2. The Shift+Return row below
    // walks the same step back.
    QTest::newRow("sel: Return wraps to the next column") << int(Qt::Key_Return) << none << C(4, 1) << s
                                                          << C(2, 2) << 1;
    QTest::newRow("sel: Shift+Return wraps back") << int(Qt::Key_Return) << shift << C(2, 2) << s << C(4, 1) << 0;
    QTest::newRow("sel: Up wraps to the last cell") << int(Qt::Key_Up) << none << C(2, 1) << s << C(4, 3) << 0;
    QTest::newRow("sel: Right wraps to the next row") << int(Qt::Key_Right) << none << C(3, 3) << s << C(4, 1)
                                                      << 3;
    QTest::newRow("sel: Backtab wraps to the previous row") << int(Qt::Key_Backtab) << shift << C(3, 1) << s
                                                            << C(2, 3) << 13;
    QTest::newRow("sel: Home") << int(Qt::Key_Home) << none << C(3, 2) << s << C(2, 1) << 1;
    QTest::newRow("sel: End") << int(Qt::Key_End) << none << C(3, 2) << s << C(4, 3) << 1;
}

// Places the start cell or range, sends one key and checks the cell, the held direction, the
// selection and that the data is untouched.
void GridKeysTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(DataTableCell, start);
    QFETCH(DataTableCellRange, selection);
    QFETCH(DataTableCell, end);
    QFETCH(int, direction);

    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    const bool ranged = selection != NoRange;
    if (ranged)
        t->setSelectionRange(selection, start, false);
    else
        t->setCurrentCell(start, true, false);
    // Confirms the setup before the key is sent, so that a failure further down belongs to the key
    // and not to the placing of the cell.
    QCOMPARE(t->currentCell(), start);
    QCOMPARE(t->hasRangeSelection(), ranged);

    g.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(t->currentCell(), end);
    QCOMPARE(t->lastMoveDirectionValue(), direction);
    if (ranged) {
        // The selection stays and the current cell walks inside it.
        QCOMPARE(t->selectionRange(), selection);
    } else {
        QVERIFY(!t->hasRangeSelection());
        // Together with hasRangeSelection() this checks both the table's own view of the selection
        // and the cells its selection model really holds.
        QCOMPARE(g.selectedCount(), 1);
        QCOMPARE(t->selectionRange(), DataTableCellRange::fromCell(end));
    }
    // Keys move; they change no cells and record no undo step.
    QCOMPARE(g.stack()->count(), 0);
    QCOMPARE(g.window->worksheet()->rowCount(), 200);
    QCOMPARE(g.window->worksheet()->columnCount(), 6);
    // The new current cell is in view.
    QVERIFY(g.view()->viewport()->rect().intersects(g.view()->visualRect(g.index(end.row, end.column))));
}

// Runs a chain of keys on one grid, because the direction that Enter repeats is state carried from
// one key to the next. The order of the steps matters.
void GridKeysTest::enterRepeatsTheLastDirection()
{
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    using C = DataTableCell;
    // One key and the cell and direction expected after it. For a key that grew the table, the
    // cell is the one expected once the growth is undone.
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        C cell;
        int direction;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    t->setCurrentCell(C(5, 2), true, false);
    const Step steps[] = {
        // Enter after Return moves down again; Shift+Enter then moves up,
        // and that becomes the direction Enter repeats.
        {Qt::Key_Return, none, C(6, 2), 1},
        {Qt::Key_Enter, none, C(7, 2), 1},
        {Qt::Key_Enter, shift, C(6, 2), 0},
        {Qt::Key_Enter, none, C(5, 2), 0},
        // Home and the page keys leave the direction alone.
        {Qt::Key_Home, none, C(0, 0), 0},
        {Qt::Key_Down, none, C(1, 0), 1},
        {Qt::Key_End, none, C(199, 5), 1},
        {Qt::Key_Enter, none, C(199, 5), 1},
    };
    // The last Enter above grows the table: undone at once to keep on.
    for (const Step &s : steps) {
        g.key(s.key, s.mods);
        // Only the final Enter gets here: it repeats Down from row 199, grows the table and lands
        // on (200, 5). The undo restores 200 rows and the cell (199, 5), which is what the step's
        // comparison expects.
        if (g.window->worksheet()->rowCount() > 200) {
            QCOMPARE(t->currentCell(), C(200, 5));
            g.stack()->undo();
        }
        QCOMPARE(t->currentCell(), s.cell);
        QCOMPARE(t->lastMoveDirectionValue(), s.direction);
    }

    // Tab is repeated by Enter and turned round by Shift+Enter.
    t->setCurrentCell(C(3, 1), true, false);
    // Tab goes from column 1 to 2 and records 12, and Enter repeats it to column 3. Shift+Enter
    // then plays and records the opposite, 13, which leads back to column 2.
    g.key(Qt::Key_Tab);
    g.key(Qt::Key_Enter);
    QCOMPARE(t->currentCell(), C(3, 3));
    g.key(Qt::Key_Enter, shift);
    QCOMPARE(t->currentCell(), C(3, 2));
    QCOMPARE(t->lastMoveDirectionValue(), 13);

    // Backtab on column 0 does not move but records going back, so that
    // Shift+Enter goes forward as Tab does.
    t->setCurrentCell(C(8, 0), true, false);
    // Recording 13 without moving is what makes the next Shift+Enter yield 12 and step to (8, 1).
    g.key(Qt::Key_Backtab, shift);
    QCOMPARE(t->currentCell(), C(8, 0));
    g.key(Qt::Key_Enter, shift);
    QCOMPARE(t->currentCell(), C(8, 1));
    QCOMPARE(t->lastMoveDirectionValue(), 12);

    // A Down that grew the table records nothing: Enter repeats Left.
    t->setCurrentCell(C(199, 3), true, false);
    // Left reaches (199, 2) and records 2. Down then adds 100 rows and moves to (200, 2) but
    // leaves 2 in place, so Enter ends on (200, 1).
    g.key(Qt::Key_Left);
    g.key(Qt::Key_Down);
    QCOMPARE(g.window->worksheet()->rowCount(), 300);
    QCOMPARE(t->currentCell(), C(200, 2));
    QCOMPARE(t->lastMoveDirectionValue(), 2);
    g.key(Qt::Key_Enter);
    QCOMPARE(t->currentCell(), C(200, 1));
}

// The page length depends on the height of the window, so the expected rows are computed from
// visibleRange() and not written as literals.
void GridKeysTest::pageKeys()
{
    Grid g(6, 300);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    DataTableView *v = g.view();
    t->setCurrentCell(DataTableCell(10, 1), true, false);
    // Set after the current cell, so that the pane starts exactly at row 10. The check below
    // confirms that a scroll bar value of 10 puts row 10 on top.
    v->verticalScrollBar()->setValue(10);
    const DataTableCellRange seen = v->visibleRange();
    QCOMPARE(seen.startRow, 10);
    // Both ends are visible, hence the added one: rows 10 to 29 make a page of 20, and Page Down
    // then leads from row 10 to row 30.
    const int page = seen.endRow - seen.startRow + 1;
    // Guards the checks further down. With pages this long, moving from rows 298, 2 and 11
    // overshoots the table or the range, so the results really test the bounds.
    QVERIFY(page > 5);

    g.key(Qt::Key_PageDown);
    QCOMPARE(t->currentCell(), DataTableCell(10 + page, 1));
    // The new page is counted from what the pane shows now.
    const DataTableCellRange now = v->visibleRange();
    g.key(Qt::Key_PageUp);
    QCOMPARE(t->currentCell(), DataTableCell(std::max(0, 10 + page - (now.endRow - now.startRow + 1)), 1));
    // Neither page key records a direction, so the initial 1 is still held.
    QCOMPARE(t->lastMoveDirectionValue(), 1);

    // Never past the table, and never past a range selection.
    t->setCurrentCell(DataTableCell(298, 2), true, true);
    // Unlike Down, Page Down stops at row 299 and leaves the table at 300 rows.
    g.key(Qt::Key_PageDown);
    QCOMPARE(t->currentCell(), DataTableCell(299, 2));
    QCOMPARE(g.window->worksheet()->rowCount(), 300);
    t->setCurrentCell(DataTableCell(2, 2), true, true);
    g.key(Qt::Key_PageUp);
    QCOMPARE(t->currentCell(), DataTableCell(0, 2));
    // From row 11 a page passes the range's end, so the cell stops at row 14, and the way back
    // stops at row 10. The range itself stays selected.
    t->setSelectionRange(DataTableCellRange(10, 1, 14, 3), DataTableCell(11, 2), false);
    g.key(Qt::Key_PageDown);
    QCOMPARE(t->currentCell(), DataTableCell(14, 2));
    g.key(Qt::Key_PageUp);
    QCOMPARE(t->currentCell(), DataTableCell(10, 2));
    QCOMPARE(t->selectionRange(), DataTableCellRange(10, 1, 14, 3));
}

// Down at the last row and Right at the last column, by key and from the
// cell editor, as one undo step that undo and redo take back and forth.
void GridKeysTest::growth_data()
{
    // An empty "typed" sends the key straight to the view. Otherwise the text is typed first and
    // the key goes to the cell editor. "rows" and "columns" are the sizes after growth: 100 rows
    // are added at a time, but only one column.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<DataTableCell>("start");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<DataTableCell>("end");
    QTest::addColumn<QString>("step");

    using C = DataTableCell;
    QTest::newRow("Down") << int(Qt::Key_Down) << QString() << C(199, 2) << 300 << 6 << C(200, 2)
                          << QStringLiteral("Add Rows");
    QTest::newRow("Return") << int(Qt::Key_Return) << QString() << C(199, 0) << 300 << 6 << C(200, 0)
                            << QStringLiteral("Add Rows");
    QTest::newRow("Return after typing") << int(Qt::Key_Return) << QStringLiteral("42") << C(199, 0) << 300 << 6
                                         << C(200, 0) << QStringLiteral("Add Rows");
    // The minus sign is the character that has to open the editor here.
    QTest::newRow("Down after typing") << int(Qt::Key_Down) << QStringLiteral("-1.5") << C(199, 4) << 300 << 6
                                       << C(200, 4) << QStringLiteral("Add Rows");
    QTest::newRow("Right") << int(Qt::Key_Right) << QString() << C(17, 5) << 200 << 7 << C(17, 6)
                           << QStringLiteral("Append Columns");
}

// Follows one growth forward, back, forward again and then back to the empty table, checking the
// size and the current cell on the way.
void GridKeysTest::growth()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(DataTableCell, start);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(DataTableCell, end);
    QFETCH(QString, step);

    Grid g;
    QVERIFY(g.ready());
    RecordingPromptService *messages = prompts();
    DataTable *t = g.table();
    t->setCurrentCell(start, true, true);
    if (!typed.isEmpty()) {
        QVERIFY(g.type(typed));
        // The editor must receive this key: it first commits the text and then makes the move that
        // grows the table.
        QTest::keyClick(g.editor(), Qt::Key(key));
        QCOMPARE(g.window->worksheet()->column(start.column)->value(start.row), typed.toDouble());
    } else {
        g.key(Qt::Key(key));
    }
    // The committed text is an undo step of its own below the growth step, so two steps are
    // expected after typing and one without.
    const int before = typed.isEmpty() ? 0 : 1;
    QCOMPARE(g.window->worksheet()->rowCount(), rows);
    QCOMPARE(g.window->worksheet()->columnCount(), columns);
    // The worksheet and the table model must report the same size. If the model lagged behind, the
    // new current cell would not exist for the view.
    QCOMPARE(t->tableModel()->rowCount(), rows);
    QCOMPARE(t->tableModel()->columnCount(), columns);
    QCOMPARE(t->currentCell(), end);
    QVERIFY(!t->hasRangeSelection());
    QCOMPARE(g.selectedCount(), 1);
    QCOMPARE(messages->count(), 0);
    QCOMPARE(g.stack()->count(), before + 1);
    QCOMPARE(g.stack()->undoText(), step);
    QVERIFY(g.view()->viewport()->rect().intersects(g.view()->visualRect(g.index(end.row, end.column))));

    // One undo takes the whole step back, the typing stays.
    g.stack()->undo();
    QCOMPARE(g.window->worksheet()->rowCount(), 200);
    QCOMPARE(g.window->worksheet()->columnCount(), 6);
    // The undo step has to bring back the current cell too, because row 200 or column 6 no longer
    // exists after it.
    QCOMPARE(t->currentCell(), start);
    if (!typed.isEmpty())
        QCOMPARE(g.window->worksheet()->column(start.column)->value(start.row), typed.toDouble());
    g.stack()->redo();
    QCOMPARE(g.window->worksheet()->rowCount(), rows);
    QCOMPARE(g.window->worksheet()->columnCount(), columns);
    QCOMPARE(t->currentCell(), end);
    // Undoing everything leaves the table as it was made.
    while (g.stack()->canUndo())
        g.stack()->undo();
    QCOMPARE(g.window->worksheet()->rowCount(), 200);
    // By now the typed value is undone as well. isValidValue() takes the column first, while
    // setCellValue() takes the row first.
    QVERIFY(!g.window->worksheet()->isValidValue(start.column, start.row));
}

// At the limits the window shows its message; what it could not add leaves
// no step behind, and what it cut at the limit is one step.
void GridKeysTest::growthAtTheLimits_data()
{
    // "message" is the number of the expected prompt, and "moves" tells whether some growth still
    // took place, so that the current cell could advance.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("typeFirst");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<bool>("moves");

    QTest::newRow("rows at the limit") << 2 << 1000000 << int(Qt::Key_Down) << false << 1 << 1000000 << 2
                                       << false;
    QTest::newRow("rows at the limit after typing") << 2 << 1000000 << int(Qt::Key_Return) << true << 1 << 1000000
                                                    << 2 << false;
    // 999950 + 100 would be 1000050, so only 50 rows are added. The message appears although the
    // growth succeeds in part and the cell moves.
    QTest::newRow("rows cut at the limit") << 2 << 999950 << int(Qt::Key_Return) << false << 1 << 1000000 << 2
                                           << true;
    // The column limit has its own message, number 0, where the row limit uses number 1.
    QTest::newRow("columns at the limit") << 1000 << 10 << int(Qt::Key_Right) << false << 0 << 10 << 1000
                                          << false;
}

// Starts at the edge that the key would cross. Then it checks either the shortened growth or that
// a refused growth left the undo stack as it was.
void GridKeysTest::growthAtTheLimits()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, key);
    QFETCH(bool, typeFirst);
    QFETCH(int, message);
    QFETCH(int, rowsAfter);
    QFETCH(int, columnsAfter);
    QFETCH(bool, moves);

    Grid g(columns, rows);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    // Right needs the last column, and row 4 exists in the ten-row case. The other keys need the
    // last row: with 1000000 rows that is (999999, 1).
    const DataTableCell start = key == Qt::Key_Right ? DataTableCell(4, columns - 1) : DataTableCell(rows - 1, 1);
    t->setCurrentCell(start, true, true);
    if (typeFirst) {
        // The edit is committed by the key itself, before the growth.
        QVERIFY(g.type(QStringLiteral("8")));
    }
    // Emptied only after the typing, so the recorded numbers belong to the key below.
    RecordingPromptService *messages = prompts();
    // The cast gives both branches of the conditional a common pointer type, which the editor and
    // the view do not share by themselves.
    QTest::keyClick(typeFirst ? static_cast<QWidget *>(g.editor()) : g.view(), Qt::Key(key));

    // Compares the whole list, so a second message or a wrong number fails as well.
    QCOMPARE(messages->numbers(), QVector<int>{message});
    QCOMPARE(g.window->worksheet()->rowCount(), rowsAfter);
    QCOMPARE(g.window->worksheet()->columnCount(), columnsAfter);
    QCOMPARE(t->tableModel()->rowCount(), rowsAfter);
    const int typedSteps = typeFirst ? 1 : 0;
    if (moves) {
        // From 999950 rows the cell goes from row 999949 to 999950, the first of the added ones.
        QCOMPARE(t->currentCell(), DataTableCell(start.row + 1, start.column));
        QCOMPARE(g.stack()->count(), typedSteps + 1);
        QCOMPARE(g.stack()->undoText(), QStringLiteral("Add Rows"));
        g.stack()->undo();
        QCOMPARE(g.window->worksheet()->rowCount(), rows);
        QCOMPARE(t->currentCell(), start);
    } else {
        // The cell stays, the typing stays undoable, and no empty step is
        // left to redo.
        QCOMPARE(t->currentCell(), start);
        QCOMPARE(g.stack()->count(), typedSteps);
        // An index equal to the count means that no step is waiting to be redone. A growth step
        // opened and then undone would leave the count one higher than the index.
        QCOMPARE(g.stack()->index(), typedSteps);
        QVERIFY(!g.stack()->canRedo());
        if (typeFirst)
            QCOMPARE(g.window->worksheet()->column(start.column)->value(start.row), 8.0);
        // Without recording no step is opened, and the user's last step
        // is not taken back.
        g.window->worksheet()->undoRecordingOff = true;
        // The edit is finished by now, so this second attempt goes to the view.
        g.key(Qt::Key(key));
        g.window->worksheet()->undoRecordingOff = false;
        QCOMPARE(g.stack()->index(), typedSteps);
        if (typeFirst)
            QCOMPARE(g.window->worksheet()->column(start.column)->value(start.row), 8.0);
        // One message from each of the two attempts: the refusal is reported even while recording
        // is off.
        QCOMPARE(messages->count(), 2);
    }
}

// A drag fixes the current cell where it started, whatever the direction;
// the keys then walk inside the dragged range.
void GridKeysTest::dragKeepsTheCellWhereItStarted()
{
    // The drag runs up and to the left, so the starting cell ends up as the range's last corner. A
    // current cell taken from the range's start would fail here.
    Grid g;
    QVERIFY(g.ready());
    DataTable *t = g.table();
    QWidget *port = g.view()->viewport();
    const QPoint from = g.centre(5, 2);
    const QPoint to = g.centre(1, 0);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    // A drag move carries the held button in the event's button state, while the button that
    // caused the event is NoButton. The halfway point makes the drag arrive in two moves.
    QMouseEvent move(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QMouseEvent last(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &last);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);

    QCOMPARE(t->currentCell(), DataTableCell(5, 2));
    QVERIFY(t->hasRangeSelection());
    // The range is stored with its start at the top left, although the mouse travelled the other
    // way.
    QCOMPARE(t->selectionRange(), DataTableCellRange(1, 0, 5, 2));
    // The current cell (5, 2) is the range's last, so Return wraps to the first, (1, 0). Up then
    // wraps back to (5, 2).
    g.key(Qt::Key_Return);
    QCOMPARE(t->currentCell(), DataTableCell(1, 0));
    g.key(Qt::Key_Up);
    QCOMPARE(t->currentCell(), DataTableCell(5, 2));
    QCOMPARE(t->selectionRange(), DataTableCellRange(1, 0, 5, 2));
    // A click ends the range selection: the keys have the table again.
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, g.centre(3, 3));
    QVERIFY(!t->hasRangeSelection());
    g.key(Qt::Key_Return);
    QCOMPARE(t->currentCell(), DataTableCell(4, 3));
}

// Unlike the Home key, which stays inside a range selection and keeps it, goToHome() goes to cell
// (0, 0) and drops the range.
void GridKeysTest::homeButtonWithSplitPanes()
{
    // The table is made far larger than the window, so that the panes have somewhere to scroll.
    Grid g(30, 2000);
    QVERIFY(g.ready());
    DataTable *t = g.table();
    t->setSplits(true, 300, true, 200);
    // Confirms that the split created the panes before the loops use them by id.
    QVERIFY(t->view(DataTable::BottomRightView));
    t->setSelectionRange(DataTableCellRange(20, 4, 40, 8), DataTableCell(30, 6), false);
    // Asks for positions away from 0 in each pane, so that a pane goToHome() left out would show
    // up in the comparison below.
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        t->view(id)->verticalScrollBar()->setValue(100 + id);
        t->view(id)->horizontalScrollBar()->setValue(3 + id);
    }
    t->goToHome();
    QCOMPARE(t->currentCell(), DataTableCell(0, 0));
    QVERIFY(!t->hasRangeSelection());
    QCOMPARE(g.selectedCount(), 1);
    // The top left pane is the reference. Its vertical position must be 0, and the other panes
    // must match it in both directions.
    const int v = t->view(DataTable::TopLeftView)->verticalScrollBar()->value();
    const int h = t->view(DataTable::TopLeftView)->horizontalScrollBar()->value();
    QCOMPARE(v, 0);
    for (int id = 0; id < DataTable::ViewCount; ++id) {
        QCOMPARE(t->view(id)->verticalScrollBar()->value(), v);
        QCOMPARE(t->view(id)->horizontalScrollBar()->value(), h);
    }
}

void GridKeysTest::clearingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

// Clears a block of two by two cells inside a filled area of five by three, so cells beside, above
// and below it show whether the clearing went too far.
void GridKeysTest::clearingKeys()
{
    QFETCH(int, key);
    Grid g;
    {
        // Filling without recording keeps the stack empty, so the single step counted later is the
        // clearing itself. The rollback object restores the flag at the end of this block, before
        // the key is sent.
        const QScopedValueRollback<bool> recording(g.window->worksheet()->undoRecordingOff, true);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c)
                g.window->worksheet()->setCellValue(r, c, r * 10 + c);
        }
    }
    QVERIFY(g.ready());
    DataTable *t = g.table();
    t->setSelectionRange(DataTableCellRange(1, 0, 2, 1), DataTableCell(2, 1), false);
    g.key(Qt::Key(key));
    QCOMPARE(g.stack()->count(), 1);
    QCOMPARE(g.stack()->undoText(), QStringLiteral("Clear Data"));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Rows 1 and 2 in columns 0 and 1 lose their values, and the other eleven cells must
            // keep theirs.
            const bool cleared = r >= 1 && r <= 2 && c <= 1;
            QCOMPARE(g.window->worksheet()->isValidValue(c, r), !cleared);
        }
    }
    // Cells below stay where they were.
    QCOMPARE(g.window->worksheet()->column(0)->value(3), 30.0);
    // The current cell was (2, 1). After clearing it is the first cell of the range.
    QCOMPARE(t->currentCell(), DataTableCell(1, 0));
    g.stack()->undo();
    // Each cell was filled with ten times its row plus its column, so row 2, column 1 must hold 21
    // again.
    QCOMPARE(g.window->worksheet()->column(1)->value(2), 21.0);
}

// The class is defined in this source file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
ZP_CORE_TEST_MAIN(GridKeysTest)
#include "tst_GridKeys.moc"
