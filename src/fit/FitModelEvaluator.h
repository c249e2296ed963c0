#pragma once

#include "core/GeometryHelpers.h"

// What the Levenberg-Marquardt solver asks of a model y = f(x; a1..an):
// its value and its n partial derivatives at one x for the parameters last
// set. The general fits evaluate their compiled equation on the calculator;
// tests and other callers can give plain C++ models.
class FitModelEvaluator
{
public:
    virtual ~FitModelEvaluator() = default;

    // The parameters of the evaluations that follow, with the step h[k]
    // that a numerical derivative of parameter k takes. Called once per
    // pass over the points, never per point.
    virtual void setParameters(const double *a, const double *h, int n) = 0;
    // f and df/dak at x into value and derivatives[0..n-1]; true when the
    // evaluation failed (the fit then ends without a result).
    virtual bool evaluate(double x, double &value, double *derivatives) = 0;
    // evaluate for count points at once, in order: values[i] and
    // derivatives[i * n + k] of the point i, n the parameter count. True
    // when an evaluation failed. A model that can compute a block of points
    // at a time gives the same values faster.
    virtual bool evaluatePoints(const FitPoint *points, int count, int n, double *values, double *derivatives)
    {
        for (int i = 0; i < count; ++i) {
            if (evaluate(points[i].x, values[i], derivatives + i * n))
                return true;
        }
        return false;
    }
    // Asked once per iteration: true ends the iterations as an abort.
    virtual bool abortRequested() { return false; }
};
