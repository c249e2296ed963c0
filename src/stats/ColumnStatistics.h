#pragma once

#include <QVector>

#include <array>
#include <cmath>

// Summary statistics of an array of values by statistic code:
//   0 minimum, 1 maximum, 2 sum, 3 number of points, 4 mean, 5 median,
//   6 root mean square, 7 standard deviation, 8 variance, 9 standard error,
//   10 skewness, 11 kurtosis (excess), 12 first value, 13 last value.
// The variance is the sample variance (divisor n - 1); skewness and kurtosis
// are the moment ratios with divisor n. Sums are compensated and the
// spread is taken about the mean in a second pass, so values with a large
// common offset (dates, NIST's NumAcc series) keep their digits.
//
// Values so large that their sums or squares leave the range of a double
// (1e308 and 1e308) are taken again scaled by a power of two, which changes
// no digit, and the result scaled back; only a result that is itself out
// of range (the variance of such values) is missing.
//
// Every function answers true when it failed and writes its result through
// out; a result that is not finite becomes kStatisticMissing.
namespace ColumnStatistics {

constexpr double kStatisticMissing = 1.79e308;
constexpr int SummaryCount = 12;

enum Code {
    Minimum = 0,
    Maximum,
    Sum,
    Points,
    Mean,
    Median,
    Rms,
    StdDeviation,
    Variance,
    StdError,
    Skewness,
    Kurtosis,
    FirstValue,
    LastValue
};

// (a + b) / 2, or a / 2 + b / 2 where the sum leaves the range of a
// double: the same bits as the plain form wherever that one holds.
inline double midpointOf(double a, double b)
{
    const double m = (a + b) / 2;
    return std::isfinite(m) || !std::isfinite(a) || !std::isfinite(b) ? m : a / 2 + b / 2;
}

} // namespace ColumnStatistics

// n < 1 fails without writing out. The median sorts the array ascending in
// place when it is not sorted already. Codes 7-9 fail (out = missing) below
// 2 values; codes 10 and 11 also when every value is equal.
bool columnStatistic(double *values, int n, double *out, int code);
// An empty vector fails without touching out.
bool columnStatisticOfColumn(QVector<double> &values, double *out, int code);
// Sxy / sqrt(Sxx * Syy); fails with out = 0 when either spread is 0.
bool pearsonCorrelation(const double *x, const double *y, int n, double *out);

// Codes 0..11 at once, in code order, with kStatisticMissing where a
// statistic fails; values may be reordered. An empty vector gives missing
// everywhere except Points, which is 0.
std::array<double, ColumnStatistics::SummaryCount> summaryStatistics(QVector<double> &values);
