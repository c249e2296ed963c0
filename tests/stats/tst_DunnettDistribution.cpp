/*
 * Checks the Dunnett probability pdunn, its inverse qdunn and the underlying integral mvnProduct
 * against independent quadrature, closed forms and one another. The anonymous namespace supplies
 * the oracle: a normal CDF, a Simpson rule, and two integrals built on them for infinite and
 * finite degrees of freedom. Tests of values pass a status in and compare it before the number, so
 * that a refusal isn't mistaken for an inaccurate result. The table of special cases runs the
 * functions while its rows are being built, and the test slot then merely compares what was
 * stored.
 */
#include "stats/DunnettDistribution.h"
#include "stats/NormalDistribution.h"
#include "stats/ProductCorrelationIntegral.h"
#include "stats/StatsConstants.h"
#include "stats/TDistribution.h"

#include "RReferences.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The normal CDF written with erfc rather than 1 - erf, so that a small lower tail isn't lost by
// cancellation. It is kept apart from the library's normalCdf, which would otherwise be checking
// itself.
double phi(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

template <typename F>
double simpson(double a, double b, int intervals, const F &f)
{
    // The number of intervals must be positive and even: the interior weights run 4, 2, ..., 4 and
    // end on 4 only then. With 4 intervals the sum is f0 + 4 f1 + 2 f2 + 4 f3 + f4, times h / 3.
    const double h = (b - a) / intervals;
    double sum = f(a) + f(b);
    for (int i = 1; i < intervals; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

// With infinitely many degrees of freedom the k - 1 statistics are
// (Z_i - Z_0)/sqrt 2: given the control Z_0 = z they are independent, so
// the probability is one integral over z.
double dunnettNormal(double q, int k, bool twoSided)
{
    // |Z_i - z| / sqrt 2 < q is the same as Z_i lying within z - r and z + r, which is why q is
    // scaled by sqrt 2. One-sided, the lower end is minus infinity and its term drops out. The
    // power is k - 1 because k counts the control too.
    const double r = std::sqrt(2.0) * q;
    return simpson(-10, 10, 4000, [&](double z) {
        const double inside = phi(r + z) - (twoSided ? phi(-r + z) : 0.0);
        return std::exp(-z * z / 2) / std::sqrt(2 * M_PI) * std::pow(inside, k - 1);
    });
}

// With df degrees of freedom the statistics are the above divided by
// s = chi_df / sqrt(df): a second integral over the density of s.
double dunnettT(double q, int k, double df, bool twoSided)
{
    // Log of the constant in the density of s, 2 (df/2)^(df/2) / Gamma(df/2). Working in logs
    // keeps the large power and the large gamma value from being formed separately; the
    // exponential is taken once the terms in s have been added.
    const double logNorm = (df / 2) * std::log(df) - (df / 2 - 1) * std::log(2.0) - std::lgamma(df / 2);
    return simpson(0, 6, 600, [&](double s) {
        // The density is 0 at s = 0 for df above 1, and returning early avoids the log of 0. The
        // upper end 6 relies on df not being tiny: with df = 5, the smallest used here, the factor
        // exp(-df s^2 / 2) is already exp(-90) there.
        if (s <= 0)
            return 0.0;
        const double density = std::exp(logNorm + (df - 1) * std::log(s) - df * s * s / 2);
        // A statistic divided by s stays below q when the undivided one stays below q * s, so the
        // scaled limit takes the place of q in the inner integral. That integral is repeated for
        // the 600 positive values of s, 901 points at a time.
        const double r = std::sqrt(2.0) * q * s;
        return density * simpson(-9, 9, 900, [&](double z) {
                   const double inside = phi(r + z) - (twoSided ? phi(-r + z) : 0.0);
                   return std::exp(-z * z / 2) / std::sqrt(2 * M_PI) * std::pow(inside, k - 1);
               });
    });
}

} // namespace

class DunnettDistributionTest : public QObject
{
    Q_OBJECT
private slots:
    void infiniteDfAgainstQuadrature();
    void finiteDfAgainstQuadrature();
    void quantileInvertsTheDistribution();
    void statuses_data();
    void statuses();
    void largeDfInterpolates();
    void productIntegralForms();
};

// To the accuracy asked for, at the default 1e-5 and at 1e-7.
void DunnettDistributionTest::infiniteDfAgainstQuadrature()
{
    for (int k : {3, 6}) {
        for (bool twoSided : {true, false}) {
            for (double q : {0.4, 1.0, 2.0, 3.5}) {
                // An eps of 0 asks pdunn for its default accuracy, so the comparison below
                // switches to 1e-5 for it. The third argument of pdunn, 0, stands for infinite
                // degrees of freedom.
                for (double eps : {0.0, 1e-7}) {
                    qint32 status = 0;
                    const double got = pdunn(q, k, 0, twoSided, eps, &status);
                    const double expected = dunnettNormal(q, k, twoSided);
                    QCOMPARE(status, 0);
                    QVERIFY2(closeTo(got, expected, 0, eps > 0 ? eps : 1e-5),
                             qPrintable(QStringLiteral("k %1 q %2 two-sided %3 eps %4: %5 against %6")
                                            .arg(k)
                                            .arg(q)
                                            .arg(twoSided)
                                            .arg(eps)
                                            .arg(got, 0, 'g', 17)
                                            .arg(expected, 0, 'g', 17)));
                }
            }
        }
    }
}

void DunnettDistributionTest::finiteDfAgainstQuadrature()
{
    const struct
    {
        double q;
        int k;
        double df;
        // The cases mix both sidednesses with odd and even df. Each costs a double integral, about
        // 540,000 inner points, so a long list would slow the test noticeably.
        bool twoSided;
    } cases[] = {{2.5, 3, 5, true}, {2.0, 4, 12, true}, {1.8, 3, 20, false}, {3.2, 5, 8, false}};
    for (const auto &c : cases) {
        qint32 status = 0;
        const double got = pdunn(c.q, c.k, c.df, c.twoSided, 1e-6, &status);
        const double expected = dunnettT(c.q, c.k, c.df, c.twoSided);
        QCOMPARE(status, 0);
        QVERIFY2(closeTo(got, expected, 0, 1e-6),
                 qPrintable(QStringLiteral("q %1 k %2 df %3: %4 against %5").arg(c.q).arg(c.k).arg(c.df).arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    }
}

// qdunn(pdunn(q)) is q again, and pdunn(qdunn(p)) is p, within what the
// search (1e-5 on the logit) and the integral (1e-5) allow; the quantile lies
// between the unadjusted and the Bonferroni quantile.
void DunnettDistributionTest::quantileInvertsTheDistribution()
{
    // As above, df 0 is the normal limit; 12 takes the path through the chi density. Turning P
    // back into q magnifies an error in P by the inverse of the slope, which is why q is allowed
    // 2e-4 and P 2e-5.
    for (double df : {0.0, 12.0}) {
        for (int k : {3, 6}) {
            for (double q : {1.5, 2.8}) {
                qint32 status = 0;
                const double p = pdunn(q, k, df, 1, 0, &status);
                const double back = qdunn(p, k, df, 1, 0, &status);
                QCOMPARE(status, 0);
                QVERIFY2(closeTo(back, q, 0, 2e-4),
                         qPrintable(QStringLiteral("df %1 k %2 q %3: back %4").arg(df).arg(k).arg(q).arg(back, 0, 'g', 17)));
            }
            qint32 status = 0;
            const double q95 = qdunn(0.95, k, df, 1, 0, &status);
            QCOMPARE(status, 0);
            QVERIFY(closeTo(pdunn(q95, k, df, 1, 0, &status), 0.95, 0, 2e-5));
            quint16 err = 0;
            // The bounds are strict because k is at least 3. For k = 3 the Bonferroni quantile is
            // taken at 1 - 0.025 / 2 = 0.9875, against 0.975 unadjusted; with k = 2 there would be
            // one comparison and the two bounds would coincide. The normal quantile replaces the t
            // quantile for df 0.
            const double unadjusted =
                df > 0 ? qtdist(0.975, df, 1, 0, &err) : normalInverse(0.975, 0, 1, 1, 0, &err);
            const double bonferroni = df > 0 ? qtdist(1 - 0.025 / (k - 1), df, 1, 0, &err)
                                             : normalInverse(1 - 0.025 / (k - 1), 0, 1, 1, 0, &err);
            QVERIFY(q95 > unadjusted && q95 < bonferroni);
        }
    }
}

void DunnettDistributionTest::statuses_data()
{
    QTest::addColumn<double>("got");
    QTest::addColumn<double>("expected");
    QTest::addColumn<qint32>("status");
    QTest::addColumn<qint32>("expectedStatus");

    // Evaluates pdunn at once and stores the outcome as a row. The initial status is a parameter
    // so that a row can show whether a code set beforehand survives the call.
    auto p = [](const char *name, double expected, qint32 expectedStatus, double q, double k, double df,
                int twoSided, double eps = 0, qint32 initial = 0) {
        qint32 status = initial;
        const double got = pdunn(q, k, df, twoSided, eps, &status);
        QTest::newRow(name) << got << expected << status << expectedStatus;
    };
    // The counterpart for qdunn, with the accuracy left at its default. Both lambdas put the
    // expected value and status ahead of the arguments, so a row reads as result first, call
    // second.
    auto qd = [](const char *name, double expected, qint32 expectedStatus, double prob, double k, double df,
                 int twoSided, qint32 initial = 0) {
        qint32 status = initial;
        const double got = qdunn(prob, k, df, twoSided, 0, &status);
        QTest::newRow(name) << got << expected << status << expectedStatus;
    };
    quint16 e = 0;
    const double M = kStatMissing;

    p("pdunn k 51", 0, kDunnettTooManyGroups, 2, 51, 10, 1);
    // For k = 1 the two functions answer with different codes: pdunn gives the one that mvnProduct
    // gives for a problem without variables, qdunn the one for the number of groups. Code that
    // tests the status must allow for both.
    p("pdunn k 1: no comparison", 0, kProductTooManyVariables, 2, 1, 10, 1);
    // The largest |t| can't fall below 0, so a two-sided q of 0 or less has probability 0 and is
    // no error. One-sided, a negative q is an ordinary argument, as the row with -0.4 shows.
    p("pdunn two-sided q 0", 0, 0, 0, 4, 10, 1);
    p("pdunn two-sided q < 0", 0, 0, -1, 4, 10, 1);
    p("pdunn k 2 two-sided is 2 pt - 1", 2 * ptdist(2.1, 9, 1, 0, &e) - 1, 0, 2.1, 2, 9, 1);
    p("pdunn k 2 one-sided is pt", ptdist(-0.4, 9, 1, 0, &e), 0, -0.4, 2, 9, 0);
    // Infinite df for one comparison is the normal, not an error.
    p("pdunn k 2 df 0", 2 * normalCdf(1.96) - 1, 0, 1.96, 2, 0, 1);
    // A negative df is treated like 0, as infinite, rather than refused.
    p("pdunn k 2 df -3", normalCdf(1.2), 0, 1.2, 2, -3, 0);
    // The t form's error reaches the status.
    p("pdunn k 2 q infinite", M, kDunnettBadArgument, kInf, 2, 9, 0);
    p("pdunn q NaN", M, kDunnettBadArgument, kNaN, 4, 9, 1);
    p("pdunn df NaN", M, kDunnettBadArgument, 2, 4, kNaN, 1);
    // An accuracy that the integral refuses comes back with the integral's own code and the value
    // 0, not the missing value.
    p("pdunn eps 100", 0, kProductBadAccuracy, 2, 4, 0, 1, 100);
    // A status already set is kept.
    p("pdunn keeps a status", dunnettNormal(2, 4, true), 7, 2, 4, 0, 1, 0, 7);

    qd("qdunn k 51", 0, kDunnettTooManyGroups, 0.95, 51, 10, 1);
    qd("qdunn k 1", 0, kDunnettTooManyGroups, 0.95, 1, 10, 1);
    qd("qdunn k 2 two-sided is qt(0.975)", qtdist(0.975, 7, 1, 0, &e), 0, 0.95, 2, 7, 1);
    qd("qdunn k 2 one-sided is qt(0.95)", qtdist(0.95, 7, 1, 0, &e), 0, 0.95, 2, 7, 0);
    // The expected number is the normal quantile at 0.975, since a two-sided 0.95 leaves 0.025 in
    // each tail.
    qd("qdunn k 2 df 0", 1.959963984540054, 0, 0.95, 2, 0, 1);
    qd("qdunn k 2 p 1", M, kDunnettBadArgument, 1, 2, 7, 0);
    // A df between 0 and 1 is refused here, although 0 itself is accepted as the normal limit.
    qd("qdunn k 2 df 0.5", M, kDunnettBadArgument, 0.95, 2, 0.5, 1);
    qd("qdunn p 1.5", M, kDunnettBadArgument, 1.5, 4, 7, 1);
    qd("qdunn p NaN", M, kDunnettBadArgument, kNaN, 4, 7, 1);
    // qdunn always writes its status.
    qd("qdunn clears a status", qtdist(0.975, 7, 1, 0, &e), 0, 0.95, 2, 7, 1, 7);
}

void DunnettDistributionTest::statuses()
{
    QFETCH(double, got);
    QFETCH(double, expected);
    QFETCH(qint32, status);
    QFETCH(qint32, expectedStatus);
    QCOMPARE(status, expectedStatus);
    QVERIFY2(closeTo(got, expected, 1e-12, 2e-6),
             qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// Above 500 df: the quadratic in 500/df through the normal limit, 500 and 250.
void DunnettDistributionTest::largeDfInterpolates()
{
    qint32 status = 0;
    const double pInfinite = pdunn(2.3, 5, 0, 1, 0, &status);
    const double p500 = pdunn(2.3, 5, 500, 1, 0, &status);
    const double p250 = pdunn(2.3, 5, 250, 1, 0, &status);
    // u is 500 / 1000. The quadratic passes through the normal limit at u = 0, df 500 at u = 1 and
    // df 250 at u = 2; at 0.5 its weights are 0.375, 0.75 and -0.125, which add up to 1.
    const double u = 0.5;
    const double expected =
        pInfinite + u * (4 * p500 - p250 - 3 * pInfinite) / 2 + u * u * (p250 - 2 * p500 + pInfinite) / 2;
    QVERIFY(closeTo(pdunn(2.3, 5, 1000, 1, 0, &status), expected, 0, 2e-5));
    // One status serves the four calls. Because pdunn keeps a code that is already set, this
    // single check at the end covers them together.
    QCOMPARE(status, 0);
    QVERIFY(p250 < p500 && p500 < pInfinite);
}

// The integral's own checks, and the fourth-derivative error control agreeing
// with the step comparison on a problem of unequal correlations.
void DunnettDistributionTest::productIntegralForms()
{
    // Builds a fresh valid problem on each call, since mvnProduct writes its results into the
    // struct. The correlation of two variables is the product of their lambdas, here 0.21, -0.42
    // and -0.18. Setting inf[i] to i covers the three kinds of limit: 0 uses the lower one alone,
    // 1 the upper one alone, 2 both.
    auto problem = [] {
        ProductCorrelationProblem p;
        p.n = 3;
        const double lambda[3] = {0.7, 0.3, -0.6};
        for (int i = 0; i < 3; ++i) {
            p.bpd[i] = lambda[i];
            p.upper[i] = 2.0;
            p.lower[i] = -1.0;
            p.inf[i] = i;
        }
        p.eps = 1e-7;
        return p;
    };
    ProductCorrelationProblem stepwise = problem();
    mvnProduct(stepwise);
    ProductCorrelationProblem bounded = problem();
    bounded.ierc = 1;
    mvnProduct(bounded);
    QCOMPARE(stepwise.ifault, 0);
    QCOMPARE(bounded.ifault, 0);
    // Each result may be off by its eps of 1e-7, so two of them may differ by 2e-7.
    QVERIFY2(closeTo(bounded.prob, stepwise.prob, 0, 2e-7),
             qPrintable(QStringLiteral("%1 against %2").arg(bounded.prob, 0, 'g', 17).arg(stepwise.prob, 0, 'g', 17)));
    // Given Y = y the variables are independent: one integral over y checks it.
    const double expected = simpson(-10, 10, 4000, [](double y) {
        const double lambda[3] = {0.7, 0.3, -0.6};
        double product = std::exp(-y * y / 2) / std::sqrt(2 * M_PI);
        for (int i = 0; i < 3; ++i) {
            // Each variable is lambda * Y plus an independent part of standard deviation s, which
            // keeps its variance at 1. For lambda -0.6, s is 0.8. The limits are therefore shifted
            // by lambda * y and divided by s.
            const double s = std::sqrt(1 - lambda[i] * lambda[i]);
            const double below = phi((2.0 - lambda[i] * y) / s);
            const double above = 1 - phi((-1.0 - lambda[i] * y) / s);
            product *= i == 0 ? above : i == 1 ? below : below - (1 - above);
        }
        return product;
    });
    QVERIFY2(closeTo(stepwise.prob, expected, 0, 1e-7),
             qPrintable(QStringLiteral("%1 against %2").arg(stepwise.prob, 0, 'g', 17).arg(expected, 0, 'g', 17)));

    // Uncorrelated variables are their own normal probabilities.
    ProductCorrelationProblem independent = problem();
    for (double &b : independent.bpd)
        b = 0;
    mvnProduct(independent);
    // With the three limit kinds the product is 0.8413 * 0.9772 * 0.8186, about 0.673. Nothing is
    // left to integrate numerically, hence the much tighter tolerance.
    QVERIFY(closeTo(independent.prob, (1 - phi(-1.0)) * phi(2.0) * (phi(2.0) - phi(-1.0)), 1e-14, 0));

    // Each entry spoils one field of an otherwise valid problem, so the code it gets can be traced
    // to that field. The function pointer works because the lambdas capture nothing. The empty
    // interval raises lower[2] to its upper limit of 2, on the variable that uses both limits.
    const struct
    {
        const char *name;
        void (*spoil)(ProductCorrelationProblem &);
        int ifault;
    } faults[] = {
        {"no variables", [](ProductCorrelationProblem &p) { p.n = 0; }, kProductTooManyVariables},
        {"51 variables", [](ProductCorrelationProblem &p) { p.n = 51; }, kProductTooManyVariables},
        {"|lambda| 1", [](ProductCorrelationProblem &p) { p.bpd[1] = -1; }, kProductBadCorrelation},
        {"inf 3", [](ProductCorrelationProblem &p) { p.inf[0] = 3; }, kProductBadLimitKind},
        {"empty interval", [](ProductCorrelationProblem &p) { p.lower[2] = 2; }, kProductEmptyInterval},
        {"eps 0", [](ProductCorrelationProblem &p) { p.eps = 0; }, kProductBadAccuracy},
        {"eps beyond reach", [](ProductCorrelationProblem &p) { p.eps = 1e-15; }, kProductBoundTooLarge},
    };
    for (const auto &f : faults) {
        ProductCorrelationProblem p = problem();
        f.spoil(p);
        mvnProduct(p);
        QVERIFY2(p.ifault == f.ifault, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(f.name)).arg(p.ifault)));
    }
}

QTEST_APPLESS_MAIN(DunnettDistributionTest)
#include "tst_DunnettDistribution.moc"
