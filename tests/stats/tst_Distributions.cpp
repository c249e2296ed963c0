/*
 * Checks the normal, t, F, chi-square, beta and gamma distributions, their quantiles and log-gamma
 * against R's values, closed forms, edge values and each other. A slot ending in _data fills a
 * table, and the slot of the same name without that ending then runs once per table row. againstR
 * evaluates its reference rows inside the test, while closedForms and edgeCases receive results
 * already computed as their tables were built. The tested functions report trouble through a
 * quint16 error word passed by pointer, which the tests start at 0 and inspect beside the returned
 * value. For the distributions and their quantiles, the two integers before that pointer choose
 * the tail (1 lower, 0 upper) and logarithmic probabilities.
 */
#include "stats/BetaDistribution.h"
#include "stats/FDistribution.h"
#include "stats/GammaDistribution.h"
#include "stats/NormalDistribution.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"
#include "stats/TDistribution.h"

#include "RReferences.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Serves both as evaluate's answer for a name it does not know and as an expected value, which
// edgeCases has to recognise with isnan because NaN equals nothing, itself included.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Parts of the parameter space where a kernel's method gives fewer digits by
// design: the asymptotic forms for large parameters, and AS 91's lower-tail
// form, which keeps only a few digits of an upper tail below 1e-10.
enum Regime { AllRows, DirectOnly, AsymptoticOnly };

// Decides which accuracy class a reference row belongs to. The meaning of the fields depends on
// the function: a is the point or probability, b and c are the parameters in the order evaluate
// passes them.
bool asymptotic(const RReference &r)
{
    const QString &f = r.function;
    // This test comes before the parameter limits, so a tiny upper tail counts whatever the shape:
    // qchisq of 1e-12 with 4 df and lower 0 is true here, although 4 / 2 is far below 1000.
    if ((f == QLatin1String("qchisq") || f == QLatin1String("qgamma")) && r.lower == 0 && r.a < 1e-10)
        return true;
    if (f == QLatin1String("pt"))
        return r.b > 400000;                     // normal approximation
    // One large df is enough, whichever of the two it is. The limit is strict, so a df of exactly
    // 400000 still counts as direct.
    if (f == QLatin1String("pf") || f == QLatin1String("qf"))
        return r.b > 400000 || r.c > 400000;     // chi-square approximation
    // A chi-square with b df is a gamma distribution of shape b / 2, so halving puts both families
    // on the same limit: 2000 df gives 1000 and stays direct, 2001 df gives 1000.5 and does not.
    if (f == QLatin1String("pchisq") || f == QLatin1String("qchisq"))
        return r.b / 2 > 1000;                   // Wilson-Hilferty
    // Here b is the shape itself and needs no halving. The pgamma table row uses AllRows, which
    // never asks this function, so in practice only qgamma depends on this answer.
    if (f == QLatin1String("pgamma") || f == QLatin1String("qgamma"))
        return r.b > 1000;
    // Functions without a branch above, such as pnorm, qt or pbeta, are direct throughout. An
    // AsymptoticOnly table row for one of them would select nothing and fail on the compared count
    // in againstR.
    return false;
}

// Turns a reference row into the matching call by comparing the function name. The constant 0
// before err asks for plain probabilities, so logarithmic forms are not covered here but in
// logForms. One-parameter distributions leave r.c unused.
double evaluate(const RReference &r, quint16 *err)
{
    const QString &f = r.function;
    const qint16 lower = qint16(r.lower);
    if (f == QLatin1String("pnorm"))
        return normalDistribution(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("qnorm"))
        return normalInverse(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("pt"))
        return ptdist(r.a, r.b, lower, 0, err);
    if (f == QLatin1String("qt"))
        return qtdist(r.a, r.b, lower, 0, err);
    if (f == QLatin1String("pf"))
        return pfdist(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("qf"))
        return qfdist(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("pchisq"))
        return pchisq(r.a, r.b, lower, 0, err);
    if (f == QLatin1String("qchisq"))
        return qchisq(r.a, r.b, lower, 0, err);
    if (f == QLatin1String("pbeta"))
        return betaDistribution(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("qbeta"))
        return betaInverse(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("pgamma"))
        return gammaDistribution(r.a, r.b, r.c, lower, 0, err);
    if (f == QLatin1String("qgamma"))
        return gammaInverse(r.a, r.b, r.c, lower, 0, err);
    // Log-gamma has neither tail nor log flag, so only the argument a is passed on.
    if (f == QLatin1String("lgamma"))
        return logGamma(r.a, err);
    // An unknown name leaves the error word untouched, so the NaN is the only sign that no branch
    // matched.
    return kNaN;
}

} // namespace

