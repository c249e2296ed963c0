// Regression fits of a million points: a line, an order-9 polynomial and a
// power fit, each with R and a 100-point curve. *Fit: as a plot's fit run
// makes them, the points gathered from the valid cells of a data window's
// columns, then the kernel, R and the curve. *Kernel: the same on points
// gathered once. Beside them, the same fits by R's lm in the same run (with
// cor(y, fitted) and a 100-point prediction; timed inside R, so R's
// start-up is not counted), and plain loops over the gathered points: two
// passes for the line's slope, intercept and R, two for the power fit's
// (logarithms taken once, R of the logarithms), and one pass of normal
// equations for the order-9 polynomial (fast, and without the digits of
// the fit's QR).
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "BenchSheets.h"
#include "data/ColumnCurveFit.h"
#include "datawindow/DataWindow.h"
#include "fit/FitKinds.h"
#include "fit/LinearSolver.h"
#include "fit/RegressionFitRun.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// Generates one synthetic sheet on first use and times the same three fits over it along several
// paths. The sheet fills a data window, from whose worksheet gather() makes point lists: the
// window benchmarks gather anew in each iteration, while the kernel and plain ones share lists
// cached by gathered(). R receives the raw vectors instead, and its times are only looked up and
// handed to the benchmark library. Rows are generated in ascending x and gathering keeps their
// order; the plain loops rely on this when they take the first and last points as the ends of the
// x range.
constexpr int kRows = 1000000;
constexpr int kCurvePoints = 100;
// The values serve as worksheet column numbers, as positions in the array that fills the window
// and as slots of the cache in gathered(), so a new column also needs its vector at the matching
// position in sheet().
enum Column { XColumn, LineColumn, PolynomialColumn, PowerColumn, ColumnCount };

struct Sheet
{
    // Never deleted: it would outlive the application object.
    DataWindow *window = nullptr;
    // One value per row in each vector. They fill the window and are also streamed to R, so both
    // work on the same numbers.
    std::vector<double> x, line, polynomial, power;
};

const Sheet &sheet()
{
    // Built on the first call and then shared. The benchmarks reach it before their timing loops,
    // so generating the million rows is not on the clock.
    static const Sheet s = [] {
        Sheet out;
        // The fixed seed makes the data repeatable. The three noise draws of a row come from this
        // one generator in turn, so adding or moving a draw changes the values that follow.
        std::mt19937_64 rng(2026);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int r = 0; r < kRows; ++r) {
            // Years and days: x far from 0 against its spread.
            const double x = 1990.0 + r * 3e-5;
            // Brings the years to about -1 to 1, which keeps the powers of t small: row 0 gives
            // (1990 - 2005) / 15 = -1 and row 500,000 gives 0.
            const double t = (x - 2005.0) / 15.0;
            out.x.push_back(x);
            out.line.push_back(2.0 + 0.5 * x + noise(rng));
            out.polynomial.push_back(
                380 + t * (25 + t * (3 + t * (-0.5 + t * (0.2 + t * t * t * t * 0.01)))) + 0.3 * noise(rng));
            // The noise is a factor of about 1 % and x - 1989 starts at 1, so the values start
            // near 3 and stay positive, as the logarithms of the power fit require.
            out.power.push_back(3.0 * std::pow(x - 1989.0, 1.7) * (1.0 + 0.01 * noise(rng)));
        }
        const std::vector<double> *columns[ColumnCount] = {&out.x, &out.line, &out.polynomial, &out.power};
        out.window = bench::newFilledDataWindow(ColumnCount, kRows,
                                                [&columns](int r, int c) { return (*columns[c])[size_t(r)]; });
        return out;
    }();
    return s;
}

// The plot's gathering: rows where both X and Y are valid.
QVector<QPointF> gather(const Worksheet &w, int yColumn)
{
    const DataColumnPtr xc = w.column(XColumn), yc = w.column(yColumn);
    QVector<QPointF> points;
    points.reserve(w.rowCount());
    for (int r = 0; r < w.rowCount(); ++r) {
        // A row lacking either value is dropped whole, which keeps x and y paired; the list can
        // then be shorter than the sheet.
        if (xc->isValidValue(r) && yc->isValidValue(r))
            points.append(QPointF(xc->value(r), yc->value(r)));
    }
    return points;
}

// The kernel, R and the curve over the points' x range.
void fitPoints(benchmark::State &state, int kind, const QVector<QPointF> &points)
{
    // The first point is read unconditionally, so the list must not be empty. The range is
    // searched for, not taken from the ends, and the search is part of the measured time.
    double lo = points.at(0).x(), hi = lo;
    for (const QPointF &p : points) {
        lo = std::min(lo, p.x());
        hi = std::max(hi, p.x());
    }
    // A new fit object for each call, so no coefficients or curve carry over from the iteration
    // before.
    ColumnCurveFit fit(kind);
    fit.order = 9;
    RegressionFitRequest request;
    request.curvePointCount = kCurvePoints;
    request.curveStart = lo;
    request.curveEnd = hi;
    if (runRegressionFit(fit, points, request) != RegressionFitStatus::Computed)
        state.SkipWithError("the fit failed");
    benchmark::DoNotOptimize(fit.coefficients.constData());
}

