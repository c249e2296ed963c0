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
    // The smallest and largest a (a fit's curve range), 0 without pairs.
    double minA = 0.0, maxA = 0.0;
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

// The centred sums of the pairs that visit hands over a run at a time:
// visit(f) calls f(count, a, b) for successive runs of count pairs a(i),
// b(i), i < count, and is called twice, so it must hand over the same pairs
// in the same order both times. For pairs read where they lie (a column a
// block at a time) without being copied whole; the arithmetic is that of
// centredSums below, to the last digit. Within a run the sums are locals,
// so that its loop adds in registers.
template <typename Visit>
CentredSums centredSumsOf(Visit visit)
{
    CentredSums s;
    int n = 0;
    double sumA = 0.0, sumB = 0.0, a0 = 0.0, b0 = 0.0;
    visit([&](int count, auto a, auto b) {
        if (count <= 0)
            return;
        if (n == 0) {
            a0 = a(0);
            b0 = b(0);
            s.minA = s.maxA = a0;
        }
        const double firstA = a0, firstB = b0;
        double sa = sumA, sb = sumB, low = s.minA, high = s.maxA;
        bool constantA = s.constantA, constantB = s.constantB;
        for (int i = 0; i < count; ++i) {
            const double ai = a(i), bi = b(i);
            sa += ai;
            sb += bi;
            low = std::min(low, ai);
            high = std::max(high, ai);
            constantA = constantA && ai == firstA;
            constantB = constantB && bi == firstB;
        }
        sumA = sa;
        sumB = sb;
        s.minA = low;
        s.maxA = high;
        s.constantA = constantA;
        s.constantB = constantB;
        n += count;
    });
    if (n <= 0)
        return CentredSums();
    s.n = n;
    s.meanA = sumA / n;
    s.meanB = sumB / n;
    visit([&s](int count, auto a, auto b) {
        const double meanA = s.meanA, meanB = s.meanB;
        double saa = s.saa, sab = s.sab, sbb = s.sbb;
        for (int i = 0; i < count; ++i) {
            const double da = a(i) - meanA, db = b(i) - meanB;
            saa += da * da;
            sab += da * db;
            sbb += db * db;
        }
        s.saa = saa;
        s.sab = sab;
        s.sbb = sbb;
    });
    return s;
}

template <typename A, typename B>
CentredSums centredSums(int n, A a, B b)
{
    return centredSumsOf([n, &a, &b](auto &&f) { f(n, a, b); });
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
