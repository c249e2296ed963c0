#pragma once

#include <QtGlobal>

// Special functions under the statistics: the gamma family (after FNLIB),
// the incomplete beta and gamma integrals and the error functions (after the
// Numerical Recipes routines, about seven digits), and the factorial.
//
// err points to the caller's error word: a function sets it to 1 on a domain
// error, a loss of accuracy or a failed convergence and never clears it.

// log(1 + x), accurate near 0. x = -1 gives -1.79e308, x < -1 gives 1.79e308
// (both errors); x just above -1 only loses accuracy and sets the word.
double logOnePlus(double x, quint16 *err);

// Gamma(x). Poles (0 and the negative whole numbers) and overflow give
// 1.79e308 with the error word set.
double gammaFunction(double x, quint16 *err);

// The Stirling remainder log Gamma(x) - ((x - 1/2) log x - x + log sqrt(2 pi))
// for x >= 10; below 10 an error (1.79e308), beyond its range an underflow
// (2.3e-308, error).
double logGammaCorrection(double x, quint16 *err);

// log |Gamma(x)|.
double logGamma(double x, quint16 *err);

// log B(a, b) for a, b > 0.
double logBeta(double a, double b, quint16 *err);

// n over k, both first rounded to whole numbers.
double binomialCoefficient(double n, double k, quint16 *err);

// log Gamma(x) for x > 0 by the six-term Lanczos series; no checks.
double logGammaLanczos(double x);

// The steps the continued fractions and series take at most.
constexpr int kSpecialFunctionSteps = 100;

// The regularized incomplete beta I_x(a, b); x outside [0, 1] is an error
// with the result 0.
double incompleteBeta(double a, double b, double x, quint16 *err);
// I_x(a, b) as incompleteBeta computes it, but with room for the steps that
// large arguments need: 100 plus twice the root of the larger one. Where
// incompleteBeta converges, the two agree to the last bit. The t and F
// tests take their P values from here, so that large samples do not fail.
double incompleteBetaLargeArguments(double a, double b, double x, quint16 *err);
// The continued fraction of I_x(a, b): at most maxSteps steps, then the
// error word and the last value.
double betaContinuedFraction(double a, double b, double x, quint16 *err, int maxSteps = kSpecialFunctionSteps);

// The regularized lower incomplete gamma P(a, x).
double incompleteGammaP(double a, double x, quint16 *err);
// P(a, x) by its series (at most 100 terms); *logGammaA receives log Gamma(a).
double incompleteGammaSeries(double a, double x, quint16 *err, double *logGammaA = nullptr);
// Q(a, x) = 1 - P(a, x) by its continued fraction (at most 100 steps).
double incompleteGammaContinuedFraction(double a, double x, quint16 *err,
                                        double *logGammaA = nullptr);

double errorFunction(double x, quint16 *err);
double complementaryErrorFunction(double x, quint16 *err);

// n! for a 16-bit n: a negative n is an error with the result 0; up to 32!
// from a table that only grows, beyond from the Lanczos series (infinite from
// 171! on, without error).
double factorialCached(qint16 n, quint16 *err);

// Mean and sample variance of n values by the corrected two-pass formula. A
// result that is not finite (the variance of one value) is stored as
// 1.79e308.
void meanVariance(const double *values, int n, double *mean, double *variance);
