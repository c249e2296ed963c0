/*
 * Evaluates truncated Chebyshev series by a backward recurrence and picks how many terms a wanted
 * accuracy needs.
 */
#include "stats/ChebyshevSeries.h"

#include "stats/StatsConstants.h"

#include <cmath>

double chebyshevEval(double x, const double *c, int n, quint16 *err)
{
    // The comparison is negated so that a NaN x, which fails every comparison, also takes the
    // error path.
    if (n < 1 || n > 1000 || !(std::fabs(x) <= 1.1)) {
        raiseStatError(err);
        return kStatMissing;
    }
    const double twox = 2.0 * x;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (int i = n - 1; i >= 0; --i) {
        b2 = b1;
        b1 = b0;
        b0 = twox * b1 - b2 + c[i];
    }
    return (b0 - b2) * 0.5;
}

int chebyshevTermCount(const double *c, int count, double eta)
{
    double sum = 0.0;
    int i = count - 1;
    for (; i >= 0; --i) {
        sum += std::fabs(c[i]);
        if (sum > eta)
            break;
    }
    return i < 0 ? 0 : i;
}
