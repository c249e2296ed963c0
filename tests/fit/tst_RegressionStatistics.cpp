/*
 * Checks computeRegressionStatistics against reference figures. fitted() first fits the line and
 * puts M0, M1, alpha and the zero-intercept choice into a FitResult; the call under test takes
 * that record with the same points and writes standard errors, t, P, sums of squares and limits
 * into it, returning 0 on success. One test compares with R's output and one with exact values for
 * x far from zero. The others cover inputs that leave some statistics undefined, a line through
 * zero, and a limit count that does not match its list.
 */
#include "fit/FitResult.h"
#include "fit/RegressionFits.h"
#include "fit/RegressionStatistics.h"

#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QHash>
#include <QtTest>

#include <cmath>

namespace {

QVector<double> numbers(const QString &text)
{
    QVector<double> v;
    for (const QString &p : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        v.append(p.toDouble());
    return v;
}

// One case of data/linear_statistics.csv (R's summary(lm), anova, predict).
struct RCase
{
    QString name;
    bool zero = false;
    QVector<QPointF> points;
    QVector<double> limitX;
    QHash<QString, QVector<double>> values;
    // A key missing from the file reads as 0 instead of failing here, so a misspelled key shows up
    // as a mismatch against a truth of 0.
    double value(const char *key) const { return values.value(QLatin1String(key)).value(0); }
};

QVector<RCase> readRCases()
{
    QVector<RCase> cases;
    QFile file(sourcePath(QStringLiteral("tests/fit/fixtures/data/linear_statistics.csv")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine()).trimmed().split(QLatin1Char(';'));
        // Lines with fewer than six fields, blank ones among them, are skipped: a case has five
        // fixed fields and at least one of key=numbers.
        if (f.size() < 6)
            continue;
        RCase c;
        c.name = f.at(0);
        c.zero = f.at(1) == QLatin1String("1");
        const QVector<double> x = numbers(f.at(2)), y = numbers(f.at(3));
        for (int i = 0; i < x.size(); ++i)
            c.points.append(QPointF(x.at(i), y.at(i)));
        c.limitX = numbers(f.at(4));
        // Each further field is a key, '=' and numbers separated by spaces; the part before '='
        // becomes the hash key.
        for (int i = 5; i < f.size(); ++i)
            c.values.insert(f.at(i).section(QLatin1Char('='), 0, 0), numbers(f.at(i).section(QLatin1Char('='), 1)));
        cases.append(c);
    }
    return cases;
}

bool near(double got, double truth, double relative)
{
    // The floor keeps the allowance above 0 for a truth of 0: with relative at 1e-10 it is 1e-310,
    // so got must in effect be 0 as well.
    return std::fabs(got - truth) <= relative * std::max(std::fabs(truth), 1e-300);
}

// The record's line as the plot fits it.
FitResult fitted(const QVector<QPointF> &points, bool zero, double alpha = 0.05)
{
    QVector<double> c;
    const bool failed = zero ? fitLineThroughZero(points, c) : fitLine(points, c);
    // Points without a line, such as equal x, must not be passed here. Where assertions are
    // compiled out, failed would be unused, and Q_UNUSED silences that warning.
    Q_ASSERT(!failed);
    Q_UNUSED(failed);
    FitResult r;
    r.zeroIntercept = zero;
    r.m0 = c.at(0);
    r.m1 = c.at(1);
    r.alpha = alpha;
    return r;
}

} // namespace

class RegressionStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesR();
    void keepsDigitsFarFromZero();
    void failsWhereTheStatisticsCannotBe();
    void limitsNeedTheirCount();
};

