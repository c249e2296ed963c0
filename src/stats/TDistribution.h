#pragma once

#include <QtGlobal>

// Student's t distribution (see DistributionTails.h for the conventions).

// The distribution function; df above 400000 by the normal approximation of
// Abramowitz and Stegun 26.7.8. ptdist(0, df, ...) is exactly 1/2.
double ptdist(double t, double df, qint16 lower, qint16 log, quint16 *err);

// The quantile by G. W. Hill's algorithm (CACM 396), with the exact forms for
// df = 1 and df = 2; df must be at least 1.
double qtdist(double p, double df, qint16 lower, qint16 log, quint16 *err);
