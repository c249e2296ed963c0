/*
 * Runs the data window's menu commands on a worksheet held by DataWindowFixture and checks cells,
 * types, selection, prompts and undo steps. No dialog appears: DialogScript or AcceptUnread puts a
 * runner into SmallDialogRunner that answers in the user's place for as long as the guard object
 * lives. Numbers travel through the shared appSettings(), which init() resets before each test.
 * Many tests take allBytes() before a command and expect the same bytes after undo, so an edit
 * must leave no trace once undone. Refusals are recognised by their prompt number and an empty
 * undo stack.
 */
#include "core/AppServices.h"
#include "core/AppSettings.h"
#include "datawindow/AddColumns.h"
#include "datawindow/AddRows.h"
#include "datawindow/CreateSeries.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowMenuCommands.h"
#include "datawindow/GoToCell.h"
#include "datawindow/RenameDialog.h"
#include "datawindow/SmallDialogRunner.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>
#include <functional>

namespace {

using T = AbstractDataColumn;

// One record shared by all tests here; init() empties it, so numbers() holds what the current test
// caused.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// Every column double, cell (r, c) holding 100 * c + r.
void fillNumbered(DataWindow *w)
{
    for (int c = 0; c < w->worksheet()->columnCount(); ++c) {
        // The type change returns a false value on success. A failing QVERIFY leaves only this
        // helper; the calling test runs on but is marked as failed.
        QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, T::DoubleType, false));
        for (int r = 0; r < w->worksheet()->rowCount(); ++r)
            w->worksheet()->setCellValue(r, c, 100.0 * c + r);
    }
}

// Runs the commands' dialogs without showing them: the function edits the
// dialog, whose result is Accepted unless the function says otherwise.
struct DialogScript
{
    // The runner keeps its own copy of f, but variables that f captures by reference must outlive
    // this object. An empty f leaves the dialog as it is. Unless the script rejects, d.accept()
    // runs first, and that is the step in which these dialogs store their fields.
    explicit DialogScript(std::function<void(QDialog &)> f, bool accept = true)
    {
        SmallDialogRunner::setRunner([f, accept](QDialog &d) {
            if (f)
                f(d);
            if (!accept)
                return int(QDialog::Rejected);
            d.accept();
            return int(QDialog::Accepted);
        });
    }
    // Installs an empty runner, not the one that was there before. Two guards must therefore not
    // overlap, or the end of one takes the other's runner away.
    ~DialogScript() { SmallDialogRunner::setRunner({}); }
};

// The dialogs are accepted as they are, without reading their fields:
// the settings stay exactly as the test put them.
struct AcceptUnread
{
    // Reports Accepted without calling d.accept(), so the dialog does not write its fields back.
    // Values such as 0.1 or 1e-300 reach the command as exact doubles, with no detour through
    // text.
    AcceptUnread() { SmallDialogRunner::setRunner([](QDialog &) { return int(QDialog::Accepted); }); }
    ~AcceptUnread() { SmallDialogRunner::setRunner({}); }
};

// createSeriesCommand() works from these settings, so with AcceptUnread they are the real input of
// a test.
void setSeries(double initial, double increment, double multiplier, double finalValue, bool useFinal)
{
    AppSettings &s = appSettings();
    s.seriesInitialValue = initial;
    s.seriesIncrement = increment;
    s.seriesMultiplier = multiplier;
    s.seriesFinalValue = finalValue;
    s.seriesUseFinalValue = useFinal ? 1 : 0;
}

// Term k of the series: a geometric one with an increment in closed form.
double seriesTerm(double a, double d, double m, int k)
{
    // The closed form divides by m - 1, so a multiplier of 1 needs its own branch. With a = 1, d =
    // 3, m = 2 and k = 2 it gives 4 * 1 + 3 * 3 / 1 = 13, the same as stepping 1, 1 * 2 + 3 = 5, 5
    // * 2 + 3 = 13.
    if (m == 1.0)
        return a + k * d;
    const double mk = std::pow(m, k);
    return mk * a + d * (mk - 1.0) / (m - 1.0);
}

DataTableCellRange selectionOf(const DataWindowFixture &f)
{
    return f->worksheet()->selectionRange();
}

} // namespace

class DataCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // The settings are shared by the whole program and the dialogs write to them, so each test
    // must start from known values. dialogFields() relies on rowsToAdd being 1 here.
    void init()
    {
        prompts()->clear();
        initFillSeriesDefaults(appSettings());
        appSettings().rowsToAdd = 1;
        appSettings().columnsToAdd = 1;
    }
    void createSeries_data();
    void createSeries();
    void createSeriesStopsAtTheRowLimit();
    void createSeriesRefusals();
    void transposeThreeByTwo();
    void widening_data();
    void widening();
    void transposeTypes_data();
    void transposeTypes();
    void transposeRefusals();
    void addRowsAndColumns();
    void addRowsAtTheLimitChangesNothing();
    void everyEditIsOneUndoStep_data();
    void everyEditIsOneUndoStep();
    void invertMaskTwiceRestores();
    void goToCell();
    void dialogFields();
    void createSeriesFieldFormats();
    void renameDialog();
};

void DataCommandsTest::createSeries_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("finalValue");
    QTest::addColumn<bool>("useFinal");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<int>("filledTo");   // last row written
    QTest::addColumn<int>("rowsAfter");
    // Without a final value exactly the selection is filled.
    QTest::newRow("arithmetic") << 1.0 << 1.0 << 1.0 << 10.0 << false << 0 << 4 << 4 << 100;
    // The second term, 6, is already past the final value 2, but with useFinal off that value has
    // no say and rows 3 to 40 are all filled.
    QTest::newRow("past the final value without the limit") << 1.0 << 5.0 << 1.0 << 2.0 << false << 3 << 40 << 40 << 100;
    QTest::newRow("doubling") << 1.0 << 0.0 << 2.0 << 0.0 << false << 0 << 9 << 9 << 100;
    QTest::newRow("geometric with increment") << 1.0 << 3.0 << 2.0 << 0.0 << false << 5 << 30 << 30 << 100;
    // With a final value the series runs to it, and the selection with it.
    QTest::newRow("to 10 from a short selection") << 1.0 << 1.0 << 1.0 << 10.0 << true << 0 << 4 << 9 << 100;
    // 1, 2, 3 starting in row 2 end in row 4, so the selection shrinks from row 9 to row 4.
    QTest::newRow("to 3 inside a long selection") << 1.0 << 1.0 << 1.0 << 3.0 << true << 2 << 9 << 4 << 100;
    // From 10 to 0 in steps of 0.5 takes 20 steps, so the last value stands in row 20.
    QTest::newRow("downwards") << 10.0 << -0.5 << 1.0 << 0.0 << true << 0 << 1 << 20 << 100;
    // 0.1 has no exact binary form, yet the term ten steps on must still count as having reached
    // 1.
    QTest::newRow("tenths reach the final value") << 0.0 << 0.1 << 1.0 << 1.0 << true << 0 << 1 << 10 << 100;
    // The values 0 to 250 need 251 rows; the sheet grows from 100 rows to 300, not to 251.
    QTest::newRow("growing the rows") << 0.0 << 1.0 << 1.0 << 250.0 << true << 0 << 1 << 250 << 300;
    // 20 is past 10 before the first step, and the series moves further away. The initial value is
    // still written, in row 7.
    QTest::newRow("final value behind the start") << 20.0 << 1.0 << 1.0 << 10.0 << true << 7 << 9 << 7 << 100;
    // With no increment and a multiplier of 1 the series can never get to 10, so it ends after its
    // first value.
    QTest::newRow("constant series") << 5.0 << 0.0 << 1.0 << 10.0 << true << 0 << 6 << 0 << 100;
    // 1e200 squared leaves the doubles: the series ends before it.
    QTest::newRow("next value not finite") << 1.0 << 0.0 << 1e200 << 1.79e308 << true << 0 << 5 << 1 << 100;
}

