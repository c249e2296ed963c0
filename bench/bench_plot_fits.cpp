// Fits of a plotted variable as the user waits for them: a 1,000,000-row
// Scatter made by the Gallery command in the real plot window, its Y column
// holding a linear fit, then the 3-parameter general fit
// y = m1*(1-exp(-m2*M0)) + m3 of the plot's library (its defaults:
// allowable error 0.1 %, numerical partials), then a polynomial of order 5
// (shown in a results table on the plot). Rebuild*: the plot's
// recalculating rebuild, the one a fit or fit-option change asks for (mode
// 0 with the fits computed again: every record cleared, the points read
// from the columns, the fit, its curve and equation label, the markers;
// the paint that follows is not timed); RebuildNoFit is the same rebuild
// with no record on the column.
// *Kernel: the fit alone on points gathered once into one array, with the
// request the rebuild makes. Beside them, R's lm, nls and lm on the raw
// powers to the fifth on the same columns in the same run (with a 100-point prediction, timed inside R: its
// start-up is not counted).
//
// Counters of a rebuild with a fit, from rounds that each make a rebuild
// without the record, the kernel alone and the rebuild with the fit side by
// side (so that the kernel meets the caches as a rebuild leaves them, and
// the load of a shared machine as the rebuild does): fitMs, the median of
// what the fit adds to the plain rebuild; kernelMs, the median kernel; and
// vsKernel, fitMs over kernelMs (target at most 1.5). ratio_to_R: the whole
// rebuild against R's fit. The *Kernel benchmarks time the kernel alone
// over and over, with its array warm in the caches.
//
// Values*/Residuals*: the predicted values and the residuals of the stored
// fit at all 1,000,000 rows (computeFitValues), beside the fastest plain
// loop over the columns' own arrays into outputs of the same shape: the
// line's formula, for the general fit its compiled program run once per
// row on the calculator (and, as information, the model written in C++),
// for the polynomial the raw coefficients by Horner's rule (the values come
// from the centred form solved again from the points, which the loop does
// not do).
// Counter vsLoop, target at most 3: the computation polls for an abort
// once, not once per row. The polynomial's values solve the fit again, so
// its counter vsKernelAndLoop sets them against the kernel and the loop
// together (target at most 3); vsLoop is there as information.

#include "BenchProgram.h"
#include "BenchRTimes.h"
#include "BenchSheets.h"

#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/CalculatorFitModel.h"
#include "calc/FormulaServices.h"
#include "calc/GeneralFitCompiler.h"
#include "calc/GeneralFitRun.h"
#include "data/AbstractDataColumn.h"
#include "data/ColumnCurveFit.h"
#include "data/ColumnValueReader.h"
#include "data/DoubleDataColumn.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "fit/FitDataRef.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/GeneralFitTable.h"
#include "fit/RegressionFitRun.h"
#include "plot/Plot.h"
#include "plot/PlotRebuildFlags.h"
#include "plotfit/FitValues.h"
#include "plotwindow/PlotWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const QSize FrameSize(800, 600);
const QString kModel = QStringLiteral("m1*(1-exp(-m2*M0)) + m3");
const QString kStart = QStringLiteral("; m1 = 4; m2 = 0.3; m3 = 0.5");

enum FitCase { LinearCase, GeneralCase, PolynomialCase, CaseCount };
constexpr int kPolynomialOrder = 5;

// A rise with noise over x in 0..10, the data of the general fit
// benchmark; the line fits it too, only worse.
struct Columns
{
    std::vector<double> x, y;
};

const Columns &columns()
{
    static const Columns c = [] {
        Columns out;
        std::mt19937_64 rng(95);
        std::normal_distribution<double> noise(0.0, 0.05);
        for (int i = 0; i < kRows; ++i) {
            const double x = 10.0 * i / (kRows - 1);
            out.x.push_back(x);
            out.y.push_back(5.0 * (1.0 - std::exp(-0.4 * x)) + 1.0 + noise(rng));
        }
        return out;
    }();
    return c;
}

DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        w = ZPApplication::instance()->createDataWindow(2, kRows, NewWindowFlag::Shown);
        const Columns &c = columns();
        bench::fillColumns(*w->worksheet(),
                           [&c](int r, int k) { return k == 0 ? c.x[size_t(r)] : c.y[size_t(r)]; });
        w->worksheet()->clearUndoStack();
    }
    return w;
}

// The Scatter of the source's two columns through the Gallery command, at
// 800 x 600, with the rise in its library; made once.
struct Scene
{
    QPointer<PlotWindow> window;
    int generalKind = -1;
};

Scene &scene()
{
    static Scene s;
    if (s.window)
        return s;
    ZPApplication *app = ZPApplication::instance();
    sourceWindow()->showTheWindow();
    QCoreApplication::processEvents();
    app->Gallery_Scatter();
    s.window = app->plotWindowById(app->currentPlotWindowId());
    if (!s.window)
        return s;
    resizeWindowFrame(s.window, FrameSize);
    GeneralFit rise(QStringLiteral("rise"));
    rise.equation = kModel + kStart;
    GeneralFitTable &library = s.window->plot()->generalFits;
    const int entry = library.appendFit(rise);
    const int slot = entry < 0 ? -1 : library.slotOfEntry(entry);
    if (slot >= 0)
        s.generalKind = ColumnCurveFit::FirstGeneralKind + slot;
    QCoreApplication::processEvents();
    return s;
}

Plot *plotOf(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.window || s.window->plot()->markPoints.size() < kRows || s.generalKind < 0) {
        state.SkipWithError("the Scatter plot was not made");
        return nullptr;
    }
    return s.window->plot();
}

int kindOf(FitCase c)
{
    switch (c) {
    case LinearCase: return FitKind::Linear;
    case PolynomialCase: return FitKind::Polynomial;
    default: return scene().generalKind;
    }
}

// The Y column's records: one of the case's kind, or none.
QVector<ColumnCurveFit> &records()
{
    return *sourceWindow()->worksheet()->columnFitResults(1);
}

void keepOnlyFit(int kind)
{
    records().clear();
    if (kind >= 0) {
        ColumnCurveFit fit(kind);
        fit.order = kPolynomialOrder;
        records().append(fit);
    }
}

const ColumnCurveFit *storedFit(int kind)
{
    for (const ColumnCurveFit &f : records())
        if (f.kind == kind && f.resultsStamp != 0)
            return &f;
    return nullptr;
}

// R's lm and nls on the same columns, with a 100-point prediction like the
// plot's curve.
constexpr const char *kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
con <- file(args[1], 'rb'); n <- as.integer(args[2])
x <- readBin(con, 'double', n, 8, endian = 'little'); y <- readBin(con, 'double', n, 8, endian = 'little')
close(con)
d <- data.frame(x = x, y = y); cx <- data.frame(x = seq(min(x), max(x), length.out = 100))
timed('lm', 3, function() { m <- lm(y ~ x, data = d); r <- cor(y, fitted(m)); predict(m, cx) })
timed('nls', 3, function() { m <- nls(y ~ a * (1 - exp(-b * x)) + c, data = d, start = c(a = 4, b = 0.3, c = 0.5))
  summary(m); predict(m, cx) })
timed('poly', 3, function() { m <- lm(y ~ poly(x, 5, raw = TRUE), data = d); summary(m); predict(m, cx) })
)";

double rMs(FitCase c)
{
    static const QHash<QString, double> times =
        rScriptTimes(kRScript, {QString::number(kRows)}, [](QDataStream &stream) {
            for (double v : columns().x)
                stream << v;
            for (double v : columns().y)
                stream << v;
        });
    return times.value(QLatin1String(c == LinearCase ? "lm" : c == PolynomialCase ? "poly" : "nls"));
}

// Mean seconds of this run's plain loops (linear residuals; general
// values, general residuals; polynomial values).
double g_loop[CaseCount][2] = {};
// Mean seconds of this run's kernels alone.
double g_kernel[CaseCount] = {};

