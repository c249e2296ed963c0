/*
 * Checks the gamma family, the incomplete beta and gamma integrals, the error functions, the
 * factorials and the mean and variance against the C library, tables of R values and numbers
 * worked out by hand. Most functions under test report trouble through a 16-bit word passed by
 * pointer, so the tests look at the word as well as the value. The grid test gets only ranges and
 * tolerances from its table and computes in the test body, while the edge cases are computed as
 * their table is built and merely judged afterwards.
 */
#include "stats/BetaDistribution.h"
#include "stats/ChebyshevSeries.h"
#include "stats/GammaDistribution.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"

#include "RReferences.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

class SpecialFunctionsTest : public QObject
{
    Q_OBJECT
private slots:
    void seriesTermCounts();
    void gammaFamilyAgainstTheCLibrary_data();
    void gammaFamilyAgainstTheCLibrary();
    void edgeCases_data();
    void edgeCases();
    void incompleteIntegralsAgainstR();
    void errorFunctions();
    void factorialTable();
    void meanAndVariance();
};

// The series stop where their remaining coefficients no longer matter:
// 22 of the 42 gamma terms, 5 of the 15 Stirling terms.
void SpecialFunctionsTest::seriesTermCounts()
{
    QCOMPARE(chebyshevTermCount(kGammaChebyshevSeries, 42, std::numeric_limits<double>::epsilon() / 20), 22);
    QCOMPARE(chebyshevTermCount(kStirlingChebyshevSeries, 15, std::ldexp(1.0, -53)), 5);
    quint16 err = 0;
    QCOMPARE(chebyshevEval(0.3, kGammaChebyshevSeries, 0, &err), kStatMissing);
    QCOMPARE(err, quint16(1));
    // Cleared again, or the 1 left by the call before would satisfy the next check by itself.
    err = 0;
    QCOMPARE(chebyshevEval(1.2, kGammaChebyshevSeries, 22, &err), kStatMissing);
    QCOMPARE(err, quint16(1));
    err = 0;
    // T0/2 + T1 at x: only half the first coefficient counts.
    const double c[2] = {4.0, 3.0};
    QCOMPARE(chebyshevEval(0.5, c, 2, &err), 2.0 + 1.5);
    QCOMPARE(err, quint16(0));
}

// Over a grid against the C library, each within what its formula keeps:
// Gamma above 10 is exp of a sum near 700, which costs up to ~1e-13.
void SpecialFunctionsTest::gammaFamilyAgainstTheCLibrary_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("gamma (0, 10]") << "gamma" << 0.013 << 10.0 << 0.0371 << 4e-15;
    // The range ends at 171 because Gamma(171) = 170!, about 7.3e306, still fits a double, while
    // Gamma(172), about 1.2e309, does not.
    QTest::newRow("gamma (10, 171]") << "gamma" << 10.01 << 171.0 << 0.731 << 1e-12;
    // Gamma has poles at 0 and the negative whole numbers. From -9.97 in steps of 0.0517 the grid
    // passes between them, as do the other negative rows; a new start or step must keep that.
    QTest::newRow("gamma negative") << "gamma" << -9.97 << -0.01 << 0.0517 << 4e-15;
    QTest::newRow("gamma below -10") << "gamma" << -40.3 << -10.1 << 0.613 << 1e-12;
    // The first points are 0.013 and 7.323, so the grid skips the zeros of log Gamma at 1 and 2,
    // where a relative tolerance gets very tight.
    QTest::newRow("log gamma") << "lgamma" << 0.013 << 3e4 << 7.31 << 2e-15;
    QTest::newRow("log gamma negative") << "lgamma" << -60.3 << -0.01 << 0.613 << 1e-13;
    // Starts at -0.999 and no nearer to -1, since very near -1 the word is set and the grid
    // demands a clear one.
    QTest::newRow("log(1 + x)") << "log1p" << -0.999 << 3.0 << 0.00123 << 4e-16;
    QTest::newRow("log beta") << "lbeta" << 0.05 << 40.0 << 0.317 << 1e-13;
}

