/*
 * Drives a DataWindow through its structure and apply operations (growing, inserting, deleting,
 * shifting, masking, filling, sorting, transposing) and holds the outcome against expected cells,
 * sizes and prompt numbers. A typical test builds a fixture of a given size, fills it outside the
 * undo history through f.unrecorded, takes a byte snapshot, runs one operation and compares
 * snapshots again after undo and redo. The filling has to come before the snapshot and has to stay
 * unrecorded, since the tests count the steps on the undo stack. Prompt numbers gather in one
 * shared recorder that init() clears. The changing calls checked with QVERIFY answer true for a
 * refusal, so success is written as QVERIFY(!...).
 */
#include "core/AppServices.h"
#include "data/DoubleDataColumn.h"
#include "data/ColumnLetterName.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowCommands.h"
#include "support/DataWindowFixture.h"
#include "support/DataWindowUndoDriver.h"
#include "support/FakeDataGrid.h"
#include "support/StructureLog.h"
#include "support/CoreTestMain.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The recorder keeps adding numbers until it is cleared, so a test that compares numbers() has to
// know when the list was last emptied: in init(), or just before its operation.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

using Fixture = DataWindowFixture;

// Every column double, cell (r, c) holding 100 * c + r.
void fillNumbered(DataWindow *w)
{
    for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
        // QVERIFY returns from the function it stands in. A failure here therefore leaves this
        // helper with the window half filled and marks the test as failed, but the calling test
        // goes on.
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false));
        for (int r = 0; r < w->worksheet()->rowCount(); ++r)
            w->worksheet()->setCellValue(r, c, 100.0 * c + r);
    }
}

// The column's cells as "value" (valid), "value!" (masked), "-" (empty).
QString cells(const DataWindow &w, int c)
{
    // One string per column lets a single comparison check values, masks and gaps together, and a
    // failure prints the whole column.
    QStringList out;
    const DataColumnPtr col = w.worksheet()->column(c);
    for (int r = 0; r < w.worksheet()->rowCount(); ++r) {
        // The value of an empty cell is not read. A cell can be empty and masked at once, which
        // gives "-!".
        if (!col->hasValue(r))
            out << (col->isMasked(r) ? QStringLiteral("-!") : QStringLiteral("-"));
        else
            out << QString::number(col->value(r)) + (col->isMasked(r) ? QStringLiteral("!") : QString());
    }
    return out.join(QLatin1Char(' '));
}

// A column factory for the life of the object: the first `good` columns
// are made as usual, then none can be made (as if memory had run out).
struct FailingFactory
{
    // Install it after the fixture is built, or the fixture's own columns use up the budget.
    explicit FailingFactory(int good)
    {
        // The count lives on the heap because the lambda may be copied when it is stored; the
        // copies then share one count. It also lets the lambda, whose captures are const, change
        // the number.
        auto made = std::make_shared<int>(0);
        Worksheet::setColumnFactory([good, made](int type, const ColumnInfo &info, int rows) {
            // Refused calls are counted too and the budget never refills. With good = 1 the first
            // column is made, and a later redo gets none, even after an undo took that column
            // away.
            return (*made)++ < good ? createColumn(type, info, rows) : DataColumnPtr();
        });
    }
    // Runs on scope exit, so the override also ends when a failing QCOMPARE returns from the test
    // early; later tests would otherwise get null columns.
    ~FailingFactory() { Worksheet::setColumnFactory(nullptr); }
    // A copy would take the factory off in its own destructor while the first object still counts
    // on it.
    FailingFactory(const FailingFactory &) = delete;
    FailingFactory &operator=(const FailingFactory &) = delete;
};

} // namespace

// The structure commands and recorded operations of a data window, undone
// and redone against snapshots.
class DataWindowStructureTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before each test function and again before each of its data rows.
    void init();

    // Qt Test pairs a slot with the one of the same name ending in _data: the latter fills the
    // table first, then the test runs once per row. Renaming one of the two breaks the pair.
    void randomStructureEditsUndoAndRedo_data();
    void randomStructureEditsUndoAndRedo();

    void growthArithmetic_data();
    void growthArithmetic();
    void insertRowsMovesTheFilledRows_data();
    void insertRowsMovesTheFilledRows();
    void deleteRowsWithShiftUpAndUndo();
    void deleteColumnsKeepsTwo_data();
    void deleteColumnsKeepsTwo();
    void deletedColumnsComeBackThemselves();
    void clearDataEmptiesInPlace();

    void undoReversesWhatRedoDid_data();
    void undoReversesWhatRedoDid();
    void insertStoppedByFailedColumnUndoesItsPart();

    void fillSeriesClosedForm_data();
    void fillSeriesClosedForm();
    void fillSeriesUntilTheFinalValue_data();
    void fillSeriesUntilTheFinalValue();
    void maskCommands();
    void transposeMovesValuesAndStatus();
    void rowPermutationAndSortUndo();
    void sliceColumnsAndReplacedData();

    void appendValueColumns_data();
    void appendValueColumns();
    void commandTexts();
    void recordingOffAppliesDirectly();
};

void DataWindowStructureTest::init()
{
    // Without this, numbers from an earlier row or test would show up in the comparisons with
    // numbers().
    prompts()->clear();
}

// Random edits ---------------------------------------------------------------------

