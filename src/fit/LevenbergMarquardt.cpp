#include "fit/LevenbergMarquardt.h"

#include "fit/FitModelEvaluator.h"
#include "fit/RegressionFits.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double StartingLambda = 0.001;
constexpr double LambdaDown = 0.1;
constexpr double LambdaUp = 10.0;
// A change of chi-square no larger than this fraction of it is a stall.
constexpr double TinyChange = 1e12;
// Below this a chi-square counts as an exact fit.
constexpr double ExactFit = 1e-40;
// Eleven stalls in a row end the fit; so does the third small decrease.
constexpr int MaxStalls = 9;
constexpr int MaxSmallDecreases = 1;

// A value the model can be fitted with: finite and not the error value that
// stands for a result that could not be computed. A model without a value
// at a point gives a chi-square that never changes; its steps are all
// rejected and the fit would seem to stall at its starting values.
bool isDefined(double v)
{
    return std::fabs(v) < kFitErrorValue;
}

} // namespace

LevenbergMarquardt::LevenbergMarquardt(FitModelEvaluator &model, const QVector<FitPoint> &points, int n)
    : m_model(model), m_points(points), m_n(qBound(0, n, int(MaxParameters)))
{
}

LevenbergMarquardt::StepResult LevenbergMarquardt::buildNormalEquations(const double *a, double *alpha, double *beta,
                                                                       double &chiSquare)
{
    const int n = m_n;
    std::fill(alpha, alpha + n * n, 0.0);
    std::fill(beta, beta + n, 0.0);
    chiSquare = 0.0;
    for (int k = 0; k < n; ++k)
        m_steps[k] = a[k] == 0.0 ? ZeroParameterStep : a[k] * RelativeStep;
    m_model.setParameters(a, m_steps, n);
    // The model's values a block of points at a time; the sums in point
    // order as before.
    m_values.resize(EvaluationBlock);
    m_blockDerivatives.resize(size_t(EvaluationBlock) * size_t(std::max(n, 1)));
    // One point's terms; false where the model has no value there.
    const auto add = [&](const FitPoint &p, double value, const double *d) {
        bool defined = isDefined(value);
        for (int j = 0; j < n; ++j)
            defined = defined && isDefined(d[j]);
        if (!defined) {
            m_undefinedAt = p.x;
            return false;
        }
        const double residual = p.y - value;
        const double w = p.weight;
        for (int j = 0; j < n; ++j) {
            const double wdj = w * d[j];
            double *row = alpha + j * n;
            for (int k = 0; k <= j; ++k)
                row[k] += wdj * d[k];
            beta[j] += residual * wdj;
        }
        chiSquare += w * residual * residual;
        return true;
    };
    const int count = m_points.size();
    for (int first = 0; first < count; first += EvaluationBlock) {
        const int m = std::min(int(EvaluationBlock), count - first);
        const FitPoint *block = m_points.constData() + first;
        if (m_model.evaluatePoints(block, m, n, m_values.data(), m_blockDerivatives.data())) {
            // A point of the block failed: point by point, so that a point
            // without a value before it is the one reported, as it would be
            // one point at a time.
            double d[MaxParameters] = {};
            for (int i = 0; i < m; ++i) {
                double value = 0.0;
                if (m_model.evaluate(block[i].x, value, d))
                    return StepResult::EvaluationFailed;
                if (!add(block[i], value, d))
                    return StepResult::ModelUndefined;
            }
            continue;
        }
        for (int i = 0; i < m; ++i) {
            if (!add(block[i], m_values[size_t(i)], m_blockDerivatives.data() + size_t(i) * size_t(n)))
                return StepResult::ModelUndefined;
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k)
            alpha[j * n + k] = alpha[k * n + j];
    }
    if (!std::isfinite(chiSquare))
        chiSquare = kFitErrorValue;
    return StepResult::Done;
}

LevenbergMarquardt::StepResult LevenbergMarquardt::generalFitStep(double *a, double &chiSquare, double &lambda)
{
    const int n = m_n;
    if (lambda < 0.0) {
        lambda = StartingLambda;
        double first = 0.0;
        const StepResult built = buildNormalEquations(a, m_alpha, m_beta, first);
        m_undefinedAtStart = built == StepResult::ModelUndefined;
        if (built != StepResult::Done)
            return built;
        if (!isDefined(first))
            return StepResult::ChiSquareOverflow;
        chiSquare = m_previousChiSquare = first;
    }
    // The damped matrix is decomposed in the covariance buffer's place.
    for (int i = 0; i < n * n; ++i)
        m_covariance[i] = m_alpha[i];
    for (int j = 0; j < n; ++j)
        m_covariance[j * n + j] *= 1.0 + lambda;
    if (m_solver.decompose(m_covariance, n))
        return StepResult::Singular;
    m_solver.solve(m_step, m_beta, n);
    double unit[MaxParameters] = {};
    double column[MaxParameters];
    for (int j = 0; j < n; ++j) {
        unit[j] = 1.0;
        m_solver.solve(column, unit, n);
        unit[j] = 0.0;
        for (int i = 0; i < n; ++i)
            m_covariance[i * n + j] = column[i];
    }
    if (lambda == 0.0)
        return StepResult::Done;

    for (int j = 0; j < n; ++j)
        m_trial[j] = a[j] + m_step[j];
    // The trial's curvature and gradient go into the covariance and step
    // buffers, which are free again.
    double trial = 0.0;
    const StepResult built = buildNormalEquations(m_trial, m_covariance, m_step, trial);
    if (built != StepResult::Done)
        return built;
    if (m_previousChiSquare > trial) {
        lambda *= LambdaDown;
        chiSquare = m_previousChiSquare = trial;
        std::copy(m_covariance, m_covariance + n * n, m_alpha);
        std::copy(m_step, m_step + n, m_beta);
        std::copy(m_trial, m_trial + n, a);
    } else {
        lambda *= LambdaUp;
        chiSquare = m_previousChiSquare;
    }
    return StepResult::Done;
}

