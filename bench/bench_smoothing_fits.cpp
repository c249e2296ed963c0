// The curves drawn through the data. The weighted fit (f 0.666, two
// robustness passes, delta 1 % of the x range) of 10,000, 100,000 and
// 1,000,000 evenly spread points and of 100,000 log-normally spread points,
// as a plot's fit run makes it: the points gathered from the valid cells of
// a data window's columns, put in x order, then the fit, polling for the
// user's abort through the application. Beside it R's lowess on the same
// data in the same run (timed inside R, so R's start-up is not counted;
// lowess orders the points too). And the smooth curve of 1,000,000 grid
// points with a window of 500 beside a plain loop computing the same two
// exponentially weighted passes over the interpolant's values.
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "BenchSheets.h"
#include "data/ColumnCurveFit.h"
#include "datawindow/DataWindow.h"
#include "fit/CurveFromPoints.h"
#include "fit/FitKinds.h"
#include "fit/RegressionCurve.h"
#include "fit/StinemanInterpolation.h"
#include "fit/WeightedSmooth.h"
#include "fit/WeightedSmoothSettings.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

enum Data { Even10k, Even100k, Even1M, LogNormal100k, DataCount };
const int kRows[DataCount] = {10000, 100000, 1000000, 100000};

struct Sheet
{
    // Never deleted: it would outlive the application object.
    DataWindow *window = nullptr;
    // In row order, as the window holds them.
    std::vector<double> x, y;
};

const Sheet &sheet(int data)
{
    static Sheet sheets[DataCount];
    Sheet &s = sheets[data];
    if (s.window)
        return s;
    const int n = kRows[data];
    std::mt19937_64 rng(94 + data);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> row(0, n - 1);
    for (int r = 0; r < n; ++r) {
        const double x = data == LogNormal100k ? std::exp(normal(rng)) : 10.0 * r / n;
        s.x.push_back(x);
        s.y.push_back(std::sin(x) + 0.02 * x * x + 0.3 * normal(rng));
    }
    // Rows not in x order, and a few outliers.
    for (int r = 0; r < n; r += 7) {
        const size_t other = size_t(row(rng));
        std::swap(s.x[size_t(r)], s.x[other]);
        std::swap(s.y[size_t(r)], s.y[other]);
    }
    for (int r = 0; r < n; r += 97)
        s.y[size_t(r)] += 8.0;
    s.window = bench::newFilledDataWindow(2, n, [&s](int r, int c) { return (c == 0 ? s.x : s.y)[size_t(r)]; });
    return s;
}

WeightedSmoothSettings fitSettings()
{
    WeightedSmoothSettings settings;
    settings.smoothingFactor = 0.666;
    settings.robustnessIterations = 2;
    settings.deltaFraction = 0.01;
    return settings;
}

void BM_WeightedFit(benchmark::State &state)
{
    const int data = int(state.range(0));
    const Worksheet &w = *sheet(data).window->worksheet();
    const int n = w.rowCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::vector<double> x, y, fitted, residuals;
    for (auto _ : state) {
        const DataColumnPtr xc = w.column(0), yc = w.column(1);
        x.clear();
        y.clear();
        for (int r = 0; r < n; ++r) {
            if (xc->isValidValue(r) && yc->isValidValue(r)) {
                x.push_back(xc->value(r));
                y.push_back(yc->value(r));
            }
        }
        const int m = int(x.size());
        order.resize(size_t(m));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&x](int a, int b) { return x[size_t(a)] < x[size_t(b)]; });
        std::vector<double> sx(static_cast<size_t>(m)), sy(static_cast<size_t>(m));
        for (int i = 0; i < m; ++i) {
            sx[size_t(i)] = x[size_t(order[size_t(i)])];
            sy[size_t(i)] = y[size_t(order[size_t(i)])];
        }
        fitted.resize(size_t(m));
        residuals.resize(size_t(m));
        if (weightedSmooth(sx.data(), sy.data(), m, fitted.data(), residuals.data(), fitSettings()))
            state.SkipWithError("the fit was aborted");
        benchmark::DoNotOptimize(fitted.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// R's lowess timings, measured once per run: milliseconds by name
// ("lowess<data>"), empty when Rscript is missing or fails. The data sets
// follow one another on the stream, x then y, their sizes in the arguments.
constexpr const char *kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
con <- file(args[1], 'rb')
for (k in seq_along(args[-1])) {
  n <- as.integer(args[k + 1])
  x <- readBin(con, 'double', n, 8, endian = 'little'); y <- readBin(con, 'double', n, 8, endian = 'little')
  timed(paste0('lowess', k - 1), 3, function() lowess(x, y, f = 0.666, iter = 2, delta = 0.01 * diff(range(x))))
}
close(con)
)";

