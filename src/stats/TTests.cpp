/*
 * Computes the t tests, the F test and the correlation test from moment sums. The array overloads
 * first gather their values into sums and then call the sums overload, so the arithmetic exists
 * once. The t tests describe the groups in the record, form t and its degrees of freedom, and
 * finish in storeT, which also asks tTestProbability for P. Undefined and infinite results are let
 * through the arithmetic and become markers only when stored.
 */
#include "stats/TTests.h"

#include "stats/GroupTestRecord.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"

#include <algorithm>
#include <cmath>

namespace {

// What the record keeps of a number: infinities and undefined results as
// the program's markers.
double storable(double v)
{
    if (std::isnan(v))
        return kStatMissing;
    if (std::isinf(v))
        return v > 0 ? kStatMissing : kStatMinusInfinity;
    return v;
}

// The t tests' summary of one group; the spread from the variance that t
// uses.
void describeGroup(GroupSummary &group, const MomentSums &m)
{
    const int n = m.count();
    const double variance = m.variance();
    group.count = n;
    group.center = m.mean();
    group.variance = variance;
    // The marker is itself a finite number, so its square root, about 1.3e154, would pass for a
    // real deviation; it has to be caught before the root.
    const bool available = variance != kStatMissing;
    group.standardDeviation = available ? storable(std::sqrt(variance)) : kStatMissing;
    group.standardError = available ? storable(std::sqrt(variance / n)) : kStatMissing;
}

// Both groups, and the difference of their means.
void describeGroups(GroupTestRecord &record, const MomentSums &x, const MomentSums &y)
{
    describeGroup(record.group1, x);
    describeGroup(record.group2, y);
    record.difference = storable(x.mean() - y.mean());
}

// t, its degrees of freedom and P into the record.
void storeT(GroupTestRecord &record, double t, double df, quint16 *err)
{
    record.t = storable(t);
    record.realDegreesOfFreedom = storable(df);
    // Converting a NaN or an infinity to an integer is undefined in C++, hence the 0. A Welch
    // value of 17.8 is kept here as 17, while P below uses the full 17.8.
    record.degreesOfFreedom = std::isfinite(df) ? qint32(std::trunc(df)) : 0;
    record.tProbability = tTestProbability(t, df, err);
}

MomentSums sumsOf(const QVector<double> &x)
{
    return momentSums(x.constData(), x.size());
}

} // namespace

// The sums need two passes over the same values, with beginSecond between them; the array must not
// change in between. With n = 0 both loops are skipped.
MomentSums momentSums(const double *x, int n)
{
    MomentSums sums;
    for (int i = 0; i < n; ++i)
        sums.addFirst(x[i]);
    sums.beginSecond();
    for (int i = 0; i < n; ++i)
        sums.addSecond(x[i]);
    return sums;
}

PairedMomentSums pairedMomentSums(const double *x, const double *y, int n)
{
    PairedMomentSums sums;
    for (int i = 0; i < n; ++i)
        sums.addFirst(x[i], y[i]);
    sums.beginSecond();
    for (int i = 0; i < n; ++i)
        sums.addSecond(x[i], y[i]);
    return sums;
}

double tTestProbability(double t, double df, quint16 *err)
{
    // Written as !(df > 0.0), the test refuses zero and negative degrees of freedom, such as the n
    // - 1 = 0 of a single value. The last comparison also catches an infinite df.
    if (std::isnan(t) || std::isnan(df) || !(df > 0.0) || df >= kStatMissing)
        return kStatMissing;
    if (std::isinf(t) || std::fabs(t) >= kStatMissing)
        return 0.0;
    // The argument falls from 1 at t = 0 toward 0 as |t| grows, and P with it. For t = 2.228 and
    // df = 10 it is 10 / 14.96 = 0.668, which gives P of about 0.05.
    const double p = incompleteBetaLargeArguments(df / 2.0, 0.5, df / (df + t * t), err);
    return storable(p);
}

void oneSampleTTest(const MomentSums &x, GroupTestRecord &record, quint16 *err)
{
    describeGroup(record.group1, x);
    const int n = x.count();
    const double mean = x.mean();
    record.difference = storable(mean - record.testValue);
    // Without spread the divisor is 0: a difference then gives an infinite t, no difference gives
    // 0 / 0.
    storeT(record, (mean - record.testValue) / std::sqrt(x.variance() / n), n - 1.0, err);
}

void oneSampleTTest(const double *x, int n, GroupTestRecord &record, quint16 *err)
{
    oneSampleTTest(momentSums(x, n), record, err);
}

void pairedTTest(const PairedMomentSums &sums, GroupTestRecord &record, quint16 *err)
{
    describeGroups(record, sums.x(), sums.y());
    // The spread of the differences themselves: the variances and the
    // covariance of the two columns would cancel, and identical columns
    // would come out with a spread of rounding noise.
    const MomentSums &d = sums.difference();
    const int n = sums.count();
    storeT(record, d.mean() / std::sqrt(d.variance() / n), n - 1.0, err);
}

