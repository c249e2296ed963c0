/*
 * Runs a one-way analysis with each multiple comparison procedure and checks the resulting rows:
 * labels, differences, statistics, P values, limits and flags. Expected numbers come from a
 * fixture of R results, or are recomputed from the distribution functions and the engine's error
 * mean square. Tests go through runOneWay, which loads the groups, sets the code and confidence
 * level and starts the analysis; the rows are then read from the engine, which is reused from run
 * to run. For Dunnett a callback must be installed beforehand to name the control group. Holm's
 * step-down rule is also tested by itself on given P values.
 */
#include "stats/AnovaEngine.h"
#include "stats/AnovaTests.h"
#include "stats/DunnettDistribution.h"
#include "stats/PostTests.h"
#include "stats/StatsConstants.h"
#include "stats/StudentizedRange.h"
#include "stats/TDistribution.h"
#include "support/AnovaCases.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QFile>

#include <cmath>

namespace {

// Tolerances against R, as the distributions' own accuracy allows: P of
// the studentized range 1e-9 absolute; limits from qstud 1e-4 relative
// (its search stops at 0.0001), from qtdist 1e-5 and from qfdist 1e-6; P of
// the t and F distributions 1e-9 absolute.
constexpr double kRangePAbsolute = 1e-9;
constexpr double kStudLimitRelative = 1e-4;
constexpr double kTLimitRelative = 1e-5;
constexpr double kFLimitRelative = 1e-6;
constexpr double kTPAbsolute = 1e-9;
constexpr double kDifferenceRelative = 1e-12;

// The numbers are the codes stored in the engine's postTest. Two tests loop from Tukey to Dunnett
// by value, so the codes must stay contiguous.
enum Code { Tukey = 1, NewmanKeuls = 2, Bonferroni = 3, Holm = 4, Scheffe = 5, FisherLsd = 6, Dunnett = 7 };

// One case of tests/stats/fixtures/data/post_tests.txt, which
// make_post_tests.R wrote.
struct PostCase
{
    QString name;
    double alpha = 0.05;
    QVector<QVector<double>> groups;
    double mse = 0;
    int df = 0;
    // By key and pair "i j" (i < j): R's numbers.
    QHash<QString, QVector<double>> items;
    // Orders the pair first, so a row labelled the other way round finds the same entry: item
    // "tukey" for 2 and 0 looks up "tukey 0 2". The stored numbers keep the sign of the i < j
    // order, so callers compare magnitudes or half-widths. An unknown key gives an empty vector.
    QVector<double> item(const QString &key, int i, int j) const
    {
        return items.value(QStringLiteral("%1 %2 %3").arg(key).arg(std::min(i, j)).arg(std::max(i, j)));
    }
};

QVector<PostCase> postCases()
{
    QVector<PostCase> cases;
    QFile file(sourcePath(QStringLiteral("tests/stats/fixtures/data/post_tests.txt")));
    // A file that can't be opened yields no cases, which againstR notices from the count it
    // expects.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    // Each line starts with a key. A "case" line opens a new case with its name and alpha, and the
    // lines that follow belong to it until the next one. "group" and "error" lines hold plain
    // numbers; the rest carry a pair of group indices before their numbers.
    for (const QString &line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString key = w.takeFirst();
        QVector<double> v;
        if (key == QLatin1String("case")) {
            cases.append(PostCase());
            cases.last().name = w.at(0);
            cases.last().alpha = w.at(1).toDouble();
            continue;
        }
        // Lines ahead of the first case have nothing to belong to and are skipped, as is the end
        // marker.
        if (cases.isEmpty() || key == QLatin1String("end"))
            continue;
        PostCase &c = cases.last();
        QString itemKey = key;
        // A "pt" line names its adjustment as a second word, which becomes part of the key. "pt
        // holm 0 2 0.01" is thus stored under "pt holm 0 2" and doesn't collide with "pt none 0
        // 2".
        if (key == QLatin1String("pt"))
            itemKey += QLatin1Char(' ') + w.takeFirst();
        if (key == QLatin1String("group") || key == QLatin1String("error")) {
            for (const QString &s : w)
                v.append(s.toDouble());
            if (key == QLatin1String("group"))
                c.groups.append(v);
            else {
                c.mse = v.value(0);
                c.df = int(v.value(1));
            }
            continue;
        }
        // The words are consumed from the front, so the two indices must be taken before the
        // remaining words are read as values. The indices count from 0, as those from groupsOf do.
        const int i = w.takeFirst().toInt();
        const int j = w.takeFirst().toInt();
        for (const QString &s : w)
            v.append(s.toDouble());
        c.items.insert(QStringLiteral("%1 %2 %3").arg(itemKey).arg(i).arg(j), v);
    }
    return cases;
}

int alphaIndexOf(double alpha)
{
    // Maps 0.10, 0.05 and 0.01 to the engine's indices 0, 1 and 2. Thresholds between the levels
    // avoid comparing parsed doubles for equality.
    return alpha > 0.09 ? 0 : alpha > 0.04 ? 1 : 2;
}

// The groups in the engine, named g1, g2, ..., after the one-way analysis
// with the post test of the code.
void runOneWay(AnovaEngine &e, const QVector<QVector<double>> &groups, int code, int alphaIndex = 1)
{
    AnovaCase c;
    c.design = QStringLiteral("oneway");
    c.groups = groups;
    loadAnovaCase(e, c);
    for (int i = 0; i < groups.size(); ++i)
        e.levelNamesA << QStringLiteral("g%1").arg(i + 1);
    // Both settings have to be in place before oneWayAnova, which also makes the comparisons. The
    // code is set afresh on each run because the engine may replace it, with 0 after a cancelled
    // Dunnett test or -2 for too many groups. A false return means that the analysis succeeded.
    e.postTest = code;
    e.alphaIndex = alphaIndex;
    QVERIFY(!oneWayAnova(e));
}

// The groups of a row from its label "gX vs gY", 0-based.
QPair<int, int> groupsOf(const PostTestComparison &row)
{
    // "g3 vs g1" becomes {2, 0}. This depends on the default join " vs "; with another join the
    // second name is empty and its index comes out as -1.
    const QStringList w = row.label.split(QStringLiteral(" vs "));
    return {w.value(0).mid(1).toInt() - 1, w.value(1).mid(1).toInt() - 1};
}

// The wider of the two tolerances applies, so a relative tolerance of 0 makes the check purely
// absolute. An expected value of 0 needs an absolute part, as the relative one vanishes. A NaN
// result fails.
bool near(double got, double expected, double relative, double absolute = 0)
{
    return std::fabs(got - expected) <= std::max(absolute, relative * std::fabs(expected));
}

// A macro rather than a function, so that a failure leaves the calling test and the message can
// quote the checked expression. It reads the name from a variable c, which must be in scope where
// it is used.
#define CHECK_NEAR(got, expected, relative, absolute)                                                          \
    QVERIFY2(near((got), (expected), (relative), (absolute)),                                                  \
             qPrintable(QStringLiteral("%1: %2 = %3, R %4").arg(c.name, QLatin1String(#got))                   \
                            .arg((got), 0, 'g', 17).arg((expected), 0, 'g', 17)))

// The means of the groups.
QVector<double> meansOf(const QVector<QVector<double>> &groups)
{
    QVector<double> means;
    for (const QVector<double> &g : groups) {
        double s = 0;
        for (double v : g)
            s += v;
        // A group must have at least one point, or the mean is 0 / 0.
        means << s / g.size();
    }
    return means;
}

// k groups of n points each, group i around i (all values equal when
// spread is 0).
QVector<QVector<double>> plainGroups(int k, int n, double spread)
{
    QVector<QVector<double>> groups;
    for (int i = 0; i < k; ++i) {
        QVector<double> g;
        // The remainder minus 2 gives fixed offsets from -2 to 2, scaled by spread. Group 1 with
        // four points gets 1, -2, 0 and 2 around its centre 0.5. With spread 0 the values are
        // multiples of one half, which doubles hold exactly, so the error sum of squares can be
        // exactly 0.
        for (int r = 0; r < n; ++r)
            g << i * 0.5 + spread * ((r * 7 + i * 3) % 5 - 2);
        groups << g;
    }
    return groups;
}

} // namespace

class PostTestsTest : public QObject
{
    Q_OBJECT
private slots:
    void againstR();
    void rowOrders();
    void bonferroniCap();
    void holmSteps_data();
    void holmSteps();
    void dunnett();
    void refusals();
    void zeroStandardError();
    void criticalValuesOnce();
};

void PostTestsTest::againstR()
{
    const QVector<PostCase> cases = postCases();
    // Guards the loop below, which would pass without checking anything if the fixture were empty.
    QCOMPARE(cases.size(), 3);
    for (const PostCase &c : cases) {
        const int k = c.groups.size();
        const int m = k * (k - 1) / 2;
        const QVector<double> means = meansOf(c.groups);
        AnovaEngine e(nullptr, AnovaTestFamily::Variance);
        for (int code : {Tukey, NewmanKeuls, Bonferroni, Holm, Scheffe, FisherLsd}) {
            runOneWay(e, c.groups, code, alphaIndexOf(c.alpha));
            QCOMPARE(e.postTest, code);
            QCOMPARE(e.comparisonCount, m);
            QCOMPARE(e.comparisons.size(), m);
            CHECK_NEAR(e.sources[SourceError].ms, c.mse, 1e-12, 0);
            for (const PostTestComparison &row : e.comparisons) {
                const auto [x, y] = groupsOf(row);
                // The difference is the first group of the label minus the second, whatever order
                // the procedure chose. The absolute part serves pairs whose means nearly coincide.
                CHECK_NEAR(row.difference, means[x] - means[y], kDifferenceRelative, 1e-13);
                switch (code) {
                case Tukey: {
                    QCOMPARE(row.flags, 0);
                    const QVector<double> r = c.item(QStringLiteral("tukey"), x, y);
                    QVERIFY(row.difference >= 0);
                    // Tukey rows put the larger mean first, while R's sign follows the group
                    // order, hence the magnitude. The four numbers from R are difference, lower
                    // end, upper end and P; the engine's limit is half the width of that interval.
                    CHECK_NEAR(row.difference, std::fabs(r[0]), 1e-12, 1e-13);
                    CHECK_NEAR(row.p, r[3], 0, kRangePAbsolute);
                    CHECK_NEAR(row.limit, (r[2] - r[1]) / 2, kStudLimitRelative, 0);
                    break;
                }
                case NewmanKeuls:
                    // Student-Newman-Keuls rows carry a P but no confidence limit, so the flag is
                    // expected and the limit stays 0.
                    QCOMPARE(row.flags, int(ComparisonNoLimit));
                    QCOMPARE(row.limit, 0.0);
                    CHECK_NEAR(row.p, c.item(QStringLiteral("snk"), x, y)[1], 0, kRangePAbsolute);
                    break;
                case Bonferroni: {
                    QCOMPARE(row.flags, 0);
                    QVERIFY(x < y);
                    CHECK_NEAR(row.p, c.item(QStringLiteral("pt bonferroni"), x, y)[0], 0, kTPAbsolute);
                    const QVector<double> r = c.item(QStringLiteral("bonferroni"), x, y);
                    CHECK_NEAR(row.limit, (r[1] - r[0]) / 2, kTLimitRelative, 0);
                    break;
                }
                case Holm: {
                    // Holm rows keep the unadjusted P and put the adjustment into the limit, which
                    // is a threshold for P here and not a half-width. R adjusts P instead and
                    // compares it with alpha, so the two are matched by their verdict. A row past
                    // the stopping point carries a flag and counts as not significant.
                    CHECK_NEAR(row.p, c.item(QStringLiteral("pt none"), x, y)[0], 0, kTPAbsolute);
                    // Significant as R's adjusted P says.
                    const bool significant = row.flags == 0 && row.limit > row.p;
                    QCOMPARE(significant, c.item(QStringLiteral("pt holm"), x, y)[0] < c.alpha);
                    break;
                }
                case Scheffe: {
                    QCOMPARE(row.flags, 0);
                    const QVector<double> r = c.item(QStringLiteral("scheffe"), x, y);
                    CHECK_NEAR(row.p, r[0], 0, kTPAbsolute);
                    CHECK_NEAR(row.limit, (r[2] - r[1]) / 2, kFLimitRelative, 0);
                    break;
                }
                case FisherLsd:
                    QCOMPARE(row.flags, int(ComparisonNoLimit));
                    CHECK_NEAR(row.p, c.item(QStringLiteral("pt none"), x, y)[0], 0, kTPAbsolute);
                    break;
                }
            }
            if (code == Holm) {
                // Sorted by P, each limit alpha / (m - j) until the steps stop.
                for (int j = 1; j < m; ++j)
                    QVERIFY(e.comparisons[j - 1].p <= e.comparisons[j].p);
                QCOMPARE(e.comparisons[0].limit, c.alpha / m);
            }
        }
    }
}

void PostTestsTest::rowOrders()
{
    // Means 5, 1 and 3.
    const QVector<QVector<double>> groups{{4, 5, 6}, {0, 1, 2}, {2, 3, 4}};
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    for (int code : {Tukey, NewmanKeuls, Scheffe, FisherLsd}) {
        runOneWay(e, groups, code);
        QStringList labels;
        QVector<double> differences;
        for (const PostTestComparison &row : e.comparisons) {
            labels << row.label;
            differences << row.difference;
        }
        // Sorted by mean the groups are g1, g3, g2. The rows start from the largest mean and set
        // it against the smallest first, so g1 vs g2 comes before g1 vs g3, and the differences
        // aren't negative.
        QCOMPARE(labels, QStringList({QStringLiteral("g1 vs g2"), QStringLiteral("g1 vs g3"), QStringLiteral("g3 vs g2")}));
        QCOMPARE(differences, QVector<double>({4, 2, 2}));
    }
    // Student-Newman-Keuls spans 3, 2 and 2 means.
    runOneWay(e, groups, NewmanKeuls);
    const double dfE = e.sources[SourceError].df;
    // Three points per group make the squared standard error MSE * (1/3 + 1/3). The MSE is 1 here,
    // so the first statistic is sqrt 2 * 4 / 0.8165 = 6.93; the factor sqrt 2 turns a t-like ratio
    // into a studentized range.
    const double se = std::sqrt(2.0 / 3.0 * e.sources[SourceError].ms);
    // The span counts the ordered means from one group of the pair to the other, both included. g1
    // and g2 are the extremes of three, the other two pairs are neighbours.
    const int spans[] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const PostTestComparison &row = e.comparisons[i];
        quint16 err = 0;
        QCOMPARE(row.statistic, M_SQRT2 * row.difference / se);
        QCOMPARE(row.p, 1.0 - pstud(row.statistic, 1, spans[i], dfE, 1, 0, &err));
    }
    // Group order: g1 against g2 and g3, then g2 against g3.
    for (int code : {Bonferroni, Holm}) {
        runOneWay(e, groups, code);
        QStringList labels;
        for (const PostTestComparison &row : e.comparisons)
            labels << row.label;
        if (code == Bonferroni) {
            QCOMPARE(labels, QStringList({QStringLiteral("g1 vs g2"), QStringLiteral("g1 vs g3"), QStringLiteral("g2 vs g3")}));
            // In group order the sign isn't normalised: g2 minus g3 is 1 - 3.
            QCOMPARE(e.comparisons[2].difference, -2.0);
        } else {
            // By P: the largest difference first.
            QCOMPARE(labels.first(), QStringLiteral("g1 vs g2"));
        }
    }
    // The labels use the engine's join.
    e.comparisonJoin = QStringLiteral(" ~ ");
    runOneWay(e, groups, Tukey);
    QCOMPARE(e.comparisons.first().label, QStringLiteral("g1 ~ g2"));
}

void PostTestsTest::bonferroniCap()
{
    // Four groups: six pairs; a two-sided P above 1/6 is reported as 1.
    const QVector<QVector<double>> groups{{1, 2, 3, 4}, {1.2, 2.2, 3.2, 4.2}, {5, 6, 7, 8}, {1.5, 2, 3, 4.5}};
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // The Fisher LSD run supplies the unadjusted P values, stored by label because the next run on
    // the same engine replaces the rows.
    runOneWay(e, groups, FisherLsd);
    QHash<QString, double> raw;
    for (const PostTestComparison &row : e.comparisons)
        raw.insert(row.label, row.p);
    runOneWay(e, groups, Bonferroni);
    QCOMPARE(e.comparisonCount, 6);
    int capped = 0;
    for (const PostTestComparison &row : e.comparisons) {
        QString key = row.label;
        // The unadjusted rows are ordered by mean and the Bonferroni rows by group, so a pair may
        // be stored under the reversed label.
        if (!raw.contains(key)) {
            const QStringList w = key.split(QStringLiteral(" vs "));
            key = w.value(1) + QStringLiteral(" vs ") + w.value(0);
        }
        const double p = raw.value(key);
        if (p * 6 >= 1) {
            QCOMPARE(row.p, 1.0);
            ++capped;
        } else {
            QVERIFY(std::fabs(row.p - 6 * p) <= 1e-12 * row.p + 1e-300);
        }
    }
    // Makes sure the data really reach the cap. The first two groups differ by 0.2 in mean with
    // the same scatter, which gives a large P.
    QVERIFY(capped >= 1);
    // The limit is the t quantile at 1 - alpha / 12.
    quint16 err = 0;
    const double se = std::sqrt(0.5 * e.sources[SourceError].ms);
    // With four points per group the squared standard error is MSE * (1/4 + 1/4). Alpha is divided
    // by the 6 pairs and by 2 for the two sides: 1 - 0.05 / 12 = 0.99583.
    QCOMPARE(e.comparisons[0].limit, se * qtdist(1 - 0.05 / 12, e.sources[SourceError].df, 1, 0, &err));
}

void PostTestsTest::holmSteps_data()
{
    QTest::addColumn<QVector<double>>("p");
    QTest::addColumn<QVector<double>>("sortedP");
    QTest::addColumn<QVector<int>>("flags");
    QTest::addColumn<QVector<double>>("limits");
    QTest::newRow("all below") << QVector<double>{0.01, 0.04, 0.02} << QVector<double>{0.01, 0.02, 0.04}
                               << QVector<int>{0, 0, 0} << QVector<double>{0.05 / 3, 0.025, 0.05};
    // The limits for three rows are alpha / 3, alpha / 2 and alpha. Here 0.03 exceeds 0.025, so
    // the steps stop; that row keeps the limit it failed against, and the one after it gets none
    // even though 0.04 is below 0.05.
    QTest::newRow("stops at the second") << QVector<double>{0.01, 0.03, 0.04} << QVector<double>{0.01, 0.03, 0.04}
                                         << QVector<int>{0, 0, ComparisonNoLimit}
                                         << QVector<double>{0.05 / 3, 0.025, 0};
    // A failed P is stored as -1 and therefore sorts to the front. It still uses up a step: the
    // next row is measured against 0.05 / 2, not 0.05 / 3.
    QTest::newRow("failed P first") << QVector<double>{0.2, -1, 0.001} << QVector<double>{-1, 0.001, 0.2}
                                    << QVector<int>{ComparisonPFailed | ComparisonLimitFailed, 0, 0}
                                    << QVector<double>{0, 0.025, 0.05};
}

void PostTestsTest::holmSteps()
{
    QFETCH(QVector<double>, p);
    QFETCH(QVector<double>, sortedP);
    QFETCH(QVector<int>, flags);
    QFETCH(QVector<double>, limits);
    QVector<PostTestComparison> rows;
    for (double v : p) {
        PostTestComparison row;
        row.p = v;
        if (v < 0)
            row.flags = ComparisonPFailed;
        rows << row;
    }
    // Sorts the rows in place as well as filling in limits, so from here on the index refers to
    // the order by P and no longer to the input.
    holmStepDown(rows, 0.05);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].p, sortedP[i]);
        QCOMPARE(rows[i].flags, flags[i]);
        QVERIFY(std::fabs(rows[i].limit - limits[i]) < 1e-15);
    }
}

