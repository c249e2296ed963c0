#pragma once

#include <QtGlobal>

// The normal distribution. Arguments: the value, the parameters, the
// lower-tail flag, the log flag and the caller's error word (see
// DistributionTails.h for the conventions).

// Standard normal tails of z (W. J. Cody's approximations): tailSelector 0
// fills *lowerOut, 1 *upperOut, 2 both. A z that is not finite is copied
// into both.
void normalTails(double z, double *lowerOut, double *upperOut, int tailSelector, qint16 log, quint16 *err);

// The normal distribution function.
double normalDistribution(double x, double mean, double sd, qint16 lower, qint16 log, quint16 *err);

// The normal quantile (Wichura's AS 241). The probabilities of -infinity and
// +infinity give -1.79e308 and +1.79e308 with the error word set.
double normalInverse(double p, double mean, double sd, qint16 lower, qint16 log, quint16 *err);

// The standard normal lower tail and quantile for callers that need no error
// word: normalQuantile(0) is -1.79e308, normalQuantile(1) +1.79e308, and a p
// outside [0, 1] gives 1.79e308.
double normalCdf(double x);
double normalQuantile(double p);
