/*
 * Builds the null distribution of the signed-rank sum once, in the constructor, and afterwards
 * only reads it: count() looks a sum up in the finished half row and probability() scales that
 * count by 2^-n. A table that failed to build answers 0 for every sum.
 */
#include "stats/SignedRankTable.h"

#include <cmath>
#include <new>

namespace {

// A half row of a symmetric distribution of sums 0..maxSum, read at any k.
double halfRowAt(const std::vector<double> &half, long long maxSum, long long k)
{
    if (k < 0 || k > maxSum)
        return 0.0;
    // Complementing a subset turns sum k into maxSum - k: for n = 3 the maximum is 6, so k = 5
    // reads entry 1.
    if (k > maxSum / 2)
        k = maxSum - k;
    return half[size_t(k)];
}

} // namespace

SignedRankTable::SignedRankTable(int n)
    : m_n(n)
{
    if (n < 0 || n > kMaxSize)
        return;
    m_maxSum = (long long)n * (n + 1) / 2;
    try {
        std::vector<double> previous;
        previous.reserve(size_t(m_maxSum / 2 + 1));
        m_half.reserve(size_t(m_maxSum / 2 + 1));
        m_half.assign(1, 1.0);   // n = 0: only the empty set, of sum 0
        long long previousMax = 0;
        for (int j = 1; j <= n; ++j) {
            // Row j - 1 must move to previous before m_half is overwritten below.
            previous.swap(m_half);
            const long long rowMax = (long long)j * (j + 1) / 2;
            m_half.assign(size_t(rowMax / 2 + 1), 0.0);
            for (long long k = 0; k <= rowMax / 2; ++k)
                m_half[size_t(k)] = halfRowAt(previous, previousMax, k) + halfRowAt(previous, previousMax, k - j);
            previousMax = rowMax;
        }
    } catch (const std::bad_alloc &) {
        m_half.clear();
        return;
    }
    m_valid = true;
}

double SignedRankTable::count(long long k) const
{
    return m_valid ? halfRowAt(m_half, m_maxSum, k) : 0.0;
}

double SignedRankTable::probability(long long k) const
{
    return std::ldexp(count(k), -m_n);
}