// Qt Test finds the tests as private slots and pairs data and test slots purely by name, so
// renaming one of a pair separates it from its table.
class DistributionsTest : public QObject
{
    Q_OBJECT
private slots:
    void againstR_data();
    void againstR();
    void closedForms_data();
    void closedForms();
    void edgeCases_data();
    void edgeCases();
    void roundTrips_data();
    void roundTrips();
    void logForms();
    void iterationsStopWithTheErrorWord();
};

// Each function with the accuracy its method allows; the smallest
// probabilities are compared absolutely at 1e-300 (subnormal results).
void DistributionsTest::againstR_data()
{
    // The values streamed into each row must follow the order and types of these columns, and
    // againstR fetches them by the same names. The regime travels as an int, which is why the rows
    // cast the enumerator.
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("regime");
    QTest::addColumn<double>("relative");
    QTest::addColumn<double>("absolute");

    // Cody's rational approximations carry about 18 digits; what is lost is
    // the rounding of exp in the tails.
    QTest::newRow("pnorm") << "pnorm" << int(AllRows) << 1e-14 << 1e-300;
    // AS 241 is good to about 1 part in 1e16.
    QTest::newRow("qnorm") << "qnorm" << int(AllRows) << 1e-15 << 0.0;
    // Through the beta integral of Bosten and Battiste: near full precision.
    QTest::newRow("pt") << "pt" << int(DirectOnly) << 1e-12 << 1e-300;
    // Abramowitz and Stegun 26.7.8 for df > 400000: absolute accuracy only.
    QTest::newRow("pt asymptotic") << "pt" << int(AsymptoticOnly) << 0.0 << 1e-12;
    // Hill's approximation without refinement: about six digits.
    QTest::newRow("qt") << "qt" << int(AllRows) << 1e-6 << 0.0;
    // Where a function has both a DirectOnly and an AsymptoticOnly row, the two split its
    // references without overlap, so each reference is held to exactly one pair of tolerances.
    QTest::newRow("pf") << "pf" << int(DirectOnly) << 1e-12 << 1e-300;
    // A df above 400000 is replaced by the chi-square limit, off by O(1/df).
    QTest::newRow("pf asymptotic") << "pf" << int(AsymptoticOnly) << 0.0 << 2e-6;
    // AS 109's Newton steps converge to about 1e-13.
    QTest::newRow("qf") << "qf" << int(DirectOnly) << 1e-12 << 0.0;
    // Unlike the probabilities of the pf row above, these quantiles are held to a relative bound,
    // with no absolute allowance.
    QTest::newRow("qf asymptotic") << "qf" << int(AsymptoticOnly) << 1e-8 << 0.0;
    // AS 239's series and continued fraction run to the machine epsilon.
    QTest::newRow("pchisq") << "pchisq" << int(DirectOnly) << 1e-11 << 1e-300;
    // Wilson-Hilferty's cube-root normal form for shape > 1000: absolute.
    QTest::newRow("pchisq Wilson-Hilferty") << "pchisq" << int(AsymptoticOnly) << 0.0 << 2e-6;
    // AS 91 stops at a relative step of 5e-7 of its seventh-order correction,
    // which leaves about 1e-8.
    QTest::newRow("qchisq") << "qchisq" << int(DirectOnly) << 2e-8 << 0.0;
    // An upper tail of 1e-12 held as the lower tail 1 - 1e-12 keeps about
    // four digits, which costs the quantile about 1e-6.
    QTest::newRow("qchisq far upper tail") << "qchisq" << int(AsymptoticOnly) << 3e-6 << 0.0;
    QTest::newRow("pbeta") << "pbeta" << int(AllRows) << 1e-12 << 1e-300;
    QTest::newRow("qbeta") << "qbeta" << int(AllRows) << 1e-12 << 0.0;
    // With AllRows, shapes above 1000 must meet the same 1e-11 as the small ones; no looser row
    // exists for them as it does for pchisq.
    QTest::newRow("pgamma") << "pgamma" << int(AllRows) << 1e-11 << 1e-300;
    // There is no AsymptoticOnly partner for qgamma, so its references with a shape above 1000 or
    // an upper tail below 1e-10 are left out of the comparison.
    QTest::newRow("qgamma") << "qgamma" << int(DirectOnly) << 2e-8 << 0.0;
    // FNLIB's series: full precision.
    QTest::newRow("lgamma") << "lgamma" << int(AllRows) << 1e-15 << 1e-15;
}

