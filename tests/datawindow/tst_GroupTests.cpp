/*
 * Runs the paired, unpaired and single-group tests, in their t and rank forms, on worksheet
 * columns and checks the filled record against values from R and against small hand-written
 * sheets. In the R comparison, load() lays a case out in the sheet with gaps and masked filler,
 * runTest() picks the test function from the record's type, and the results are compared field by
 * field. The test functions return true on failure, so a successful run reads as a negated call.
 * Messages go to one shared recorder that init() empties before each test row. A record needs its
 * columns and choices set before the run, and resetResults() before it is used again.
 */
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/GroupTests.h"
#include "stats/GroupTestRecord.h"
#include "stats/StatsConstants.h"
#include "stats/TTests.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/GroupTestCases.h"
#include "support/SheetCells.h"

#include <cmath>
#include <random>

namespace {

// Tolerances against R: statistics and degrees of freedom to 1e-12
// relative (absolute near 0); P of the incomplete beta to its seven digits;
// P of the exact tables and of the normal form to 1e-12.
constexpr double kStatisticRelative = 1e-12;
constexpr double kBetaRelative = 1e-6;
constexpr double kExactRelative = 1e-12;

// The recorder is shared by all tests here, so its count grows until init() clears it.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// What R's data leave out, woven between the values: a masked cell
// holding a value, an empty cell.
constexpr double kJunk = 1e6;

// The tolerance scales with the expected value but stops shrinking at 1e-3: with relative 1e-12,
// an expected 2 allows 2e-12 and an expected 0 allows 1e-15. A NaN result fails, because a
// comparison with NaN is false.
bool closeTo(double got, double expected, double relative)
{
    return std::fabs(got - expected) <= relative * std::max(std::fabs(expected), 1e-3);
}

// This has to be a macro so that a failed QVERIFY2 returns from the calling function and the
// message can quote the tested expression. Both value arguments are evaluated twice on failure, so
// they must have no side effects.
#define CHECK_CLOSE(got, expected, relative)                                                                \
    QVERIFY2(closeTo((got), (expected), (relative)),                                                        \
             qPrintable(QStringLiteral("%1 = %2, R %3").arg(QLatin1String(#got)).arg((got), 0, 'g', 17)     \
                            .arg((expected), 0, 'g', 17)))

// One column of values in row order, with masked and empty cells between
// them; ends with a masked cell below the last value.
void loadColumn(Worksheet &s, int c, const QVector<double> &values, int phase)
{
    // The next free row. With phase 0, value 0 goes to row 0, row 1 stays empty, value 1 goes to
    // row 2, row 3 gets the masked filler and value 2 lands in row 4.
    int row = 0;
    for (int i = 0; i < values.size(); ++i) {
        if ((i + phase) % 4 == 1)
            ++row;
        // Filler is 1e6 plus the index, far from ordinary data, so a masked cell that slipped into
        // a sum would shift the mean visibly.
        if ((i + phase) % 5 == 2) {
            s.setCellValue(row, c, kJunk + i);
            s.column(c)->setMasked(row++);
        }
        s.setCellValue(row++, c, values.at(i));
    }
    // After the loop row is one past the last value, so two empty rows separate the data from this
    // masked cell. A reader that goes by the column's length still has to skip it.
    s.setCellValue(row + 2, c, kJunk);
    s.column(c)->setMasked(row + 2);
}

// Pairs in columns 0 and 1, with rows between them that hold a usable value
// in one column only (counted in the answer), both masked, or nothing.
int loadPairs(Worksheet &s, const QVector<double> &x, const QVector<double> &y)
{
    int row = 0;
    int discarded = 0;
    for (int i = 0; i < x.size(); ++i) {
        // The filler row goes in before pair i. Indexes 1 and 2 modulo 6 add a discarded row, 3
        // and 4 add a row that must not be counted, so ten pairs give 4 discarded rows (i = 1, 2,
        // 7, 8).
        switch (i % 6) {
        case 1:
            s.setCellValue(row, 0, kJunk);
            s.setCellValue(row, 1, kJunk);
            // Masking column 1 alone leaves column 0 usable, which makes this half a pair and so a
            // discarded point.
            s.column(1)->setMasked(row++);
            ++discarded;
            break;
        case 2:
            s.setCellValue(row++, 1, kJunk);
            ++discarded;
            break;
        case 3:
            s.setCellValue(row, 0, kJunk);
            s.setCellValue(row, 1, kJunk);
            s.column(0)->setMasked(row);
            // The row advances on the second mask, since both masks must hit the same row.
            s.column(1)->setMasked(row++);
            break;
        case 4:
            ++row;
            break;
        default:
            break;
        }
        s.setCellValue(row, 0, x.at(i));
        s.setCellValue(row++, 1, y.at(i));
    }
    // The last masked cell has an empty neighbour, so neither side is usable and the row adds
    // nothing to the discarded count.
    s.setCellValue(row + 1, 0, kJunk);
    s.column(0)->setMasked(row + 1);
    return discarded;
}

const QString kLabel1 = QStringLiteral("drug one");
const QString kLabel2 = QStringLiteral("drug two");

// Labels in text column 0 beside values in column 1, the two groups taking
// turns, with rows whose label or value is missing or masked (counted in
// the answer).
int loadLabelled(Worksheet &s, const QVector<double> &x, const QVector<double> &y)
{
    (void)s.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
    int row = 0;
    int discarded = 0;
    // Writes one complete row and moves on, so a caller that wants to mask the row just written
    // uses row - 1.
    auto put = [&](const QString &label, double v) {
        s.setCellText(row, 0, label);
        s.setCellValue(row++, 1, v);
    };
    // Runs to the longer group's size so that groups of unequal size are written completely. The x
    // value goes first, which makes kLabel1 the first label in the sheet and therefore group 1.
    for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i < x.size())
            put(kLabel1, x.at(i));
        // The three kinds of incomplete row follow different periods and can meet at one index.
        // For i from 0 to 9 they add 3, 2 and 2 rows, 7 discarded in all.
        if (i % 3 == 1) {
            s.setCellText(row++, 0, kLabel2);
            ++discarded;
        }
        if (i % 4 == 2) {
            put(kLabel1, kJunk);
            s.column(0)->setMasked(row - 1);
            ++discarded;
        }
        if (i % 5 == 3) {
            put(kLabel2, kJunk);
            s.column(1)->setMasked(row - 1);
            ++discarded;
        }
        if (i < y.size())
            put(kLabel2, y.at(i));
    }
    return discarded;
}

// Carries the number of half-usable rows the loader put in, which the test must report as
// discardedPoints. It stays 0 for separate columns and single groups, where gaps are not counted.
struct LoadedCase
{
    int discarded = 0;
};

LoadedCase load(Worksheet &s, const GroupTestCase &k)
{
    LoadedCase loaded;
    if (k.layout == QLatin1String("paired")) {
        loaded.discarded = loadPairs(s, k.values("x"), k.values("y"));
    } else if (k.layout == QLatin1String("labels")) {
        loaded.discarded = loadLabelled(s, k.values("x"), k.values("y"));
    } else {
        loadColumn(s, 0, k.values("x"), 0);
        // The second column starts at phase 3, so its gaps fall at other indexes than in column 0
        // and the two columns do not line up row by row. A single-group case has no y and leaves
        // column 1 empty.
        if (k.has("y"))
            loadColumn(s, 1, k.values("y"), 3);
    }
    return loaded;
}

// R's n, mean, var, sd and se of group 1 or 2.
void checkGroup(const GroupSummary &g, const GroupTestCase &k, int group)
{
    // Appends the group number to the name, so "mean" for group 2 looks up "mean2". The byte array
    // is a temporary that lives until the end of the full expression, long enough for the lookup.
    auto key = [group](const char *name) { return QByteArray(name) + QByteArray::number(group); };
    QCOMPARE(double(g.count), k.value(key("n").constData()));
    CHECK_CLOSE(g.center, k.value(key("mean").constData()), kStatisticRelative);
    CHECK_CLOSE(g.variance, k.value(key("var").constData()), kStatisticRelative);
    CHECK_CLOSE(g.standardDeviation, k.value(key("sd").constData()), kStatisticRelative);
    CHECK_CLOSE(g.standardError, k.value(key("se").constData()), kStatisticRelative);
}

// Passes on the test function's answer, where true means failure. The default branch takes both
// Unpaired and UnequalVariance, which share one function that reads the record's type itself.
bool runTest(const Worksheet &s, GroupTestRecord &record)
{
    switch (record.testType) {
    case TestType::Paired:
        return pairedGroupTest(&s, record);
    case TestType::SingleGroup:
        return singleGroupTest(&s, record);
    default:
        return unpairedGroupTest(&s, record);
    }
}

// Labelled and two-column layouts both come out as Unpaired; againstR() switches to
// UnequalVariance later on the same sheet.
TestType testTypeOf(const GroupTestCase &k)
{
    if (k.layout == QLatin1String("paired"))
        return TestType::Paired;
    if (k.layout == QLatin1String("single"))
        return TestType::SingleGroup;
    return TestType::Unpaired;
}

} // namespace

class GroupTestsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so the message counts in the
    // tests start from zero.
    void init() { prompts()->clear(); }
    void againstR_data();
    void againstR();
    void messages_data();
    void messages();
    void missingColumnFailsSilently();
    void labelSplit_data();
    void labelSplit();
    void discardedPoints_data();
    void discardedPoints();
    void singleGroupOfThree();
    void resetKeepsTheChoices();
    void millionValuesWithFTest();
    void columnTypesReadAlike_data();
    void columnTypesReadAlike();
};

void GroupTestsTest::againstR_data()
{
    QTest::addColumn<int>("index");
    const QVector<GroupTestCase> cases = groupTestCases();
    // Guards against a case list that came back short, which would otherwise let the comparison
    // pass with few or no rows.
    QVERIFY(cases.size() >= 20);
    for (int i = 0; i < cases.size(); ++i)
        QTest::addRow("%s %s", qPrintable(cases.at(i).family), qPrintable(cases.at(i).name)) << i;
}

void GroupTestsTest::againstR()
{
    QFETCH(int, index);
    // The row holds an index only, so groupTestCases() must return the same order on each call.
    const GroupTestCase k = groupTestCases().at(index);
    DataWindowFixture f(3, 700);
    Worksheet &s = *f->worksheet();
    const LoadedCase loaded = load(s, k);
    const bool rank = k.family == QLatin1String("wilcox");
    const bool labels = k.layout == QLatin1String("labels");

    // Correlation and the F test are switched on for all cases; whether their results are checked
    // depends on the case holding values for them.
    GroupTestRecord record(rank, testTypeOf(k));
    record.group1Column = 0;
    record.group2Column = 1;
    record.testValue = k.has("mu") ? k.value("mu") : 0.0;
    record.correlation = true;
    record.fTest = true;
    record.resetResults();
    QVERIFY(!runTest(s, record));
    QCOMPARE(prompts()->count(), 0);
    QVERIFY(record.hasResults);
    // Only rows with one usable half count as discarded. Gaps in separate columns break no pair,
    // so there the count must be 0 despite the filler.
    if (k.layout == QLatin1String("paired") || labels)
        QCOMPARE(record.discardedPoints, loaded.discarded);
    else
        QCOMPARE(record.discardedPoints, 0);
    if (labels) {
        QCOMPARE(record.group1Name, kLabel1);
        QCOMPARE(record.group2Name, kLabel2);
    } else {
        QCOMPARE(record.group1Name, s.columnName(0));
    }

    if (rank) {
        const int n1 = k.values("x").size();
        // Without a second group, the rank test reports the first group's count for group 2 as
        // well, while its center is expected to stay 0.
        const int n2 = k.has("y") ? k.values("y").size() : n1;
        QCOMPARE(record.group1.count, n1);
        QCOMPARE(record.group2.count, n2);
        CHECK_CLOSE(record.group1.center, k.value("median1"), kStatisticRelative);
        const double median2 = k.has("median2") ? k.value("median2") : 0.0;
        CHECK_CLOSE(record.group2.center, median2, kStatisticRelative);
        // A case with wplus is a signed-rank test, paired or against a test value; the others are
        // rank sum tests with U statistics and rank sums per group.
        if (k.has("wplus")) {
            // Against a test value the difference is taken from that value and not from group 2's
            // center. With median 5, mu 3 and a group 2 center of 0, the expected difference is 2.
            const double other = k.has("mu") ? record.testValue : median2;
            CHECK_CLOSE(record.difference, k.value("median1") - other, kStatisticRelative);
            CHECK_CLOSE(record.positiveRankSum, k.value("wplus"), kStatisticRelative);
            CHECK_CLOSE(record.negativeRankSum, k.value("wminus"), kStatisticRelative);
        } else {
            CHECK_CLOSE(record.group1.uStatistic, k.value("u1"), kStatisticRelative);
            CHECK_CLOSE(record.group2.uStatistic, k.value("u2"), kStatisticRelative);
            CHECK_CLOSE(record.group1.rankSum, k.value("r1"), kStatisticRelative);
            CHECK_CLOSE(record.group2.rankSum, k.value("r2"), kStatisticRelative);
            CHECK_CLOSE(record.difference, record.group1.center - record.group2.center, kStatisticRelative);
        }
        // The case stores the flag as a number, 1 for an exact P, so this also checks that the
        // same method was chosen as in R.
        QCOMPARE(record.exactProbability, k.value("exact") == 1.0);
        CHECK_CLOSE(record.rankProbability, k.value("p"), kExactRelative);
        return;
    }

    // The sums read from the columns give what the arrays of R's values give.
    GroupTestRecord fromArrays(false, record.testType);
    fromArrays.testValue = record.testValue;
    quint16 err = 0;
    const QVector<double> x = k.values("x");
    const QVector<double> y = k.values("y");
    if (record.testType == TestType::SingleGroup)
        oneSampleTTest(x.constData(), x.size(), fromArrays, &err);
    else if (record.testType == TestType::Paired)
        pairedTTest(x.constData(), y.constData(), x.size(), fromArrays, &err);
    else
        equalVarianceTTest(x, y, fromArrays, &err);
    QCOMPARE(err, quint16(0));
    // These use == because QCOMPARE on doubles allows a small relative error. Reading from the
    // sheet and reading from arrays must give identical bits, so a change in the order of
    // summation in one route can fail here.
    QVERIFY(fromArrays.t == record.t);
    QVERIFY(fromArrays.tProbability == record.tProbability);
    QVERIFY(fromArrays.group1.variance == record.group1.variance);

    checkGroup(record.group1, k, 1);
    if (k.has("y"))
        checkGroup(record.group2, k, 2);
    CHECK_CLOSE(record.difference, k.value("difference"), kStatisticRelative);
    CHECK_CLOSE(record.t, k.value("t"), kStatisticRelative);
    CHECK_CLOSE(record.realDegreesOfFreedom, k.value("df"), kStatisticRelative);
    QCOMPARE(double(record.degreesOfFreedom), k.value("df"));
    CHECK_CLOSE(record.tProbability, k.value("p"), kBetaRelative);
    if (k.has("r")) {
        CHECK_CLOSE(record.r, k.value("r"), kStatisticRelative);
        CHECK_CLOSE(record.rProbability, k.value("rp"), kBetaRelative);
    }
    if (!k.has("f"))
        return;
    const double rf = k.value("f");
    // The record gives F with the larger variance on top, so it is at least 1. An R ratio of 0.25
    // is expected as 4, and the two-sided P stays the same.
    CHECK_CLOSE(record.f, std::max(rf, 1.0 / rf), kStatisticRelative);
    CHECK_CLOSE(record.fProbability, k.value("fp"), kBetaRelative);

    // Welch's test on the same columns: P from the real degrees of freedom.
    record.testType = TestType::UnequalVariance;
    // Clears the first run's results but keeps columns and fTest, so what is checked below comes
    // from the second run.
    record.resetResults();
    QVERIFY(!runTest(s, record));
    CHECK_CLOSE(record.t, k.value("welch_t"), kStatisticRelative);
    CHECK_CLOSE(record.realDegreesOfFreedom, k.value("welch_df"), kStatisticRelative);
    // The whole-number field is rounded down, for example 17.8 to 17, while the real value is kept
    // beside it.
    QCOMPARE(record.degreesOfFreedom, qint32(std::floor(k.value("welch_df"))));
    CHECK_CLOSE(record.tProbability, k.value("welch_p"), kBetaRelative);
    CHECK_CLOSE(record.fProbability, k.value("fp"), kBetaRelative);
}

