#include "stats/TTests.h"

#include "stats/GroupTestRecord.h"
#include "stats/SpecialFunctions.h"
#include "stats/StatsConstants.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

struct Moments
{
    double mean = 0.0;
    double variance = 0.0;
};

// Every value equal to the first; found at the second value for most data.
bool allEqual(const double *x, int n)
{
    return std::adjacent_find(x, x + n, std::not_equal_to<double>()) == x + n;
}

// Mean and sample variance. Equal values are told apart first: their mean
// and variance computed would carry the rounding of the sum, and a
// constant group would seem to have a little spread.
Moments sampleMoments(const double *x, int n)
{
    Moments m;
    if (n > 1 && allEqual(x, n)) {
        m.mean = x[0];
        m.variance = 0.0;
        return m;
    }
    meanVariance(x, n, &m.mean, &m.variance);
    return m;
}

// The t tests' summary of one group; the spread from the variance that t
// uses.
void describeGroup(GroupSummary &group, int n, const Moments &m)
{
    group.count = n;
    group.center = m.mean;
    group.variance = m.variance;
    const bool available = m.variance != kStatMissing && n > 1;
    group.standardDeviation = available ? storable(std::sqrt(m.variance)) : kStatMissing;
    group.standardError = available ? storable(std::sqrt(m.variance / n)) : kStatMissing;
}

// t, its degrees of freedom and P into the record.
void storeT(GroupTestRecord &record, double t, double df, quint16 *err)
{
    record.t = storable(t);
    record.realDegreesOfFreedom = storable(df);
    record.degreesOfFreedom = std::isfinite(df) ? qint32(std::trunc(df)) : 0;
    record.tProbability = tTestProbability(t, df, err);
}

} // namespace

double tTestProbability(double t, double df, quint16 *err)
{
    if (std::isnan(t) || std::isnan(df) || !(df > 0.0) || df >= kStatMissing)
        return kStatMissing;
    if (std::isinf(t) || std::fabs(t) >= kStatMissing)
        return 0.0;
    const double p = incompleteBetaLargeArguments(df / 2.0, 0.5, df / (df + t * t), err);
    return storable(p);
}

void oneSampleTTest(const double *x, int n, GroupTestRecord &record, quint16 *err)
{
    const Moments m = sampleMoments(x, n);
    describeGroup(record.group1, n, m);
    record.difference = storable(m.mean - record.testValue);
    storeT(record, (m.mean - record.testValue) / std::sqrt(m.variance / n), n - 1.0, err);
}

void pairedTTest(const double *x, const double *y, int n, GroupTestRecord &record, quint16 *err)
{
    const Moments mx = sampleMoments(x, n);
    const Moments my = sampleMoments(y, n);
    describeGroup(record.group1, n, mx);
    describeGroup(record.group2, n, my);
    record.difference = storable(mx.mean - my.mean);
    // The spread of the differences themselves: the variances and the
    // covariance of the two columns would cancel, and identical columns
    // would come out with a spread of rounding noise.
    std::vector<double> d(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        d[size_t(i)] = x[i] - y[i];
    const Moments md = sampleMoments(d.data(), n);
    storeT(record, md.mean / std::sqrt(md.variance / n), n - 1.0, err);
}

void equalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                        quint16 *err)
{
    const int n1 = x.size();
    const int n2 = y.size();
    const Moments m1 = sampleMoments(x.constData(), n1);
    const Moments m2 = sampleMoments(y.constData(), n2);
    describeGroup(record.group1, n1, m1);
    describeGroup(record.group2, n2, m2);
    record.difference = storable(m1.mean - m2.mean);
    const double df = n1 + n2 - 2.0;
    const double pooled = ((n1 - 1.0) * m1.variance + (n2 - 1.0) * m2.variance) / df;
    storeT(record, (m1.mean - m2.mean) / std::sqrt(pooled * (1.0 / n1 + 1.0 / n2)), df, err);
}

void unequalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                          quint16 *err)
{
    const int n1 = x.size();
    const int n2 = y.size();
    const Moments m1 = sampleMoments(x.constData(), n1);
    const Moments m2 = sampleMoments(y.constData(), n2);
    describeGroup(record.group1, n1, m1);
    describeGroup(record.group2, n2, m2);
    record.difference = storable(m1.mean - m2.mean);
    const double v1 = m1.variance / n1;
    const double v2 = m2.variance / n2;
    const double s = v1 + v2;
    // S^2 / (v1^2 / (n1 - 1) + v2^2 / (n2 - 1)), with the shares of S in
    // place of the squares, which could overflow.
    const double q1 = v1 / s;
    const double q2 = v2 / s;
    const double df = 1.0 / (q1 * q1 / (n1 - 1.0) + q2 * q2 / (n2 - 1.0));
    storeT(record, (m1.mean - m2.mean) / std::sqrt(s), df, err);
}

void fTestOfVariances(const QVector<double> &x, const QVector<double> &y, double *f, double *p, quint16 *err)
{
    const double v1 = sampleMoments(x.constData(), x.size()).variance;
    const double v2 = sampleMoments(y.constData(), y.size()).variance;
    double ratio;
    double d1;
    double d2;
    if (v1 > v2) {
        ratio = v1 / v2;
        d1 = x.size() - 1.0;
        d2 = y.size() - 1.0;
    } else {
        ratio = v2 / v1;
        d1 = y.size() - 1.0;
        d2 = x.size() - 1.0;
    }
    *f = storable(ratio);
    if (std::isnan(ratio)) {
        *p = kStatMissing;
        return;
    }
    if (std::isinf(ratio)) {
        *p = 0.0;
        return;
    }
    double prob = 2.0 * incompleteBetaLargeArguments(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * ratio), err);
    if (!std::isfinite(prob))
        prob = kStatMissing;
    else if (prob > 1.0)
        prob = 2.0 - prob;
    *p = prob;
}

void correlationTest(const double *x, const double *y, int n, double *r, double *p, quint16 *err)
{
    *r = kStatMissing;
    *p = kStatMissing;
    if (n < 2 || allEqual(x, n) || allEqual(y, n))
        return;
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    const double mx = sx / n;
    const double my = sy / n;
    // Sums about the rounded means, corrected for their rounding.
    double dx = 0.0, dy = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double a = x[i] - mx;
        const double b = y[i] - my;
        dx += a;
        dy += b;
        sxx += a * a;
        syy += b * b;
        sxy += a * b;
    }
    sxx -= dx * dx / n;
    syy -= dy * dy / n;
    sxy -= dx * dy / n;
    if (!(sxx > 0.0) || !(syy > 0.0))
        return;
    const double rho = std::clamp(sxy / (std::sqrt(sxx) * std::sqrt(syy)), -1.0, 1.0);
    if (std::isnan(rho))
        return;
    *r = rho;
    const double df = n - 2.0;
    if (df < 1.0)
        return;
    // The 1e-20 terms keep t finite for r = +-1.
    const double t = rho * std::sqrt(df / ((1.0 - rho + 1e-20) * (1.0 + rho + 1e-20)));
    *p = tTestProbability(t, df, err);
}
