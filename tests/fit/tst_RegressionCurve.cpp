/*
 * Checks how a stored fit record is turned into the points of its curve. computeRegressionCurve()
 * reads kind, coefficients, order and the wanted point count from the record, builds an x grid
 * between two limits, and writes resultX, resultY and the count actually used back into it. The
 * tests cover the choice of grid, the bounds put on values from a document, and the replacement of
 * numbers that are not finite. The last one covers fitCurveValue(), which interpolates in such x
 * and y lists.
 */
#include "data/ColumnCurveFit.h"
#include "fit/CentredPolynomial.h"
#include "fit/FitCurveValue.h"
#include "fit/FitKinds.h"
#include "fit/RegressionCurve.h"
#include "fit/RegressionFits.h"

#include <QtTest>

#include <cmath>

// Both types are columns of grids_data(), and the declarations have to precede the first addColumn
// or QFETCH that uses them.
Q_DECLARE_METATYPE(QVector<double>)
Q_DECLARE_METATYPE(RegressionCurveFlags)

namespace {

// The count goes into resultsStamp, which computeRegressionCurve() takes as the number of points
// to produce and overwrites with the number it really used.
ColumnCurveFit record(int kind, double m0, double m1, int count)
{
    ColumnCurveFit fit(kind);
    fit.coefficients[0] = m0;
    fit.coefficients[1] = m1;
    fit.resultsStamp = count;
    return fit;
}

// Returns a bool instead of using QVERIFY itself, because that macro would only leave this helper
// and not the calling test. An expected 0 has a tolerance of 0 and must be met exactly.
bool sameValues(const QVector<double> &got, const QVector<double> &expected, double relative)
{
    if (got.size() != expected.size())
        return false;
    for (int i = 0; i < got.size(); ++i) {
        if (std::fabs(got[i] - expected[i]) > relative * std::fabs(expected[i]))
            return false;
    }
    return true;
}

// 17 significant digits tell any two different doubles apart, so a deviation in the last place
// shows in the failure message.
QString listed(const QVector<double> &v)
{
    QStringList s;
    for (double x : v)
        s << QString::number(x, 'g', 17);
    return s.join(QLatin1Char(' '));
}

} // namespace

class RegressionCurveTest : public QObject
{
    Q_OBJECT
private slots:
    void grids_data();
    void grids();
    void logarithmicFitAtOrBelowZero();
    void normalQuantileXInPercent();
    void documentValuesAreBounded();
    void nonFiniteValuesAreStoredAsErrorValue();
    void polynomialCurveFromTheCentredForm();
    void curveValueReadsTheCommonLength();
};

void RegressionCurveTest::grids_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("count");
    QTest::addColumn<RegressionCurveFlags>("flags");
    QTest::addColumn<QVector<double>>("x");

    const int lin = FitKind::Linear;
    const RegressionCurveFlags none;
    const double e = std::exp(1.0);
    // On a logarithmic scale neighbouring points have a constant ratio: (1000 / 1) to the power
    // 1/3 is 10.
    QTest::newRow("log10 1-1000") << lin << int(CurveScale::Log10) << 1.0 << 1000.0 << 4 << none
                                  << QVector<double>{1, 10, 100, 1000};
    QTest::newRow("ln 1-e^3") << lin << int(CurveScale::NaturalLog) << 1.0 << e * e * e << 4 << none
                              << QVector<double>{1, e, e * e, e * e * e};
    QTest::newRow("log2 0.5-8") << lin << int(CurveScale::Log2) << 0.5 << 8.0 << 5 << none
                                << QVector<double>{0.5, 1, 2, 4, 8};
    // A geometric grid is never shifted.
    QTest::newRow("log10 shift asked") << lin << int(CurveScale::Log10) << 1.0 << 100.0 << 3
                                       << RegressionCurveFlags(RegressionCurveFlag::ShiftGrid)
                                       << QVector<double>{1, 10, 100};
    QTest::newRow("linear") << lin << int(CurveScale::Linear) << -1.0 << 1.0 << 5 << none
                            << QVector<double>{-1, -0.5, 0, 0.5, 1};
    // The step is 10 / (6 - 1) = 2, and the shift moves every point up by one step, so the grid
    // ends at 12, beyond the upper limit.
    QTest::newRow("linear shifted") << lin << int(CurveScale::Linear) << 0.0 << 10.0 << 6
                                    << RegressionCurveFlags(RegressionCurveFlag::ShiftGrid)
                                    << QVector<double>{2, 4, 6, 8, 10, 12};
    // A logarithmic axis reaching 0 or below has no geometric grid.
    QTest::newRow("log10 from 0: linear") << lin << int(CurveScale::Log10) << 0.0 << 4.0 << 3 << none
                                          << QVector<double>{0, 2, 4};
    // A logarithmic fit shifts its linear grid when it starts at or below
    // 5.4210107e-20, and not above it.
    QTest::newRow("logarithmic from 0") << int(FitKind::Logarithmic) << int(CurveScale::Linear) << 0.0 << 3.0 << 4
                                        << none << QVector<double>{1, 2, 3, 4};
    // The start equals the floor and so still counts as too low. The step is 1 - floor, and
    // shifting by it gives 1 and about 2.
    QTest::newRow("logarithmic at the floor")
        << int(FitKind::Logarithmic) << int(CurveScale::Linear) << kLogarithmicGridFloor << 1.0 << 2 << none
        << QVector<double>{1.0, 1.0 + (1.0 - kLogarithmicGridFloor)};
    QTest::newRow("logarithmic above the floor")
        << int(FitKind::Logarithmic) << int(CurveScale::Linear) << 1e-19 << 1.0 << 2 << none
        << QVector<double>{1e-19, 1.0};
}

