/*
 * Tests the regression fits at two levels: whole runs through runRegressionFit on a ColumnCurveFit
 * record, and the kernels beneath it (fitLine, fitLineThroughZero, fitPolynomial, fitCorrelation)
 * called directly. Reference values come from fixture files, which the helpers turn into points
 * and expected coefficients, or are worked out in the tests. Results are read from one coefficient
 * vector of 11 slots: M0 to M9 in slots 0 to 9, and R, or R squared on request, in slot 10. The
 * kernels report trouble through their return value, and several tests prefill the vector to show
 * that a failure wrote nothing.
 */
#include "data/ColumnCurveFit.h"
#include "fit/CentredPolynomial.h"
#include "fit/FitKinds.h"
#include "fit/RegressionFitRun.h"
#include "fit/RegressionFits.h"

#include "support/CoreTestMain.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(QVector<double>)

namespace {

// Correct significant digits of got against a true value (15 when equal).
double lre(double got, double truth)
{
    // Equality is settled first because a truth of 0 would otherwise divide 0 by 0. With a truth
    // of 0 and any other finite got, the ratio is infinite and the result minus infinity, which
    // fails whatever minimum the caller sets.
    if (got == truth)
        return 15.0;
    const double relative = std::fabs(got - truth) / std::fabs(truth);
    // The digits are the negative log10 of the relative error: 1.001 against 1 has an error of
    // 1e-3 and scores about 3. The cap keeps a tiny error from scoring above an exact match.
    return std::min(15.0, -std::log10(relative));
}

QVector<double> numbers(const QString &text)
{
    QVector<double> v;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &p : parts)
        v.append(p.toDouble());
    return v;
}

QVector<QPointF> pointsOf(const QVector<double> &x, const QVector<double> &y)
{
    QVector<QPointF> points;
    for (int i = 0; i < x.size(); ++i)
        points.append(QPointF(x[i], y[i]));
    return points;
}

// One NIST StRD linear regression file of fixtures/data/strd.
struct StrdSet
{
    int order = 1;
    bool intercept = true;
    QVector<double> certified;   // B0, B1, ...
    double rSquared = 0;         // 0 when not certified
    QVector<QPointF> points;
};

StrdSet readStrd(const QString &name)
{
    StrdSet set;
    QFile file(sourcePath(QStringLiteral("tests/fit/fixtures/data/strd/%1.dat").arg(name)));
    // A file that cannot be opened gives a set without points; nistCertifiedValues() checks for
    // that before it fits anything.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return set;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // The recognised headers also begin with '#', so they are matched before the last branch,
        // which drops other '#' lines and blank ones and takes the rest as data.
        if (line.startsWith(QLatin1String("# Order:")))
            set.order = line.section(QLatin1Char(':'), 1).toInt();
        else if (line.startsWith(QLatin1String("# Intercept:")))
            set.intercept = line.section(QLatin1Char(':'), 1).trimmed() == QLatin1String("yes");
        else if (line.startsWith(QLatin1String("# Certified B")))
            set.certified.append(line.section(QLatin1Char(':'), 1).toDouble());
        else if (line.startsWith(QLatin1String("# Certified R-squared:")))
            set.rSquared = line.section(QLatin1Char(':'), 1).toDouble();
        else if (!line.startsWith(QLatin1Char('#')) && !line.isEmpty()) {
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Data lines hold y first and x second, the reverse of QPointF, hence f.at(1) before
            // f.at(0).
            set.points.append(QPointF(f.at(1).toDouble(), f.at(0).toDouble()));
        }
    }
    return set;
}

RegressionFitRequest request(RegressionFitFlags flags = {}, int count = 100)
{
    RegressionFitRequest r;
    r.curvePointCount = count;
    r.flags = flags;
    return r;
}

