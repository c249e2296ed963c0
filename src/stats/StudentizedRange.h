#pragma once

#include <QtGlobal>

// The studentized range distribution (Copenhaver and Holland 1988) and its
// quantile (Lund and Lund's AS 190 from the start value of Odeh and Evans'
// AS 70). Conventions as in DistributionTails.h.

// The probability that the range of c independent standard normal values is
// below w, raised to the power r.
double rangeProbability(double w, double r, double c, quint16 *err);

// The distribution function of the studentized range of c means with df
// error degrees of freedom; r is the number of independent ranges of which
// the largest is taken. df above 25000 is treated as infinite. The error word
// is set when the integral over df has not converged in 50 intervals.
double pstud(double q, double r, double c, double df, qint16 lower, qint16 log, quint16 *err);

// The quantile, by a secant search of at most 49 steps to 0.0001.
double qstud(double p, double r, double c, double df, qint16 lower, qint16 log, quint16 *err);