void DataCommandsTest::createSeries()
{
    QFETCH(double, a);
    QFETCH(double, d);
    QFETCH(double, m);
    QFETCH(double, finalValue);
    QFETCH(bool, useFinal);
    QFETCH(int, startRow);
    QFETCH(int, endRow);
    QFETCH(int, filledTo);
    QFETCH(int, rowsAfter);

    DataWindowFixture f(3, 100);
    // The fill is kept out of the undo stack, so the count of 1 below is the command's alone.
    f.unrecorded(fillNumbered);
    // Two columns are selected, and each of them gets the same series from the top row of the
    // selection.
    f.grid.setSelectionRange(DataTableCellRange(startRow, 1, endRow, 2), DataTableCell(startRow, 1), true);
    const QByteArray before = f.allBytes();
    setSeries(a, d, m, finalValue, useFinal);
    {
        AcceptUnread script;
        createSeriesCommand(f.window);
    }
    QCOMPARE(f.stack()->count(), 1);
    QCOMPARE(f->worksheet()->rowCount(), rowsAfter);
    for (int c = 1; c <= 2; ++c) {
        const DataColumnPtr col = f->worksheet()->column(c);
        for (int r = startRow; r <= filledTo; ++r) {
            const double expected = seriesTerm(a, d, m, r - startRow);
            QVERIFY2(col->isValidValue(r), qPrintable(QString::number(r)));
            // The tolerance is relative plus a fixed 1e-12. The relative part suits terms as large
            // as 1e200; the fixed part is needed where the expected term is 0, as at the end of
            // the downwards row.
            QVERIFY2(std::fabs(col->value(r) - expected) <= 1e-12 * std::fabs(expected) + 1e-12,
                     qPrintable(QStringLiteral("row %1: %2 vs %3").arg(r).arg(col->value(r)).arg(expected)));
        }
        // The row after the series keeps what it held.
        const int next = filledTo + 1;
        // A row below 100 existed before and must still hold its fill value. A row the command
        // added, such as 251 in the growing case, must be empty. If the series ends in the last
        // row there is nothing to check.
        if (next < 100)
            QCOMPARE(col->value(next), 100.0 * c + next);
        else if (next < f->worksheet()->rowCount())
            QVERIFY(!col->hasValue(next));
    }
    // The selection follows the series whether it became longer or shorter, and the current cell
    // stays on its first value.
    QCOMPARE(selectionOf(f), DataTableCellRange(startRow, 1, filledTo, 2));
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(startRow, 1));
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
}

void DataCommandsTest::createSeriesStopsAtTheRowLimit()
{
    // A step of 1e-300 towards 1 would take 1e300 rows: the series ends
    // at the last row a window can have.
    QCOMPARE(seriesValueCount(SeriesParameters{0.0, 1e-300, 1.0, 1.0, 1}, 1000000), 1000000);
    // Around 1 the doubles lie about 2e-16 apart, so adding 1e-300 changes nothing. The series
    // stands still and counts one value.
    QCOMPARE(seriesValueCount(SeriesParameters{1.0, 1e-300, 1.0, 2.0, 1}, 1000000), 1);
    DataWindowFixture f(2, 100);
    f.grid.setSelectionRange(DataTableCellRange(10, 0, 20, 0), DataTableCell(10, 0), true);
    setSeries(0.0, 1e-300, 1.0, 1.0, true);
    {
        AcceptUnread script;
        createSeriesCommand(f.window);
    }
    QCOMPARE(f->worksheet()->rowCount(), Worksheet::MaxRows);
    QCOMPARE(selectionOf(f), DataTableCellRange(10, 0, Worksheet::MaxRows - 1, 0));
    // Term 0 is in row 10, so the last row, MaxRows - 1, holds term MaxRows - 11.
    QCOMPARE(f->worksheet()->column(0)->value(Worksheet::MaxRows - 1), (Worksheet::MaxRows - 11) * 1e-300);
    f.stack()->undo();
    QCOMPARE(f->worksheet()->rowCount(), 100);
}

