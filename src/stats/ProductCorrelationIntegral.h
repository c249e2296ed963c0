#pragma once

#include "stats/ProductCorrelationProblem.h"

// Dunnett's AS 251: multivariate normal and t probabilities with product
// correlation structure, by Simpson's rule on one integration variable.
//
// Status codes left in ifault:
//   500  fewer than 1 or more than 50 variables
//   501  some |lambda| >= 1
//   502  some inf outside 0..2
//   503  inf = 2 with lower >= upper
//   504  the integrand evaluation limit (800, 400 with ierc) was reached
//   505  eps/20 outside (0, 1]
//   506  a subinterval became too short or too deep
//   507  the final error bound exceeds eps
//   508  the refinement over the t weight hit its width, depth or
//        evaluation limit
enum ProductCorrelationStatus {
    kProductTooManyVariables = 500,
    kProductBadCorrelation = 501,
    kProductBadLimitKind = 502,
    kProductEmptyInterval = 503,
    kProductEvaluationLimit = 504,
    kProductBadAccuracy = 505,
    kProductIntervalTooSmall = 506,
    kProductBoundTooLarge = 507,
    kProductTRefinementLimit = 508,
};

// The probability with df degrees of freedom (df <= 0: the normal; above
// 500, interpolated between the normal, 500 and 250 in 500/df).
void mvtProduct(double df, ProductCorrelationProblem &problem);

// The normal probability, limits taken as they stand (delta not applied).
void mvnProduct(ProductCorrelationProblem &problem);

// The t probability with df > 0 degrees of freedom: the normal probability at
// limits scaled by s, integrated over the density of s = chi_df / sqrt(df).
// Keeps an ifault that is already set.
void mvtIntegrate(double df, ProductCorrelationProblem &problem);

// The first four derivatives, in y, of the factor Phi(a + b y) at y = 0:
// zeros when |a| > 8, each below 1e-8 in magnitude set to 0.
void normalDerivatives(double a, double b, double derivatives[4]);

// Phi(x) from Cody's rational approximations of erf and erfc.
double normalCdfCody(double x);

// The normal quantile of Beasley and Springer's AS 111 (about seven digits),
// which places AS 251's upper integration limit.
double normalQuantileBeasleySpringer(double p);
