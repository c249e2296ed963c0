/*
 * Puts column data through two statistics routes, the summary of a cell range and the
 * single-figure block function, and compares the figures with text stored in a fixture file. Each
 * case is parsed, written into column 1 of a small worksheet and judged by a relative tolerance.
 * Further tests pin the rules for masks, empty rows, selections, text columns and paired
 * correlation. The dialog tests run the real command with a scripted runner in place of a shown
 * dialog, so the script object must be alive while the command runs.
 */
#include "datawindow/ColumnBlockStatistics.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowMenuCommands.h"
#include "datawindow/SmallDialogRunner.h"
#include "datawindow/SummaryStats.h"
#include "stats/ColumnStatistics.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"

#include <QCheckBox>
#include <QTableWidget>

#include <cmath>

using namespace ColumnStatistics;

namespace {

// One record of the fixture. The expected figures stay text, indexed by statistic code, so that
// "NA" remains distinct from a number.
struct StatisticsCase
{
    QString name;
    // Overwritten for each case read from the file; a case line without a type word gives 0
    // through toInt(), not this default.
    int type = AbstractDataColumn::DoubleType;
    QStringList cells;
    QStringList stats;
};

// A "case" line opens a record and the "cells" and "stats" lines after it fill the newest one, so
// "case" has to come first: last() needs a non-empty vector. Lines with another keyword are passed
// over.
QVector<StatisticsCase> readCases()
{
    QVector<StatisticsCase> cases;
    const QList<QByteArray> lines = fixtureBytes(QStringLiteral("datawindow"), QStringLiteral("block_statistics.txt"))
                                        .split('\n');
    for (const QByteArray &line : lines) {
        // Skipping empty parts lets runs of spaces count as one and turns a blank line into an
        // empty list, which the next check drops.
        QStringList words = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString key = words.takeFirst();
        if (key == QLatin1String("case")) {
            cases.append(StatisticsCase());
            cases.last().name = words.value(0);
            cases.last().type = words.value(1).toInt();
        } else if (key == QLatin1String("cells")) {
            cases.last().cells = words;
        } else if (key == QLatin1String("stats")) {
            cases.last().stats = words;
        }
    }
    return cases;
}

// Column c takes the cells: numbers, "-" empty, "m<number>" masked.
void fillColumn(DataWindow *w, int c, int type, const QStringList &cells)
{
    // A true result means failure. QVERIFY leaves only this helper, so the calling test would run
    // on with the column unfilled, though already marked as failed.
    QVERIFY(!w->worksheet()->changeColumnTypeRaw(c, type, false));
    for (int r = 0; r < cells.size(); ++r) {
        QString cell = cells.at(r);
        // The row number still advances, so later cells keep their place: "5 - 7" fills rows 0 and
        // 2.
        if (cell == QLatin1String("-"))
            continue;
        const bool masked = cell.startsWith(QLatin1Char('m'));
        if (masked)
            cell.remove(0, 1);
        w->worksheet()->setCellValue(r, c, cell.toDouble());
        if (masked)
            w->worksheet()->column(c)->setMasked(r);
    }
}

// NA demands the exact missing marker; all else is compared relative to the expected size. An
// expected 200 with a tolerance of 1e-13 may be off by 2e-11.
bool matches(double actual, const QString &expected, double relative)
{
    if (expected == QLatin1String("NA"))
        return actual == kStatisticMissing;
    const double e = expected.toDouble();
    // For an expected 0 the relative part vanishes and only 1e-300 is left. A NaN result fails, as
    // its comparison is false.
    return std::fabs(actual - e) <= relative * std::fabs(e) + 1e-300;
}

// The shape statistics come out of sums of cubes and fourth powers and
// keep fewer digits than the rest.
double tolerance(int code)
{
    // An expected kurtosis of 2 may thus be off by 2e-9, a mean of 2 by only 2e-13.
    return code == Skewness || code == Kurtosis ? 1e-9 : 1e-13;
}

// Runs the dialogs of the commands without showing them: each is handed
// to the function, which may inspect it, and is then accepted.
struct DialogScript
{
    // The function is copied into the runner, but what it captures by reference must outlive this
    // object.
    explicit DialogScript(std::function<void(QDialog &)> f)
    {
        SmallDialogRunner::setRunner([f](QDialog &d) {
            f(d);
            return int(QDialog::Accepted);
        });
    }
    // Installs an empty runner, not the one set before, so scripts must not be nested: the end of
    // the inner one would leave the outer without its runner.
    ~DialogScript() { SmallDialogRunner::setRunner({}); }
};

} // namespace