void DataCommandsTest::createSeriesRefusals()
{
    DataWindowFixture f(3, 100);
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(2, T::TextType, false));
    bool asked = false;
    // asked is declared before the script because the script's function holds a reference to it.
    DialogScript script([&](QDialog &) { asked = true; });
    // A single cell: no dialog, nothing done.
    createSeriesCommand(f.window);
    QVERIFY(!asked);
    // A null window is accepted and ignored, as is a single cell.
    createSeriesCommand(nullptr);
    // This range takes in the text column 2. The dialog is run, but the command ends in prompt 6
    // and records nothing.
    f.grid.setSelectionRange(DataTableCellRange(0, 1, 5, 2), DataTableCell(0, 1), true);
    createSeriesCommand(f.window);
    QVERIFY(asked);
    QCOMPARE(prompts()->numbers(), QVector<int>{6});
    QCOMPARE(f.stack()->count(), 0);
}

void DataCommandsTest::transposeThreeByTwo()
{
    DataWindowFixture f(4, 100);
    f.unrecorded(fillNumbered);
    // Masks cell (2, 1), to see whether the mask travels with its value.
    f->worksheet()->column(1)->setMasked(2);
    // A block of three rows and two columns; its transpose takes two rows and three columns from
    // the same corner, so it reaches into column 2.
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 2, 1), DataTableCell(1, 1), true);
    const QByteArray before = f.allBytes();
    transposeCommand(f.window);
    QCOMPARE(f.stack()->count(), 1);
    // Cell (r, c) now holds what (c, r) held: 100 * r + c.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            QCOMPARE(f->worksheet()->column(c)->value(r), 100.0 * r + c);
    }
    // The mask of (2, 1) is now at (1, 2), and its old place is free of it.
    QVERIFY(f->worksheet()->column(2)->isMasked(1));
    QVERIFY(!f->worksheet()->column(1)->isMasked(2));
    // Row 2 of the old block is empty; the target's third column keeps its
    // rows below the target.
    QVERIFY(!f->worksheet()->column(0)->hasValue(2));
    QVERIFY(!f->worksheet()->column(1)->hasValue(2));
    // Cell (2, 2) lies just below the target and keeps 100 * 2 + 2. Column 3 is outside both
    // blocks.
    QCOMPARE(f->worksheet()->column(2)->value(2), 202.0);
    QCOMPARE(f->worksheet()->column(3)->value(0), 300.0);
    // The selection changes shape with the data: rows 0 to 1, columns 0 to 2.
    QCOMPARE(selectionOf(f), DataTableCellRange(0, 0, 1, 2));
    const QByteArray after = f.allBytes();
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    // Redo must arrive at the same bytes as the first run, not merely at the same visible values.
    f.stack()->redo();
    QCOMPARE(f.allBytes(), after);
}

// The third column is the type expected to hold values of both others. Float with double and
// double with integer appear in both orders, as the result must not depend on which comes first.
void DataCommandsTest::widening_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("widened");
    QTest::newRow("float float") << int(T::FloatType) << int(T::FloatType) << int(T::FloatType);
    QTest::newRow("float double") << int(T::FloatType) << int(T::DoubleType) << int(T::DoubleType);
    QTest::newRow("double float") << int(T::DoubleType) << int(T::FloatType) << int(T::DoubleType);
    QTest::newRow("double integer") << int(T::DoubleType) << int(T::LongType) << int(T::DoubleType);
    QTest::newRow("integer double") << int(T::LongType) << int(T::DoubleType) << int(T::DoubleType);
    // A float has 24 bits of precision, too few for large integers, so this pair widens to double
    // although neither side is one.
    QTest::newRow("float integer") << int(T::FloatType) << int(T::LongType) << int(T::DoubleType);
    QTest::newRow("integer integer") << int(T::LongType) << int(T::LongType) << int(T::LongType);
    QTest::newRow("date double") << int(T::TimeType) << int(T::DoubleType) << int(T::TimeType);
    QTest::newRow("integer date") << int(T::LongType) << int(T::TimeType) << int(T::TimeType);
    // Text wins over a date, and in the rows above a date wins over double and integer.
    QTest::newRow("text anything") << int(T::TextType) << int(T::TimeType) << int(T::TextType);
}

void DataCommandsTest::widening()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, widened);
    QCOMPARE(widenColumnType(first, second), widened);
}

