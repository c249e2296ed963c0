#pragma once

#include <QVector>

// Reads a fit's stored curve (x ascending) at x: linear interpolation
// between the two curve points around x, linear extrapolation from the end
// segment outside the curve; a curve of one point gives its value. True,
// value untouched, when the vectors differ in length or are empty.
bool fitCurveValue(const QVector<double> &curveX, const QVector<double> &curveY, double x, double &value);