void DataWindowStructureTest::randomStructureEditsUndoAndRedo_data()
{
    // The seed is handed to the driver and also names the row, so a failure report says which
    // sequence to run again.
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {3u, 11u, 99u, 2718u, 65537u, 424242u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// Leaves the checking of single steps to the driver, which reports the first failure as text, and
// then asks the log for faults the driver may not have met.
void DataWindowStructureTest::randomStructureEditsUndoAndRedo()
{
    QFETCH(quint32, seed);
    Fixture f(6, 24);
    f.unrecorded(fillMixed);
    // Made after the unrecorded fill and before the first edit, so that the events counted at the
    // end come from the run itself.
    StructureLog log(f.window);
    DataWindowUndoDriver driver(f.window, &f.grid, seed);
    driver.addStandardEdits();
    driver.addStructureEdits();
    const QString failure = driver.run(300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(log.faults.isEmpty(), qPrintable(log.faults.join(QStringLiteral("; "))));
    QCOMPARE(log.memoryErrors, 0);
    // Guards against a run that passes because it did next to nothing: of the 300 asked for, more
    // than 200 must have counted as steps.
    QVERIFY(driver.stepCount > 200);
    // The shape changed on the way in every direction.
    for (const char *kind : {"ic(", "dc(", "ir(", "dr("})
        QVERIFY2(log.events.filter(QLatin1String(kind)).size() > 2, kind);
}

// Growth ---------------------------------------------------------------------------

void DataWindowStructureTest::growthArithmetic_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // For appendRows and appendColumns a is the number wanted and b is unused. For insertColumns a
    // is the position and b the number. compressRows takes neither.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("lastValueRow");   // -1: no value anywhere
    // 0: all was done. 2: the rows were cut at 1,000,000. 3: an append found the window already at
    // its maximum. 4: the columns were cut at 1000. Inserting into a window of 1000 columns gives
    // 4 and not 3.
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<int>("rowsAfter");
    // The prompts shown on the way, in order: 1 goes with the row limit, 0 with the column limit.
    QTest::addColumn<QVector<int>>("messages");

    const QVector<int> none;
    const QVector<int> rowsMessage{1};
    const QVector<int> columnsMessage{0};
    const int max = std::numeric_limits<int>::max();
    // Rows grow in blocks of 100: any request from 1 to 100 adds 100 rows, and 101 adds 200.
    // Requests of zero or less add nothing and still return 0.
    QTest::newRow("append 1 row") << "appendRows" << 2 << 100 << 1 << 0 << -1 << 0 << 2 << 200 << none;
    QTest::newRow("append 100 rows") << "appendRows" << 2 << 100 << 100 << 0 << -1 << 0 << 2 << 200 << none;
    QTest::newRow("append 101 rows") << "appendRows" << 2 << 100 << 101 << 0 << -1 << 0 << 2 << 300 << none;
    QTest::newRow("append no rows") << "appendRows" << 2 << 100 << 0 << 0 << -1 << 0 << 2 << 100 << none;
    QTest::newRow("append -3 rows") << "appendRows" << 2 << 100 << -3 << 0 << -1 << 0 << 2 << 100 << none;
    // 101 rows need two blocks, which would make 1,000,100 rows. The window is cut at 1,000,000,
    // so it still grows by 100 and reports 2 with a prompt. The next row asks for 100, which fits
    // exactly and stays silent.
    QTest::newRow("999,900 + 101 rows") << "appendRows" << 2 << 999900 << 101 << 0 << -1 << 2 << 2 << 1000000 << rowsMessage;
    QTest::newRow("999,900 + 100 rows") << "appendRows" << 2 << 999900 << 100 << 0 << -1 << 0 << 2 << 1000000 << none;
    QTest::newRow("rows at the maximum") << "appendRows" << 2 << 1000000 << 1 << 0 << -1 << 3 << 2 << 1000000 << rowsMessage;
    // The request is the largest int, so rounding it up to a block or adding it to the row count
    // in int would overflow. The expected outcome is the same as for a request slightly too large.
    QTest::newRow("the largest request") << "appendRows" << 2 << 100 << max << 0 << -1 << 2 << 2 << 1000000 << rowsMessage;
    // Columns grow by the exact number, without blocks: 10 + 2 = 12.
    QTest::newRow("append 2 columns") << "appendColumns" << 10 << 10 << 2 << 0 << -1 << 0 << 12 << 10 << none;
    // 998 + 5 = 1003 is over the limit of 1000, so two columns are made and three dropped.
    QTest::newRow("998 + 5 columns") << "appendColumns" << 998 << 2 << 5 << 0 << -1 << 4 << 1000 << 2 << columnsMessage;
    QTest::newRow("998 + 2 columns") << "appendColumns" << 998 << 2 << 2 << 0 << -1 << 0 << 1000 << 2 << none;
    QTest::newRow("columns at the maximum") << "appendColumns" << 1000 << 2 << 1 << 0 << -1 << 3 << 1000 << 2 << columnsMessage;
    // A request for nothing is answered before the limit counts: 0 and no prompt, although the
    // window is full.
    QTest::newRow("append no columns") << "appendColumns" << 1000 << 2 << 0 << 0 << -1 << 0 << 1000 << 2 << none;
    QTest::newRow("largest column request") << "appendColumns" << 10 << 2 << max << 0 << -1 << 4 << 1000 << 2 << columnsMessage;
    QTest::newRow("insert 2 columns") << "insertColumns" << 5 << 10 << 1 << 2 << -1 << 0 << 7 << 10 << none;
    // A position before the first or past the last column is no error: both columns are still
    // made. The table checks sizes, not where the new columns land.
    QTest::newRow("insert before the first") << "insertColumns" << 5 << 10 << -4 << 2 << -1 << 0 << 7 << 10 << none;
    QTest::newRow("insert past the end appends") << "insertColumns" << 5 << 10 << 9 << 2 << -1 << 0 << 7 << 10 << none;
    QTest::newRow("insert 5 into 998") << "insertColumns" << 998 << 2 << 0 << 5 << -1 << 4 << 1000 << 2 << columnsMessage;
    QTest::newRow("append 5 onto 998") << "insertColumns" << 998 << 2 << 998 << 5 << -1 << 4 << 1000 << 2 << columnsMessage;
    QTest::newRow("insert into 1000") << "insertColumns" << 1000 << 2 << 0 << 1 << -1 << 4 << 1000 << 2 << columnsMessage;
    QTest::newRow("insert none") << "insertColumns" << 5 << 10 << 1 << 0 << -1 << 0 << 5 << 10 << none;
    // The last value in row 150 needs 151 rows, which round up to 200.
    QTest::newRow("compress to row 150") << "compressRows" << 3 << 500 << 0 << 0 << 150 << 0 << 3 << 200 << none;
    // Without a value the window shrinks to one block of 100 rows, not to zero.
    QTest::newRow("compress empty") << "compressRows" << 3 << 500 << 0 << 0 << -1 << 0 << 3 << 100 << none;
    // Row 99 is the last that fits into 100 rows. Row 100 in the next case needs 101 and so keeps
    // 200.
    QTest::newRow("compress to row 99") << "compressRows" << 3 << 500 << 0 << 0 << 99 << 0 << 3 << 100 << none;
    QTest::newRow("compress to row 100") << "compressRows" << 3 << 500 << 0 << 0 << 100 << 0 << 3 << 200 << none;
    // Row 149 needs 150 rows, and rounding up would give 200. Compressing never makes the window
    // larger, so it stays at 150 and records nothing.
    QTest::newRow("compress nothing to cut") << "compressRows" << 3 << 150 << 0 << 0 << 149 << 0 << 3 << 150 << none;
    QTest::newRow("compress a full window") << "compressRows" << 3 << 120 << 0 << 0 << 20 << 0 << 3 << 100 << none;
}

void DataWindowStructureTest::growthArithmetic()
{
    QFETCH(QString, op);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, lastValueRow);
    QFETCH(int, result);
    QFETCH(int, columnsAfter);
    QFETCH(int, rowsAfter);
    QFETCH(QVector<int>, messages);

    Fixture f(columns, rows);
    if (lastValueRow >= 0)
        f.unrecorded([&](DataWindow *w) {
            // The deciding value stands in the last column, while column 0 ends in row 0. A
            // compress that looked at the first column alone would cut it off.
            w->worksheet()->setCellValue(lastValueRow, columns - 1, 7);
            w->worksheet()->setCellValue(0, 0, 1);
        });
    // Taken after the fill, so undo has to come back to the filled window and not to an empty one.
    const QByteArray before = f.bytes();
    prompts()->clear();

    // compressRows assigns nothing to got, so its table rows expect the result 0.
    int got = 0;
    if (op == QLatin1String("appendRows"))
        got = f->appendRows(a);
    else if (op == QLatin1String("appendColumns"))
        got = f->appendColumns(a);
    else if (op == QLatin1String("insertColumns"))
        got = f->insertColumns(a, b);
    else
        f->compressRows();
    QCOMPARE(got, result);
    QCOMPARE(f->worksheet()->columnCount(), columnsAfter);
    QCOMPARE(f->worksheet()->rowCount(), rowsAfter);
    QCOMPARE(prompts()->numbers(), messages);
    // Nothing is recorded when nothing changes.
    const bool changed = columnsAfter != columns || rowsAfter != rows;
    // A growth cut at the limit still counts as a change: 998 + 5 columns ends at 1000 and is one
    // step, although the call returned 4.
    QCOMPARE(f.stack()->count(), changed ? 1 : 0);
    if (!changed)
        return;
    const QByteArray after = f.bytes();
    f.stack()->undo();
    QCOMPARE(f->worksheet()->rowCount(), rows);
    QCOMPARE(f->worksheet()->columnCount(), columns);
    QVERIFY(f.bytes() == before);
    f.stack()->redo();
    QVERIFY(f.bytes() == after);
}

void DataWindowStructureTest::insertRowsMovesTheFilledRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("filled");      // rows of column 0 holding their row number
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<QVector<int>>("filledAfter"); // where those values are afterwards, in order
    QTest::addColumn<QVector<int>>("messages");

    // Row 99 moves to 199, so the window needs 200 rows and grows by one block before the values
    // move.
    QTest::newRow("100 rows down a full column") << 100 << 0 << 100 << QVector<int>{0, 50, 99} << 0 << 200
                                                 << QVector<int>{100, 150, 199} << QVector<int>();
    // Row 10 is the insert position itself and moves to 11; row 5 lies above it and stays.
    QTest::newRow("one row in the middle") << 100 << 10 << 1 << QVector<int>{5, 10, 20} << 0 << 100
                                           << QVector<int>{5, 11, 21} << QVector<int>();
    // No value lies at or below row 30, so nothing has to move and the window keeps its size.
    QTest::newRow("below the last value") << 100 << 30 << 5 << QVector<int>{5, 20} << 0 << 100
                                          << QVector<int>{5, 20} << QVector<int>();
    // Row 95 moves to 104, which needs 105 rows, so one block is added and the window ends at 200.
    QTest::newRow("a block is added for the moved rows") << 100 << 90 << 9 << QVector<int>{90, 95} << 0 << 200
                                                          << QVector<int>{99, 104} << QVector<int>();
    // A position past the end is taken as the last row: the value in row 99 moves by 2 to row 101,
    // and one block is added for it.
    QTest::newRow("past the last row") << 100 << 500 << 2 << QVector<int>{99} << 0 << 200 << QVector<int>{101}
                                       << QVector<int>();
    // Row 999,995 would move to 1,000,015, past the limit. The insert is refused as a whole with
    // result 2 and prompt 1, and the value stays where it was.
    QTest::newRow("no room at the maximum") << 1000000 << 999990 << 20 << QVector<int>{999995} << 2 << 1000000
                                            << QVector<int>{999995} << QVector<int>{1};
}