void RegressionCurveTest::grids()
{
    QFETCH(int, kind);
    QFETCH(int, scale);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, count);
    QFETCH(RegressionCurveFlags, flags);
    QFETCH(QVector<double>, x);
    ColumnCurveFit fit = record(kind, 1.5, 2.0, count);
    computeRegressionCurve(fit, a, b, scale, flags);
    // Only x is compared by value here; for y the number of points is enough. The tolerance leaves
    // room for rounding in the geometric grids.
    QVERIFY2(sameValues(fit.resultX, x, 1e-15), qPrintable(listed(fit.resultX)));
    QCOMPARE(fit.resultY.size(), count);
    QCOMPARE(fit.resultsStamp, count);
}

void RegressionCurveTest::logarithmicFitAtOrBelowZero()
{
    // The curve's limit at 0 from above: down for a rising curve, up for a
    // falling one, flat without a slope; never a number that is not finite.
    const struct { double m1; double atZero; } cases[] = {{2.0, -kFitErrorValue}, {-2.0, kFitErrorValue}, {0.0, 1.5}};
    for (const auto &c : cases) {
        ColumnCurveFit fit = record(FitKind::Logarithmic, 1.5, c.m1, 3);
        // The step is 20 / 2 = 10. Both the flag and the start below the floor ask for a shift,
        // yet it is applied once: 0, 10, 20 and not 10, 20, 30.
        computeRegressionCurve(fit, -10.0, 10.0, CurveScale::Linear, RegressionCurveFlag::ShiftGrid);
        QCOMPARE(fit.resultX, (QVector<double>{0, 10, 20}));
        QCOMPARE(fit.resultY.at(0), c.atZero);
        QCOMPARE(fit.resultY.at(1), 1.5 + c.m1);
        QVERIFY(std::fabs(fit.resultY.at(2) - (1.5 + c.m1 * std::log10(20.0))) < 1e-14);
    }
}

void RegressionCurveTest::normalQuantileXInPercent()
{
    ColumnCurveFit fit = record(FitKind::Linear, 10.0, 3.0, 3);
    // The grid is even in the quantile, -1.96, 0 and 1.96, and only the stored x is converted to
    // the percentage of the normal distribution below it. The first y is thus 10 - 3 * 1.96, about
    // 4.12, not a value computed from 2.5.
    computeRegressionCurve(fit, -1.959963984540054, 1.959963984540054, CurveScale::Linear,
                           RegressionCurveFlag::NormalQuantileX);
    QVERIFY2(sameValues(fit.resultX, {2.5, 50, 97.5}, 1e-13), qPrintable(listed(fit.resultX)));
    // y follows the quantile itself.
    QVERIFY(std::fabs(fit.resultY.at(0) - (10.0 - 3.0 * 1.959963984540054)) < 1e-13);
    QCOMPARE(fit.resultY.at(1), 10.0);
}

