#pragma once

#include <QtGlobal>

// The beta distribution (see DistributionTails.h for the conventions).

// The distribution function for 0 < x < 1 by the method of Bosten and
// Battiste, without argument checks and without the log form.
double betaDistributionRaw(double x, double a, double b, qint16 lower, quint16 *err);

// The distribution function with its checks and the log form.
double betaDistribution(double x, double a, double b, qint16 lower, qint16 log, quint16 *err);

// The quantile (Cran, Martin and Thomas' AS 109).
double betaInverse(double alpha, double p, double q, qint16 lower, qint16 log, quint16 *err);
