/*
 * Turns the error row of a one-way analysis and its group means into comparison rows inside the
 * engine. A test first calls start, which clears old rows, refuses too many groups and sizes the
 * new ones. It then reads MSE and the degrees of freedom, gets one critical value if it has a
 * common one, and walks its pairs. For each pair beginRow resets the row and answers the standard
 * error, so statistic, P, limit and flags have to be written after it. Failed distribution calls
 * become flags on the row, and Holm sets its limits in a second pass over the finished P values.
 */
#include "stats/PostTests.h"

#include "stats/AnovaEngine.h"
#include "stats/DunnettDistribution.h"
#include "stats/FDistribution.h"
#include "stats/StatsConstants.h"
#include "stats/StudentizedRange.h"
#include "stats/TDistribution.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int MaxGroups = 250;
// Unlike MaxGroups this refuses nothing: more groups only add a flag to each Dunnett row.
constexpr int MaxDunnettGroups = 50;
constexpr double Alphas[3] = {0.1, 0.05, 0.01};

// These values are read from and written back to engine.postTest, so they must match the codes the
// engine uses.
enum PostTestCode : int {
    NoPostTest = 0,
    Tukey = 1,
    NewmanKeuls = 2,
    Bonferroni = 3,
    Holm = 4,
    Scheffe = 5,
    FisherLsd = 6,
    Dunnett = 7,
    RefusedTooManyGroups = -2
};

// An index outside the table is pulled to its nearest end: -1 gives 0.1 and 7 gives 0.01.
double alphaOf(const AnovaEngine &e)
{
    return Alphas[std::clamp(int(e.alphaIndex), 0, 2)];
}

// What every test reads of the one-way table.
struct ErrorTerm
{
    // Copies the values, so the sources table must be filled before a test starts.
    explicit ErrorTerm(const AnovaEngine &e)
        : mse(e.sources[SourceError].ms), dfE(e.sources[SourceError].df), dfA(e.sources[SourceA].df)
    {
    }
    double mse;
    double dfE;
    // Used by Scheffe alone, both as the numerator degrees of freedom and as a scale factor.
    double dfA;
};

// Refuses above 250 groups; otherwise sizes the rows for the test.
bool start(AnovaEngine &e, int code, int rows)
{
    // Clearing before the size check leaves a refused test with no rows from an earlier run.
    e.comparisons.clear();
    e.comparisonCount = 0;
    if (e.levelsA > MaxGroups) {
        e.postTest = RefusedTooManyGroups;
        return false;
    }
    e.postTest = code;
    e.comparisonCount = rows;
    e.comparisons.resize(rows);
    return true;
}

// Four groups give 6 pairs, 250 give 31125, and one group gives 0, so a test on it ends with no
// rows.
int pairCount(int k)
{
    return k * (k - 1) / 2;
}

// The first part of a row: label, difference and standard error. A row
// without a standard error has no statistic and no P either.
double beginRow(const AnovaEngine &e, const ErrorTerm &t, PostTestComparison &row, int x, int y,
                const std::vector<double> &means)
{
    // Resetting the whole row also clears its flags; any flag set before this call would be lost.
    row = PostTestComparison();
    row.label = e.levelNamesA.value(x) + e.comparisonJoin + e.levelNamesA.value(y);
    row.difference = means[size_t(x)] - means[size_t(y)];
    // The counts are held as doubles so that 1 / n is not an integer division and an empty group
    // gives infinity, which the check below catches. With 4 values in each group and an MSE of 2,
    // the standard error is sqrt(0.5 * 2) = 1.
    const double nx = e.count(x, 0);
    const double ny = e.count(y, 0);
    const double se = std::sqrt((1.0 / nx + 1.0 / ny) * t.mse);
    // The negated comparison also catches NaN. The 0 answered here makes the callers skip
    // statistic and P.
    if (!(se > 0) || !std::isfinite(se)) {
        row.flags |= ComparisonNoStdError | ComparisonPFailed;
        row.statistic = 0;
        row.p = kStatMissing;
        return 0;
    }
    return se;
}

// The row's P from a function that answers it and sets its error word.
template <class F>
void setP(PostTestComparison &row, F pOf)
{
    // The error word starts at 0 because a nonzero value afterwards is the sign of failure. A
    // finite P from a failed call is kept but flagged; one that is not finite is replaced by the
    // missing value.
    quint16 err = 0;
    const double p = pOf(&err);
    if (err || !std::isfinite(p)) {
        row.flags |= ComparisonPFailed;
        row.p = std::isfinite(p) ? p : kStatMissing;
    } else {
        row.p = p;
    }
}

