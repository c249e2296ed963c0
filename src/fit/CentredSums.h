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

// The centred sums of the pairs that visit hands over: visit(f) calls
// f(a, b) for each pair, and is called twice, so it must give the same
// pairs in the same order both times. For pairs read where they lie (a
// column a block at a time) without being copied first; the arithmetic is
// that of centredSums below, to the last digit.
template <typename Visit>
CentredSums centredSumsOf(Visit visit)
{
    CentredSums s;
    int n = 0;
    double sumA = 0.0, sumB = 0.0, a0 = 0.0, b0 = 0.0;
    visit([&](double a, double b) {
        if (n == 0) {
            a0 = a;
            b0 = b;
        }
        ++n;
        sumA += a;
        sumB += b;
        s.constantA = s.constantA && a == a0;
        s.constantB = s.constantB && b == b0;
    });
    if (n <= 0)
        return CentredSums();
    s.n = n;
    s.meanA = sumA / n;
    s.meanB = sumB / n;
    visit([&](double a, double b) {
        const double da = a - s.meanA, db = b - s.meanB;
        s.saa += da * da;
        s.sab += da * db;
        s.sbb += db * db;
    });
    return s;
}

template <typename A, typename B>
CentredSums centredSums(int n, A a, B b)
{
    return centredSumsOf([n, &a, &b](auto &&f) {
        for (int i = 0; i < n; ++i)
            f(a(i), b(i));
    });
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
// The least squares line y = m0 + m1 x from the centred sums of its
// points' x (a) and y (b). False, m0 and m1 untouched, when there are no
// points or all x are equal. With fitR, also the line's R, the correlation
// of y with the predictions m0 + m1 x, which for a line is |corr(x, y)|; 0
// when y is constant or the slope is 0.
inline bool lineFromSums(const CentredSums &s, double &m0, double &m1, double *fitR = nullptr)
{
    if (s.n == 0 || s.constantA || s.saa == 0.0)
        return false;
    m1 = s.sab / s.saa;
    m0 = s.meanB - m1 * s.meanA;
    if (fitR)
        *fitR = m1 == 0.0 ? 0.0 : std::fabs(s.correlation());
    return true;
}

// The least squares line through n points x(i), y(i), as lineFromSums.
template <typename X, typename Y>
bool centredLine(int n, X x, Y y, double &m0, double &m1, double *fitR = nullptr)
{
    return lineFromSums(centredSums(n, x, y), m0, m1, fitR);
}