void DataWindowStructureTest::insertRowsMovesTheFilledRows()
{
    QFETCH(int, rows);
    QFETCH(int, at);
    QFETCH(int, count);
    QFETCH(QVector<int>, filled);
    QFETCH(int, result);
    QFETCH(int, rowsAfter);
    QFETCH(QVector<int>, filledAfter);
    QFETCH(QVector<int>, messages);

    Fixture f(3, rows);
    // The values equal their row numbers, so after the insert a cell tells which row it came from.
    f.unrecorded([&](DataWindow *w) {
        for (int r : filled) {
            w->worksheet()->setCellValue(r, 0, r);
            // Column 1 is outside the inserted range and never moves.
            w->worksheet()->setCellValue(r, 1, r);
        }
    });
    const QByteArray before = f.bytes();
    prompts()->clear();
    // An insert may both grow the window and shift rows. The macro joins those commands into one
    // step, so that the single undo at the end takes back the whole insert.
    f->worksheet()->beginUndoMacro(104);
    QCOMPARE(f->insertRows(at, count, 0, 0), result);
    f->worksheet()->endUndoMacro();
    QCOMPARE(f->worksheet()->rowCount(), rowsAfter);
    QCOMPARE(prompts()->numbers(), messages);
    // Every row is scanned, not just the expected ones, so a value left behind in its old row
    // fails the test too.
    QVector<int> found;
    for (int r = 0; r < f->worksheet()->rowCount(); ++r) {
        if (f->worksheet()->column(0)->hasValue(r))
            found.append(r);
    }
    QCOMPARE(found, filledAfter);
    for (int i = 0; i < filled.size(); ++i) {
        QCOMPARE(f->worksheet()->column(0)->value(filledAfter.at(i)), double(filled.at(i)));
        QVERIFY(f->worksheet()->column(1)->hasValue(filled.at(i)));
    }
    f.stack()->undo();
    QVERIFY(f.bytes() == before);
}

// Delete rows 3..5 of columns 0..1 with shift-up in a 10-row table: rows 6..9
// move up to 3..6, rows 7..9 are emptied, the other columns never change.
void DataWindowStructureTest::deleteRowsWithShiftUpAndUndo()
{
    Fixture f(3, 10);
    f.unrecorded(fillNumbered);
    // The mask sits on a cell that moves: row 7 goes up to row 4, and the mask has to go with it,
    // seen as 107! below.
    f.unrecorded([](DataWindow *w) { w->worksheet()->column(1)->setMasked(7); });
    const QByteArray before = f.bytes();
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);

    QVERIFY(!f->deleteRowRange(3, 5, 0, 1, BlockOption::ShiftUp | BlockOption::EmitSignal));
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 1 2 6 7 8 9 - - -"));
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 101 102 106 107! 108 109 - - -"));
    QCOMPARE(cells(*f.window, 2), QStringLiteral("200 201 202 203 204 205 206 207 208 209"));
    QCOMPARE(data.size(), 1);
    // The arguments read as top, left, bottom, right. The bottom is row 9 because shifting up
    // changes the rows below the deleted ones as well. takeFirst also empties the spy for the
    // check after undo.
    QCOMPARE(data.takeFirst(), (QVariantList{3, 0, 9, 2}));
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(106));

    f.stack()->undo();
    QVERIFY(f.bytes() == before);
    // The spy was emptied above, so a signal found here was sent by the undo.
    QVERIFY(!data.isEmpty());
    f.stack()->redo();
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 1 2 6 7 8 9 - - -"));

    // Without shift-up the cells are emptied in place.
    f.stack()->undo();
    QVERIFY(!f->deleteRowRange(3, 5, 0, 1, BlockOption::EmitSignal));
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 1 2 - - - 6 7 8 9"));
    f.stack()->undo();
    QVERIFY(f.bytes() == before);

    // Refusals record nothing.
    for (const QVector<int> &bad : {QVector<int>{-1, 2, 0, 0}, QVector<int>{2, 10, 0, 0}, QVector<int>{5, 3, 0, 0},
                                    QVector<int>{0, 2, 0, 3}, QVector<int>{0, 2, 2, 1}})
        QVERIFY(f->deleteRowRange(bad[0], bad[1], bad[2], bad[3], BlockOption::ShiftUp | BlockOption::EmitSignal));
    // The index is compared and not the count, because the undone delete still lies on the stack
    // for redo. A refused call that recorded something would move the index to 1.
    QCOMPARE(f.stack()->index(), 0);
}

void DataWindowStructureTest::deleteColumnsKeepsTwo_data()
{
    // Columns are named A, B, C and so on before the delete, so namesAfter shows which ones
    // survived and which were renamed.
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("namesAfter");
    QTest::addColumn<QString>("emptiedAfter");   // columns without a value afterwards

    QTest::newRow("one of 5") << 5 << 1 << 1 << false << "A C D E" << "";
    // Two columns must remain, so just column 2 is removed; columns 0 and 1 stay but lose their
    // values.
    QTest::newRow("all of 3") << 3 << 0 << 2 << false << "A B" << "0 1";
    QTest::newRow("all of 5") << 5 << 0 << 4 << false << "A B" << "0 1";
    // Columns 1 to 3 of four are asked for. Removing them all would leave one, so one stays,
    // emptied and named B, beside the untouched A.
    QTest::newRow("3 of 4") << 4 << 1 << 3 << false << "A B" << "1";
    QTest::newRow("one of 3") << 3 << 2 << 2 << false << "A B" << "";
    // A window already down to two columns refuses any delete instead of emptying the column.
    QTest::newRow("of 2 columns") << 2 << 0 << 0 << true << "A B" << "";
    // The last valid column is 4, so a range ending at 5 is refused as a whole, not cut to fit.
    QTest::newRow("past the last") << 5 << 3 << 5 << true << "A B C D E" << "";
    QTest::newRow("reversed") << 5 << 3 << 1 << true << "A B C D E" << "";
}

