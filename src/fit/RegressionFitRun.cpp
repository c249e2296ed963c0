#include "fit/RegressionFitRun.h"

#include "data/ColumnCurveFit.h"
#include "fit/CentredCorrelation.h"
#include "fit/CentredPolynomial.h"
#include "fit/FitKinds.h"
#include "fit/RegressionFits.h"

#include <cmath>

RegressionFitStatus runRegressionFit(ColumnCurveFit &fit, const QVector<QPointF> &points,
                                     const RegressionFitRequest &request, int *message)
{
    const int kind = fit.kind;
    if (!FitKind::isRegression(kind))
        return RegressionFitStatus::Failed;
    const bool transformed = kind == FitKind::Exponential || kind == FitKind::Logarithmic || kind == FitKind::Power;
    QVector<QPointF> work;
    if (transformed) {
        work = points;
        if (const int m = transformRegressionPoints(work, kind)) {
            if (message)
                *message = m;
            return RegressionFitStatus::BadValues;
        }
    }
    const int n = points.size();
    if (n < 2)
        return RegressionFitStatus::TooFewPoints;

    const bool throughZero = kind == FitKind::Linear && request.flags.testFlag(RegressionFitFlag::ForceThroughZero);
    QVector<double> coefficients(CurveFitSettings::CoefficientCount, 0.0);
    CentredPolynomial centred;
    bool failed = false;
    if (kind == FitKind::Polynomial)
        failed = fitPolynomial(points, coefficients, fit.order, &centred);
    else if (throughZero)
        failed = fitLineThroughZero(points, coefficients);
    else
        failed = fitLine(transformed ? work : points, coefficients);
    if (failed)
        return RegressionFitStatus::Failed;
    finishTransformedCoefficients(coefficients, kind);

    double r = 0.0;
    if (!throughZero) {
        const double m0 = coefficients.at(0), m1 = coefficients.at(1);
        const QPointF *pts = points.constData();
        const auto observed = [pts](int i) { return pts[i].y(); };
        QPointF *w = work.data();
        switch (kind) {
        case FitKind::Linear:
            r = centredCorrelation(n, observed, [pts, m0, m1](int i) { return m0 + m1 * pts[i].x(); });
            break;
        case FitKind::Polynomial:
            r = centredCorrelation(n, observed, [pts, &centred](int i) { return centred.valueAt(pts[i].x()); });
            break;
        case FitKind::Logarithmic:
            // x holds log10 x already.
            r = centredCorrelation(n, observed, [w, m0, m1](int i) { return m0 + m1 * w[i].x(); });
            break;
        default:
            // Exponential and power: each prediction costs an exp, made
            // once into the transformed y that the line fit no longer needs
            // (x holds ln x for the power fit).
            for (int i = 0; i < n; ++i)
                w[i].setY(m0 * std::exp(m1 * (kind == FitKind::Exponential ? pts[i].x() : w[i].x())));
            r = centredCorrelation(n, observed, [w](int i) { return w[i].y(); });
            break;
        }
        if (request.flags.testFlag(RegressionFitFlag::ShowRSquared))
            r *= r;
    }
    coefficients[CurveFitSettings::CoefficientCount - 1] = r;

    fit.coefficients = coefficients;
    fit.resultsStamp = request.curvePointCount;
    RegressionCurveFlags curveFlags;
    curveFlags.setFlag(RegressionCurveFlag::ShiftGrid, request.flags.testFlag(RegressionFitFlag::ShiftGrid));
    curveFlags.setFlag(RegressionCurveFlag::NormalQuantileX, request.flags.testFlag(RegressionFitFlag::NormalQuantileX));
    computeRegressionCurve(fit, request.curveStart, request.curveEnd, request.scaleType, curveFlags,
                           kind == FitKind::Polynomial ? &centred : nullptr);
    return RegressionFitStatus::Computed;
}
