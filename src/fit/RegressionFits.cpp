/*
 * Fits regression models to points and measures how well they correlate. An exponential,
 * logarithmic or power fit passes through transformRegressionPoints, fitLine,
 * finishTransformedCoefficients and fitCorrelation in that order, sharing one point vector and one
 * coefficient vector. fitCorrelation expects the points still transformed but M0 already converted
 * back. fitLine and fitPolynomial leave the R element to others, while fitLineThroughZero sets it
 * itself.
 */
#include "fit/RegressionFits.h"

#include "fit/CentredPolynomial.h"
#include "fit/CentredSums.h"
#include "fit/FitKinds.h"
#include "fit/FitRecordBounds.h"
#include "fit/PolynomialLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int CoefficientCount = CurveFitSettings::CoefficientCount;
constexpr int RIndex = CoefficientCount - 1;

// The kernels call this only after their solution has succeeded, so a failed fit leaves even the
// vector's length alone. Added elements are 0, and a longer vector is not cut.
void ensureCoefficientCount(QVector<double> &coefficients)
{
    if (coefficients.size() < CoefficientCount)
        coefficients.resize(CoefficientCount);
}

// The raw polynomial by Horner's rule.
double rawPolynomial(const QVector<double> &m, int order, double x)
{
    // value() gives 0 past the end, so a short vector reads as having zero coefficients there.
    double value = m.value(order);
    for (int j = order - 1; j >= 0; --j)
        value = value * x + m.value(j);
    return value;
}

} // namespace

bool fitLine(const QVector<QPointF> &points, QVector<double> &coefficients)
{
    const QPointF *p = points.constData();
    double m0 = 0.0, m1 = 0.0;
    // centredLine returns true on success, the reverse of this function's result.
    if (!centredLine(points.size(), [p](int i) { return p[i].x(); }, [p](int i) { return p[i].y(); }, m0, m1))
        return true;
    ensureCoefficientCount(coefficients);
    coefficients[0] = finiteOrErrorValue(m0);
    coefficients[1] = finiteOrErrorValue(m1);
    return false;
}

