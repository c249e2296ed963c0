/*
 * Gets F probabilities and quantiles from the beta distribution. With x = df2 / (df2 + df1 f), the
 * upper tail at f is the lower beta tail at x, which is why the tail flag is turned round. Above
 * 400000 degrees of freedom on one side, a chi-square on the other side's degrees of freedom takes
 * over, through the gamma functions.
 */
#include "stats/FDistribution.h"

#include "stats/BetaDistribution.h"
#include "stats/DistributionTails.h"
#include "stats/GammaDistribution.h"

#include <cmath>

double pfdist(double f, double df1, double df2, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(f) || !std::isfinite(df1) || !std::isfinite(df2)) {
        raiseStatError(err);
        return f + df1 + df2;
    }
    if (df1 <= 0.0 || df2 <= 0.0) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (f <= 0.0)
        return lowerEndValue(lower, log);
    if (df2 > 400000.0)
        return gammaDistribution(f * df1, df1 / 2.0, 2.0, lower, log, err);
    // Here df2 / f is the chi-square value; it falls as f rises, hence the opposite tail.
    if (df1 > 400000.0)
        return gammaDistribution(df2 / f, df2 / 2.0, 2.0, !lower, log, err);
    const double v = betaDistribution(df2 / (df2 + df1 * f), df2 / 2.0, df1 / 2.0, !lower, log, err);
    return std::isfinite(v) ? v : kStatMissing;
}

double qfdist(double p, double df1, double df2, qint16 lower, qint16 log, quint16 *err)
{
    if (!std::isfinite(p) || !std::isfinite(df1) || !std::isfinite(df2)) {
        raiseStatError(err);
        return p + df1 + df2;
    }
    if (df1 <= 0.0 || df2 <= 0.0 || probabilityOutOfRange(p, log)) {
        raiseStatError(err);
        return kStatMissing;
    }
    if (p == lowerEndValue(lower, log))
        return 0.0;
    double result;
    if (df2 > 400000.0) {
        result = gammaInverse(p, df1 / 2.0, 2.0, lower, log, err) / df1;
    } else if (df1 > 400000.0) {
        result = df2 / gammaInverse(p, df2 / 2.0, 2.0, !lower, log, err);
    } else {
        const double upper = upperTailProbability(p, lower, log);
        const double x = betaInverse(upper, df2 / 2.0, df1 / 2.0, 1, 0, err);
        // Solves x = df2 / (df2 + df1 f) for f: x = 0.5 with df1 = 4 and df2 = 10 gives 2.5. An x
        // of 0 makes infinity, which leaves as 1.79e308.
        result = (1.0 / x - 1.0) * (df2 / df1);
    }
    return std::isfinite(result) ? result : kStatMissing;
}
