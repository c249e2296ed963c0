#include "stats/ColumnStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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
        return midpointOf(*std::max_element(x, mid), *mid);
    return *mid;
}

// The median of a large array from a histogram of its range [lo, hi]:
// the buckets that hold the two middle ranks are found from the counts
// (the bucket of a value never decreases as the value grows), and only
// their values are selected from. The counting rides along another pass
// over the values; a value outside the range (not a number) spoils the
// histogram, and plain selection is used instead.
class MedianBuckets
{
public:
    static constexpr int Count = 4096;

    MedianBuckets(double lo, double hi) : m_lo(lo), m_scale(Count / (hi - lo))
    {
        m_usable = hi > lo && std::isfinite(hi - lo) && std::isfinite(m_scale);
    }
    bool usable() const { return m_usable; }
    void add(double v)
    {
        const double t = (v - m_lo) * m_scale;
        if (!(t >= 0.0 && t <= double(Count))) {
            m_usable = false;
            return;
        }
        ++m_counts[bucket(t)];
    }
    double median(double *x, int n) const
    {
        if (!m_usable)
            return medianBySelection(x, n);
        const int low = (n - 1) / 2;
        const int high = n / 2;
        int below = 0;
        int first = 0;
        while (below + m_counts[first] <= low)
            below += m_counts[first++];
        int last = first;
        int through = below + m_counts[first];
        while (through <= high)
            through += m_counts[++last];
        // The candidates lie between the edges of those buckets, widened a
        // little against rounding; the values below the lower edge are
        // counted, so the ranks come out exact whatever the widening.
        const double width = 1.0 / m_scale;
        const double margin = 1e-9 * width * Count;
        const double lower = m_lo + first * width - margin;
        const double upper = m_lo + (last + 1) * width + margin;
        // Written without a branch on the value: each one goes to the next
        // free place, which only a candidate takes.
        // The values go in chunks, with room for a whole chunk made before
        // each, so that the inner loop calls nothing.
        constexpr int Chunk = 4096;
        std::vector<double> candidates(size_t(through - below) + Chunk + 1);
        size_t taken = 0;
        int under = 0;
        for (int start = 0; start < n; start += Chunk) {
            if (candidates.size() - taken < size_t(Chunk) + 1)
                candidates.resize(candidates.size() * 2);
            double *out = candidates.data() + taken;
            const int end = std::min(n, start + Chunk);
            int chunkUnder = 0;
            size_t chunkTaken = 0;
            for (int i = start; i < end; ++i) {
                const double v = x[i];
                chunkUnder += v < lower;
                out[chunkTaken] = v;
                chunkTaken += (v >= lower) & (v <= upper);
            }
            under += chunkUnder;
            taken += chunkTaken;
        }
        candidates.resize(taken);
        if (under > low || under + int(candidates.size()) <= high)
            return medianBySelection(x, n);
        const auto lowAt = candidates.begin() + (low - under);
        std::nth_element(candidates.begin(), lowAt, candidates.end());
        const double a = *lowAt;
        const double b = high == low ? a : *std::min_element(lowAt + 1, candidates.end());
        return midpointOf(a, b);
    }

private:
    static int bucket(double t) { return std::min(int(t), Count - 1); }

    double m_lo;
    double m_scale;
    bool m_usable = true;
    int m_counts[Count] = {};
};

// The median of values that may be reordered; sorted input is read as it is.
double medianInPlace(double *x, int n, bool sortWhole)
{
    if (!std::is_sorted(x, x + n)) {
        if (sortWhole)
            std::sort(x, x + n);
        else
            return medianBySelection(x, n);
    }
    if (n % 2 == 1)
        return x[n / 2];
    return midpointOf(x[n / 2 - 1], x[n / 2]);
}

// Values scaled down by 2^k come out below 2^201: their sums of n values,
// squares and fourth powers (and the square of a sum of squares) stay in
// range for any n an int holds, while the values that matter beside the
// largest stay normal numbers.
constexpr int ScaledExponent = 200;

// Whether the sums of the passes stayed in the range of a double; a value
// that is not finite among the values, or values near the top of the
// range, make them overflow (their spread then comes out as 0).
bool inRange(double mean, double sumOfSquares, const Deviations &d)
{
    return std::isfinite(mean) && std::isfinite(sumOfSquares) && std::isfinite(d.d1) && std::isfinite(d.d2)
           && std::isfinite(d.d3) && std::isfinite(d.d4);
}

// The k by which the values are scaled when a statistic of them overflowed;
// 0 when scaling cannot help (a value that is not finite, or values small
// enough already).
int overflowScale(const double *x, int n)
{
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double a = std::fabs(x[i]);
        if (!std::isfinite(a))
            return 0;
        largest = std::max(largest, a);
    }
    if (largest == 0.0)
        return 0;
    const int e = std::ilogb(largest);
    return e > ScaledExponent ? e - ScaledExponent : 0;
}

