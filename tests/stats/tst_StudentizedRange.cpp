/*
 * Checks the distribution function pstud of the studentized range and its inverse qstud in four
 * ways: against the t distribution for two means, against tables of R values, by feeding quantiles
 * back into pstud, and at the ends of their domains. Both take the value, r, the number of means
 * c, the degrees of freedom and two flags, of which the first picks the lower tail when 1; in
 * pstud the second asks for the logarithm. Trouble is reported through the word passed last.
 */
#include "stats/StatsConstants.h"
#include "stats/StudentizedRange.h"
#include "stats/TDistribution.h"

#include "RReferences.h"

#include <QtTest>

#include <cmath>
#include <limits>

class StudentizedRangeTest : public QObject
{
    Q_OBJECT
private slots:
    void twoMeansAreTheTDistribution();
    void againstR();
    void quantileRoundTrip();
    void edgeCases_data();
    void edgeCases();
};

// The range of two means is |difference|: P[Q <= q] = 2 P[T <= q/sqrt 2] - 1.
// The integral over df keeps about 11 digits for 3 <= df <= 200 (at df = 2
// its square-root behaviour at 0 costs it about 1e-4 at large q).
void StudentizedRangeTest::twoMeansAreTheTDistribution()
{
    for (double df : {3.0, 7.0, 30.0, 200.0}) {
        for (double q = 0.1; q < 12; q += 0.37) {
            quint16 err = 0;
            const double range = pstud(q, 1, 2, df, 1, 0, &err);
            // The difference of two means with unit variance has variance 2, hence the division by
            // sqrt 2; doubling the lower tail and subtracting 1 leaves the part between -t and t.
            const double t = 2 * ptdist(q / std::sqrt(2.0), df, 1, 0, &err) - 1;
            QVERIFY2(err == 0 && closeTo(range, t, 0, 1e-11),
                     qPrintable(QStringLiteral("q %1 df %2: %3 against %4").arg(q).arg(df).arg(range, 0, 'g', 17).arg(t, 0, 'g', 17)));
        }
    }
}

// R's ptukey to 1e-12; its qtukey within 1e-4, the step at which the secant
// search stops.
void StudentizedRangeTest::againstR()
{
    const QVector<RReference> p = rReferences(QStringLiteral("ptukey"));
    // An empty or shortened table would let the loop pass with little or nothing compared.
    QVERIFY(p.size() > 100);
    for (const RReference &r : p) {
        quint16 err = 0;
        // In these rows a is q, b the number of means and c the degrees of freedom; for qtukey a
        // is the probability.
        const double got = pstud(r.a, 1, r.b, r.c, 1, 0, &err);
        QVERIFY2(err == 0 && closeTo(got, r.value, 0, 1e-12),
                 qPrintable(QStringLiteral("line %1: %2 against %3").arg(r.line).arg(got, 0, 'g', 17).arg(r.value, 0, 'g', 17)));
    }
    const QVector<RReference> q = rReferences(QStringLiteral("qtukey"));
    QVERIFY(q.size() > 20);
    for (const RReference &r : q) {
        quint16 err = 0;
        const double got = qstud(r.a, 1, r.b, r.c, 1, 0, &err);
        QVERIFY2(err == 0 && closeTo(got, r.value, 0, 1e-4),
                 qPrintable(QStringLiteral("line %1: %2 against %3").arg(r.line).arg(got, 0, 'g', 17).arg(r.value, 0, 'g', 17)));
    }
}

void StudentizedRangeTest::quantileRoundTrip()
{
    for (double c : {2.0, 4.0, 9.0}) {
        // 30000 lies beyond 25000, where pstud skips the integral over df, so the search is tried
        // on both paths.
        for (double df : {4.0, 15.0, 30000.0}) {
            for (double p : {0.1, 0.5, 0.9, 0.95, 0.99}) {
                quint16 err = 0;
                const double q = qstud(p, 1, c, df, 1, 0, &err);
                QVERIFY2(err == 0 && closeTo(pstud(q, 1, c, df, 1, 0, &err), p, 0, 1e-6),
                         qPrintable(QStringLiteral("c %1 df %2 p %3 q %4").arg(c).arg(df).arg(p).arg(q)));
                // The upper tail asks for the same quantile.
                QVERIFY(closeTo(qstud(1 - p, 1, c, df, 0, 0, &err), q, 0, 1e-4));
            }
        }
    }
}

