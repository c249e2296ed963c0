/*
 * Counts the arrangements behind each value of the two-sample count by dynamic programming and
 * turns the counts into probabilities. The constructor does the whole computation and keeps only
 * the lower half of the final row; the accessors read the upper half by reflection. A refused size
 * or failed allocation leaves the table invalid with a total of 0, so isValid has to be checked
 * before probability divides by it.
 */
#include "stats/RankSumTable.h"

#include "stats/SpecialFunctions.h"

#include <QtGlobal>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace {

// A half row of a symmetric distribution on 0..maxValue, read at any k.
double halfRowAt(const std::vector<double> &half, long long maxValue, long long k)
{
    if (k < 0 || k > maxValue)
        return 0.0;
    if (k > maxValue / 2)
        k = maxValue - k;
    return half[size_t(k)];
}

} // namespace

double RankSumTable::work(int m, int n)
{
    const double small = std::min(m, n);
    const double large = std::max(m, n);
    // Sums i * j / 2 over the row pairs, plus one entry for each pair. Sizes 2 and 2 give 8.5,
    // against 8 entries really filled.
    return small * (small + 1.0) / 2.0 * large * (large + 1.0) / 4.0 + small * large;
}

bool RankSumTable::sizesAllowed(int m, int n)
{
    if (m < 0 || n < 0)
        return false;
    // Has to come before m + n is formed below: it stops two huge sizes whose int sum would
    // overflow.
    if (work(m, n) > kMaxWork)
        return false;
    quint16 err = 0;
    const double logTotal = logGamma(m + n + 1.0, &err) - logGamma(m + 1.0, &err) - logGamma(n + 1.0, &err);
    return err == 0 && logTotal < std::log(DBL_MAX) - 1.0;
}

RankSumTable::RankSumTable(int m, int n)
{
    if (!sizesAllowed(m, n))
        return;
    const int small = std::min(m, n);
    const int large = std::max(m, n);
    m_maxCount = (long long)m * n;
    try {
        // rows[i]: count(.; i, j) for the current j, entries 0..i*j/2. With
        // j = 0 only the count of 0 is 1.
        std::vector<std::vector<double>> rows(size_t(small) + 1);
        for (int i = 0; i <= small; ++i)
            rows[size_t(i)].assign(size_t((long long)i * large / 2 + 1), 0.0);
        for (auto &row : rows)
            row[0] = 1.0;
        for (int j = 1; j <= large; ++j) {
            for (int i = 1; i <= small; ++i) {
                std::vector<double> &row = rows[size_t(i)];
                const std::vector<double> &below = rows[size_t(i) - 1];   // already at j
                // Example for i = 2, j = 2: the old row 1 1 (1) and the row below 1 1 (1) give 2
                // at k = 2, then 1 and 1, so the full row is 1 1 2 1 1. Reflected reads land at or
                // below k, which the downward loop has not yet overwritten.
                const long long oldMax = (long long)i * (j - 1);
                const long long newMax = (long long)i * j;
                const long long belowMax = (long long)(i - 1) * j;
                // Downwards, so that the old entries a reflection reads are
                // still those of j - 1.
                for (long long k = newMax / 2; k >= 0; --k)
                    row[size_t(k)] = halfRowAt(row, oldMax, k) + halfRowAt(below, belowMax, k - j);
            }
        }
        m_half.swap(rows[size_t(small)]);
    } catch (const std::bad_alloc &) {
        m_half.clear();
        return;
    }
    double sum = 0.0;
    const long long half = m_maxCount / 2;
    for (long long k = 0; k <= half; ++k)
        sum += m_half[size_t(k)];
    // An even maxCount has a single middle entry, which doubling would count twice: halves 1 1 2
    // give 8 - 2 = 6.
    m_total = 2.0 * sum - (m_maxCount % 2 == 0 ? m_half[size_t(half)] : 0.0);
    m_valid = true;
}

double RankSumTable::count(long long k) const
{
    return m_valid ? halfRowAt(m_half, m_maxCount, k) : 0.0;
}

double RankSumTable::probability(long long k) const
{
    return count(k) / m_total;
}
