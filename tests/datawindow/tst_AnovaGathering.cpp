/*
 * Checks how worksheet columns become the table of an AnovaEngine and what the analysis then
 * reports. A test writes cells into a fixture's sheet, resets an engine, sets the design and calls
 * anovaByColumns or anovaByFactors, whose true result means that the entry stopped. It then reads
 * the engine's levels, values and sources, together with the recorded message numbers and the beep
 * counter. Those last two are shared by the tests, so init() clears them before each run.
 * Reference cases come from anovaCases(), and the helpers spread them over a sheet with unusable
 * cells mixed in.
 */
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/CellDisplayText.h"
#include "data/Worksheet.h"
#include "datawindow/AnovaGathering.h"
#include "datawindow/DataWindow.h"
#include "stats/AnovaEngine.h"
#include "support/AnovaCases.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/SheetCells.h"

#include <QScopedValueRollback>

#include <limits>
#include <random>

namespace {

// The recorder outlives a single test: numbers pile up in it until init() clears them, so a count
// of 0 speaks for the current data row alone.
RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

// A value left out of every analysis: in a masked cell.
constexpr double kJunk = 1e6;

// Raised by the hook that initTestCase() installs. Some entries stop with a beep and no message,
// and this counter is how messages() tells them from a silent stop.
int beeps = 0;

// The groups of an R case as columns 0, 1, ..., with empty and masked
// cells woven between the values at places that differ by column: the
// gathering packs the usable values, so the subjects stay paired.
void loadGroupColumns(Worksheet &s, const AnovaCase &c)
{
    for (int g = 0; g < c.groups.size(); ++g) {
        int row = 0;
        const QVector<double> &values = c.groups.at(g);
        for (int i = 0; i < values.size(); ++i) {
            // Column 0 gets its first value in row 0, leaves row 1 empty and puts the second value
            // in row 2. Column 1 starts with an empty row 0 and a masked row 1, so its first value
            // is in row 2. Values of one subject therefore stand in different rows, and pairing by
            // row number would go wrong.
            if ((i + g) % 4 == 1)
                ++row;
            if ((i + 2 * g) % 5 == 2) {
                // The junk is far larger than the data needs to be, so a masked cell that slipped
                // into a sum would show in the comparison. The row advances only after both the
                // value and the mask are set on it.
                s.setCellValue(row, g, kJunk);
                s.column(g)->setMasked(row++);
            }
            s.setCellValue(row++, g, values.at(i));
        }
    }
}

// An R case in the factor layout, its rows in a shuffled order: factor
// columns 0 (and 1), then the dependent columns. Rows whose factor is set
// but a dependent cell is empty or masked are mixed in (their count is the
// answer), and rows without a factor, which are not counted.
int loadFactorRows(Worksheet &s, const AnovaCase &c, bool twoFactors, bool textFactor)
{
    // One sheet row before it is placed: a and b are level indexes from 0, and y holds one value
    // for each dependent column.
    struct Row
    {
        int a;
        int b;
        QVector<double> y;
    };
    QVector<Row> rows;
    // A single-factor case has one response, so each value becomes its own row and b stays 0.
    if (!c.twoWay()) {
        for (int a = 0; a < c.groups.size(); ++a)
            for (double v : c.groups.at(a))
                rows.append({a, 0, {v}});
    } else if (twoFactors) {
        for (int a = 0; a < c.levelsA; ++a)
            for (int b = 0; b < c.levelsB; ++b)
                for (double v : c.cell(a, b))
                    rows.append({a, b, {v}});
    } else {
        // One factor column; the dependent columns are the levels of B and
        // row m of level a holds point m of every cell.
        for (int a = 0; a < c.levelsA; ++a)
            for (int m = 0; m < c.cellSize(); ++m) {
                // With three levels of B, y gets three values here, the m-th point of each cell at
                // this level of a. The row thus stands for one subject measured under all levels
                // of B.
                Row r{a, 0, {}};
                for (int b = 0; b < c.levelsB; ++b)
                    r.y.append(c.cell(a, b).at(m));
                rows.append(r);
            }
    }
    // With repeated measures the order of a cell's rows is the subjects'
    // order and must stay; elsewhere any order will do.
    std::mt19937 random(98);
    // The fixed seed keeps a failure repeatable. In the repeated case the levels are sorted
    // downwards, highest a first and then highest b, so the gathering must still order the levels
    // itself; the stable sort leaves rows of equal a and b in subject order.
    if (!c.repeated())
        std::shuffle(rows.begin(), rows.end(), random);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &p, const Row &q) { return p.a != q.a ? p.a > q.a : p.b > q.b; });

    const int firstDependent = twoFactors ? 2 : 1;
    // Needs at least one row. The width of the first row stands for the others, which were built
    // with the same number of values.
    const int dependents = rows.first().y.size();
    // changeColumnTypeRaw returns true on failure here. The -1 is no possible row count, so the
    // caller's comparison with discardedRows cannot pass on a sheet that was not filled.
    if (textFactor && s.changeColumnTypeRaw(0, AbstractDataColumn::TextType, false))
        return -1;
    int line = 0;
    int discarded = 0;
    // Takes line by reference and so writes to the row that is current at the call. Level 0 of a
    // becomes 10 or "level A", level 1 becomes 20 or "level B"; b runs -5, -4 and so on. Both
    // codings rise with the index, so sorted levels match the case's own order.
    auto putFactors = [&](const Row &r) {
        if (textFactor)
            s.setCellText(line, 0, QStringLiteral("level %1").arg(QChar(QLatin1Char('A' + r.a))));
        else
            s.setCellValue(line, 0, 10.0 * (r.a + 1));
        if (twoFactors)
            s.setCellValue(line, 1, -5.0 + r.b);
    };
    for (int i = 0; i < rows.size(); ++i) {
        // Runs at i = 3, 10, 17 and so on. The extra row repeats the factors of row i, so it
        // brings in no new level, and masks just the last dependent cell while other dependent
        // cells stay empty. These are the rows the gathering must count as discarded.
        if (i % 7 == 3) {
            putFactors(rows.at(i));
            s.setCellValue(line, firstDependent + dependents - 1, kJunk);
            s.column(firstDependent + dependents - 1)->setMasked(line);
            ++line;
            ++discarded;
        }
        // Runs at i = 4, 13, 22 and so on: junk responses beside empty factor cells. The discarded
        // count is left alone, because such a row belongs to no group.
        if (i % 9 == 4) {
            for (int d = 0; d < dependents; ++d)
                s.setCellValue(line, firstDependent + d, kJunk);
            ++line;
        }
        putFactors(rows.at(i));
        for (int d = 0; d < dependents; ++d)
            s.setCellValue(line, firstDependent + d, rows.at(i).y.at(d));
        ++line;
    }
    return discarded;
}