void DataCommandsTest::transposeTypes_data()
{
    QTest::addColumn<QVector<int>>("blockTypes");
    QTest::addColumn<int>("targetType");
    QTest::newRow("floats stay float") << QVector<int>{T::FloatType, T::FloatType} << int(T::FloatType);
    QTest::newRow("float and double") << QVector<int>{T::FloatType, T::DoubleType} << int(T::DoubleType);
    QTest::newRow("integers stay integer") << QVector<int>{T::LongType, T::LongType} << int(T::LongType);
    QTest::newRow("double then integer") << QVector<int>{T::DoubleType, T::LongType} << int(T::DoubleType);
    // Neither column is double, yet both targets become double, as the widening table demands for
    // this pair.
    QTest::newRow("integer then float") << QVector<int>{T::LongType, T::FloatType} << int(T::DoubleType);
}

void DataCommandsTest::transposeTypes()
{
    QFETCH(QVector<int>, blockTypes);
    QFETCH(int, targetType);
    // A 2 x 2 block: the target columns are the block's own.
    DataWindowFixture f(3, 100);
    f.unrecorded([&](DataWindow *w) {
        for (int c = 0; c < 2; ++c) {
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, blockTypes.at(c), false));
            // Column 0 is given fractions and column 1 whole numbers. A target typed after the
            // integer column alone would lose the halves.
            w->worksheet()->setCellValue(0, c, c == 0 ? 1.5 : 7.0);
            w->worksheet()->setCellValue(1, c, c == 0 ? 2.5 : 8.0);
        }
    });
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 1, 1), DataTableCell(0, 0), true);
    // An integer column need not keep 1.5 as given, so the cells are read back first. The
    // transposed values are compared with what was really held, not with the literals above.
    double held[2][2];
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            held[r][c] = f->worksheet()->column(c)->value(r);
    }
    const QByteArray before = f.allBytes();
    transposeCommand(f.window);
    QCOMPARE(f->worksheet()->columnType(0), targetType);
    QCOMPARE(f->worksheet()->columnType(1), targetType);
    // Nothing rounded on the way, a fraction next to an integer included.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            QCOMPARE(f->worksheet()->column(c)->value(r), held[c][r]);
    }
    f.stack()->undo();
    // The bytes must match after undo even where the command changed column types.
    QCOMPARE(f.allBytes(), before);
}

void DataCommandsTest::transposeRefusals()
{
    {
        // A text column right of the block that the target would cover.
        DataWindowFixture f(3, 100);
        f.unrecorded([](DataWindow *w) {
            for (int r = 0; r < 3; ++r)
                w->worksheet()->setCellValue(r, 0, r);
            QVERIFY(!w->worksheet()->changeColumnTypeRaw(1, T::TextType, false));
            w->worksheet()->setCellText(50, 1, QStringLiteral("keep me"));
        });
        // Three rows of one column turn into row 0 of columns 0 to 2, which runs across the text
        // column 1. The text itself is down in row 50, outside that target, but the command still
        // refuses with prompt 7.
        f.grid.setSelectionRange(DataTableCellRange(0, 0, 2, 0), DataTableCell(0, 0), true);
        const QByteArray before = f.allBytes();
        transposeCommand(f.window);
        QCOMPARE(prompts()->numbers(), QVector<int>{7});
        QCOMPARE(f.allBytes(), before);
        QCOMPARE(f.stack()->count(), 0);
    }
    {
        DataWindowFixture f(3, Worksheet::MaxRows);
        // init() does not run between these two blocks, so the 7 from the first is cleared here.
        prompts()->clear();
        // Rows first: 999999 + 2 columns - 1 passes the last row.
        f.grid.setSelectionRange(DataTableCellRange(Worksheet::MaxRows - 1, 0, Worksheet::MaxRows - 1, 1),
                                 DataTableCell(Worksheet::MaxRows - 1, 0), true);
        transposeCommand(f.window);
        // 1001 rows into columns.
        f.grid.setSelectionRange(DataTableCellRange(0, 0, 1000, 0), DataTableCell(0, 0), true);
        transposeCommand(f.window);
        // The parentheses keep the preprocessor from splitting the braced list at its comma. The
        // order is that of the two attempts: 9 for too many rows, 8 for too many columns.
        QCOMPARE(prompts()->numbers(), (QVector<int>{9, 8}));
        QCOMPARE(f.stack()->count(), 0);
    }
}