// One untimed call first, so that every side is timed with its outputs'
// pages already in place; then the mean of the timed calls.
template <typename Body>
double timeEach(benchmark::State &state, Body &&body)
{
    body();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        body();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / double(state.iterations());
}

// The rebuild alone; the paint it asks for follows outside the time.
double timedRebuild(Plot &plot)
{
    QElapsedTimer clock;
    clock.start();
    emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    return seconds;
}

void BM_RebuildNoFit(benchmark::State &state)
{
    Plot *plot = plotOf(state);
    if (!plot)
        return;
    keepOnlyFit(-1);
    for (auto _ : state)
        state.SetIterationTime(timedRebuild(*plot));
}

// The points and request the plot's pass hands the kernel: rows with both
// cells valid, the curve over their x range on the linear axis.
const QVector<QPointF> &gathered()
{
    static const QVector<QPointF> points = [] {
        QVector<QPointF> out;
        const Worksheet &w = *sourceWindow()->worksheet();
        const DataColumnPtr xc = w.column(0), yc = w.column(1);
        out.reserve(kRows);
        for (int r = 0; r < w.rowCount(); ++r)
            if (xc->isValidValue(r) && yc->isValidValue(r))
                out.append(QPointF(xc->value(r), yc->value(r)));
        return out;
    }();
    return points;
}