void GroupTestsTest::messages_data()
{
    // In the cell strings, entries are separated by spaces: a dash is an empty cell, a leading m
    // masks the value after it, and "text:" makes the column a text column.
    QTest::addColumn<int>("testType");
    QTest::addColumn<bool>("rank");
    QTest::addColumn<QString>("cells1");
    QTest::addColumn<QString>("cells2");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<int>("message"); // 0: the test ran

    const int paired = int(TestType::Paired);
    const int unpaired = int(TestType::Unpaired);
    const int unequal = int(TestType::UnequalVariance);
    const int single = int(TestType::SingleGroup);
    auto row = [](const char *name, int type, bool rank, const char *c1, const char *c2, double tv, int message) {
        QTest::newRow(name) << type << rank << QString::fromLatin1(c1) << QString::fromLatin1(c2) << tv << message;
    };
    row("paired, group 1 text", paired, false, "text: a b c", "1 2 3", 0, 35);
    row("paired Wilcoxon, group 2 text", paired, true, "1 2 3", "text: a b c", 0, 36);
    row("single group of text", single, false, "text: a b c", "", 0, 35);
    row("unpaired, group 2 text", unpaired, false, "1 2 3", "text: a b c", 0, 36);
    row("a third label", unpaired, false, "text: A B A C B", "1 2 3 4 5", 0, 37);
    // Labels are compared with regard to case, so A, B and a are three groups.
    row("a third label by its case", unequal, false, "text: A B a B A", "1 2 3 4 5", 0, 37);
    row("a third label, Wilcoxon", unpaired, true, "text: A B A BB B", "1 2 3 4 5", 0, 37);
    // Three rows but one pair, (2, 5), since the first and last rows each lack a side. The same
    // shortage gives 38 for the t test and 39 for the rank test.
    row("paired, one complete row", paired, false, "1 2 -", "- 5 6", 0, 38);
    row("paired Wilcoxon, one complete row", paired, true, "1 m2 3", "4 5 -", 0, 39);
    row("paired, empty columns", paired, false, "", "", 0, 38);
    row("single group of two", single, false, "1 - 2", "", 0, 38);
    row("single group of two and a masked value", single, true, "1 m5 2", "", 0, 39);
    row("unpaired, one value in group 2", unpaired, false, "1 2 3", "- m1 4", 0, 38);
    row("labels, one label only", unpaired, false, "text: A A A", "1 2 3", 0, 38);
    row("labels, one complete row", unpaired, false, "text: A B", "1 -", 0, 38);
    row("Wilcoxon with unequal variance", unequal, true, "1 2 3", "4 5 6", 0, 40);
    // All differences from the test value are 0, which leaves nothing to rank, so the count of
    // three values does not help.
    row("Wilcoxon single group at the test value", single, true, "2 2 2", "", 2, 39);
    row("paired Wilcoxon of identical columns", paired, true, "1 2 3", "1 2 3", 0, 39);
    // Zero differences stop the rank test in the row above but not the t test, which must still
    // give results.
    row("identical paired columns run", paired, false, "1 2 3", "1 2 3", 0, 0);
    // Each label has two values, 1 and 3 against 2 and 4, which is enough for an unpaired test.
    row("labels A, B, A, B run", unpaired, false, "text: A B A B", "1 2 3 4", 0, 0);
}