// A record of a kind, computed from points with R squared shown.
ColumnCurveFit computed(int kind, int order, const QVector<QPointF> &points, RegressionFitFlags flags = {})
{
    ColumnCurveFit fit(kind);
    fit.order = order;
    runRegressionFit(fit, points, request(flags));
    return fit;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name plus _data
// beforehand to fill its rows, so the two names must stay paired.
class RegressionFitsTest : public QObject
{
    Q_OBJECT
private slots:
    void nistCertifiedValues_data();
    void nistCertifiedValues();
    void polynomialsFarFromZero_data();
    void polynomialsFarFromZero();
    void transformedFitsAgainstR_data();
    void transformedFitsAgainstR();
    void correlationInPlaceRestoresThePoints();
    void kernelFailuresLeaveTheCoefficients();
    void polynomialInterpolatesAndNeedsDistinctX();
    void transformationChecks_data();
    void transformationChecks();
    void runStatuses();
};

void RegressionFitsTest::nistCertifiedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimumLre");

    // Filip (order 10: 11 coefficients) and Longley (six predictors) are
    // beyond these fits, which have at most 10 coefficients in one x.
    QTest::newRow("Norris") << "Norris" << 12.0;
    QTest::newRow("NoInt1") << "NoInt1" << 14.0;
    QTest::newRow("NoInt2") << "NoInt2" << 14.0;
    QTest::newRow("Pontius") << "Pontius" << 11.0;
    QTest::newRow("Wampler1") << "Wampler1" << 8.0;
    QTest::newRow("Wampler2") << "Wampler2" << 11.0;
    QTest::newRow("Wampler3") << "Wampler3" << 8.0;
    QTest::newRow("Wampler4") << "Wampler4" << 8.0;
    QTest::newRow("Wampler5") << "Wampler5" << 7.0;
}

void RegressionFitsTest::nistCertifiedValues()
{
    QFETCH(QString, name);
    QFETCH(double, minimumLre);
    const StrdSet set = readStrd(name);
    QVERIFY(!set.points.isEmpty());

    const int kind = set.order == 1 ? FitKind::Linear : FitKind::Polynomial;
    RegressionFitFlags flags = RegressionFitFlag::ShowRSquared;
    if (!set.intercept)
        flags |= RegressionFitFlag::ForceThroughZero;
    ColumnCurveFit fit(kind);
    fit.order = set.order;
    QCOMPARE(runRegressionFit(fit, set.points, request(flags)), RegressionFitStatus::Computed);

    // certified is indexed by the power of x, so a file must list its B lines from B0 up, also for
    // a set without intercept; there B0 is skipped here and held to exactly 0 below.
    for (int k = set.intercept ? 0 : 1; k <= set.order; ++k) {
        const double digits = lre(fit.coefficients.at(k), set.certified.at(k));
        QVERIFY2(digits >= minimumLre, qPrintable(QStringLiteral("B%1 = %2 (certified %3): %4 digits")
                                                      .arg(k)
                                                      .arg(fit.coefficients.at(k), 0, 'g', 17)
                                                      .arg(set.certified.at(k), 0, 'g', 17)
                                                      .arg(digits, 0, 'f', 1)));
    }
    // ShowRSquared was set above, so slot 10 holds R squared here; without the flag it would be R
    // and could not match the certified value.
    if (set.intercept) {
        const double digits = lre(fit.coefficients.at(10), set.rSquared);
        QVERIFY2(digits >= 13.0, qPrintable(QStringLiteral("R squared %1 (certified %2): %3 digits")
                                                .arg(fit.coefficients.at(10), 0, 'g', 17)
                                                .arg(set.rSquared, 0, 'g', 17)
                                                .arg(digits, 0, 'f', 1)));
    } else {
        // QCOMPARE on doubles allows a relative error, which vanishes against 0.0, so these pass
        // on an exact zero only.
        QCOMPARE(fit.coefficients.at(0), 0.0);
        QCOMPARE(fit.coefficients.at(10), 0.0);   // a line through zero has no R
    }
}

