#pragma once

#include "stats/MomentSums.h"
#include "stats/PairedMomentSums.h"

#include <QVector>
#include <QtGlobal>

struct GroupTestRecord;

// Student's t tests, the F test of variances and the correlation test, on
// the values the entry operations gathered (datawindow/GroupTests.h). Every
// P is two-sided and comes from the regularized incomplete beta.
//
// err is the caller's error word (stats/StatsConstants.h): a failed
// distribution call sets it and nothing clears it. A statistic that is not
// finite is no error: it is stored as 1.79e308 (-1.79e308 for -infinity).
// An infinite statistic (a difference without spread) has P 0; one of 0/0
// (no difference and no spread) has P not available, 1.79e308, as have the
// P values of statistics that are not available.
//
// A group whose values are all equal has exactly that value as its mean
// and 0 as its variance, so that its spread is exactly none.
//
// Each test comes twice: on arrays of values, and on the sums of the
// values (stats/MomentSums.h), which the entry operations take straight
// from the columns without gathering them. The two give the same results.

// The one-sample t test of n values against record.testValue: group 1,
// difference, t, the degrees of freedom n - 1 and P.
void oneSampleTTest(const double *x, int n, GroupTestRecord &record, quint16 *err);
void oneSampleTTest(const MomentSums &x, GroupTestRecord &record, quint16 *err);

// The paired t test of n pairs: t is the mean of the differences x - y over
// their standard error. Both groups' count n, mean, variance, standard
// deviation and error; difference (mean x - mean y), t, n - 1 and P.
void pairedTTest(const double *x, const double *y, int n, GroupTestRecord &record, quint16 *err);
void pairedTTest(const PairedMomentSums &sums, GroupTestRecord &record, quint16 *err);

// The two-sample t test with the pooled variance, on n1 + n2 - 2 degrees of
// freedom.
void equalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                        quint16 *err);
void equalVarianceTTest(const MomentSums &x, const MomentSums &y, GroupTestRecord &record, quint16 *err);

// Welch's t test: P from the real Welch-Satterthwaite degrees of freedom,
// which the record keeps as realDegreesOfFreedom, and truncated toward zero
// as degreesOfFreedom.
void unequalVarianceTTest(const QVector<double> &x, const QVector<double> &y, GroupTestRecord &record,
                          quint16 *err);
void unequalVarianceTTest(const MomentSums &x, const MomentSums &y, GroupTestRecord &record, quint16 *err);

// The F ratio of the larger variance over the smaller (the second group's
// over the first when they are equal) and its two-sided P.
void fTestOfVariances(const QVector<double> &x, const QVector<double> &y, double *f, double *p, quint16 *err);
void fTestOfVariances(const MomentSums &x, const MomentSums &y, double *f, double *p, quint16 *err);

// Pearson's r of n pairs, Sxy / (sqrt(Sxx) sqrt(Syy)), and the P of its t on
// n - 2 degrees of freedom. No spread in either, or fewer than 3 pairs,
// leaves P (and without spread r) not available.
void correlationTest(const double *x, const double *y, int n, double *r, double *p, quint16 *err);
void correlationTest(const PairedMomentSums &sums, double *r, double *p, quint16 *err);

// The sums of n values, and of n pairs.
MomentSums momentSums(const double *x, int n);
PairedMomentSums pairedMomentSums(const double *x, const double *y, int n);

// The two-sided P of t on df degrees of freedom, I_x(df / 2, 1 / 2) with
// x = df / (df + t^2): 0 for an infinite t, not available for a t or df
// that is not a number or not available.
double tTestProbability(double t, double df, quint16 *err);