bool fitLineThroughZero(const QVector<QPointF> &points, QVector<double> &coefficients)
{
    if (points.isEmpty())
        return true;
    double sxx = 0.0, sxy = 0.0;
    for (const QPointF &p : points) {
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    // Besides points that all lie at x = 0, this catches x so small that their squares underflow,
    // such as 1e-200.
    if (sxx == 0.0)
        return true;
    ensureCoefficientCount(coefficients);
    coefficients[0] = 0.0;
    // The points (1, 2) and (2, 5) give sxy = 12 and sxx = 5, so the slope is 2.4.
    coefficients[1] = finiteOrErrorValue(sxy / sxx);
    coefficients[RIndex] = 0.0;
    return false;
}

bool fitPolynomial(const QVector<QPointF> &points, QVector<double> &coefficients, int order,
                   CentredPolynomial *centred, double *fitR)
{
    order = FitRecordBounds::order(order);
    CentredPolynomial solution;
    if (solvePolynomialLeastSquares(points.constData(), points.size(), order, solution, fitR))
        return true;
    double raw[CentredPolynomial::MaxOrder + 1] = {};
    solution.rawCoefficients(raw);
    ensureCoefficientCount(coefficients);
    // Clearing the elements above order removes terms of an earlier, higher fit: order 2 after a
    // cubic sets M3 to 0. The loop stops short of the R element, since R goes out through fitR.
    for (int k = 0; k < RIndex; ++k)
        coefficients[k] = k <= order ? finiteOrErrorValue(raw[k]) : 0.0;
    if (centred)
        *centred = solution;
    return false;
}

int checkRegressionValues(const QVector<QPointF> &points, int kind)
{
    const auto any = [&points](auto test) { return std::any_of(points.cbegin(), points.cend(), test); };
    switch (kind) {
    case FitKind::Exponential:
        // The negated comparisons also reject NaN: !(NaN > 0) is true, whereas NaN <= 0 would be
        // false and let the value through.
        return any([](const QPointF &p) { return !(p.y() > 0.0); }) ? FitMessage::ExponentialNeedsPositiveY : 0;
    case FitKind::Logarithmic:
        return any([](const QPointF &p) { return !(p.x() > 0.0); }) ? FitMessage::LogNeedsPositiveX : 0;
    case FitKind::Power:
        return any([](const QPointF &p) { return !(p.x() > 0.0) || !(p.y() > 0.0); }) ? FitMessage::PowerNeedsPositive
                                                                                        : 0;
    default:
        return 0;
    }
}

int transformRegressionPoints(QVector<QPointF> &points, int kind)
{
    // All points are checked before the first one changes, so a rejected set is never left half
    // transformed.
    if (const int message = checkRegressionValues(points, kind))
        return message;
    for (QPointF &p : points) {
        if (kind == FitKind::Exponential)
            p.setY(std::log(p.y()));
        else if (kind == FitKind::Logarithmic)
            p.setX(std::log10(p.x()));
        else if (kind == FitKind::Power)
            p = QPointF(std::log(p.x()), std::log(p.y()));
    }
    return 0;
}

void finishTransformedCoefficients(QVector<double> &coefficients, int kind)
{
    // Both models are fitted on ln y, so their line's intercept is ln M0, while the slope is
    // already M1: an intercept of 0 becomes M0 = 1. Call this once per fit, as a second call would
    // exponentiate M0 again. The logarithmic kind fits y itself and needs no conversion.
    if ((kind == FitKind::Exponential || kind == FitKind::Power) && !coefficients.isEmpty())
        coefficients[0] = finiteOrErrorValue(std::exp(coefficients.at(0)));
}

void fitCorrelation(QVector<QPointF> &points, QVector<double> &coefficients, int kind, int order,
                    bool showRSquared, const CentredPolynomial *centred)
{
    ensureCoefficientCount(coefficients);
    const int n = points.size();
    const double m0 = coefficients.at(0), m1 = coefficients.at(1);
    // Undoes transformRegressionPoints, so points still in data units must not be passed for these
    // kinds: an x of 2 in a logarithmic fit would become 100. The round trip restores the values
    // only to within rounding.
    for (QPointF &p : points) {
        if (kind == FitKind::Exponential)
            p.setY(std::exp(p.y()));
        else if (kind == FitKind::Logarithmic)
            p.setX(std::pow(10.0, p.x()));
        else if (kind == FitKind::Power)
            p = QPointF(std::exp(p.x()), std::exp(p.y()));
    }
    const QPointF *pts = points.constData();
    const auto observed = [pts](int i) { return pts[i].y(); };
    double r = 0.0;
    switch (kind) {
    case FitKind::Linear:
        r = centredCorrelation(n, observed, [pts, m0, m1](int i) { return m0 + m1 * pts[i].x(); });
        break;
    case FitKind::Polynomial:
        // Far from x = 0 the raw terms grow large and cancel each other, costing digits that the
        // centred form keeps.
        if (centred) {
            r = centredCorrelation(n, observed, [pts, centred](int i) { return centred->valueAt(pts[i].x()); });
        } else {
            // fitPolynomial clamps its own copy of order, so the caller's value is clamped again
            // to match the degree fitted: 12 is read as 9.
            const int k = FitRecordBounds::order(order);
            r = centredCorrelation(n, observed,
                                   [pts, &coefficients, k](int i) { return rawPolynomial(coefficients, k, pts[i].x()); });
        }
        break;
    case FitKind::Exponential:
    case FitKind::Logarithmic:
    case FitKind::Power: {
        // The predictions cost a transcendental function each: made once.
        std::unique_ptr<double[]> predicted(new double[size_t(std::max(n, 1))]);
        for (int i = 0; i < n; ++i) {
            const double x = pts[i].x();
            predicted[i] = kind == FitKind::Exponential ? m0 * std::exp(m1 * x)
                         : kind == FitKind::Logarithmic ? m0 + m1 * std::log10(x)
                                                        : m0 * std::pow(x, m1);
        }
        const double *pr = predicted.get();
        r = centredCorrelation(n, observed, [pr](int i) { return pr[i]; });
        break;
    }
    // An unknown kind stores R = 0 instead of keeping an earlier fit's value.
    default:
        break;
    }
    // Squaring drops the sign: -0.5 is stored as 0.25.
    coefficients[RIndex] = showRSquared ? r * r : r;
}