void RegressionFitsTest::polynomialsFarFromZero_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<QVector<double>>("curveX");
    QTest::addColumn<QVector<double>>("curveY");

    const QStringList lines = QString::fromLatin1(fixtureBytes(QStringLiteral("fit"), QStringLiteral("exact_polynomials.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString name;
    int order = 0;
    QVector<double> x, y, m, cx, cy;
    // Ends the case being collected. The first 'case' line finds name empty, so no row is added
    // for it; clearing the vectors keeps one case's points out of the next. name and order are not
    // cleared, as the next 'case' line overwrites them.
    auto flush = [&] {
        if (!name.isEmpty())
            QTest::newRow(qPrintable(QStringLiteral("%1 order %2").arg(name).arg(order))) << order << x << y << m << cx << cy;
        x.clear(), y.clear(), m.clear(), cx.clear(), cy.clear();
    };
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.at(0) == QLatin1String("case")) {
            flush();
            name = f.at(1);
            order = f.at(2).toInt();
        } else if (f.at(0) == QLatin1String("point")) {
            x.append(f.at(1).toDouble());
            y.append(f.at(2).toDouble());
        } else if (f.at(0) == QLatin1String("coefficient")) {
            // The index in field 1 is not read: the coefficients must stand in the file in rising
            // order from M0.
            m.append(f.at(2).toDouble());
        } else if (f.at(0) == QLatin1String("curve")) {
            cx.append(f.at(1).toDouble());
            cy.append(f.at(2).toDouble());
        }
    }
    // No 'case' line follows the last case, so it has to be flushed here.
    flush();
}

void RegressionFitsTest::polynomialsFarFromZero()
{
    QFETCH(int, order);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(QVector<double>, coefficients);
    QFETCH(QVector<double>, curveX);
    QFETCH(QVector<double>, curveY);

    ColumnCurveFit fit(FitKind::Polynomial);
    fit.order = order;
    // For resultX to equal curveX the request must ask for as many points as the fixture lists,
    // spread between the smallest and the largest x.
    RegressionFitRequest r = request({}, curveX.size());
    r.curveStart = *std::min_element(x.cbegin(), x.cend());
    r.curveEnd = *std::max_element(x.cbegin(), x.cend());
    QCOMPARE(runRegressionFit(fit, pointsOf(x, y), r), RegressionFitStatus::Computed);

    for (int k = 0; k <= order; ++k) {
        const double digits = lre(fit.coefficients.at(k), coefficients.at(k));
        QVERIFY2(digits >= 10.0, qPrintable(QStringLiteral("M%1 = %2 (exact %3): %4 digits")
                                                .arg(k)
                                                .arg(fit.coefficients.at(k), 0, 'g', 17)
                                                .arg(coefficients.at(k), 0, 'g', 17)
                                                .arg(digits, 0, 'f', 1)));
    }
    // Slots above the order, up to 9, must be zero, so that the record can be read as a polynomial
    // of order 9 whatever its order. Slot 10 is left out because it holds R.
    for (int k = order + 1; k < 10; ++k)
        QCOMPARE(fit.coefficients.at(k), 0.0);
    QCOMPARE(fit.resultX, curveX);
    for (int i = 0; i < curveY.size(); ++i) {
        const double relative = std::fabs(fit.resultY.at(i) - curveY.at(i)) / std::fabs(curveY.at(i));
        QVERIFY2(relative <= 1e-10, qPrintable(QStringLiteral("curve at %1: %2, exact %3")
                                                   .arg(curveX.at(i), 0, 'g', 17)
                                                   .arg(fit.resultY.at(i), 0, 'g', 17)
                                                   .arg(curveY.at(i), 0, 'g', 17)));
    }
}