// Runs once per table row: loads the references of one function, drops those outside the regime
// and compares the rest. A failing check returns from the slot, so the first bad reference hides
// later ones of the same table row.
void DistributionsTest::againstR()
{
    QFETCH(QString, function);
    QFETCH(int, regime);
    QFETCH(double, relative);
    QFETCH(double, absolute);

    const QVector<RReference> rows = rReferences(function);
    // Without this minimum, a short or empty list would let the loop finish having compared little
    // or nothing.
    QVERIFY2(rows.size() >= 10, "the fixture is missing or lacks this function");
    int compared = 0;
    for (const RReference &r : rows) {
        // AllRows matches neither condition, so nothing is skipped for it.
        if ((regime == DirectOnly && asymptotic(r)) || (regime == AsymptoticOnly && !asymptotic(r)))
            continue;
        // A fresh error word for each reference ties an error to the line that caused it.
        quint16 err = 0;
        const double got = evaluate(r, &err);
        // The text is kept in a named array because the checks below take a plain char pointer
        // into it. Seventeen significant digits are enough to identify a double exactly, so a
        // reported case can be repeated bit for bit.
        const QByteArray where = QStringLiteral("line %1: %2(%3; %4, %5, lower %6) = %7, R %8")
                                     .arg(r.line)
                                     .arg(function)
                                     .arg(r.a, 0, 'g', 17)
                                     .arg(r.b, 0, 'g', 17)
                                     .arg(r.c, 0, 'g', 17)
                                     .arg(r.lower)
                                     .arg(got, 0, 'g', 17)
                                     .arg(r.value, 0, 'g', 17)
                                     .toLatin1();
        // The error word is checked before the value, so a reported error is not mistaken for a
        // mere loss of accuracy.
        QVERIFY2(err == 0, where.constData());
        QVERIFY2(closeTo(got, r.value, relative, absolute), where.constData());
        ++compared;
    }
    // Catches a regime that filtered out the whole list, which would otherwise pass with no
    // comparison made.
    QVERIFY(compared > 0);
}

void DistributionsTest::closedForms_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // One error word serves all the calls of this table and is checked after the last row, so a
    // failure there does not say which call set it.
    quint16 err = 0;
    // The Cauchy branch: -tan(1.05 pi/2).
    QTest::newRow("qt(0.975, 1)") << qtdist(0.975, 1, 1, 0, &err) << 12.7062047361747 << 1e-12;
    // The distribution is symmetric about 0, so probabilities p and 1 - p give quantiles of
    // opposite sign.
    QTest::newRow("qt(0.025, 1)") << qtdist(0.025, 1, 1, 0, &err) << -12.7062047361747 << 1e-12;
    // The exact df = 2 branch.
    QTest::newRow("qt(0.975, 2)") << qtdist(0.975, 2, 1, 0, &err) << 4.302652729749464 << 1e-14;
    // An upper tail of 0.025 is the same point as a lower tail of 0.975, hence the same expected
    // value as the row above.
    QTest::newRow("qt(0.975, 2) upper") << qtdist(0.025, 2, 0, 0, &err) << 4.302652729749464 << 1e-14;
    // The list takes in the Cauchy case at 1 and, with 5e5, the normal approximation above 400000.
    // The zero tolerance demands exactly 0.5 from each of them in both tails.
    for (double df : {1.0, 3.0, 17.5, 1e5, 5e5}) {
        QTest::addRow("pt(0, %g) lower", df) << ptdist(0, df, 1, 0, &err) << 0.5 << 0.0;
        QTest::addRow("pt(0, %g) upper", df) << ptdist(0, df, 0, 0, &err) << 0.5 << 0.0;
    }
    // The calculator's norm and inorm of percentages.
    QTest::newRow("norm(50)") << normalQuantile(50 / 100.0) << 0.0 << 0.0;
    QTest::newRow("norm(97.5)") << normalQuantile(97.5 / 100.0) << 1.959963984540054 << 1e-15;
    QTest::newRow("inorm(0)") << 100 * normalCdf(0) << 50.0 << 0.0;
    // The t distribution with one degree of freedom is Cauchy.
    QTest::newRow("pt(1, 1)") << ptdist(1, 1, 1, 0, &err) << 0.75 << 1e-15;
    // Chi-square with 2 df is exponential with mean 2.
    QTest::newRow("pchisq(3, 2)") << pchisq(3, 2, 0, 0, &err) << std::exp(-1.5) << 1e-15;
    // The median of an exponential distribution with mean 2 is 2 ln 2, about 1.386.
    QTest::newRow("qchisq(0.5, 2)") << qchisq(0.5, 2, 1, 0, &err) << 2 * std::log(2.0) << 1e-12;
    // Beta(1, 1) is uniform; F(1, df) is the square of t(df).
    QTest::newRow("pbeta(0.3, 1, 1)") << betaDistribution(0.3, 1, 1, 1, 0, &err) << 0.3 << 1e-15;
    // F at or below t squared means that t lies between -2.25 and 2.25. That probability is 2 P(T
    // <= 2.25) - 1, so pfdist is checked against ptdist at 2.25 * 2.25 = 5.0625.
    QTest::newRow("pf(t^2, 1, 7) = 2 pt(t, 7) - 1")
        << pfdist(2.25 * 2.25, 1, 7, 1, 0, &err) << 2 * ptdist(2.25, 7, 1, 0, &err) - 1 << 1e-14;
    QVERIFY(err == 0);
}