std::vector<double> scaledDown(const double *x, int n, int k)
{
    std::vector<double> scaled(x, x + n);
    for (double &v : scaled)
        v = std::ldexp(v, -k);
    return scaled;
}

// The power of the values' unit in a statistic: what scaling the values by
// 2^k does to it is scaling it by 2^(k x power).
int unitPower(int code)
{
    switch (code) {
    case Points:
    case Skewness:
    case Kurtosis:
        return 0;
    case Variance:
        return 2;
    default:
        return 1;
    }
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
        if (!inRange(mean, 0.0, s)) {
            // Taken again from the values scaled below.
            result = std::numeric_limits<double>::quiet_NaN();
        } else if (higher) {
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
    if (!std::isfinite(result)) {
        if (const int k = overflowScale(values, n)) {
            std::vector<double> scaled = scaledDown(values, n, k);
            double s = 0.0;
            // Equal values have no shape however large they are.
            if (columnStatistic(scaled.data(), n, &s, code)) {
                *out = kStatisticMissing;
                return true;
            }
            result = std::ldexp(s, k * unitPower(code));
        }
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

    // First pass: extremes and plain sums, in four lanes so that the
    // additions do not wait on each other. The rounding of the sum is
    // mended below from the deviations.
    double lo = x[0], hi = x[0];
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    double squares[4] = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) {
            const double v = x[i + k];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
            sum[k] += v;
            squares[k] += v * v;
        }
    }
    for (; i < n; ++i) {
        const double v = x[i];
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        sum[0] += v;
        squares[0] += v * v;
    }
    const double roughMean = ((sum[0] + sum[1]) + (sum[2] + sum[3])) / n;
    const double sumOfSquares = (squares[0] + squares[1]) + (squares[2] + squares[3]);

    // Second pass: the deviations from the rough mean, and the histogram
    // of a large array for its median.
    constexpr int BucketsFrom = 1 << 14;
    const bool sorted = std::is_sorted(x, x + n);
    const bool withBuckets = !sorted && n >= BucketsFrom;
    std::unique_ptr<MedianBuckets> buckets;
    if (withBuckets)
        buckets.reset(new MedianBuckets(lo, hi));
    Deviations d;
    {
        double d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0;
        const bool counting = buckets && buckets->usable();
        for (int j = 0; j < n; ++j) {
            const double e = x[j] - roughMean;
            const double ee = e * e;
            d1 += e;
            d2 += ee;
            d3 += ee * e;
            d4 += ee * ee;
            if (counting)
                buckets->add(x[j]);
        }
        d.d1 = d1;
        d.d2 = d2;
        d.d3 = d3;
        d.d4 = d4;
    }
    // The mean moved by the mean deviation from it: what the rough sum
    // rounded away.
    const double mean = roughMean + d.d1 / n;
    s[Minimum] = finiteOrMissing(lo);
    s[Maximum] = finiteOrMissing(hi);
    if (inRange(roughMean, sumOfSquares, d)) {
        s[Sum] = finiteOrMissing(roughMean * n + d.d1);
        s[Mean] = finiteOrMissing(mean);
        s[Rms] = finiteOrMissing(std::sqrt(sumOfSquares / n));
        if (n >= 2) {
            const double var = sampleVariance(d, n);
            s[Variance] = finiteOrMissing(var);
            s[StdDeviation] = finiteOrMissing(std::sqrt(var));
            s[StdError] = finiteOrMissing(std::sqrt(var / n));
            if (centredSquares(d, n) != 0.0) {
                s[Skewness] = finiteOrMissing(skewness(d, n));
                s[Kurtosis] = finiteOrMissing(kurtosis(d, n));
            }
        }
    } else if (const int k = overflowScale(x, n)) {
        // Taken again from the values scaled, before the median reorders
        // them.
        QVector<double> scaled(n);
        for (int j = 0; j < n; ++j)
            scaled[j] = std::ldexp(x[j], -k);
        const std::array<double, SummaryCount> t = summaryStatistics(scaled);
        for (Code c : {Sum, Mean, Rms, Variance, StdDeviation, StdError, Skewness, Kurtosis}) {
            if (t[c] < kStatisticMissing)
                s[c] = finiteOrMissing(std::ldexp(t[c], k * unitPower(c)));
        }
    }
    // Last: selection reorders the values.
    double median = 0.0;
    if (sorted)
        median = n % 2 ? x[n / 2] : midpointOf(x[n / 2 - 1], x[n / 2]);
    else if (buckets)
        median = buckets->median(x, n);
    else
        median = medianBySelection(x, n);
    s[Median] = finiteOrMissing(median);
    return s;
}