// How the grid shows the first cell of column c that holds value.
QString shownAs(const Worksheet &s, int c, double value)
{
    // isValidValue takes the column first, while setCellValue takes the row first. Exact equality
    // is enough because callers pass the same double that was written to the sheet.
    for (int r = 0; r < s.rowCount(); ++r) {
        if (s.isValidValue(c, r) && s.column(c)->value(r) == value)
            return cellDisplayText(s.column(c), r);
    }
    // An empty result means that no valid cell holds the value. Two empty texts would compare
    // equal, so a test that relies on this should also check that the name has content.
    return QString();
}

// Column indexes in a run: range(2, 3) gives 2, 3, 4, and a count of 0 gives an empty list.
QVector<int> range(int first, int count)
{
    QVector<int> v;
    for (int i = 0; i < count; ++i)
        v.append(first + i);
    return v;
}

} // namespace

// Lets a whole case travel through addColumn and QFETCH, which store values in a QVariant. It has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(AnovaCase)

class AnovaGatheringTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once for the whole class; the hook only adds to the counter, and init() takes it
        // back to 0 before each data row.
        setAppBeepHook([] { ++beeps; });
    }
    void init()
    {
        prompts()->clear();
        beeps = 0;
    }
    void byColumnsAgainstR_data();
    void byColumnsAgainstR();
    void byFactorsAgainstR_data();
    void byFactorsAgainstR();
    void messages_data();
    void messages();
    void levelNames();
    void cellTable();
    void differentBValuesAreRefused_data();
    void differentBValuesAreRefused();
    void oversizedTableIsRefused();
    void withoutSheetOrColumn();
};

void AnovaGatheringTest::byColumnsAgainstR_data()
{
    QTest::addColumn<AnovaCase>("c");
    for (const AnovaCase &c : anovaCases()) {
        // Plain group columns carry one factor, so the two-way cases are left to the factor
        // layout.
        if (!c.twoWay())
            QTest::newRow(qPrintable(c.design + QLatin1Char(' ') + c.name)) << c;
    }
}

