/*
 * Turns a fitted line and its points into sums of squares, standard errors, t and F probabilities,
 * half-widths and confidence limits. The calculation first gathers its sums, in one pass for a
 * line through the origin or in two passes about the means, then derives the fields from ones
 * stored just before, so the order of the assignments matters. One Guard lives through the whole
 * call and collects failures, which become the return code at the end. The limits come last
 * because they reuse sxx, xBar, residualMS and residualDF from either branch.
 */
#include "fit/RegressionStatistics.h"

#include "fit/FitResult.h"
#include "fit/RegressionFits.h"
#include "stats/FDistribution.h"
#include "stats/SpecialFunctions.h"
#include "stats/TDistribution.h"

#include <cmath>

namespace {

// Quotients and distributions that note their failure.
struct Guard
{
    // Once set it is never cleared, so a single test at the end covers the whole calculation.
    bool failed = false;

    double divide(double a, double b)
    {
        // Only a divisor of exactly zero counts as a failure; a quotient that overflows is
        // replaced without setting failed.
        if (b == 0.0) {
            failed = true;
            return kFitErrorValue;
        }
        return finiteOrErrorValue(a / b);
    }

    double tQuantile(double upperTail, double df)
    {
        quint16 err = 0;
        const double t = qtdist(upperTail, df, 0, 0, &err);
        if (err)
            failed = true;
        return finiteOrErrorValue(t);
    }

    double tProbability(double t, double df)
    {
        // Kept apart from failed, because twoSidedTProbability overwrites its flag and a later
        // success would wipe out an earlier failure.
        bool err = false;
        const double p = twoSidedTProbability(t, df, err);
        failed = failed || err;
        return finiteOrErrorValue(p);
    }

    double fProbability(double f, double df1, double df2)
    {
        quint16 err = 0;
        const double p = pfdist(f, df1, df2, 0, 0, &err);
        if (err)
            failed = true;
        return finiteOrErrorValue(p);
    }
};

double rootOfAbs(double v) { return finiteOrErrorValue(std::sqrt(std::fabs(v))); }

} // namespace

// With t = 2 and df = 4, x is 4 / 8 = 0.5; t = 0 gives x = 1 and so a probability of 1. A t of
// 1.79e308, left by a failed quotient, overflows when squared and ends at x = 0.
double twoSidedTProbability(double t, double df, bool &err)
{
    quint16 e = 0;
    const double tt = t * t;
    // A t beyond the doubles' range has no tail left.
    const double x = std::isfinite(tt) ? df / (df + tt) : 0.0;
    const double p = incompleteBeta(df / 2.0, 0.5, x, &e);
    err = e != 0;
    return p;
}

