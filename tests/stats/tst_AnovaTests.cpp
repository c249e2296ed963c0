/*
 * Checks the analysis-of-variance engine against four kinds of reference: results from R, NIST
 * certified tables, exact results for the same doubles, and small examples worked by hand. A case
 * is loaded into an AnovaEngine, runCase picks the analysis from the design, and the tests then
 * read the rows in e.sources. The NIST sets are joined from two text files, matched by dataset
 * name, before the data-driven test runs. Other tests cover the engine's own rules: what a reset
 * keeps, which table sizes are refused, when an F test cannot be computed and which values count
 * as tied.
 */
#include "stats/AnovaEngine.h"
#include "stats/AnovaRankTests.h"
#include "stats/AnovaTests.h"
#include "stats/FDistribution.h"
#include "stats/StatsConstants.h"
#include "support/AnovaCases.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>

#include <cmath>

namespace {

// Against R: see support/AnovaCases.h. Against the exact analysis of the
// stored doubles:
constexpr double kExactRelative = 1e-12;

// Prints 17 significant digits, enough to tell any two doubles apart, so a failure in the last
// bits shows two different numbers.
QString describe(const char *what, double got, double expected)
{
    return QStringLiteral("%1: %2, expected %3").arg(QLatin1String(what)).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17);
}

// A macro rather than a function, because QVERIFY2 returns from the function it stands in and must
// end the test itself. The got and expected arguments are expanded more than once, so they must be
// expressions that can be evaluated again. The fixed 1e-13 goes with the relative tolerance into
// each comparison.
#define CHECK_NEAR(what, got, expected, relative)                                                           \
    QVERIFY2(anovaClose((got), (expected), (relative), 1e-13), qPrintable(describe((what), (got), (expected))))

// A failed QVERIFY returns from this helper and not from the test that called it. A caller that
// must stop then asks QTest::currentTestFailed(), as againstR does.
void runCase(AnovaEngine &e, const AnovaCase &c)
{
    loadAnovaCase(e, c);
    // Loading has to come first: a new engine has design None, and the switch relies on the design
    // the case needs. The analyses return a value that tests false on success, hence the
    // negations.
    switch (e.design) {
    case AnovaDesign::OneWay:
    case AnovaDesign::OneWayRepeated:
        QVERIFY(!oneWayAnova(e));
        break;
    case AnovaDesign::KruskalWallis:
        QVERIFY(!kruskalWallis(e));
        break;
    case AnovaDesign::Friedman:
        QVERIFY(!friedmanTest(e));
        break;
    // Every design not named above lands here, so a new one needs its own case unless twoWayAnova
    // handles it.
    default:
        QVERIFY(!twoWayAnova(e));
        break;
    }
    QVERIFY(e.hasResults);
}

// One NIST dataset: its groups as doubles, the certified table and the
// exact analysis over the doubles.
struct NistDataset
{
    QString name;
    // Decimal digits of agreement asked for against the certified table; nist() turns them into a
    // relative tolerance of 10^-digits.
    int digits = 0;
    QVector<QVector<double>> groups;
    AnovaReferenceRow between;
    AnovaReferenceRow within;
    // Filled from the second file. A df that is not positive tells nist() that no exact results
    // were found for this dataset.
    AnovaReferenceRow exactBetween;
    AnovaReferenceRow exactWithin;
};

// The SmLs data from their published pattern (see data/nist_anova.txt).
QVector<QVector<double>> smlsGroups(const QString &prefix, int replicates)
{
    QVector<QVector<double>> groups;
    for (int t = 1; t <= 9; ++t) {
        // Group 1 is centred on 4, even groups on 3 and the other odd groups on 5.
        const int centre = t == 1 ? 4 : (t % 2 == 0 ? 3 : 5);
        QVector<double> g;
        // The value is put together as text and parsed once, so it is the double nearest to the
        // decimal number. Adding a fraction to a large prefix could round differently.
        g.append(QStringLiteral("%1.%2").arg(prefix).arg(centre).toDouble());
        // The first value is the centre and the rest alternate below and above it. With prefix 1,
        // centre 4 and 5 replicates the group is 1.4, 1.3, 1.5, 1.3, 1.5; an odd number of
        // replicates keeps the mean at the centre.
        for (int i = 0; i < replicates - 1; ++i)
            g.append(QStringLiteral("%1.%2").arg(prefix).arg(i % 2 == 0 ? centre - 1 : centre + 1).toDouble());
        groups.append(g);
    }
    return groups;
}