// Gathers inside the loop, so reading the cells is timed with the fit; the difference from
// runKernel() is the cost of gathering.
void runFit(benchmark::State &state, int kind, int yColumn)
{
    const Worksheet &w = *sheet().window->worksheet();
    for (auto _ : state)
        fitPoints(state, kind, gather(w, yColumn));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Gathers a column's points on first request and returns the same list afterwards. An empty slot
// means not gathered yet. The reference stays valid because the array is static.
const QVector<QPointF> &gathered(int yColumn)
{
    static QVector<QPointF> points[ColumnCount];
    if (points[yColumn].isEmpty())
        points[yColumn] = gather(*sheet().window->worksheet(), yColumn);
    return points[yColumn];
}

// Fetches the points before the loop, which leaves only fitPoints() on the clock.
void runKernel(benchmark::State &state, int kind, int yColumn)
{
    const QVector<QPointF> &points = gathered(yColumn);
    for (auto _ : state)
        fitPoints(state, kind, points);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_LineFit(benchmark::State &state) { runFit(state, FitKind::Linear, LineColumn); }
void BM_Polynomial9Fit(benchmark::State &state) { runFit(state, FitKind::Polynomial, PolynomialColumn); }
void BM_PowerFit(benchmark::State &state) { runFit(state, FitKind::Power, PowerColumn); }
void BM_LineKernel(benchmark::State &state) { runKernel(state, FitKind::Linear, LineColumn); }
void BM_Polynomial9Kernel(benchmark::State &state) { runKernel(state, FitKind::Polynomial, PolynomialColumn); }
void BM_PowerKernel(benchmark::State &state) { runKernel(state, FitKind::Power, PowerColumn); }

void BM_PlainTwoPassLine(benchmark::State &state)
{
    const QVector<QPointF> &points = gathered(LineColumn);
    const QPointF *p = points.constData();
    const int n = points.size();
    for (auto _ : state) {
        double sx = 0, sy = 0;
        for (int i = 0; i < n; ++i) {
            sx += p[i].x();
            sy += p[i].y();
        }
        const double mx = sx / n, my = sy / n;
        // Sums of deviations from the means, hence the second pass. With x near 2005 the raw
        // squares would add up to about 4e12, while the centred ones come to about 7.5e7, so
        // subtracting large sums afterwards would cost digits.
        double sxx = 0, sxy = 0, syy = 0;
        for (int i = 0; i < n; ++i) {
            const double dx = p[i].x() - mx, dy = p[i].y() - my;
            sxx += dx * dx;
            sxy += dx * dy;
            syy += dy * dy;
        }
        // The slope is sxy / sxx, and the intercept makes the line pass through the point of
        // means. The curve below divides by kCurvePoints - 1, so i = 0 falls on the first x and i
        // = 99 on the last.
        const double m1 = sxy / sxx, m0 = my - m1 * mx, r = sxy / std::sqrt(sxx * syy);
        double curve[kCurvePoints];
        for (int i = 0; i < kCurvePoints; ++i)
            curve[i] = m0 + m1 * (p[0].x() + i * (p[n - 1].x() - p[0].x()) / (kCurvePoints - 1));
        // Marks the results as used; otherwise the compiler could drop the arithmetic behind them.
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainTwoPassPower(benchmark::State &state)
{
    const QVector<QPointF> &points = gathered(PowerColumn);
    const QPointF *p = points.constData();
    const int n = points.size();
    // Allocated once outside the loop, so only filling them is timed. They hold the logarithms
    // from the first pass for use in the second.
    std::vector<double> u(static_cast<size_t>(n)), v(static_cast<size_t>(n));
    for (auto _ : state) {
        double su = 0, sv = 0;
        for (int i = 0; i < n; ++i) {
            u[size_t(i)] = std::log(p[i].x());
            v[size_t(i)] = std::log(p[i].y());
            su += u[size_t(i)];
            sv += v[size_t(i)];
        }
        const double mu = su / n, mv = sv / n;
        double suu = 0, suv = 0, svv = 0;
        for (int i = 0; i < n; ++i) {
            const double du = u[size_t(i)] - mu, dv = v[size_t(i)] - mv;
            suu += du * du;
            suv += du * dv;
            svv += dv * dv;
        }
        const double m1 = suv / suu, m0 = std::exp(mv - m1 * mu), r = suv / std::sqrt(suu * svv);
        double curve[kCurvePoints];
        for (int i = 0; i < kCurvePoints; ++i)
            curve[i] = m0 * std::pow(p[0].x() + i * (p[n - 1].x() - p[0].x()) / (kCurvePoints - 1), m1);
        benchmark::DoNotOptimize(curve);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainNormalEquations9(benchmark::State &state)
{
    const QVector<QPointF> &points = gathered(PolynomialColumn);
    const QPointF *p = points.constData();
    const int n = points.size();
    // An order-9 polynomial has ten coefficients, the constant included.
    constexpr int c = 10;
    for (auto _ : state) {
        // Maps x to -1..1 before taking powers. Unscaled, the 18th power of 2005 would be near
        // 1e59 beside a count of 1e6 in the same matrix.
        const double center = 0.5 * (p[0].x() + p[n - 1].x()), half = 0.5 * (p[n - 1].x() - p[0].x());
        // The matrix needs the sums of t^0 to t^18, hence 2 * 10 - 1 = 19 entries; the right side
        // needs only the sums of t^k * y for k up to 9.
        double power[2 * c - 1] = {}, moment[c] = {};
        for (int i = 0; i < n; ++i) {
            const double t = (p[i].x() - center) / half;
            double tk = 1;
            for (int k = 0; k < 2 * c - 1; ++k) {
                power[k] += tk;
                if (k < c)
                    moment[k] += tk * p[i].y();
                tk *= t;
            }
        }
        // Entry (r, k) is the sum of t^(r + k), so the 100 entries come from the 19 sums; the
        // last, (9, 9), uses power[18].
        double a[c * c];
        for (int r = 0; r < c; ++r)
            for (int k = 0; k < c; ++k)
                a[r * c + k] = power[r + k];
        LinearSolver solver;
        // Stays zero if decompose() returns nonzero, since solve() is then not called. The
        // coefficients belong to powers of t, not of x.
        double x[c] = {};
        if (!solver.decompose(a, c))
            solver.solve(x, moment, c);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// R's timings of the three fits, measured once per run: milliseconds by
// name, empty when Rscript is missing or fails.
constexpr const char *kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
con <- file(args[1], 'rb'); n <- as.integer(args[2])
x <- readBin(con, 'double', n, 8, endian = 'little'); yl <- readBin(con, 'double', n, 8, endian = 'little')
yp <- readBin(con, 'double', n, 8, endian = 'little'); yw <- readBin(con, 'double', n, 8, endian = 'little')
close(con); cx <- seq(min(x), max(x), length.out = as.integer(args[3]))
timed('line', 3, function() { m <- lm(yl ~ x); r <- cor(yl, fitted(m)); predict(m, data.frame(x = cx)) })
timed('poly9', 3, function() { m <- lm(yp ~ poly(x, 9)); r <- cor(yp, fitted(m)); predict(m, data.frame(x = cx)) })
timed('power', 3, function() { m <- lm(log(yw) ~ log(x)); m0 <- exp(coef(m)[[1]]); m1 <- coef(m)[[2]];
  r <- cor(yw, m0 * x^m1); m0 * cx^m1 })
)";

const QHash<QString, double> &rTimes()
{
    // The static makes the R script run once for all three baselines. The two strings are read
    // there as args[2] and args[3], after the data file's name.
    static const QHash<QString, double> times =
        rScriptTimes(kRScript, {QString::number(kRows), QString::number(kCurvePoints)}, [](QDataStream &stream) {
            // The vectors must be written in the order in which the script's readBin calls take
            // them: x, line, polynomial, power.
            const Sheet &s = sheet();
            for (const std::vector<double> *v : {&s.x, &s.line, &s.polynomial, &s.power})
                for (double d : *v)
                    stream << d;
        });
    return times;
}

void reportR(benchmark::State &state, const char *name)
{
    // A name absent from the table yields 0, which the test in the loop treats as not measured.
    // The name must match one given to timed() in the script.
    const double ms = rTimes().value(QString::fromLatin1(name));
    for (auto _ : state) {
        if (ms <= 0) {
            state.SkipWithError("R's lm baseline was not measured");
            break;
        }
        // The library expects seconds, so 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_R_lm_Line(benchmark::State &state) { reportR(state, "line"); }
void BM_R_lm_Polynomial9(benchmark::State &state) { reportR(state, "poly9"); }
void BM_R_lm_Power(benchmark::State &state) { reportR(state, "power"); }

BENCHMARK(BM_PlainTwoPassLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineFit)->Unit(benchmark::kMillisecond);
// Manual time makes the library report R's figure instead of the loop's own duration. One
// iteration is enough, as each would report the same stored number.
BENCHMARK(BM_R_lm_Line)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNormalEquations9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polynomial9Kernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polynomial9Fit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R_lm_Polynomial9)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTwoPassPower)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerKernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_R_lm_Power)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
