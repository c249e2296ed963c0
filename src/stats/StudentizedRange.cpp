/*
 * Computes the distribution of the studentized range and its inverse by nested numerical
 * integration. rangeProbability() gives the probability when the standard deviation is known,
 * using 12-point Gauss-Legendre sums. pstud() averages it over the distribution of the estimated
 * deviation with 16-point sums, and qstud() searches for the quantile by calling pstud()
 * repeatedly. Those calls share one df, so the log gamma kept by cachedLogGammaHalf() is normally
 * computed once per search.
 */
#include "stats/StudentizedRange.h"

#include "stats/DistributionTails.h"
#include "stats/NormalDistribution.h"
#include "stats/SpecialFunctions.h"

#include <cmath>

namespace {

constexpr double kLn2 = 0.6931471805599453;
constexpr double kSqrtTwoPi = 2.5066282746310002;

// Gauss-Legendre nodes and weights on [-1, 1], the positive half.
const double kLegendre12Nodes[6] = {0.981560634246719250690549090149, 0.904117256370474856678465866119,
                                    0.769902674194304687036893833213, 0.587317954286617447296702418941,
                                    0.367831498998180193752691536644, 0.125233408511468915472441369464};
const double kLegendre12Weights[6] = {0.047175336386511827194615961485, 0.106939325995318430960254718194,
                                      0.160078328543346226334652529543, 0.203167426723065921749064455810,
                                      0.233492536538354808760849898925, 0.249147045813402785000562436043};
const double kLegendre16Nodes[8] = {0.989400934991649932596154173450, 0.944575023073232576077988415535,
                                    0.865631202387831743880467897712, 0.755404408355003033895101194847,
                                    0.617876244402643748446671764049, 0.458016777657227386342419442984,
                                    0.281603550779258913230460501460, 0.950125098376374401853193354250e-1};
const double kLegendre16Weights[8] = {0.271524594117540948517805724560e-1, 0.622535239386478928628438369944e-1,
                                      0.951585116824927848099251076022e-1, 0.124628971255533872052476282192,
                                      0.149595988816576732081501730547, 0.169156519395002538189312079030,
                                      0.182603415044923588866763667969, 0.189450610455068496285396723208};

double phi(double x, quint16 *err)
{
    double lowerTail = 0.0;
    normalTails(x, &lowerTail, nullptr, 0, 0, err);
    return lowerTail;
}

// log Gamma(df/2) of the last df seen by the integration over df.
double cachedLogGammaHalf(double df, quint16 *err)
{
    // pstud() rejects df below 2, so this start value cannot match a real one and the first call
    // computes.
    static double lastDf = -10.0;
    static double lastValue = 0.0;
    if (df != lastDf) {
        // err may already be set by an earlier step; a word of its own shows whether this call
        // failed.
        quint16 own = 0;
        lastValue = logGamma(df / 2.0, &own);
        if (own) {
            raiseStatError(err);
            return lastValue;
        }
        lastDf = df;
    }
    return lastValue;
}

} // namespace

// Gives the probability that the range of c independent standard normal values stays below w,
// raised to the power r. The first part covers all values lying within w/2 of zero, the integral
// adds the rest. c must exceed 1, which pstud() ensures.
double rangeProbability(double w, double r, double c, quint16 *err)
{
    const double qsqz = w * 0.5;
    if (qsqz >= 8.0)
        return 1.0;

    double pr = 2.0 * phi(qsqz, err) - 1.0;
    // The test is pr^c >= e^-50 solved for pr, so a negligible power is never formed.
    pr = pr >= std::exp(-50.0 / c) ? std::pow(pr, c) : 0.0;

    // The part of the integral over [qsqz, 8] in equal intervals.
    const int intervals = w > 3.0 ? 2 : 3;
    const double width = (8.0 - qsqz) / intervals;
    // An inner probability below this has a power c - 1 under e^-30 and is skipped; for c = 11 the
    // limit is e^-3, about 0.05.
    const double minInner = std::exp(-30.0 / (c - 1.0));
    double lowerLimit = qsqz;
    double upperLimit = qsqz + width;
    double integral = 0.0;
    for (int interval = 0; interval < intervals; ++interval) {
        const double a = 0.5 * (upperLimit + lowerLimit);
        const double b = 0.5 * (upperLimit - lowerLimit);
        double sum = 0.0;
        for (int j = 0; j < 12; ++j) {
            // From the most negative node to the most positive.
            const double x = j < 6 ? -kLegendre12Nodes[j] : kLegendre12Nodes[11 - j];
            const double weight = j < 6 ? kLegendre12Weights[j] : kLegendre12Weights[11 - j];
            const double ac = a + b * x;
            const double acSquared = ac * ac;
            // The nodes ascend and ac is positive, so every later node of the interval would
            // exceed the limit too.
            if (acSquared > 60.0)
                break;
            const double inner = phi(ac, err) - phi(ac - w, err);
            if (inner >= minInner)
                sum += weight * std::exp(-0.5 * acSquared) * std::pow(inner, c - 1.0);
        }
        integral += sum * (2.0 * b * c / kSqrtTwoPi);
        lowerLimit = upperLimit;
        upperLimit += width;
    }
    pr += integral;
    // Here pr^r would be at most e^-30, which counts as zero.
    if (pr <= std::exp(-30.0 / r))
        return 0.0;
    pr = std::pow(pr, r);
    return pr >= 1.0 ? 1.0 : pr;
}