void DataCommandsTest::addRowsAndColumns()
{
    DataWindowFixture f(3, 100);
    f.grid.setSelectionRange(DataTableCellRange(2, 1, 4, 2), DataTableCell(3, 2), true);
    const QByteArray before = f.allBytes();
    {
        // The cast relies on addRowsCommand() handing its runner an AddRows dialog; another dialog
        // type would make it undefined.
        DialogScript script([](QDialog &d) { static_cast<AddRows &>(d).spinBox()->setValue(250); });
        addRowsCommand(f.window);
    }
    QCOMPARE(appSettings().rowsToAdd, 250);
    // 100 + 250 is 350, but the sheet ends with 400 rows, the next full hundred.
    QCOMPARE(f->worksheet()->rowCount(), 400);
    // The current cell moves to the first new row, 100, and keeps column 2.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(100, 2));
    {
        DialogScript script([](QDialog &d) { static_cast<AddColumns &>(d).spinBox()->setValue(5); });
        appendColumnsCommand(f.window);
    }
    QCOMPARE(f->worksheet()->columnCount(), 8);
    // After adding columns it is the other way round: the first new column is 3, and row 100 is
    // kept.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(100, 3));
    QCOMPARE(f.stack()->count(), 2);
    f.stack()->undo();
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    // Cancel does nothing.
    DialogScript cancel(nullptr, false);
    addRowsCommand(f.window);
    // index() is used here and not count(), because the two undone commands are still on the stack
    // for redo.
    QCOMPARE(f.stack()->index(), 0);
    QCOMPARE(f->worksheet()->rowCount(), 100);
}

void DataCommandsTest::addRowsAtTheLimitChangesNothing()
{
    DataWindowFixture f(2, Worksheet::MaxRows);
    f.grid.setSelectionRange(DataTableCellRange(5, 0, 9, 1), DataTableCell(7, 1), true);
    const QByteArray before = f.allBytes();
    // With no function the dialog is simply accepted, so the refusal comes from the full sheet and
    // not from Cancel.
    DialogScript script(nullptr);
    addRowsCommand(f.window);
    QCOMPARE(prompts()->numbers(), QVector<int>{1});
    QCOMPARE(f.allBytes(), before);
    QCOMPARE(f.stack()->count(), 0);
    // In the successful case the current cell jumps to the first new row; here it must stay where
    // it was.
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(7, 1));
}

void DataCommandsTest::everyEditIsOneUndoStep_data()
{
    QTest::addColumn<int>("which");
    // The position of a name is passed on as the index into commands[] of
    // everyEditIsOneUndoStep(), so both arrays must keep the same order and length, and the bound
    // 8 must follow them.
    const char *names[] = {"insert row", "delete row", "insert column", "delete column", "compress rows",
                           "mask", "unmask", "invert mask"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(names[i]) << i;
}

void DataCommandsTest::everyEditIsOneUndoStep()
{
    QFETCH(int, which);
    using Command = void (*)(DataWindow *);
    const Command commands[] = {insertRowCommand, deleteRowsCommand, insertColumnCommand, deleteColumnsCommand,
                                compressRowsCommand, maskCommand, unmaskCommand, invertMaskCommand};
    DataWindowFixture f(4, 300);
    // The content is set up unrecorded, with an extra value in row 150, well below the selected
    // rows 2 to 6.
    f.unrecorded([](DataWindow *w) {
        fillMixed(w);
        w->worksheet()->setCellValue(150, 1, 3.0);
    });
    f.grid.setSelectionRange(DataTableCellRange(2, 1, 6, 2), DataTableCell(4, 2), true);
    const QByteArray before = f.allBytes();
    commands[which](f.window);
    QCOMPARE(f.stack()->count(), 1);
    // Without a real change the comparison after undo would pass for a command that does nothing.
    QVERIFY(f.allBytes() != before);
    const QByteArray after = f.allBytes();
    f.stack()->undo();
    QCOMPARE(f.allBytes(), before);
    f.stack()->redo();
    QCOMPARE(f.allBytes(), after);
    // Each command must also put up with a null window.
    commands[which](nullptr);
}

void DataCommandsTest::invertMaskTwiceRestores()
{
    DataWindowFixture f(2, 100);
    f.unrecorded([](DataWindow *w) { w->worksheet()->setCellValue(1, 0, 5.0); });
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), true);
    const QByteArray before = f.allBytes();
    invertMaskCommand(f.window);
    QVERIFY(f->worksheet()->column(0)->isMasked(0));
    // Row 0 was empty, so masking works on cells without a value and does not give them one.
    QVERIFY(!f->worksheet()->column(0)->hasValue(0));
    QVERIFY(f->worksheet()->column(0)->isMasked(1));
    invertMaskCommand(f.window);
    // Inverting twice returns to the same bytes, for empty cells as well as for the one holding 5.
    QCOMPARE(f.allBytes(), before);
    // One cell is a range of its own.
    f.grid.setSelectionRange(DataTableCellRange(1, 0, 1, 0), DataTableCell(1, 0), true);
    maskCommand(f.window);
    QVERIFY(f->worksheet()->column(0)->isMasked(1));
    // The neighbour in the same row stays unmasked, so a single-cell selection does not spread
    // across columns.
    QVERIFY(!f->worksheet()->column(1)->isMasked(1));
}

