#pragma once

#include <algorithm>
#include <cmath>

// The correlation of n observed and predicted values, o(i) and p(i), from
// centred two-pass sums: one-pass sums (n sum p o - sum p sum o) lose every
// digit when the values are large against their spread. 0 when either set
// is constant, tested on the values themselves, so that a constant y gives
// 0 whatever the rounding of its mean. Each accessor is called twice per
// point: callers with costly predictions store them first.
template <typename Observed, typename Predicted>
double centredCorrelation(int n, Observed o, Predicted p)
{
    if (n < 2)
        return 0.0;
    double sumO = 0.0, sumP = 0.0;
    double minO = o(0), maxO = minO, minP = p(0), maxP = minP;
    for (int i = 0; i < n; ++i) {
        const double oi = o(i), pi = p(i);
        sumO += oi;
        sumP += pi;
        minO = std::min(minO, oi);
        maxO = std::max(maxO, oi);
        minP = std::min(minP, pi);
        maxP = std::max(maxP, pi);
    }
    if (minO == maxO || minP == maxP)
        return 0.0;
    const double meanO = sumO / n, meanP = sumP / n;
    double soo = 0.0, spp = 0.0, spo = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dO = o(i) - meanO, dP = p(i) - meanP;
        soo += dO * dO;
        spp += dP * dP;
        spo += dP * dO;
    }
    if (soo == 0.0 || spp == 0.0)
        return 0.0;
    // One root of the product where it is a normal number: a perfect fit
    // then gives exactly 1.
    const double product = soo * spp;
    const double r = spo / (std::isnormal(product) ? std::sqrt(product) : std::sqrt(soo) * std::sqrt(spp));
    // A quotient that is not finite counts as 1.79e308, clamped to 1.
    if (!std::isfinite(r))
        return 1.0;
    return std::max(-1.0, std::min(1.0, r));
}
