/*
 * Checks the curves computed through data points, and the spline and Stineman routines under them,
 * against stored results from R, fractions worked by hand and properties such as monotonicity and
 * symmetry. Most tests go through the helper curve(): it fills an array with second derivatives or
 * slopes, puts the wanted number of points into the fit record and lets computeCurveFromPoints()
 * write the curve into resultX and resultY. The tests share no state, and the random data comes
 * from a fixed seed.
 */
#include "data/ColumnCurveFit.h"
#include "fit/CubicSpline.h"
#include "fit/CurveFromPoints.h"
#include "fit/FitKinds.h"
#include "fit/RegressionCurve.h"
#include "fit/RegressionFits.h"
#include "fit/StinemanInterpolation.h"

#include "support/FieldRows.h"

#include <QtTest>

#include <cmath>
#include <random>
#include <vector>

// Lets a vector of doubles be a column of the test tables, for addColumn() and QFETCH().
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The curve of a kind through the points, on a linear axis unless told.
ColumnCurveFit curve(int kind, const std::vector<double> &x, const std::vector<double> &y, int count, int window = 1,
                     int scale = CurveScale::Linear)
{
    const int n = int(x.size());
    std::vector<double> d(x.size());
    // The array d means different things by kind: second derivatives for the cubic spline, slopes
    // at the points for the others. kFitErrorValue in place of the end slopes asks for natural
    // ends, as the comparison with R needs; the clamped test passes real slopes there.
    if (kind == FitKind::CubicSpline)
        splineSecondDerivatives(x.data(), y.data(), n, kFitErrorValue, kFitErrorValue, d.data());
    else
        stinemanSlopes(x.data(), y.data(), n, d.data());
    ColumnCurveFit fit(kind);
    // The count goes in through resultsStamp and the count really used comes back in it, so a
    // request of 0 returns as 2.
    fit.resultsStamp = count;
    computeCurveFromPoints(fit, scale, x.data(), y.data(), d.data(), n, window);
    return fit;
}

// The largest absolute value, not the width of the range: -3 and 2 give 3. It scales the
// tolerances, because an error relative to each value could not be met where the curve passes near
// 0.
double span(const std::vector<double> &v)
{
    double s = 0.0;
    for (double a : v)
        s = std::max(s, std::fabs(a));
    return s;
}

} // namespace

class CurveFromPointsTest : public QObject
{
    Q_OBJECT
private slots:
    void splineAgainstR_data();
    void splineAgainstR();
    void clampedSplineReproducesACubic();
    void stinemanByHand_data();
    void stinemanByHand();
    void stinemanSlopesByHand();
    void stinemanKeepsMonotoneDataMonotone();
    void interpolateCurve();
    void smoothWithSmallCountIsTheInterpolant();
    void smoothWindowSums();
    void smoothOfSymmetricDataIsSymmetric();
    void geometricGridOnLogAxes();
    void documentValuesAreBounded();
    void nonFiniteValuesAreStoredAsErrorValue();
};

void CurveFromPointsTest::splineAgainstR_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::addColumn<std::vector<double>>("curveX");
    QTest::addColumn<std::vector<double>>("curveY");

    const QList<QStringList> rows = fieldRows(QStringLiteral("tests/fit/fixtures/data/spline.csv"));
    QVERIFY(!rows.isEmpty());
    for (const QStringList &f : rows) {
        // The fields are the name, the count, the points' x and y, and the curve's x and y.
        QCOMPARE(f.size(), 6);
        QTest::newRow(qPrintable(f.at(0))) << f.at(1).toInt() << fieldNumbers(f.at(2)) << fieldNumbers(f.at(3))
                                           << fieldNumbers(f.at(4)) << fieldNumbers(f.at(5));
    }
}

// R's spline(method = "natural") on the same grid.
void CurveFromPointsTest::splineAgainstR()
{
    QFETCH(int, count);
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    QFETCH(std::vector<double>, curveX);
    QFETCH(std::vector<double>, curveY);

    const ColumnCurveFit fit = curve(FitKind::CubicSpline, x, y, count);
    QCOMPARE(fit.resultsStamp, count);
    // The sizes are checked before the loop, which indexes the results up to count.
    QCOMPARE(fit.resultX.size(), count);
    QCOMPARE(fit.resultY.size(), count);
    const double xScale = span(x), yScale = span(y);
    for (int i = 0; i < count; ++i) {
        QVERIFY2(std::fabs(fit.resultX[i] - curveX[size_t(i)]) <= 1e-14 * xScale, qPrintable(QString::number(i)));
        if (std::fabs(fit.resultY[i] - curveY[size_t(i)]) > 1e-12 * yScale)
            QFAIL(qPrintable(QStringLiteral("point %1: %2, R %3").arg(i).arg(fit.resultY[i], 0, 'g', 17).arg(curveY[size_t(i)], 0, 'g', 17)));
    }
}

