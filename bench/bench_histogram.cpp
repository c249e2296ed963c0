// A Histogram of 1,000,000 uniform values (fixed seed), of one column and
// of five: the plot widget's whole recalculation in mode 1 with the
// program's steps, one paint into an 800 x 600 image and a PNG save, as
// the user waits for it. The baseline, in the same run, finds the extent,
// bins the same values into the same bins, paints the same stacked bars
// with QPainter and saves the same PNG, all by hand. Target: the plot
// within 2x of the baseline. The binning alone is timed beside the
// baseline's binning loop alone.

#include "BenchMain.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/HistogramBinning.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 1000000;
constexpr int MaxColumns = 5;
const QRectF Target(0, 0, 800, 600);

DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        std::mt19937 random(85);
        std::uniform_real_distribution<double> uniform(0, 100);
        QVector<double> values(Rows * MaxColumns);
        for (double &v : values)
            v = uniform(random);
        w = bench::newApplicationDataWindow(MaxColumns, Rows,
                                            [&values](int r, int c) { return values[c * Rows + r]; });
    }
    return w;
}

std::unique_ptr<Plot> histogramPlot(int columns)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Histogram, nullptr);
    PlotDataSelectionEntry e(sourceWindow()->windowId());
    for (int c = 0; c < columns; ++c)
        e.appendColumn(c);
    e.lastRow = Rows - 1;
    plot->dataSelection.entries.append(e);
    return plot;
}

// The bins the plot settled on, so that the baseline counts the same.
struct Bins
{
    double min = 0, max = 1;
    int count = 1;
};

Bins binsOf(int columns)
{
    std::unique_ptr<Plot> plot = histogramPlot(columns);
    PlotTypeSteps steps;
    PlotWidgetRebuildHost host(*plot);
    (void)recalculatePlot(host, steps, 1);
    const ALimits &x = plot->settings.axes.xAxis.limits;
    return {x.minimum, x.maximum, plot->settings.generalOptions.binsInUse};
}

// The baseline's counting: one pass per column over the valid values.
void countByHand(int columns, const Bins &b, QVector<QVector<int>> &counts, double &lo, double &hi)
{
    const Worksheet &sheet = *sourceWindow()->worksheet();
    lo = PlotRebuildWork::Huge;
    hi = -PlotRebuildWork::Huge;
    for (int c = 0; c < columns; ++c) {
        double a, z;
        sheet.column(c)->minMax(0, Rows, a, z, false);
        lo = std::min(lo, a);
        hi = std::max(hi, z);
    }
    const double width = (b.max - b.min) / b.count;
    for (int c = 0; c < columns; ++c) {
        const AbstractDataColumn &col = *sheet.column(c);
        QVector<int> &k = counts[c];
        k.fill(0, b.count + 1);
        for (int r = 0; r < Rows; ++r) {
            if (!col.isValidValue(r))
                continue;
            const double v = col.value(r);
            if (v >= b.min && v < b.max)
                ++k[std::min(int((v - b.min) / width + 1e-12), b.count - 1)];
        }
    }
}

void BM_Baseline_HandHistogram(benchmark::State &state)
{
    const int columns = int(state.range(0));
    const Bins b = binsOf(columns);
    const QRectF frame(160, 120, 480, 360);
    QVector<QVector<int>> counts(columns);
    for (auto _ : state) {
        double lo, hi;
        countByHand(columns, b, counts, lo, hi);
        benchmark::DoNotOptimize(lo + hi);
        int largest = 1;
        for (int m = 0; m < b.count; ++m) {
            int s = 0;
            for (int c = 0; c < columns; ++c)
                s += counts[c][m];
            largest = std::max(largest, s);
        }
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setClipRect(frame);
            p.setPen(QPen(Qt::black, 1));
            for (int m = 0; m < b.count; ++m) {
                const double x0 = frame.left() + m * frame.width() / b.count;
                const double x1 = frame.left() + (m + 1) * frame.width() / b.count;
                double base = frame.bottom();
                for (int c = columns - 1; c >= 0; --c) {
                    const double top = base - counts[c][m] * frame.height() / largest;
                    const QRectF bar(QPointF(x0, top), QPointF(x1, base));
                    p.fillRect(bar, QColor::fromHsv(40 * c, 160, 220));
                    p.drawRect(bar);
                    base = top;
                }
            }
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
    state.counters["bins"] = b.count;
}
BENCHMARK(BM_Baseline_HandHistogram)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildPaintAndSave(benchmark::State &state)
{
    std::unique_ptr<Plot> plot = histogramPlot(int(state.range(0)));
    PlotTypeSteps steps;
    bench::timeRebuildPaintAndSave(state, *plot, steps, Target, 1);
    state.counters["bins"] = plot->settings.generalOptions.binsInUse;
}
BENCHMARK(BM_PlotRebuildPaintAndSave)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Baseline_BinningLoop(benchmark::State &state)
{
    const int columns = int(state.range(0));
    const Bins b = binsOf(columns);
    QVector<QVector<int>> counts(columns);
    for (auto _ : state) {
        double lo, hi;
        countByHand(columns, b, counts, lo, hi);
        benchmark::DoNotOptimize(counts[0].constData());
    }
}
BENCHMARK(BM_Baseline_BinningLoop)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_HistogramBinning(benchmark::State &state)
{
    const int columns = int(state.range(0));
    const Bins b = binsOf(columns);
    std::unique_ptr<Plot> plot = histogramPlot(columns);
    plot->settings.generalOptions.optionWord = GeneralPlotOptions::FixedBinCount;
    plot->settings.generalOptions.numberOfBins = qint16(b.count);
    PlotRebuildWork work(1);
    for (int c = 0; c < columns; ++c)
        work.rowCounts[0][c] = Rows;
    for (auto _ : state) {
        const HistogramBinning::Result r = HistogramBinning::bin(plot->settings, plot->dataSelection,
                                                                 work.rowCounts, b.min, b.max, b.count,
                                                                 work.binCounts);
        benchmark::DoNotOptimize(r.largestCount);
    }
}
BENCHMARK(BM_HistogramBinning)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
