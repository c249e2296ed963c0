#include "fit/RegressionCurve.h"

#include "data/ColumnCurveFit.h"
#include "fit/CentredPolynomial.h"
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
    const double a = xStart, b = xEnd;
    const bool geometric = scaleType >= CurveScale::Log10 && scaleType <= CurveScale::Log2 && a > 0.0 && b > 0.0;
    double ratio = 1.0;
    if (scaleType == CurveScale::Log10)
        ratio = std::pow(10.0, std::log10(b / a) / (n - 1));
    else if (scaleType == CurveScale::NaturalLog)
        ratio = std::exp(std::log(b / a) / (n - 1));
    else if (scaleType == CurveScale::Log2)
        ratio = std::pow(2.0, std::log2(b / a) / (n - 1));
    const double step = (b - a) / (n - 1);
    const int shift = flags.testFlag(RegressionCurveFlag::ShiftGrid)
                              || (fit.kind == FitKind::Logarithmic && a <= kLogarithmicGridFloor)
                          ? 1
                          : 0;
    const bool percentX = flags.testFlag(RegressionCurveFlag::NormalQuantileX);

    fit.resultsStamp = n;
    fit.resultX.resize(n);
    fit.resultY.resize(n);
    for (int i = 0; i < n; ++i) {
        const double x = geometric ? a * std::pow(ratio, i) : a + (i + shift) * step;
        fit.resultX[i] = finiteOrErrorValue(percentX ? 100.0 * normalCdf(x) : x);
        fit.resultY[i] = finiteOrErrorValue(curveValue(fit, order, centred, x));
    }
}
