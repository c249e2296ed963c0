#pragma once

// Stineman's interpolation (fit kind 9, and the smooth fit's samples): a
// rational curve through n points that keeps monotone data monotone,
// without rescaling the axes. x must be
// ascending and distinct; arrays are indexed from 0.

// The slope at every point into s[0..n-1]: inside, the slope of the circle
// through the point and its two neighbours, at most three times the
// flatter neighbouring secant where the data do not turn there (so that
// monotone data give a monotone curve); at the ends, a rule from the end
// secant and the next slope. Two points get the secant's slope at both.
void stinemanSlopes(const double *x, const double *y, int n, double *s);

// The interpolant at t; below the first or above the last point the first
// or last interval goes on. One point gives its y. Not finite: 1.79e308.
double stinemanValue(const double *x, const double *y, const double *s, int n, double t);