void AnovaGatheringTest::byColumnsAgainstR()
{
    QFETCH(AnovaCase, c);
    DataWindowFixture f(c.groups.size() + 1, 200);
    Worksheet &s = *f->worksheet();
    loadGroupColumns(s, c);
    AnovaEngine e(&s, c.family());
    e.reset();
    e.design = c.engineDesign();
    // Friedman ranks within a subject, so its columns must be paired like repeated measures. The
    // flag also decides which factor name is expected at the end of this test.
    e.repeatedMeasures = c.repeated() || c.design == QLatin1String("friedman");
    e.repeatedFactorName = QStringLiteral("Dose");
    // False means that the analysis ran to its end. The prompt count of 0 that follows shows that
    // empty and masked cells alone raise no message.
    QVERIFY(!anovaByColumns(e, range(0, c.groups.size())));
    QCOMPARE(prompts()->count(), 0);
    const QStringList mismatches = anovaMismatches(e, c);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral("; "))));
    QCOMPARE(e.levelNamesA.size(), c.groups.size());
    QCOMPARE(e.levelNamesA.first(), s.columnName(0));
    // Group columns have no header for the factor itself, so the name comes from the engine's
    // repeatedFactorName in a paired design and from the application's text 388 otherwise.
    QCOMPARE(e.factorAName, e.repeatedMeasures ? QStringLiteral("Dose") : appText(388));
}

void AnovaGatheringTest::byFactorsAgainstR_data()
{
    QTest::addColumn<AnovaCase>("c");
    QTest::addColumn<bool>("twoFactors");
    QTest::addColumn<bool>("textFactor");
    for (const AnovaCase &c : anovaCases()) {
        const QString name = c.design + QLatin1Char(' ') + c.name;
        // These two designs run once with a numeric and once with a text factor. A two-way case
        // runs once with its B levels as columns and once with B in a factor column. Other
        // single-factor designs match neither branch and get no data row.
        if (c.design == QLatin1String("oneway") || c.design == QLatin1String("kruskal")) {
            QTest::newRow(qPrintable(name + QStringLiteral(", numeric factor"))) << c << false << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", text factor"))) << c << false << true;
        } else if (c.twoWay()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", columns as B"))) << c << false << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", two factor columns"))) << c << true << false;
        }
    }
}

void AnovaGatheringTest::byFactorsAgainstR()
{
    QFETCH(AnovaCase, c);
    QFETCH(bool, twoFactors);
    QFETCH(bool, textFactor);
    // With B spread over columns, each level of B is one dependent column: three levels need 1 + 3
    // = 4 columns. With two factor columns the same case needs 2 + 1 = 3.
    const int dependents = c.twoWay() && !twoFactors ? c.levelsB : 1;
    DataWindowFixture f((twoFactors ? 2 : 1) + dependents, 200);
    Worksheet &s = *f->worksheet();
    const int discarded = loadFactorRows(s, c, twoFactors, textFactor);
    AnovaEngine e(&s, c.family());
    e.reset();
    e.design = c.engineDesign();
    e.repeatedMeasures = c.repeated();
    const QVector<int> factors = range(0, twoFactors ? 2 : 1);
    // The dependent columns follow the factors directly, so their first index equals the number of
    // factors; loadFactorRows() places them by the same rule.
    QVERIFY(!anovaByFactors(e, factors, range(factors.size(), dependents)));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(e.discardedRows, discarded);
    const QStringList mismatches = anovaMismatches(e, c);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral("; "))));
    QCOMPARE(e.factorAName, s.columnName(0));
    // The lowest level is named first although the rows were shuffled or sorted downwards. A
    // numeric level takes the text that the grid shows for 10, not a conversion of its own.
    QCOMPARE(e.levelNamesA.first(), textFactor ? QStringLiteral("level A") : shownAs(s, 0, 10.0));
    if (c.twoWay())
        QCOMPARE(e.levelNamesB.size(), c.levelsB);
}

