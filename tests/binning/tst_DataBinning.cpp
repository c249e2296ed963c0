/*
 * Drives DataBinning from worksheet cells to counts and export text. A Sheet is filled from short
 * cell words, then binned() sets the codes, gathers the cells, sets the fields and computes; the
 * tests read the results or change a setting and look again. Bins are half open: a value on a
 * border belongs to the bin above it, and the range's maximum is outside. Many tests check that
 * the counts inside and outside add up to the values put in. The last test replays cases from a
 * fixture file, and the prompt recorder must be empty after every test.
 */
#include "binning/BinFields.h"
#include "binning/DataBinning.h"
#include "core/BinSettings.h"
#include "data/Worksheet.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/Fixtures.h"
#include "support/SheetCells.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// A window of columns x rows whose column c holds the cells of fills[c]
// (fillSheetCells' words), named A, B, ...
struct Sheet
{
    // Columns without an entry in fills stay empty, which many tests use for a second column with
    // nothing in it. In the words, "-" leaves a cell empty, a leading m masks the value, and
    // "text:" makes the column a text column.
    Sheet(int columns, int rows, const QStringList &fills = {}) : window(columns, rows)
    {
        Worksheet &s = sheet();
        for (int c = 0; c < fills.size(); ++c)
            fillSheetCells(s, c, fills.at(c));
    }
    Worksheet &sheet() { return *window->worksheet(); }
    // gather() looks at the grid's selection, so a test that needs a certain block must select it
    // before gathering.
    void select(int startRow, int startColumn, int endRow, int endColumn)
    {
        const DataTableCellRange range(startRow, startColumn, endRow, endColumn);
        window.grid.setSelectionRange(range, range.startCell(), false);
    }
    DataWindowFixture window;
};

// Goes through the text reader, so its rules apply here too: an empty or "a" count is automatic,
// and unusable ends give an automatic range.
BinFields typed(const QString &count, const QString &minimum, const QString &maximum)
{
    return BinFields::read(count, minimum, maximum);
}

// Gathers and bins the sheet with the fields (automatic by default).
DataBinning binned(Sheet &s, const BinFields &fields = BinFields(), const BinSettings &codes = BinSettings())
{
    // compute() needs both the gathered values and the fields, so it comes last. The codes go in
    // first so that the sample positions it leaves already follow them.
    DataBinning b;
    b.setCodes(codes);
    b.gather(s.sheet());
    b.setFields(fields);
    b.compute();
    return b;
}

qint32 sum(const QVector<qint32> &counts)
{
    qint32 total = 0;
    for (qint32 c : counts)
        total += c;
    return total;
}