// The rows by sorted means: (larger group, smaller group, means spanned).
struct SortedPair
{
    // For pairs in group order, larger and smaller are just the first and second group, and
    // spanned is 0.
    int larger;
    int smaller;
    int spanned;
};

// The means must number e.levelsA, since the rows are sized from that and indexed by these pairs.
// Means 5, 9, 7 sort to groups 0, 2, 1 and give (1, 0, 3), (1, 2, 2), (2, 0, 2).
std::vector<SortedPair> pairsBySortedMeans(const std::vector<double> &means)
{
    const int k = int(means.size());
    std::vector<int> order(static_cast<size_t>(k));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps groups with equal means in group order, so tied rows come out the same
    // way each time.
    std::stable_sort(order.begin(), order.end(),
                     [&means](int a, int b) { return means[size_t(a)] < means[size_t(b)]; });
    std::vector<SortedPair> pairs;
    pairs.reserve(size_t(pairCount(k)));
    for (int hi = k - 1; hi >= 1; --hi)
        for (int lo = 0; lo < hi; ++lo)
            pairs.push_back({order[size_t(hi)], order[size_t(lo)], hi - lo + 1});
    return pairs;
}

// Three groups give (0, 1), (0, 2), (1, 2); here the differences may be negative.
std::vector<SortedPair> pairsInGroupOrder(int k)
{
    std::vector<SortedPair> pairs;
    pairs.reserve(size_t(pairCount(k)));
    for (int i = 0; i + 1 < k; ++i)
        for (int j = i + 1; j < k; ++j)
            pairs.push_back({i, j, 0});
    return pairs;
}

// The two-sided P of |t| with df degrees of freedom, from the upper tail
// so that small P keep their digits.
double twoSidedT(double t, double df, quint16 *err)
{
    // Doubling the upper tail is right for t >= 0, which holds because the callers pass
    // |difference| / se.
    return 2.0 * ptdist(t, df, 0, 0, err);
}

bool rangeTest(AnovaEngine &e, const std::vector<double> &means, bool newmanKeuls)
{
    const int k = e.levelsA;
    if (!start(e, newmanKeuls ? NewmanKeuls : Tukey, pairCount(k)))
        return true;
    const ErrorTerm t(e);
    quint16 critErr = 0;
    // One critical value serves all Tukey rows because each is judged against the range of k
    // means. Newman-Keuls changes the range from row to row, so none is computed.
    const double qCrit = newmanKeuls ? 0.0 : qstud(1.0 - alphaOf(e), 1, k, t.dfE, 1, 0, &critErr);
    const std::vector<SortedPair> pairs = pairsBySortedMeans(means);
    for (size_t i = 0; i < pairs.size(); ++i) {
        PostTestComparison &row = e.comparisons[int(i)];
        const double se = beginRow(e, t, row, pairs[i].larger, pairs[i].smaller, means);
        const double ranges = newmanKeuls ? pairs[i].spanned : k;
        if (se > 0) {
            // The studentized range is measured in units of sqrt(MSE / n), while se belongs to a
            // difference and is sqrt(2) times larger for equal groups. A difference of 3 with se 1
            // gives q = 4.24. The limit below divides by sqrt(2) to undo the same factor.
            row.statistic = M_SQRT2 * std::fabs(row.difference) / se;
            setP(row, [&](quint16 *err) { return 1.0 - pstud(row.statistic, 1, ranges, t.dfE, 1, 0, err); });
        }
        if (newmanKeuls)
            row.flags |= ComparisonNoLimit;
        else if (critErr)
            row.flags |= ComparisonLimitFailed;
        else
            row.limit = se * qCrit / M_SQRT2;
    }
    return false;
}

} // namespace

bool tukeyTest(AnovaEngine &e, const std::vector<double> &means)
{
    return rangeTest(e, means, false);
}

bool newmanKeulsTest(AnovaEngine &e, const std::vector<double> &means)
{
    return rangeTest(e, means, true);
}