void SpecialFunctionsTest::gammaFamilyAgainstTheCLibrary()
{
    QFETCH(QString, function);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, step);
    QFETCH(double, tolerance);
    for (double x = from; x <= to; x += step) {
        quint16 err = 0;
        double got, expected;
        if (function == QLatin1String("gamma")) {
            got = gammaFunction(x, &err);
            expected = std::tgamma(x);
        } else if (function == QLatin1String("lgamma")) {
            got = logGamma(x, &err);
            // std::lgamma gives log |Gamma|, so for negative x logGamma is held to the logarithm
            // of the absolute value.
            expected = std::lgamma(x);
        } else if (function == QLatin1String("log1p")) {
            got = logOnePlus(x, &err);
            expected = std::log1p(x);
        } else {
            // log B(x, y) against its gamma form at a second argument.
            const double y = 41.0 - x;
            // x + y stays 41, and x up to 40 leaves y at 1 or more, so both arguments are
            // positive.
            got = logBeta(x, y, &err);
            expected = std::lgamma(x) + std::lgamma(y) - std::lgamma(x + y);
        }
        QVERIFY2(err == 0 && closeTo(got, expected, tolerance, tolerance * 1e-3),
                 qPrintable(QStringLiteral("%1(%2) = %3, expected %4")
                                .arg(function)
                                .arg(x, 0, 'g', 17)
                                .arg(got, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
    }
}

void SpecialFunctionsTest::edgeCases_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("errorSet");
    QTest::addColumn<bool>("errorExpected");

    // Runs the call at once with a fresh word and stores the outcome. Only whether the word is
    // nonzero is kept, not its value.
    auto row = [](const char *name, double expected, bool errorExpected, auto &&call) {
        quint16 err = 0;
        const double got = call(&err);
        QTest::newRow(name) << got << expected << (err != 0) << errorExpected;
    };
    const double M = kStatMissing;

    row("log(1 + 0)", 0.0, false, [](quint16 *e) { return logOnePlus(0, e); });
    // The logarithm of 0 gives the negated missing value, while an argument below -1 gives the
    // plain one; the word is set for both.
    row("log(1 + -1)", -M, true, [](quint16 *e) { return logOnePlus(-1, e); });
    row("log(1 + -2)", M, true, [](quint16 *e) { return logOnePlus(-2, e); });
    // 1 + 1e-20 rounds to 1, so taking the logarithm of the sum would give 0 instead of x.
    row("log(1 + x) tiny x", 1e-20, false, [](quint16 *e) { return logOnePlus(1e-20, e); });
    // Closer to -1 than half the digits: the value, with the word set.
    row("log(1 + x) near -1", std::log1p(-1 + 1e-9), true, [](quint16 *e) { return logOnePlus(-1 + 1e-9, e); });
    row("gamma(5)", 24.0, false, [](quint16 *e) { return gammaFunction(5, e); });
    row("gamma(0.5)", std::sqrt(3.14159265358979323846), false, [](quint16 *e) { return gammaFunction(0.5, e); });
    row("gamma(0) pole", M, true, [](quint16 *e) { return gammaFunction(0, e); });
    row("gamma(-3) pole", M, true, [](quint16 *e) { return gammaFunction(-3, e); });
    row("gamma(-20) pole", M, true, [](quint16 *e) { return gammaFunction(-20, e); });
    row("gamma(172) overflows", M, true, [](quint16 *e) { return gammaFunction(172, e); });
    // |Gamma(-171.5)| is about 1.9e-310, below the smallest normal double, about 2.2e-308.
    row("gamma(-171.5) underflows", kGammaUnderflow, true, [](quint16 *e) { return gammaFunction(-171.5, e); });
    row("gamma(1e-309) overflows", M, true, [](quint16 *e) { return gammaFunction(1e-309, e); });
    row("gamma(NaN)", kNaN, true, [](quint16 *e) { return gammaFunction(kNaN, e); });
    row("gamma(inf)", kInf, true, [](quint16 *e) { return gammaFunction(kInf, e); });
    row("Stirling correction below 10", M, true, [](quint16 *e) { return logGammaCorrection(9.5, e); });
    // The next term of the Stirling series, -1/(360x^3), is smaller by a factor of 30x^2, 3e17
    // here, so it can't show in a double.
    row("Stirling correction 1e8 is 1/(12x)", 1 / 1.2e9, false, [](quint16 *e) { return logGammaCorrection(1e8, e); });
    row("Stirling correction underflows", kGammaUnderflow, true, [](quint16 *e) { return logGammaCorrection(1e307, e); });
    row("log gamma(0) pole", M, true, [](quint16 *e) { return logGamma(0, e); });
    row("log gamma(-4) pole", M, true, [](quint16 *e) { return logGamma(-4, e); });
    row("log gamma(1e18)", 1e18 * (std::log(1e18) - 1), false, [](quint16 *e) { return logGamma(1e18, e); });
    // x (log x - 1) is about 2.1e308 here, past the largest double, about 1.8e308.
    row("log gamma(3e305) too large", M, true, [](quint16 *e) { return logGamma(3e305, e); });
    row("log beta(0, 2)", M, true, [](quint16 *e) { return logBeta(0, 2, e); });
    row("log beta NaN gives the sum", kNaN, true, [](quint16 *e) { return logBeta(kNaN, 2, e); });
    row("binomial(5.4, 2.6) = 5 over 3", 10.0, false, [](quint16 *e) { return binomialCoefficient(5.4, 2.6, e); });
    row("binomial(40, 20)", 137846528820.0, false, [](quint16 *e) { return binomialCoefficient(40, 20, e); });
    row("binomial(3, 4)", M, true, [](quint16 *e) { return binomialCoefficient(3, 4, e); });
    row("binomial(3, -1)", M, true, [](quint16 *e) { return binomialCoefficient(3, -1, e); });
    row("binomial(inf, 1) gives the sum", kInf, true, [](quint16 *e) { return binomialCoefficient(kInf, 1, e); });
    row("incomplete beta x 0", 0.0, false, [](quint16 *e) { return incompleteBeta(2, 3, 0, e); });
    row("incomplete beta x 1", 1.0, false, [](quint16 *e) { return incompleteBeta(2, 3, 1, e); });
    // The value 0 is the same as for x = 0, so only the word tells a bad x from a good one.
    row("incomplete beta x 1.5", 0.0, true, [](quint16 *e) { return incompleteBeta(2, 3, 1.5, e); });
    row("incomplete gamma x < 0", 0.0, true, [](quint16 *e) { return incompleteGammaP(2, -1, e); });
    row("incomplete gamma x 0", 0.0, false, [](quint16 *e) { return incompleteGammaP(2, 0, e); });
}

void SpecialFunctionsTest::edgeCases()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(bool, errorSet);
    QFETCH(bool, errorExpected);
    QCOMPARE(errorSet, errorExpected);
    // NaN and infinity need branches of their own, since their difference from an equal value is
    // NaN. The last branch allows no absolute error, so an expected 0 must be met exactly.
    if (std::isnan(expected))
        QVERIFY(std::isnan(got));
    else if (std::isinf(expected))
        QCOMPARE(got, expected);
    else
        QVERIFY2(closeTo(got, expected, 1e-14, 0.0),
                 qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// The Numerical Recipes integrals stop at a relative change of 3e-7: they
// are good to about seven digits (the t tests' P values rely on this form),
// checked against R's pbeta and pgamma.
void SpecialFunctionsTest::incompleteIntegralsAgainstR()
{
    // Counts the rows that pass the filters, so that a table that is empty or filtered away fails
    // at the end instead of passing unseen.
    int compared = 0;
    for (const RReference &r : rReferences(QStringLiteral("pbeta"))) {
        // Keeps the lower tail, the one incompleteBeta returns, and both parameters from 1 to 60.
        // The row has x first, in a; the function takes it last.
        if (r.lower != 1 || r.b < 1 || r.c < 1 || r.b > 60 || r.c > 60)
            continue;
        quint16 err = 0;
        const double got = incompleteBeta(r.b, r.c, r.a, &err);
        QVERIFY2(err == 0 && closeTo(got, r.value, 1e-6, 1e-12),
                 qPrintable(QStringLiteral("line %1: %2 against %3").arg(r.line).arg(got, 0, 'g', 17).arg(r.value, 0, 'g', 17)));
        ++compared;
    }
    for (const RReference &r : rReferences(QStringLiteral("pgamma"))) {
        // c has to be 1 because incompleteGammaP takes no scale.
        if (r.lower != 1 || r.c != 1 || r.b > 10)
            continue;
        quint16 err = 0;
        const double got = incompleteGammaP(r.b, r.a, &err);
        QVERIFY2(err == 0 && closeTo(got, r.value, 1e-6, 1e-12),
                 qPrintable(QStringLiteral("line %1: %2 against %3").arg(r.line).arg(got, 0, 'g', 17).arg(r.value, 0, 'g', 17)));
        ++compared;
    }
    QVERIFY(compared > 40);
}

void SpecialFunctionsTest::errorFunctions()
{
    for (double x = -4.5; x <= 4.5; x += 0.0937) {
        quint16 err = 0;
        const double e = errorFunction(x, &err);
        const double c = complementaryErrorFunction(x, &err);
        QCOMPARE(err, quint16(0));
        QVERIFY2(closeTo(e, std::erf(x), 1e-6, 1e-12), qPrintable(QString::number(x)));
        // With 1e-300 as the absolute part the check is relative throughout: erfc(4.5) is about
        // 2e-10, and an absolute 1e-12 would accept it with only two correct digits.
        QVERIFY2(closeTo(c, std::erfc(x), 1e-6, 1e-300), qPrintable(QString::number(x)));
        QCOMPARE(errorFunction(-x, &err), -e);
    }
    quint16 err = 0;
    QCOMPARE(complementaryErrorFunction(-1, &err), 1 + errorFunction(1, &err));
    // The far tail keeps its relative accuracy.
    QVERIFY(closeTo(complementaryErrorFunction(10, &err), std::erfc(10.0), 1e-6, 0));
    QCOMPARE(err, quint16(0));
}

void SpecialFunctionsTest::factorialTable()
{
    quint16 err = 0;
    double expected = 1;
    for (int n = 0; n <= 32; ++n) {
        if (n > 0)
            expected *= n;
        QCOMPARE(factorialCached(qint16(n), &err), expected);
    }
    // Beyond the table, the Lanczos series (good to about 2e-10 in log
    // Gamma); infinite from 171! on.
    QVERIFY(closeTo(logGammaLanczos(10), std::log(362880.0), 1e-10, 0));
    QVERIFY(closeTo(factorialCached(33, &err), expected * 33, 1e-8, 0));
    QVERIFY(closeTo(factorialCached(100, &err), std::tgamma(101.0), 1e-8, 0));
    QVERIFY(std::isinf(factorialCached(171, &err)));
    // Still clear after 171!: an infinite factorial isn't an error, while a negative argument
    // gives 0 with the word set.
    QCOMPARE(err, quint16(0));
    QCOMPARE(factorialCached(-3, &err), 0.0);
    QCOMPARE(err, quint16(1));
    // The calculator cuts its operand to the low 16 bits: 65541 is 5.
    err = 0;
    QCOMPARE(factorialCached(qint16(quint16(65541 & 0xFFFF)), &err), 120.0);
    QCOMPARE(err, quint16(0));
}

void SpecialFunctionsTest::meanAndVariance()
{
    // The deviations from the mean are -6, -3, 3 and 6, so the variance is 90 / 3 = 30. The large
    // offset matters: the squares add up to about 4e18, where doubles are 512 apart, so a formula
    // that subtracts from the sum of squares would lose the 90.
    const double values[] = {1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16};
    double mean = 0, variance = 0;
    meanVariance(values, 4, &mean, &variance);
    QCOMPARE(mean, 1e9 + 10);
    QCOMPARE(variance, 30.0);
    const double one = 5;
    meanVariance(&one, 1, &mean, &variance);
    QCOMPARE(mean, 5.0);
    QCOMPARE(variance, kStatMissing);
}

QTEST_APPLESS_MAIN(SpecialFunctionsTest)
#include "tst_SpecialFunctions.moc"