void GroupTestsTest::messages()
{
    QFETCH(int, testType);
    QFETCH(bool, rank);
    QFETCH(QString, cells1);
    QFETCH(QString, cells2);
    QFETCH(double, testValue);
    QFETCH(int, message);

    DataWindowFixture f(2, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, cells1);
    fillSheetCells(s, 1, cells2);
    GroupTestRecord record(rank, TestType(testType));
    record.group1Column = 0;
    record.group2Column = 1;
    record.testValue = testValue;
    record.correlation = true;
    record.fTest = true;
    const bool failed = runTest(s, record);
    QCOMPARE(failed, message != 0);
    QCOMPARE(record.hasResults, message == 0);
    // Compares the whole list, so a second message after the right one fails too.
    QCOMPARE(prompts()->numbers(), message ? QVector<int>{message} : QVector<int>{});
}

// No sheet, or a column outside it: failure without a message, and the
// record as it was.
void GroupTestsTest::missingColumnFailsSilently()
{
    DataWindowFixture f(2, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, QStringLiteral("1 2 3"));
    fillSheetCells(s, 1, QStringLiteral("4 5 7"));
    for (int type : {0, 1, 2, 3}) {
        GroupTestRecord record(false, TestType(type));
        record.group1Column = 0;
        // The sheet has columns 0 and 1, so 2 is the first index outside it. The single-group test
        // does not depend on group 2's column, so there the bad index goes into group 1.
        record.group2Column = 2;
        if (type == int(TestType::SingleGroup))
            record.group1Column = -1;
        QVERIFY(runTest(s, record));
        QVERIFY(record.group1Name.isEmpty());
        QVERIFY(!record.hasResults);
        // Both columns are valid from here on, which leaves the null sheet as the sole reason to
        // fail.
        record.group1Column = 0;
        record.group2Column = 1;
        QVERIFY(pairedGroupTest(nullptr, record));
        QVERIFY(singleGroupTest(nullptr, record));
        QVERIFY(unpairedGroupTest(nullptr, record));
        QVERIFY(record.group1Name.isEmpty());
    }
    QCOMPARE(prompts()->count(), 0);
}