void RegressionFitsTest::transformedFitsAgainstR_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    QTest::addColumn<double>("m0");
    QTest::addColumn<double>("m1");
    QTest::addColumn<double>("r");

    QFile file(sourcePath(QStringLiteral("tests/fit/fixtures/data/regressions.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(';'));
        QCOMPARE(f.size(), 7);
        // cor() has no R for a constant y; the fit's rule gives 0.
        const double r = f.at(6) == QLatin1String("NA") ? 0.0 : f.at(6).toDouble();
        QTest::newRow(qPrintable(f.at(0))) << f.at(1).toInt() << numbers(f.at(2)) << numbers(f.at(3))
                                           << f.at(4).toDouble() << f.at(5).toDouble() << r;
    }
}

void RegressionFitsTest::transformedFitsAgainstR()
{
    QFETCH(int, kind);
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(double, m0);
    QFETCH(double, m1);
    QFETCH(double, r);

    const QVector<QPointF> points = pointsOf(x, y);
    ColumnCurveFit fit(kind);
    QCOMPARE(runRegressionFit(fit, points, request()), RegressionFitStatus::Computed);
    // The absolute part matters near 0: for an expected slope of 1e-17 the relative part is 1e-27,
    // which a rounding error would miss, while an added 1e-14 gives room.
    const auto close = [](double got, double expected, double absolute) {
        return std::fabs(got - expected) <= absolute + 1e-10 * std::fabs(expected);
    };
    QVERIFY2(close(fit.coefficients.at(0), m0, 0.0), qPrintable(QString::number(fit.coefficients.at(0), 'g', 17)));
    // A constant y gives a slope that R leaves a rounding away from 0.
    QVERIFY2(close(fit.coefficients.at(1), m1, 1e-14), qPrintable(QString::number(fit.coefficients.at(1), 'g', 17)));
    QVERIFY2(std::fabs(fit.coefficients.at(10) - r) <= 1e-12,
             qPrintable(QStringLiteral("R %1, cor() %2").arg(fit.coefficients.at(10), 0, 'g', 17).arg(r, 0, 'g', 17)));

    // R squared is R's square, whatever the sign of R.
    ColumnCurveFit squared(kind);
    runRegressionFit(squared, points, request(RegressionFitFlag::ShowRSquared));
    QVERIFY(std::fabs(squared.coefficients.at(10) - r * r) <= 1e-12);
}

void RegressionFitsTest::correlationInPlaceRestoresThePoints()
{
    // The kernels' own path: transform, fit the line, back to the model,
    // then R from the transformed points, which it turns back in place.
    const QVector<QPointF> original{{0.5, 3.1}, {1.0, 4.4}, {2.0, 9.1}, {3.5, 30.0}, {5.0, 88.5}, {6.0, 170.2}};
    for (int kind : {FitKind::Exponential, FitKind::Logarithmic, FitKind::Power}) {
        QVector<QPointF> points = original;
        QCOMPARE(transformRegressionPoints(points, kind), 0);
        QVector<double> c(11, 0.0);
        // The kernels return true on failure, so the negation asks for success.
        QVERIFY(!fitLine(points, c));
        finishTransformedCoefficients(c, kind);
        fitCorrelation(points, c, kind, 1, false);
        for (int i = 0; i < points.size(); ++i) {
            // Taking a logarithm and undoing it rounds more than once, so the points come back
            // close but not always identical; 1e-14 of the value is some 45 times the double
            // epsilon.
            QVERIFY(std::fabs(points[i].x() - original[i].x()) <= 1e-14 * original[i].x());
            QVERIFY(std::fabs(points[i].y() - original[i].y()) <= 1e-14 * original[i].y());
        }
        // The sequence run by hand must agree with runRegressionFit() on the same points. No flag
        // is passed, so slot 10 is R there, matching the false given to fitCorrelation().
        const ColumnCurveFit fit = computed(kind, 1, original);
        QVERIFY2(std::fabs(c.at(10) - fit.coefficients.at(10)) <= 1e-13, qPrintable(QString::number(kind)));
        QVERIFY(std::fabs(c.at(0) - fit.coefficients.at(0)) <= 1e-13 * std::fabs(c.at(0)));
    }
    // A constant y: R = 0, not +-1 as one-pass sums would make it.
    QVector<QPointF> flat{{1, 0.1}, {2, 0.1}, {3, 0.1}, {4, 0.1}};
    QVector<double> c(11, 0.0);
    QVERIFY(!fitLine(flat, c));
    fitCorrelation(flat, c, FitKind::Linear, 1, false);
    QCOMPARE(c.at(10), 0.0);
}

void RegressionFitsTest::kernelFailuresLeaveTheCoefficients()
{
    // Nines in the slots betray a write: the five failing calls share c, and one comparison after
    // them covers them together.
    const QVector<double> before{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    QVector<double> c = before;
    QVERIFY(fitLine({}, c));
    // Equal x whose mean is not exactly x: the test is on the values.
    QVERIFY(fitLine({{0.1, 1}, {0.1, 2}, {0.1, 4}}, c));
    QVERIFY(fitLineThroughZero({}, c));
    QVERIFY(fitLineThroughZero({{0, 1}, {0, 2}}, c));
    // Five points but only the x values 1 and 2: order 2 needs three distinct x, so the number of
    // points alone must not decide.
    QVERIFY(fitPolynomial({{1, 1}, {1, 2}, {2, 3}, {2, 4}, {1, 5}}, c, 2));
    QCOMPARE(c, before);

    // A short vector grows to 11; a line through zero has M0 = 0 and R = 0.
    QVector<double> shortVector{5};
    QVERIFY(!fitLineThroughZero({{1, 2}, {2, 4.2}, {3, 5.9}}, shortVector));
    QCOMPARE(shortVector.size(), 11);
    QCOMPARE(shortVector.at(0), 0.0);
    // The slope through zero is the sum of xy over the sum of x squared: 28.1 / 14, about 2.007.
    QCOMPARE(shortVector.at(1), (1 * 2.0 + 2 * 4.2 + 3 * 5.9) / (1 + 4 + 9.0));
    QCOMPARE(shortVector.at(10), 0.0);
}

void RegressionFitsTest::polynomialInterpolatesAndNeedsDistinctX()
{
    // Order k through k + 1 points interpolates them; k points fail.
    for (int order = 1; order <= 9; ++order) {
        QVector<QPointF> points;
        for (int i = 0; i <= order; ++i)
            points.append(QPointF(2000 + 3 * i, std::sin(i) * 10));
        // Sevens show what the fit touches: slots above the order are set to 0, and slot 10 stays
        // 7 because fitPolynomial() leaves R alone.
        QVector<double> c(11, 7.0);
        CentredPolynomial centred;
        // The fit is checked through the centred form, not through powers of x: near x = 2000 the
        // ninth power is about 5e29, and sums of such terms could not give values below 10 to
        // within 1e-11.
        QVERIFY(!fitPolynomial(points, c, order, &centred));
        for (const QPointF &p : points)
            QVERIFY2(std::fabs(centred.valueAt(p.x()) - p.y()) <= 1e-11, qPrintable(QString::number(order)));
        for (int k = order + 1; k < 10; ++k)
            QCOMPARE(c.at(k), 0.0);
        QCOMPARE(c.at(10), 7.0);
        points.removeLast();
        QVERIFY(fitPolynomial(points, c, order));
    }
    // An order beyond 9 is taken as 9: ten distinct x are enough.
    QVector<QPointF> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QPointF(i, i * i));
    QVector<double> c(11, 0.0);
    QVERIFY(!fitPolynomial(ten, c, 15));
    QVERIFY(std::fabs(c.at(2) - 1.0) < 1e-9);
    QVERIFY(!fitPolynomial(ten, c, -3));   // taken as 1
    // c is reused, so M2 falling from about 1 to 0 shows that the order 1 fit cleared the slot.
    QCOMPARE(c.at(2), 0.0);
}

void RegressionFitsTest::transformationChecks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // message is what transformRegressionPoints() must return, 0 when the point is accepted. The
    // rows follow from the logarithms taken: the exponential model needs y > 0, the logarithmic
    // one x > 0, the power model both.
    QTest::addColumn<int>("message");

    QTest::newRow("exponential y = 0") << int(FitKind::Exponential) << 1.0 << 0.0 << 135;
    QTest::newRow("exponential y < 0, x < 0 allowed") << int(FitKind::Exponential) << -1.0 << -2.0 << 135;
    QTest::newRow("exponential x < 0") << int(FitKind::Exponential) << -1.0 << 2.0 << 0;
    QTest::newRow("logarithmic x = 0") << int(FitKind::Logarithmic) << 0.0 << 2.0 << 136;
    QTest::newRow("logarithmic y < 0") << int(FitKind::Logarithmic) << 1.0 << -2.0 << 0;
    QTest::newRow("power x < 0") << int(FitKind::Power) << -1.0 << 2.0 << 137;
    QTest::newRow("power y = 0") << int(FitKind::Power) << 1.0 << 0.0 << 137;
    QTest::newRow("linear takes anything") << int(FitKind::Linear) << -1.0 << -1.0 << 0;
}