// Everything a sum gives to 1e-10; what goes through the t quantile to
// about 6 digits and the P values through the incomplete beta to about 7.
void RegressionStatisticsTest::matchesR()
{
    const QVector<RCase> cases = readRCases();
    QCOMPARE(cases.size(), 5);
    for (const RCase &c : cases) {
        FitResult r = fitted(c.points, c.zero, 0.1);
        // limitCount has to equal the length of limits; limitsNeedTheirCount() shows that
        // otherwise the limits are not filled.
        r.limitCount = c.limitX.size();
        for (double x : c.limitX)
            r.limits.append({x, 0, 0});
        // The expected 0 is cast to qint16 because QCOMPARE wants both arguments of one type.
        QCOMPARE(computeRegressionStatistics(c.points, r), qint16(0));
        // QFAIL returns from the lambda only, so after a mismatch the later checks still run and
        // one pass can report several.
        const auto check = [&](double got, const char *key, double relative) {
            const double truth = c.value(key);
            if (!near(got, truth, relative))
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3, R %4").arg(c.name, QLatin1String(key))
                                     .arg(got, 0, 'g', 17).arg(truth, 0, 'g', 17)));
        };
        check(r.m1, "m1", 1e-10);
        check(r.m1StdError, "se1", 1e-10);
        check(r.m1T, "t1", 1e-10);
        check(r.m1P, "p1", 1e-7);
        check(r.m1HalfWidth, "half1", 1e-6);
        check(r.stdError, "sigma", 1e-10);
        check(r.regressionSS, "regss", 1e-10);
        check(r.residualSS, "resss", 1e-10);
        check(r.totalSS, "totss", 1e-10);
        QCOMPARE(r.regressionDF, 1.0);
        // One degree of freedom goes to each fitted coefficient: with 10 points, 9 are left
        // through zero and 8 with an intercept.
        QCOMPARE(r.residualDF, double(c.points.size() - (c.zero ? 1 : 2)));
        // Through zero the intercept's error and F stay 0, and no mean is taken out, so the total
        // has n degrees of freedom, not n - 1.
        if (c.zero) {
            QCOMPARE(r.fValue, 0.0);
            QCOMPARE(r.m0StdError, 0.0);
            QCOMPARE(r.adjustedR2, 0.0);
            QCOMPARE(r.totalDF, double(c.points.size()));
        } else {
            check(r.m0, "m0", 1e-10);
            check(r.m0StdError, "se0", 1e-10);
            check(r.m0T, "t0", 1e-10);
            check(r.m0P, "p0", 1e-7);
            check(r.m0HalfWidth, "half0", 1e-6);
            check(r.fValue, "f", 1e-10);
            check(r.fP, "pf", 1e-7);
            check(r.adjustedR2, "adjr2", 1e-10);
            QCOMPARE(r.totalDF, double(c.points.size() - 1));
        }
        const QVector<double> lower = c.values.value(QStringLiteral("lower"));
        const QVector<double> upper = c.values.value(QStringLiteral("upper"));
        // Checked before the loop, which indexes lower by the positions of r.limits.
        QCOMPARE(lower.size(), r.limits.size());
        for (int i = 0; i < r.limits.size(); ++i) {
            // The limits' half-width carries the t quantile's digits; the
            // fitted value in between is held to the sums' digits.
            const double mid = (lower.at(i) + upper.at(i)) / 2, half = (upper.at(i) - lower.at(i)) / 2;
            QVERIFY2(near((r.limits.at(i).lower + r.limits.at(i).upper) / 2, mid, 1e-10), qPrintable(c.name));
            QVERIFY2(near((r.limits.at(i).upper - r.limits.at(i).lower) / 2, half, 1e-6), qPrintable(c.name));
        }
    }
}