void PostTestsTest::dunnett()
{
    const QVector<QVector<double>> groups{{10, 11, 12, 11.5}, {13, 14, 12.5, 14.2}, {9, 10, 9.5, 10.5}, {11, 12, 13, 12.1}};
    const QVector<double> means = meansOf(groups);
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    int asked = 0;
    // The engine asks through this callback which group is the control; the index counts from 0,
    // so 2 is g3. A return of true accepts the choice, false cancels the test.
    e.chooseControlGroup = [&asked](AnovaEngine &engine) {
        ++asked;
        engine.controlGroup = 2;
        return true;
    };
    runOneWay(e, groups, Dunnett);
    QCOMPARE(asked, 1);
    QCOMPARE(e.postTest, int(Dunnett));
    QCOMPARE(e.comparisonCount, 3);
    const double mse = e.sources[SourceError].ms;
    const double dfE = e.sources[SourceError].df;
    qint32 status = 0;
    // The 4 counts the control along with the three groups compared to it, as in the pdunn call
    // below. One critical value serves the three rows, because the groups are of equal size.
    const double dCrit = qdunn(0.95, 4, dfE, 1, 0, &status);
    QCOMPARE(status, 0);
    const int others[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const PostTestComparison &row = e.comparisons[i];
        QCOMPARE(row.label, QStringLiteral("g3 vs g%1").arg(others[i] + 1));
        QCOMPARE(row.flags, 0);
        QCOMPARE(row.difference, means[2] - means[others[i]]);
        const double se = std::sqrt(0.5 * mse);
        // The ratio is used without the factor sqrt 2 of the studentized range tests, and without
        // its sign, since the probability asked for is two-sided.
        QCOMPARE(row.statistic, std::fabs(row.difference) / se);
        // pdunn keeps a status that is already set, so it is cleared before each call.
        status = 0;
        QCOMPARE(row.p, 1.0 - pdunn(row.statistic, 4, dfE, 1, 0, &status));
        QCOMPARE(row.limit, se * dCrit);
    }
    // A control past the last group stays within the groups.
    e.chooseControlGroup = [](AnovaEngine &engine) {
        // Index 4 is one past the last of the four groups, and the engine is expected to bring it
        // back to 3, which is g4.
        engine.controlGroup = 4;
        return true;
    };
    runOneWay(e, groups, Dunnett);
    QCOMPARE(e.controlGroup, 3);
    QVERIFY(e.comparisons.first().label.startsWith(QLatin1String("g4 vs ")));
    // Cancelled, or nobody to ask: no rows and no post test.
    for (bool withChooser : {true, false}) {
        e.chooseControlGroup = nullptr;
        if (withChooser)
            e.chooseControlGroup = [](AnovaEngine &) { return false; };
        runOneWay(e, groups, Dunnett);
        QCOMPARE(e.postTest, 0);
        QCOMPARE(e.comparisonCount, 0);
        QVERIFY(e.comparisons.isEmpty());
        // Dropping the post test leaves the analysis of variance itself valid.
        QVERIFY(e.hasResults);
    }
    // More than 50 groups: every row flag 16, and pdunn refuses them.
    e.chooseControlGroup = [](AnovaEngine &engine) {
        engine.controlGroup = 0;
        return true;
    };
    runOneWay(e, plainGroups(51, 3, 0.2), Dunnett);
    QCOMPARE(e.comparisonCount, 50);
    for (const PostTestComparison &row : e.comparisons)
        QVERIFY((row.flags & (ComparisonOver50Groups | ComparisonPFailed)) == (ComparisonOver50Groups | ComparisonPFailed));
}