bool bonferroniTest(AnovaEngine &e, const std::vector<double> &means)
{
    const int k = e.levelsA;
    const int m = pairCount(k);
    if (!start(e, Bonferroni, m))
        return true;
    const ErrorTerm t(e);
    quint16 critErr = 0;
    // Alpha is shared among m pairs and two tails: 4 groups at 0.05 ask for the quantile at 1 -
    // 0.05 / 12 = 0.99583.
    const double tCrit = qtdist(1.0 - alphaOf(e) / (2.0 * m), t.dfE, 1, 0, &critErr);
    const std::vector<SortedPair> pairs = pairsInGroupOrder(k);
    for (size_t i = 0; i < pairs.size(); ++i) {
        PostTestComparison &row = e.comparisons[int(i)];
        const double se = beginRow(e, t, row, pairs[i].larger, pairs[i].smaller, means);
        if (se > 0) {
            row.statistic = std::fabs(row.difference) / se;
            // Multiplying by m can pass 1, as 6 * 0.3 = 1.8 does, hence the cap.
            setP(row, [&](quint16 *err) { return std::min(1.0, m * twoSidedT(row.statistic, t.dfE, err)); });
        }
        if (critErr)
            row.flags |= ComparisonLimitFailed;
        else
            row.limit = se * tCrit;
    }
    return false;
}

bool holmTest(AnovaEngine &e, const std::vector<double> &means)
{
    const int k = e.levelsA;
    const int m = pairCount(k);
    if (!start(e, Holm, m))
        return true;
    const ErrorTerm t(e);
    const std::vector<SortedPair> pairs = pairsInGroupOrder(k);
    for (size_t i = 0; i < pairs.size(); ++i) {
        PostTestComparison &row = e.comparisons[int(i)];
        const double se = beginRow(e, t, row, pairs[i].larger, pairs[i].smaller, means);
        if (se > 0) {
            row.statistic = std::fabs(row.difference) / se;
            // P stays unadjusted here; Holm's correction goes into the limits instead.
            setP(row, [&](quint16 *err) { return std::min(1.0, twoSidedT(row.statistic, t.dfE, err)); });
        }
    }
    // Needs P on every row first, because the limits depend on each row's rank.
    holmStepDown(e.comparisons, alphaOf(e));
    return false;
}

void holmStepDown(QVector<PostTestComparison> &rows, double alpha)
{
    // Failed rows compare as equal, so their stored P plays no part in the order and the ordering
    // stays consistent for the sort.
    std::stable_sort(rows.begin(), rows.end(), [](const PostTestComparison &a, const PostTestComparison &b) {
        const bool aFailed = a.flags & ComparisonPFailed;
        const bool bFailed = b.flags & ComparisonPFailed;
        if (aFailed != bFailed)
            return aFailed;
        return !aFailed && a.p < b.p;
    });
    // Failed rows count in m and use up the first steps: with one failed row among three, the
    // first good row gets alpha / 2. Without failures, P of 0.01, 0.03, 0.04 at alpha 0.05 meet
    // limits 0.0167 and 0.025; the second is not below its limit, so the third row gets none.
    const int m = rows.size();
    bool stopped = false;
    for (int j = 0; j < m; ++j) {
        PostTestComparison &row = rows[j];
        row.limit = 0;
        if (stopped)
            row.flags |= ComparisonNoLimit;
        else if (row.flags & ComparisonPFailed)
            row.flags |= ComparisonLimitFailed;
        else
            row.limit = alpha / double(m - j);
        // The first row not below its limit ends the steps.
        if (row.flags == 0 && !(row.p < row.limit))
            stopped = true;
    }
}

bool scheffeTest(AnovaEngine &e, const std::vector<double> &means)
{
    const int k = e.levelsA;
    if (!start(e, Scheffe, pairCount(k)))
        return true;
    const ErrorTerm t(e);
    quint16 critErr = 0;
    const double fCrit = qfdist(1.0 - alphaOf(e), t.dfA, t.dfE, 1, 0, &critErr);
    const std::vector<SortedPair> pairs = pairsBySortedMeans(means);
    for (size_t i = 0; i < pairs.size(); ++i) {
        PostTestComparison &row = e.comparisons[int(i)];
        const double se = beginRow(e, t, row, pairs[i].larger, pairs[i].smaller, means);
        if (se > 0) {
            row.statistic = std::fabs(row.difference) / se;
            // This is the statistic squared over dfA. With dfA 2, a statistic of 3 gives F = 4.5,
            // and against a critical F of 3.5 the limit is sqrt(7) = 2.65 standard errors, so P
            // and limit agree.
            const double f = row.difference * row.difference / (t.dfA * se * se);
            setP(row, [&](quint16 *err) { return pfdist(f, t.dfA, t.dfE, 0, 0, err); });
        }
        if (critErr)
            row.flags |= ComparisonLimitFailed;
        else
            row.limit = std::sqrt(t.dfA * fCrit) * se;
    }
    return false;
}