// Norris with X moved 3.7e9 on: one-pass sums lose every digit of Sxx
// there. The truth is exact rational arithmetic on the same doubles.
void RegressionStatisticsTest::keepsDigitsFarFromZero()
{
    QVector<QPointF> points;
    QHash<QString, double> truth;
    const QStringList lines = QString::fromLatin1(fixtureBytes(QStringLiteral("fit"), QStringLiteral("shifted_norris.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Lines are 'point;x;y' or 'key;value'; whatever is not a point is taken as an exact figure
    // under its key.
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.at(0) == QLatin1String("point"))
            points.append(QPointF(f.at(1).toDouble(), f.at(2).toDouble()));
        else
            truth.insert(f.at(0), f.at(1).toDouble());
    }
    QCOMPARE(points.size(), 36);
    FitResult r = fitted(points, false);
    QCOMPARE(computeRegressionStatistics(points, r), qint16(0));
    const struct { const char *key; double got; } rows[] = {
        {"m1", r.m1}, {"resss", r.residualSS}, {"regss", r.regressionSS}, {"totss", r.totalSS},
        {"se1", r.m1StdError}, {"se0", r.m0StdError}, {"f", r.fValue}, {"sigma", r.stdError},
    };
    for (const auto &row : rows)
        QVERIFY2(near(row.got, truth.value(QLatin1String(row.key)), 1e-10),
                 qPrintable(QStringLiteral("%1: %2 exact %3").arg(QLatin1String(row.key)).arg(row.got, 0, 'g', 17)
                                .arg(truth.value(QLatin1String(row.key)), 0, 'g', 17)));
}

void RegressionStatisticsTest::failsWhereTheStatisticsCannotBe()
{
    // Two points: nothing to estimate the error from.
    FitResult two = fitted({{1, 2}, {2, 5}}, false);
    // Two coefficients from two points leave 2 - 2 = 0 residual degrees of freedom.
    QVERIFY(computeRegressionStatistics({{1, 2}, {2, 5}}, two) != 0);

    // A perfect line: the residual mean square is 0 and F divides by it.
    const QVector<QPointF> line{{1, 3}, {2, 5}, {3, 7}, {4, 9}};
    FitResult perfect = fitted(line, false);
    QVERIFY(computeRegressionStatistics(line, perfect) != 0);
    QCOMPARE(perfect.residualSS, 0.0);
    // F has no value here and gets kFitErrorValue, while the t of the slope must still be finite
    // although its standard error is 0.
    QCOMPARE(perfect.fValue, kFitErrorValue);
    QVERIFY(std::isfinite(perfect.m1T));

    // All x equal: Sxx is 0.
    const QVector<QPointF> upright{{2, 1}, {2, 4}, {2, 6}};
    // The record is left at its defaults: fitted() would assert, as no line can be fitted to equal
    // x.
    FitResult vertical;
    QVERIFY(computeRegressionStatistics(upright, vertical) != 0);
    // Even after a failure these fields must hold finite numbers, not NaN or infinity.
    for (double v : {vertical.m1StdError, vertical.m0StdError, vertical.m1T, vertical.fValue, vertical.adjustedR2})
        QVERIFY(std::isfinite(v));

    // Forced through zero: no intercept statistics, no F.
    const QVector<QPointF> zero{{1, 1.1}, {2, 1.9}, {3, 3.2}};
    FitResult through = fitted(zero, true);
    QCOMPARE(computeRegressionStatistics(zero, through), qint16(0));
    QCOMPARE(through.m0StdError, 0.0);
    QCOMPARE(through.fValue, 0.0);
    QVERIFY(through.m1T > 0);
}

void RegressionStatisticsTest::limitsNeedTheirCount()
{
    const QVector<QPointF> points{{1, 1.1}, {2, 1.9}, {3, 3.2}, {4, 3.9}};
    FitResult r = fitted(points, false);
    // Three limits announced, one present: the call still succeeds and the entry keeps its zeros.
    r.limitCount = 3;
    r.limits.append({1, 0, 0});
    QCOMPARE(computeRegressionStatistics(points, r), qint16(0));
    QCOMPARE(r.limits.at(0).lower, 0.0);
    QCOMPARE(r.limits.at(0).upper, 0.0);
}

ZP_CORE_TEST_MAIN(RegressionStatisticsTest)
#include "tst_RegressionStatistics.moc"