void pairedTTest(const double *x, const double *y, int n, GroupTestRecord &record, quint16 *err)
{
    pairedTTest(pairedMomentSums(x, y, n), record, err);
}

void equalVarianceTTest(const MomentSums &x, const MomentSums &y, GroupTestRecord &record, quint16 *err)
{
    describeGroups(record, x, y);
    const int n1 = x.count();
    const int n2 = y.count();
    const double df = n1 + n2 - 2.0;
    // Each variance is weighted by its own degrees of freedom. A group of one value has weight 0,
    // so its variance drops out even when it is the finite marker.
    const double pooled = ((n1 - 1.0) * x.variance() + (n2 - 1.0) * y.variance()) / df;
    storeT(record, (x.mean() - y.mean()) / std::sqrt(pooled * (1.0 / n1 + 1.0 / n2)), df, err);
}

void equalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                        quint16 *err)
{
    equalVarianceTTest(sumsOf(x), sumsOf(y), record, err);
}

void unequalVarianceTTest(const MomentSums &x, const MomentSums &y, GroupTestRecord &record, quint16 *err)
{
    describeGroups(record, x, y);
    const int n1 = x.count();
    const int n2 = y.count();
    const double v1 = x.variance() / n1;
    const double v2 = y.variance() / n2;
    const double s = v1 + v2;
    // S^2 / (v1^2 / (n1 - 1) + v2^2 / (n2 - 1)), with the shares of S in
    // place of the squares, which could overflow.
    const double q1 = v1 / s;
    const double q2 = v2 / s;
    const double df = 1.0 / (q1 * q1 / (n1 - 1.0) + q2 * q2 / (n2 - 1.0));
    storeT(record, (x.mean() - y.mean()) / std::sqrt(s), df, err);
}

void unequalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                          quint16 *err)
{
    unequalVarianceTTest(sumsOf(x), sumsOf(y), record, err);
}

void fTestOfVariances(const MomentSums &x, const MomentSums &y, double *f, double *p, quint16 *err)
{
    const double v1 = x.variance();
    const double v2 = y.variance();
    double ratio;
    double d1;
    double d2;
    // The degrees of freedom travel with their variances: d1 belongs to the numerator, d2 to the
    // denominator.
    if (v1 > v2) {
        ratio = v1 / v2;
        d1 = x.count() - 1.0;
        d2 = y.count() - 1.0;
    } else {
        ratio = v2 / v1;
        d1 = y.count() - 1.0;
        d2 = x.count() - 1.0;
    }
    *f = storable(ratio);
    // Two zero variances give 0 / 0 and end here; a single zero variance gives an infinite ratio
    // and P 0 below.
    if (std::isnan(ratio) || v1 == kStatMissing || v2 == kStatMissing) {
        *p = kStatMissing;
        return;
    }
    if (std::isinf(ratio)) {
        *p = 0.0;
        return;
    }
    // The incomplete beta gives the upper tail beyond the ratio, doubled for two sides. With
    // unequal group sizes that tail can exceed one half: 0.6 doubles to 1.2 and is folded back to
    // 0.8.
    double prob = 2.0 * incompleteBetaLargeArguments(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * ratio), err);
    if (!std::isfinite(prob))
        prob = kStatMissing;
    else if (prob > 1.0)
        prob = 2.0 - prob;
    *p = prob;
}

void fTestOfVariances(const QVector<double> &x, const QVector<double> &y, double *f, double *p, quint16 *err)
{
    fTestOfVariances(sumsOf(x), sumsOf(y), f, p, err);
}

void correlationTest(const PairedMomentSums &sums, double *r, double *p, quint16 *err)
{
    *r = kStatMissing;
    *p = kStatMissing;
    const int n = sums.count();
    if (n < 2 || sums.x().allEqual() || sums.y().allEqual())
        return;
    const double sxx = sums.x().centredSquares();
    const double syy = sums.y().centredSquares();
    if (!(sxx > 0.0) || !(syy > 0.0))
        return;
    // The roots are taken separately because the product sxx * syy could overflow. Rounding can
    // push the quotient just past 1, which would make a factor under the root for t negative, so
    // it is clamped.
    const double rho = std::clamp(sums.centredCrossProducts() / (std::sqrt(sxx) * std::sqrt(syy)), -1.0, 1.0);
    if (std::isnan(rho))
        return;
    *r = rho;
    // Two pairs still yield r, but df is 0 and P stays at the marker set on entry. For r = 1 and
    // df = 8, t comes to about 2e10.
    const double df = n - 2.0;
    if (df < 1.0)
        return;
    // The 1e-20 terms keep t finite for r = +-1.
    const double t = rho * std::sqrt(df / ((1.0 - rho + 1e-20) * (1.0 + rho + 1e-20)));
    *p = tTestProbability(t, df, err);
}

void correlationTest(const double *x, const double *y, int n, double *r, double *p, quint16 *err)
{
    correlationTest(pairedMomentSums(x, y, n), r, p, err);
}