// deleteColumns(0, 2) on a 3-column window deletes column 2 and empties
// columns 0 and 1, naming them A and B; one undo step gives all back.
void DataWindowStructureTest::deleteColumnsKeepsTwo()
{
    QFETCH(int, columns);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, refused);
    QFETCH(QString, namesAfter);
    QFETCH(QString, emptiedAfter);

    Fixture f(columns, 20);
    f.unrecorded([](DataWindow *w) {
        fillMixed(w);
        for (int c = 0; c < w->worksheet()->columnCount(); ++c)
            w->worksheet()->columnInfo(c)->setName(QString(QChar('A' + c)));
    });
    const QByteArray before = f.bytes();
    // The macro joins removing and emptying into one step. It takes a step of its own even when
    // the delete inside is refused, which is why the count of 1 below also holds for the refused
    // rows.
    f->worksheet()->beginUndoMacro(110);
    QCOMPARE(f->deleteColumns(first, last, true), refused);
    f->worksheet()->endUndoMacro();
    QStringList names, emptied;
    for (int c = 0; c < f->worksheet()->columnCount(); ++c) {
        names << f->worksheet()->columnName(c);
        if (f->worksheet()->isColumnEmpty(c))
            emptied << QString::number(c);
    }
    QCOMPARE(names.join(QLatin1Char(' ')), namesAfter);
    QCOMPARE(emptied.join(QLatin1Char(' ')), emptiedAfter);
    QCOMPARE(f.stack()->count(), 1);
    const QByteArray after = f.bytes();
    f.stack()->undo();
    // For a refused row undo and redo run over an empty macro and must leave the bytes alone.
    QVERIFY(f.bytes() == before);
    f.stack()->redo();
    QVERIFY(f.bytes() == after);
}

// The deleted columns are kept whole, not copied: undo puts the same column
// objects back, curve fits and all.
void DataWindowStructureTest::deletedColumnsComeBackThemselves()
{
    Fixture f(6, 50);
    f.unrecorded(fillMixed);
    f->worksheet()->columnFitResults(3)->append(ColumnCurveFit(3));
    // Kept to compare identity: equal cells alone would also be found in a copy.
    const DataColumnPtr third = f->worksheet()->column(3);
    const QByteArray before = f.bytes();
    // Removes columns 2, 3 and 4 of six, so column 3 lies inside the range and must come back from
    // the command.
    f->pushDeleteColumnRange(2, 4, true);
    QCOMPARE(f->worksheet()->columnCount(), 3);
    f.stack()->undo();
    QCOMPARE(f->worksheet()->columnCount(), 6);
    QCOMPARE(f->worksheet()->column(3).data(), third.data());
    QVERIFY(f->worksheet()->columnHasFitResults(3));
    QVERIFY(f.bytes() == before);

    // Without the data, undo brings back empty columns in their place; the
    // emptied front columns of a delete down to the floor stay emptied.
    Fixture g(3, 10);
    g.unrecorded(fillNumbered);
    QVERIFY(!g->deleteColumns(0, 2, false));
    QCOMPARE(g->worksheet()->columnCount(), 2);
    QCOMPARE(g.stack()->count(), 1);
    g.stack()->undo();
    QCOMPARE(g->worksheet()->columnCount(), 3);
    for (int c = 0; c < 3; ++c)
        QVERIFY(g->worksheet()->isColumnEmpty(c));
}

// Clear Data empties the selected cells without moving the cells below, as
// one step that gives back the cells, the selection and the current cell.
void DataWindowStructureTest::clearDataEmptiesInPlace()
{
    Fixture f(4, 8);
    f.unrecorded(fillNumbered);
    // The selection covers rows 1..3 of columns 1..2, with the current cell inside it and not at
    // its corner, so that a later move to the corner can be seen.
    f.grid.setSelectionRange(DataTableCellRange(1, 1, 3, 2), DataTableCell(2, 2), true);
    const QByteArray before = f.bytes(true);
    f->clearData();
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(129));
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 - - - 104 105 106 107"));
    QCOMPARE(cells(*f.window, 2), QStringLiteral("200 - - - 204 205 206 207"));
    QCOMPARE(cells(*f.window, 3), QStringLiteral("300 301 302 303 304 305 306 307"));
    // Clearing moves the current cell to the top left of the old selection and shrinks the
    // selection to one cell. Undo therefore has both to put back, besides the values.
    QCOMPARE(f.grid.currentCell(), DataTableCell(1, 1));
    QVERIFY(f.grid.selectionRange().isSingleCell());
    f.stack()->undo();
    QVERIFY(f.bytes(true) == before);
    QCOMPARE(f.grid.currentCell(), DataTableCell(2, 2));
    QCOMPARE(f.grid.selectionRange(), DataTableCellRange(1, 1, 3, 2));

    // Without a grid there is no selection to clear.
    f->worksheet()->setGrid(nullptr);
    f->clearData();
    // The undone clear leaves the index at 0; a call without a grid must not move it.
    QCOMPARE(f.stack()->index(), 0);
    // Put back so that the window has its grid again when the fixture is torn down.
    f->worksheet()->setGrid(&f.grid);
}

// Refused and partial changes ---------------------------------------------------------

void DataWindowStructureTest::undoReversesWhatRedoDid_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The meaning depends on the command. deleteColumnRange: first, last. deleteRowRange: first
    // row, last row, first column, last column, 1 for shift-up. shiftRowsDown: first row, last
    // row, distance, first column, last column. insertColumnsAt: position, number. setMaxRows and
    // setMaxColumns: the new size.
    QTest::addColumn<QVector<int>>("args");
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<int>("rowsAfter");

    // A delete the window refuses leaves nothing to give back: an undo that
    // inserted columns (or shifted rows) anyway would add to the window.
    QTest::newRow("delete columns of 2") << "deleteColumnRange" << 2 << 10 << QVector<int>{0, 0} << 2 << 10;
    // The recorded command refuses to go below two columns, where deleteColumns() on the same
    // range would remove one column and empty the other two.
    QTest::newRow("delete all of 3") << "deleteColumnRange" << 3 << 10 << QVector<int>{0, 2} << 3 << 10;
    QTest::newRow("delete past the last") << "deleteColumnRange" << 5 << 10 << QVector<int>{4, 6} << 5 << 10;
    QTest::newRow("delete rows outside") << "deleteRowRange" << 3 << 10 << QVector<int>{8, 12, 0, 2, 1} << 3 << 10;
    QTest::newRow("delete rows reversed") << "deleteRowRange" << 3 << 10 << QVector<int>{5, 2, 0, 2, 1} << 3 << 10;
    QTest::newRow("delete rows, bad column") << "deleteRowRange" << 3 << 10 << QVector<int>{2, 5, 0, 3, 1} << 3 << 10;
    // A shift without room below moves nothing; its undo must not remove
    // rows it never opened.
    QTest::newRow("shift without room") << "shiftRowsDown" << 3 << 10 << QVector<int>{0, 8, 5, 0, 2} << 3 << 10;
    // Column -1 lies outside, so the shift is refused, although rows 0..3 moved by 2 would fit.
    QTest::newRow("shift, bad column") << "shiftRowsDown" << 3 << 10 << QVector<int>{0, 3, 2, -1, 2} << 3 << 10;
    QTest::newRow("shift by 0") << "shiftRowsDown" << 3 << 10 << QVector<int>{0, 3, 0, 0, 2} << 3 << 10;
    // A shift overwrites the rows below the moved ones; undo gives them back.
    QTest::newRow("shift over filled rows") << "shiftRowsDown" << 3 << 10 << QVector<int>{1, 3, 4, 0, 1} << 3 << 10;
    // An insert cut at the limit, or placed before the first column, undoes
    // exactly the columns it made.
    QTest::newRow("insert cut at 1000") << "insertColumnsAt" << 998 << 3 << QVector<int>{0, 5} << 1000 << 3;
    // The window is already full, so redo makes no column and undo has none to remove.
    QTest::newRow("insert at 1000") << "insertColumnsAt" << 1000 << 3 << QVector<int>{0, 5} << 1000 << 3;
    // Position -3 is taken as the front. An undo that removed columns from -3 on, instead of from
    // where they were made, would miss them.
    QTest::newRow("insert before the first") << "insertColumnsAt" << 5 << 3 << QVector<int>{-3, 2} << 7 << 3;
    QTest::newRow("insert past the last") << "insertColumnsAt" << 5 << 3 << QVector<int>{8, 2} << 7 << 3;
    // Shrinks keep what they cut off.
    QTest::newRow("rows cut over values") << "setMaxRows" << 3 << 300 << QVector<int>{50} << 3 << 50;
    // A negative size is taken as 0. Rows may go down to none, while columns stop at 2, as the
    // case with size 0 below shows.
    QTest::newRow("rows cut to none") << "setMaxRows" << 3 << 30 << QVector<int>{-5} << 3 << 0;
    QTest::newRow("rows past the maximum") << "setMaxRows" << 2 << 100 << QVector<int>{2000000} << 2 << 1000000;
    QTest::newRow("columns cut over values") << "setMaxColumns" << 6 << 10 << QVector<int>{3} << 3 << 10;
    QTest::newRow("columns cut below 2") << "setMaxColumns" << 6 << 10 << QVector<int>{0} << 2 << 10;
    // 1200 is cut to 1000, so five columns are made and undo has to remove five, not 205.
    QTest::newRow("columns past 1000") << "setMaxColumns" << 995 << 2 << QVector<int>{1200} << 1000 << 2;
    // The only way below the floor of 2 is a window made so small.
    QTest::newRow("a one-column window grows") << "setMaxColumns" << 1 << 10 << QVector<int>{3} << 3 << 10;
}

