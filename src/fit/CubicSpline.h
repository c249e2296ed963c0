#pragma once

// The cubic spline through n points (fit kind 6). x must be ascending and
// distinct; arrays are indexed from 0.

// End slopes above this give the natural end: second derivative 0.
constexpr double kNaturalSplineEnd = 9.9e29;

// The second derivatives y2[0..n-1] of the spline with end slopes yp1 and
// ypn (above kNaturalSplineEnd: natural ends; the plot passes 1.79e308 for
// both). Fewer than 2 points give second derivatives of 0.
void splineSecondDerivatives(const double *x, const double *y, int n, double yp1, double ypn, double *y2);

// The spline's value at t, the interval found by bisection; outside the
// data the end polynomial goes on. One point gives its y. Not finite:
// 1.79e308.
double splineValue(const double *x, const double *y, const double *y2, int n, double t);
