/*
 * Runs the Levenberg-Marquardt solver against a scripted in-memory model and checks both its
 * numbers and how its fits end. The solver hands Model the parameters once per pass and then asks
 * for values and partials point by point, while Model counts the calls and can fail, abort or
 * return undefined numbers at a chosen moment. The tests set those switches before solve() and
 * read counters and result after it. errors() and goodnessOfFit() are static and are also tested
 * on hand-made input.
 */
#include "fit/FitModelEvaluator.h"
#include "fit/LevenbergMarquardt.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

// The solver core on plain C++ models, without the calculator.

namespace {

// f(x; a) and its exact partials, with counters of what the solver asks.
class Model : public FitModelEvaluator
{
public:
    using Function = std::function<double(double, const double *)>;
    using Partials = std::function<void(double, const double *, double *)>;

    Model(Function f, Partials df) : m_f(std::move(f)), m_df(std::move(df)) {}

    // Begins a pass, so passes is the clock that undefinedFromPass is measured against. The steps
    // in h are only recorded, since the partials here are exact and need no differencing.
    void setParameters(const double *a, const double *h, int n) override
    {
        m_a.assign(a, a + n);
        steps.assign(h, h + n);
        ++passes;
    }
    // Returns true when the evaluation failed, and then leaves value and derivatives unwritten.
    // Undefined numbers are a different case: they are delivered with false, and the solver has to
    // notice them itself.
    bool evaluate(double x, double &value, double *derivatives) override
    {
        ++evaluations;
        // The counter is raised first, so failAt = 3 lets three calls through and fails the fourth
        // and later ones. The switches that compare x are off by default because NAN equals
        // nothing, itself included.
        if ((failAt >= 0 && evaluations > failAt) || x == failX)
            return true;
        value = m_f(x, m_a.data());
        m_df(x, m_a.data(), derivatives);
        // Has to come after the model has written its results, or they would overwrite the planted
        // number. The conditional is an lvalue, so one assignment reaches either the value or the
        // second partial.
        if (x == undefinedX && passes > undefinedFromPass)
            (undefinedDerivative ? derivatives[1] : value) = undefinedValue;
        return false;
    }
    // The && stops early when abortAfter is negative, so polls counts only while an abort is
    // planned. With abortAfter = 4 the fifth poll is the first to return true.
    bool abortRequested() override { return abortAfter >= 0 && ++polls > abortAfter; }

    int passes = 0;
    int evaluations = 0;
    int polls = 0;
    int failAt = -1;
    double failX = NAN;   // the model fails at this x
    int abortAfter = -1;
    // From the pass after undefinedFromPass on, the value (or the second
    // derivative) at undefinedX is undefinedValue.
    double undefinedX = NAN;
    int undefinedFromPass = 0;
    double undefinedValue = NAN;
    bool undefinedDerivative = false;
    std::vector<double> steps;

private:
    Function m_f;
    Partials m_df;
    std::vector<double> m_a;
};

// The partials follow the parameter order, d[0] for a[0] and d[1] for a[1], and must be changed
// together with the function.
Model exponentialRise()
{
    return Model([](double x, const double *a) { return a[0] * (1.0 - std::exp(-a[1] * x)); },
                 [](double x, const double *a, double *d) {
                     d[0] = 1.0 - std::exp(-a[1] * x);
                     d[1] = a[0] * x * std::exp(-a[1] * x);
                 });
}

// Misra1a (NIST StRD, public domain).
QVector<FitPoint> misra1a()
{
    const double y[] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
    const double x[] = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
    QVector<FitPoint> points;
    // The arrays are paired by index. The third argument is 1.0 throughout, which makes chi-square
    // the plain residual sum of squares that certifiedFit() compares.
    for (int i = 0; i < 14; ++i)
        points.append(FitPoint(x[i], y[i], 1.0));
    return points;
}

} // namespace

// QtTest calls a slot ending in _data first to fill the rows, then runs the test of the same name
// once per row. A failing QVERIFY or QCOMPARE returns from the slot, so the checks after it are
// skipped for that row.
class LevenbergMarquardtTest : public QObject
{
    Q_OBJECT
private slots:
    void certifiedFit();
    void stepsOfTheNumericalDerivatives();
    void endings_data();
    void endings();
    void undefinedModel_data();
    void undefinedModel();
    void firstOfUndefinedAndFailedPoints_data();
    void firstOfUndefinedAndFailedPoints();
    void zeroErrorCorrelationsAreNotAvailable();
    void goodnessOfFit_data();
    void goodnessOfFit();
};