bool fisherLsdTest(AnovaEngine &e, const std::vector<double> &means)
{
    const int k = e.levelsA;
    if (!start(e, FisherLsd, pairCount(k)))
        return true;
    const ErrorTerm t(e);
    const std::vector<SortedPair> pairs = pairsBySortedMeans(means);
    for (size_t i = 0; i < pairs.size(); ++i) {
        PostTestComparison &row = e.comparisons[int(i)];
        const double se = beginRow(e, t, row, pairs[i].larger, pairs[i].smaller, means);
        if (se > 0) {
            row.statistic = std::fabs(row.difference) / se;
            setP(row, [&](quint16 *err) { return twoSidedT(row.statistic, t.dfE, err); });
        }
        row.flags |= ComparisonNoLimit;
    }
    return false;
}

bool dunnettTest(AnovaEngine &e, const std::vector<double> &means)
{
    const int k = e.levelsA;
    e.comparisons.clear();
    e.comparisonCount = 0;
    // Checked ahead of start so that the chooser is not called for a table that will be refused.
    if (k > MaxGroups) {
        e.postTest = RefusedTooManyGroups;
        return true;
    }
    if (!e.chooseControlGroup || !e.chooseControlGroup(e) || k < 1) {
        e.postTest = NoPostTest;
        return true;
    }
    // One of the groups, whatever the chooser left.
    e.controlGroup = std::clamp(int(e.controlGroup), 0, k - 1);
    // Read after the clamp, which itself needs k >= 1 for a valid range.
    const int control = e.controlGroup;
    if (!start(e, Dunnett, k - 1))
        return true;
    const ErrorTerm t(e);
    const double confidence = 1.0 - alphaOf(e);
    qint32 critStatus = 0;
    const double dCrit = qdunn(confidence, k, t.dfE, 1, 0, &critStatus);
    // Rows are counted apart from groups because the control is skipped: with 4 groups and control
    // 1, groups 0, 2, 3 fill rows 0, 1, 2.
    int r = 0;
    for (int j = 0; j < k; ++j) {
        if (j == control)
            continue;
        PostTestComparison &row = e.comparisons[r++];
        // The difference is control minus group, so it may be negative; the statistic takes its
        // magnitude.
        const double se = beginRow(e, t, row, control, j, means);
        if (se > 0) {
            row.statistic = std::fabs(row.difference) / se;
            // The Dunnett functions report through a signed 32-bit status, so setP and its 16-bit
            // error word cannot be used; the handling is otherwise the same.
            qint32 status = 0;
            const double p = 1.0 - pdunn(row.statistic, k, t.dfE, 1, 0, &status);
            if (status != 0 || !std::isfinite(p)) {
                row.flags |= ComparisonPFailed;
                row.p = std::isfinite(p) ? p : kStatMissing;
            } else {
                row.p = p;
            }
        }
        if (critStatus != 0 || !std::isfinite(dCrit))
            row.flags |= ComparisonLimitFailed;
        else
            row.limit = se * dCrit;
        if (k > MaxDunnettGroups)
            row.flags |= ComparisonOver50Groups;
    }
    return false;
}

void runPostTest(AnovaEngine &e, const std::vector<double> &means)
{
    // The answers are dropped because postTest carries the outcome. After a refusal it holds -2 or
    // 0, so another call does nothing until a code is set again. An unknown code leaves existing
    // rows untouched.
    switch (e.postTest) {
    case Tukey: (void)tukeyTest(e, means); break;
    case NewmanKeuls: (void)newmanKeulsTest(e, means); break;
    case Bonferroni: (void)bonferroniTest(e, means); break;
    case Holm: (void)holmTest(e, means); break;
    case Scheffe: (void)scheffeTest(e, means); break;
    case FisherLsd: (void)fisherLsdTest(e, means); break;
    case Dunnett: (void)dunnettTest(e, means); break;
    default: break;
    }
}