// With the true end slopes, the spline through points of a cubic is that
// cubic.
void CurveFromPointsTest::clampedSplineReproducesACubic()
{
    // Written out, 0.5 t^3 - t^2 - 2 t + 3, with slope 1.5 t^2 - 2 t - 2. At t = 2 they give -1
    // and 0.
    auto cubic = [](double t) { return ((0.5 * t - 1.0) * t - 2.0) * t + 3.0; };
    auto slope = [](double t) { return (1.5 * t - 2.0) * t - 2.0; };
    const std::vector<double> x{-3.0, -2.2, -0.5, 0.1, 1.7, 2.0, 4.4};
    std::vector<double> y;
    for (double t : x)
        y.push_back(cubic(t));
    std::vector<double> y2(x.size());
    // The true slopes at both ends are essential: natural ends would force the second derivative
    // to 0 there, where this cubic's is not, and the spline would leave the cubic.
    splineSecondDerivatives(x.data(), y.data(), int(x.size()), slope(x.front()), slope(x.back()), y2.data());
    for (double t = -3.0; t <= 4.4; t += 0.05)
        QVERIFY2(std::fabs(splineValue(x.data(), y.data(), y2.data(), int(x.size()), t) - cubic(t)) < 1e-12,
                 qPrintable(QString::number(t)));
}

void CurveFromPointsTest::stinemanByHand_data()
{
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("value");

    // A rise, a local maximum, a local minimum and a rise; slopes 11/3,
    // 1/3, 1/3, 11/3.
    const std::vector<double> x4{0, 1, 3, 4}, y4{0, 2, 1, 3};
    // Left of the data the first interval's formula goes on, not the end tangent, which would give
    // -11/3. The chord gives -2 and the tangents differ from it by d1 = -5/3 and d2 = 10/3, so the
    // value is -2 + d1 d2 (2 t - 0 - 1) / (d1 - d2) = -2 - 10/3 = -16/3.
    QTest::newRow("4: left of the data") << x4 << y4 << -1.0 << -16.0 / 3.0;
    // The chord gives 1 at t = 0.5 and both end tangents lie 5/6 above it, so the value is 1 + d1
    // d2 / (d1 + d2) = 1 + 5/12.
    QTest::newRow("4: d1 d2 > 0") << x4 << y4 << 0.5 << 17.0 / 12.0;
    // Halfway between two points the factor 2 t - x1 - x2 is 0, so only the chord's value 1.5 is
    // left.
    QTest::newRow("4: d1 d2 < 0, middle") << x4 << y4 << 2.0 << 1.5;
    // The chord gives 5/4, d1 = 5/4 and d2 = -5/12. The correction is d1 d2 (5 - 1 - 3) / ((d1 -
    // d2) * 2) = -5/32, where 2 is the interval's width.
    QTest::newRow("4: d1 d2 < 0") << x4 << y4 << 2.5 << 35.0 / 32.0;
    QTest::newRow("4: d1 d2 > 0, last") << x4 << y4 << 3.5 << 19.0 / 12.0;
    QTest::newRow("4: right of the data") << x4 << y4 << 5.0 << 25.0 / 3.0;
    QTest::newRow("4: at a point") << x4 << y4 << 3.0 << 1.0;
    // Slopes 7/9, 9/7, 1/3, 0, 0: the first end by the second rule, the
    // last with a flat end secant.
    const std::vector<double> x5{0, 1, 2, 4, 5}, y5{0, 1, 3, 2, 2};
    QTest::newRow("5: left of the data") << x5 << y5 << -0.5 << -11.0 / 34.0;
    QTest::newRow("5: d1 d2 > 0") << x5 << y5 << 0.5 << 7.0 / 16.0;
    QTest::newRow("5: d1 d2 < 0") << x5 << y5 << 1.5 << 2.0;
    QTest::newRow("5: d1 d2 < 0, falling") << x5 << y5 << 3.0 << 2.5;
    // Both tangents lie on the chord, so d1 and d2 are 0 and neither formula may be used: each
    // would divide 0 by 0.
    QTest::newRow("5: d1 d2 = 0, flat") << x5 << y5 << 4.5 << 2.0;
    QTest::newRow("5: right of the data") << x5 << y5 << 6.0 << 2.0;
    QTest::newRow("5: at a point") << x5 << y5 << 2.0 << 3.0;
    // A plateau between two rises.
    const std::vector<double> xp{0, 1, 2, 3}, yp{0, 3, 3, 4};
    // The slopes are 6 and 0. Both tangents lie 3/2 above the chord's 3/2, which adds 3/4.
    QTest::newRow("plateau: rise") << xp << yp << 0.5 << 9.0 / 4.0;
    QTest::newRow("plateau: flat") << xp << yp << 1.5 << 3.0;
    QTest::newRow("plateau: last rise") << xp << yp << 2.5 << 13.0 / 4.0;
}