void LevenbergMarquardtTest::certifiedFit()
{
    Model model = exponentialRise();
    const QVector<FitPoint> points = misra1a();
    LevenbergMarquardt solver(model, points, 2);
    LevenbergMarquardtSettings settings;
    settings.allowableError = 0.0;
    // The start is well away from the solution: 500 against about 239, and 0.0001 against about
    // 0.00055.
    const LevenbergMarquardtResult r = solver.solve({500, 0.0001}, settings);
    QCOMPARE(int(r.status), int(LevenbergMarquardtStatus::Converged));
    // Certified: b1 2.3894212918E+02 (2.7070075241E+00), b2 5.5015643181E-04
    // (7.2668688436E-06), residual sum of squares 1.2455138894E-01.
    QVERIFY(std::fabs(r.parameters.at(0) / 2.3894212918E+02 - 1) < 1e-9);
    QVERIFY(std::fabs(r.parameters.at(1) / 5.5015643181E-04 - 1) < 1e-9);
    QVERIFY(std::fabs(r.chiSquare / 1.2455138894E-01 - 1) < 1e-9);
    const LevenbergMarquardtErrors e = LevenbergMarquardt::errors(r, points.size(), false);
    QVERIFY(e.valid);
    QVERIFY(std::fabs(e.errors.at(0) / 2.7070075241E+00 - 1) < 1e-8);
    QVERIFY(std::fabs(e.errors.at(1) / 7.2668688436E-06 - 1) < 1e-8);
    // Weighted errors are not scaled by the residuals.
    const LevenbergMarquardtErrors w = LevenbergMarquardt::errors(r, points.size(), true);
    // 14 points less 2 parameters leave 12 degrees of freedom. The unweighted errors contain this
    // factor, about 0.102 here, so the weighted ones multiplied by it must give them back.
    const double sigma = std::sqrt(r.chiSquare / 12.0);
    QVERIFY(std::fabs(w.errors.at(0) * sigma / e.errors.at(0) - 1) < 1e-12);
    // The correlations are a 2 x 2 matrix stored row by row: element 0 lies on the diagonal, 1 and
    // 2 mirror each other.
    QCOMPARE(e.correlations.at(0), 1.0);
    QCOMPARE(e.correlations.at(1), e.correlations.at(2));
    // One pass over the points per step, two for the first, and one
    // evaluation per point and pass; the covariance pass evaluates nothing.
    QCOMPARE(model.passes, r.iterations + 2);
    QCOMPARE(model.evaluations, model.passes * points.size());
}

void LevenbergMarquardtTest::stepsOfTheNumericalDerivatives()
{
    Model model = exponentialRise();
    const QVector<FitPoint> points = misra1a();
    LevenbergMarquardt solver(model, points, 2);
    const double a[] = {-400.0, 0.0};
    double alpha[4], beta[2], chi = 0;
    QVERIFY(solver.buildNormalEquations(a, alpha, beta, chi) == LevenbergMarquardt::StepResult::Done);
    // 5e-4 of a value, and a step of its own at 0 (not 1e-150).
    QCOMPARE(model.steps.at(0), -0.2);
    // By the proportional rule -400 * 5e-4 gives -0.2, sign included, but a value of 0 would give
    // a step of 0, which no difference quotient can divide by.
    QCOMPARE(model.steps.at(1), 1.49e-8);
    QCOMPARE(alpha[1], alpha[2]);
}

void LevenbergMarquardtTest::endings_data()
{
    // kind selects the setup in endings(), so the numbers here and the conditions there must
    // change together.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("evaluation fails in the first step") << 0 << int(LevenbergMarquardtStatus::EvaluationFailed);
    QTest::newRow("evaluation fails later") << 1 << int(LevenbergMarquardtStatus::EvaluationFailed);
    QTest::newRow("abort") << 2 << int(LevenbergMarquardtStatus::Aborted);
    QTest::newRow("iteration cap") << 3 << int(LevenbergMarquardtStatus::IterationLimit);
    QTest::newRow("singular: a parameter without effect") << 4 << int(LevenbergMarquardtStatus::Singular);
    QTest::newRow("fewer points than parameters") << 5 << int(LevenbergMarquardtStatus::TooFewPoints);
    QTest::newRow("no parameter") << 6 << int(LevenbergMarquardtStatus::TooFewPoints);
}