void PostTestsTest::refusals()
{
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    bool asked = false;
    e.chooseControlGroup = [&asked](AnovaEngine &) {
        asked = true;
        return true;
    };
    const QVector<QVector<double>> many = plainGroups(251, 2, 0.3);
    // The refusal covers each of the seven codes, and it comes before the control group is asked
    // for, as the flag checked after the loop shows.
    for (int code = Tukey; code <= Dunnett; ++code) {
        runOneWay(e, many, code);
        QCOMPARE(e.postTest, -2);
        QCOMPARE(e.comparisonCount, 0);
        QVERIFY(e.comparisons.isEmpty());
    }
    QVERIFY(!asked);
    // 250 groups are compared.
    runOneWay(e, plainGroups(250, 2, 0.3), FisherLsd);
    // 250 is the largest number of groups accepted, which already makes 31125 rows.
    QCOMPARE(e.comparisonCount, 250 * 249 / 2);
    // No error degrees of freedom, no post test.
    runOneWay(e, {{1}, {2}, {3}}, Tukey);
    QCOMPARE(e.comparisonCount, 0);
}

void PostTestsTest::zeroStandardError()
{
    // Every point equal to its group's mean: MSE 0, so no row has a
    // standard error, a statistic or a P.
    const QVector<QVector<double>> groups = plainGroups(4, 3, 0.0);
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // Needed for the Dunnett pass of the loop; without a chooser that pass would produce no rows,
    // and the check that rows exist would fail.
    e.chooseControlGroup = [](AnovaEngine &engine) {
        engine.controlGroup = 1;
        return true;
    };
    for (int code = Tukey; code <= Dunnett; ++code) {
        runOneWay(e, groups, code);
        QCOMPARE(e.sources[SourceError].ms, 0.0);
        QVERIFY(!e.comparisons.isEmpty());
        for (const PostTestComparison &row : e.comparisons) {
            QVERIFY2(row.flags & ComparisonNoStdError, qPrintable(QString::number(code)));
            QVERIFY(row.flags & ComparisonPFailed);
            // The rows are still listed, with P set to the missing value and the statistic to 0,
            // so code that displays them has to look at the flags first. The limit must stay
            // finite, which rules out a NaN or infinity from the zero error.
            QCOMPARE(row.p, kStatMissing);
            QCOMPARE(row.statistic, 0.0);
            QVERIFY(std::isfinite(row.limit));
            if (code == Holm) {
                QVERIFY(row.flags & ComparisonLimitFailed);
                QCOMPARE(row.limit, 0.0);
            }
        }
    }
}

void PostTestsTest::criticalValuesOnce()
{
    // Equal groups share one limit: the critical value is computed once
    // for the test.
    AnovaEngine e(nullptr, AnovaTestFamily::Variance);
    // Of the other codes, Newman-Keuls and Fisher LSD rows have no limit, and Holm's limit changes
    // from row to row.
    for (int code : {Tukey, Bonferroni, Scheffe}) {
        runOneWay(e, plainGroups(5, 4, 0.4), code);
        for (const PostTestComparison &row : e.comparisons)
            QCOMPARE(row.limit, e.comparisons.first().limit);
    }
    // With 99% confidence the interval is wider than with 90%.
    runOneWay(e, plainGroups(5, 4, 0.4), Tukey, 0);
    const double narrow = e.comparisons.first().limit;
    runOneWay(e, plainGroups(5, 4, 0.4), Tukey, 2);
    QVERIFY(e.comparisons.first().limit > narrow);
}

ZP_CORE_TEST_MAIN(PostTestsTest)
#include "tst_PostTests.moc"
