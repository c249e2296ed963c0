#pragma once

#include <QFlags>

struct CentredPolynomial;
struct ColumnCurveFit;

// The axis scale type a curve's grid follows (the codes of the axis
// records): 0 linear, 1 log10, 2 ln, 3 log2.
namespace CurveScale {
enum : int { Linear = 0, Log10 = 1, NaturalLog = 2, Log2 = 3 };
}

enum class RegressionCurveFlag {
    // The linear grid starts one step in: x_i = a + (i + 1) g (the plot asks
    // for it on probability plots).
    ShiftGrid = 0x1,
    // X values are normal quantiles and are stored as percentages,
    // 100 normalCdf(x) (XY probability plots with a normal-quantile scale).
    NormalQuantileX = 0x2
};
Q_DECLARE_FLAGS(RegressionCurveFlags, RegressionCurveFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(RegressionCurveFlags)

// A linear grid of a logarithmic fit starting at or below this is
// shifted one step in, so that its first point is not at log10(0).
constexpr double kLogarithmicGridFloor = 5.4210107e-20;

// Fills the record's curve with its curve point count of points (bounded
// to 2 - 1,000,000 and written back) from xStart to xEnd for its kind
// (0-4): a geometric grid on the three logarithmic scales when both ends
// are above 0, else a linear grid. For a polynomial the centred form, when
// given, computes y in place of the raw coefficients. A y that is not
// finite is stored as 1.79e308; a logarithmic fit's point at x <= 0 gets
// the curve's limit at 0 from above: -1.79e308 for M1 > 0, +1.79e308 for
// M1 < 0, M0 for M1 = 0.
void computeRegressionCurve(ColumnCurveFit &fit, double xStart, double xEnd, int scaleType,
                            RegressionCurveFlags flags = {}, const CentredPolynomial *centred = nullptr);
