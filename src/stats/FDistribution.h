#pragma once

#include <QtGlobal>

// The F distribution with df1 numerator and df2 denominator degrees of
// freedom (see DistributionTails.h for the conventions). A result that is not
// finite becomes 1.79e308 without error: the quantile at the upper end is
// 1.79e308.
double pfdist(double f, double df1, double df2, qint16 lower, qint16 log, quint16 *err);
double qfdist(double p, double df1, double df2, qint16 lower, qint16 log, quint16 *err);