void GroupTestsTest::labelSplit_data()
{
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QVector<double>>("means"); // of group 1 and 2
    QTest::addColumn<int>("discarded");

    QTest::newRow("A, B, A, B") << "text: A B A B" << "1 2 3 5" << "A" << "B" << QVector<double>{2, 3.5} << 0;
    // The means are equal here, (1 + 5) / 2 and (2 + 4) / 2, so it is the names that show B was
    // taken first.
    QTest::newRow("the first label seen is group 1")
        << "text: B A A B" << "1 2 4 5" << "B" << "A" << QVector<double>{3, 3} << 0;
    // Rows 0 and 5 lack a label and row 3 has a masked value, giving 3 discarded. Row 2 is masked
    // on both sides and not counted. Zz keeps 1 and 3, yy keeps 2 and 4.
    QTest::newRow("rows without a label or value")
        << "text: - Zz mZz Zz yy - yy Zz" << "9 1 m7 m8 2 10 4 3" << "Zz" << "yy" << QVector<double>{2, 3} << 3;
}

void GroupTestsTest::labelSplit()
{
    QFETCH(QString, labels);
    QFETCH(QString, values);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QVector<double>, means);
    QFETCH(int, discarded);

    DataWindowFixture f(2, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, labels);
    fillSheetCells(s, 1, values);
    GroupTestRecord record(false, TestType::Unpaired);
    record.group1Column = 0;
    record.group2Column = 1;
    QVERIFY(!unpairedGroupTest(&s, record));
    QCOMPARE(record.group1Name, name1);
    QCOMPARE(record.group2Name, name2);
    QCOMPARE(record.group1.center, means.at(0));
    QCOMPARE(record.group2.center, means.at(1));
    QCOMPARE(record.discardedPoints, discarded);
}