// Each row: the design, the layout, the columns' cells, then the messages
// in order, whether the entry stopped, and the design it ran with.
void AnovaGatheringTest::messages_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("design");
    QTest::addColumn<bool>("repeated");
    QTest::addColumn<int>("factorColumns"); // 0: the column layout
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVector<int>>("messages");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("finalDesign");
    QTest::addColumn<int>("points");

    const int variance = int(AnovaTestFamily::Variance);
    const int oneWay = int(AnovaDesign::OneWay);
    const int oneWayRm = int(AnovaDesign::OneWayRepeated);
    const int twoWay = int(AnovaDesign::TwoWay);
    const int twoWayRm = int(AnovaDesign::TwoWayRepeatedB);
    const int friedman = int(AnovaDesign::Friedman);
    const int kw = int(AnovaDesign::KruskalWallis);
    // A dash leaves a cell empty and an m masks the value after it, so the first column has the
    // three usable values 1, 2, 3 and the second has five. Paired designs cannot use unequal
    // columns.
    const QStringList threeAndFive{QStringLiteral("1 - 2 m9 3"), QStringLiteral("4 5 - 6 7 8")};

    // Unequal columns do not stop this design: message 47 appears, the design becomes OneWay and
    // the 3 + 5 = 8 points give a total DF of 7. The paired rank tests below stop with message 58
    // instead.
    QTest::newRow("3 and 5 values, repeated: one-way over 8 points")
        << variance << oneWayRm << true << 0 << threeAndFive << QVector<int>{47} << 0 << false << oneWay << 8;
    QTest::newRow("3 and 5 values, Friedman")
        << int(AnovaTestFamily::Friedman) << friedman << true << 0 << threeAndFive << QVector<int>{58} << 0 << true
        << friedman << 0;
    QTest::newRow("3 and 5 values, Kruskal-Wallis with repeated measures")
        << int(AnovaTestFamily::KruskalWallis) << kw << true << 0 << threeAndFive << QVector<int>{58} << 0 << true
        << kw << 0;
    QTest::newRow("3 and 5 values, Kruskal-Wallis")
        << int(AnovaTestFamily::KruskalWallis) << kw << false << 0 << threeAndFive << QVector<int>{} << 0 << false
        << kw << -1;
    QTest::newRow("only masked values")
        << variance << oneWay << false << 0 << QStringList{QStringLiteral("1 2"), QStringLiteral("m3 - m4")}
        << QVector<int>{46} << 0 << true << oneWay << 0;
    QTest::newRow("text group")
        << variance << oneWay << false << 0 << QStringList{QStringLiteral("1 2"), QStringLiteral("text: a b")}
        << QVector<int>{45} << 0 << true << oneWay << 0;
    QTest::newRow("one group column")
        << variance << oneWay << false << 0 << QStringList{QStringLiteral("1 2")} << QVector<int>{} << 1 << true
        << oneWay << 0;

    QTest::newRow("factor layout, text response")
        << variance << oneWay << false << 1 << QStringList{QStringLiteral("1 2"), QStringLiteral("text: a b")}
        << QVector<int>{45} << 0 << true << oneWay << 0;
    // Row 0 has a factor but no response, row 1 a response but no factor, and row 2 a masked
    // response. No row is complete, hence message 48.
    QTest::newRow("no row used")
        << variance << oneWay << false << 1 << QStringList{QStringLiteral("1 - 2"), QStringLiteral("- 4 m5")}
        << QVector<int>{48} << 0 << true << oneWay << 0;
    QTest::newRow("one level of A")
        << variance << oneWay << false << 1 << QStringList{QStringLiteral("1 1 1"), QStringLiteral("4 5 6")}
        << QVector<int>{49} << 0 << true << oneWay << 0;
    QTest::newRow("one level of B")
        << variance << twoWay << false << 2
        << QStringList{QStringLiteral("1 1 2 2"), QStringLiteral("7 7 7 7"), QStringLiteral("1 2 3 4")}
        << QVector<int>{50} << 0 << true << twoWay << 0;
    // The first level of A has 12 rows, 4 for each B, and the second has 11, split 4, 4 and 3. The
    // B levels agree, so it is the unequal cell size alone that brings message 52.
    QTest::newRow("2 x 3 cells of 4, one of 3 points")
        << variance << twoWay << false << 2
        << QStringList{QStringLiteral("1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 2"),
                       QStringLiteral("1 1 1 1 2 2 2 2 3 3 3 3 1 1 1 1 2 2 2 2 3 3 3"),
                       QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23")}
        << QVector<int>{52} << 0 << true << twoWay << 0;
    // Three groups by three dependent columns make 9 cells of one point each. Message 53 appears
    // and the run goes on as a plain TwoWay with 9 points, so the total DF is 8.
    QTest::newRow("one row per group, columns as B, repeated")
        << variance << twoWayRm << true << 1
        << QStringList{QStringLiteral("1 2 3"), QStringLiteral("1 4 9"), QStringLiteral("2 5 8"),
                       QStringLiteral("3 3 7")}
        << QVector<int>{53} << 0 << false << twoWay << 9;
    QTest::newRow("repeated one-way design in the factor layout")
        << variance << oneWayRm << true << 1 << QStringList{QStringLiteral("1 2"), QStringLiteral("3 4")}
        << QVector<int>{} << 1 << true << oneWayRm << 0;
    QTest::newRow("one-way design with two responses")
        << variance << oneWay << false << 1
        << QStringList{QStringLiteral("1 2"), QStringLiteral("3 4"), QStringLiteral("5 6")} << QVector<int>{} << 1
        << true << oneWay << 0;
}