void CurveFromPointsTest::stinemanByHand()
{
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    QFETCH(double, t);
    QFETCH(double, value);

    std::vector<double> s(x.size());
    stinemanSlopes(x.data(), y.data(), int(x.size()), s.data());
    const double got = stinemanValue(x.data(), y.data(), s.data(), int(x.size()), t);
    // The tolerance is about two rounding steps at 1, and does not shrink for values below 1.
    QVERIFY2(std::fabs(got - value) <= 4e-16 * std::max(1.0, std::fabs(value)),
             qPrintable(QString::number(got, 'g', 17)));
}

void CurveFromPointsTest::stinemanSlopesByHand()
{
    // An inner slope weighs the two steps beside it by each other's squared length. In the first
    // case the steps (1, 2) and (2, -1) both have squared length 5, so the slope at x = 1 is (2 *
    // 5 - 1 * 5) / (1 * 5 + 2 * 5) = 1/3. The end before it then gets twice its secant less that
    // slope, 4 - 1/3 = 11/3.
    const struct
    {
        // The points and the slope expected at each. Where the neighbour is steeper than the end
        // secant, the end gets a damped slope instead: in the second case the secant is 1 and the
        // neighbour 9/7, which gives 1 - (2/7) / (1 + 2/7) = 7/9.
        std::vector<double> x, y, s;
    } cases[] = {
        // A local extreme gets the middle formula's slope, not 0.
        {{0, 1, 3, 4}, {0, 2, 1, 3}, {11.0 / 3, 1.0 / 3, 1.0 / 3, 11.0 / 3}},
        // Beside the flat last step the circle's -1/7 becomes 0.
        {{0, 1, 2, 4, 5}, {0, 1, 3, 2, 2}, {7.0 / 9, 9.0 / 7, 1.0 / 3, 0, 0}},
        // A plateau between rises stays flat: its circle slopes 3/11 and
        // 1/3 become 0.
        {{0, 1, 2, 3}, {0, 3, 3, 4}, {6, 0, 0, 2}},
        // y varying little against x: the circle's slope 100.21/120.01 is
        // held to three times the flatter secant.
        {{0, 10, 11}, {0, 0.1, 1.1}, {1.0 / 300, 0.03, 1.97}},
        // Flat data: every rule gives 0.
        {{0, 1, 2}, {4, 4, 4}, {0, 0, 0}},
        // A falling end whose next slope falls less: 2 d - s.
        {{0, 1, 2}, {3, 1, 0}, {-19.0 / 7, -9.0 / 7, -7.0 / 9}},
        // Two points: the secant at both.
        {{1, 3}, {2, 7}, {2.5, 2.5}},
    };
    for (const auto &c : cases) {
        std::vector<double> s(c.x.size());
        stinemanSlopes(c.x.data(), c.y.data(), int(c.x.size()), s.data());
        for (size_t i = 0; i < s.size(); ++i)
            QVERIFY2(std::fabs(s[i] - c.s[i]) <= 1e-15 * std::max(1.0, std::fabs(c.s[i])),
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(s[i], 0, 'g', 17)));
    }
}

