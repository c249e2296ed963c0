#pragma once

#include "fit/RegressionCurve.h"

#include <QFlags>
#include <QPointF>
#include <QVector>

struct CentredSums;
struct ColumnCurveFit;

enum class RegressionFitFlag {
    ForceThroughZero = 0x1,   // a linear fit through the origin, without R
    ShowRSquared = 0x2,       // element 10 holds R squared
    ShiftGrid = 0x4,          // the curve's linear grid starts one step in
    NormalQuantileX = 0x8     // x are normal quantiles, the curve's X percentages
};
Q_DECLARE_FLAGS(RegressionFitFlags, RegressionFitFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(RegressionFitFlags)

// What a plot hands one regression fit of a variable: its curve's points
// and range, the scale of the X axis, and the plot's fit options.
struct RegressionFitRequest
{
    int curvePointCount = 100;
    double curveStart = 0.0;
    double curveEnd = 1.0;
    int scaleType = CurveScale::Linear;
    RegressionFitFlags flags;
};

enum class RegressionFitStatus {
    Computed,       // coefficients, R and the curve stored
    TooFewPoints,   // fewer than 2 points: the record is left as it was
    BadValues,      // a value the kind cannot take (message set)
    Failed          // the kernel failed (all x equal, too few distinct x)
};

// One regression fit (kinds 0-4) of the points (x, y) in data units, into
// the record: the kind's transformation and its check, the kernel, R (0 for
// a line through zero) and the curve. The points are left as they are; R
// is computed from them, the observed values themselves. On BadValues,
// *message (when given) is the ErrorStrings number to show. Only Computed
// changes the record.
RegressionFitStatus runRegressionFit(ColumnCurveFit &fit, const QVector<QPointF> &points,
                                     const RegressionFitRequest &request, int *message = nullptr);

// The linear kind (not through zero) from the centred sums of its points'
// x (a) and y (b), for a caller that sums the points where they lie rather
// than copying them: the same record, to the last digit, as
// runRegressionFit on those points in the same order.
RegressionFitStatus runLinearFit(ColumnCurveFit &fit, const CentredSums &sums, const RegressionFitRequest &request);