void AnovaGatheringTest::messages()
{
    QFETCH(int, family);
    QFETCH(int, design);
    QFETCH(bool, repeated);
    QFETCH(int, factorColumns);
    QFETCH(QStringList, columns);
    QFETCH(QVector<int>, messages);
    QFETCH(int, beeps);
    QFETCH(bool, stopped);
    QFETCH(int, finalDesign);
    QFETCH(int, points);

    DataWindowFixture f(columns.size() + 1, 30);
    Worksheet &s = *f->worksheet();
    for (int c = 0; c < columns.size(); ++c)
        fillSheetCells(s, c, columns.at(c));
    AnovaEngine e(&s, AnovaTestFamily(family));
    e.reset();
    e.design = AnovaDesign(design);
    e.repeatedMeasures = repeated;
    const bool result = factorColumns == 0
        ? anovaByColumns(e, range(0, columns.size()))
        : anovaByFactors(e, range(0, factorColumns), range(factorColumns, columns.size() - factorColumns));
    // Compares the whole list, so a repeated, extra or reordered message fails as well as a
    // lacking one.
    QCOMPARE(prompts()->numbers(), messages);
    // The fetched local hides the counter of the same name, so the global qualifier is needed to
    // reach the counted beeps.
    QCOMPARE(::beeps, beeps);
    QCOMPARE(result, stopped);
    QCOMPARE(e.hasResults, !stopped);
    QCOMPARE(int(e.design), finalDesign);
    // points: those the analysis ran over; -1 for a rank test.
    if (!stopped && points >= 0) {
        QCOMPARE(e.sources[SourceTotal].df, points - 1);
        QVERIFY(!e.repeatedMeasures);
    }
}