void GroupTestsTest::discardedPoints_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("discarded");

    // Row 1 has only the 4 and row 2 only the 5, so both are discarded and the pairs (1, 2) and
    // (6, 8) remain.
    QTest::newRow("a masked cell beside a value") << "1 m3 5 6" << "2 4 - 8" << 2 << 2;
    QTest::newRow("both masked or both empty") << "1 m3 - 6" << "2 m4 - 8" << 2 << 0;
    // The 9 stands in row 5, below the end of the second column at row 2. Pairing must run to the
    // longer column's end to count it, and the empty rows between add nothing.
    QTest::newRow("a value below the other column's end") << "1 2 3 - - 9" << "4 5 7" << 3 << 1;
}

void GroupTestsTest::discardedPoints()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(int, pairs);
    QFETCH(int, discarded);

    DataWindowFixture f(2, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, x);
    fillSheetCells(s, 1, y);
    // The t and rank forms must agree on which rows are pairs.
    for (bool rank : {false, true}) {
        GroupTestRecord record(rank, TestType::Paired);
        record.group1Column = 0;
        record.group2Column = 1;
        QVERIFY(!pairedGroupTest(&s, record));
        QCOMPARE(record.group1.count, pairs);
        QCOMPARE(record.discardedPoints, discarded);
    }
}