void RegressionCurveTest::documentValuesAreBounded()
{
    // Point counts below 2 are 2 (the grid divides by N - 1), above a
    // million a million.
    for (int count : {-5, 0, 1}) {
        ColumnCurveFit fit = record(FitKind::Linear, 0.0, 1.0, count);
        computeRegressionCurve(fit, 0.0, 1.0, CurveScale::Linear);
        QCOMPARE(fit.resultX, (QVector<double>{0, 1}));
        QCOMPARE(fit.resultsStamp, 2);
    }
    // The stamp is written back as well, so it agrees with the length of the lists after clamping.
    ColumnCurveFit many = record(FitKind::Linear, 0.0, 1.0, 5000000);
    computeRegressionCurve(many, 0.0, 1.0, CurveScale::Linear);
    QCOMPARE(many.resultX.size(), 1000000);
    QCOMPARE(many.resultsStamp, 1000000);

    // Coefficient vectors shorter than 11 read as zeros past their end; an
    // order outside 1-9 is clamped.
    ColumnCurveFit poly(FitKind::Polynomial);
    // Order 40 is clamped to 9 and the missing coefficients count as 0, which leaves 1 + 2x: 3 at
    // x = 1 and 5 at x = 2.
    poly.coefficients = {1.0, 2.0};
    poly.order = 40;
    poly.resultsStamp = 2;
    computeRegressionCurve(poly, 1.0, 2.0, CurveScale::Linear);
    QCOMPARE(poly.resultY, (QVector<double>{3, 5}));
    // Order 0 becomes 1, so the third coefficient is ignored. With it, x = 2 would give 17 instead
    // of 5.
    poly.coefficients = {1.0, 2.0, 3.0};
    poly.order = 0;
    computeRegressionCurve(poly, 1.0, 2.0, CurveScale::Linear);
    QCOMPARE(poly.resultY, (QVector<double>{3, 5}));
    ColumnCurveFit empty(FitKind::Exponential);
    // Without any coefficient the leading factor reads as 0, and so does the whole curve.
    empty.coefficients.clear();
    empty.resultsStamp = 2;
    computeRegressionCurve(empty, 1.0, 2.0, CurveScale::Linear);
    QCOMPARE(empty.resultY, (QVector<double>{0, 0}));
}

void RegressionCurveTest::nonFiniteValuesAreStoredAsErrorValue()
{
    // At x = 10 the exponent is 1000 * 10, far beyond the range of a double; at x = 0 the curve is
    // still exactly 1.
    ColumnCurveFit fit = record(FitKind::Exponential, 1.0, 1000.0, 2);
    computeRegressionCurve(fit, 0.0, 10.0, CurveScale::Linear);
    QCOMPARE(fit.resultY, (QVector<double>{1.0, kFitErrorValue}));
    // 2 / x is infinite at 0 and 2 at 1, so only the first point is replaced.
    ColumnCurveFit power = record(FitKind::Power, 2.0, -1.0, 2);
    computeRegressionCurve(power, 0.0, 1.0, CurveScale::Linear);
    QCOMPARE(power.resultY, (QVector<double>{kFitErrorValue, 2.0}));
    ColumnCurveFit nan = record(FitKind::Linear, 0.0, 1.0, 2);
    // A limit that is not a number would spread through the whole grid, so x has to be made finite
    // as well as y.
    computeRegressionCurve(nan, qQNaN(), 1.0, CurveScale::Linear);
    for (double v : nan.resultX + nan.resultY)
        QVERIFY(std::isfinite(v));
}

void RegressionCurveTest::polynomialCurveFromTheCentredForm()
{
    // Years: the raw coefficients of a cubic in x near 2000 cancel to
    // their last digits; the centred form keeps the curve.
    CentredPolynomial centred;
    // With this centre and half range the years 1990, 2005 and 2020 become -1, 0 and 1. The
    // expected values are then simple sums of the four coefficients: 358.5, 380 and 407.5.
    centred.center = 2005;
    centred.halfRange = 15;
    centred.order = 3;
    centred.a[0] = 380;
    centred.a[1] = 25;
    centred.a[2] = 3;
    centred.a[3] = -0.5;
    ColumnCurveFit fit(FitKind::Polynomial);
    fit.order = 3;
    // The record gets the raw form too, while the pointer passed below supplies the centred one
    // that the curve is to follow.
    centred.rawCoefficients(fit.coefficients.data());
    fit.resultsStamp = 3;
    computeRegressionCurve(fit, 1990, 2020, CurveScale::Linear, {}, &centred);
    QCOMPARE(fit.resultY, (QVector<double>{380 - 25 + 3 + 0.5, 380, 380 + 25 + 3 - 0.5}));
}

void RegressionCurveTest::curveValueReadsTheCommonLength()
{
    // fitCurveValue() returns true when it has no value to give, and then leaves the output alone;
    // the -1 makes that visible.
    double value = -1;
    // Three pairs are common, so the 99 is ignored, and 1.5 lies halfway between 10 and 20.
    QVERIFY(!fitCurveValue({0, 1, 2, 99}, {0, 10, 20}, 1.5, value));
    QCOMPARE(value, 15.0);
    // Beyond the common end it extrapolates the last common segment.
    QVERIFY(!fitCurveValue({0, 1, 2}, {0, 10, 20, 1000}, 3.0, value));
    // The last common segment rises by 10 per unit, so one unit past its end gives 20 + 10; the
    // surplus 1000 plays no part.
    QCOMPARE(value, 30.0);
    value = -1;
    QVERIFY(fitCurveValue({}, {1, 2}, 0.5, value));
    QCOMPARE(value, -1.0);
}

QTEST_APPLESS_MAIN(RegressionCurveTest)
#include "tst_RegressionCurve.moc"