// The integration variable is twice the squared ratio of estimated to true deviation, so q is
// rescaled by sqrt(node / 2) at each node and the density gathers around 2.
double pstud(double q, double r, double c, double df, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(q) || !std::isfinite(r) || !std::isfinite(c) || !std::isfinite(df)) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (q <= 0.0)
        return lowerEndValue(lower, log);
    if (df < 2.0 || r < 1.0 || c < 2.0) {
        raiseStatError(err);
        return kStatMissing;
    }

    double P;
    // With this many degrees of freedom the estimated deviation is treated as exact.
    if (df > 25000.0) {
        P = rangeProbability(q, r, c, err);
    } else {
        // Integrate over the distribution of s in intervals of ulen.
        const double f2 = df * 0.5;
        // The density narrows as df grows, so the intervals shrink with it. Each one is 2 ulen
        // wide and centred on twa1: for df = 50 they are 0 to 2, 2 to 4 and so on.
        const double ulen = df <= 100.0 ? 1.0 : df <= 800.0 ? 0.5 : df <= 5000.0 ? 0.25 : 0.125;
        // The constant factor of the density is kept as a logarithm, together with the half width
        // ulen, because its parts would overflow for large df.
        const double f2lf = f2 * std::log(df) - df * kLn2 - cachedLogGammaHalf(df, err) + std::log(ulen);
        const double ff4 = df * 0.25;
        P = 0.0;
        double intervalSum = 0.0;
        for (int i = 1; i <= 50; ++i) {
            intervalSum = 0.0;
            const double twa1 = (2 * i - 1) * ulen;
            for (int j = 0; j < 16; ++j) {
                const int k = j < 8 ? j : j - 8;
                const double node = j < 8 ? twa1 - kLegendre16Nodes[k] * ulen : twa1 + kLegendre16Nodes[k] * ulen;
                const double t1 = f2lf + (f2 - 1.0) * std::log(node) - node * ff4;
                // Nodes with a weight below e^-30 are skipped, which saves a whole inner
                // integration.
                if (t1 >= -30.0)
                    intervalSum += rangeProbability(q * std::sqrt(node * 0.5), r, c, err) * kLegendre16Weights[k]
                                   * std::exp(t1);
            }
            // A tiny sum may end the loop only once the interval reaches 2, the centre of the
            // density; before that it can just mean that the bulk still lies ahead. With ulen =
            // 0.125 this holds from i = 8.
            if (i * ulen >= 1.0 && intervalSum <= 1e-14)
                break;
            P += intervalSum;
        }
        // All 50 intervals were used and the last one still contributed, so the integral has not
        // converged; the sum so far is returned all the same.
        if (intervalSum > 1e-14)
            raiseStatError(err);
        if (P > 1.0)
            P = 1.0;
    }
    return lowerTailResult(P, lower, log);
}

double qstud(double p, double r, double c, double df, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(p) || !std::isfinite(r) || !std::isfinite(c) || !std::isfinite(df)) {
        raiseStatError(err);
        return p + r + c + df;
    }
    // A p of 1 (or log 0) is an error in either tail, and so is the
    // probability of an unbounded range, whose start value would be NaN.
    const bool pIsOne = log ? p == 0.0 : p == 1.0;
    if (probabilityOutOfRange(p, log) || pIsOne || p == upperEndValue(lower, log) || df < 2.0 || r < 1.0
        || c < 2.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (p == lowerEndValue(lower, log))
        return 0.0;
    const double pLower = lowerTailProbability(p, lower, log);

    // Start value of AS 70.
    const double ps = 0.5 - 0.5 * pLower;
    const double yi = std::sqrt(std::log(1.0 / (ps * ps)));
    double t = yi
               + ((((yi * -0.453642210148e-4 + -0.204231210125) * yi + -0.342242088547) * yi + -1.0) * yi
                  + 0.322232421088)
                     / ((((yi * 0.0038560700634 + 0.10353775285) * yi + 0.531103462366) * yi + 0.588581570495) * yi
                        + 0.099348462606);
    if (df < 120.0)
        t += (t * t * t + t) / df / 4.0;
    double v = 0.8832 - 0.2368 * t;
    if (df < 120.0)
        v += (1.208 * t - 1.214) / df;
    double x0 = t * (v * std::log(c - 1.0) + 1.4142);

    // Secant steps of AS 190.
    quint16 own = 0;
    double g0 = pstud(x0, r, c, df, 1, 0, &own) - pLower;
    // The probability rises with x, so the second point lies one unit toward the root, but not
    // below 0.
    double x1 = g0 > 0.0 ? std::fmax(0.0, x0 - 1.0) : x0 + 1.0;
    double g1 = pstud(x1, r, c, df, 1, 0, &own) - pLower;
    double a = 0.0;
    for (int step = 0; step < 49 && !own; ++step) {
        // The line through the last two points is followed to zero: errors of -0.02 at 3 and 0.02
        // at 4 give 3.5.
        a = x1 - g1 * (x1 - x0) / (g1 - g0);
        if (a < 0.0)
            a = 0.0;
        // The older point is dropped before x1 takes the new one, so g0 and g1 keep belonging to
        // x0 and x1.
        g0 = g1;
        x0 = x1;
        g1 = pstud(a, r, c, df, 1, 0, &own) - pLower;
        x1 = a;
        // Convergence is judged by the change in the quantile, not by the remaining error in
        // probability.
        if (std::fabs(x1 - x0) < 0.0001) {
            if (own)
                raiseStatError(err);
            return a;
        }
    }
    // Reached after 49 steps or a failed pstud() call; a is the last estimate, or 0 when one of
    // the two starting evaluations failed.
    raiseStatError(err);
    return a;
}