// Three values are the fewest a single group takes: 2 degrees of freedom.
void GroupTestsTest::singleGroupOfThree()
{
    DataWindowFixture f(2, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, QStringLiteral("1 m9 2 - 4"));
    GroupTestRecord record(false, TestType::SingleGroup);
    record.group1Column = 0;
    record.testValue = 1;
    QVERIFY(!singleGroupTest(&s, record));
    QCOMPARE(record.group1.count, 3);
    QCOMPARE(record.degreesOfFreedom, 2);
    // The values left are 1, 2 and 4, with mean 7/3; less the test value 1 that is 4/3.
    QCOMPARE(record.difference, 4.0 / 3.0);
}

void GroupTestsTest::resetKeepsTheChoices()
{
    GroupTestRecord record(true, TestType::SingleGroup);
    record.group1Column = 3;
    record.group2Column = 4;
    record.correlation = true;
    record.fTest = true;
    record.showGroupInfo = true;
    record.testValue = 2.5;
    // The results get values other than their defaults first, so that a field resetResults()
    // misses shows up below.
    record.hasResults = true;
    record.group1.count = 7;
    record.discardedPoints = 2;
    record.t = record.rankProbability = 0.5;
    record.exactProbability = true;
    record.group1Name = QStringLiteral("A");
    record.resetResults();
    QVERIFY(record.rankTest);
    QCOMPARE(record.testType, TestType::SingleGroup);
    QCOMPARE(record.group1Column, 3);
    QCOMPARE(record.group2Column, 4);
    QVERIFY(record.correlation && record.fTest && record.showGroupInfo);
    QCOMPARE(record.testValue, 2.5);
    QVERIFY(!record.hasResults);
    QCOMPARE(record.group1.count, 0);
    QCOMPARE(record.discardedPoints, 0);
    QCOMPARE(record.t, 0.0);
    QCOMPARE(record.rankProbability, 0.0);
    QVERIFY(!record.exactProbability);
    QVERIFY(record.group1Name.isEmpty());
}

