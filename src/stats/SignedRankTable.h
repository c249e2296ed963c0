#pragma once

#include <vector>

// The null distribution of the Wilcoxon signed-rank sum: entry k is the number
// of subsets of {1, ..., n} whose sum is k. The counts are built one row (one
// n) at a time from the row before, count(k; j) = count(k; j - 1) +
// count(k - j; j - 1), keeping only two half rows (the distribution is
// symmetric): memory grows with n^2 and nothing recurses.
class SignedRankTable
{
public:
    // The largest n whose 2^n subsets can be counted in doubles.
    static constexpr int kMaxSize = 1023;

    // Builds the counts of n (0 <= n <= kMaxSize). isValid() is false when
    // n is out of range or the rows could not be allocated.
    explicit SignedRankTable(int n);

    bool isValid() const { return m_valid; }
    int size() const { return m_n; }
    // n(n + 1)/2, the largest sum.
    long long maxSum() const { return m_maxSum; }
    // The count of sum k (0 outside 0..maxSum()).
    double count(long long k) const;
    // count(k) / 2^n.
    double probability(long long k) const;

private:
    int m_n = 0;
    long long m_maxSum = 0;
    bool m_valid = false;
    std::vector<double> m_half;   // counts of 0 .. maxSum/2
};
