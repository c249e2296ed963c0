#pragma once

#include <QtGlobal>

// Dunnett's distribution for the comparisons of k - 1 equal-sized groups with
// one control (correlation 1/2), after AS 251. df <= 0 means infinitely many
// degrees of freedom; eps <= 0 means 1e-5. Both report a 32-bit status
// instead of the error word: 0 on success, otherwise
//   100, 101  the quantile search met pdunn <= 0 or >= 1
//   102       the quantile search used up its evaluations
//   301..303  the quantile search's own failures (see MonotoneSolver.h)
//   400       an argument is not a number, or the t or normal form for k <= 2
//             (or the quantile search's bounds) reported an error
//   500..507  the integral's failures (see ProductCorrelationIntegral.h),
//             500 also for k > 50 and for fewer than 2 groups
enum DunnettStatus {
    kDunnettSearchBelowZero = 100,
    kDunnettSearchAboveOne = 101,
    kDunnettSearchExhausted = 102,
    kDunnettBadArgument = 400,
    kDunnettTooManyGroups = 500,
};

// P[T_i <= q for all i] (one-sided) or P[|T_i| <= q for all i] (two-sided).
// *status keeps a code that is already set.
double pdunn(double q, double k, double df, int twoSided, double eps, qint32 *status);

// The q with pdunn(q) = p. Always writes *status.
double qdunn(double p, double k, double df, int twoSided, double eps, qint32 *status);
