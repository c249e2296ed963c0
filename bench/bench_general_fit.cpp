// A general fit of a million points, y = a(1 - e^(-bx)) + c, through the
// whole path a plot's fit takes: the equation compiled into a calculator
// program, its starting values run, every point's model and derivatives
// evaluated by the calculator in one series of runs, Levenberg-Marquardt
// iterations, errors and a 100-point curve. Default: the fit's defaults
// (allowable error 0.1 %, numerical partials). Partials: the partial texts
// and allowable error 0. Beside them: R's nls on the same data and start in
// the same run (timed inside R, its start-up not counted), and the same
// solver on a plain C++ model, which shows what the calculator costs.
// The two fits also with the row-at-a-time evaluator (RowPath), once each.
// Counters: iterations, model evaluations (one per point and derivative
// for numerical partials), and the digits the parameters share with nls.
#include "../tests/support/EvaluationPaths.h"
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "BenchSheets.h"
#include "calc/GeneralFitRun.h"
#include "calc/FormulaServices.h"
#include "calc/Calculator.h"
#include "data/ColumnCurveFit.h"
#include "datawindow/DataWindow.h"
#include "fit/FitModelEvaluator.h"
#include "fit/GeneralFit.h"
#include "fit/LevenbergMarquardt.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
constexpr int kCurvePoints = 100;
const QString kModel = QStringLiteral("m1*(1-exp(-m2*M0)) + m3");
const QString kStart = QStringLiteral("; m1 = 4; m2 = 0.3; m3 = 0.5");
const double kStartValues[] = {4.0, 0.3, 0.5};

struct Data
{
    // Never deleted: it would outlive the application object.
    DataWindow *window = nullptr;
    QVector<FitPoint> points;
};

const Data &data()
{
    static const Data d = [] {
        Data out;
        std::mt19937_64 rng(95);
        std::normal_distribution<double> noise(0.0, 0.05);
        out.points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double x = 10.0 * i / (kPoints - 1);
            out.points.append(FitPoint(x, 5.0 * (1.0 - std::exp(-0.4 * x)) + 1.0 + noise(rng), 1.0));
        }
        out.window = bench::newFilledDataWindow(2, 10, [](int r, int c) { return double(r + c); });
        return out;
    }();
    return d;
}

// R's nls with its defaults from the same start: milliseconds and the
// estimates (est1 .. est3, 17 digits).
constexpr const char *kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
con <- file(args[1], 'rb'); n <- as.integer(args[2])
x <- readBin(con, 'double', n, 8, endian = 'little'); y <- readBin(con, 'double', n, 8, endian = 'little')
close(con)
d <- data.frame(x = x, y = y)
fit <- function() nls(y ~ a * (1 - exp(-b * x)) + c, data = d, start = c(a = 4, b = 0.3, c = 0.5))
timed('nls', 3, function() { m <- fit(); summary(m); predict(m, data.frame(x = seq(0, 10, length.out = 100))) })
m <- fit()
e <- coef(m)
for (k in 1:3) cat(sprintf('est%d %.17g\n', k, e[[k]]))
cat(sprintf('iterations %d\n', m$convInfo$finIter))
)";

const QHash<QString, double> &rResults()
{
    static const QHash<QString, double> results =
        rScriptTimes(kRScript, {QString::number(kPoints)}, [](QDataStream &stream) {
            for (const FitPoint &p : data().points)
                stream << p.x;
            for (const FitPoint &p : data().points)
                stream << p.y;
        });
    return results;
}

double digitsAgainstR(const double *estimates)
{
    double worst = 17.0;
    for (int k = 0; k < 3; ++k) {
        const double r = rResults().value(QStringLiteral("est%1").arg(k + 1));
        if (r == 0.0)
            return -1.0;
        const double relative = std::fabs(estimates[k] - r) / std::fabs(r);
        worst = std::min(worst, relative == 0.0 ? 17.0 : -std::log10(relative));
    }
    return worst;
}

