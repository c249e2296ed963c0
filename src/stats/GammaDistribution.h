#pragma once

#include <QtGlobal>

// The gamma and chi-square distributions (see DistributionTails.h for the
// tail, log and error conventions).

// Distribution function (Shea's AS 239); shape above 1000 by the
// Wilson-Hilferty normal approximation.
double gammaDistribution(double x, double shape, double scale, qint16 lower, qint16 log, quint16 *err);

// Quantile (Best and Roberts' AS 91). A lower-tail probability below 1e-100
// gives 0 and one above 1 - 1e-12 gives 1.79e308, both without error.
double gammaInverse(double p, double shape, double scale, qint16 lower, qint16 log, quint16 *err);

// The chi-square distribution with df degrees of freedom: the gamma
// distribution of shape df/2 and scale 2.
double pchisq(double x, double df, qint16 lower, qint16 log, quint16 *err);
double qchisq(double p, double df, qint16 lower, qint16 log, quint16 *err);