// The tolerance is absolute. Because the comparison includes equality, a tolerance of 0 passes on
// an exact match, and a NaN result fails since its comparison is false.
void DistributionsTest::closedForms()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    QVERIFY2(std::fabs(got - expected) <= tolerance,
             qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void DistributionsTest::edgeCases_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("errorSet");
    QTest::addColumn<bool>("errorExpected");

    // Makes the call at once with an error word of its own, so no row can inherit an error from an
    // earlier one. Only whether the word is nonzero is kept, not its value.
    auto row = [](const char *name, double expected, bool errorExpected, auto &&call) {
        quint16 err = 0;
        const double got = call(&err);
        QTest::newRow(name) << got << expected << (err != 0) << errorExpected;
    };
    // The quantile rows use this constant with a sign: -M stands at the lower end of an unbounded
    // distribution, and M both at the upper end and for invalid arguments.
    const double M = kStatMissing;

    // Far normal tails stay finite in both forms.
    row("pnorm(-40) lower", 0.0, false, [](quint16 *e) { return normalDistribution(-40, 0, 1, 1, 0, e); });
    row("pnorm(-40) upper", 1.0, false, [](quint16 *e) { return normalDistribution(-40, 0, 1, 0, 0, e); });
    row("pnorm(40) lower", 1.0, false, [](quint16 *e) { return normalDistribution(40, 0, 1, 1, 0, e); });
    row("log pnorm(40) lower", 0.0, false, [](quint16 *e) { return normalDistribution(40, 0, 1, 1, 1, e); });
    // The probability itself is about 4e-350, below the smallest positive double of about
    // 4.9e-324. The plain form therefore has to give 0, while the logarithm is an ordinary number
    // that must survive.
    row("log pnorm(-40) lower", -804.6084420137538, false,
        [](quint16 *e) { return normalDistribution(-40, 0, 1, 1, 1, e); });
    row("log pnorm(40) upper", -804.6084420137538, false,
        [](quint16 *e) { return normalDistribution(40, 0, 1, 0, 1, e); });
    // A standard deviation of 0 is an error for the distribution but valid for its inverse, whose
    // row further down expects the mean.
    row("pnorm sd 0", M, true, [](quint16 *e) { return normalDistribution(1, 0, 0, 1, 0, e); });
    // Arguments that are not finite come back as such with the error word set, instead of being
    // replaced by kStatMissing.
    row("pnorm NaN gives the sum", kNaN, true, [](quint16 *e) { return normalDistribution(kNaN, 0, 1, 1, 0, e); });
    row("pnorm -inf gives the sum", -kInf, true, [](quint16 *e) { return normalDistribution(-kInf, 0, 1, 1, 0, e); });
    row("qnorm(0)", -M, true, [](quint16 *e) { return normalInverse(0, 0, 1, 1, 0, e); });
    row("qnorm(1)", M, true, [](quint16 *e) { return normalInverse(1, 0, 1, 1, 0, e); });
    // Asking for the upper tail swaps the ends: probability 0 is -M with the lower tail and M
    // here.
    row("qnorm(0) upper", M, true, [](quint16 *e) { return normalInverse(0, 0, 1, 0, 0, e); });
    row("qnorm(1.5)", M, true, [](quint16 *e) { return normalInverse(1.5, 0, 1, 1, 0, e); });
    row("qnorm sd < 0", M, true, [](quint16 *e) { return normalInverse(0.3, 0, -1, 1, 0, e); });
    row("qnorm sd 0 is the mean", 4.0, false, [](quint16 *e) { return normalInverse(0.3, 4, 0, 1, 0, e); });
    // normalQuantile takes no error word, so these three lambdas ignore theirs and no error can be
    // expected. An invalid -1 is then indistinguishable from the upper end, since both give M.
    row("normalQuantile(0) without error", -M, false, [](quint16 *) { return normalQuantile(0); });
    row("normalQuantile(1) without error", M, false, [](quint16 *) { return normalQuantile(1); });
    row("normalQuantile(-1)", M, false, [](quint16 *) { return normalQuantile(-1); });

    row("pt df 0", M, true, [](quint16 *e) { return ptdist(1, 0, 1, 0, e); });
    // df above 400000: Abramowitz and Stegun 26.7.8.
    row("pt df 500000 normal form", normalCdf(2.5 * (1 - 1 / 2e6) / std::sqrt(1 + 6.25 * 2 / 2e6)), false,
        [](quint16 *e) { return ptdist(2.5, 5e5, 1, 0, e); });
    row("qt(0)", -M, true, [](quint16 *e) { return qtdist(0, 5, 1, 0, e); });
    row("qt(1)", M, true, [](quint16 *e) { return qtdist(1, 5, 1, 0, e); });
    row("qt df 0.5", M, true, [](quint16 *e) { return qtdist(0.3, 0.5, 1, 0, e); });
    row("qt df 1e21 is the normal quantile", normalQuantile(0.9), false,
        [](quint16 *e) { return qtdist(0.9, 1e21, 1, 0, e); });

    row("pf(0) lower", 0.0, false, [](quint16 *e) { return pfdist(0, 3, 4, 1, 0, e); });
    row("pf(0) upper", 1.0, false, [](quint16 *e) { return pfdist(0, 3, 4, 0, 0, e); });
    row("pf df1 0", M, true, [](quint16 *e) { return pfdist(1, 0, 4, 1, 0, e); });
    row("qf(0) lower", 0.0, false, [](quint16 *e) { return qfdist(0, 3, 4, 1, 0, e); });
    // The upper end gives M without an error here, whereas qnorm(1) and qt(1) set the word. Only a
    // probability outside 0 to 1, as in the next row, is an error for qfdist.
    row("qf(1) lower", M, false, [](quint16 *e) { return qfdist(1, 3, 4, 1, 0, e); });
    row("qf(2)", M, true, [](quint16 *e) { return qfdist(2, 3, 4, 1, 0, e); });

    // Shape 1250 > 1000: the Wilson-Hilferty form.
    row("pchisq(2600, 2500) Wilson-Hilferty",
        normalCdf(3 * std::sqrt(1250.0) * (std::cbrt(1300.0 / 1250.0) + 1 / (9 * 1250.0) - 1)), false,
        [](quint16 *e) { return pchisq(2600, 2500, 1, 0, e); });
    row("pchisq(1e9, 2) is the upper end", 1.0, false, [](quint16 *e) { return pchisq(1e9, 2, 1, 0, e); });
    row("pchisq(1e9, 2) upper", 0.0, false, [](quint16 *e) { return pchisq(1e9, 2, 0, 0, e); });
    // A point below the support is a valid question: the whole distribution lies above it, so the
    // upper tail is 1 and no error is set.
    row("pchisq(-1) upper", 1.0, false, [](quint16 *e) { return pchisq(-1, 2, 0, 0, e); });
    row("pchisq df 0", M, true, [](quint16 *e) { return pchisq(1, 0, 1, 0, e); });
    row("pgamma scale 0", M, true, [](quint16 *e) { return gammaDistribution(1, 2, 0, 1, 0, e); });
    // Probabilities very close to an end are answered as the end itself: 1 - 1e-13 gives M and
    // 1e-101 gives 0, both without error. Only the negative probability sets the word.
    row("qchisq(1 - 1e-13)", M, false, [](quint16 *e) { return qchisq(1 - 1e-13, 4, 1, 0, e); });
    row("qchisq(1e-101)", 0.0, false, [](quint16 *e) { return qchisq(1e-101, 4, 1, 0, e); });
    row("qchisq(-0.1)", M, true, [](quint16 *e) { return qchisq(-0.1, 4, 1, 0, e); });

    row("pbeta(0)", 0.0, false, [](quint16 *e) { return betaDistribution(0, 2, 3, 1, 0, e); });
    row("pbeta(1) upper", 0.0, false, [](quint16 *e) { return betaDistribution(1, 2, 3, 0, 0, e); });
    // The logarithm of a zero probability has its own constant, distinct from kStatMissing, and
    // counts as a valid answer.
    row("log pbeta(0)", kStatMinusInfinity, false, [](quint16 *e) { return betaDistribution(0, 2, 3, 1, 1, e); });
    row("pbeta a 0", M, true, [](quint16 *e) { return betaDistribution(0.5, 0, 3, 1, 0, e); });
    // The beta distribution lives on 0 to 1, so both end quantiles are ordinary finite values and
    // need neither M nor an error.
    row("qbeta(0)", 0.0, false, [](quint16 *e) { return betaInverse(0, 2, 3, 1, 0, e); });
    row("qbeta(1)", 1.0, false, [](quint16 *e) { return betaInverse(1, 2, 3, 1, 0, e); });
    row("qbeta q < 0", M, true, [](quint16 *e) { return betaInverse(0.5, 2, -3, 1, 0, e); });
}