void RegressionFitsTest::transformationChecks()
{
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, message);
    // The tested point stands between two good ones: a conversion that stopped halfway would have
    // changed the first point already, and the comparison with original would show it.
    const QVector<QPointF> original{{2, 5}, {x, y}, {4, 3}};
    QVector<QPointF> points = original;
    QCOMPARE(transformRegressionPoints(points, kind), message);
    if (message) {
        QCOMPARE(points, original);
        ColumnCurveFit fit(kind);
        const ColumnCurveFit before = fit;
        int shown = 0;
        QCOMPARE(runRegressionFit(fit, original, request(), &shown), RegressionFitStatus::BadValues);
        QCOMPARE(shown, message);
        QVERIFY(fit == before);
    } else if (kind == FitKind::Exponential) {
        // Exponential points keep x and take the natural logarithm of y: (2, 5) becomes about (2,
        // 1.609).
        QCOMPARE(points[0], QPointF(2, std::log(5.0)));
    }
}

void RegressionFitsTest::runStatuses()
{
    // One point: the record stays as it was.
    ColumnCurveFit fit(FitKind::Linear);
    fit.coefficients[0] = 42;
    const ColumnCurveFit before = fit;
    QCOMPARE(runRegressionFit(fit, {{1, 1}}, request()), RegressionFitStatus::TooFewPoints);
    QVERIFY(fit == before);
    // Two points pass the count but share x = 1, so no line can be fitted: that is Failed, not
    // TooFewPoints.
    QCOMPARE(runRegressionFit(fit, {{1, 1}, {1, 2}}, request()), RegressionFitStatus::Failed);
    QVERIFY(fit == before);

    // A computed fit: its count, coefficients and curve.
    QCOMPARE(runRegressionFit(fit, {{0, 1}, {1, 3}, {2, 5}}, request({}, 5)), RegressionFitStatus::Computed);
    // resultsStamp takes the number of curve points asked for, 5 here, not the 3 data points,
    // which lie on y = 2x + 1.
    QCOMPARE(fit.resultsStamp, 5);
    QCOMPARE(fit.coefficients.size(), 11);
    QCOMPARE(fit.coefficients.at(0), 1.0);
    QCOMPARE(fit.coefficients.at(1), 2.0);
    QCOMPARE(fit.coefficients.at(10), 1.0);
    // Five points from 0 to 1 are 0.25 apart. The curve stops at 1 although the data reach x = 2:
    // its range comes from the request, not from the points.
    QCOMPARE(fit.resultX, (QVector<double>{0, 0.25, 0.5, 0.75, 1}));
    QCOMPARE(fit.resultY, (QVector<double>{1, 1.5, 2, 2.5, 3}));

    // R correlates observed with predicted values: a falling line has a
    // positive R too.
    const QVector<QPointF> falling{{0, 3}, {1, 2.1}, {2, 0.8}, {3, 0.2}};
    // The slope is -0.97 and the correlation of x with y about -0.991; R comes out as about
    // +0.991.
    const double r = computed(FitKind::Linear, 1, falling).coefficients.at(10);
    QVERIFY(r > 0.9);
    QCOMPARE(computed(FitKind::Linear, 1, falling, RegressionFitFlag::ShowRSquared).coefficients.at(10), r * r);
    // Kinds without a regression kernel are refused.
    ColumnCurveFit smooth(FitKind::Smooth);
    QCOMPARE(runRegressionFit(smooth, falling, request()), RegressionFitStatus::Failed);
}

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it, as the
// next line does.
ZP_CORE_TEST_MAIN(RegressionFitsTest)
#include "tst_RegressionFits.moc"
