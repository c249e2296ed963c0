/*
 * Turns a t statistic into a tail probability and a probability back into a t quantile. ptdist
 * goes through the incomplete beta distribution, which yields the two-sided probability, and then
 * halves or complements it for the tail asked for. qtdist runs the other way: it folds p into a
 * two-sided probability and a sign, solves for a non-negative q and puts the sign back last. Both
 * screen their arguments before calculating and raise the caller's error word when they refuse
 * them.
 */
#include "stats/TDistribution.h"

#include "stats/BetaDistribution.h"
#include "stats/DistributionTails.h"
#include "stats/NormalDistribution.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kSqrt2 = 1.4142135623730951;

} // namespace

double ptdist(double t, double df, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(t) || !std::isfinite(df)) {
        raiseStatError(err);
        return t + df;
    }
    if (df <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (df > 400000.0) {
        const double z = t * (1.0 - 1.0 / (4.0 * df)) / std::sqrt(1.0 + t * t * 2.0 / (4.0 * df));
        return normalDistribution(z, 0.0, 1.0, lower, log, err);
    }
    // v is the two-sided probability P[|T| > |t|].
    const double v = betaDistribution(df / (df + t * t), df / 2.0, 0.5, 1, log, err);
    // By symmetry half of v lies beyond |t| on either side. For t = -2 the lower tail is the v / 2
    // piece, for t = 2 it is 1 - v / 2, so a t at or below zero swaps the two.
    bool lowerTail = lower;
    if (t <= 0.0)
        lowerTail = !lowerTail;
    if (log) {
        if (lowerTail)
            return finiteLog(std::log1p(-std::exp(v) / 2.0));
        return finiteLog(v - kLn2);
    }
    return lowerTail ? 1.0 - v / 2.0 : v / 2.0;
}

double qtdist(double p, double df, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(p) || !std::isfinite(df)) {
        raiseStatError(err);
        return p + df;
    }
    // The end values are tested ahead of the range check, so that they give the infinity markers;
    // kStatMissing also serves as plus infinity.
    if (p == lowerEndValue(lower, log)) {
        raiseStatError(err);
        return kStatMinusInfinity;
    }
    if (p == upperEndValue(lower, log)) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (probabilityOutOfRange(p, log) || df < 1.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (df > 1e20)
        return normalInverse(p, 0.0, 1.0, lower, log, err);

    // P: the two-sided probability of the tail nearer to zero, and the sign
    // of the result.
    double P = log ? std::exp(p) : p;
    // A lower-tail p of 0.975 gives negative = false and P = 0.025, doubled to 0.05; p = 0.025
    // gives the same P with negative = true.
    bool negative;
    if (!lower) {
        negative = !(P < 0.5);
        if (negative)
            P = 1.0 - P;
    } else {
        negative = !(P > 0.5);
        if (!negative)
            P = 1.0 - P;
    }
    P *= 2.0;
    // The logarithm of the one-sided probability, for a P that underflowed.
    const double L = lower ? p : 1.0 - p;

    double q;
    if (std::fabs(df - 2.0) < 1e-12) {
        // With P = 0.05 this is sqrt(2 / (0.05 * 1.95) - 2), about 4.303.
        if (P > 0.0) {
            q = std::sqrt(2.0 / (P * (2.0 - P)) - 2.0);
        } else if (log) {
            q = kSqrt2 * std::exp(-0.5 * L);
        } else {
            raiseStatError(err);
            return negative ? kStatMinusInfinity : kStatMissing;
        }
    } else if (df < 1.0 + 1e-12) {
        if (P > 0.0) {
            q = -std::tan((P + 1.0) * kPi / 2.0);
        } else if (log) {
            q = std::exp(-L) / kPi;
        } else {
            raiseStatError(err);
            return negative ? kStatMinusInfinity : kStatMissing;
        }
    } else {
        const double a = 1.0 / (df - 0.5);
        const double b = 48.0 / (a * a);
        double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
        const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * kPi / 2.0) * df;
        const bool underflowed = P == 0.0 && log;
        double y = underflowed ? std::exp((std::log(d) + kLn2 + L) * 2.0 / df) : std::pow(d * P, 2.0 / df);
        // y approximates t * t / df. Small values, far out in the tail, take the series below
        // instead.
        if (y > 0.05 + a) {
            // Asymptotic inverse expansion about the normal.
            const double x = underflowed ? normalInverse(p, 0.0, 1.0, lower, log, err)
                                         : normalInverse(0.5 * P, 0.0, 1.0, 1, 0, err);
            y = x * x;
            if (df < 5.0)
                c += 0.3 * (df - 4.5) * (x + 0.6);
            c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
            y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
            y = a * y * y;
            // Near zero exp(y) - 1 would cancel most of its digits, so two terms of its series
            // replace it.
            y = y > 1e-6 ? std::exp(y) - 1.0 : y * (1.0 + y / 2.0);
        } else {
            y = ((1.0 / (((df + 6.0) / (df * y) - 0.089 * d - 0.822) * (df + 2.0) * 3.0) + 0.5 / (df + 4.0)) * y
                 - 1.0)
                    * (df + 1.0) / (df + 2.0)
                + 1.0 / y;
        }
        q = std::sqrt(df * y);
    }
    return negative ? -q : q;
}