qint16 computeRegressionStatistics(const QVector<QPointF> &points, FitResult &r)
{
    const int n = points.size();
    // With an intercept, two points would leave 0 residual degrees of freedom to divide by. The
    // result is not touched on this way out.
    if (n <= 2)
        return 1;
    Guard g;
    const double m0 = r.m0, m1 = r.m1;
    const QPointF *p = points.constData();
    double sxx = 0.0;
    double xBar = 0.0;

    // This branch leaves fValue, fP, adjustedR2 and the m0 statistics as the caller passed them.
    if (r.zeroIntercept) {
        double sxy = 0.0, syy = 0.0, residual = 0.0;
        for (int i = 0; i < n; ++i) {
            const double x = p[i].x(), y = p[i].y();
            sxx += x * x;
            sxy += x * y;
            syy += y * y;
            const double e = y - m1 * x;
            residual += e * e;
        }
        // Only the slope is estimated and the total is not taken about a mean: 5 points give 4
        // residual, 1 regression and 5 total degrees of freedom.
        const double df = n - 1;
        r.regressionSS = r.regressionMS = g.divide(sxy * sxy, sxx);
        r.regressionDF = 1.0;
        r.residualSS = finiteOrErrorValue(residual);
        r.residualDF = df;
        r.residualMS = finiteOrErrorValue(r.residualSS / df);
        r.totalSS = finiteOrErrorValue(syy);
        r.totalDF = n;
        r.m1StdError = rootOfAbs(g.divide(r.residualMS, sxx));
        r.m1T = g.divide(m1, r.m1StdError);
        r.m1P = g.tProbability(r.m1T, df);
        r.m1HalfWidth = finiteOrErrorValue(g.tQuantile(0.025, df) * r.m1StdError);
        r.stdError = rootOfAbs(r.residualMS);
    } else {
        double sumX = 0.0, sumY = 0.0;
        for (int i = 0; i < n; ++i) {
            sumX += p[i].x();
            sumY += p[i].y();
        }
        xBar = sumX / n;
        const double yBar = sumY / n;
        // The line's height at the means above the mean of y: 0 for a least
        // squares line, a rounding away from it in the stored coefficients.
        const double offset = (m0 + m1 * xBar) - yBar;
        double syy = 0.0, regression = 0.0, residual = 0.0;
        for (int i = 0; i < n; ++i) {
            const double dx = p[i].x() - xBar, dy = p[i].y() - yBar;
            // The line's height above yBar, equal to m0 + m1 x - yBar, so it compares directly
            // with dy.
            const double predicted = m1 * dx + offset;
            const double e = dy - predicted;
            sxx += dx * dx;
            syy += dy * dy;
            regression += predicted * predicted;
            residual += e * e;
        }
        const double df = n - 2;
        r.residualSS = finiteOrErrorValue(residual);
        r.residualDF = df;
        r.residualMS = finiteOrErrorValue(r.residualSS / df);
        r.regressionSS = r.regressionMS = finiteOrErrorValue(regression);
        r.regressionDF = 1.0;
        r.totalSS = finiteOrErrorValue(syy);
        r.totalDF = n - 1;
        r.fValue = g.divide(r.regressionSS, r.residualMS);
        r.fP = g.fProbability(r.fValue, 1.0, df);
        // 0.025 in each tail makes the half-widths those of 95% intervals.
        const double tCritical = g.tQuantile(0.025, df);
        r.m1StdError = rootOfAbs(g.divide(r.residualMS, sxx));
        r.m1T = g.divide(m1, r.m1StdError);
        r.m1P = g.tProbability(r.m1T, df);
        r.m1HalfWidth = finiteOrErrorValue(tCritical * r.m1StdError);
        // For x = 1, 2, 3 the mean is 2 and sxx is 2, so the factor on residualMS is 4 / 2 + 1 /
        // 3.
        r.m0StdError = rootOfAbs((g.divide(xBar * xBar, sxx) + 1.0 / n) * r.residualMS);
        r.m0T = g.divide(m0, r.m0StdError);
        r.m0P = g.tProbability(r.m0T, df);
        r.m0HalfWidth = finiteOrErrorValue(tCritical * r.m0StdError);
        r.stdError = rootOfAbs(r.residualMS);
        r.adjustedR2 = finiteOrErrorValue(1.0 - g.divide(r.residualMS, r.totalSS / (n - 1)));
    }

    // A limitCount that disagrees with the vector skips the limits without counting as a failure.
    if (r.limitCount > 0 && r.limits.size() == r.limitCount) {
        const double tStar = g.tQuantile(r.alpha / 2.0, r.residualDF);
        for (FitResult::Limit &l : r.limits) {
            const double x = l.x;
            double s = 0.0;
            if (r.zeroIntercept) {
                s = std::sqrt(std::fabs(g.divide(x * x * r.residualMS, sxx)));
            } else {
                // The limits are narrowest at xBar, where s falls to the root of residualMS / n.
                const double dx = x - xBar;
                s = std::sqrt(std::fabs((g.divide(dx * dx, sxx) + 1.0 / n) * r.residualMS));
            }
            s = finiteOrErrorValue(s);
            const double half = tStar * s;
            // m0 is added in both cases, so a line through the origin has to arrive with m0 = 0.
            const double fitted = m1 * x + m0;
            l.lower = finiteOrErrorValue(fitted - half);
            l.upper = finiteOrErrorValue(fitted + half);
        }
    }
    return g.failed ? 1 : 0;
}