// Texts as they stand, "a" and "A" apart; numbers and dates in their
// column's format.
void AnovaGatheringTest::levelNames()
{
    // The setting is shared by the application, and the rollback restores it even when a failed
    // check leaves the function early. With locale rules off, "A" sorts before "a" by character
    // code, which the expected order A, a, b depends on.
    const QScopedValueRollback<bool> localeAware(textSyntaxChars()->localeAwareSorting, false);
    DataWindowFixture f(4, 30);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, QStringLiteral("text: a A a A b"));
    fillSheetCells(s, 1, QStringLiteral("1 2 3 4 5"));
    AnovaEngine e(&s, AnovaTestFamily::Variance);
    e.reset();
    e.design = AnovaDesign::OneWay;
    QVERIFY(!anovaByFactors(e, {0}, {1}));
    QCOMPARE(e.levelsA, 3);
    QCOMPARE(e.levelNamesA, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(e.factorAName, s.columnName(0));
    QCOMPARE(e.responseName, s.columnName(1));

    // Two dates 16 days apart, as seconds of a date column: named as the
    // grid shows them (the default format gives "8/1/2027" and "8/17/2027").
    const double day = 86400.0;
    const double first = 3.9e9;
    // Format 'f' with no decimals writes all digits, 3900000000 and 3901382400, where an exponent
    // form could lose some. Just four dates are written, so the fifth response has no factor and
    // takes no part.
    fillSheetCells(s, 2, QStringLiteral("date: %1 %2 %1 %2").arg(first, 0, 'f', 0).arg(first + 16 * day, 0, 'f', 0));
    // The engine is used several times here. The reset comes before the design is set, so that
    // levels and names of the previous run are gone and the new design stays.
    e.reset();
    e.design = AnovaDesign::OneWay;
    QVERIFY(!anovaByFactors(e, {2}, {1}));
    QCOMPARE(e.levelNamesA.size(), 2);
    QCOMPARE(e.levelNamesA.at(0), shownAs(s, 2, first));
    QCOMPARE(e.levelNamesA.at(1), shownAs(s, 2, first + 16 * day));
    // The two comparisons above would also hold for empty texts, since shownAs() returns one when
    // it finds nothing. Two slashes prove that a date was really written out.
    QVERIFY2(e.levelNamesA.at(0).count(QLatin1Char('/')) == 2, qPrintable(e.levelNamesA.at(0)));

    // A number in fixed notation with two digits.
    fillSheetCells(s, 3, QStringLiteral("1.5 2.25 1.5 2.25"));
    s.columnInfo(3)->setNotation(NumberFormat::Fixed);
    s.columnInfo(3)->setDigits(2);
    s.columnInfo(3)->setFlags(NumberFormat::TrailingZeros);
    e.reset();
    e.design = AnovaDesign::OneWay;
    QVERIFY(!anovaByFactors(e, {3}, {1}));
    QCOMPARE(e.levelNamesA, (QStringList{QStringLiteral("1.50"), QStringLiteral("2.25")}));

    // A factor cell that holds a value that is not a number names no level:
    // its row is passed over, not discarded, and joins no other level.
    s.setCellValue(4, 3, 2.25);
    // The cell is first filled the ordinary way and then has its number replaced. Column 1 has a
    // usable response in this row, so the factor alone keeps it out: four points remain and the
    // total DF is 3, where joining level 2.25 would make it 4.
    s.column(3)->setValueRaw(4, std::numeric_limits<double>::quiet_NaN());
    e.reset();
    e.design = AnovaDesign::OneWay;
    QVERIFY(!anovaByFactors(e, {3}, {1}));
    QCOMPARE(e.levelsA, 2);
    QCOMPARE(e.discardedRows, 0);
    QCOMPARE(e.sources[SourceTotal].df, 3);
}

// Two factor columns with 2 x 3 cells of 4 points: the table, and point m
// of a cell is its m-th row.
void AnovaGatheringTest::cellTable()
{
    DataWindowFixture f(3, 40);
    Worksheet &s = *f->worksheet();
    int row = 0;
    for (int m = 0; m < 4; ++m)
        for (int b = 2; b >= 0; --b)
            for (int a = 1; a >= 0; --a) {
                s.setCellValue(row, 0, a);
                s.setCellValue(row, 1, b);
                // The value spells out its place: 123 is a = 1, b = 2, point 3. Levels run
                // downwards and the rows of one cell lie six apart, so a table filled in sheet
                // order would fail the check below.
                s.setCellValue(row++, 2, 100 * a + 10 * b + m);
            }
    AnovaEngine e(&s, AnovaTestFamily::Variance);
    e.reset();
    e.design = AnovaDesign::TwoWayRepeatedB;
    e.repeatedMeasures = true;
    e.postTest = 4;
    QVERIFY(!anovaByFactors(e, {0, 1}, {2}));
    QCOMPARE(e.levelsA, 2);
    QCOMPARE(e.levelsB, 3);
    QCOMPARE(e.cellSize, 4);
    QCOMPARE(e.values.size(), size_t(24));
    // The post test asked for above is cleared by the run, as this design is expected to end
    // without one.
    QCOMPARE(e.postTest, 0);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            for (int m = 0; m < 4; ++m)
                QCOMPARE(e.value(a, b, m), 100.0 * a + 10 * b + m);
    QCOMPARE(e.levelNamesB, (QStringList{shownAs(s, 1, 0), shownAs(s, 1, 1), shownAs(s, 1, 2)}));
    QCOMPARE(e.levelNamesA.at(1), shownAs(s, 0, 1));
    // Each of the 2 groups has 4 subjects, so subjects have 2 * 3 = 6 degrees of freedom, and the
    // error has 6 * (3 - 1) = 12.
    QCOMPARE(e.sources[SourceSubjects].df, 6);
    QCOMPARE(e.sources[SourceError].df, 12);
}