void DataWindowStructureTest::undoReversesWhatRedoDid()
{
    QFETCH(QString, command);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QVector<int>, args);
    QFETCH(int, columnsAfter);
    QFETCH(int, rowsAfter);

    Fixture f(columns, rows);
    // Small windows are numbered in full, so a wrong row or column shows up. Those with about a
    // thousand columns get a single value, which keeps them quick.
    f.unrecorded([](DataWindow *w) {
        if (w->worksheet()->columnCount() <= 10)
            fillNumbered(w);
        else
            w->worksheet()->setCellValue(1, 0, 5);
    });
    const QByteArray before = f.bytes();
    // Kept to check that undo leaves or returns the very column object, not an equal one.
    const DataColumnPtr firstColumn = f->worksheet()->column(0);
    // The commands are pushed directly, past the checks that deleteColumns() and the like make
    // first. That way redo itself meets the bad arguments and undo has to know what redo really
    // did.
    if (command == QLatin1String("deleteColumnRange"))
        f->pushDeleteColumnRange(args[0], args[1], true);
    else if (command == QLatin1String("deleteRowRange"))
        f->pushDeleteRowRange(args[0], args[1], args[2], args[3],
                              args[4] ? BlockOption::ShiftUp | BlockOption::EmitSignal : BlockOption::EmitSignal);
    else if (command == QLatin1String("shiftRowsDown"))
        f->pushShiftRowsDown(args[0], args[1], args[2], args[3], args[4], true);
    else if (command == QLatin1String("insertColumnsAt"))
        f->pushInsertColumnsAt(args[0], args[1]);
    else if (command == QLatin1String("setMaxRows"))
        f->pushSetMaxRows(args[0], rows);
    else
        f->pushSetMaxColumns(args[0], columns);
    // Every wrapper records its command, refused or not.
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f->worksheet()->columnCount(), columnsAfter);
    QCOMPARE(f->worksheet()->rowCount(), rowsAfter);
    const QByteArray after = f.bytes();
    // The second round undoes what redo did, not what the first push did, so it fails if redo
    // leaves stale saved data behind.
    for (int round = 0; round < 2; ++round) {
        f.stack()->undo();
        QCOMPARE(f->worksheet()->columnCount(), columns);
        QCOMPARE(f->worksheet()->rowCount(), rows);
        QVERIFY(f.bytes() == before);
        QCOMPARE(f->worksheet()->column(0).data(), firstColumn.data());
        f.stack()->redo();
        QVERIFY(f.bytes() == after);
    }
}

// Columns that cannot be made stop an insert or a growth early; the undo
// removes the columns that were made and no others.
void DataWindowStructureTest::insertStoppedByFailedColumnUndoesItsPart()
{
    Fixture f(4, 10);
    f.unrecorded(fillNumbered);
    const QByteArray before = f.bytes();
    {
        // One of the three wanted columns can be made, so the window goes from 4 to 5.
        FailingFactory factory(1);
        f->pushInsertColumnsAt(1, 3);
        QCOMPARE(f->worksheet()->columnCount(), 5);
        f.stack()->undo();
        QVERIFY(f.bytes() == before);
        // The budget is used up, so this redo makes nothing although the first run made one
        // column. The command has to count anew on each redo: with the old count of 1, the next
        // undo would remove a column of the fixture.
        f.stack()->redo();
        QCOMPARE(f->worksheet()->columnCount(), 4);   // nothing more can be made now
        f.stack()->undo();
        QVERIFY(f.bytes() == before);
    }
    {
        // Growing from 4 to 8 needs four columns and two can be made, which ends at 6. Undo has to
        // go back to 4.
        FailingFactory factory(2);
        f->pushSetMaxColumns(8, 4);
        QCOMPARE(f->worksheet()->columnCount(), 6);
        f.stack()->undo();
        QVERIFY(f.bytes() == before);
    }
    // One prompt for each run that stopped early: the insert, its redo and the growth. The undos
    // add none.
    QCOMPARE(prompts()->numbers(), (QVector<int>{4, 4, 4}));
}

// Apply operations ---------------------------------------------------------------------

void DataWindowStructureTest::fillSeriesClosedForm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("increment");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("tolerance");   // relative; 0: exact

    const int dbl = AbstractDataColumn::DoubleType;
    QTest::newRow("1, 2, 3") << dbl << 1.0 << 1.0 << 1.0 << 1000 << 0.0;
    // A million steps of 0.1 from the closed form, not from a running sum
    // that would be off by a million roundings.
    QTest::newRow("tenths, a million rows") << dbl << 0.0 << 0.1 << 1.0 << 1000000 << 0.0;
    QTest::newRow("downwards") << dbl << 5.5 << -0.25 << 1.0 << 500 << 0.0;
    // Row 59 holds 2 to the power 59; powers of 2 need no rounding in a double.
    QTest::newRow("powers of 2") << dbl << 1.0 << 0.0 << 2.0 << 60 << 0.0;
    QTest::newRow("halves") << dbl << 1024.0 << 0.0 << 0.5 << 40 << 0.0;
    // Each value is 3v + 1: 2, 7, 22. By the closed form row 2 is 9 * 2 + (9 - 1) / 2 = 22. Both
    // sides round along the way, so a small tolerance is allowed.
    QTest::newRow("3v + 1") << dbl << 2.0 << 1.0 << 3.0 << 30 << 1e-14;
    // A multiplier of -1 flips the sign in each row: 1.5, -1.5, 1.5. The divisor m - 1 is -2 here,
    // so the general formula applies.
    QTest::newRow("alternating") << dbl << 1.5 << 0.0 << -1.0 << 10 << 0.0;
    // The column keeps floats, so tenths come back with float precision and need the wider
    // tolerance.
    QTest::newRow("float column") << int(AbstractDataColumn::FloatType) << 0.0 << 0.1 << 1.0 << 1000 << 1e-7;
    // Whole steps from -3 by 2: row 99 holds -3 + 99 * 2 = 195.
    QTest::newRow("integer column") << int(AbstractDataColumn::LongType) << -3.0 << 2.0 << 1.0 << 100 << 0.0;
}