void LevenbergMarquardtTest::endings()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    // For kind 4 the second partial is 0 at every point, so the second row and column of the
    // normal equations are 0.
    Model model = kind == 4 ? Model([](double x, const double *a) { return a[0] * x; },
                                    [](double x, const double *, double *d) {
                                        d[0] = x;
                                        d[1] = 0.0;
                                    })
                            : exponentialRise();
    QVector<FitPoint> points = misra1a();
    if (kind == 5)
        points.resize(1);
    LevenbergMarquardtSettings settings;
    settings.allowableError = 0.0;
    // Fails at the fourth of 14 points, before the first pass is complete.
    if (kind == 0)
        model.failAt = 3;
    // 73 calls succeed: five full passes and three points of the sixth, so the failure arrives in
    // the middle of a chi-square sum.
    if (kind == 1)
        model.failAt = 14 * 5 + 3;
    if (kind == 2)
        model.abortAfter = 4;
    if (kind == 3)
        settings.maxIterations = 3;
    LevenbergMarquardt solver(model, points, kind == 6 ? 0 : 2);
    const LevenbergMarquardtResult r = solver.solve({500, 0.0001}, settings);
    QCOMPARE(int(r.status), status);
    // Of the endings listed here only the abort still delivers a covariance, and with it valid
    // errors.
    QCOMPARE(r.hasCovariance(), kind == 2);
    const LevenbergMarquardtErrors e = LevenbergMarquardt::errors(r, points.size(), false);
    QCOMPARE(e.valid, kind == 2);
    if (kind == 3)
        QCOMPARE(r.iterations, 3);
    if (kind == 1) {
        // The chi-square of the last accepted parameters, not a partial sum.
        QVERIFY(r.chiSquare > 1.0);
    }
}

void LevenbergMarquardtTest::undefinedModel_data()
{
    // fromPass is the number of passes that still see a defined model: 0 spoils the first pass
    // already, 5 only the sixth.
    QTest::addColumn<int>("fromPass");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("derivative");
    const double inf = std::numeric_limits<double>::infinity();
    // Before: every step was rejected, chi-square never moved, and the
    // stall rule "converged" at the starting values.
    QTest::newRow("infinite at the start") << 0 << inf << false;
    QTest::newRow("not a number at the start") << 0 << double(NAN) << false;
    // 1.79e308 is a finite double just below the largest one, so a check with isfinite alone would
    // let it through.
    QTest::newRow("the calculator's error value at the start") << 0 << 1.79e308 << false;
    QTest::newRow("minus the error value at the start") << 0 << -1.79e308 << false;
    QTest::newRow("infinite derivative at the start") << 0 << -inf << true;
    QTest::newRow("not a number at a later trial step") << 5 << double(NAN) << false;
}

void LevenbergMarquardtTest::undefinedModel()
{
    QFETCH(int, fromPass);
    QFETCH(double, value);
    QFETCH(bool, derivative);
    Model model = exponentialRise();
    const QVector<FitPoint> points = misra1a();
    // Taken from the points themselves, because Model compares x with an exact ==.
    model.undefinedX = points.at(3).x;
    model.undefinedFromPass = fromPass;
    model.undefinedValue = value;
    model.undefinedDerivative = derivative;
    LevenbergMarquardt solver(model, points, 2);
    LevenbergMarquardtSettings settings;
    settings.allowableError = 0.0;
    const LevenbergMarquardtResult r = solver.solve({500, 0.0001}, settings);
    QCOMPARE(int(r.status), int(LevenbergMarquardtStatus::ModelUndefined));
    QCOMPARE(r.undefinedAt, points.at(3).x);
    QCOMPARE(r.undefinedAtStart, fromPass == 0);
    QVERIFY(!r.hasCovariance());
    QVERIFY(!LevenbergMarquardt::errors(r, points.size(), false).valid);
    // The pass that met it ends the fit: the first step's two passes, then
    // one per iteration.
    QCOMPARE(model.passes, fromPass + 1);
    // With fromPass = 5 the sixth pass ends the fit, and 6 - 2 = 4 iterations are counted. With 0
    // the max() keeps the expectation from becoming -1.
    QCOMPARE(r.iterations, std::max(0, fromPass - 1));
    if (fromPass > 0) {
        // The parameters are the last accepted ones, of a defined model.
        QVERIFY(r.parameters.at(0) != 500.0);
        QVERIFY(std::isfinite(r.chiSquare) && r.chiSquare < 1.79e308);
    }
}

void LevenbergMarquardtTest::firstOfUndefinedAndFailedPoints_data()
{
    QTest::addColumn<int>("undefinedPoint");
    QTest::addColumn<int>("failedPoint");
    QTest::newRow("undefined before the failure") << 3 << 6;
    QTest::newRow("failure before the undefined") << 6 << 3;
}