// Qt Test runs each private slot as a test, calls init() before each one and each data row, and
// takes the rows of a test from the slot with the _data suffix.
class BlockStatisticsTest : public QObject
{
    Q_OBJECT
private slots:
    // Starts with an empty record, so a test can compare the whole list of prompt numbers with its
    // own.
    void init() { RecordingPromptService::installed()->clear(); }
    void againstPython_data();
    void againstPython();
    void blockStatisticRules();
    void correlationPairsRows();
    void summaryStatsDialog();
    void summaryStatsOfEmptyRows();
};

// A row carries only an index. The test reads the file again and picks that entry, so both rely on
// the same order of cases.
void BlockStatisticsTest::againstPython_data()
{
    QTest::addColumn<int>("index");
    const QVector<StatisticsCase> cases = readCases();
    // Without this check a shortened fixture would simply run fewer rows.
    QVERIFY(cases.size() >= 6);
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases.at(i).name)) << i;
}

void BlockStatisticsTest::againstPython()
{
    QFETCH(int, index);
    const StatisticsCase k = readCases().at(index);
    // Checked first because the loops below index the expected figures with each code up to
    // SummaryCount.
    QCOMPARE(k.stats.size(), SummaryCount);
    DataWindowFixture f(3, 400);
    // Columns 0 and 2 hold values that must stay out of column 1's figures.
    f->worksheet()->setCellValue(0, 0, 1e9);
    f->worksheet()->setCellValue(5, 2, -1e9);
    fillColumn(f.window, 1, k.type, k.cells);
    // Reaches past the last filled row, so the empty rows below the cells must not count in either
    // route.
    const int lastRow = f->worksheet()->rowCount() - 1;

    // The summary path (all twelve at once) over the whole column.
    const QVector<QVector<double>> summary =
        summaryStatisticsOfRange(*f.window->worksheet(), DataTableCellRange(0, 1, lastRow, 1));
    // The result has one entry per column of the range, here just column 1.
    QCOMPARE(summary.size(), 1);
    for (int code = 0; code < SummaryCount; ++code) {
        QVERIFY2(matches(summary.at(0).at(code), k.stats.at(code), tolerance(code)),
                 qPrintable(QStringLiteral("summary code %1: %2 vs %3")
                                .arg(code).arg(summary.at(0).at(code), 0, 'g', 17).arg(k.stats.at(code))));
    }
    // The path of the calculator's cell-block functions, one code at a time.
    for (int code = 0; code < SummaryCount; ++code) {
        double out = 0.0;
        const bool failed = cellBlockStatistic(&out, code, f.window->worksheet(), 1, 1, 0, lastRow, false);
        // Failure has to coincide with NA in the fixture; matches() then also demands the missing
        // marker in the output.
        QCOMPARE(failed, k.stats.at(code) == QLatin1String("NA"));
        QVERIFY2(matches(out, k.stats.at(code), tolerance(code)),
                 qPrintable(QStringLiteral("block code %1: %2 vs %3")
                                .arg(code).arg(out, 0, 'g', 17).arg(k.stats.at(code))));
    }
}

void BlockStatisticsTest::blockStatisticRules()
{
    DataWindowFixture f(4, 100);
    for (int r = 0; r < 4; ++r) {
        f->worksheet()->setCellValue(r, 0, r + 1.0);          // 1 2 3 4
        f->worksheet()->setCellValue(r, 1, 10.0 * (r + 1));   // 10 20 30 40
    }
    // Takes the 40 out of column 1, which leaves 4 + 3 = 7 points in the two columns.
    f->worksheet()->column(1)->setMasked(3);
    double out = -1.0;
    // A block of two columns, gathered column by column.
    QVERIFY(!cellBlockStatistic(&out, Points, f.window->worksheet(), 0, 1, 0, 99, false));
    QCOMPARE(out, 7.0);
    QVERIFY(!cellBlockStatistic(&out, LastValue, f.window->worksheet(), 0, 1, 0, 99, false));
    // The last valid cell of the last column: neither the 4 that ends column 0 nor the masked 40.
    QCOMPARE(out, 30.0);
    // Rows without a valid value: Points is 0, everything else fails.
    QVERIFY(!cellBlockStatistic(&out, Points, f.window->worksheet(), 2, 3, 0, 99, false));
    QCOMPARE(out, 0.0);
    QVERIFY(cellBlockStatistic(&out, Mean, f.window->worksheet(), 2, 3, 0, 99, false));
    QCOMPARE(out, 0.0);
    // Rows from the selection; firstColumn -1 counts from its first column.
    f.grid.setSelectionRange(DataTableCellRange(1, 0, 2, 1), DataTableCell(1, 0), true);
    QVERIFY(!cellBlockStatistic(&out, Sum, f.window->worksheet(), -1, 1, -1, -1, false));
    // Rows 1 and 2 of column 1 alone give 20 + 30; column 0 would add 5 more. With -1 as first
    // column, the 1 is thus an offset from the selection's first column.
    QCOMPARE(out, 50.0);
    // A text column gives the row numbers of its cells.
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
    f->worksheet()->setCellText(4, 2, QStringLiteral("x"));
    f->worksheet()->setCellText(6, 2, QStringLiteral("y"));
    QVERIFY(!cellBlockStatistic(&out, Sum, f.window->worksheet(), 2, 2, 0, 99, false));
    // Row numbers count from 1 here, so the cells at indices 4 and 6 give 5 + 7.
    QCOMPARE(out, 12.0);
    // Without a window.
    QVERIFY(cellBlockStatistic(&out, Mean, nullptr, 0, 0, 0, 0, false));
    // With no worksheet the last argument alone turns the failure into a success with the value 0.
    QVERIFY(!cellBlockStatistic(&out, Mean, nullptr, 0, 0, 0, 0, true));
    QCOMPARE(out, 0.0);
}