const QHash<QString, double> &rTimes()
{
    static const QHash<QString, double> times = [] {
        QStringList sizes;
        for (int data = 0; data < DataCount; ++data)
            sizes << QString::number(kRows[data]);
        return rScriptTimes(kRScript, sizes, [](QDataStream &stream) {
            for (int data = 0; data < DataCount; ++data) {
                const Sheet &s = sheet(data);
                for (const std::vector<double> *v : {&s.x, &s.y})
                    for (double d : *v)
                        stream << d;
            }
        });
    }();
    return times;
}

void BM_R_lowess(benchmark::State &state)
{
    const int data = int(state.range(0));
    const double ms = rTimes().value(QStringLiteral("lowess%1").arg(data));
    for (auto _ : state) {
        if (ms <= 0) {
            state.SkipWithError("R's lowess baseline was not measured");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    state.SetItemsProcessed(state.iterations() * kRows[data]);
}

constexpr int kCurvePoints = 1000000;
constexpr int kWindow = 500;

// A thousand scattered points for the smooth curve.
struct CurveData
{
    std::vector<double> x, y, slopes;
};

const CurveData &curveData()
{
    static const CurveData d = [] {
        CurveData out;
        std::mt19937_64 rng(2026);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double x = 0.0;
        for (int i = 0; i < 1000; ++i) {
            x += 0.1 + unit(rng);
            out.x.push_back(x);
            out.y.push_back(std::sin(x / 20.0) * 5.0 + unit(rng));
        }
        out.slopes.resize(out.x.size());
        stinemanSlopes(out.x.data(), out.y.data(), int(out.x.size()), out.slopes.data());
        return out;
    }();
    return d;
}

void BM_SmoothCurve(benchmark::State &state)
{
    const CurveData &d = curveData();
    ColumnCurveFit fit(FitKind::Smooth);
    for (auto _ : state) {
        fit.resultsStamp = kCurvePoints;
        computeCurveFromPoints(fit, CurveScale::Linear, d.x.data(), d.y.data(), d.slopes.data(), int(d.x.size()),
                               kWindow);
        benchmark::DoNotOptimize(fit.resultY.constData());
    }
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
}

// The interpolant's values on the same grid, the part of the smooth curve
// before its passes.
void BM_InterpolateCurve(benchmark::State &state)
{
    const CurveData &d = curveData();
    ColumnCurveFit fit(FitKind::Interpolate);
    for (auto _ : state) {
        fit.resultsStamp = kCurvePoints;
        computeCurveFromPoints(fit, CurveScale::Linear, d.x.data(), d.y.data(), d.slopes.data(), int(d.x.size()), 1);
        benchmark::DoNotOptimize(fit.resultY.constData());
    }
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
}

// The two passes alone, over the interpolant's values computed once: for
// every point the sums of q^k times the values k steps back and ahead.
void BM_PlainSmoothPasses(benchmark::State &state)
{
    const CurveData &d = curveData();
    ColumnCurveFit interpolate(FitKind::Interpolate);
    interpolate.resultsStamp = kCurvePoints;
    computeCurveFromPoints(interpolate, CurveScale::Linear, d.x.data(), d.y.data(), d.slopes.data(),
                           int(d.x.size()), 1);
    const double *v = interpolate.resultY.constData();
    const int count = kCurvePoints;
    std::vector<double> out(static_cast<size_t>(count)), power(kWindow + 1);
    const double q = std::pow(10.0, -1.0 / kWindow);
    power[0] = 1.0;
    for (int k = 1; k <= kWindow; ++k)
        power[size_t(k)] = power[size_t(k - 1)] * q;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const int m = i < kWindow ? i + 1 : i >= count - kWindow ? count - i : kWindow;
            double forward = 0.0, backward = 0.0;
            for (int k = 0; k < m; ++k) {
                forward += power[size_t(k)] * v[i - k];
                backward += power[size_t(k)] * v[i + k];
            }
            const double norm = 2.0 * (1.0 - power[size_t(m)]) / (1.0 - q);
            out[size_t(i)] = forward / norm + backward / norm;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
}

void dataSets(benchmark::internal::Benchmark *b)
{
    b->ArgName("data");
    for (int data = 0; data < DataCount; ++data)
        b->Arg(data);
}

BENCHMARK(BM_WeightedFit)->Apply(dataSets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R_lowess)->Apply(dataSets)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpolateCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSmoothPasses)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