void CurveFromPointsTest::stinemanKeepsMonotoneDataMonotone()
{
    // The fixed seed makes a failing set come up again in the next run.
    std::mt19937_64 rng(94);
    std::uniform_int_distribution<int> count(3, 12);
    std::exponential_distribution<double> gap(1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int set = 0; set < 10000; ++set) {
        const int n = count(rng);
        // Even sets rise and odd sets fall, and the y scale runs from 0.001 to 1000.
        const double direction = set % 2 ? -1.0 : 1.0;
        const double yScale = std::pow(10.0, unit(rng) * 6.0 - 3.0);
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        x[0] = unit(rng) * 10.0 - 5.0;
        y[0] = unit(rng) * yScale;
        for (int i = 1; i < n; ++i) {
            // The added 0.01 keeps x strictly increasing even when the random gap is close to 0; a
            // zero width would break the secants.
            x[size_t(i)] = x[size_t(i - 1)] + 0.01 + gap(rng);
            // Some steps flat, some nearly flat, some steep.
            const double kind = unit(rng);
            // About 15 in 100 steps are flat and another 15 at most a millionth of the scale. The
            // rest are products of two random values, which mixes small steps with large ones.
            const double step = (kind < 0.15 ? 0.0 : kind < 0.3 ? 1e-6 * unit(rng) : gap(rng) * gap(rng)) * yScale;
            y[size_t(i)] = y[size_t(i - 1)] + direction * step;
        }
        std::vector<double> s(static_cast<size_t>(n));
        stinemanSlopes(x.data(), y.data(), n, s.data());
        // Allows for rounding. In monotone data no y is larger in size than the larger of the two
        // ends, so their sum is a fair scale for the whole set.
        const double tolerance = 1e-12 * (std::fabs(y.front()) + std::fabs(y.back()));
        // Kept across intervals, so a step back at a data point is caught as well as one inside an
        // interval.
        double previous = y[0];
        for (int i = 0; i + 1 < n; ++i) {
            for (int k = 1; k <= 16; ++k) {
                const double t = x[size_t(i)] + (x[size_t(i + 1)] - x[size_t(i)]) * k / 16.0;
                const double v = stinemanValue(x.data(), y.data(), s.data(), n, t);
                // Multiplying by the direction lets one test serve rising and falling data. Equal
                // values pass, as flat steps need.
                if (direction * (v - previous) < -tolerance)
                {
                    QString d;
                    for (int k2 = 0; k2 < n; ++k2)
                        d += QStringLiteral("(%1 %2 %3) ").arg(x[k2], 0, 'g', 17).arg(y[k2], 0, 'g', 17).arg(s[k2], 0, 'g', 17);
                    QFAIL(qPrintable(QStringLiteral("set %1, interval %2, t %3 v %4 prev %5: %6").arg(set).arg(i).arg(t, 0, 'g', 17).arg(v, 0, 'g', 17).arg(previous, 0, 'g', 17).arg(d)));
                }
                previous = v;
            }
        }
    }
}

void CurveFromPointsTest::interpolateCurve()
{
    const std::vector<double> x{0, 1, 2, 4, 5}, y{0, 1, 3, 2, 2};
    const ColumnCurveFit fit = curve(FitKind::Interpolate, x, y, 11);
    std::vector<double> s(5);
    stinemanSlopes(x.data(), y.data(), 5, s.data());
    QCOMPARE(fit.resultsStamp, 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(fit.resultX[i], i * 0.5);
        QCOMPARE(fit.resultY[i], stinemanValue(x.data(), y.data(), s.data(), 5, i * 0.5));
    }
    // The curve passes through the points on the grid.
    QCOMPARE(fit.resultY[4], 3.0);
    // The grid step is 0.5, so index 4 is x = 2 and index 8 is x = 4, both of them data points.
    QCOMPARE(fit.resultY[8], 2.0);
}

void CurveFromPointsTest::smoothWithSmallCountIsTheInterpolant()
{
    const std::vector<double> x{-2, -0.5, 1, 1.5, 4, 7}, y{3, -1, 2, 2.5, 0, 6};
    for (int count : {2, 7, 19}) {
        QCOMPARE(smoothWindowFor(count), 1);
        const ColumnCurveFit smooth = curve(FitKind::Smooth, x, y, count, smoothWindowFor(count));
        const ColumnCurveFit interpolate = curve(FitKind::Interpolate, x, y, count);
        QCOMPARE(smooth.resultX, interpolate.resultX);
        QCOMPARE(smooth.resultY, interpolate.resultY);
    }
    // The window is a tenth of the count, rounded down and held between 1 and 500. That is why the
    // counts up to 19 above do not smooth at all.
    QCOMPARE(smoothWindowFor(20), 2);
    QCOMPARE(smoothWindowFor(4999), 499);
    QCOMPARE(smoothWindowFor(1000000), 500);
}

