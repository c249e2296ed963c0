/*
 * Samples a fitted model over a grid of x and writes the points into the record.
 * computeRegressionCurve bounds the record's point count and order, builds the grid and takes each
 * y from curveValue, which picks the formula by fit.kind. Raw coefficients are read from the
 * record, so they must be stored there first.
 */
#include "fit/RegressionCurve.h"

#include "data/ColumnCurveFit.h"
#include "fit/CentredPolynomial.h"
#include "fit/CurveGrid.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/RegressionFits.h"
#include "stats/NormalDistribution.h"

#include <cmath>

namespace {

double curveValue(const ColumnCurveFit &fit, int order, const CentredPolynomial *centred, double x)
{
    using FitRecordBounds::coefficient;
    const double m0 = coefficient(fit, 0), m1 = coefficient(fit, 1);
    switch (fit.kind) {
    case FitKind::Linear:
        return m0 + m1 * x;
    case FitKind::Polynomial: {
        if (centred)
            return centred->valueAt(x);
        // Starts at the highest power: order 2 gives (M2 x + M1) x + M0.
        double value = coefficient(fit, order);
        for (int j = order - 1; j >= 0; --j)
            value = value * x + coefficient(fit, j);
        return value;
    }
    case FitKind::Exponential:
        return m0 * std::exp(m1 * x);
    case FitKind::Logarithmic:
        if (x > 0.0)
            return m0 + m1 * std::log10(x);
        return m1 > 0.0 ? -kFitErrorValue : m1 < 0.0 ? kFitErrorValue : m0;
    case FitKind::Power:
        return m0 * std::pow(x, m1);
    default:
        return 0.0;
    }
}

} // namespace

void computeRegressionCurve(ColumnCurveFit &fit, double xStart, double xEnd, int scaleType,
                            RegressionCurveFlags flags, const CentredPolynomial *centred)
{
    const int n = FitRecordBounds::curvePointCount(fit.resultsStamp);
    const int order = FitRecordBounds::order(fit.order);
    // A start well below 0 stays negative after one step, so curveValue still has to handle x <=
    // 0.
    const bool shifted = flags.testFlag(RegressionCurveFlag::ShiftGrid)
                         || (fit.kind == FitKind::Logarithmic && xStart <= kLogarithmicGridFloor);
    const CurveGrid grid(xStart, xEnd, n, scaleType, shifted);
    const bool percentX = flags.testFlag(RegressionCurveFlag::NormalQuantileX);

    // From here the stamp equals the length of both vectors.
    fit.resultsStamp = n;
    fit.resultX.resize(n);
    fit.resultY.resize(n);
    for (int i = 0; i < n; ++i) {
        const double x = grid.x(i);
        // Only the stored X becomes a percentage; the model takes the quantile itself. A quantile
        // of 0 is stored as 50.
        fit.resultX[i] = finiteOrErrorValue(percentX ? 100.0 * normalCdf(x) : x);
        fit.resultY[i] = finiteOrErrorValue(curveValue(fit, order, centred, x));
    }
}