// The case's kernel alone, once, on the gathered points with the request
// the rebuild makes; true when it failed.
std::function<bool()> kernelOf(Plot &plot, FitCase c)
{
    const QVector<QPointF> &data = gathered();
    if (c == LinearCase || c == PolynomialCase) {
        RegressionFitRequest request;
        request.curvePointCount = plot.settings.fitPointCount;
        request.curveStart = data.first().x();
        request.curveEnd = data.last().x();
        request.flags.setFlag(RegressionFitFlag::ShowRSquared, plot.settings.fitOptionShowsRSquared());
        const int kind = kindOf(c);
        return [&data, request, kind] {
            ColumnCurveFit fit(kind);
            fit.order = kPolynomialOrder;
            const bool failed = runRegressionFit(fit, data, request) != RegressionFitStatus::Computed;
            benchmark::DoNotOptimize(fit.coefficients.constData());
            return failed;
        };
    }
    static const QVector<FitPoint> points = [&data] {
        QVector<FitPoint> out;
        out.reserve(data.size());
        for (const QPointF &p : data)
            out.append(FitPoint(p.x(), p.y(), 1.0));
        return out;
    }();
    GeneralFitRequest request;
    request.curvePointCount = plot.settings.fitPointCount;
    request.curveStart = data.first().x();
    request.curveEnd = data.last().x();
    request.flags.setFlag(GeneralFitFlag::ShowRSquared, plot.settings.fitOptionShowsRSquared());
    const int kind = kindOf(GeneralCase);
    GeneralFit *entry = &plot.generalFits.entryOfSlot(kind - ColumnCurveFit::FirstGeneralKind);
    return [entry, kind, request] {
        ColumnCurveFit fit(kind);
        const bool failed = runGeneralFit(sourceWindow(), fit, *entry, points, request);
        benchmark::DoNotOptimize(fit.coefficients.constData());
        return failed;
    };
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Each round: the rebuild without the record and the kernel alone (neither
// timed as the iteration), then the rebuild with the fit.
void BM_Rebuild(benchmark::State &state, FitCase c)
{
    Plot *plot = plotOf(state);
    if (!plot)
        return;
    const int kind = kindOf(c);
    keepOnlyFit(kind);
    const std::function<bool()> kernel = kernelOf(*plot, c);
    std::vector<double> added, kernels;
    double withFit = 0;
    bool failed = false;
    for (auto _ : state) {
        const ColumnCurveFit record = records().first();
        records().clear();
        const double without = timedRebuild(*plot);
        QElapsedTimer clock;
        clock.start();
        failed = kernel() || failed;
        kernels.push_back(clock.nsecsElapsed() / 1e9);
        records().append(record);
        const double seconds = timedRebuild(*plot);
        state.SetIterationTime(seconds);
        withFit += seconds;
        added.push_back(seconds - without);
    }
    reportAgainstR(state, 1000 * withFit / double(state.iterations()), rMs(c));
    if (failed || !storedFit(kind)) {
        state.SkipWithError("the fit failed");
        return;
    }
    const double fit = median(added);
    state.counters["fitMs"] = 1000 * fit;
    state.counters["kernelMs"] = 1000 * median(kernels);
    state.counters["vsKernel"] = fit / median(kernels);
}

// The kernels alone, as information beside the rebuilds.
void BM_Kernel(benchmark::State &state, FitCase c)
{
    Plot *plot = plotOf(state);
    if (!plot)
        return;
    const std::function<bool()> kernel = kernelOf(*plot, c);
    bool failed = false;
    g_kernel[c] = timeEach(state, [&] { failed = kernel() || failed; });
    if (failed)
        state.SkipWithError("the fit failed");
    if (c == GeneralCase)
        state.counters["iterations"] = formulaCalculator()->registers[25];
}

void BM_LinearKernel(benchmark::State &state) { BM_Kernel(state, LinearCase); }
void BM_PolynomialKernel(benchmark::State &state) { BM_Kernel(state, PolynomialCase); }
void BM_Polynomial_RebuildWithFit(benchmark::State &state) { BM_Rebuild(state, PolynomialCase); }
void BM_GeneralKernel(benchmark::State &state) { BM_Kernel(state, GeneralCase); }
void BM_Linear_RebuildWithFit(benchmark::State &state) { BM_Rebuild(state, LinearCase); }
void BM_General_RebuildWithFit(benchmark::State &state) { BM_Rebuild(state, GeneralCase); }

void BM_R(benchmark::State &state, FitCase c)
{
    const double ms = rMs(c);
    for (auto _ : state) {
        if (ms <= 0) {
            state.SkipWithError("R's baseline was not measured");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void BM_R_lm(benchmark::State &state) { BM_R(state, LinearCase); }
void BM_R_nls(benchmark::State &state) { BM_R(state, GeneralCase); }
void BM_R_poly(benchmark::State &state) { BM_R(state, PolynomialCase); }

// Values at the rows ------------------------------------------------------

// Whether the plain loops may read the columns' arrays as doubles.
bool doubleColumns()
{
    const Worksheet &w = *sourceWindow()->worksheet();
    return dynamic_cast<const DoubleDataColumn *>(w.column(0).data())
        && dynamic_cast<const DoubleDataColumn *>(w.column(1).data());
}

// The outputs as computeFitValues shapes them: one value and one skip flag
// per row, the value set where both cells are valid. The fastest plain way:
// the columns' own arrays of doubles and status words, read directly.
template <typename Value>
void plainLoop(QVector<double> &values, QVector<quint8> &skip, Value &&value)
{
    const Worksheet &w = *sourceWindow()->worksheet();
    const DataColumnPtr xc = w.column(0), yc = w.column(1);
    const int n = w.rowCount();
    const double *xs = static_cast<const double *>(xc->constData());
    const double *ys = static_cast<const double *>(yc->constData());
    const qint16 *statusX = xc->statusWords().constData();
    const qint16 *statusY = yc->statusWords().constData();
    values.fill(0.0, n);
    skip.fill(1, n);
    double *out = values.data();
    quint8 *outSkip = skip.data();
    for (int r = 0; r < n; ++r) {
        if (!isUsableStatus(statusX[r]) || !isUsableStatus(statusY[r]))
            continue;
        out[r] = value(xs[r], ys[r]);
        outSkip[r] = 0;
    }
}

// The stored fit of the case, made by one recalculating rebuild when the
// column does not hold it yet.
const ColumnCurveFit *fitOf(benchmark::State &state, Plot &plot, FitCase c)
{
    if (!doubleColumns()) {
        state.SkipWithError("the columns do not hold doubles");
        return nullptr;
    }
    const int kind = kindOf(c);
    if (!storedFit(kind)) {
        keepOnlyFit(kind);
        emit plot.rebuildThePlot(0, PlotRebuildFlag::RecalcFits);
        QCoreApplication::processEvents();
    }
    const ColumnCurveFit *fit = storedFit(kind);
    if (!fit)
        state.SkipWithError("no fit stored");
    return fit;
}

void BM_LinearResidualsLoop(benchmark::State &state)
{
    Plot *plot = plotOf(state);
    const ColumnCurveFit *fit = plot ? fitOf(state, *plot, LinearCase) : nullptr;
    if (!fit)
        return;
    const double m0 = fit->coefficients.at(0), m1 = fit->coefficients.at(1);
    QVector<double> values;
    QVector<quint8> skip;
    g_loop[LinearCase][0] = timeEach(state, [&] {
        plainLoop(values, skip, [m0, m1](double x, double y) { return y - (m0 + m1 * x); });
        benchmark::DoNotOptimize(values.constData());
    });
}

void BM_PolynomialValuesLoop(benchmark::State &state)
{
    Plot *plot = plotOf(state);
    const ColumnCurveFit *fit = plot ? fitOf(state, *plot, PolynomialCase) : nullptr;
    if (!fit)
        return;
    const QVector<double> m = fit->coefficients.mid(0, kPolynomialOrder + 1);
    QVector<double> values;
    QVector<quint8> skip;
    g_loop[PolynomialCase][0] = timeEach(state, [&] {
        plainLoop(values, skip, [&m](double x, double) {
            double v = m.last();
            for (int k = kPolynomialOrder - 1; k >= 0; --k)
                v = v * x + m.at(k);
            return v;
        });
        benchmark::DoNotOptimize(values.constData());
    });
}

// The rise's compiled program run once per row, as a loop of one's own
// would run it: compiled and set up once, no abort check.
void BM_GeneralValuesLoop(benchmark::State &state, bool residuals)
{
    Plot *plot = plotOf(state);
    const ColumnCurveFit *fit = plot ? fitOf(state, *plot, GeneralCase) : nullptr;
    if (!fit)
        return;
    Calculator *calculator = formulaCalculator();
    QVector<double> values;
    QVector<quint8> skip;
    bool failed = false;
    g_loop[GeneralCase][residuals] = timeEach(state, [&] {
        CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
        if (compileGeneralFitEvaluator(sourceWindow(), *fit, plot->generalFits, program)) {
            failed = true;
            return;
        }
        CalculatorFitModel model(*calculator, sourceWindow(), program, QVector<int>(), nullptr);
        plainLoop(values, skip, [&](double x, double y) {
            double v = 0;
            failed = model.evaluate(x, v, nullptr) || failed;
            return residuals ? y - v : v;
        });
        benchmark::DoNotOptimize(values.constData());
    });
    if (failed)
        state.SkipWithError("the program failed");
}

void BM_GeneralValuesCppLoop(benchmark::State &state)
{
    Plot *plot = plotOf(state);
    const ColumnCurveFit *fit = plot ? fitOf(state, *plot, GeneralCase) : nullptr;
    if (!fit)
        return;
    const double a = fit->coefficients.at(0), b = fit->coefficients.at(1), c = fit->coefficients.at(2);
    QVector<double> values;
    QVector<quint8> skip;
    timeEach(state, [&] {
        plainLoop(values, skip, [=](double x, double) { return a * (1 - std::exp(-b * x)) + c; });
        benchmark::DoNotOptimize(values.constData());
    });
}

void BM_FitValues(benchmark::State &state, FitCase c, bool residuals)
{
    Plot *plot = plotOf(state);
    const ColumnCurveFit *fit = plot ? fitOf(state, *plot, c) : nullptr;
    if (!fit)
        return;
    FitDataRef ref;
    ref.dataWindowId = sourceWindow()->windowId();
    ref.xColumn = 0;
    ref.yColumn = 1;
    ref.lastRow = kRows - 1;
    QVector<double> values;
    QVector<quint8> skip;
    bool failed = false;
    const double seconds = timeEach(state, [&] {
        failed = computeFitValues(plot->settings, plot->dataSelection, plot->generalFits, 0, sourceWindow(), *fit,
                                  ref, values, skip, residuals)
            || failed;
        benchmark::DoNotOptimize(values.constData());
    });
    if (failed || values.size() != kRows) {
        state.SkipWithError("the values were not computed");
        return;
    }
    // The line's loop computes residuals and the polynomial's values; the
    // other side differs by one subtraction.
    const double loop = g_loop[c][c == GeneralCase && residuals];
    if (loop > 0)
        state.counters["vsLoop"] = seconds / loop;
    if (c == PolynomialCase && loop > 0 && g_kernel[c] > 0)
        state.counters["vsKernelAndLoop"] = seconds / (g_kernel[c] + loop);
    // A check of the outputs: the last row against the stored coefficients.
    const Columns &cols = columns();
    const double x = cols.x.back(), y = cols.y.back();
    const QVector<double> &m = fit->coefficients;
    double predicted = 0;
    if (c == LinearCase) {
        predicted = m.at(0) + m.at(1) * x;
    } else if (c == PolynomialCase) {
        for (int k = kPolynomialOrder; k >= 0; --k)
            predicted = predicted * x + m.at(k);
    } else {
        predicted = m.at(0) * (1 - std::exp(-m.at(1) * x)) + m.at(2);
    }
    const double expected = residuals ? y - predicted : predicted;
    if (std::fabs(values.last() - expected) > 1e-9 * (1 + std::fabs(expected)))
        state.SkipWithError("the last row's value is wrong");
}

void registerAll()
{
    auto add = [](const char *name, auto &&fn) {
        return benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    add("BM_R_lm", BM_R_lm)->Iterations(1);
    add("BM_RebuildNoFit", BM_RebuildNoFit)->Iterations(5);
    add("BM_LinearKernel", BM_LinearKernel)->Iterations(10);
    add("BM_Linear_RebuildWithFit", BM_Linear_RebuildWithFit)->Iterations(20);
    add("BM_R_nls", BM_R_nls)->Iterations(1);
    add("BM_GeneralKernel", BM_GeneralKernel)->Iterations(3);
    add("BM_General_RebuildWithFit", BM_General_RebuildWithFit)->Iterations(3);
    add("BM_R_poly", BM_R_poly)->Iterations(1);
    add("BM_PolynomialKernel", BM_PolynomialKernel)->Iterations(10);
    add("BM_Polynomial_RebuildWithFit", BM_Polynomial_RebuildWithFit)->Iterations(10);

    add("BM_LinearResidualsLoop", BM_LinearResidualsLoop)->Iterations(10);
    add("BM_LinearValues", [](benchmark::State &s) { BM_FitValues(s, LinearCase, false); })->Iterations(10);
    add("BM_LinearResiduals", [](benchmark::State &s) { BM_FitValues(s, LinearCase, true); })->Iterations(10);
    add("BM_GeneralValuesLoop", [](benchmark::State &s) { BM_GeneralValuesLoop(s, false); })->Iterations(3);
    add("BM_GeneralResidualsLoop", [](benchmark::State &s) { BM_GeneralValuesLoop(s, true); })->Iterations(3);
    add("BM_GeneralValuesCppLoop", BM_GeneralValuesCppLoop)->Iterations(10);
    add("BM_GeneralValues", [](benchmark::State &s) { BM_FitValues(s, GeneralCase, false); })->Iterations(3);
    add("BM_GeneralResiduals", [](benchmark::State &s) { BM_FitValues(s, GeneralCase, true); })->Iterations(3);
    add("BM_PolynomialValuesLoop", BM_PolynomialValuesLoop)->Iterations(10);
    add("BM_PolynomialValues", [](benchmark::State &s) { BM_FitValues(s, PolynomialCase, false); })->Iterations(10);
    add("BM_PolynomialResiduals", [](benchmark::State &s) { BM_FitValues(s, PolynomialCase, true); })->Iterations(10);
}

} // namespace

int main(int argc, char **argv)
{
    plotFirstTwoColumns();
    return runBenchmarksInProgram(argc, argv, registerAll);
}
