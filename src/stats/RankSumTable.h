#pragma once

#include <vector>

// The null distribution of the Mann-Whitney count of two samples of sizes m
// and n: entry k is the number of arrangements whose count is k,
// count(k; i, j) = count(k; i, j - 1) + count(k - j; i - 1, j). The rows of
// 0..min(m, n) elements in the smaller sample are filled in place, one size
// of the larger sample after the other, each row holding half of its
// symmetric distribution: no recursion, and memory grows with min^2 * max.
class RankSumTable
{
public:
    // The entries a table of sizes m and n fills, about
    // min(min + 1) max^2 / 8.
    static double work(int m, int n);
    // The most work allowed: a fraction of a second and a few megabytes
    // (about 167 and 167, 50 and 559, or 1 and 20000). The counts are then far
    // from overflowing (at most about 1e100).
    static constexpr double kMaxWork = 1e8;

    // Whether the sizes are within the cap: both >= 0, the work at most
    // kMaxWork, and (m + n over n) a finite double.
    static bool sizesAllowed(int m, int n);

    RankSumTable(int m, int n);

    bool isValid() const { return m_valid; }
    // m*n, the largest count.
    long long maxCount() const { return m_maxCount; }
    double count(long long k) const;
    // The number of arrangements, (m + n over n), as the sum of the counts.
    double total() const { return m_total; }
    // count(k) / total().
    double probability(long long k) const;

private:
    long long m_maxCount = 0;
    double m_total = 0.0;
    bool m_valid = false;
    std::vector<double> m_half;   // counts of 0 .. maxCount/2
};