// Returns an empty list when the data file cannot be opened; the count check in nist_data() turns
// that into a failure.
QVector<NistDataset> nistDatasets()
{
    QVector<NistDataset> sets;
    QFile file(sourcePath(QStringLiteral("tests/stats/fixtures/data/nist_anova.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sets;
    // Collects the lines of the current dataset. It is stored at "end", so a dataset without that
    // line is dropped.
    NistDataset open;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // takeFirst needs a non-empty list, so each line that is not empty must hold at least one
        // word. Lines with an unknown key are ignored.
        const QString key = w.takeFirst();
        if (key == QLatin1String("dataset")) {
            open = NistDataset();
            open.name = w.value(0);
        } else if (key == QLatin1String("digits")) {
            open.digits = w.value(0).toInt();
        } else if (key == QLatin1String("certified")) {
            // A word other than "between" selects the within row. Missing numbers read as 0, so
            // that row can leave out its F.
            AnovaReferenceRow &r = w.value(0) == QLatin1String("between") ? open.between : open.within;
            r.df = w.value(1).toInt();
            r.ss = w.value(2).toDouble();
            r.ms = w.value(3).toDouble();
            r.f = w.value(4).toDouble();
        } else if (key == QLatin1String("group")) {
            QVector<double> g;
            for (const QString &v : w)
                g.append(v.toDouble());
            open.groups.append(g);
        } else if (key == QLatin1String("pattern")) {
            open.groups = smlsGroups(w.value(0), w.value(1).toInt());
        } else if (key == QLatin1String("end")) {
            sets.append(open);
        }
    }
    // The exact results the build wrote with fractions.
    QFile exact(fixturePath(QStringLiteral("stats"), QStringLiteral("nist_anova_exact.txt")));
    if (exact.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QString &line : QString::fromLatin1(exact.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (NistDataset &s : sets) {
                // The eight words are the name, then df, ss and ms, each as a between and within
                // pair, and last F. Lines of another length are skipped.
                if (s.name != w.value(0) || w.size() != 8)
                    continue;
                s.exactBetween = {w[1].toInt(), w[3].toDouble(), w[5].toDouble(), w[7].toDouble(), 0};
                s.exactWithin = {w[2].toInt(), w[4].toDouble(), w[6].toDouble(), 0, 0};
            }
        }
    }
    return sets;
}

} // namespace

// The macro must stand at global scope, outside the unnamed namespace, and before the types are
// used as test data columns.
Q_DECLARE_METATYPE(AnovaCase)
Q_DECLARE_METATYPE(NistDataset)

class AnovaTestsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and calls a slot ending in _data first, to supply
    // the rows of its namesake.
    void engineAndReset();
    void oversizedTableIsRefused();
    void againstR_data();
    void againstR();
    void nist_data();
    void nist();
    void workedExamples();
    void fTestStates_data();
    void fTestStates();
    void rankTies();
};