QStringList lines(const QString &text)
{
    // The export ends its last line with a newline, so "a\nb\n" splits into "a", "b" and an empty
    // piece. One such piece is dropped, no more, so a stray blank line at the end would still be
    // counted.
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

class DataBinningTest : public QObject
{
    Q_OBJECT
private slots:
    // init() and cleanup() run around each test and each data row. A message shown while binning
    // therefore fails the row that caused it, without the tests asking for it.
    void init() { prompts()->clear(); }
    void cleanup() { QCOMPARE(prompts()->count(), 0); }

    void typedExample();
    void recountsForANewRangeOrNewData();
    void gathering_data();
    void gathering();
    void noValues();
    void fieldsThroughCounting_data();
    void fieldsThroughCounting();
    void tenThousandValues();
    void equalValues_data();
    void equalValues();
    void onlyTextColumns();
    void counting_data();
    void counting();
    void numbersThatAreNotFinite();
    void samplePositions_data();
    void samplePositions();
    void valueTexts();
    void stepExport();
    void spikeExport();
    void percentsAddUp();
    void seededFixture();
};

void DataBinningTest::typedExample()
{
    Sheet s(2, 10, {QStringLiteral("0 1.99 2 9.99 10")});
    // The column name goes into the export's header line; the second column keeps its default name
    // B.
    s.sheet().columnInfo(0)->setName(QStringLiteral("Values"));
    DataBinning b = binned(s, typed(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")));
    QCOMPARE(b.binCount(), 5);
    QCOMPARE(b.rangeMinimum(), 0.0);
    QCOMPARE(b.rangeMaximum(), 10.0);
    // The bins are 2 wide: 0 and 1.99 fall in the first, 2 in the second and 9.99 in the last. 10
    // is the maximum and lands outside, so 4 inside and 1 outside make up the 5 values.
    QCOMPARE(b.results().counts.at(0), (QVector<qint32>{2, 1, 0, 0, 1}));
    QCOMPARE(b.results().totals.at(0), 4);
    QCOMPARE(b.results().outside.at(0), 1);
    // The empty second column takes part with nothing in it.
    QCOMPARE(b.results().counts.at(1), (QVector<qint32>{0, 0, 0, 0, 0}));
    QCOMPARE(b.exportText(), QStringLiteral("Histogram X\tValues\tB\n"
                                            "0.0000\t2\t0\n"
                                            "2.0000\t1\t0\n"
                                            "4.0000\t0\t0\n"
                                            "6.0000\t0\t0\n"
                                            "8.0000\t1\t0\n"));
}

// A Recalculate that chooses the same range keeps its counts; a new range,
// or the data gathered again, counts afresh.
void DataBinningTest::recountsForANewRangeOrNewData()
{
    Sheet s(1, 10, {QStringLiteral("0 1.99 2 9.99 10")});
    DataBinning b = binned(s, typed(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")));
    b.compute();
    QCOMPARE(b.results().counts.at(0), (QVector<qint32>{2, 1, 0, 0, 1}));
    QCOMPARE(b.results().positions, (QVector<double>{0, 2, 4, 6, 8}));
    // Two bins of 5 now: 0, 1.99 and 2 share the first, 9.99 is alone in the second, and 10 is
    // still outside.
    b.setFields(typed(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("10")));
    b.compute();
    QCOMPARE(b.results().counts.at(0), (QVector<qint32>{3, 1}));
    QCOMPARE(b.results().outside.at(0), 1);
    // Row 1 held 1.99, so one value moves from the first bin to the second. The fields aren't set
    // again: they outlive a new gather(), and the range is unchanged, so the new counts can come
    // from nothing but the new data.
    s.sheet().setCellValue(1, 0, 7);
    b.gather(s.sheet());
    b.compute();
    QCOMPARE(b.results().counts.at(0), (QVector<qint32>{2, 2}));
}

void DataBinningTest::gathering_data()
{
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<DataTableCellRange>("range");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<bool>>("text");
    // This isn't the sum over the columns: for the whole table it is 6, the values of C alone,
    // though A holds 4 more. Text isn't counted either: the block of A and B gives 4 although B
    // has 5 filled cells.
    QTest::addColumn<int>("valueCount");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // Columns: A numbers in rows 2..5, B text in rows 2..5 and 8, C numbers
    // in rows 1..7 (row 7 masked), D empty.
    QTest::newRow("single cell: the whole table")
        << DataTableCellRange(4, 1, 4, 1) << DataTableCellRange(1, 0, 8, 3)
        << QStringList{"A", "B", "C", "D"} << QVector<bool>{false, true, false, false} << 6 << -2.0 << 30.0;
    // The selected rows 0 to 9 shrink to the filled ones. A begins in row 2, and the text in row 8
    // of B sets the end, so text counts as filled here although it adds nothing to the minimum and
    // maximum.
    QTest::newRow("a block: its columns and filled rows")
        << DataTableCellRange(0, 0, 9, 1) << DataTableCellRange(2, 0, 8, 1) << QStringList{"A", "B"}
        << QVector<bool>{false, true} << 4 << -2.0 << 7.0;
    // The has-value test keeps the masked last row in the range.
    QTest::newRow("masked last row stays")
        << DataTableCellRange(0, 2, 9, 2) << DataTableCellRange(1, 2, 7, 2) << QStringList{"C"}
        << QVector<bool>{false} << 6 << 0.5 << 30.0;
    // The minimum and maximum come from the selected rows alone: -2 and 3 in A, 20 and 4 in C. The
    // 30 in row 5 of C must not leak in.
    QTest::newRow("rows of the block only")
        << DataTableCellRange(3, 0, 4, 2) << DataTableCellRange(3, 0, 4, 2) << QStringList{"A", "B", "C"}
        << QVector<bool>{false, true, false} << 2 << -2.0 << 20.0;
    // No filled row: the block's first row, both ends.
    QTest::newRow("an empty column") << DataTableCellRange(2, 3, 6, 3) << DataTableCellRange(2, 3, 2, 3)
                                     << QStringList{"D"} << QVector<bool>{false} << 0 << 0.05 << 0.95;
}

void DataBinningTest::gathering()
{
    QFETCH(DataTableCellRange, selection);
    QFETCH(DataTableCellRange, range);
    QFETCH(QStringList, names);
    QFETCH(QVector<bool>, text);
    QFETCH(int, valueCount);
    QFETCH(double, low);
    QFETCH(double, high);
    // Positions in these strings are row numbers from 0, leading dashes included. The fourth
    // column gets no string and stays empty.
    Sheet s(4, 10,
            {QStringLiteral("- - 7 -2 3 5"), QStringLiteral("text: - - x y z w - - q"),
             QStringLiteral("- 0.5 1 20 4 30 6 m40")});
    s.select(selection.startRow, selection.startColumn, selection.endRow, selection.endColumn);
    DataBinning b;
    // No fields and no compute(): the cell range, names, text flags and data limits are there
    // after gathering alone.
    b.gather(s.sheet());
    QCOMPARE(b.cellRange(), range);
    QCOMPARE(b.columnNames(), names);
    QCOMPARE(b.textFlags(), text);
    QCOMPARE(b.valueCount(), valueCount);
    QCOMPARE(b.dataMinimum(), low);
    QCOMPARE(b.dataMaximum(), high);
}

void DataBinningTest::noValues()
{
    // Masked values only: nothing to range over.
    Sheet s(2, 5, {QStringLiteral("m1 m2 m3")});
    // With no usable value the limits fall back to 0.05 and 0.95, which round to 0 to 1 in 5 bins.
    // Masked values don't count as outside either, so both results stay at zero.
    DataBinning b = binned(s);
    QCOMPARE(b.valueCount(), 0);
    QCOMPARE(b.dataMinimum(), 0.05);
    QCOMPARE(b.dataMaximum(), 0.95);
    QCOMPARE(b.binCount(), 5);
    QCOMPARE(b.rangeMinimum(), 0.0);
    QCOMPARE(b.rangeMaximum(), 1.0);
    QCOMPARE(b.results().totals, (QVector<qint32>{0, 0}));
    QCOMPARE(b.results().outside, (QVector<qint32>{0, 0}));
}

void DataBinningTest::fieldsThroughCounting_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // The values 1..9 once each: automatic is 5 bins of 2 from 0.
    QTest::newRow("empty") << "" << "" << "" << 5 << 0.0 << 10.0;
    // An automatic count sets the typed range aside: -100 to 100 has no effect, and the rows "0"
    // and "-3" below check the same for counts that aren't positive.
    QTest::newRow("a") << "a" << "-100" << "100" << 5 << 0.0 << 10.0;
    QTest::newRow("Auto") << "Auto" << "" << "" << 5 << 0.0 << 10.0;
    QTest::newRow("0") << "0" << "-100" << "100" << 5 << 0.0 << 10.0;
    QTest::newRow("-3") << "-3" << "-100" << "100" << 5 << 0.0 << 10.0;
    QTest::newRow("1000 with a typed range") << "1000" << "0" << "20" << 400 << 0.0 << 20.0;
    // Equal ends make the range automatic but leave the typed count alone, so the 10 bins are laid
    // over the data as steps of 1 from 0.
    QTest::newRow("same min and max") << "10" << "5" << "5" << 10 << 0.0 << 10.0;
    QTest::newRow("7, empty minimum") << "7" << "" << "" << 7 << 0.0 << 14.0;
    // Here values fall outside on both sides: 2, 3, 4 and 5 are counted, while 1 lies below and 6
    // to 9 lie at or above the maximum, 4 inside and 5 outside.
    QTest::newRow("typed range narrower than the data") << "4" << "2" << "6" << 4 << 2.0 << 6.0;
}

void DataBinningTest::fieldsThroughCounting()
{
    QFETCH(QString, count);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(int, n);
    QFETCH(double, low);
    QFETCH(double, high);
    Sheet s(1 + 1, 12, {QStringLiteral("1 2 3 4 5 6 7 8 9")});
    DataBinning b = binned(s, typed(count, minimum, maximum));
    QCOMPARE(b.binCount(), n);
    QCOMPARE(b.rangeMinimum(), low);
    QCOMPARE(b.rangeMaximum(), high);
    QCOMPARE(b.results().positions.size(), n);
    QCOMPARE(b.results().counts.at(0).size(), n);
    QCOMPARE(sum(b.results().counts.at(0)), b.results().totals.at(0));
    // Holds for any range, as the nine cells are neither masked nor empty: a value is in a bin or
    // outside, and none is lost or counted twice.
    QCOMPARE(b.results().totals.at(0) + b.results().outside.at(0), 9);
}

void DataBinningTest::tenThousandValues()
{
    Sheet s(2, 10000);
    // Repeats 1 to 9, so the data limits match the small tests and the number of values alone
    // changes the outcome. The first scaling gives 5 steps; s = 100 and q = 20 make it ten times
    // as many, 50 bins of 0.2.
    for (int r = 0; r < 10000; ++r)
        s.sheet().setCellValue(r, 0, 1 + r % 9);
    DataBinning b = binned(s);
    QCOMPARE(b.valueCount(), 10000);
    QCOMPARE(b.binCount(), 50);
    QVERIFY(qAbs(b.rangeMinimum() - 0.8) < 1e-12);
    QVERIFY(qAbs(b.rangeMaximum() - 10.8) < 1e-9);
    QCOMPARE(b.results().totals.at(0), 10000);
    QCOMPARE(b.results().outside.at(0), 0);
}

void DataBinningTest::equalValues_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("all 3") << 3.0;
    QTest::newRow("all 0") << 0.0;
    QTest::newRow("all -3") << -3.0;
    QTest::newRow("all 1e300") << 1e300;
}

void DataBinningTest::equalValues()
{
    QFETCH(double, value);
    // Runs with an automatic count and with a typed 6, since equal data ends have to be widened in
    // either case before bins can be laid over them.
    for (const QString &count : {QString(), QStringLiteral("6")}) {
        Sheet s(1 + 1, 30);
        for (int r = 0; r < 30; ++r)
            s.sheet().setCellValue(r, 0, value);
        DataBinning b = binned(s, typed(count, QString(), QString()));
        QVERIFY(b.rangeMinimum() < b.rangeMaximum());
        // The maximum must lie strictly above the value, because a value equal to it would be
        // outside and the 30 cells would vanish from the bins. The 1e300 row needs a step that
        // grows with the value: adding something small to it changes nothing.
        QVERIFY(b.rangeMinimum() <= value && value < b.rangeMaximum());
        QCOMPARE(b.results().totals.at(0), 30);
        QCOMPARE(b.results().outside.at(0), 0);
        // The automatic count is left open here; a typed one has to survive the widening.
        if (!count.isEmpty())
            QCOMPARE(b.binCount(), 6);
    }
}

void DataBinningTest::onlyTextColumns()
{
    Sheet s(2, 5, {QStringLiteral("text: a b c"), QStringLiteral("text: d e")});
    DataBinning b = binned(s);
    QCOMPARE(b.textFlags(), (QVector<bool>{true, true}));
    QCOMPARE(b.dataMinimum(), 0.05);
    QCOMPARE(b.dataMaximum(), 0.95);
    QCOMPARE(b.results().totals, (QVector<qint32>{0, 0}));
    // A text column keeps its place in the results with zero in each bin, so column indexes stay
    // in step with the gathered columns. The export leaves it out, as the header check below
    // shows.
    QCOMPARE(b.results().counts.at(1), QVector<qint32>(b.binCount(), 0));
    const QStringList l = lines(b.exportText());
    QCOMPARE(l.size(), 1 + b.binCount());
    QCOMPARE(l.first(), QStringLiteral("Histogram X"));
    QCOMPARE(l.at(1), QStringLiteral("0.0000"));
    // Positions are written with five significant digits: the second of five bins over 0 to 1
    // starts at 0.20000, while 10 would read 10.000.
    QCOMPARE(l.at(2), QStringLiteral("0.20000"));
}

void DataBinningTest::counting_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QVector<qint32>>("counts");
    QTest::addColumn<int>("outside");

    // Typed 0 to 10 in 5 bins of 2.
    QTest::newRow("the minimum counts in") << "0 0 0" << QVector<qint32>{3, 0, 0, 0, 0} << 0;
    // 9.999 / 2 is just under 5 and goes in the last bin; both tens equal the maximum and count as
    // outside.
    QTest::newRow("the maximum is outside") << "10 10 9.999" << QVector<qint32>{0, 0, 0, 0, 1} << 2;
    QTest::newRow("a border belongs above") << "2 4 6 8" << QVector<qint32>{0, 1, 1, 1, 1} << 0;
    // -0.001 is the telling value: divided by the bin width it is -0.0005, which truncates to 0,
    // so a test of the bin number alone would put it in the first bin. Values below and above
    // share one outside count.
    QTest::newRow("below and above") << "-0.001 -5 1e9 5" << QVector<qint32>{0, 0, 1, 0, 0} << 3;
    // m1 lies within the range and m20 and m-4 beyond it, and none of them shows up in the bins or
    // in the outside count. 3 and 5 are left, in the second and third bins.
    QTest::newRow("masked and empty cells are neither")
        << "m1 - 3 m20 - m-4 5" << QVector<qint32>{0, 1, 1, 0, 0} << 0;
}

void DataBinningTest::counting()
{
    QFETCH(QString, cells);
    QFETCH(QVector<qint32>, counts);
    QFETCH(int, outside);
    Sheet s(2, 10, {cells});
    DataBinning b = binned(s, typed(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")));
    QCOMPARE(b.results().counts.at(0), counts);
    QCOMPARE(b.results().outside.at(0), outside);
    QCOMPARE(b.results().totals.at(0), sum(counts));
}

void DataBinningTest::numbersThatAreNotFinite()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Cells that hold values that are no numbers: no range of their own,
    // no message, and outside whatever the range.
    {
        Sheet s(2, 5);
        // The raw write stores the number and the next call marks the cell as filled and unmasked.
        // The cell then counts as a value, 1 below, yet gives no limits, so the fallback of 0.05
        // to 0.95 applies.
        s.sheet().column(0)->setValueRaw(0, nan);
        s.sheet().column(0)->setValidUnmasked(0);
        DataBinning b = binned(s);
        QCOMPARE(b.valueCount(), 1);
        QCOMPARE(b.dataMinimum(), 0.05);
        QCOMPARE(b.dataMaximum(), 0.95);
        QCOMPARE(b.results().outside.at(0), 1);
    }
    {
        Sheet s(2, 5, {QStringLiteral("1 2 3")});
        // Rows 3 and 4 follow the three finite values, so both infinities are part of the gathered
        // cells.
        s.sheet().column(0)->setValueRaw(3, inf);
        s.sheet().column(0)->setValidUnmasked(3);
        s.sheet().column(0)->setValueRaw(4, -inf);
        s.sheet().column(0)->setValidUnmasked(4);
        for (const QString &count : {QString(), QStringLiteral("10")}) {
            DataBinning b = binned(s, typed(count, QString(), QString()));
            // No exact range is fixed for data with infinities, just what later steps rely on: at
            // least one bin, at most 400, and ends in the right order.
            QVERIFY(b.binCount() >= 1 && b.binCount() <= 400);
            QVERIFY(b.rangeMinimum() < b.rangeMaximum());
            QCOMPARE(sum(b.results().counts.at(0)), b.results().totals.at(0));
            // Three finite and two infinite cells: however the range turns out, each of the five
            // is counted once, inside or outside.
            QCOMPARE(b.results().totals.at(0) + b.results().outside.at(0), 5);
        }
    }
}

void DataBinningTest::samplePositions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QVector<double>>("positions");
    // The X of the last line of the step export. The outline ends at the range's maximum moved by
    // the same offset as the positions: 10 for the left edge, 10 + 1 for the centre and 10 + 2 for
    // the right edge.
    QTest::addColumn<QString>("stepEnd");

    QTest::newRow("left edge") << 0 << QVector<double>{0, 2, 4, 6, 8} << "10.000";
    QTest::newRow("centre") << 1 << QVector<double>{1, 3, 5, 7, 9} << "11.000";
    QTest::newRow("right edge") << 2 << QVector<double>{2, 4, 6, 8, 10} << "12.000";
    QTest::newRow("another code: as the left edge") << 7 << QVector<double>{0, 2, 4, 6, 8} << "10.000";
}

void DataBinningTest::samplePositions()
{
    QFETCH(int, code);
    QFETCH(QVector<double>, positions);
    QFETCH(QString, stepEnd);
    Sheet s(2, 10, {QStringLiteral("0 1.99 2 9.99 10")});
    DataBinning b = binned(s, typed(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")));
    // A copy, so that the counts and totals can be compared after the change. setSamplePosition()
    // moves the positions at once, without a compute(), and must leave the counts alone.
    const BinResults before = b.results();
    b.setSamplePosition(code);
    // The code is kept as given, even the 7 that is treated as the left edge.
    QCOMPARE(b.codes().samplePosition, code);
    QCOMPARE(b.results().positions, positions);
    QCOMPARE(b.results().counts, before.counts);
    QCOMPARE(b.results().totals, before.totals);
    b.setExportFormat(BinSettings::StepPlot);
    QCOMPARE(lines(b.exportText()).last(), stepEnd + QStringLiteral("\t0\t0"));
}

void DataBinningTest::valueTexts()
{
    Sheet s(2, 10, {QStringLiteral("0 1.99 2 9.99 10 5 5")});
    DataBinning b = binned(s, typed(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10")));
    // Counts 2 1 2 0 1 of 6 inside.
    QCOMPARE(b.binValueText(2, 0, QStringLiteral("%")), QStringLiteral("2"));
    // Takes effect on the texts at once, with no new compute(). The first argument of
    // binValueText() is a count, not a bin number: 2 of the 6 values inside is 33.3333. The 10
    // lies outside and isn't part of the 6.
    b.setYUnits(BinSettings::Percent);
    QCOMPARE(b.binValueText(2, 0, QStringLiteral("%")), QStringLiteral("33.3333%"));
    QCOMPARE(b.binValueText(1, 0, QString()), QStringLiteral("16.6667"));
    QCOMPARE(b.binValueText(6, 0, QString()), QStringLiteral("100.0000"));
    // A column with nothing inside.
    QCOMPARE(b.binValueText(0, 1, QStringLiteral("%")), QStringLiteral("0.0000%"));
    // The export uses the same percentages, now without the sign: the first bin holds 2 of 6. The
    // empty column gives 0.0000 instead of a division by its total of zero.
    QCOMPARE(lines(b.exportText()).at(1), QStringLiteral("0.0000\t33.3333\t0.0000"));
}

void DataBinningTest::stepExport()
{
    // A falls into the bins as 1, 2, 1 and C as 1, 0, 1. The text column between them is skipped
    // in the export, yet C keeps its own name and counts.
    Sheet s(3, 10, {QStringLiteral("0.5 1.5 1.7 2.5"), QStringLiteral("text: x y"), QStringLiteral("2.2 0.1")});
    BinSettings codes;
    codes.exportFormat = BinSettings::StepPlot;
    DataBinning b = binned(s, typed(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("3")), codes);
    // Each border is written twice, once with the count before it and once with the count after
    // it, which draws the vertical edges. The outline starts and ends at 0, so 3 bins have 4
    // borders and give 8 lines.
    QCOMPARE(lines(b.exportText()), (QStringList{
                                        "Step X\tA\tC",
                                        "0.0000\t0\t0",
                                        "0.0000\t1\t1",
                                        "1.0000\t1\t1",
                                        "1.0000\t2\t0",
                                        "2.0000\t2\t0",
                                        "2.0000\t1\t1",
                                        "3.0000\t1\t1",
                                        "3.0000\t0\t0",
                                    }));
}

void DataBinningTest::spikeExport()
{
    Sheet s(2, 10, {QStringLiteral("0.5 1.5 1.7 2.5")});
    BinSettings codes;
    codes.exportFormat = BinSettings::SpikePlot;
    // With the centre chosen, the bins 0 to 1, 1 to 2 and 2 to 3 are written at 0.5, 1.5 and 2.5,
    // one line per bin. The last column holds 0 throughout.
    codes.samplePosition = BinSettings::CentreOfBin;
    DataBinning b = binned(s, typed(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("3")), codes);
    QCOMPARE(lines(b.exportText()), (QStringList{
                                        "Spike X\tA\tB\tZero",
                                        "0.50000\t1\t0\t0",
                                        "1.5000\t2\t0\t0",
                                        "2.5000\t1\t0\t0",
                                    }));
}

void DataBinningTest::percentsAddUp()
{
    Sheet s(2, 200);
    for (int r = 0; r < 197; ++r)
        s.sheet().setCellValue(r, 0, std::sin(r * 0.7) * 10 + r % 7);
    BinSettings codes;
    codes.yUnits = BinSettings::Percent;
    DataBinning b = binned(s, typed(QStringLiteral("13"), QStringLiteral("-5"), QStringLiteral("12")), codes);
    // Makes sure the test means something: with values outside, the percentages reach 100 only if
    // they are taken of the values inside.
    QVERIFY(b.results().outside.at(0) > 0);
    double percents = 0;
    const QStringList l = lines(b.exportText());
    for (int i = 1; i < l.size(); ++i)
        percents += l.at(i).split(QLatin1Char('\t')).at(1).toDouble();
    // Each percentage is rounded to four decimals and is off by at most 0.00005, so the sum over
    // 13 bins may miss 100 by 13 times that, 0.00065.
    QVERIFY2(qAbs(percents - 100) <= 13 * 0.00005, qPrintable(QString::number(percents, 'g', 10)));
}

void DataBinningTest::seededFixture()
{
    // A case is a line "case name rows", a range line with minimum, maximum and count, then runs
    // of column, counts and export lines, in that order.
    const QList<QByteArray> all = fixtureBytes(QStringLiteral("binning"), QStringLiteral("seeded_bins.txt")).split('\n');
    int cases = 0;
    for (int i = 0; i < all.size(); ++i) {
        const QStringList head = QString::fromLatin1(all.at(i)).split(QLatin1Char(' '));
        if (head.first() != QLatin1String("case"))
            continue;
        const QString name = head.at(1);
        const int rows = head.at(2).toInt();
        // The inner reads advance i themselves, so the outer loop goes on after the case. They
        // look ahead with at(i + 1), so the file needs at least one more line after its last
        // section; a closing newline gives an empty one.
        const QStringList range = QString::fromLatin1(all.at(++i)).split(QLatin1Char(' '));
        QStringList kinds;
        QStringList fills;
        while (all.at(i + 1).startsWith("column ")) {
            const QString line = QString::fromLatin1(all.at(++i));
            // 7 is the length of "column ", so the search finds the space after the kind. What
            // follows it is the cell words, and text columns get back the "text: " mark that
            // fillSheetCells() expects.
            const int kindEnd = line.indexOf(QLatin1Char(' '), 7);
            const QString kind = line.mid(7, kindEnd - 7);
            kinds << kind;
            fills << (kind == QLatin1String("text") ? QStringLiteral("text: ") : QString()) + line.mid(kindEnd + 1);
        }
        Sheet s(kinds.size(), rows);
        for (int c = 0; c < kinds.size(); ++c) {
            // A kind that is none of the three number names becomes a text column. The type is set
            // before the cells are filled, so the values are written into a column of the right
            // kind.
            const int type = kinds.at(c) == QLatin1String("float")  ? AbstractDataColumn::FloatType
                           : kinds.at(c) == QLatin1String("long")   ? AbstractDataColumn::LongType
                           : kinds.at(c) == QLatin1String("double") ? AbstractDataColumn::DoubleType
                                                                    : AbstractDataColumn::TextType;
            QVERIFY(!s.sheet().changeColumnTypeRaw(c, type, false));
            s.sheet().columnInfo(c)->setName(QStringLiteral("C%1").arg(c + 1));
            fillSheetCells(s.sheet(), c, fills.at(c));
        }
        DataBinning b = binned(s, typed(range.at(3), range.at(1), range.at(2)));
        QCOMPARE(b.binCount(), range.at(3).toInt());
        while (all.at(i + 1).startsWith("counts ")) {
            // The words are the column index, the total inside, the number outside and then one
            // count per bin, which is why the bins begin at word 4.
            const QStringList words = QString::fromLatin1(all.at(++i)).split(QLatin1Char(' '));
            const int c = words.at(1).toInt();
            QVector<qint32> counts;
            for (int k = 4; k < words.size(); ++k)
                counts << words.at(k).toInt();
            QVERIFY2(b.results().counts.at(c) == counts, qPrintable(name));
            QCOMPARE(b.results().totals.at(c), words.at(2).toInt());
            QCOMPARE(b.results().outside.at(c), words.at(3).toInt());
        }
        while (all.at(i + 1).startsWith("export ")) {
            const QStringList words = QString::fromLatin1(all.at(++i)).split(QLatin1Char(' '));
            BinSettings codes;
            codes.samplePosition = words.at(1).toInt();
            codes.exportFormat = words.at(2).toInt();
            codes.yUnits = words.at(3).toInt();
            // One binning serves every export of the case: the codes change,
            // computeSamplePositions() brings the positions in line with them, and the counts stay
            // as computed above.
            b.setCodes(codes);
            b.computeSamplePositions();
            const int count = words.at(4).toInt();
            QStringList expected;
            for (int k = 0; k < count; ++k)
                expected << QString::fromLatin1(all.at(++i));
            const QStringList got = lines(b.exportText());
            // Compared before the lines themselves, so that a short export fails here and
            // got.at(k) below stays within the list.
            QCOMPARE(got.size(), expected.size());
            for (int k = 0; k < count; ++k)
                QVERIFY2(got.at(k) == expected.at(k),
                         qPrintable(QStringLiteral("%1 line %2: %3 / %4").arg(name).arg(k).arg(got.at(k), expected.at(k))));
        }
        ++cases;
    }
    // Without this a fixture that is empty or no longer has its case lines would pass with nothing
    // tested. Adding a case to the file means raising the number.
    QCOMPARE(cases, 3);
}

ZP_CORE_TEST_MAIN(DataBinningTest)
#include "tst_DataBinning.moc"