void DistributionsTest::edgeCases()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(bool, errorSet);
    QFETCH(bool, errorExpected);
    // Compared first, because several rows share the value M and differ only in whether an error
    // is due.
    QCOMPARE(errorSet, errorExpected);
    // NaN and infinity need branches of their own: NaN compares unequal to itself, and the
    // difference of two equal infinities is NaN, which no tolerance accepts.
    if (std::isnan(expected))
        QVERIFY(std::isnan(got));
    else if (std::isinf(expected))
        QCOMPARE(got, expected);
    else
        QVERIFY2(closeTo(got, expected, 1e-14, 0.0),
                 qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// quantile(distribution(x)) = x and distribution(quantile(p)) = p on grids,
// in both tails, within what the quantile's method allows.
void DistributionsTest::roundTrips_data()
{
    // The name selects the function pair in roundTrips. Distributions with a single parameter put
    // 0.0 in parameter2, which their branches do not read.
    QTest::addColumn<QString>("distribution");
    QTest::addColumn<double>("parameter1");
    QTest::addColumn<double>("parameter2");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("normal") << "normal" << 3.0 << 2.0 << 1e-13;
    for (double df : {1.0, 2.0, 4.0, 12.5, 80.0})
        QTest::addRow("t %g", df) << "t" << df << 0.0 << 2e-6;   // Hill's approximation
    // AS 91 stops when its step falls below 5e-7 of the value.
    for (double df : {0.6, 3.0, 30.0, 500.0})
        QTest::addRow("chi-square %g", df) << "chisq" << df << 0.0 << 1e-6;
    QTest::newRow("F 3, 9") << "F" << 3.0 << 9.0 << 1e-11;
    QTest::newRow("F 40, 2.5") << "F" << 40.0 << 2.5 << 1e-11;
    QTest::newRow("beta 0.7, 4") << "beta" << 0.7 << 4.0 << 1e-11;
    QTest::newRow("beta 30, 30") << "beta" << 30.0 << 30.0 << 1e-11;
    QTest::newRow("gamma 2.5, 3") << "gamma" << 2.5 << 3.0 << 1e-6;
}

void DistributionsTest::roundTrips()
{
    QFETCH(QString, distribution);
    QFETCH(double, parameter1);
    QFETCH(double, parameter2);
    QFETCH(double, tolerance);
    const double a = parameter1, b = parameter2;

    // Names without a branch fall through to the gamma distribution, here and in quantile, so a
    // new table name needs a branch in both lambdas or it silently tests gamma.
    auto cdf = [&](double x, qint16 lower, quint16 *e) {
        if (distribution == QLatin1String("normal"))
            return normalDistribution(x, a, b, lower, 0, e);
        if (distribution == QLatin1String("t"))
            return ptdist(x, a, lower, 0, e);
        if (distribution == QLatin1String("chisq"))
            return pchisq(x, a, lower, 0, e);
        if (distribution == QLatin1String("F"))
            return pfdist(x, a, b, lower, 0, e);
        if (distribution == QLatin1String("beta"))
            return betaDistribution(x, a, b, lower, 0, e);
        return gammaDistribution(x, a, b, lower, 0, e);
    };
    auto quantile = [&](double p, qint16 lower, quint16 *e) {
        if (distribution == QLatin1String("normal"))
            return normalInverse(p, a, b, lower, 0, e);
        if (distribution == QLatin1String("t"))
            return qtdist(p, a, lower, 0, e);
        if (distribution == QLatin1String("chisq"))
            return qchisq(p, a, lower, 0, e);
        if (distribution == QLatin1String("F"))
            return qfdist(p, a, b, lower, 0, e);
        if (distribution == QLatin1String("beta"))
            return betaInverse(p, a, b, lower, 0, e);
        return gammaInverse(p, a, b, lower, 0, e);
    };

    // The same tail flag goes into both directions, so the probability that comes back must equal
    // p for the upper tail as well as for the lower.
    for (qint16 lower : {qint16(1), qint16(0)}) {
        for (double p : {1e-9, 1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999}) {
            quint16 err = 0;
            const double x = quantile(p, lower, &err);
            const double back = cdf(x, lower, &err);
            QVERIFY2(err == 0, qPrintable(QStringLiteral("p %1").arg(p)));
            // Compared in the smaller tail, where a probability keeps its digits.
            const double small = std::fmin(p, 1 - p);
            // Mirrors the choice made for small: with p = 0.9999, small is about 1e-4 and back is
            // turned into 1 - back. At p = 0.5 both sides are one half, so either form serves.
            const double backSmall = p < 0.5 ? back : 1 - back;
            // A small relative error in x can become a larger one in a tail probability, so this
            // direction is allowed ten times the tolerance of the quantile.
            QVERIFY2(closeTo(backSmall, small, tolerance * 10, 1e-15),
                     qPrintable(QStringLiteral("p %1 lower %2: x %3 gives back %4")
                                    .arg(p, 0, 'g', 17)
                                    .arg(lower)
                                    .arg(x, 0, 'g', 17)
                                    .arg(back, 0, 'g', 17)));
            // Starts from back rather than p, so the quantile is given exactly what the
            // distribution returned for x and should lead to x again.
            const double again = quantile(back, lower, &err);
            QVERIFY2(closeTo(again, x, tolerance, 1e-300),
                     qPrintable(QStringLiteral("x %1 came back as %2").arg(x, 0, 'g', 17).arg(again, 0, 'g', 17)));
        }
    }
}

// With the log flag the probabilities are natural logarithms, in and out.
void DistributionsTest::logForms()
{
    quint16 err = 0;
    struct Pair
    {
        double plain;
        double logged;
    };
    // Each pair calls one function twice with the same arguments, differing only in the log flag.
    // The plain value must stay above 0, since its logarithm is the reference for the other.
    const Pair pairs[] = {
        {normalDistribution(1.3, 0, 1, 1, 0, &err), normalDistribution(1.3, 0, 1, 1, 1, &err)},
        {normalDistribution(1.3, 0, 1, 0, 0, &err), normalDistribution(1.3, 0, 1, 0, 1, &err)},
        {normalDistribution(-7, 0, 1, 1, 0, &err), normalDistribution(-7, 0, 1, 1, 1, &err)},
        {ptdist(2.1, 6, 1, 0, &err), ptdist(2.1, 6, 1, 1, &err)},
        {ptdist(-2.1, 6, 0, 0, &err), ptdist(-2.1, 6, 0, 1, &err)},
        {pchisq(3, 4, 1, 0, &err), pchisq(3, 4, 1, 1, &err)},
        {pchisq(30, 4, 0, 0, &err), pchisq(30, 4, 0, 1, &err)},
        {pfdist(2, 3, 8, 0, 0, &err), pfdist(2, 3, 8, 0, 1, &err)},
        {betaDistribution(0.2, 2, 5, 1, 0, &err), betaDistribution(0.2, 2, 5, 1, 1, &err)},
    };
    for (const Pair &p : pairs)
        QVERIFY2(closeTo(p.logged, std::log(p.plain), 1e-13, 0),
                 qPrintable(QStringLiteral("%1 against log %2").arg(p.logged, 0, 'g', 17).arg(p.plain, 0, 'g', 17)));
    // For the quantiles the flag changes the input: ln 0.025, about -3.689, must lead to the same
    // point as 0.025 itself.
    QVERIFY(closeTo(normalInverse(std::log(0.025), 0, 1, 1, 1, &err), normalInverse(0.025, 0, 1, 1, 0, &err), 1e-15, 0));
    QVERIFY(closeTo(normalInverse(std::log(1e-30), 0, 1, 0, 1, &err), normalInverse(1e-30, 0, 1, 0, 0, &err), 1e-15, 0));
    QVERIFY(closeTo(qtdist(std::log(0.95), 9, 1, 1, &err), qtdist(0.95, 9, 1, 0, &err), 1e-12, 0));
    QVERIFY(closeTo(qchisq(std::log(0.05), 3, 0, 1, &err), qchisq(0.05, 3, 0, 0, &err), 1e-12, 0));
    QVERIFY(closeTo(qfdist(std::log(0.05), 3, 8, 0, 1, &err), qfdist(0.05, 3, 8, 0, 0, &err), 1e-12, 0));
    // Has to stand before the next call, which sets the word on purpose. It covers all the valid
    // calls above, and it shows that the 1 checked at the end comes from the invalid one.
    QCOMPARE(err, quint16(0));
    // A positive logarithm is no probability.
    QCOMPARE(normalInverse(0.1, 0, 1, 1, 1, &err), kStatMissing);
    QCOMPARE(err, quint16(1));
}

// The searches and series end where their caps are, or on a value that is not
// a number, with the error word set instead of looping on.
void DistributionsTest::iterationsStopWithTheErrorWord()
{
    quint16 err = 0;
    // Large shapes need more than the continued fraction's 100 steps.
    const double ib = incompleteBeta(1e6, 1e6, 0.5, &err);
    // Reaching the cap sets the word but still returns a number, which is why the next check asks
    // only for a finite result and not an accurate one.
    QCOMPARE(err, quint16(1));
    QVERIFY(std::isfinite(ib));
    err = 0;
    // The returned value is dropped because only the error word matters. With the argument equal
    // to a large shape, the expansions converge slowly, so the step limit is met.
    incompleteGammaP(1e5, 1e5, &err);
    QCOMPARE(err, quint16(1));
    // Shapes so small that Gamma(p) Gamma(q) overflows: the Newton steps meet
    // a value that is not a number.
    err = 0;
    // For tiny x, Gamma(x) is about 1 / x, so each factor is near 1e300 and their product near
    // 1e600, beyond the largest double of about 1.8e308. Unlike the capped series above, this
    // search gives up its value and returns kStatMissing.
    QCOMPARE(betaInverse(0.5, 1e-300, 1e-300, 1, 0, &err), kStatMissing);
    QCOMPARE(err, quint16(1));
    // The distributions still answer in range near their limits.
    err = 0;
    QVERIFY(std::isfinite(gammaInverse(0.3, 1e-3, 1, 1, 0, &err)));
    QVERIFY(std::isfinite(gammaInverse(0.999, 999.5, 1, 1, 0, &err)));
    // A shape of exactly 1000 is not above the limit for the Wilson-Hilferty form, so it is the
    // largest one that still takes the direct method.
    QVERIFY(std::isfinite(gammaDistribution(999.9, 1000, 1, 1, 0, &err)));
    QVERIFY(std::isfinite(betaInverse(0.999, 1e4, 2e4, 1, 0, &err)));
    QCOMPARE(err, quint16(0));
}

// Generates a main function without an application object, which these purely numeric tests do not
// need. The moc output is included below because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_APPLESS_MAIN(DistributionsTest)
#include "tst_Distributions.moc"
