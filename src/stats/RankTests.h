#pragma once

#include "stats/Ranking.h"

#include <QVector>
#include <QtGlobal>

struct GroupTestRecord;

// The Wilcoxon signed-rank test and the Wilcoxon-Mann-Whitney rank-sum
// test, on the values the entry operations gathered (datawindow/GroupTests.h).
// Each gives a two-sided P: exact from the null distribution of the statistic
// (stats/RankDistributions.h) for small samples without ties, else from the
// normal approximation with the tie and continuity corrections.
//
// err is the caller's error word (stats/StatsConstants.h): an impossible
// test or a failed distribution call sets it and nothing clears it.

// Two values are tied when they agree within a relative 1e-12: two zeros
// are, zero and any other value are not.
bool rankValuesTied(double a, double b);

// Ranks the values: sorted ascending (values that are not numbers last), a
// run of consecutive values each tied with the next shares the mean of its
// ranks.
Ranking rankWithTies(const QVector<double> &values);
// Ranks the joint sample of group1 then group2 and marks each value's group.
Ranking rankTwoSamples(const QVector<double> &group1, const QVector<double> &group2);

// The signed-rank test of the n differences x - y, or of x - testValue when
// y is null. Zero differences are dropped; P is exact for fewer than 50
// differences when none was zero and none tied. Records both counts n, the
// medians (group 2's 0 without y) and their difference, W+, the negative
// rank sum W+ - d(d + 1)/2 of the d differences kept, and P. No values, or
// every difference zero, is an error.
void signedRankTest(const double *x, const double *y, int n, GroupTestRecord &record, quint16 *err);

// The rank-sum test of two groups: exact when both have fewer than 50
// values and none tied. Records the counts, medians and their difference,
// each group's rank sum and U, and P. When every value is tied the normal
// form is 0/0 and P is not available.
void rankSumTest(const QVector<double> &group1, const QVector<double> &group2, GroupTestRecord &record,
                 quint16 *err);