void DataCommandsTest::goToCell()
{
    DataWindowFixture f(5, 100);
    {
        DialogScript script([](QDialog &d) {
            auto &g = static_cast<GoToCell &>(d);
            // The fields count from 0, as the cells do: 42 and 3 lead to cell (42, 3).
            g.rowSpinBox()->setValue(42);
            g.columnSpinBox()->setValue(3);
        });
        goToCellCommand(f.window);
    }
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(42, 3));
    {
        // Past the table: clamped into it. The fields stay in range.
        DialogScript script([](QDialog &d) {
            auto &g = static_cast<GoToCell &>(d);
            // Two limits apply in turn. The fields stop at 999999 and 999, and the command then
            // brings that position into the table of 100 rows and 5 columns, to (99, 4).
            g.rowSpinBox()->setValue(5000000);
            g.columnSpinBox()->setValue(5000);
            QCOMPARE(g.rowSpinBox()->value(), 999999);
            QCOMPARE(g.columnSpinBox()->value(), 999);
        });
        goToCellCommand(f.window);
    }
    // The settings keep the number from the field, not the row that was reached after clamping.
    QCOMPARE(appSettings().goToRow, 999999);
    QCOMPARE(f->worksheet()->currentCell(), DataTableCell(99, 4));
    // Moving the current cell is not an edit and leaves no undo step.
    QCOMPARE(f.stack()->count(), 0);
}

void DataCommandsTest::dialogFields()
{
    AddRows rows;
    // The stored count 1 is raised to the box's minimum.
    QCOMPARE(rows.spinBox()->value(), 100);
    rows.accept();
    QCOMPARE(appSettings().rowsToAdd, 100);
    AddColumns columns;
    // 1000 is above the box's maximum, so 999 is what accept() stores.
    columns.spinBox()->setValue(1000);
    columns.accept();
    QCOMPARE(appSettings().columnsToAdd, 999);
    // A new dialog starts from the stored count.
    AddColumns again;
    QCOMPARE(again.spinBox()->value(), 999);
}