void DataWindowStructureTest::fillSeriesClosedForm()
{
    QFETCH(int, type);
    QFETCH(double, initial);
    QFETCH(double, increment);
    QFETCH(double, multiplier);
    QFETCH(int, rows);
    QFETCH(double, tolerance);

    Fixture f(2, rows);
    f.unrecorded([&](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, type, false));
        // A value beside the filled column; it must still be 9 after the fill, which shows that
        // the range was kept to.
        w->worksheet()->setCellValue(0, 0, 9);
        // The last cell starts out masked, yet the loop below asks for a valid value in each row,
        // the last one included.
        w->worksheet()->column(1)->setMasked(rows - 1);
    });
    const QByteArray before = f.bytes();
    SeriesParameters p;
    p.initialValue = initial;
    p.increment = increment;
    p.multiplier = multiplier;
    // With 0 the final value plays no part and the series runs to the end of the range.
    p.useFinalValue = 0;
    f->pushFillSeries(p, DataTableCellRange(0, 1, rows - 1, 1));
    const AbstractDataColumn &col = *f->worksheet()->column(1);
    for (int k = 0; k < rows; ++k) {
        // v_k = m^k v_0 + b (m^k - 1) / (m - 1), or v_0 + k b when m is 1.
        const double mk = std::pow(multiplier, k);
        const double expected = multiplier == 1.0 ? initial + k * increment
                                                  : mk * initial + increment * (mk - 1) / (multiplier - 1);
        const double got = col.value(k);
        if (tolerance == 0 && type == AbstractDataColumn::DoubleType)
            QCOMPARE(got, expected);
        else if (tolerance == 0)
            QCOMPARE(got, double(std::lround(expected)));
        else
            QVERIFY2(std::abs(got - expected) <= tolerance * std::max(1.0, std::abs(expected)),
                     qPrintable(QStringLiteral("row %1: %2, expected %3").arg(k).arg(got, 0, 'g', 17).arg(expected)));
        QVERIFY(col.isValidValue(k));
    }
    QCOMPARE(f->worksheet()->column(0)->value(0), 9.0);
    f.stack()->undo();
    QVERIFY(f.bytes() == before);
}

void DataWindowStructureTest::fillSeriesUntilTheFinalValue_data()
{
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("increment");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<double>("final");
    QTest::addColumn<QString>("column");

    // Rows 0..11 of a column whose cells held 99; the cells past the final
    // value keep it.
    QTest::newRow("1 to 10") << 1.0 << 1.0 << 1.0 << 10.0 << "1 2 3 4 5 6 7 8 9 10 99 99";
    // With a negative increment the series ends once it has gone below the final value, so the end
    // test has to follow the direction of the steps.
    QTest::newRow("10 down to 5") << 10.0 << -1.0 << 1.0 << 5.0 << "10 9 8 7 6 5 99 99 99 99 99 99";
    // Five steps of 0.1 need not hit 0.5 to the last bit. The slack around the final value keeps
    // rounding from dropping that row.
    QTest::newRow("tenths to 0.5") << 0.0 << 0.1 << 1.0 << 0.5 << "0 0.1 0.2 0.3 0.4 0.5 99 99 99 99 99 99";
    // Half a step of slack above the final value: 128 is written.
    QTest::newRow("doubling to 100") << 1.0 << 0.0 << 2.0 << 100.0 << "1 2 4 8 16 32 64 128 99 99 99 99";
    // The first value is written even though 20 is already past 10; the series stops right after
    // it.
    QTest::newRow("first value past the final") << 20.0 << 1.0 << 1.0 << 10.0 << "20 99 99 99 99 99 99 99 99 99 99 99";
}

void DataWindowStructureTest::fillSeriesUntilTheFinalValue()
{
    QFETCH(double, initial);
    QFETCH(double, increment);
    QFETCH(double, multiplier);
    QFETCH(double, final);
    QFETCH(QString, column);

    Fixture f(2, 12);
    f.unrecorded([](DataWindow *w) {
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::DoubleType, false));
        for (int r = 0; r < 12; ++r)
            w->worksheet()->setCellValue(r, 0, 99);
    });
    SeriesParameters p;
    p.initialValue = initial;
    p.increment = increment;
    p.multiplier = multiplier;
    p.finalValue = final;
    p.useFinalValue = 1;
    f->pushFillSeries(p, DataTableCellRange(0, 0, 11, 0));
    // cells() prints six significant digits, so 0.1 * 3, which is not quite 0.3 in a double, still
    // reads as 0.3.
    QCOMPARE(cells(*f.window, 0), column);
}

// Mask a range holding masked and unmasked cells, then undo: every bit as
// before. Invert, undo, redo: each step flips the range's bits.
void DataWindowStructureTest::maskCommands()
{
    Fixture f(4, 12);
    f.unrecorded(fillMixed);
    const QByteArray before = f.bytes();
    const DataTableCellRange range(2, 1, 9, 2);
    const DataTableCell cell(3, 2);
    // Writes the bits column after column, so cell (r, c) stands at index 12 * c + r.
    auto maskedBits = [&] {
        QString bits;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 12; ++r)
                bits += f->worksheet()->column(c)->isMasked(r) ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    };
    const QString original = maskedBits();

    f->pushMaskSelection(range, cell);
    for (int r = 2; r <= 9; ++r)
        QVERIFY(f->worksheet()->column(1)->isMasked(r) && f->worksheet()->column(2)->isMasked(r));
    // Index 4 is row 4 of column 0. That column lies outside the range, so its bit must be as
    // before.
    QCOMPARE(f->worksheet()->column(0)->isMasked(4), original.at(4) == QLatin1Char('1'));
    // The mask command also sets the grid's selection and current cell to those it was given.
    QCOMPARE(f.grid.selectionRange(), range);
    QCOMPARE(f.grid.currentCell(), cell);
    f.stack()->undo();
    QVERIFY(f.bytes() == before);

    f->pushUnMaskSelection(range, cell);
    for (int r = 2; r <= 9; ++r)
        QVERIFY(!f->worksheet()->column(1)->isMasked(r) && !f->worksheet()->column(2)->isMasked(r));
    f.stack()->undo();
    QVERIFY(f.bytes() == before);

    f->pushInvertMaskSelection(range, cell);
    const QString inverted = maskedBits();
    for (int i = 0; i < original.size(); ++i) {
        // Turns the index back into a cell: i = 15 is column 1, row 3, which lies inside the
        // range. A bit may differ from the original inside the range and nowhere else.
        const int c = i / 12, r = i % 12;
        const bool inside = c >= 1 && c <= 2 && r >= 2 && r <= 9;
        QCOMPARE(inverted.at(i) != original.at(i), inside);
    }
    // An empty cell inverted is masked and still empty.
    QVERIFY(!f->worksheet()->column(1)->hasValue(3) && f->worksheet()->column(1)->isMasked(3));
    f.stack()->undo();
    QVERIFY(f.bytes() == before);
    f.stack()->redo();
    QCOMPARE(maskedBits(), inverted);

    // A range reaching past the window is clamped into it.
    f.stack()->undo();
    // Of rows -4..40 and columns 2..9 the window has rows 0..11 and columns 2..3, and those are
    // masked.
    f->pushMaskSelection(DataTableCellRange(-4, 2, 40, 9), DataTableCell(0, 2));
    for (int r = 0; r < 12; ++r)
        QVERIFY(f->worksheet()->column(2)->isMasked(r) && f->worksheet()->column(3)->isMasked(r));
    f.stack()->undo();
    QVERIFY(f.bytes() == before);
}