void AnovaGatheringTest::differentBValuesAreRefused_data()
{
    QTest::addColumn<QString>("factorA");
    QTest::addColumn<QString>("factorB");
    // Same counts of B levels, other values: the levels used to be numbered
    // by order and silently misaligned.
    QTest::newRow("other B values") << "1 1 1 1 2 2 2 2" << "1 1 2 2 1 1 3 3";
    // More B levels in the first A level than in the last: the levels used
    // to be counted in the last one, and the extra one written outside the
    // table.
    QTest::newRow("more B levels first") << "1 1 1 1 1 1 2 2 2 2" << "1 1 2 2 3 3 1 1 2 2";
    QTest::newRow("more B levels later") << "1 1 1 1 2 2 2 2 2 2" << "1 1 2 2 1 1 2 2 3 3";
}

void AnovaGatheringTest::differentBValuesAreRefused()
{
    QFETCH(QString, factorA);
    QFETCH(QString, factorB);
    DataWindowFixture f(3, 20);
    Worksheet &s = *f->worksheet();
    fillSheetCells(s, 0, factorA);
    fillSheetCells(s, 1, factorB);
    // Ten responses serve all three data rows. Where the factors have eight cells, the last two
    // responses stand beside empty factors and join no cell.
    fillSheetCells(s, 2, QStringLiteral("1 2 3 4 5 6 7 8 9 10"));
    AnovaEngine e(&s, AnovaTestFamily::Variance);
    e.reset();
    e.design = AnovaDesign::TwoWay;
    QVERIFY(anovaByFactors(e, {0, 1}, {2}));
    QCOMPARE(prompts()->numbers(), QVector<int>{51});
    QVERIFY(!e.hasResults);
    // The refusal must leave neither a table nor cell counts behind, so later code cannot read a
    // half-built one.
    QVERIFY(e.values.empty());
    QVERIFY(e.cellCounts.empty());
}

// A million rows whose factor is distinct but for one value that fills
// half of them: half a million groups, the largest of half a million
// points, 2.5e11 slots.
void AnovaGatheringTest::oversizedTableIsRefused()
{
    const int rows = 1000000;
    DataWindowFixture f(2, rows);
    Worksheet &s = *f->worksheet();
    // Writes into the column's own storage, which must hold doubles and have room for all rows.
    // This goes around the cell setters, so the status words are set separately below to mark the
    // cells as filled.
    double *factor = static_cast<double *>(s.column(0)->data());
    double *response = static_cast<double *>(s.column(1)->data());
    for (int r = 0; r < rows; ++r) {
        // Odd rows give 500000 distinct levels and the even rows share -1, which makes 500001
        // levels with a largest group of 500000.
        factor[r] = r % 2 ? r : -1.0;
        response[r] = r;
    }
    const QVector<qint16> present(rows, qint16(AbstractDataColumn::HasValueBit));
    for (int c = 0; c < 2; ++c)
        s.column(c)->setStatusWords(present, 0);
    AnovaEngine e(&s, AnovaTestFamily::Variance);
    e.reset();
    e.design = AnovaDesign::OneWay;
    QVERIFY(anovaByFactors(e, {0}, {1}));
    QCOMPARE(prompts()->numbers(), QVector<int>{4});
    QCOMPARE(e.levelsA, rows / 2 + 1);
    QCOMPARE(e.cellSize, rows / 2);
    QVERIFY(e.values.empty());
    // An empty vector can still hold reserved memory. A capacity of 0 shows that the size was
    // judged before anything was allocated for the table.
    QCOMPARE(e.values.capacity(), size_t(0));
    QVERIFY(!e.hasResults);
}

void AnovaGatheringTest::withoutSheetOrColumn()
{
    AnovaEngine none(nullptr, AnovaTestFamily::Variance);
    none.design = AnovaDesign::OneWay;
    QVERIFY(anovaByColumns(none, {0, 1}));
    QVERIFY(anovaByFactors(none, {0}, {1}));
    DataWindowFixture f(2, 10);
    AnovaEngine e(f->worksheet(), AnovaTestFamily::Variance);
    e.design = AnovaDesign::OneWay;
    // Column 5 lies past the two columns of the sheet and -1 before them. Both entries stop on
    // these, as they do without a sheet, and the return value is the sole sign: no message and no
    // beep.
    QVERIFY(anovaByColumns(e, {0, 5}));
    QVERIFY(anovaByFactors(e, {0}, {-1}));
    QCOMPARE(prompts()->count(), 0);
    QCOMPARE(beeps, 0);
}

// The Q_OBJECT class is defined in this source file, so the moc output is included after it;
// without that the slots and the meta-object would not link.
ZP_CORE_TEST_MAIN(AnovaGatheringTest)
#include "tst_AnovaGathering.moc"