// Points are asked for a block at a time, yet the point met first decides
// how the fit ends, as when they were asked one at a time.
void LevenbergMarquardtTest::firstOfUndefinedAndFailedPoints()
{
    QFETCH(int, undefinedPoint);
    QFETCH(int, failedPoint);
    Model model = exponentialRise();
    const QVector<FitPoint> points = misra1a();
    // Both conditions hold from the first pass on and sit at different points, so only their order
    // in the list can decide.
    model.undefinedX = points.at(undefinedPoint).x;
    model.failX = points.at(failedPoint).x;
    LevenbergMarquardt solver(model, points, 2);
    const LevenbergMarquardtResult r = solver.solve({500, 0.0001}, LevenbergMarquardtSettings());
    if (undefinedPoint < failedPoint) {
        QCOMPARE(int(r.status), int(LevenbergMarquardtStatus::ModelUndefined));
        QCOMPARE(r.undefinedAt, points.at(undefinedPoint).x);
        QVERIFY(r.undefinedAtStart);
    } else {
        QCOMPARE(int(r.status), int(LevenbergMarquardtStatus::EvaluationFailed));
    }
}

void LevenbergMarquardtTest::zeroErrorCorrelationsAreNotAvailable()
{
    // 7 points less 3 parameters leave 4 degrees of freedom, so the scale is sqrt(4 / 4) = 1 and
    // the errors are the roots of the diagonal 4, 0, 9.
    LevenbergMarquardtResult r;
    r.status = LevenbergMarquardtStatus::Converged;
    r.parameters = {1.0, 2.0, 3.0};
    r.chiSquare = 4.0;
    r.covariance = {4, 0.5, 1, 0.5, 0, 0, 1, 0, 9};
    const LevenbergMarquardtErrors e = LevenbergMarquardt::errors(r, 7, false);
    QVERIFY(e.valid);
    QCOMPARE(e.errors, (QVector<double>{2.0, 0.0, 3.0}));
    // The divisor would be 2 * 0, so the error value takes the place of a quotient; parameters 0
    // and 2 give 1 / (2 * 3).
    QCOMPARE(e.correlations.at(0 * 3 + 1), 1.79e308);
    QCOMPARE(e.correlations.at(1 * 3 + 2), 1.79e308);
    QCOMPARE(e.correlations.at(0 * 3 + 2), 1.0 / 6.0);
    // As many points as parameters: nothing to estimate the errors from.
    QVERIFY(!LevenbergMarquardt::errors(r, 3, false).valid);
    QVERIFY(!LevenbergMarquardt::errors(r, 3, true).valid);
}

void LevenbergMarquardtTest::goodnessOfFit_data()
{
    // Expected is 1 - chiSquare / spread, or its root when squared is false: 1 - 0.5 / 2 = 0.75. A
    // chi-square of 3 would give -0.5, and the answer is 0 instead.
    QTest::addColumn<double>("chiSquare");
    QTest::addColumn<bool>("squared");
    QTest::addColumn<double>("expected");
    // y = 1, 2, 3: spread 2.
    QTest::newRow("R squared") << 0.5 << true << 0.75;
    QTest::newRow("R") << 0.5 << false << std::sqrt(0.75);
    QTest::newRow("exact") << 0.0 << false << 1.0;
    QTest::newRow("worse than the mean") << 3.0 << false << 0.0;
    // The product overflows to infinity.
    QTest::newRow("not finite") << 1.79e308 * 10 << true << 0.0;
}

void LevenbergMarquardtTest::goodnessOfFit()
{
    QFETCH(double, chiSquare);
    QFETCH(bool, squared);
    QFETCH(double, expected);
    const QVector<FitPoint> points{FitPoint(0, 1, 1), FitPoint(1, 2, 1), FitPoint(2, 3, 1)};
    QCOMPARE(LevenbergMarquardt::goodnessOfFit(points, chiSquare, squared), expected);
    // A constant y has no spread: 0.
    const QVector<FitPoint> flat{FitPoint(0, 2, 1), FitPoint(1, 2, 1)};
    QCOMPARE(LevenbergMarquardt::goodnessOfFit(flat, 0.5, squared), 0.0);
}

// The .moc include below must stay: the Q_OBJECT class is defined in a .cpp file, and its
// meta-object code comes in that way.
QTEST_APPLESS_MAIN(LevenbergMarquardtTest)
#include "tst_LevenbergMarquardt.moc"
