#include "stats/FDistribution.h"
#include "stats/GroupTestRecord.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"
#include "stats/TTests.h"

#include "support/GroupTestCases.h"

#include <QtTest>

#include <cmath>
#include <random>

namespace {

// P values of the incomplete beta keep the seven digits of its continued
// fraction.
constexpr double kBetaRelative = 1e-6;

bool closeTo(double got, double expected, double relative, double absolute = 0.0)
{
    return std::fabs(got - expected) <= absolute + relative * std::fabs(expected);
}

QVector<double> normalSample(int n, double mean, double sd, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> normal(mean, sd);
    QVector<double> v(n);
    for (double &x : v)
        x = normal(rng);
    return v;
}

// Which computation a row of the table of statistics without spread runs.
enum class Kernel { OneSample, Paired, Pooled, Welch, FTest, Correlation };

} // namespace

class TTestsTest : public QObject
{
    Q_OBJECT
private slots:
    void largeArgumentsAgainstR();
    void largeFTestConverges();
    void statisticsWithoutSpread_data();
    void statisticsWithoutSpread();
    void correlationDoesNotDependOnScale();
    void perfectCorrelationKeepsFiniteT();
    void fTestOfEqualVariances();
    void welchDegreesOfFreedom();
};

// R's pbeta at the arguments of large samples: the longer continued
// fraction agrees with it, where the plain one gives up after 100 steps;
// where the plain one converges the two are the same to the bit.
void TTestsTest::largeArgumentsAgainstR()
{
    const QVector<BetaReference> rows = betaReferences();
    QVERIFY(rows.size() >= 9);
    int capped = 0;
    for (const BetaReference &row : rows) {
        quint16 plainErr = 0;
        const double plain = incompleteBeta(row.a, row.b, row.x, &plainErr);
        quint16 err = 0;
        const double p = incompleteBetaLargeArguments(row.a, row.b, row.x, &err);
        QCOMPARE(err, quint16(0));
        QVERIFY2(closeTo(p, row.value, kBetaRelative),
                 qPrintable(QStringLiteral("I_%1(%2, %3) = %4, R %5")
                                .arg(row.x, 0, 'g', 17).arg(row.a).arg(row.b).arg(p, 0, 'g', 17)
                                .arg(row.value, 0, 'g', 17)));
        if (plainErr)
            ++capped;
        else
            QCOMPARE(plain, p);
    }
    QVERIFY2(capped > 0, "no row needed more than 100 steps");
}

// Two groups of 100,000 values of nearly equal spread: F near 1, where the
// plain continued fraction stops at its cap.
void TTestsTest::largeFTestConverges()
{
    const QVector<double> x = normalSample(100000, 5.0, 2.0, 11);
    QVector<double> y = x;
    for (double &v : y)
        v = v * 1.0002 + 3.0;
    double f = 0.0;
    double p = 0.0;
    quint16 err = 0;
    fTestOfVariances(x, y, &f, &p, &err);
    QCOMPARE(err, quint16(0));
    QVERIFY(f > 1.0003 && f < 1.0005);
    quint16 fErr = 0;
    const double upper = pfdist(f, 99999, 99999, 0, 0, &fErr);
    QCOMPARE(fErr, quint16(0));
    QVERIFY2(closeTo(p, 2.0 * upper, kBetaRelative), qPrintable(QString::number(p, 'g', 17)));
    // The plain incomplete beta would have failed here.
    quint16 plainErr = 0;
    incompleteBeta(99999 / 2.0, 99999 / 2.0, 99999 / (99999 + 99999 * f), &plainErr);
    QCOMPARE(plainErr, quint16(1));
}

// No spread: an infinite statistic has P 0, one of 0/0 P not available;
// neither is an error.
void TTestsTest::statisticsWithoutSpread_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<double>("statistic");
    QTest::addColumn<double>("probability");

    const double na = kStatMissing;
    const QVector<double> tenths{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    const QVector<double> sample{1.5, 2.25, 0.75, 3.0, 1.0};
    QVector<double> shifted = sample;
    for (double &v : shifted)
        v += 1.0;
    const QVector<double> none;
    auto row = [&](const char *name, Kernel k, const QVector<double> &x, const QVector<double> &y, double tv,
                   double statistic, double probability) {
        QTest::newRow(name) << int(k) << x << y << tv << statistic << probability;
    };
    row("constant group at the test value", Kernel::OneSample, tenths, none, 0.1, na, na);
    row("constant group off the test value", Kernel::OneSample, tenths, none, 0.2, kStatMinusInfinity, 0.0);
    row("identical paired columns", Kernel::Paired, sample, sample, 0, na, na);
    row("paired columns a constant apart", Kernel::Paired, sample, shifted, 0, kStatMinusInfinity, 0.0);
    row("pooled: equal constant groups", Kernel::Pooled, tenths, tenths, 0, na, na);
    row("pooled: different constant groups", Kernel::Pooled, {2, 2, 2}, tenths, 0, na, 0.0);
    row("Welch: equal constant groups", Kernel::Welch, tenths, tenths, 0, na, na);
    row("F: two constant groups", Kernel::FTest, tenths, {3, 3, 3}, 0, na, na);
    row("F: one constant group", Kernel::FTest, sample, tenths, 0, na, 0.0);
    row("correlation with a constant column", Kernel::Correlation, sample, {4, 4, 4, 4, 4}, 0, na, na);
}

