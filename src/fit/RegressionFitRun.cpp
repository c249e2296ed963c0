#include "fit/RegressionFitRun.h"

#include "data/ColumnCurveFit.h"
#include "fit/CentredPolynomial.h"
#include "fit/CentredSums.h"
#include "fit/FitKinds.h"
#include "fit/RegressionFits.h"

#include <cmath>
#include <memory>

namespace {

// Kinds 2-4 on one buffer of n doubles: first the transformed coordinate
// the line is fitted on (ln y, log10 x, ln x), then for kinds 2 and 4 the
// predictions in data units, which cost an exp each and are needed twice.
// The power fit's ln y is taken again rather than stored: a million points
// would otherwise need a second buffer of the size of the points.
bool fitTransformed(const QPointF *pts, int n, int kind, double *buffer, double &m0, double &m1, double &r)
{
    const auto observed = [pts](int i) { return pts[i].y(); };
    const auto stored = [buffer](int i) { return buffer[i]; };
    const auto x = [pts](int i) { return pts[i].x(); };
    bool fitted = false;
    switch (kind) {
    case FitKind::Exponential:
        for (int i = 0; i < n; ++i)
            buffer[i] = std::log(pts[i].y());
        fitted = centredLine(n, x, stored, m0, m1);
        break;
    case FitKind::Logarithmic:
        // y is fitted untransformed: R comes with the line's sums.
        for (int i = 0; i < n; ++i)
            buffer[i] = std::log10(pts[i].x());
        return centredLine(n, stored, observed, m0, m1, &r);
    default:
        for (int i = 0; i < n; ++i)
            buffer[i] = std::log(pts[i].x());
        fitted = centredLine(n, stored, [pts](int i) { return std::log(pts[i].y()); }, m0, m1);
        break;
    }
    if (!fitted)
        return false;
    m0 = finiteOrErrorValue(std::exp(m0));
    for (int i = 0; i < n; ++i)
        buffer[i] = m0 * std::exp(m1 * (kind == FitKind::Exponential ? pts[i].x() : buffer[i]));
    r = centredCorrelation(n, observed, stored);
    return true;
}

} // namespace

namespace {

// R (or R squared, as asked) into its element, the coefficients and the
// curve into the record.
RegressionFitStatus storeFit(ColumnCurveFit &fit, QVector<double> &coefficients, double r,
                             const RegressionFitRequest &request, const CentredPolynomial *centred)
{
    if (request.flags.testFlag(RegressionFitFlag::ShowRSquared))
        r *= r;
    coefficients[CurveFitSettings::CoefficientCount - 1] = r;

    fit.coefficients = coefficients;
    fit.resultsStamp = request.curvePointCount;
    RegressionCurveFlags curveFlags;
    curveFlags.setFlag(RegressionCurveFlag::ShiftGrid, request.flags.testFlag(RegressionFitFlag::ShiftGrid));
    curveFlags.setFlag(RegressionCurveFlag::NormalQuantileX, request.flags.testFlag(RegressionFitFlag::NormalQuantileX));
    computeRegressionCurve(fit, request.curveStart, request.curveEnd, request.scaleType, curveFlags, centred);
    return RegressionFitStatus::Computed;
}

// The line and its R from the centred sums of x and y; false when all x
// are equal.
bool lineCoefficients(const CentredSums &sums, QVector<double> &coefficients, double &r)
{
    double m0 = 0.0, m1 = 0.0;
    if (!lineFromSums(sums, m0, m1, &r))
        return false;
    coefficients[0] = finiteOrErrorValue(m0);
    coefficients[1] = finiteOrErrorValue(m1);
    return true;
}

} // namespace

RegressionFitStatus runRegressionFit(ColumnCurveFit &fit, const QVector<QPointF> &points,
                                     const RegressionFitRequest &request, int *message)
{
    const int kind = fit.kind;
    if (!FitKind::isRegression(kind))
        return RegressionFitStatus::Failed;
    if (const int m = checkRegressionValues(points, kind)) {
        if (message)
            *message = m;
        return RegressionFitStatus::BadValues;
    }
    const int n = points.size();
    if (n < 2)
        return RegressionFitStatus::TooFewPoints;

    const QPointF *pts = points.constData();
    const bool throughZero = kind == FitKind::Linear && request.flags.testFlag(RegressionFitFlag::ForceThroughZero);
    QVector<double> coefficients(CurveFitSettings::CoefficientCount, 0.0);
    CentredPolynomial centred;
    double r = 0.0;
    if (throughZero) {
        if (fitLineThroughZero(points, coefficients))
            return RegressionFitStatus::Failed;
    } else if (kind == FitKind::Linear) {
        const CentredSums sums = centredSums(n, [pts](int i) { return pts[i].x(); }, [pts](int i) { return pts[i].y(); });
        if (!lineCoefficients(sums, coefficients, r))
            return RegressionFitStatus::Failed;
    } else if (kind == FitKind::Polynomial) {
        if (fitPolynomial(points, coefficients, fit.order, &centred, &r))
            return RegressionFitStatus::Failed;
    } else {
        std::unique_ptr<double[]> buffer(new double[size_t(n)]);
        double m0 = 0.0, m1 = 0.0;
        if (!fitTransformed(pts, n, kind, buffer.get(), m0, m1, r))
            return RegressionFitStatus::Failed;
        coefficients[0] = finiteOrErrorValue(m0);
        coefficients[1] = finiteOrErrorValue(m1);
    }
    return storeFit(fit, coefficients, r, request, kind == FitKind::Polynomial ? &centred : nullptr);
}

RegressionFitStatus runLinearFit(ColumnCurveFit &fit, const CentredSums &sums, const RegressionFitRequest &request)
{
    if (fit.kind != FitKind::Linear || request.flags.testFlag(RegressionFitFlag::ForceThroughZero))
        return RegressionFitStatus::Failed;
    if (sums.n < 2)
        return RegressionFitStatus::TooFewPoints;
    QVector<double> coefficients(CurveFitSettings::CoefficientCount, 0.0);
    double r = 0.0;
    if (!lineCoefficients(sums, coefficients, r))
        return RegressionFitStatus::Failed;
    return storeFit(fit, coefficients, r, request, nullptr);
}