void BlockStatisticsTest::correlationPairsRows()
{
    DataWindowFixture f(4, 100);
    const double a[] = {1, 2, 3, 4, 5, 6};
    const double b[] = {2, 1, 4, 3, 5, 99};
    for (int r = 0; r < 6; ++r) {
        f->worksheet()->setCellValue(r, 0, a[r]);
        f->worksheet()->setCellValue(r, 1, b[r]);
    }
    // Row 5 is masked in B and row 0 is empty in A: with values paired by
    // position, A's 2..6 would meet B's 2, 1, 4, 3, 5 and give another
    // figure. By row, rows 1..4 pair up: (2,1) (3,4) (4,3) (5,5).
    f->worksheet()->column(1)->setMasked(5);
    f->worksheet()->column(0)->clearStatus(0);
    double r = 0.0;
    QVERIFY(!columnCorrelation(&r, f.window->worksheet(), 0, 1, 0, -1));
    // Python's statistics.correlation([2, 3, 4, 5], [1, 4, 3, 5])
    QVERIFY(std::fabs(r - 0.8315218406202999) < 1e-14);
    double swapped = 0.0;
    QVERIFY(!columnCorrelation(&swapped, f.window->worksheet(), 1, 0, 0, -1));
    // QCOMPARE allows doubles a small relative difference, so the two orders need not agree to the
    // last bit.
    QCOMPARE(swapped, r);
    // A millionth of the values correlates alike.
    for (int row = 1; row < 5; ++row) {
        f->worksheet()->setCellValue(row, 2, a[row] * 1e-6);
        f->worksheet()->setCellValue(row, 3, b[row] * 1e-6);
    }
    double small = 0.0;
    // The sum of squares of the first column falls from 5 to 5e-12, so a fixed cut-off for zero
    // variance would wrongly report a failure here.
    QVERIFY(!columnCorrelation(&small, f.window->worksheet(), 2, 3, 0, -1));
    QVERIFY(std::fabs(small - 0.8315218406202999) < 1e-14);
    // Failures: a constant column (out 0), a text column, a column outside.
    for (int row = 0; row < 6; ++row)
        f->worksheet()->setCellValue(row, 3, 7.0);
    // Preset to a value other than 0, so the 0 checked below must have been written by the call.
    r = 5.0;
    QVERIFY(columnCorrelation(&r, f.window->worksheet(), 0, 3, 0, -1));
    QCOMPARE(r, 0.0);
    QVERIFY(columnCorrelation(&r, f.window->worksheet(), 0, 9, 0, -1));
    // Done last because column 2 held the scaled numbers until now.
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(2, AbstractDataColumn::TextType, false));
    QVERIFY(columnCorrelation(&r, f.window->worksheet(), 0, 2, 0, -1));
}