LevenbergMarquardtResult LevenbergMarquardt::solve(const QVector<double> &start,
                                                   const LevenbergMarquardtSettings &settings)
{
    LevenbergMarquardtResult result;
    const int n = m_n;
    result.parameters = start;
    result.parameters.resize(n);
    if (n < 1 || m_points.size() < n)
        return result;
    double *a = result.parameters.data();
    double lambda = -1.0;
    double chiSquare = 0.0;

    const auto failed = [&](StepResult r) {
        if (r == StepResult::Singular) {
            result.status = LevenbergMarquardtStatus::Singular;
        } else if (r == StepResult::EvaluationFailed) {
            result.status = LevenbergMarquardtStatus::EvaluationFailed;
        } else if (r == StepResult::ChiSquareOverflow) {
            result.status = LevenbergMarquardtStatus::ChiSquareOverflow;
        } else if (r == StepResult::ModelUndefined) {
            // At the start or at a trial step: either way there is no fit
            // to speak of, not a rejected step to retry with more damping.
            result.status = LevenbergMarquardtStatus::ModelUndefined;
            result.undefinedAt = m_undefinedAt;
            result.undefinedAtStart = m_undefinedAtStart;
        }
        return r != StepResult::Done;
    };

    bool ended = failed(generalFitStep(a, chiSquare, lambda));
    double w = chiSquare;
    int iterations = 0;
    int smallDecreases = 0;
    int stalls = 0;
    // A rejected step restores chi-square, so a chi-square below the
    // tolerance says nothing about convergence: only the small-decrease and
    // stall rules end the fit.
    while (!ended) {
        if (iterations >= settings.maxIterations) {
            result.status = LevenbergMarquardtStatus::IterationLimit;
            ended = true;
            break;
        }
        if (m_model.abortRequested()) {
            result.status = LevenbergMarquardtStatus::Aborted;
            break;
        }
        ended = failed(generalFitStep(a, chiSquare, lambda));
        ++iterations;
        if (ended)
            break;
        const double e = chiSquare;
        bool decrease = e < w;
        if (!decrease) {
            const bool tiny = std::min(std::fabs(w), std::fabs(e)) >= std::fabs(e - w) * TinyChange;
            if (tiny && e < ExactFit) {
                decrease = true;
            } else if (tiny) {
                if (stalls > MaxStalls) {
                    result.status = LevenbergMarquardtStatus::Converged;
                    break;
                }
                ++stalls;
                w = e;
                continue;
            } else {
                stalls = 0;
                w = e;
                continue;
            }
        }
        if (w - e <= e * settings.allowableError / 1000.0) {
            if (smallDecreases > MaxSmallDecreases) {
                result.status = LevenbergMarquardtStatus::Converged;
                break;
            }
            ++smallDecreases;
        }
        stalls = 0;
        w = e;
    }
    result.iterations = iterations;
    result.chiSquare = chiSquare;
    result.lastChange = w - chiSquare;
    if (result.hasCovariance()) {
        lambda = 0.0;
        if (failed(generalFitStep(a, chiSquare, lambda)))
            return result;
        result.covariance = QVector<double>(m_covariance, m_covariance + n * n);
    }
    return result;
}

LevenbergMarquardtErrors LevenbergMarquardt::errors(const LevenbergMarquardtResult &result, int pointCount,
                                                    bool weightData)
{
    LevenbergMarquardtErrors out;
    const int n = result.parameters.size();
    const int degrees = pointCount - n;
    // With as many points as parameters the curve passes through every
    // point, and nothing is left to estimate the errors from.
    if (!result.hasCovariance() || result.covariance.size() != n * n || degrees < 1)
        return out;
    const double scale = weightData ? 1.0 : std::sqrt(std::fabs(result.chiSquare / degrees));
    QVector<double> sd(n);
    out.errors.resize(n);
    out.correlations.resize(n * n);
    for (int j = 0; j < n; ++j) {
        sd[j] = std::sqrt(std::fabs(result.covariance.at(j * n + j)));
        out.errors[j] = finiteOrErrorValue(scale * sd[j]);
    }
    for (int j = 0; j < n; ++j) {
        for (int l = 0; l < n; ++l)
            out.correlations[j * n + l] =
                j == l ? 1.0 : finiteOrErrorValue(result.covariance.at(j * n + l) / (sd[l] * sd[j]));
    }
    out.valid = true;
    return out;
}

double LevenbergMarquardt::goodnessOfFit(const QVector<FitPoint> &points, double chiSquare, bool squared)
{
    double sumW = 0.0, sumWY = 0.0;
    for (const FitPoint &p : points) {
        sumW += p.weight;
        sumWY += p.weight * p.y;
    }
    const double mean = sumWY / sumW;
    double spread = 0.0;
    for (const FitPoint &p : points)
        spread += p.weight * (p.y - mean) * (p.y - mean);
    double r2 = 1.0 - chiSquare / spread;
    if (!std::isfinite(r2) || r2 < 0.0)
        r2 = 0.0;
    if (!squared)
        r2 = std::sqrt(r2);
    return std::min(r2, 1.0);
}