void runGeneral(benchmark::State &state, bool partials,
                ProgramEvaluator::EvaluationPath path = ProgramEvaluator::EvaluationPath::Automatic)
{
    const EvaluationPathScope scope(path);
    const Data &d = data();
    const double rMs = rResults().value(QStringLiteral("nls"));
    Calculator *calculator = formulaCalculator();
    calculator->setDegreeMode(false);
    ColumnCurveFit record(ColumnCurveFit::FirstGeneralKind);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        GeneralFit fit(QStringLiteral("rise"));
        fit.equation = kModel + kStart;
        if (partials) {
            fit.usePartials = true;
            fit.allowableError = 0.0;
            fit.setPartial(0, QStringLiteral("1-exp(-m2*M0)"));
            fit.setPartial(1, QStringLiteral("m1*M0*exp(-m2*M0)"));
            fit.setPartial(2, QStringLiteral("1"));
        }
        GeneralFitRequest request;
        request.curvePointCount = kCurvePoints;
        request.curveStart = 0.0;
        request.curveEnd = 10.0;
        if (runGeneralFit(d.window, record, fit, d.points, request))
            state.SkipWithError("the fit failed");
    }
    reportAgainstR(state, start, rMs);
    const double iterations = calculator->registers[25];
    state.counters["iterations"] = iterations;
    // Two passes over the points for the first step, one for every later.
    state.counters["evaluations"] = (iterations + 2) * kPoints * (partials ? 1 : 4);
    state.counters["digits_vs_nls"] = digitsAgainstR(record.coefficients.constData());
    state.counters["nls_iterations"] = rResults().value(QStringLiteral("iterations"));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_GeneralFitDefault(benchmark::State &state) { runGeneral(state, false); }
void BM_GeneralFitPartials(benchmark::State &state) { runGeneral(state, true); }
void BM_GeneralFitDefault_RowPath(benchmark::State &state)
{
    runGeneral(state, false, ProgramEvaluator::EvaluationPath::Rows);
}
void BM_GeneralFitPartials_RowPath(benchmark::State &state)
{
    runGeneral(state, true, ProgramEvaluator::EvaluationPath::Rows);
}

// The same iteration on the model written in C++.
class RiseModel : public FitModelEvaluator
{
public:
    void setParameters(const double *a, const double *, int) override
    {
        m_a = a[0];
        m_b = a[1];
        m_c = a[2];
    }
    bool evaluate(double x, double &value, double *d) override
    {
        const double e = std::exp(-m_b * x);
        value = m_a * (1.0 - e) + m_c;
        d[0] = 1.0 - e;
        d[1] = m_a * x * e;
        d[2] = 1.0;
        return false;
    }

private:
    double m_a = 0, m_b = 0, m_c = 0;
};

void BM_SolverOnCppModel(benchmark::State &state)
{
    const Data &d = data();
    LevenbergMarquardtResult result;
    for (auto _ : state) {
        RiseModel model;
        LevenbergMarquardt solver(model, d.points, 3);
        LevenbergMarquardtSettings settings;
        settings.allowableError = 0.0;
        result = solver.solve(QVector<double>(kStartValues, kStartValues + 3), settings);
        benchmark::DoNotOptimize(result.parameters.constData());
    }
    state.counters["iterations"] = result.iterations;
    state.counters["digits_vs_nls"] = digitsAgainstR(result.parameters.constData());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_R_nls(benchmark::State &state)
{
    const double ms = rResults().value(QStringLiteral("nls"));
    for (auto _ : state) {
        if (ms <= 0) {
            state.SkipWithError("R's nls baseline was not measured");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["iterations"] = rResults().value(QStringLiteral("iterations"));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_R_nls)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolverOnCppModel)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralFitDefault)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralFitPartials)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralFitDefault_RowPath)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralFitPartials_RowPath)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