// Uses one column of each kind: text, plain numbers and numbers that are all masked. The script
// copies the texts out while the dialog exists, and they are checked after the command returns.
void BlockStatisticsTest::summaryStatsDialog()
{
    DataWindowFixture f(4, 100);
    QVERIFY(!f->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TextType, false));
    f->worksheet()->setCellText(0, 0, QStringLiteral("a"));
    f->worksheet()->setCellText(1, 0, QStringLiteral("b"));
    for (int r = 0; r < 3; ++r) {
        f->worksheet()->setCellValue(r, 1, 1.0 / 3.0 + r);
        f->worksheet()->setCellValue(r, 2, r);
        f->worksheet()->column(2)->setMasked(r);
    }
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 50, 2), DataTableCell(0, 0), true);
    // Taken after the setup, so the later comparison shows only what the command did.
    const QByteArray before = f.allBytes();
    QStringList shown, copied;
    QString copiedTransposed;
    {
        DialogScript script([&](QDialog &d) {
            // The cast is unchecked and relies on the command opening no other kind of dialog.
            auto &stats = static_cast<SummaryStats &>(d);
            QTableWidget *table = stats.leftTable();
            // A failure here leaves only the lambda; the size check after the command then finds
            // too few texts.
            QCOMPARE(table->rowCount(), 12);
            QCOMPARE(table->columnCount(), 3);
            // Gathered column by column, so column c's figures start at index 12 * c.
            for (int c = 0; c < 3; ++c) {
                for (int row = 0; row < 12; ++row)
                    shown << table->item(row, c)->text();
            }
            copied = stats.clipboardText(false).split(QLatin1Char('\n'));
            copiedTransposed = stats.clipboardText(true);
        });
        summaryStatsCommand(f.window);
    }
    QCOMPARE(shown.size(), 36);
    // The text column: NA throughout. The all-masked column: Points 0 and
    // blanks elsewhere.
    QCOMPARE(shown.mid(0, 12), QStringList(QVector<QString>(12, QStringLiteral("NA")).toList()));
    QStringList masked(QVector<QString>(12, QStringLiteral(" ")).toList());
    masked[Points] = QStringLiteral("0");
    QCOMPARE(shown.mid(24, 12), masked);
    // 5 digits shown, 8 copied.
    QCOMPARE(shown.at(12 + Minimum), QStringLiteral("0.33333"));
    // A heading line and twelve statistics; transposed, a heading and one line for each of the
    // three columns.
    QCOMPARE(copied.size(), 13);
    QVERIFY(copied.first().startsWith(QLatin1Char(' ')));
    QCOMPARE(copied.at(1).split(QLatin1Char('\t')).value(2), QStringLiteral("0.33333333"));
    QCOMPARE(copiedTransposed.split(QLatin1Char('\n')).size(), 4);
    QVERIFY(copiedTransposed.startsWith(QLatin1String("Variable\tMinimum\t")));
    // Nothing changed, nothing recorded.
    QCOMPARE(f.allBytes(), before);
    QCOMPARE(f.stack()->count(), 0);

    // Transposed is remembered through OK only; one column hides the
    // right-hand table.
    SummaryStats::setTransposedSetting(false);
    {
        SummaryStats dialog(QStringList{QStringLiteral("A")}, {QVector<double>(12, 1.0)});
        // isVisibleTo() tells whether the table would show with its parent; isVisible() would be
        // false here anyway, as the dialog is never shown.
        QVERIFY(!dialog.rightTable()->isVisibleTo(&dialog));
        dialog.transposedCheckBox()->setChecked(true);
        dialog.reject();
    }
    QVERIFY(!SummaryStats::transposedSetting());
    {
        SummaryStats dialog(QStringList{QStringLiteral("A"), QStringLiteral("B")},
                            {QVector<double>(12, 1.0), QVector<double>(12, 2.0)});
        QVERIFY(dialog.rightTable()->isVisibleTo(&dialog));
        dialog.transposedCheckBox()->setChecked(true);
        dialog.accept();
    }
    QVERIFY(SummaryStats::transposedSetting());
    // The setting outlives the dialogs, so it is put back for whatever runs next.
    SummaryStats::setTransposedSetting(false);
}

void BlockStatisticsTest::summaryStatsOfEmptyRows()
{
    DataWindowFixture f(3, 100);
    // The table's only value lies outside the first selection in both row and column.
    f->worksheet()->setCellValue(90, 2, 4.0);
    f.grid.setSelectionRange(DataTableCellRange(0, 0, 50, 1), DataTableCell(0, 0), true);
    bool opened = false;
    {
        DialogScript script([&](QDialog &) { opened = true; });
        summaryStatsCommand(f.window);
        // The selection has no value to summarize, so prompt 30 appears in place of the dialog.
        QVERIFY(!opened);
        QCOMPARE(RecordingPromptService::installed()->numbers(), QVector<int>{30});
        // A single cell stands for the whole table, which has a value.
        f.grid.setSelectionRange(DataTableCellRange(0, 0, 0, 0), DataTableCell(0, 0), true);
        summaryStatsCommand(f.window);
        // The flag was still false after the first command, so the second one must have opened the
        // dialog.
        QVERIFY(opened);
    }
}

ZP_CORE_TEST_MAIN(BlockStatisticsTest)
#include "tst_BlockStatistics.moc"
