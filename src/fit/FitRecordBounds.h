#pragma once

#include "data/ColumnCurveFit.h"

#include <QtGlobal>

// A fit record read from a document may hold anything: what the fit code
// reads from one passes through these bounds.
namespace FitRecordBounds {

constexpr int MinOrder = 1;
constexpr int MaxOrder = 9;
// The curve grid divides by N - 1; a curve never has more points than a
// column has rows.
constexpr int MinCurvePoints = 2;
constexpr int MaxCurvePoints = 1000000;

inline int order(int order) { return qBound(MinOrder, order, MaxOrder); }
inline int curvePointCount(int count) { return qBound(MinCurvePoints, count, MaxCurvePoints); }

// Coefficient i (0-10) and parameter error i (0-9); 0 past the end of a
// short vector.
inline double coefficient(const ColumnCurveFit &fit, int i) { return fit.coefficients.value(i, 0.0); }
inline double parameterError(const ColumnCurveFit &fit, int i) { return fit.auxValues.value(i, 0.0); }

// The number of points of the stored curve that both vectors hold.
inline int curveLength(const ColumnCurveFit &fit) { return qMin(fit.resultX.size(), fit.resultY.size()); }

} // namespace FitRecordBounds