void AnovaTestsTest::engineAndReset()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Friedman);
    QCOMPARE(e.alphaIndex, 1);
    QCOMPARE(e.design, AnovaDesign::None);
    for (const AnovaSource &s : e.sources)
        QCOMPARE(s.state, AnovaSourceState::Absent);

    // Gives the fields values other than those expected after the reset, so that one reset()
    // forgets will show up below.
    e.design = AnovaDesign::Friedman;
    e.postTest = 3;
    e.alphaIndex = 2;
    e.controlGroup = 4;
    e.hasResults = e.repeatedMeasures = true;
    e.discardedRows = e.factorCount = e.comparisonCount = 7;
    e.levelsA = 2;
    e.levelsB = 3;
    e.cellSize = 4;
    // The allocations take their sizes from the three fields just set: 2 x 3 x 4 gives the 24
    // values.
    QVERIFY(e.allocateCounts());
    QVERIFY(e.allocateValues());
    QCOMPARE(e.values.size(), size_t(24));
    // Indices count from 0 and the replicate runs fastest, then B, then A: (1 x 3 + 2) x 4 + 3 =
    // 23, the last slot. Likewise cell (1, 1) is 1 x 3 + 1 = 4 in the counts.
    e.setValue(1, 2, 3, 5.0);
    QCOMPARE(e.values.back(), 5.0);
    e.countPoint(1, 1);
    QCOMPARE(e.cellCounts[4], 1);
    e.sources[SourceA] = {AnovaSourceState::Complete, 3, 1, 2, 3, 4};
    e.factorAName = e.factorBName = e.responseName = e.repeatedFactorName = QStringLiteral("x");
    e.levelNamesA = e.levelNamesB = QStringList{QStringLiteral("y")};
    e.comparisons.append(PostTestComparison());

    e.reset();
    // The family, post test and alpha index are the user-facing choices that survive a reset; the
    // results and table sizes do not.
    QCOMPARE(e.testFamily, AnovaTestFamily::Friedman);
    QCOMPARE(e.postTest, 3);
    QCOMPARE(e.alphaIndex, 2);
    QCOMPARE(e.design, AnovaDesign::None);
    QCOMPARE(e.controlGroup, 0);
    QVERIFY(!e.hasResults && !e.repeatedMeasures);
    QCOMPARE(e.discardedRows + e.factorCount + e.levelsA + e.levelsB + e.cellSize + e.comparisonCount, 0);
    QVERIFY(e.cellCounts.empty() && e.values.empty() && e.comparisons.isEmpty());
    QVERIFY(e.factorAName.isEmpty() && e.factorBName.isEmpty() && e.responseName.isEmpty()
            && e.repeatedFactorName.isEmpty() && e.levelNamesA.isEmpty() && e.levelNamesB.isEmpty());
    for (const AnovaSource &s : e.sources) {
        QCOMPARE(s.state, AnovaSourceState::Absent);
        QCOMPARE(s.df, 0);
        QCOMPARE(s.ss + s.ms + s.f + s.p, 0.0);
    }
}

// A mostly distinct factor of a million rows with one value in half of
// them: half a million groups of up to half a million points, 2.5e11
// slots; and a table whose slot count wraps to a small 32-bit number.
void AnovaTestsTest::oversizedTableIsRefused()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    e.levelsA = 500001;
    e.levelsB = 1;
    e.cellSize = 500000;
    // The counts need one entry per cell, 500001 in all, so they fit although the values do not.
    QVERIFY(e.allocateCounts());
    QVERIFY(!e.allocateValues());
    QVERIFY(e.values.empty());
    // A capacity of 0 shows that the refusal left no memory reserved.
    QCOMPARE(e.values.capacity(), size_t(0));

    e.levelsA = 65536;
    e.levelsB = 65537;
    e.cellSize = 1;
    // 65536 x 65537 is 2^32 + 65536, which would pass as 65536 in 32-bit arithmetic.
    QVERIFY(!e.allocateCounts());
    QVERIFY(e.cellCounts.empty());
    QVERIFY(!AnovaEngine::tableFits(65536, 65536, 1));
    // 2^28 slots are accepted, and one more replicate per cell, 2^21 slots extra, is refused.
    QVERIFY(AnovaEngine::tableFits(1 << 14, 1 << 7, 1 << 7));
    QVERIFY(!AnovaEngine::tableFits(1 << 14, 1 << 7, (1 << 7) + 1));
    // The index of the last slot of a large table needs 64 bits.
    e.levelsA = 40000;
    e.levelsB = 1000;
    e.cellSize = 60;
    // The index is 2,399,999,999, above the largest signed 32-bit value of 2,147,483,647. It is
    // pure arithmetic on the sizes, so nothing needs allocating.
    QCOMPARE(e.valueIndex(39999, 999, 59), qint64(40000) * 1000 * 60 - 1);
}

