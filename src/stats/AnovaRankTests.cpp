/*
 * Ranks the points, sums the ranks per group and turns the spread of those sums into a chi-square
 * statistic, divided by a correction for ties. kruskalWallis sorts the points of all groups into
 * one list, while friedmanTest ranks one subject at a time and derives a second statistic from the
 * first. The probabilities are computed from the raw statistic; finiteOrMissing is applied to what
 * is stored.
 */
#include "stats/AnovaRankTests.h"

#include "stats/AnovaEngine.h"
#include "stats/FDistribution.h"
#include "stats/GammaDistribution.h"
#include "stats/RankTests.h"
#include "stats/StatsConstants.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint16 kUpperTail = 0;
constexpr qint16 kNoLog = 0;

double finiteOrMissing(double v)
{
    return std::isfinite(v) ? v : kStatMissing;
}

AnovaSourceState stateOf(quint16 err)
{
    return err ? AnovaSourceState::NotComputable : AnovaSourceState::Complete;
}

struct RankedPoint
{
    double value;
    qint32 group;
};

} // namespace

bool kruskalWallis(AnovaEngine &e)
{
    const int k = e.levelsA;
    std::vector<RankedPoint> points;
    qint64 total = 0;
    for (int i = 0; i < k; ++i)
        total += e.count(i, 0);
    points.reserve(size_t(total));
    for (int i = 0; i < k; ++i) {
        const double *x = e.cell(i, 0);
        for (int s = 0; s < e.count(i, 0); ++s)
            points.push_back({x[s], i});
    }
    std::sort(points.begin(), points.end(),
              [](const RankedPoint &p, const RankedPoint &q) { return p.value < q.value; });

    // Each group's sum of (rank - mean rank): ranks are halves and their
    // sums stay exact far beyond a million points.
    const double n = double(total);
    const double meanRank = (n + 1.0) / 2.0;
    std::vector<double> centredSums(size_t(k), 0.0);
    double ties = 0;
    const size_t count = points.size();
    for (size_t o = 0; o < count;) {
        size_t end = o;
        while (end + 1 < count && points[end + 1].value == points[o].value)
            ++end;
        // Positions o to end count from 0, so their ranks are o + 1 to end + 1 and the tied points
        // share the middle: positions 1 and 2 both get (1 + 2 + 2) / 2 = 2.5.
        const double rank = double(o + end + 2) / 2.0;
        for (size_t i = o; i <= end; ++i)
            centredSums[size_t(points[i].group)] += rank - meanRank;
        if (end > o) {
            const double t = double(end - o + 1);
            ties += t * t * t - t;
        }
        o = end + 1;
    }
    // Groups {1, 2} and {3, 4} have centred sums -2 and 2, so sum is 4 and H is 12 * 4 / (4 * 5) =
    // 2.4. An empty group would put 0/0 into the sum.
    double sum = 0;
    for (int i = 0; i < k; ++i)
        sum += centredSums[size_t(i)] * centredSums[size_t(i)] / double(e.count(i, 0));
    // When all values are equal the tie divisor is 0 and so is the sum; H is then not a number,
    // and the row stores kStatMissing.
    const double h = (12.0 * sum / (n * (n + 1.0))) / (1.0 - ties / (n * n * n - n));

    quint16 err = 0;
    AnovaSource &row = e.sources[SourceA];
    row = AnovaSource();
    row.df = k - 1;
    row.p = finiteOrMissing(pchisq(h, k - 1, kUpperTail, kNoLog, &err));
    row.state = stateOf(err);
    row.f = finiteOrMissing(h);
    e.hasResults = true;
    return false;
}

bool friedmanTest(AnovaEngine &e)
{
    const int k = e.levelsA;
    const int n = e.cellSize;
    std::vector<double> rankSums(size_t(k), 0.0);
    double ties = 0;
    QVector<double> subject(k);
    for (int s = 0; s < n; ++s) {
        for (int j = 0; j < k; ++j)
            subject[j] = e.value(j, 0, s);
        const Ranking ranking = rankWithTies(subject);
        for (int j = 0; j < k; ++j)
            rankSums[size_t(j)] += ranking.ranks[j];
        // A tie of length 2 adds 8 - 2 = 6. With 3 treatments and 4 subjects, one such tie makes
        // the divisor below 1 - 6 / 96 = 0.9375.
        for (qint32 t : ranking.tieLengths) {
            if (t > 1) {
                const double l = t;
                ties += l * l * l - l;
            }
        }
    }
    const double dk = k;
    const double dn = n;
    const double meanSum = dn * (dk + 1.0) / 2.0;
    double sum = 0;
    for (double r : rankSums)
        sum += (r - meanSum) * (r - meanSum);
    const double chi = (12.0 * sum / (dn * dk * (dk + 1.0))) / (1.0 - ties / ((dk * dk * dk - dk) * dn));

    quint16 err = 0;
    AnovaSource &rowA = e.sources[SourceA];
    rowA = AnovaSource();
    rowA.df = k - 1;
    rowA.f = finiteOrMissing(chi);
    rowA.ms = finiteOrMissing(chi / (dn * (dk - 1.0)));
    rowA.p = finiteOrMissing(pchisq(chi, dk - 1.0, kUpperTail, kNoLog, &err));
    rowA.state = stateOf(err);

    const double df1 = dk - 1.0;
    const double df2 = (dk - 1.0) * (dn - 1.0);
    // With k = 3, n = 4 and chi = 6, W is 6 / 8 = 0.75 and F is 3 * 6 / (8 - 6) = 9. Chi equal to
    // n(k - 1), full agreement of the subjects, leaves a divisor of 0.
    const double ff = (dn - 1.0) * chi / (dn * (dk - 1.0) - chi);
    // Cleared so that a failed chi-square call marks SourceA and not this row too.
    err = 0;
    AnovaSource &rowB = e.sources[SourceB];
    rowB = AnovaSource();
    rowB.df = qint32(qint64(k - 1) * (n - 1));
    rowB.f = finiteOrMissing(ff);
    rowB.p = finiteOrMissing(pfdist(ff, df1, df2, kUpperTail, kNoLog, &err));
    rowB.state = stateOf(err);
    e.hasResults = true;
    return false;
}