// Two columns of a million values of equal spread with the F test on: the
// incomplete beta needs some 300 steps, and the test gives its results.
void GroupTestsTest::millionValuesWithFTest()
{
    constexpr int rows = 1000000;
    DataWindowFixture f(2, rows);
    Worksheet &s = *f->worksheet();
    // The fixed seed makes the values repeatable from run to run with the same standard library.
    std::mt19937_64 rng(97);
    std::normal_distribution<double> normal(10.0, 3.0);
    for (int r = 0; r < rows; ++r) {
        const double v = normal(rng);
        s.setCellValue(r, 0, v);
        // Scaling by 1.00002 multiplies the variance by about 1.00004, whatever the sample, and
        // the shift of 0.5 leaves it alone. So F must lie just above 1 and its P close to 1.
        s.setCellValue(r, 1, v * 1.00002 + 0.5);
    }
    for (TestType type : {TestType::Unpaired, TestType::UnequalVariance}) {
        GroupTestRecord record(false, type);
        record.group1Column = 0;
        record.group2Column = 1;
        record.fTest = true;
        QVERIFY(!unpairedGroupTest(&s, record));
        QVERIFY(record.hasResults);
        QVERIFY(record.f > 1.0 && record.f < 1.0001);
        QVERIFY(record.fProbability > 0.9 && record.fProbability <= 1.0);
    }
    QCOMPARE(prompts()->count(), 0);
}

void GroupTestsTest::columnTypesReadAlike_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("float") << int(AbstractDataColumn::FloatType);
    QTest::newRow("long") << int(AbstractDataColumn::LongType);
    QTest::newRow("date and time") << int(AbstractDataColumn::TimeType);
}

// Columns of every numeric type are read alike, a block at a time: the same
// whole numbers, with empty and masked cells across the blocks, give the
// results of double columns.
void GroupTestsTest::columnTypesReadAlike()
{
    QFETCH(int, type);
    constexpr int rows = 5000;
    DataWindowFixture doubles(2, rows);
    DataWindowFixture typed(2, rows);
    for (Worksheet *s : {doubles->worksheet(), typed->worksheet()}) {
        for (int r = 0; r < rows; ++r) {
            // The gaps use periods 7 and 11 and the masks period 13, so they drift against each
            // other down the sheet. The values are whole numbers because a long column could not
            // keep fractions.
            if (r % 7 != 3)
                s->setCellValue(r, 0, (r * 37) % 101);
            if (r % 11 != 5)
                s->setCellValue(r, 1, (r * 53) % 97);
            if (r % 13 == 8)
                s->column(r % 2)->setMasked(r);
        }
    }
    // Conversion comes after filling, so values, gaps and masks must all survive it.
    // changeColumnTypeRaw() returns false on success.
    Worksheet &s = *typed->worksheet();
    for (int c = 0; c < 2; ++c)
        QVERIFY(!s.changeColumnTypeRaw(c, type, false));
    // Without a real change of type the test would compare double columns with double columns and
    // prove nothing.
    QCOMPARE(s.columnType(0), type);
    for (TestType testType : {TestType::Paired, TestType::Unpaired, TestType::SingleGroup}) {
        for (bool rank : {false, true}) {
            GroupTestRecord expected(rank, testType);
            expected.group1Column = 0;
            expected.group2Column = 1;
            expected.testValue = 40;
            // Copied before either run, so both records start with the same choices and no
            // results.
            GroupTestRecord got = expected;
            QVERIFY(!runTest(*doubles->worksheet(), expected));
            QVERIFY(!runTest(s, got));
            QCOMPARE(got.group1.count, expected.group1.count);
            QCOMPARE(got.group2.count, expected.group2.count);
            QCOMPARE(got.discardedPoints, expected.discardedPoints);
            QCOMPARE(got.difference, expected.difference);
            QCOMPARE(got.t, expected.t);
            QCOMPARE(got.tProbability, expected.tProbability);
            QCOMPARE(got.rankProbability, expected.rankProbability);
        }
    }
    QCOMPARE(prompts()->count(), 0);
}

// The Q_OBJECT class is defined in a source file, so moc's output has to be included below it for
// its meta-object code to be compiled.
ZP_CORE_TEST_MAIN(GroupTestsTest)
#include "tst_GroupTests.moc"
