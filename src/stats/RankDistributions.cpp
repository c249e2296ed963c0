/*
 * Computes tail probabilities and quantiles of two discrete rank statistics by summing exact point
 * probabilities read from a table. Each entry point rounds and checks its sizes, answers arguments
 * at or beyond the ends without a table, then builds one for that call and passes a lambda reading
 * it to symmetricTail or symmetricQuantile. Both helpers use the symmetry of the distribution to
 * add up terms from the lower end over roughly half the range at most. Bad arguments and a table
 * that is not valid raise err and return kStatMissing.
 */
#include "stats/RankDistributions.h"

#include "stats/DistributionTails.h"
#include "stats/RankSumTable.h"
#include "stats/SignedRankTable.h"

#include <cfloat>
#include <cmath>

namespace {

// The sizes as whole numbers; false when one is 0 or less.
bool roundSize(double v, int *out, int cap)
{
    // Halves go up, so 2.5 becomes 3, while 0.4 becomes 0 and is refused. A size above cap comes
    // back as cap + 1, which keeps the conversion to int in range and still lets the caller see
    // that it is too large.
    const double r = std::floor(v + 0.5);
    if (r <= 0.0)
        return false;
    *out = r > cap ? cap + 1 : int(r);
    return true;
}

// P[X <= x] or P[X > x] of a symmetric distribution on 0..maxValue, from
// the shorter of the two sums.
template <typename Probability>
double symmetricTail(double x, long long maxValue, qint16 lower, qint16 log, const Probability &probabilityOf)
{
    if (x < 0.0)
        return lowerEndValue(lower, log);
    if (x >= double(maxValue))
        return upperEndValue(lower, log);
    const long long k = (long long)x;
    bool lowerTail = lower;
    long long last = k;
    if (2 * k > maxValue) {
        // P[X > x] = P[X <= maxValue - x - 1].
        last = maxValue - k - 1;
        // With maxValue = 10 and k = 7 the sum runs over 0..2 and equals P[X > 7], not P[X <= 7],
        // so the tail it stands for flips too.
        lowerTail = !lowerTail;
    }
    double p = 0.0;
    for (long long i = 0; i <= last; ++i)
        p += probabilityOf(i);
    return lowerTailResult(p, lowerTail, log);
}

// The quantile of a symmetric distribution on 0..maxValue.
template <typename Probability>
double symmetricQuantile(double p, long long maxValue, qint16 lower, qint16 log, const Probability &probabilityOf)
{
    const double pLower = lowerTailProbability(p, lower, log);
    double sum = 0.0;
    long long q = 0;
    if (pLower <= 0.5) {
        // The slack keeps rounding in the running sum from pushing q one step too far when p is
        // exactly a cumulative probability.
        const double target = pLower - 10 * DBL_EPSILON;
        for (; q < maxValue; ++q) {
            sum += probabilityOf(q);
            if (sum >= target)
                break;
        }
        return double(q);
    }
    // Here q is the distance from the top. With four equally likely values 0..3 and p = 0.75 the
    // upper tail is 0.25; the sum first exceeds it at q = 1, so the result is 2, and P[X <= 2] is
    // indeed 0.75. Accepting equality would stop at q = 0 and return 3.
    const double target = upperTailProbability(p, lower, log) + 10 * DBL_EPSILON;
    for (; q < maxValue; ++q) {
        sum += probabilityOf(q);
        if (sum > target)
            break;
    }
    return double(maxValue - q);
}

} // namespace

double prsign(double x, double n, qint16 lower, qint16 log, quint16 *err)
{
    int size = 0;
    if (!std::isfinite(x) || !std::isfinite(n) || !roundSize(n, &size, SignedRankTable::kMaxSize)
        || size > SignedRankTable::kMaxSize) {
        raiseStatError(err);
        return kStatMissing;
    }
    x = std::floor(x + 1e-7);
    const long long maxSum = (long long)size * (size + 1) / 2;
    if (x < 0.0 || x >= double(maxSum))
        return x < 0.0 ? lowerEndValue(lower, log) : upperEndValue(lower, log);
    const SignedRankTable table(size);
    if (!table.isValid()) {
        raiseStatError(err);
        return kStatMissing;
    }
    return symmetricTail(x, maxSum, lower, log, [&](long long k) { return table.probability(k); });
}

double qrsign(double p, double n, qint16 lower, qint16 log, quint16 *err)
{
    int size = 0;
    if (!std::isfinite(p) || !std::isfinite(n) || probabilityOutOfRange(p, log)
        || !roundSize(n, &size, SignedRankTable::kMaxSize) || size > SignedRankTable::kMaxSize) {
        raiseStatError(err);
        return kStatMissing;
    }
    const long long maxSum = (long long)size * (size + 1) / 2;
    if (p == lowerEndValue(lower, log))
        return 0.0;
    if (p == upperEndValue(lower, log))
        return double(maxSum);
    const SignedRankTable table(size);
    if (!table.isValid()) {
        raiseStatError(err);
        return kStatMissing;
    }
    return symmetricQuantile(p, maxSum, lower, log, [&](long long k) { return table.probability(k); });
}

double prsum(double x, double m, double n, qint16 lower, qint16 log, quint16 *err)
{
    int sizeM = 0, sizeN = 0;
    // Small enough that cap + 1 still fits an int; sizesAllowed then turns such a size down
    // because of its work.
    constexpr int cap = 1 << 30;
    if (!std::isfinite(x) || !std::isfinite(m) || !std::isfinite(n) || !roundSize(m, &sizeM, cap)
        || !roundSize(n, &sizeN, cap) || !RankSumTable::sizesAllowed(sizeM, sizeN)) {
        raiseStatError(err);
        return kStatMissing;
    }
    x = std::floor(x + 1e-7);
    const long long maxCount = (long long)sizeM * sizeN;
    if (x < 0.0 || x >= double(maxCount))
        return x < 0.0 ? lowerEndValue(lower, log) : upperEndValue(lower, log);
    const RankSumTable table(sizeM, sizeN);
    if (!table.isValid()) {
        raiseStatError(err);
        return kStatMissing;
    }
    return symmetricTail(x, maxCount, lower, log, [&](long long k) { return table.probability(k); });
}

double qrsum(double p, double m, double n, qint16 lower, qint16 log, quint16 *err)
{
    int sizeM = 0, sizeN = 0;
    constexpr int cap = 1 << 30;
    if (!std::isfinite(p) || !std::isfinite(m) || !std::isfinite(n) || probabilityOutOfRange(p, log)
        || !roundSize(m, &sizeM, cap) || !roundSize(n, &sizeN, cap) || !RankSumTable::sizesAllowed(sizeM, sizeN)) {
        raiseStatError(err);
        return kStatMissing;
    }
    const long long maxCount = (long long)sizeM * sizeN;
    if (p == lowerEndValue(lower, log))
        return 0.0;
    if (p == upperEndValue(lower, log))
        return double(maxCount);
    const RankSumTable table(sizeM, sizeN);
    if (!table.isValid()) {
        raiseStatError(err);
        return kStatMissing;
    }
    return symmetricQuantile(p, maxCount, lower, log, [&](long long k) { return table.probability(k); });
}