void StudentizedRangeTest::edgeCases_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("errorSet");
    QTest::addColumn<bool>("errorExpected");

    auto row = [](const char *name, double expected, bool errorExpected, auto &&call) {
        quint16 err = 0;
        const double got = call(&err);
        QTest::newRow(name) << got << expected << (err != 0) << errorExpected;
    };
    const double M = kStatMissing;
    const double inf = std::numeric_limits<double>::infinity();
    // Receives the word of the calls that work out expected values. It isn't checked; each row
    // judges only the word of its own call.
    quint16 e = 0;
    // Beyond df 25000 the integral over df is skipped.
    row("pstud(3, 1, 4, 30000) is the range probability", rangeProbability(3, 1, 4, &e), false,
        [](quint16 *err) { return pstud(3, 1, 4, 30000, 1, 0, err); });
    row("pstud c < 2", M, true, [](quint16 *err) { return pstud(3, 1, 1, 10, 1, 0, err); });
    row("pstud df < 2", M, true, [](quint16 *err) { return pstud(3, 1, 3, 1.5, 1, 0, err); });
    row("pstud r < 1", M, true, [](quint16 *err) { return pstud(3, 0.5, 3, 10, 1, 0, err); });
    row("pstud of infinity is an error", M, true, [inf](quint16 *err) { return pstud(inf, 1, 3, 10, 1, 0, err); });
    // A range can't be negative, so q at or below 0 has lower tail 0 and upper tail 1, without an
    // error.
    row("pstud(0) lower", 0.0, false, [](quint16 *err) { return pstud(0, 1, 3, 10, 1, 0, err); });
    row("pstud(-1) upper", 1.0, false, [](quint16 *err) { return pstud(-1, 1, 3, 10, 0, 0, err); });
    row("pstud upper is 1 - lower", 1 - pstud(2.5, 1, 3, 10, 1, 0, &e), false,
        [](quint16 *err) { return pstud(2.5, 1, 3, 10, 0, 0, err); });
    row("log pstud", std::log(pstud(2.5, 1, 3, 10, 1, 0, &e)), false,
        [](quint16 *err) { return pstud(2.5, 1, 3, 10, 1, 1, err); });
    row("range probability above 16", 1.0, false, [](quint16 *err) { return rangeProbability(16.5, 1, 5, err); });
    // p = 1 is an error for both tails. p = 0 is one only in the upper tail, where no finite q has
    // probability 0 above it; in the lower tail it gives 0.
    row("qstud(1) lower", M, true, [](quint16 *err) { return qstud(1, 1, 3, 10, 1, 0, err); });
    row("qstud(1) upper", M, true, [](quint16 *err) { return qstud(1, 1, 3, 10, 0, 0, err); });
    row("qstud(0) upper: unbounded", M, true, [](quint16 *err) { return qstud(0, 1, 3, 10, 0, 0, err); });
    row("qstud(0) lower", 0.0, false, [](quint16 *err) { return qstud(0, 1, 3, 10, 1, 0, err); });
    row("qstud c < 2", M, true, [](quint16 *err) { return qstud(0.9, 1, 1, 10, 1, 0, err); });
    row("qstud NaN gives the sum", std::nan(""), true, [](quint16 *err) { return qstud(std::nan(""), 1, 3, 10, 1, 0, err); });
}

void StudentizedRangeTest::edgeCases()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(bool, errorSet);
    QFETCH(bool, errorExpected);
    QCOMPARE(errorSet, errorExpected);
    // NaN compares unequal to itself, so it needs isnan. No row expects infinity; one that did
    // would need its own branch too, because inf - inf is NaN.
    if (std::isnan(expected))
        QVERIFY(std::isnan(got));
    else
        QVERIFY2(closeTo(got, expected, 1e-14, 0),
                 qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

QTEST_APPLESS_MAIN(StudentizedRangeTest)
#include "tst_StudentizedRange.moc"
