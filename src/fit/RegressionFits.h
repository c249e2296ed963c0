#pragma once

#include <QPointF>
#include <QVector>

#include <cmath>

struct CentredPolynomial;

// The least squares kernels of the regression fits (kinds 0-4) and their
// correlation. Coefficients are the fit record's 11 values: M0..M9 in
// elements 0-9, R (or R squared) in element 10; a kernel grows a shorter
// vector to 11. Every stored value is finite: one that is not becomes
// 1.79e308. A kernel's result is true on failure; it then leaves the
// coefficients as they were.
//
// The models: y = M0 + M1 x, y = sum M_k x^k, y = M0 e^(M1 x),
// y = M0 + M1 log10 x and y = M0 x^M1; kinds 2-4 are fitted as lines
// through transformed points.

// The value that stands in for a result that is not finite.
constexpr double kFitErrorValue = 1.79e308;

// Least squares line with intercept into M0, M1 from centred sums. Fails
// with no points or when all x are equal.
[[nodiscard]] bool fitLine(const QVector<QPointF> &points, QVector<double> &coefficients);

// M0 = 0 and the slope through the origin, sum x y / sum x^2; R (element
// 10) is 0, as a line through zero has none. Fails with no points or when
// sum x^2 is 0.
[[nodiscard]] bool fitLineThroughZero(const QVector<QPointF> &points, QVector<double> &coefficients);

// M0..M(order), order clamped to 1-9, the elements up to 9 past it set to
// 0. Fails when there are fewer distinct x than coefficients. With
// centred, the solution is also handed out in the centred form it was
// solved in, from which the curve is best computed; with fitR, the fit's R
// as fitCorrelation would give it, taken from the solution's own sums.
[[nodiscard]] bool fitPolynomial(const QVector<QPointF> &points, QVector<double> &coefficients, int order,
                                 CentredPolynomial *centred = nullptr, double *fitR = nullptr);

// 0 when the kind can take every point; else the ErrorStrings message of
// the value it cannot: 135 a y <= 0 of an exponential fit, 136 an x <= 0
// of a logarithmic, 137 an x or y <= 0 of a power fit.
int checkRegressionValues(const QVector<QPointF> &points, int kind);
// The points kinds 2-4 are fitted on, in place: (x, ln y), (log10 x, y)
// and (ln x, ln y). The message of checkRegressionValues, points
// unchanged, when the kind cannot take them. Other kinds are left alone.
int transformRegressionPoints(QVector<QPointF> &points, int kind);
// Back from the fitted line to the model of kinds 2 and 4: M0 = e^M0.
void finishTransformedCoefficients(QVector<double> &coefficients, int kind);

// R between the observed y and the model's prediction, both in data units,
// into element 10 (R squared with showRSquared), within [-1, 1]. The
// points of kinds 2-4 hold transformed values and are turned back into
// data values in place. R comes from centred sums, so it keeps its digits
// when y is large against its spread, and it is 0 when the observed or the
// predicted values are all equal. For kind 1 the centred form, when given,
// predicts in place of the raw coefficients.
void fitCorrelation(QVector<QPointF> &points, QVector<double> &coefficients, int kind, int order,
                    bool showRSquared, const CentredPolynomial *centred = nullptr);

// v, or 1.79e308 when v is not finite.
inline double finiteOrErrorValue(double v) { return std::isfinite(v) ? v : kFitErrorValue; }