void AnovaTestsTest::againstR_data()
{
    QTest::addColumn<AnovaCase>("c");
    const QVector<AnovaCase> cases = anovaCases();
    // Guards against a reference list that loads short or empty, which would leave the test with
    // little to check.
    QVERIFY(cases.size() >= 15);
    for (const AnovaCase &c : cases)
        QTest::newRow(qPrintable(c.design + QLatin1Char(' ') + c.name)) << c;
}

void AnovaTestsTest::againstR()
{
    QFETCH(AnovaCase, c);
    AnovaEngine e(nullptr, c.family());
    runCase(e, c);
    if (QTest::currentTestFailed())
        return;

    // Gathers the mismatches of the case into one message instead of stopping at the first.
    const QStringList mismatches = anovaMismatches(e, c);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral("; "))));
}

void AnovaTestsTest::nist_data()
{
    QTest::addColumn<NistDataset>("set");
    const QVector<NistDataset> sets = nistDatasets();
    QCOMPARE(sets.size(), 11);
    for (const NistDataset &s : sets)
        QTest::newRow(qPrintable(s.name)) << s;
}

// Plain sums about the grand mean give SmLs07-09 F of 21.05, 203.06 and
// 13,881.7; the certified values are 21, 201 and 2001.
void AnovaTestsTest::nist()
{
    QFETCH(NistDataset, set);
    QVERIFY2(set.exactBetween.df > 0, "no exact results: the build writes them with nist_anova_exact.py");
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    AnovaCase c;
    c.design = QStringLiteral("oneway");
    c.groups = set.groups;
    runCase(e, c);
    const AnovaSource &between = e.sources[SourceA];
    const AnovaSource &within = e.sources[SourceError];
    QCOMPARE(between.df, set.between.df);
    QCOMPARE(within.df, set.within.df);

    // The certified values belong to the decimal data, while the engine sees doubles rounded from
    // it. Agreement is therefore limited by the dataset; 9 digits would allow a relative error of
    // 1e-9.
    const double certified = std::pow(10.0, -set.digits);
    CHECK_NEAR("certified ss between", between.ss, set.between.ss, certified);
    CHECK_NEAR("certified ms between", between.ms, set.between.ms, certified);
    CHECK_NEAR("certified F", between.f, set.between.f, certified);
    CHECK_NEAR("certified ss within", within.ss, set.within.ss, certified);
    CHECK_NEAR("certified ms within", within.ms, set.within.ms, certified);

    // The exact results start from the same doubles, so input rounding drops out and the much
    // tighter tolerance tests the engine's arithmetic alone.
    CHECK_NEAR("exact ss between", between.ss, set.exactBetween.ss, kExactRelative);
    CHECK_NEAR("exact ms between", between.ms, set.exactBetween.ms, kExactRelative);
    CHECK_NEAR("exact F", between.f, set.exactBetween.f, kExactRelative);
    CHECK_NEAR("exact ss within", within.ss, set.exactWithin.ss, kExactRelative);
    CHECK_NEAR("exact ms within", within.ms, set.exactWithin.ms, kExactRelative);
    QCOMPARE(between.state, AnovaSourceState::Complete);
}

