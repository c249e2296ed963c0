/*
 * Tests solveMonotone, which looks for the x where a monotone function reaches a target, starting
 * from two points and staying within bounds. One table covers functions and starts that should
 * converge, another the ways a search can end without a root. The functions under search are
 * lambdas selected by a shape number, and two of the tests count their calls to check the solver's
 * own bookkeeping. The last test lets the function itself report an error and expects the search
 * to stop there.
 */
#include "stats/MonotoneSolver.h"

#include <QtTest>

#include <cmath>

class MonotoneSolverTest : public QObject
{
    Q_OBJECT
private slots:
    void findsTheRoot_data();
    void findsTheRoot();
    void statuses_data();
    void statuses();
    void functionStatusEndsTheSearch();
};

void MonotoneSolverTest::findsTheRoot_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("root");
    // Rising, falling, a root outside the start points, a bracketing start,
    // and a steep logistic that interpolation alone would overshoot.
    QTest::newRow("cube") << 0 << 2.0 << 0.5 << 0.6 << std::cbrt(2.0);
    QTest::newRow("falling exponential") << 1 << 0.2 << 0.1 << 0.3 << -std::log(0.2);
    // The cube starts at 1.5 and 1.9 with values far above the target 0.001, so the search has to
    // leave the start interval downwards to reach 0.1.
    QTest::newRow("root below the start points") << 0 << 0.001 << 1.5 << 1.9 << 0.1;
    QTest::newRow("bracketing start") << 0 << 8.0 << 1.0 << 3.0 << 2.0;
    QTest::newRow("steep logistic") << 2 << 0.5 << -2.9 << 2.9 << 0.0;
}

void MonotoneSolverTest::findsTheRoot()
{
    QFETCH(int, shape);
    QFETCH(double, target);
    QFETCH(double, x0);
    QFETCH(double, x1);
    QFETCH(double, root);
    // The shapes are the cube, exp(-x) and a logistic with slope factor 40. At the start points
    // -2.9 and 2.9 the logistic is practically 0 and 1, so its values there say little about where
    // the middle lies.
    const MonotoneFunction f = [shape](double x, qint32 *) {
        if (shape == 0)
            return x * x * x;
        if (shape == 1)
            return std::exp(-x);
        return 1 / (1 + std::exp(-40 * x));
    };
    const MonotoneSearchResult r = solveMonotone(target, f, -3, 3, 1e-12, 50, 7, x0, x1);
    QCOMPARE(r.status, 0);
    QVERIFY2(std::fabs(r.x - root) < 1e-9, qPrintable(QString::number(r.x, 'g', 17)));
    QVERIFY(r.evaluations <= 50);
}

void MonotoneSolverTest::statuses_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("lowerBound");
    QTest::addColumn<double>("upperBound");
    QTest::addColumn<double>("tol");
    QTest::addColumn<int>("maxEvaluations");
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<qint32>("status");
    QTest::newRow("three points") << 0 << -3.0 << 3.0 << 1e-9 << 50 << 3 << qint32(kSearchInvalidCall);
    QTest::newRow("empty bounds") << 0 << 3.0 << 3.0 << 1e-9 << 50 << 7 << qint32(kSearchInvalidCall);
    QTest::newRow("tolerance 0") << 0 << -3.0 << 3.0 << 0.0 << 50 << 7 << qint32(kSearchInvalidCall);
    QTest::newRow("flat start") << 1 << -3.0 << 3.0 << 1e-9 << 50 << 7 << qint32(kSearchFlatStart);
    QTest::newRow("not monotone") << 2 << -3.0 << 3.0 << 1e-9 << 50 << 7 << qint32(kSearchNotMonotone);
    // A tolerance of 1e-300 is out of practical reach, which leaves the limit of 4 evaluations to
    // end the search.
    QTest::newRow("evaluations used up") << 0 << -3.0 << 3.0 << 1e-300 << 4 << 7 << qint32(kSearchTooManyEvaluations);
}

void MonotoneSolverTest::statuses()
{
    QFETCH(int, shape);
    QFETCH(double, lowerBound);
    QFETCH(double, upperBound);
    QFETCH(double, tol);
    QFETCH(int, maxEvaluations);
    QFETCH(int, maxPoints);
    QFETCH(qint32, status);
    int calls = 0;
    const MonotoneFunction f = [shape, &calls](double x, qint32 *) {
        ++calls;
        if (shape == 0)
            return x * x * x;
        if (shape == 1)
            return 4.0;                  // the same at both start points
        // The start points 0.5 and 0.7 give 0.125 and 0.343, and the root for 0.3 is about 0.669.
        // A straight line between them leads to about 0.661, inside the spike, where 5.0 exceeds
        // both ends and contradicts a rising function.
        return x > 0.6 && x < 0.69 ? 5.0 : x * x * x;   // a spike where the root is
    };
    const MonotoneSearchResult r = solveMonotone(0.3, f, lowerBound, upperBound, tol, maxEvaluations, maxPoints, 0.5, 0.7);
    QCOMPARE(r.status, status);
    // An invalid call reports 2 evaluations by convention; otherwise the reported count must match
    // the calls really made.
    QCOMPARE(r.evaluations, status == kSearchInvalidCall ? 2 : calls);
    QVERIFY(calls <= maxEvaluations);
}

void MonotoneSolverTest::functionStatusEndsTheSearch()
{
    int calls = 0;
    const MonotoneFunction f = [&calls](double x, qint32 *status) {
        if (++calls == 4)
            *status = 42;
        return x * x * x;
    };
    // The root is about 2.15 and the tolerance can't practically be met, so the search is still
    // running at the fourth call. A count of exactly 4 proves that the function isn't called again
    // after it sets a status.
    const MonotoneSearchResult r = solveMonotone(10, f, -100, 100, 1e-300, 50, 7, 0, 1);
    QCOMPARE(r.status, 42);
    QCOMPARE(calls, 4);
}

QTEST_APPLESS_MAIN(MonotoneSolverTest)
#include "tst_MonotoneSolver.moc"
