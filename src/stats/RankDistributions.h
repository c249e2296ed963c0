#pragma once

#include <QtGlobal>

// The exact null distributions of the Wilcoxon signed-rank sum V of n untied
// differences and of the Mann-Whitney count W of samples of sizes m and n
// (W from 0 to m*n: the rank sum of the first sample minus m(m + 1)/2).
// Conventions as in DistributionTails.h. Sizes are rounded to whole numbers;
// a size of 0 or less is an error (1.79e308), and so are sizes beyond what the
// tables can count: n above 1023 for V (2^n overflows), and for W sizes whose
// table would take more than RankSumTable::kMaxWork steps (about 167 and 167, 50
// and 559, 1 and 20000). x is taken as floor(x + 1e-7).

// P[V <= x], or P[V > x].
double prsign(double x, double n, qint16 lower, qint16 log, quint16 *err);
// The smallest whole q with P[V <= q] >= p (within 10 machine epsilons).
double qrsign(double p, double n, qint16 lower, qint16 log, quint16 *err);

// P[W <= x], or P[W > x].
double prsum(double x, double m, double n, qint16 lower, qint16 log, quint16 *err);
// The smallest whole q with P[W <= q] >= p (within 10 machine epsilons).
double qrsum(double p, double m, double n, qint16 lower, qint16 log, quint16 *err);