void AnovaTestsTest::workedExamples()
{
    // {1, 2, 3} against {4, 5, 6}: exact sums, P from F(1, 4).
    AnovaCase c;
    c.design = QStringLiteral("oneway");
    c.groups = {{1, 2, 3}, {4, 5, 6}};
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    runCase(e, c);
    // The group means 2 and 5 lie 1.5 from the grand mean 3.5: between is 6 x 2.25 = 13.5, within
    // 2 + 2 = 4, and F = 13.5 / (4 / 4).
    QCOMPARE(e.sources[SourceTotal].ss, 17.5);
    QCOMPARE(e.sources[SourceTotal].df, 5);
    QCOMPARE(e.sources[SourceTotal].ms, 3.5);
    QCOMPARE(e.sources[SourceA].ss, 13.5);
    QCOMPARE(e.sources[SourceError].ss, 4.0);
    QCOMPARE(e.sources[SourceError].df, 4);
    QCOMPARE(e.sources[SourceA].f, 13.5);
    quint16 err = 0;
    CHECK_NEAR("P", e.sources[SourceA].p, pfdist(13.5, 1, 4, 0, 0, &err), kAnovaBetaRelative);

    // Kruskal-Wallis on the same groups: ranks 1 to 6, H = 27/7.
    AnovaEngine k(nullptr, AnovaTestFamily::KruskalWallis);
    c.design = QStringLiteral("kruskal");
    runCase(k, c);
    // The rank sums are 6 and 15, so H = 12 / 42 x (36 / 3 + 225 / 3) - 21 = 27 / 7. The rank
    // tests store their statistic in the f field.
    CHECK_NEAR("H", k.sources[SourceA].f, 27.0 / 7.0, 1e-15);
    QCOMPARE(k.sources[SourceA].df, 1);

    // Friedman: 4 subjects whose 3 values rise in the same order. R = 4, 8,
    // 12, chi-square 8, W 1, and F_F = 24 / 0 is not finite: its P fails.
    AnovaEngine f(nullptr, AnovaTestFamily::Friedman);
    c.design = QStringLiteral("friedman");
    // Each inner list is a treatment and the position in it is the subject, so subject 0 has 1, 2,
    // 3.
    c.groups = {{1, 5, 2, 7}, {2, 6, 3, 8}, {3, 9, 4, 9.5}};
    runCase(f, c);
    QCOMPARE(f.sources[SourceA].f, 8.0);
    QCOMPARE(f.sources[SourceA].ms, 1.0);
    QCOMPARE(f.sources[SourceA].state, AnovaSourceState::Complete);
    QCOMPARE(f.sources[SourceB].f, kStatMissing);
    QCOMPARE(f.sources[SourceB].state, AnovaSourceState::NotComputable);
    // The degrees of freedom, (3 - 1) x (4 - 1), are reported even though the test has no result.
    QCOMPARE(f.sources[SourceB].df, 6);

    // Every subject's values tied: the tie correction divides by 0.
    c.groups = {{1, 2}, {1, 2}, {1, 2}};
    // Two subjects with three tied values give T = 2 x (27 - 3) = 48, equal to 2 x (27 - 3) in the
    // divisor, so the correction is 1 - 1 = 0. Reusing the engine also shows that the earlier
    // results are replaced.
    runCase(f, c);
    QCOMPARE(f.sources[SourceA].state, AnovaSourceState::NotComputable);
    QCOMPARE(f.sources[SourceA].f, kStatMissing);
    c.design = QStringLiteral("kruskal");
    // All five values are equal: T = 125 - 5 = 120 matches N^3 - N, and the correction is again 0.
    c.groups = {{3, 3}, {3, 3, 3}};
    runCase(k, c);
    QCOMPARE(k.sources[SourceA].state, AnovaSourceState::NotComputable);
    QCOMPARE(k.sources[SourceA].f, kStatMissing);
}