void TTestsTest::statisticsWithoutSpread()
{
    QFETCH(int, kernel);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(double, testValue);
    QFETCH(double, statistic);
    QFETCH(double, probability);

    GroupTestRecord record(false, TestType::Paired);
    record.testValue = testValue;
    quint16 err = 0;
    double s = 0.0;
    double p = 0.0;
    switch (Kernel(kernel)) {
    case Kernel::OneSample:
        oneSampleTTest(x.constData(), x.size(), record, &err);
        break;
    case Kernel::Paired:
        pairedTTest(x.constData(), y.constData(), x.size(), record, &err);
        break;
    case Kernel::Pooled:
        equalVarianceTTest(x, y, record, &err);
        break;
    case Kernel::Welch:
        unequalVarianceTTest(x, y, record, &err);
        break;
    case Kernel::FTest:
        fTestOfVariances(x, y, &s, &p, &err);
        break;
    case Kernel::Correlation:
        correlationTest(x.constData(), y.constData(), x.size(), &s, &p, &err);
        break;
    }
    if (Kernel(kernel) != Kernel::FTest && Kernel(kernel) != Kernel::Correlation) {
        s = record.t;
        p = record.tProbability;
    }
    QCOMPARE(err, quint16(0));
    QCOMPARE(s, statistic);
    QCOMPARE(p, probability);
}

// r from the sums of squares themselves: data a million times smaller give
// the same r.
void TTestsTest::correlationDoesNotDependOnScale()
{
    const QVector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
    const QVector<double> y{1.01, 1.98, 3.02, 3.99, 5.01, 6.0, 6.98, 8.02};
    double r = 0.0, p = 0.0;
    quint16 err = 0;
    correlationTest(x.constData(), y.constData(), x.size(), &r, &p, &err);
    QVERIFY(r > 0.9999 && r < 1.0);
    for (double scale : {1e-6, 1e-12, 1e6}) {
        QVector<double> sx = x, sy = y;
        for (double &v : sx)
            v *= scale;
        for (double &v : sy)
            v *= scale;
        double rs = 0.0, ps = 0.0;
        correlationTest(sx.constData(), sy.constData(), sx.size(), &rs, &ps, &err);
        QVERIFY2(closeTo(rs, r, 1e-12), qPrintable(QStringLiteral("scale %1: r %2").arg(scale).arg(rs, 0, 'g', 17)));
        QVERIFY(closeTo(ps, p, 1e-9, 1e-300));
    }
    QCOMPARE(err, quint16(0));
}

// r = +-1 keeps a finite t through the 1e-20 terms; two pairs give r but
// no P.
void TTestsTest::perfectCorrelationKeepsFiniteT()
{
    const QVector<double> x{1, 2, 3, 4, 5};
    for (double slope : {2.0, -0.5}) {
        QVector<double> y;
        for (double v : x)
            y.append(slope * v + 3.0);
        double r = 0.0, p = 1.0;
        quint16 err = 0;
        correlationTest(x.constData(), y.constData(), x.size(), &r, &p, &err);
        QCOMPARE(err, quint16(0));
        QCOMPARE(r, slope > 0 ? 1.0 : -1.0);
        QVERIFY(p >= 0.0 && p < 1e-20);
    }
    const double a[] = {1, 2};
    const double b[] = {5, 3};
    double r = 0.0, p = 0.0;
    quint16 err = 0;
    correlationTest(a, b, 2, &r, &p, &err);
    QCOMPARE(err, quint16(0));
    QCOMPARE(r, -1.0);
    QCOMPARE(p, kStatMissing);
}

// Equal variances: F = 1 with the second group's degrees of freedom on top.
void TTestsTest::fTestOfEqualVariances()
{
    const QVector<double> x{0, 1, 2};    // variance 1, 2 degrees of freedom
    const QVector<double> y{0, 0, 0, 2}; // variance 1, 3 degrees of freedom
    double f = 0.0, p = 0.0;
    quint16 err = 0;
    fTestOfVariances(x, y, &f, &p, &err);
    QCOMPARE(err, quint16(0));
    QCOMPARE(f, 1.0);
    const double upper = pfdist(1.0, 3, 2, 0, 0, &err);
    QVERIFY(closeTo(p, 2.0 * std::min(upper, 1.0 - upper), kBetaRelative));
    QVERIFY(!closeTo(upper, pfdist(1.0, 2, 3, 0, 0, &err), 1e-3));
}

// Welch's degrees of freedom: the record shows the whole part, P uses the
// real number.
void TTestsTest::welchDegreesOfFreedom()
{
    const QVector<double> x{1.2, 3.4, 2.2, 5.0, 4.1};
    const QVector<double> y{2.0, 2.1, 1.9, 2.05, 1.95, 2.2, 1.8, 2.0};
    GroupTestRecord record(false, TestType::UnequalVariance);
    quint16 err = 0;
    unequalVarianceTTest(x, y, record, &err);
    QCOMPARE(err, quint16(0));
    const double df = record.realDegreesOfFreedom;
    QVERIFY(df != std::floor(df));
    QCOMPARE(record.degreesOfFreedom, qint32(std::floor(df)));
    QCOMPARE(record.tProbability, tTestProbability(record.t, df, &err));
    QVERIFY(record.tProbability != tTestProbability(record.t, std::floor(df), &err));
}

QTEST_GUILESS_MAIN(TTestsTest)
#include "tst_TTests.moc"
