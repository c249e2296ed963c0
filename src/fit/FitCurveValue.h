#pragma once

#include <QVector>

// Reads a fit's stored curve (x ascending) at x: linear interpolation
// between the two curve points around x, linear extrapolation from the end
// segment outside the curve; a curve of one point gives its value. The
// curve is read over the common length of its two vectors (a document may
// hold vectors of different lengths). True, value untouched, when that
// length is 0.
bool fitCurveValue(const QVector<double> &curveX, const QVector<double> &curveY, double x, double &value);
