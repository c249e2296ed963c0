/*
 * Checks a linear equation solver that factors a matrix once and then solves for one right-hand
 * side after another. decompose() returns true for a singular matrix or a size it does not accept;
 * after a false, solve() works from the factors kept in the object, and pivotRow() tells which
 * original row was chosen at each step. The order is therefore decompose() first, then any number
 * of solve() calls with the same n.
 */
#include "fit/LinearSolver.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(QVector<double>)

class LinearSolverTest : public QObject
{
    Q_OBJECT
private slots:
    void singularity_data();
    void singularity();
    void pivotOrder_data();
    void pivotOrder();
    void oneFactorizationSolvesSeveralRightHandSides();
    void oneByOne();
};

void LinearSolverTest::singularity_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<double>>("matrix");
    QTest::addColumn<bool>("singular");

    QTest::newRow("zero row: the scale step") << 3 << QVector<double>{1, 2, 3, 0, 0, 0, 4, 5, 7} << true;
    // Both later rows are multiples of the first: after the first column
    // every candidate of the second is 0.
    QTest::newRow("multiples: the column step") << 3 << QVector<double>{1, 2, 3, 2, 4, 6, 3, 6, 9} << true;
    // The third row is the sum of the other two: only the last diagonal
    // element comes out 0.
    QTest::newRow("sum of rows: the last diagonal") << 3 << QVector<double>{1, 2, 3, 4, 5, 6, 5, 7, 9} << true;
    // The scaled pivots 1/2 and 2/4 are equal, so row 0 stays, and elimination leaves 4 - 2 * 2 =
    // 0 exactly.
    QTest::newRow("2 x 2 multiple: the last diagonal") << 2 << QVector<double>{1, 2, 2, 4} << true;
    QTest::newRow("regular") << 3 << QVector<double>{2, 1, 1, 1, 3, 2, 1, 0, 0} << false;
    // Elimination leaves a last diagonal of about 1e-15, which still counts as regular: a
    // tolerance of that size in decompose() would break this row.
    QTest::newRow("nearly singular is not singular") << 2 << QVector<double>{1, 1, 1, 1 + 1e-15} << false;
    QTest::newRow("n = 0") << 0 << QVector<double>{1} << true;
    QTest::newRow("n = 17") << 17 << QVector<double>(17 * 17, 1.0) << true;
}

void LinearSolverTest::singularity()
{
    QFETCH(int, n);
    QFETCH(QVector<double>, matrix);
    QFETCH(bool, singular);
    const QVector<double> before = matrix;
    LinearSolver solver;
    QCOMPARE(solver.decompose(matrix.constData(), n), singular);
    QCOMPARE(matrix, before);
}

void LinearSolverTest::pivotOrder_data()
{
    QTest::addColumn<QVector<double>>("matrix");
    QTest::addColumn<int>("firstPivotRow");

    // Row 0 scaled: 2/2, row 1: 4/4; equal, so the earlier row stays.
    QTest::newRow("equal scaled pivots, first wins") << QVector<double>{2, 1, 4, 3} << 0;
    // Magnitudes are compared, 1/1 against 4/4. With the sign kept, -1 would lose to row 1.
    QTest::newRow("equal scaled pivots, negative") << QVector<double>{-1, 1, 4, 3} << 0;
    // Row 0 scaled: 1/2, row 1: 3/3; strictly larger replaces.
    QTest::newRow("larger scaled pivot wins") << QVector<double>{1, 2, 3, 1} << 1;
    // Unscaled, row 1 would win (10 > 1); scaled, row 0 does (1 > 10/1000).
    QTest::newRow("scaling decides") << QVector<double>{1, 1, 10, 1000} << 0;
}

// The right-hand side is made of the row sums, so the solution is (1, 1) for each matrix: {2, 1,
// 4, 3} gives b = (3, 7).
void LinearSolverTest::pivotOrder()
{
    QFETCH(QVector<double>, matrix);
    QFETCH(int, firstPivotRow);
    LinearSolver solver;
    QVERIFY(!solver.decompose(matrix.constData(), 2));
    QCOMPARE(solver.pivotRow(0), firstPivotRow);
    QCOMPARE(solver.pivotRow(1), 1 - firstPivotRow);
    // Whatever the order, the solution is the same.
    const double b[2] = {matrix[0] + matrix[1], matrix[2] + matrix[3]};
    double x[2] = {};
    solver.solve(x, b, 2);
    QVERIFY(std::fabs(x[0] - 1.0) < 1e-13);
    QVERIFY(std::fabs(x[1] - 1.0) < 1e-13);
}

void LinearSolverTest::oneFactorizationSolvesSeveralRightHandSides()
{
    const int n = 4;
    const double a[n * n] = {4, -2, 1, 3, 3, 6, -4, 2, 2, 1, 8, -5, 1, 3, -2, 9};
    const double solutions[3][n] = {{1, 2, 3, 4}, {-0.5, 0.25, 1e3, -7}, {0, 0, 0, 1}};
    LinearSolver solver;
    QVERIFY(!solver.decompose(a, n));
    // Each right-hand side is computed as a * expected, so the solution is known in advance; the
    // first element for {1, 2, 3, 4} is 4 - 4 + 3 + 12 = 15.
    for (const auto &expected : solutions) {
        double b[n] = {};
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                b[r] += a[r * n + c] * expected[c];
        const QVector<double> bBefore(b, b + n);
        double x[n] = {};
        solver.solve(x, b, n);
        QCOMPARE(QVector<double>(b, b + n), bBefore);
        // The 1 + |expected| makes the limit absolute near 0 and relative for large values: 1e-13
        // for 0, about 1e-10 for 1e3.
        for (int c = 0; c < n; ++c)
            QVERIFY2(std::fabs(x[c] - expected[c]) <= 1e-13 * (1 + std::fabs(expected[c])),
                     qPrintable(QStringLiteral("x[%1] = %2, expected %3").arg(c).arg(x[c], 0, 'g', 17).arg(expected[c])));
    }
}

void LinearSolverTest::oneByOne()
{
    LinearSolver solver;
    const double zero = 0.0;
    QVERIFY(solver.decompose(&zero, 1));
    const double four = 4.0, eight = 8.0;
    // The same object is used again after a singular matrix, so that result must not stick.
    QVERIFY(!solver.decompose(&four, 1));
    double x = 0.0;
    solver.solve(&x, &eight, 1);
    QCOMPARE(x, 2.0);
}

QTEST_APPLESS_MAIN(LinearSolverTest)
#include "tst_LinearSolver.moc"
