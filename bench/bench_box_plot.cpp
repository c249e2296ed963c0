// A Box plot of 1,000,000 normal values (fixed seed) in one column, and of
// 10 columns of 100,000: the plot widget's whole recalculation in mode 1
// with the program's steps, one paint into an 800 x 600 image and a PNG
// save, as the user waits for it. The baseline, in the same run, does the
// job by hand: copies the valid values, sorts them with std::sort, reads
// the five statistics and the outliers, paints the same boxes and marks
// with QPainter (the marks with the same symbol routine) and saves the same
// PNG. Target: the plot within 1.5x of the baseline. Counters: the peak
// memory (VmHWM) the plot's run adds to the process, beside the raw size
// of the columns (a double and a status word a row).

#include "BenchMain.h"
#include "BenchMemory.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/MarkerSymbols.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

namespace {

constexpr int TotalRows = 1000000;
const QRectF Target(0, 0, 800, 600);
constexpr int OutlierMarkType = 16;   // the plot's default mark
constexpr int MarkSize = 4;

int rowsOf(int columns)
{
    return TotalRows / columns;
}

// The million values, as one column or as ten.
DataWindow *sourceWindow(int columns)
{
    static QPointer<DataWindow> one, ten;
    QPointer<DataWindow> &w = columns == 1 ? one : ten;
    if (!w) {
        std::mt19937 random(83);
        std::normal_distribution<double> normal(50, 10);
        QVector<double> values(TotalRows);
        for (double &v : values)
            v = normal(random);
        const int rows = rowsOf(columns);
        w = bench::newApplicationDataWindow(columns, rows,
                                            [&values, rows](int r, int c) { return values[c * rows + r]; });
    }
    return w;
}

std::unique_ptr<Plot> boxPlot(int columns)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Box, nullptr);
    PlotDataSelectionEntry e(sourceWindow(columns)->windowId());
    for (int c = 0; c < columns; ++c)
        e.appendColumn(c);
    e.lastRow = rowsOf(columns) - 1;
    plot->dataSelection.entries.append(e);
    for (VariableSettings &v : plot->settings.variables)
        v.style.markerSize = MarkSize;
    return plot;
}

// The Y limits the plot settles on, so that the baseline maps the same.
std::pair<double, double> yLimitsOf(int columns)
{
    std::unique_ptr<Plot> plot = boxPlot(columns);
    PlotTypeSteps steps;
    PlotWidgetRebuildHost host(*plot);
    (void)recalculatePlot(host, steps, 1);
    const ALimits &y = plot->settings.axes.yAxis.limits;
    return {y.minimum, y.maximum};
}

struct HandBox
{
    // Lower end, upper end, median, Q3, Q1, as the plot holds them.
    std::array<double, 5> v{};
    QVector<double> outliers;
};

HandBox statisticsByHand(const AbstractDataColumn &c, int rows, QVector<double> &s)
{
    s.resize(0);
    for (int r = 0; r < rows; ++r)
        if (c.isValidValue(r))
            s.append(c.value(r));
    std::sort(s.begin(), s.end());
    HandBox b;
    const int n = s.size();
    if (n == 0)
        return b;
    const auto median = [&](int from, int count) {
        return count % 2 ? s[from + count / 2] : (s[from + count / 2 - 1] + s[from + count / 2]) / 2;
    };
    b.v[2] = median(0, n);
    const int half = (n + 1) / 2;
    b.v[4] = median(0, half);
    b.v[3] = median(n - half, half);
    const double spread = b.v[3] - b.v[4];
    const double low = b.v[4] - 1.5 * spread, high = b.v[3] + 1.5 * spread;
    b.v[0] = *std::lower_bound(s.cbegin(), s.cend(), low);
    b.v[1] = *(std::upper_bound(s.cbegin(), s.cend(), high) - 1);
    for (int r = 0; r < rows; ++r) {
        if (!c.isValidValue(r))
            continue;
        const double u = c.value(r);
        if (u < low || u > high)
            b.outliers.append(u);
    }
    return b;
}

void BM_Baseline_HandBoxes(benchmark::State &state)
{
    const int columns = int(state.range(0));
    const int rows = rowsOf(columns);
    const Worksheet &sheet = *sourceWindow(columns)->worksheet();
    const auto [ylo, yhi] = yLimitsOf(columns);
    const QRectF frame(160, 120, 480, 360);
    QVector<double> scratch;
    int marks = 0;
    for (auto _ : state) {
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        marks = 0;
        {
            QPainter p(&image);
            p.setClipRect(frame);
            p.setPen(QPen(Qt::black, 1));
            const double slot = frame.width() / columns;
            const auto y = [&](double v) { return frame.bottom() - (v - ylo) * frame.height() / (yhi - ylo); };
            for (int c = 0; c < columns; ++c) {
                const HandBox b = statisticsByHand(*sheet.column(c), rows, scratch);
                const double left = frame.left() + c * slot + slot / 10, right = left + slot * 0.8;
                const double centre = (left + right) / 2;
                const QRectF box(QPointF(left, y(b.v[3])), QPointF(right, y(b.v[4])));
                p.fillRect(box, QColor::fromHsv(40 * c, 160, 220));
                p.drawRect(box);
                p.drawLine(QPointF(left, y(b.v[2])), QPointF(right, y(b.v[2])));
                for (int end : {0, 1}) {
                    const double hinge = y(b.v[end == 0 ? 4 : 3]), tip = y(b.v[end]);
                    p.drawLine(QPointF(centre, hinge), QPointF(centre, tip));
                    p.drawLine(QPointF(centre - 6, tip), QPointF(centre + 6, tip));
                }
                for (double u : b.outliers) {
                    drawMarkerSymbol(p, OutlierMarkType, MarkSize, QPointF(centre, y(u)), 100, Qt::black,
                                     Qt::black, Qt::white, false);
                    ++marks;
                }
            }
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
    state.counters["outliers"] = marks;
}
BENCHMARK(BM_Baseline_HandBoxes)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_BoxPlotRebuildPaintAndSave(benchmark::State &state)
{
    const int columns = int(state.range(0));
    sourceWindow(columns);
    // Freed memory of the runs before goes back to the system, so that the
    // peak counts what this run needs.
    malloc_trim(0);
    if (!bench::resetPeakResident())
        state.SkipWithError("the peak resident size cannot be reset");
    const qint64 before = bench::statusKilobytes("VmRSS");
    std::unique_ptr<Plot> plot = boxPlot(columns);
    PlotTypeSteps steps;
    bench::timeRebuildPaintAndSave(state, *plot, steps, Target, 1);
    state.counters["outliers"] = plot->markPoints.size();
    state.counters["peakMB"] = (bench::statusKilobytes("VmHWM") - before) / 1024.0;
    state.counters["rawColumnsMB"] = double(TotalRows) * (sizeof(double) + sizeof(qint16)) / (1024 * 1024);
}
BENCHMARK(BM_BoxPlotRebuildPaintAndSave)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