// A 3-row by 2-column block at (0, 0) becomes a 2-row by 3-column block;
// row 2 of the old block is emptied and a masked cell at (2, 1) is masked
// at (1, 2).
void DataWindowStructureTest::transposeMovesValuesAndStatus()
{
    Fixture f(3, 4);
    f.unrecorded([](DataWindow *w) {
        fillNumbered(w);
        // One masked and one empty cell inside the block show that the status moves along with the
        // values.
        w->worksheet()->column(1)->setMasked(2);
        w->worksheet()->column(0)->clearStatus(1);
    });
    // The transposed block overlaps the cells it is read from, so the source (rows 0..2, columns
    // 0..1) is copied first.
    const QVector<DataColumnPtr> copies = gatherColumns(f.window->worksheet(), 0, 2, 0, 1);
    // Cleared so that the check of modified further down shows that the transpose itself set it.
    f->setModifiedFlag(false);
    f->worksheet()->applyTranspose(DataTableCell(0, 0), 3, 2, copies);
    // Old cell (0, 1) with 100 arrives at (1, 0). Row 2 belonged to the old block but not to the
    // new one, so it is emptied; row 3 was never in either.
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 100 - 3"));
    // Old cell (1, 0) was empty and leaves (0, 1) empty.
    QCOMPARE(cells(*f.window, 1), QStringLiteral("- 101 - 103"));
    // Column 2 was outside the old block. Its rows 0 and 1 are overwritten with 2 and the masked
    // 102, while rows 2 and 3 keep their values.
    QCOMPARE(cells(*f.window, 2), QStringLiteral("2 102! 202 203"));
    QVERIFY(f->modified);

    // Copies that do not match the block change nothing.
    f.unrecorded(fillNumbered);
    const QByteArray numbered = f.bytes();
    // The copies are two columns of three rows. Asking for four rows, or for three columns in the
    // next call, does not match them; the last call starts at row 5 of a window with four rows.
    f->worksheet()->applyTranspose(DataTableCell(0, 0), 4, 2, copies);
    f->worksheet()->applyTranspose(DataTableCell(0, 0), 3, 3, copies);
    f->worksheet()->applyTranspose(DataTableCell(5, 0), 3, 2, copies);
    QVERIFY(f.bytes() == numbered);
}

void DataWindowStructureTest::rowPermutationAndSortUndo()
{
    Fixture f(4, 8);
    f.unrecorded([](DataWindow *w) {
        fillNumbered(w);
        // Makes column 2 a text column, so that the sort has to move texts as well as numbers.
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
        w->worksheet()->column(1)->setMasked(3);
        w->worksheet()->column(1)->clearHasValue(4);
    });
    const QByteArray before = f.bytes();
    const QString text2 = f->worksheet()->column(2)->text(2);
    const QString text5 = f->worksheet()->column(2)->text(5);
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    // Rows 2..5 reversed in columns 2 and 1; columns 0 and 3 stay.
    f->pushSort(QVector<int>{3, 2, 1, 0}, 2, QVector<int>{2, 1});
    // Rows 2 and 5 change places, and so do 3 and 4. The 105 comes up to row 2, the empty cell
    // goes from row 4 to row 3, and the masked 103 goes down to row 4 with its mask.
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 101 105 - 103! 102 106 107"));
    QCOMPARE(f->worksheet()->column(2)->text(2), text5);
    QCOMPARE(f->worksheet()->column(2)->text(5), text2);
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 1 2 3 4 5 6 7"));
    // The sort reports just what it touched: rows 2..5 of columns 1..2, whatever order the columns
    // were given in.
    QCOMPARE(data.takeLast(), (QVariantList{2, 1, 5, 2}));
    f.stack()->undo();
    QVERIFY(f.bytes() == before);
    // The undo reports more than the sort did, down to row 7, the last one of the window.
    QCOMPARE(data.takeLast(), (QVariantList{2, 1, 7, 2}));

    // A permutation that does not fit writes nothing.
    f->worksheet()->applyRowPermutation(QVector<int>{1, 0}, 7, QVector<int>{0});
    // The call before starts at row 7 and would reach row 8 of an eight-row window; this one
    // starts above row 0.
    f->worksheet()->applyRowPermutation(QVector<int>{1, 0}, -1, QVector<int>{0});
    // A permutation of two entries may hold 0 and 1; the 5 points outside it.
    f->worksheet()->applyRowPermutation(QVector<int>{5, 1}, 0, QVector<int>{0});
    QCOMPARE(cells(*f.window, 0), QStringLiteral("0 1 2 3 4 5 6 7"));
}

void DataWindowStructureTest::sliceColumnsAndReplacedData()
{
    Fixture f(4, 10);
    f.unrecorded(fillNumbered);
    const QByteArray before = f.bytes();

    // A slice of three rows holding -1, -2 and -3, values that occur nowhere in the numbered
    // window.
    DataColumnPtr made = createColumn(AbstractDataColumn::DoubleType, ColumnInfo(), 3);
    made->info.setName(QStringLiteral("slice"));
    for (int r = 0; r < 3; ++r)
        setCellValue(*made, r, -r - 1);
    DataColumnPtr text = createColumn(AbstractDataColumn::TextType, ColumnInfo(), 3);
    text->info.setName(QStringLiteral("text"));
    // Two columns from column 3 on would need a column 4. The slice is refused as a whole, so
    // column 3 is not written either.
    QVERIFY(f->worksheet()->applySliceColumns(DataTableCell(2, 3), {made, made}));
    QVERIFY(f.bytes() == before);
    QVERIFY(!f->worksheet()->applySliceColumns(DataTableCell(2, 2), {made, text}));
    // The slice starts at row 2, so rows 2..4 change and the rows around them keep their numbers.
    QCOMPARE(cells(*f.window, 2), QStringLiteral("200 201 -1 -2 -3 205 206 207 208 209"));
    // Attributes always, cells only between equal types.
    QCOMPARE(f->worksheet()->columnName(3), QStringLiteral("text"));
    QCOMPARE(cells(*f.window, 3), QStringLiteral("300 301 302 303 304 305 306 307 308 309"));
    f.unrecorded(fillNumbered);

    // Replaced data is converted to the column's type; undo restores only
    // the rows it wrote.
    setCellText(*text, 0, QStringLiteral("12.5"));
    // The text column has three rows but only rows 8 and 9 are left, so the third is dropped.
    // "12.5" becomes a number, and the blank text after it leaves row 9 empty.
    f->pushReplaceColumnData(1, 8, text);
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 101 102 103 104 105 106 107 12.5 -"));
    f.stack()->undo();
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 101 102 103 104 105 106 107 108 109"));
    // Row 10 is just past the end, and column 7 in the next call does not exist. Neither the two
    // calls nor their undos may change column 1.
    f->pushReplaceColumnData(1, 10, text);
    f->pushReplaceColumnData(7, 0, text);
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(cells(*f.window, 1), QStringLiteral("100 101 102 103 104 105 106 107 108 109"));
}

void DataWindowStructureTest::appendValueColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("filledColumns");   // columns 0..n-1 hold values
    QTest::addColumn<int>("valueRows");
    // The column that takes the first vector; the second goes into the one after it.
    QTest::addColumn<int>("firstTarget");
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<int>("rowsAfter");

    // An empty window is filled from column 1 on; column 0 is left free.
    QTest::newRow("empty window: column B") << 5 << 100 << 0 << 10 << 1 << 5 << 100;
    // Targets are columns 1 and 2, so a one-column window grows to three.
    QTest::newRow("one column") << 1 << 100 << 0 << 10 << 1 << 3 << 100;
    QTest::newRow("after the filled columns") << 5 << 100 << 3 << 10 << 3 << 5 << 100;
    // The vectors go to columns 3 and 4, so one column is added to the four.
    QTest::newRow("past the last column") << 4 << 100 << 3 << 10 << 3 << 5 << 100;
    // 250 values do not fit into 100 rows, and growing in blocks of 100 gives 300.
    QTest::newRow("more rows than the window") << 5 << 100 << 2 << 250 << 2 << 5 << 300;
}