// Each point against the weighted sum written out from its definition:
// weights q^|k| over the m samples on each side, the point itself once in
// each pass, divided by 2 (1 - q^m) / (1 - q).
void CurveFromPointsTest::smoothWindowSums()
{
    const std::vector<double> x{0, 1.5, 2, 3.5, 6, 6.5, 9, 10};
    const std::vector<double> y{1, 4, -2, 3, 3.5, 0, 5, 2};
    const int count = 60, window = 6;
    const ColumnCurveFit smooth = curve(FitKind::Smooth, x, y, count, window);
    const ColumnCurveFit plain = curve(FitKind::Interpolate, x, y, count);
    const QVector<double> &v = plain.resultY;
    // Chosen so that q^window is 0.1: the weight falls to a tenth over one window. For 6 samples q
    // is about 0.68.
    const double q = std::pow(10.0, -1.0 / window);
    QCOMPARE(smooth.resultX, plain.resultX);
    for (int i = 0; i < count; ++i) {
        // Near an end the window shrinks on both sides alike, which keeps i - k and i + k inside
        // the curve: i = 0 gives m = 1, and i = 5 gives the full 6. At the other end i = 54 still
        // has 6 and i = 59 has 1.
        const int m = i < window ? i + 1 : i >= count - window ? count - i : window;
        double sum = 2.0 * v[i];
        for (int k = 1; k < m; ++k)
            sum += std::pow(q, k) * (v[i - k] + v[i + k]);
        // The divisor is the sum of all the weights, so constant data would stay constant.
        const double expected = sum / (2.0 * (1.0 - std::pow(q, m)) / (1.0 - q));
        QVERIFY2(std::fabs(smooth.resultY[i] - expected) <= 1e-14 * 6.0, qPrintable(QString::number(i)));
    }
    // The ends: a truncated window of one point keeps the value; the next
    // averages over one neighbour on each side.
    QCOMPARE(smooth.resultY[0], v[0]);
    QCOMPARE(smooth.resultY[count - 1], v[count - 1]);
    // With m = 2 the divisor 2 (1 - q^2) / (1 - q) comes down to 2 (1 + q).
    QVERIFY(std::fabs(smooth.resultY[1] - (2 * v[1] + q * (v[0] + v[2])) / (2 * (1 + q))) < 1e-14 * 6.0);
    QVERIFY(std::fabs(smooth.resultY[count - 2] - (2 * v[count - 2] + q * (v[count - 1] + v[count - 3])) / (2 * (1 + q)))
            < 1e-14 * 6.0);
}

void CurveFromPointsTest::smoothOfSymmetricDataIsSymmetric()
{
    // The points mirror each other about 0, so curve points i and count - 1 - i lie at opposite x
    // and must have equal y. A smoothing that leaned towards one direction of travel would fail
    // here.
    const std::vector<double> x{-9, -7.5, -4, -1, 0, 1, 4, 7.5, 9};
    const std::vector<double> y{2, 5, -1, 3, 8, 3, -1, 5, 2};
    for (int count : {101, 200, 1000}) {
        const ColumnCurveFit fit = curve(FitKind::Smooth, x, y, count, smoothWindowFor(count));
        for (int i = 0; i < count; ++i) {
            QVERIFY(std::fabs(fit.resultX[i] + fit.resultX[count - 1 - i]) < 1e-13);
            QVERIFY2(std::fabs(fit.resultY[i] - fit.resultY[count - 1 - i]) < 1e-12, qPrintable(QString::number(i)));
        }
    }
}

