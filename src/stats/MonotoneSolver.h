#pragma once

#include <QtGlobal>

#include <functional>

// Status codes of solveMonotone (0 = success).
enum MonotoneSearchStatus {
    kSearchTooManyEvaluations = 300,
    kSearchInvalidCall = 301,
    kSearchFlatStart = 302,
    kSearchNotMonotone = 303,
};

struct MonotoneSearchResult
{
    double x = 0.0;        // the last trial point
    qint32 status = 0;     // 0, a code above, or the function's own status
    int evaluations = 0;
};

// The function searched: its value at x; a nonzero *status ends the search.
using MonotoneFunction = std::function<double(double x, qint32 *status)>;

// The x in [lowerBound, upperBound] where a monotone f reaches target: a
// safeguarded inverse-interpolation search from the start points x0 and x1.
// Trials come from the polynomial through at most maxPoints stored points
// (x as a function of the residual, by Neville and Aitken), or from the
// bracket's midpoint when interpolation leaves the bracket or the residual
// did not shrink by a fifth. The search ends when the residual is below tol,
// after maxEvaluations evaluations (300), on an invalid call (301), on start
// points whose residuals are closer than 1e-20 (302), or when the points seen
// show f is not monotone (303).
MonotoneSearchResult solveMonotone(double target, const MonotoneFunction &f, double lowerBound,
                                   double upperBound, double tol, int maxEvaluations, int maxPoints, double x0,
                                   double x1);