void DataWindowStructureTest::appendValueColumns()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, filledColumns);
    QFETCH(int, valueRows);
    QFETCH(int, firstTarget);
    QFETCH(int, columnsAfter);
    QFETCH(int, rowsAfter);

    Fixture f(columns, rows);
    f.unrecorded([&](DataWindow *w) {
        // Column c gets a single value, in row c. That is enough to make it count as filled, so
        // the targets start after it.
        for (int c = 0; c < filledColumns; ++c)
            w->worksheet()->setCellValue(c, c, c + 0.5);
        // The target is always an empty column, here of another type.
        if (w->worksheet()->columnCount() > firstTarget)
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(firstTarget, AbstractDataColumn::TextType, false));
    });
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 2, 0), DataTableCell(1, 0), true);
    const QByteArray before = f.bytes(true);
    QVector<double> x, y;
    QVector<bool> skipX, skipY;
    for (int r = 0; r < valueRows; ++r) {
        x.append(r * 0.5);
        y.append(-r);
        skipX.append(false);
        // Marks row 1 of y to be left out: that cell has to stay empty although the vector holds
        // -1 there.
        skipY.append(r == 1);
    }
    f->appendValueColumns({QStringLiteral("x fit"), QStringLiteral("y fit")}, {x, y}, {skipX, skipY}, 122);
    // New rows, new columns, types, names and values may all change here, yet they make one step
    // under the given text.
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f.stack()->undoText(), appText(122));
    QCOMPARE(f->worksheet()->columnCount(), columnsAfter);
    QCOMPARE(f->worksheet()->rowCount(), rowsAfter);
    QCOMPARE(f->worksheet()->columnName(firstTarget), QStringLiteral("x fit"));
    QCOMPARE(f->worksheet()->columnName(firstTarget + 1), QStringLiteral("y fit"));
    QCOMPARE(f->worksheet()->columnType(firstTarget), int(AbstractDataColumn::DoubleType));
    QCOMPARE(f->worksheet()->column(firstTarget)->value(valueRows - 1), (valueRows - 1) * 0.5);
    QVERIFY(!f->worksheet()->column(firstTarget + 1)->hasValue(1));
    QCOMPARE(f->worksheet()->column(firstTarget + 1)->value(2), -2.0);
    // The selection made before the call is still there, although new columns were written.
    QCOMPARE(f.grid.selectionRange(), DataTableCellRange(0, 0, 2, 0));
    const QByteArray after = f.bytes(true);
    f.stack()->undo();
    QVERIFY(f.bytes(true) == before);
    f.stack()->redo();
    QVERIFY(f.bytes(true) == after);

    // Vectors that do not match are refused with nothing recorded.
    f->appendValueColumns({QStringLiteral("a")}, {x, y}, {}, 122);
    // Two vectors but one list of skips. The call before had one name for two vectors.
    f->appendValueColumns({QStringLiteral("a"), QStringLiteral("b")}, {x, y}, {skipX}, 122);
    // Still the one step from above, so neither refused call recorded anything.
    QCOMPARE(f.stack()->count(), 1);
}

// Every structure command carries its text in the undo history.
void DataWindowStructureTest::commandTexts()
{
    Fixture f(4, 10);
    const DataTableCellRange range(0, 0, 2, 1);
    const DataTableCell cell(0, 0);
    const DataColumnPtr data = createUntitledColumn(AbstractDataColumn::DoubleType, 2);
    // Pairs a text number with the call that should record it; -1 stands for a command with an
    // empty text. The calls run in turn on the same window, so each one meets the size the earlier
    // ones left.
    const QVector<std::pair<int, std::function<void()>>> cases{
        {95, [&] { f->pushSetMaxRows(200, 10); }},
        {103, [&] { f->pushSetMaxColumns(5, 4); }},
        {109, [&] { f->pushInsertColumnsAt(1, 1); }},
        {111, [&] { f->pushDeleteColumnRange(1, 1, true); }},
        {106, [&] { f->pushDeleteRowRange(0, 1, 0, 1, BlockOption::ShiftUp | BlockOption::EmitSignal); }},
        {105, [&] { f->pushShiftRowsDown(0, 1, 1, 0, 1, true); }},
        {114, [&] { f->pushSaveRowColumnRange(range, BlockOption::EmitSignal); }},
        {133, [&] { f->pushReplaceColumnData(0, 0, data); }},
        {113, [&] { f->pushFillSeries(SeriesParameters(), range); }},
        {115, [&] { f->pushMaskSelection(range, cell); }},
        {116, [&] { f->pushUnMaskSelection(range, cell); }},
        {117, [&] { f->pushInvertMaskSelection(range, cell); }},
        {-1, [&] { f->pushSort({1, 0}, 0, {0}); }},
        {-1, [&] { f->pushTranspose(cell, 1, 1, {data}); }},
        {-1, [&] { f->pushApplySlice(cell, {data}); }},
    };
    for (const auto &c : cases) {
        // The pushed command lands at the index the stack had before the push, which is where its
        // text is read.
        const int index = f.stack()->index();
        c.second();
        QCOMPARE(f.stack()->index(), index + 1);
        QCOMPARE(f.stack()->text(index), c.first < 0 ? QString() : appText(c.first));
    }
}

// With recording off the wrappers change the window at once and record
// nothing; a saved range does nothing at all.
void DataWindowStructureTest::recordingOffAppliesDirectly()
{
    Fixture f(4, 10);
    f.unrecorded(fillNumbered);
    f->worksheet()->undoRecordingOff = true;
    QSignalSpy data(f.window->worksheet(), &Worksheet::DWinDataModified);
    f->pushSaveRowColumnRange(DataTableCellRange(0, 0, 9, 3),
                              BlockOption::EmitSignal | BlockOption::RestoreTypeAndInfo);
    // Neither the call nor its EmitSignal option may send anything while recording is off.
    QCOMPARE(data.size(), 0);
    QCOMPARE(f->appendRows(1), 0);
    // Ten rows plus one block of 100: growth adds a block and does not round the total up.
    QCOMPARE(f->worksheet()->rowCount(), 110);
    QCOMPARE(f->insertColumns(1, 2), 0);
    QCOMPARE(f->worksheet()->columnCount(), 6);
    QVERIFY(!f->deleteColumns(1, 2, true));
    f->pushShiftRowsDown(0, 9, 1, 0, 0, true);
    // Rows 0..9 of column 0 moved down by one, so the 9 from row 9 now stands in row 10.
    QCOMPARE(f->worksheet()->column(0)->value(10), 9.0);
    // Takes out the row opened by the shift, and shift-up brings the values back to where they
    // were.
    QVERIFY(!f->deleteRowRange(0, 0, 0, 0, BlockOption::ShiftUp | BlockOption::EmitSignal));
    QCOMPARE(f->worksheet()->column(0)->value(0), 0.0);
    f->pushMaskSelection(DataTableCellRange(0, 1, 1, 1), DataTableCell());
    QVERIFY(f->worksheet()->column(1)->isMasked(1));
    f->compressRows();
    // The last value is in row 9 again, so the 110 rows shrink to one block of 100.
    QCOMPARE(f->worksheet()->rowCount(), 100);
    // Set back before the final check, which shows that none of the calls above was recorded.
    f->worksheet()->undoRecordingOff = false;
    QCOMPARE(f.stack()->count(), 0);
}

ZP_CORE_TEST_MAIN(DataWindowStructureTest)
#include "tst_DataWindowStructure.moc"