// The grid of the axis scale spans the data exactly, without a shift.
void CurveFromPointsTest::geometricGridOnLogAxes()
{
    // Going from 1 to 100 in 5 points multiplies x by the square root of 10 each time, whatever
    // the base of the logarithm, so one list of expected values serves all three scales.
    const std::vector<double> x{1, 3, 10, 40, 100}, y{1, 2, 0, 5, 4};
    for (int scale : {int(CurveScale::Log10), int(CurveScale::NaturalLog), int(CurveScale::Log2)}) {
        for (int kind : {int(FitKind::CubicSpline), int(FitKind::Interpolate), int(FitKind::Smooth)}) {
            const ColumnCurveFit fit = curve(kind, x, y, 5, 1, scale);
            const QVector<double> expected{1, std::sqrt(10.0), 10, std::sqrt(1000.0), 100};
            for (int i = 0; i < 5; ++i)
                QVERIFY(std::fabs(fit.resultX[i] - expected[i]) <= 1e-13 * expected[i]);
            QCOMPARE(fit.resultY[0], 1.0);
            // Point 2 is x = 10, where y is 0, so the check is absolute: a relative one would
            // allow no rounding at all.
            QVERIFY(std::fabs(fit.resultY[2]) < 1e-13);
        }
    }
    // A linear axis, or a log axis over data reaching 0: linear, from the
    // first point.
    const std::vector<double> x0{0, 1, 2}, y0{1, 2, 3};
    const ColumnCurveFit fit = curve(FitKind::Interpolate, x0, y0, 5, 1, CurveScale::Log10);
    QCOMPARE(fit.resultX, (QVector<double>{0, 0.5, 1, 1.5, 2}));
}

void CurveFromPointsTest::documentValuesAreBounded()
{
    const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 0, 1};
    for (int stamp : {0, 1, -40})
        QCOMPARE(curve(FitKind::Interpolate, x, y, stamp).resultsStamp, 2);
    QCOMPARE(curve(FitKind::CubicSpline, x, y, 2000000000).resultY.size(), 1000000);
    // Windows out of range: none smooths less than a point, and none
    // reaches past half the curve.
    const ColumnCurveFit plain = curve(FitKind::Interpolate, x, y, 40);
    // Windows of 0 and -9 act as 1, and 1000 acts as 20, half of the 40 points.
    QCOMPARE(curve(FitKind::Smooth, x, y, 40, 0).resultY, plain.resultY);
    QCOMPARE(curve(FitKind::Smooth, x, y, 40, -9).resultY, plain.resultY);
    QCOMPARE(curve(FitKind::Smooth, x, y, 40, 1000).resultY, curve(FitKind::Smooth, x, y, 40, 20).resultY);
    // Other kinds, and no point, leave the record alone.
    for (int kind : {int(FitKind::Linear), int(FitKind::Weighted), int(FitKind::Unassigned), 12}) {
        // Here y also fills the place of the slopes, as nothing may be computed from them. The
        // count of 7 must survive and the curve stay empty.
        ColumnCurveFit fit(kind);
        fit.resultsStamp = 7;
        computeCurveFromPoints(fit, CurveScale::Linear, x.data(), y.data(), y.data(), 4, 1);
        QCOMPARE(fit.resultsStamp, 7);
        QVERIFY(fit.resultX.isEmpty());
    }
    ColumnCurveFit none(FitKind::Interpolate);
    computeCurveFromPoints(none, CurveScale::Linear, x.data(), y.data(), y.data(), 0, 1);
    QVERIFY(none.resultY.isEmpty());
    // One point: a flat curve.
    const ColumnCurveFit one = curve(FitKind::CubicSpline, {2.0}, {5.0}, 3);
    // A single point has no secant or interval, so the spline setup inside curve() has to cope
    // with n = 1 as well.
    QCOMPARE(one.resultY, (QVector<double>{5, 5, 5}));
}

void CurveFromPointsTest::nonFiniteValuesAreStoredAsErrorValue()
{
    // Neighbouring values such as 1.7e308 and -1.7e308 are 3.4e308 apart, beyond the largest
    // double of about 1.8e308, so their difference overflows to infinity.
    const std::vector<double> x{0, 1, 2, 3, 4}, y{0, 1.7e308, -1.7e308, 1.7e308, -1e308};
    for (int kind : {int(FitKind::CubicSpline), int(FitKind::Interpolate), int(FitKind::Smooth)}) {
        const ColumnCurveFit fit = curve(kind, x, y, 101, 10);
        // At least one error value must turn up. Without that, a curve that never overflowed would
        // pass the finite check and prove nothing.
        bool errorValue = false;
        for (int i = 0; i < fit.resultY.size(); ++i) {
            QVERIFY(std::isfinite(fit.resultY[i]));
            errorValue = errorValue || fit.resultY[i] == kFitErrorValue;
        }
        QVERIFY(errorValue);
    }
}

QTEST_GUILESS_MAIN(CurveFromPointsTest)
#include "tst_CurveFromPoints.moc"
