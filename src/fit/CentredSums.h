#pragma once

#include <algorithm>
#include <cmath>

// The centred sums of n pairs a(i), b(i), from two passes: the means
// first, then the sums of products of the deviations. One-pass sums
// (n sum a b - sum a sum b) lose every digit when the values are large
// against their spread. Each accessor is called twice per pair: callers
// with costly values store them first.
struct CentredSums
{
    int n = 0;
    double meanA = 0.0, meanB = 0.0;
    double saa = 0.0, sab = 0.0, sbb = 0.0;
    // All a (all b) equal, tested on the values themselves: equal values
    // may leave their mean a rounding away from them.
    bool constantA = true, constantB = true;

    // The correlation of a and b within [-1, 1]; 0 when either is
    // constant. A quotient that is not finite counts as 1.79e308, clamped
    // to 1.
    double correlation() const
    {
        if (constantA || constantB || saa == 0.0 || sbb == 0.0)
            return 0.0;
        // One root of the product where it is a normal number: a perfect
        // fit then gives exactly 1.
        const double product = saa * sbb;
        const double r = sab / (std::isnormal(product) ? std::sqrt(product) : std::sqrt(saa) * std::sqrt(sbb));
        return std::isfinite(r) ? std::max(-1.0, std::min(1.0, r)) : 1.0;
    }
};

template <typename A, typename B>
CentredSums centredSums(int n, A a, B b)
{
    CentredSums s;
    if (n <= 0)
        return s;
    s.n = n;
    double sumA = 0.0, sumB = 0.0;
    const double a0 = a(0), b0 = b(0);
    for (int i = 0; i < n; ++i) {
        const double ai = a(i), bi = b(i);
        sumA += ai;
        sumB += bi;
        s.constantA = s.constantA && ai == a0;
        s.constantB = s.constantB && bi == b0;
    }
    s.meanA = sumA / n;
    s.meanB = sumB / n;
    for (int i = 0; i < n; ++i) {
        const double da = a(i) - s.meanA, db = b(i) - s.meanB;
        s.saa += da * da;
        s.sab += da * db;
        s.sbb += db * db;
    }
    return s;
}

// The correlation of observed and predicted values, as a fit's R.
template <typename Observed, typename Predicted>
double centredCorrelation(int n, Observed o, Predicted p)
{
    return n < 2 ? 0.0 : centredSums(n, o, p).correlation();
}

// The least squares line y = m0 + m1 x through n points x(i), y(i). False,
// m0 and m1 untouched, when n is 0 or all x are equal. With fitR, also the
// line's R, the correlation of y with the predictions m0 + m1 x, which for
// a line is |corr(x, y)|; 0 when y is constant or the slope is 0.
template <typename X, typename Y>
bool centredLine(int n, X x, Y y, double &m0, double &m1, double *fitR = nullptr)
{
    const CentredSums s = centredSums(n, x, y);
    if (s.n == 0 || s.constantA || s.saa == 0.0)
        return false;
    m1 = s.sab / s.saa;
    m0 = s.meanB - m1 * s.meanA;
    if (fitR)
        *fitR = m1 == 0.0 ? 0.0 : std::fabs(s.correlation());
    return true;
}
