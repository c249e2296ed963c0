/*
 * Computes the distribution function and the quantile of Dunnett's comparison of several groups
 * with one control. pdunn states the probability as an integral over k - 1 equally correlated
 * variables, except that k = 2 reduces to a single t or normal probability. qdunn inverts pdunn by
 * a monotone search on the logit scale, bracketed by two quantiles that bound the answer.
 */
#include "stats/DunnettDistribution.h"

#include "stats/MonotoneSolver.h"
#include "stats/NormalDistribution.h"
#include "stats/ProductCorrelationIntegral.h"
#include "stats/StatsConstants.h"
#include "stats/TDistribution.h"

#include <cmath>

namespace {

// Used as the factor of each variable, so that two of them correlate by the product 0.5.
constexpr double kSqrtHalf = 0.7071067811865475;

void keepFirstStatus(qint32 *status, qint32 code)
{
    if (status && *status == 0)
        *status = code;
}

// The t quantile, or with infinitely many degrees of freedom the normal one.
double lowerQuantile(double p, double df, quint16 *err)
{
    return df <= 0.0 ? normalInverse(p, 0.0, 1.0, 1, 0, err) : qtdist(p, df, 1, 0, err);
}

// The residual function of the quantile search: the logit of pdunn.
double dunnettLogitResidual(double q, double k, double df, int twoSided, qint32 *searchStatus)
{
    // This status is dropped; the search only hears of probabilities that reach 0 or 1.
    qint32 own = 0;
    double P = pdunn(q, k, df, twoSided, 1e-5, &own);
    if (P <= 0.0) {
        *searchStatus = kDunnettSearchBelowZero;
        // Clamped so that the logit stays finite, here about -13.8 and in the other branch about
        // 13.8.
        P = 1e-6;
    } else if (P >= 1.0) {
        *searchStatus = kDunnettSearchAboveOne;
        P = 0.999999;
    }
    return std::log(P / (1.0 - P));
}

} // namespace

double pdunn(double q, double k, double df, int twoSided, double eps, qint32 *status)
{
    if (std::isnan(q) || std::isnan(k) || std::isnan(df) || std::isnan(eps)) {
        keepFirstStatus(status, kDunnettBadArgument);
        return kStatMissing;
    }
    if (k > 50.0) {
        keepFirstStatus(status, kDunnettTooManyGroups);
        return 0.0;
    }
    // An absolute value is never below 0. One-sided calls go on, since a negative q still has
    // probability below it.
    if (twoSided && q <= 0.0)
        return 0.0;
    if (k == 2.0) {
        // One comparison: the t distribution, or the normal for infinite df.
        double P;
        if (df <= 0.0) {
            P = normalCdf(q);
        } else {
            quint16 err = 0;
            P = ptdist(q, df, 1, 0, &err);
            if (err) {
                keepFirstStatus(status, kDunnettBadArgument);
                return kStatMissing;
            }
        }
        // By symmetry the mass within -q..q is 2P - 1: P = 0.975 gives 0.95.
        return twoSided ? 2.0 * P - 1.0 : P;
    }

    ProductCorrelationProblem problem;
    // A fractional k is cut down, so 4.7 gives 3 variables; the limit on k keeps n at 49 or less.
    const double variables = std::trunc(k - 1.0);
    problem.n = variables < 1.0 ? 0 : int(variables);
    for (int i = 0; i < problem.n; ++i) {
        problem.bpd[i] = kSqrtHalf;
        problem.upper[i] = q;
        problem.lower[i] = twoSided ? -q : 0.0;
        problem.inf[i] = twoSided ? 2 : 1;
    }
    problem.eps = eps <= 0.0 ? 1e-5 : eps;
    mvtProduct(df, problem);
    // Reaching the refinement limit is not reported; the probability found so far is returned as
    // it is.
    if (problem.ifault != 0 && problem.ifault != kProductTRefinementLimit)
        keepFirstStatus(status, problem.ifault);
    return problem.prob;
}

double qdunn(double p, double k, double df, int twoSided, double eps, qint32 *status)
{
    // Gives the writes below a target when the caller passes null. Unlike pdunn, a status from an
    // earlier call is cleared.
    qint32 ignored = 0;
    if (!status)
        status = &ignored;
    *status = 0;
    if (std::isnan(p) || std::isnan(k) || std::isnan(df) || std::isnan(eps)) {
        *status = kDunnettBadArgument;
        return kStatMissing;
    }
    if (eps <= 0.0)
        eps = 1e-5;
    if (k > 50.0 || k < 2.0) {
        *status = kDunnettTooManyGroups;
        return 0.0;
    }
    // Only k = 2 gets here. Two-sided p = 0.95 asks for the 0.975 quantile.
    if (k <= 2.0) {
        quint16 err = 0;
        const double q = lowerQuantile(twoSided ? p / 2.0 + 0.5 : p, df, &err);
        if (err)
            *status = kDunnettBadArgument;
        return q;
    }
    if (!(p > 0.0 && p < 1.0)) {
        *status = kDunnettBadArgument;
        return kStatMissing;
    }

    // Between the unadjusted and the Bonferroni quantile.
    const double a = (1.0 - p) * (twoSided ? 0.5 : 1.0);
    quint16 err = 0;
    // With p = 0.95, two-sided and k = 5, a is 0.025, so the bounds are the 0.975 and 0.99375
    // quantiles.
    const double unadjusted = lowerQuantile(1.0 - a, df, &err);
    const double bonferroni = lowerQuantile(1.0 - a / (k - 1.0), df, &err);
    if (err) {
        *status = kDunnettBadArgument;
        return kStatMissing;
    }
    const MonotoneFunction residual = [&](double q, qint32 *searchStatus) {
        return dunnettLogitResidual(q, k, df, twoSided, searchStatus);
    };
    // The target takes the same logit as the residual, so both must change together.
    const MonotoneSearchResult found =
        solveMonotone(std::log(p / (1.0 - p)), residual, unadjusted, bonferroni, eps, 50, 7,
                      bonferroni - 0.05 * (bonferroni - unadjusted), bonferroni);
    *status = found.status == kSearchTooManyEvaluations ? kDunnettSearchExhausted : found.status;
    return found.x;
}
