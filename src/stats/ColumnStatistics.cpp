#include "stats/ColumnStatistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ColumnStatistics;

namespace {

// Neumaier's compensated sum: the low-order digits that each addition
// drops are carried beside the total.
struct CompensatedSum
{
    double sum = 0.0;
    double carry = 0.0;

    void add(double x)
    {
        const double t = sum + x;
        if (std::fabs(sum) >= std::fabs(x))
            carry += (sum - t) + x;
        else
            carry += (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};

// One pass: extremes, the sum and the sum of squares.
struct FirstPass
{
    double minimum = 0.0;
    double maximum = 0.0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
};

FirstPass firstPass(const double *x, int n)
{
    FirstPass p;
    CompensatedSum sum;
    double squares = 0.0;
    double lo = x[0];
    double hi = x[0];
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        sum.add(v);
        squares += v * v;
    }
    p.minimum = lo;
    p.maximum = hi;
    p.sum = sum.value();
    p.sumOfSquares = squares;
    return p;
}

// Second pass about the mean: the powers of d = x - mean, and the sum of d
// itself, which corrects the variance for the rounding of the mean.
struct Deviations
{
    double d1 = 0.0;
    double d2 = 0.0;
    double d3 = 0.0;
    double d4 = 0.0;
};

Deviations deviations(const double *x, int n, double mean, bool higher)
{
    Deviations s;
    double d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0;
    if (higher) {
        for (int i = 0; i < n; ++i) {
            const double d = x[i] - mean;
            const double dd = d * d;
            d1 += d;
            d2 += dd;
            d3 += dd * d;
            d4 += dd * dd;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const double d = x[i] - mean;
            d1 += d;
            d2 += d * d;
        }
    }
    s.d1 = d1;
    s.d2 = d2;
    s.d3 = d3;
    s.d4 = d4;
    return s;
}

// The central moments about the true mean. The mean is rounded, so the
// deviations are taken about it and then moved by delta = sum(d) / n, its
// rounding error, with the binomial identities (sum(d) = n * delta).
struct CentralMoments
{
    double m2 = 0.0;
    double m3 = 0.0;
    double m4 = 0.0;
};

CentralMoments centralMoments(const Deviations &s, int n)
{
    const double delta = s.d1 / n;
    CentralMoments m;
    m.m2 = std::max(0.0, s.d2 - s.d1 * delta);
    m.m3 = s.d3 - 3.0 * delta * s.d2 + 2.0 * n * delta * delta * delta;
    m.m4 = s.d4 - 4.0 * delta * s.d3 + 6.0 * delta * delta * s.d2 - 3.0 * n * delta * delta * delta * delta;
    return m;
}

double sampleVariance(const Deviations &s, int n)
{
    return std::fabs(centralMoments(s, n).m2 / (double(n) - 1.0));
}

double centredSquares(const Deviations &s, int n)
{
    return centralMoments(s, n).m2;
}

double skewness(const Deviations &s, int n)
{
    const CentralMoments m = centralMoments(s, n);
    return m.m3 * std::sqrt(double(n)) / std::pow(m.m2, 1.5);
}

double kurtosis(const Deviations &s, int n)
{
    const CentralMoments m = centralMoments(s, n);
    return double(n) * m.m4 / (m.m2 * m.m2) - 3.0;
}

double finiteOrMissing(double x)
{
    return std::isfinite(x) ? x : kStatisticMissing;
}

// The middle order statistics (ranks (n - 1) / 2 and n / 2) by selection.
double medianBySelection(double *x, int n)
{
    double *mid = x + n / 2;
    std::nth_element(x, mid, x + n);
    if (n % 2 == 0)
        return (*std::max_element(x, mid) + *mid) / 2.0;
    return *mid;
}

// The same for large arrays: a histogram over [lo, hi] finds the buckets
// that hold the two middle ranks (the bucket of a value never decreases as
// the value grows), and only their values are selected from. Values
// outside the range (not-a-number among them) fall back to plain selection.
double medianByBuckets(double *x, int n, double lo, double hi)
{
    constexpr int Buckets = 1 << 16;
    const double scale = Buckets / (hi - lo);
    if (!(hi > lo) || !std::isfinite(scale) || !std::isfinite(hi - lo))
        return medianBySelection(x, n);
    std::vector<int> counts(Buckets, 0);
    std::vector<quint16> bucketOf(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = (x[i] - lo) * scale;
        if (!(t >= 0.0 && t <= double(Buckets)))
            return medianBySelection(x, n);
        const int b = std::min(int(t), Buckets - 1);
        bucketOf[size_t(i)] = quint16(b);
        ++counts[size_t(b)];
    }
    const int low = (n - 1) / 2;
    const int high = n / 2;
    int below = 0;
    int first = 0;
    while (below + counts[size_t(first)] <= low)
        below += counts[size_t(first++)];
    int last = first;
    int through = below + counts[size_t(first)];
    while (through <= high)
        through += counts[size_t(++last)];
    std::vector<double> candidates;
    candidates.reserve(size_t(through - below));
    for (int i = 0; i < n; ++i) {
        if (bucketOf[size_t(i)] >= first && bucketOf[size_t(i)] <= last)
            candidates.push_back(x[i]);
    }
    auto lowAt = candidates.begin() + (low - below);
    std::nth_element(candidates.begin(), lowAt, candidates.end());
    const double a = *lowAt;
    const double b = high == low ? a : *std::min_element(lowAt + 1, candidates.end());
    return (a + b) / 2.0;
}

// The median of values that may be reordered; sorted input is read as it is.
double medianInPlace(double *x, int n, bool sortWhole, double lo = 0.0, double hi = 0.0)
{
    constexpr int BucketsFrom = 1 << 14;
    if (!std::is_sorted(x, x + n)) {
        if (sortWhole)
            std::sort(x, x + n);
        else if (n >= BucketsFrom)
            return medianByBuckets(x, n, lo, hi);
        else
            return medianBySelection(x, n);
    }
    if (n % 2 == 1)
        return x[n / 2];
    return (x[n / 2 - 1] + x[n / 2]) / 2.0;
}

} // namespace

bool columnStatistic(double *values, int n, double *out, int code)
{
    if (n < 1 || !values || !out)
        return true;
    bool failed = false;
    double result = 0.0;
    switch (code) {
    case Minimum:
    case Maximum:
    case Sum:
    case Mean:
    case Rms: {
        const FirstPass p = firstPass(values, n);
        if (code == Minimum)
            result = p.minimum;
        else if (code == Maximum)
            result = p.maximum;
        else if (code == Sum)
            result = p.sum;
        else if (code == Mean)
            result = p.sum / n;
        else
            result = std::sqrt(p.sumOfSquares / n);
        break;
    }
    case Points:
        result = n;
        break;
    case Median:
        result = medianInPlace(values, n, true);
        break;
    case StdDeviation:
    case Variance:
    case StdError:
    case Skewness:
    case Kurtosis: {
        if (n < 2) {
            *out = kStatisticMissing;
            return true;
        }
        const double mean = firstPass(values, n).sum / n;
        const bool higher = code == Skewness || code == Kurtosis;
        const Deviations s = deviations(values, n, mean, higher);
        if (higher) {
            if (centredSquares(s, n) == 0.0) {
                *out = kStatisticMissing;
                return true;
            }
            result = code == Skewness ? skewness(s, n) : kurtosis(s, n);
        } else {
            const double var = sampleVariance(s, n);
            result = code == Variance ? var : code == StdDeviation ? std::sqrt(var) : std::sqrt(var / n);
        }
        break;
    }
    case FirstValue:
        result = values[0];
        break;
    case LastValue:
        result = values[n - 1];
        break;
    default:
        return true;
    }
    *out = finiteOrMissing(result);
    return failed;
}

bool columnStatisticOfColumn(QVector<double> &values, double *out, int code)
{
    if (values.isEmpty())
        return true;
    return columnStatistic(values.data(), values.size(), out, code);
}

bool pearsonCorrelation(const double *x, const double *y, int n, double *out)
{
    if (!out)
        return true;
    *out = 0.0;
    if (n < 1 || !x || !y)
        return true;
    CompensatedSum sx, sy;
    for (int i = 0; i < n; ++i) {
        sx.add(x[i]);
        sy.add(y[i]);
    }
    const double mx = sx.value() / n;
    const double my = sy.value() / n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - mx;
        const double dy = y[i] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    if (sxx == 0.0 || syy == 0.0)
        return true;
    // The root of each spread apart: their product can leave the range of
    // a double when the values are very large or very small.
    *out = finiteOrMissing(sxy / (std::sqrt(sxx) * std::sqrt(syy)));
    return false;
}

std::array<double, SummaryCount> summaryStatistics(QVector<double> &values)
{
    std::array<double, SummaryCount> s;
    s.fill(kStatisticMissing);
    const int n = values.size();
    s[Points] = n;
    if (n < 1)
        return s;
    double *x = values.data();
    const FirstPass p = firstPass(x, n);
    const double mean = p.sum / n;
    s[Minimum] = finiteOrMissing(p.minimum);
    s[Maximum] = finiteOrMissing(p.maximum);
    s[Sum] = finiteOrMissing(p.sum);
    s[Mean] = finiteOrMissing(mean);
    s[Rms] = finiteOrMissing(std::sqrt(p.sumOfSquares / n));
    if (n >= 2) {
        const Deviations d = deviations(x, n, mean, true);
        const double var = sampleVariance(d, n);
        s[Variance] = finiteOrMissing(var);
        s[StdDeviation] = finiteOrMissing(std::sqrt(var));
        s[StdError] = finiteOrMissing(std::sqrt(var / n));
        if (centredSquares(d, n) != 0.0) {
            s[Skewness] = finiteOrMissing(skewness(d, n));
            s[Kurtosis] = finiteOrMissing(kurtosis(d, n));
        }
    }
    // Last: the selection reorders the values.
    s[Median] = finiteOrMissing(medianInPlace(x, n, false, p.minimum, p.maximum));
    return s;
}
