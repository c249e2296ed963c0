/*
 * Ranks samples with ties averaged and builds the signed-rank and rank-sum tests on those ranks.
 * Each test forms its statistic, then takes a two-sided P either from the exact distribution, for
 * small samples without ties, or from a normal approximation whose variance is corrected for ties.
 * The results go into the caller's record together with counts, medians and a flag telling which
 * way P was found. Input without usable observations raises err and leaves the record untouched.
 */
#include "stats/RankTests.h"

#include "stats/ColumnStatistics.h"
#include "stats/DistributionTails.h"
#include "stats/GroupTestRecord.h"
#include "stats/NormalDistribution.h"
#include "stats/RankDistributions.h"
#include "stats/StatsConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Below this many values (differences) without ties P is exact.
constexpr int kExactBelow = 50;

constexpr qint16 kLowerTail = 1;
constexpr qint16 kUpperTail = 0;
constexpr qint16 kNoLog = 0;

// One value of the sample being ranked.
struct RankEntry
{
    double value;
    qint32 index; // in the (joint) sample
};

// Ascending, values that are not numbers last, equal values by position.
bool sortsBefore(const RankEntry &a, const RankEntry &b)
{
    if (a.value < b.value)
        return true;
    if (b.value < a.value)
        return false;
    // Both comparisons above are false when a value is not a number, so such values need an order
    // of their own; otherwise std::sort would not get the consistent ordering it requires.
    const bool aNaN = std::isnan(a.value);
    const bool bNaN = std::isnan(b.value);
    if (aNaN != bNaN)
        return bNaN;
    return a.index < b.index;
}

// Sorts the entries, then walks the runs of tied neighbours and gives each member the mean of the
// places the run covers. The two outputs are indexed differently: ranks by position in the
// original sample, tieLengths by the sorted position where a run starts, with 0 elsewhere. Since
// only neighbours are compared, the ends of a long run may differ by more than the tolerance.
Ranking rankEntries(std::vector<RankEntry> &entries)
{
    const int n = int(entries.size());
    Ranking out;
    out.ranks.fill(0.0, n);
    out.tieLengths.fill(0, n);
    std::sort(entries.begin(), entries.end(), sortsBefore);
    double *ranks = out.ranks.data();
    qint32 *tieLengths = out.tieLengths.data();
    for (int h = 0; h < n;) {
        int k = h;
        while (k + 1 < n && rankValuesTied(entries[size_t(k)].value, entries[size_t(k) + 1].value))
            ++k;
        // h and k count from 0, so a run at h = 1, k = 2 covers places 2 and 3 and gets (1 + 2 +
        // 2) / 2 = 2.5.
        const double rank = (h + k + 2) / 2.0;
        for (int i = h; i <= k; ++i)
            ranks[entries[size_t(i)].index] = rank;
        if (k > h) {
            tieLengths[h] = k - h + 1;
            out.ties = true;
        }
        h = k + 1;
    }
    return out;
}

// The sum of t^3 - t over the runs of tied values.
double tieCorrection(const Ranking &ranking)
{
    double sum = 0.0;
    for (qint32 t : ranking.tieLengths) {
        if (t > 1) {
            // Cubed as a double, because t * t * t leaves the range of a 32-bit integer from t =
            // 1291 on.
            const double l = t;
            sum += l * l * l - l;
        }
    }
    return sum;
}

// Not available when a value is not a number, which no sort can place.
double medianOf(const double *x, int n)
{
    if (std::any_of(x, x + n, [](double v) { return std::isnan(v); }))
        return kStatMissing;
    // columnStatistic is handed a writable pointer, so it works on a copy and the caller's const
    // data stays as it is.
    std::vector<double> copy(x, x + n);
    double median = kStatMissing;
    columnStatistic(copy.data(), n, &median, ColumnStatistics::Median);
    return median;
}

// a - b, not available when either is.
double differenceOf(double a, double b)
{
    return a == kStatMissing || b == kStatMissing ? kStatMissing : a - b;
}

// Two-sided P of the statistic from its exact distribution, given its
// mean: the tail beyond the statistic on its side of the mean, doubled.
template <typename Tail>
double exactTwoSided(double statistic, double mean, Tail tail)
{
    // The statistic is a whole number when there are no ties, so P[X >= s] is P[X > s - 1]. For
    // three differences, all positive, s = 6 and the mean is 3: P[V > 5] = 1/8, doubled to 0.25.
    // At the mean itself the doubled tail can pass 1, hence the cap.
    const double p = statistic > mean ? tail(statistic - 1.0, kUpperTail) : tail(statistic, kLowerTail);
    return std::min(1.0, 2.0 * p);
}

// Two-sided P of the normal approximation of a statistic z0 from its mean
// with a continuity correction, given its variance; not available for 0/0.
double normalTwoSided(double z0, double variance, quint16 *err)
{
    // Moves the statistic half a step towards its mean: a distance of 3 becomes 2.5, and -3
    // becomes -2.5.
    const double correction = z0 > 0.0 ? 0.5 : z0 < 0.0 ? -0.5 : 0.0;
    const double z = (z0 - correction) / std::sqrt(variance);
    // Reached, for example, by two samples of one value each that tie: u1 equals its mean of 0.5
    // and the corrected variance is 0.
    if (std::isnan(z))
        return kStatMissing;
    // Both tails are min(P, 1 - P): the tail below -|z|, without the digits
    // 1 - P would lose.
    return 2.0 * normalDistribution(-std::fabs(z), 0.0, 1.0, kLowerTail, kNoLog, err);
}

} // namespace

