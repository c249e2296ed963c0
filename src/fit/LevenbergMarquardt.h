#pragma once

#include "core/GeometryHelpers.h"
#include "fit/LinearSolver.h"

#include <QVector>

#include <vector>

class FitModelEvaluator;

// How the iterations ended.
enum class LevenbergMarquardtStatus {
    Converged,          // a stopping rule held; the covariance matrix is valid
    Singular,           // a curvature matrix could not be decomposed
    EvaluationFailed,   // the model failed at a point
    // The model's value or a partial derivative at a point was infinite,
    // not a number or the error value 1.79e308 (a division by zero, the
    // logarithm of 0): it cannot be fitted there, whatever the parameters
    // do.
    ModelUndefined,
    // Every value of the model was finite, but the weighted sum of the
    // squared residuals at the starting values was not: there is no
    // chi-square to lower, and a fit that seemed to stall there would not
    // be one.
    ChiSquareOverflow,
    Aborted,            // the user asked to stop; the covariance matrix is valid
    IterationLimit,     // the iteration cap came first
    TooFewPoints        // fewer points than parameters, or no parameter
};

struct LevenbergMarquardtSettings
{
    static constexpr int DefaultMaxIterations = 100000;

    // Percent; a decrease of chi-square below E x allowableError / 1000
    // is small, and the third small one ends the fit. 0 leaves only the
    // stall rule (eleven rejected steps in a row).
    double allowableError = 0.1;
    int maxIterations = DefaultMaxIterations;
};

struct LevenbergMarquardtResult
{
    LevenbergMarquardtStatus status = LevenbergMarquardtStatus::TooFewPoints;
    QVector<double> parameters;   // the last accepted ones
    double chiSquare = 0.0;       // at the parameters
    // The chi-square the last iteration compared against, less the final.
    double lastChange = 0.0;
    int iterations = 0;           // the initialising step not counted
    // ModelUndefined: the x of the point where the model had no value, and
    // whether that was at the starting values (else at a trial step).
    double undefinedAt = 0.0;
    bool undefinedAtStart = false;
    // The inverse of the curvature matrix, n x n row-major; valid for
    // Converged and Aborted only.
    QVector<double> covariance;

    bool hasCovariance() const
    {
        return status == LevenbergMarquardtStatus::Converged || status == LevenbergMarquardtStatus::Aborted;
    }
};

// Parameter errors, correlations and goodness of fit of a solved fit.
struct LevenbergMarquardtErrors
{
    // False when the errors are not available (no covariance matrix, or no
    // degree of freedom).
    bool valid = false;
    QVector<double> errors;         // n standard errors
    QVector<double> correlations;   // n x n row-major, 1 on the diagonal
};

// The Levenberg-Marquardt iteration of the general fits over weighted
// points: the normal equations from the model's value and derivatives at
// every point, the damped step solved by LinearSolver, the Marquardt
// factor's rule (x 0.1 on a decrease, x 10 on a rejected step) and the
// stopping rules. One object serves one fit.
class LevenbergMarquardt
{
public:
    static constexpr int MaxParameters = 9;
    // The derivative step of a parameter: this fraction of its value, or
    // ZeroParameterStep for a parameter at 0 (a step relative to 0 would
    // leave its Jacobian column 0).
    static constexpr double RelativeStep = 0.0005;
    static constexpr double ZeroParameterStep = 1.49e-8;
    // The points whose values one call of the model gives.
    static constexpr int EvaluationBlock = 1024;

    enum class StepResult { Done, EvaluationFailed, ModelUndefined, ChiSquareOverflow, Singular };

    // The points and the model must outlive the object.
    LevenbergMarquardt(FitModelEvaluator &model, const QVector<FitPoint> &points, int n);

    int parameterCount() const { return m_n; }

    // alpha (n x n) = sum w dj dk, beta (n) = sum w d dj and chi-square =
    // sum w d^2 at the parameters a, d the residual y - f. A chi-square that
    // is not finite becomes 1.79e308. EvaluationFailed when an evaluation
    // failed, ModelUndefined when one gave a value or a derivative that is
    // not finite or is the error value (undefinedAt() then names the x);
    // Done otherwise.
    [[nodiscard]] StepResult buildNormalEquations(const double *a, double *alpha, double *beta, double &chiSquare);

    // One damped step from a. lambda < 0 first builds the normal equations
    // at a and sets lambda to 0.001 (ChiSquareOverflow when chi-square there
    // is 1.79e308 or more); lambda = 0 only leaves the inverse of
    // the curvature matrix in covariance() (a and chi-square unchanged).
    // Otherwise a trial step: taken (a, chi-square, the curvature matrix)
    // when it lowers chi-square (one that overflows never does), with lambda x 0.1, else lambda x 10 and
    // chi-square back at its value before the step.
    StepResult generalFitStep(double *a, double &chiSquare, double &lambda);

    // The whole fit from the starting values (n of them).
    LevenbergMarquardtResult solve(const QVector<double> &start, const LevenbergMarquardtSettings &settings);

    const double *covariance() const { return m_covariance; }
    double undefinedAt() const { return m_undefinedAt; }
    const double *curvature() const { return m_alpha; }

    // Errors scaled by sqrt(chi-square / (points - n)) unless the fit
    // weights its data, and correlations cov[j][l] / (sd_l sd_j); values
    // that are not finite (an error of 0 divides) become 1.79e308.
    static LevenbergMarquardtErrors errors(const LevenbergMarquardtResult &result, int pointCount,
                                           bool weightData);
    // 1 - chi-square / (sum w (y - ybar)^2) with the weighted mean ybar,
    // 0 when that is negative or not finite, at most 1; its square root
    // unless squared.
    static double goodnessOfFit(const QVector<FitPoint> &points, double chiSquare, bool squared);

private:
    FitModelEvaluator &m_model;
    const QVector<FitPoint> &m_points;
    int m_n;
    LinearSolver m_solver;
    double m_previousChiSquare = 0.0;
    double m_undefinedAt = 0.0;
    bool m_undefinedAtStart = false;
    double m_alpha[MaxParameters * MaxParameters] = {};
    double m_beta[MaxParameters] = {};
    double m_covariance[MaxParameters * MaxParameters] = {};
    double m_trial[MaxParameters] = {};
    double m_step[MaxParameters] = {};
    std::vector<double> m_values;
    std::vector<double> m_blockDerivatives;
    double m_steps[MaxParameters] = {};
};
