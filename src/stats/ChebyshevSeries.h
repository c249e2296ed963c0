#pragma once

#include <QtGlobal>

// The published Chebyshev series of the gamma family (W. Fullerton's FNLIB),
// used unchanged.

// Gamma(1 + y) - 0.9375 on 0 <= y < 1, at 2y - 1.
extern const double kGammaChebyshevSeries[42];
// The Stirling remainder of log gamma for x >= 10, times x, at 2(10/x)^2 - 1.
extern const double kStirlingChebyshevSeries[15];
// (1 - log(1 + x)/x)/x on |x| <= 0.375, at x/0.375.
extern const double kLogOnePlusChebyshevSeries[43];

// Sum of the first n terms of the series c at x by Clenshaw's recurrence,
// only half the first coefficient counted. n outside 1..1000 or x outside
// [-1.1, 1.1] sets the error word and gives 1.79e308.
double chebyshevEval(double x, const double *coefficients, int n, quint16 *err);

// The number of terms a series needs for an error below eta: the index (from
// 0) of the coefficient at which the sum of the magnitudes, taken from the
// last coefficient backwards, first exceeds eta.
int chebyshevTermCount(const double *coefficients, int count, double eta);