void DataCommandsTest::createSeriesFieldFormats()
{
    {
        setSeries(1.0 / 3.0, 1.0 / 3.0, 2.0 / 3.0, 10.0, false);
        // A float column showing 10 digits, trailing zeros kept.
        CreateSeries dialog(NumberFormat(NumberFormat::General, 0, 0, 10, NumberFormat::TrailingZeros), T::FloatType);
        // For a float column the initial value and the multiplier show seven digits, while the
        // increment uses all ten digits of the given format: 1/3 reads 0.3333333 in one field and
        // 0.3333333333 in the other.
        QCOMPARE(dialog.initialValue()->text(), QStringLiteral("0.3333333"));
        QCOMPARE(dialog.incrementValue()->text(), QStringLiteral("0.3333333333"));
        QCOMPARE(dialog.multiplier()->text(), QStringLiteral("0.6666667"));
        // The final value reads as plain 10, although the format passed in asks for trailing
        // zeros.
        QCOMPARE(dialog.finalValue()->text(), QStringLiteral("10"));
        // Typing a final value checks the box; unchecking it keeps the value.
        QVERIFY(!dialog.finalValueCheckBox()->isChecked());
        dialog.finalValue()->setText(QStringLiteral("12"));
        QVERIFY(dialog.finalValueCheckBox()->isChecked());
        dialog.finalValueCheckBox()->setChecked(false);
        // An empty initial value is read as 0 on accept, not left at the stored 1/3.
        dialog.initialValue()->clear();
        dialog.accept();
        QCOMPARE(appSettings().seriesUseFinalValue, qint16(0));
        QCOMPARE(appSettings().seriesFinalValue, 12.0);
        QCOMPARE(appSettings().seriesInitialValue, 0.0);
    }
    {
        // A date column: the dates show as dates (a midnight, since the
        // format has no time of day), the increment as a span of days,
        // read back as seconds.
        const double day = 86400.0;
        // 2999980800 is 34722 * 86400, a whole number of days. A text with the date alone
        // therefore gives back exactly this number.
        const double midnight = 2999980800.0;
        setSeries(midnight, 2.0 * day, 1.0, midnight + 10.0 * day, true);
        CreateSeries dialog(NumberFormat(NumberFormat::General, 0, 0, 3, 0), T::TimeType);
        QVERIFY2(dialog.incrementValue()->text().contains(QLatin1String("day")),
                 qPrintable(dialog.incrementValue()->text()));
        QVERIFY(dialog.incrementValue()->text().startsWith(QLatin1Char('2')));
        // The stored 172800 seconds are shown as a span, and reading the text back must give
        // 172800 again.
        QCOMPARE(dialog.incrementValue()->text(), QStringLiteral("2 days"));
        QCOMPARE(dialog.initialValue()->text(), QStringLiteral("Jan/24/1999"));
        QCOMPARE(dialog.multiplier()->text(), QStringLiteral("1"));
        QVERIFY(dialog.finalValueCheckBox()->isChecked());
        dialog.accept();
        QCOMPARE(appSettings().seriesIncrement, 2.0 * day);
        QCOMPARE(appSettings().seriesInitialValue, midnight);
        QCOMPARE(appSettings().seriesFinalValue, midnight + 10.0 * day);
        QCOMPARE(appSettings().seriesMultiplier, 1.0);
    }
}

void DataCommandsTest::renameDialog()
{
    // The dialog takes this string by reference and writes the new name into it on accept.
    QString name = QStringLiteral("Data 1");
    {
        RenameDialog dialog(name);
        QCOMPARE(dialog.lineEdit()->text(), name);
        dialog.lineEdit()->clear();
        // An empty field still closes the dialog as Accepted, but the old name is kept.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(name, QStringLiteral("Data 1"));
    RenameDialog dialog(name);
    dialog.lineEdit()->setText(QStringLiteral("Run 7"));
    dialog.accept();
    QCOMPARE(name, QStringLiteral("Run 7"));

    // The window's command: a new name makes a modified document without
    // a file; Cancel leaves everything.
    DataWindowFixture f(2, 100);
    f->setFileName(QStringLiteral("/tmp/saved run.dat"));
    // The flag is cleared so that a modified document at the end can come only from the rename.
    f->setModifiedFlag(false);
    {
        DialogScript cancel([](QDialog &d) {
            static_cast<RenameDialog &>(d).lineEdit()->setText(QStringLiteral("ignored"));
        }, false);
        f->doRename();
    }
    // The name shown is the file name without its folder and extension, and the cancelled text has
    // not reached it.
    QCOMPARE(f->name, QStringLiteral("saved run"));
    QVERIFY(!f->modified);
    QVERIFY(f->hasFile);
    {
        DialogScript script([](QDialog &d) {
            static_cast<RenameDialog &>(d).lineEdit()->setText(QStringLiteral("Run 8"));
        });
        f->doRename();
    }
    QCOMPARE(f->name, QStringLiteral("Run 8"));
    QVERIFY(f->modified);
    QVERIFY(!f->hasFile);
}

ZP_CORE_TEST_MAIN(DataCommandsTest)
#include "tst_DataCommands.moc"