bool rankValuesTied(double a, double b)
{
    // The tolerance is relative to the smaller magnitude, so 0 ties only with 0 and values of
    // opposite sign do not tie.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

Ranking rankWithTies(const QVector<double> &values)
{
    std::vector<RankEntry> entries(static_cast<size_t>(values.size()));
    for (int i = 0; i < values.size(); ++i)
        entries[size_t(i)] = {values.at(i), i};
    return rankEntries(entries);
}

Ranking rankTwoSamples(const QVector<double> &group1, const QVector<double> &group2)
{
    const int n1 = group1.size();
    const int n = n1 + group2.size();
    std::vector<RankEntry> entries(static_cast<size_t>(n));
    for (int i = 0; i < n1; ++i)
        entries[size_t(i)] = {group1.at(i), i};
    // The second sample follows the first in the joint index, so its ranks start at n1;
    // rankSumTest splits the ranks at that point.
    for (int i = n1; i < n; ++i)
        entries[size_t(i)] = {group2.at(i - n1), i};
    Ranking out = rankEntries(entries);
    out.groupMarks.fill(2, n);
    std::fill(out.groupMarks.begin(), out.groupMarks.begin() + n1, qint16(1));
    return out;
}

void signedRankTest(const double *x, const double *y, int n, GroupTestRecord &record, quint16 *err)
{
    if (n < 1) {
        raiseStatError(err);
        return;
    }
    QVector<double> magnitudes;
    std::vector<bool> positive;
    magnitudes.reserve(n);
    positive.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Without y this is a one-sample test against record.testValue, which the caller must have
        // set beforehand.
        const double difference = x[i] - (y ? y[i] : record.testValue);
        // Zero differences have no sign and drop out of both lists together, which keeps
        // magnitudes and positive parallel.
        if (difference == 0.0)
            continue;
        magnitudes.append(std::fabs(difference));
        positive.push_back(difference > 0.0);
    }
    const int d = magnitudes.size();
    if (d < 1) {
        raiseStatError(err);
        return;
    }
    const Ranking ranking = rankWithTies(magnitudes);
    double wPlus = 0.0;
    for (int i = 0; i < d; ++i) {
        if (positive[size_t(i)])
            wPlus += ranking.ranks.at(i);
    }
    const double dd = d;
    const double mean = dd * (dd + 1.0) / 4.0;
    double p;
    // d == n demands that no zero difference was dropped; a single one sends the test to the
    // normal approximation.
    if (d < kExactBelow && d == n && !ranking.ties) {
        p = exactTwoSided(wPlus, mean, [&](double v, qint16 lower) { return prsign(v, dd, lower, kNoLog, err); });
        record.exactProbability = true;
    } else {
        // Five differences with one tied pair give 13.75 - 6 / 48 = 13.625.
        const double variance = dd * (dd + 1.0) * (2.0 * dd + 1.0) / 24.0 - tieCorrection(ranking) / 48.0;
        p = normalTwoSided(wPlus - mean, variance, err);
        record.exactProbability = false;
    }
    record.positiveRankSum = wPlus;
    // Stored with a minus sign: for three differences and wPlus = 5 it is 5 - 6 = -1.
    record.negativeRankSum = wPlus - dd * (dd + 1.0) / 2.0;
    record.rankProbability = p;
    record.group1.count = n;
    record.group2.count = n;
    record.group1.center = medianOf(x, n);
    // The one-sample case records 0 as the second center, while the difference below is still
    // taken from testValue.
    record.group2.center = y ? medianOf(y, n) : 0.0;
    record.difference = differenceOf(record.group1.center, y ? record.group2.center : record.testValue);
}

void rankSumTest(const QVector<double> &group1, const QVector<double> &group2, GroupTestRecord &record,
                 quint16 *err)
{
    const int n1 = group1.size();
    const int n2 = group2.size();
    if (n1 < 1 || n2 < 1) {
        raiseStatError(err);
        return;
    }
    const Ranking ranking = rankTwoSamples(group1, group2);
    double r1 = 0.0;
    double r2 = 0.0;
    for (int i = 0; i < n1; ++i)
        r1 += ranking.ranks.at(i);
    for (int i = n1; i < n1 + n2; ++i)
        r2 += ranking.ranks.at(i);
    const double m = n1;
    const double k = n2;
    // Subtracts the smallest rank sum the sample could have, so u1 runs from 0 to m * k and u1 +
    // u2 = m * k. Ranks 1 and 4 against 2 and 3 give 5 - 3 = 2 for both.
    const double u1 = r1 - m * (m + 1.0) / 2.0;
    const double u2 = r2 - k * (k + 1.0) / 2.0;
    const double mean = m * k / 2.0;
    double p;
    // Both samples must be small. Even 49 and 49 need under a million steps, well within
    // RankSumTable::kMaxWork.
    if (n1 < kExactBelow && n2 < kExactBelow && !ranking.ties) {
        p = exactTwoSided(u1, mean, [&](double v, qint16 lower) { return prsum(v, m, k, lower, kNoLog, err); });
        record.exactProbability = true;
    } else {
        const double all = m + k;
        const double variance = (m * k / 12.0) * (all + 1.0 - tieCorrection(ranking) / (all * (all - 1.0)));
        p = normalTwoSided(u1 - mean, variance, err);
        record.exactProbability = false;
    }
    record.group1.uStatistic = u1;
    record.group2.uStatistic = u2;
    record.group1.rankSum = r1;
    record.group2.rankSum = r2;
    record.rankProbability = p;
    record.group1.count = n1;
    record.group2.count = n2;
    record.group1.center = medianOf(group1.constData(), n1);
    record.group2.center = medianOf(group2.constData(), n2);
    record.difference = differenceOf(record.group1.center, record.group2.center);
}