void AnovaTestsTest::fTestStates_data()
{
    QTest::addColumn<int>("dfNumerator");
    QTest::addColumn<double>("msNumerator");
    QTest::addColumn<int>("dfDenominator");
    QTest::addColumn<double>("msDenominator");
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("p");

    // The states travel as int, which spares the enum a metatype declaration.
    const int complete = int(AnovaSourceState::Complete);
    const int failed = int(AnovaSourceState::NotComputable);
    QTest::newRow("zero mean square") << 2 << 5.0 << 6 << 0.0 << failed << 0.0 << 0.0;
    QTest::newRow("zero degrees of freedom") << 2 << 5.0 << 0 << 1.0 << failed << 0.0 << 0.0;
    // R: pf(2.5, 3, 12, lower.tail = FALSE)
    QTest::newRow("ordinary") << 3 << 5.0 << 12 << 2.0 << complete << 2.5 << 0.10915471239500631;
    // An interaction row of a big design: the continued fraction needs far
    // more than 100 steps. R: pf(1.02, 5000, 300000, lower.tail = FALSE)
    QTest::newRow("large df on both sides") << 5000 << 1.02 << 300000 << 1.0 << complete << 1.02
                                            << 0.16069247753244276;
    // The quotient 1e608 overflows a double. The row still counts as complete, with F marked
    // missing and P 0, unlike a division by zero.
    QTest::newRow("infinite F") << 1 << 1e308 << 4 << 1e-300 << complete << kStatMissing << 0.0;
}

void AnovaTestsTest::fTestStates()
{
    QFETCH(int, dfNumerator);
    QFETCH(double, msNumerator);
    QFETCH(int, dfDenominator);
    QFETCH(double, msDenominator);
    QFETCH(int, state);
    QFETCH(double, f);
    QFETCH(double, p);
    AnovaSource row;
    row.df = dfNumerator;
    row.ms = msNumerator;
    anovaFTest(row, msDenominator, dfDenominator);
    QCOMPARE(int(row.state), state);
    // QCOMPARE on doubles allows a tiny relative difference, so an expected 0 has to be met
    // exactly.
    QCOMPARE(row.f, f);
    CHECK_NEAR("P", row.p, p, kAnovaBetaRelative);
}

// Kruskal-Wallis ties only equal doubles, Friedman ties within 1e-12
// relative; both gain t^3 - t per run.
void AnovaTestsTest::rankTies()
{
    AnovaCase c;
    c.design = QStringLiteral("kruskal");
    c.groups = {{1, 2, 5}, {2, 7, 8}};
    AnovaEngine k(nullptr, AnovaTestFamily::KruskalWallis);
    runCase(k, c);
    // Ranks 1, 2.5, 4 and 2.5, 5, 6; T = 6.
    const double sum = 7.5 * 7.5 / 3 + 13.5 * 13.5 / 3;
    // 42 is N(N + 1), 21 is 3(N + 1) and 210 is N^3 - N for N = 6; H comes to about 1.765.
    const double h = (12.0 * sum / 42.0 - 21.0) / (1.0 - 6.0 / 210.0);
    CHECK_NEAR("H with a tie", k.sources[SourceA].f, h, 1e-14);

    // Distinct from 1.0 as a double but well within 1e-12 of it, so the two tests must treat the
    // same pair differently.
    const double near = 1.0 + 1e-13;
    c.groups = {{1, 3}, {near, 4}};
    runCase(k, c);
    // Without a tie the ranks are 1, 3 and 2, 4, and H = 15.6 - 15 = 0.6.
    CHECK_NEAR("H without a tie", k.sources[SourceA].f, (12.0 * (16.0 / 2 + 36.0 / 2) / 20.0 - 15.0), 1e-14);

    // Friedman: subject 0 ranks 1 and 1 + 1e-13 as tied.
    c.design = QStringLiteral("friedman");
    c.groups = {{1, 3, 5}, {near, 4, 6}};
    AnovaEngine f(nullptr, AnovaTestFamily::Friedman);
    runCase(f, c);
    // R = 1.5 + 1 + 1 = 3.5 and 1.5 + 2 + 2 = 5.5; T = 6 over k = 2, n = 3.
    const double expected = (12.0 * ((3.5 - 4.5) * (3.5 - 4.5) + (5.5 - 4.5) * (5.5 - 4.5)) / 18.0) / (1.0 - 6.0 / 18.0);
    // The expected value is (24 / 18) / (2 / 3) = 2; ranking subject 0 without a tie would give 3.
    CHECK_NEAR("chi-square with a relative tie", f.sources[SourceA].f, expected, 1e-14);
}

QTEST_GUILESS_MAIN(AnovaTestsTest)
#include "tst_AnovaTests.moc"
