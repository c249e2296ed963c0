// A Probability plot of 1,000,000 normal values (fixed seed), every point
// marked and joined by a solid line, on the normal scale: the plot
// widget's whole recalculation in mode 1 with the program's steps, one
// paint into an 800 x 600 image and a PNG save, as the user waits for it.
// The baseline, in the same run, does the job by hand: it sorts the valid
// values with std::sort, computes the same positions with normalQuantile,
// maps them linearly into the image, draws the same line segments and the
// same marker with the same symbol routine with QPainter, and saves the
// same PNG. Target: the plot within 1.5x of the baseline. Beside it, the
// same loop in its quickest plain form (one polyline, the marker stamped
// from an image), and the sort and positions alone beside the
// recalculation.

#include "BenchMain.h"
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
#include "stats/NormalDistribution.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int MarkerType = 1;
constexpr int MarkerSize = 4;
const QRectF Target(0, 0, 800, 600);

DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        std::mt19937 random(86);
        std::normal_distribution<double> normal(50, 10);
        std::vector<double> values(Rows);
        for (double &v : values)
            v = normal(random);
        w = bench::newApplicationDataWindow(1, Rows, [&values](int r, int) { return values[size_t(r)]; });
    }
    return w;
}

std::unique_ptr<Plot> probabilityPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Probability, nullptr);
    plot->dataSelection.entries.append(bench::columnsEntry(*sourceWindow(), {0}, Rows - 1));
    VariableSettings &v = plot->settings.variables[0];
    v.xDropStyle = 8;
    v.yDropStyle = 8;
    VariableSettings::Style &st = v.style;
    st.markerType = MarkerType;
    st.markerSize = MarkerSize;
    st.markerMode = VariableSettings::AllMarkers;
    st.lineStyle = 0;
    st.lineColor = 7;
    st.fillColor = 7;
    plot->settings.generalOptions.probabilityScale = 1;
    return plot;
}

// The baselines' first steps: the valid values sorted, with the range of Y.
void sortedValues(std::vector<double> &values)
{
    const AbstractDataColumn &column = *sourceWindow()->worksheet()->column(0);
    values.clear();
    values.reserve(Rows);
    for (int r = 0; r < Rows; ++r)
        if (column.isValidValue(r))
            values.push_back(column.value(r));
    std::sort(values.begin(), values.end());
}

// The normal scale's limits for more than 5,500 values.
const double XLow = normalQuantile(1e-5);
const double XHigh = normalQuantile(1 - 1e-5);
const QRectF Frame(160, 120, 480, 360);

// Maps the sorted values and their positions into the frame and hands
// each point to draw.
template <class Draw>
void mapPoints(const std::vector<double> &values, Draw draw)
{
    const double ylo = values.front(), yhi = values.back();
    const double n = double(values.size());
    const double fx = Frame.width() / (XHigh - XLow), fy = Frame.height() / (yhi - ylo);
    for (size_t i = 0; i < values.size(); ++i) {
        const double q = normalQuantile((double(i) + 0.5) / n);
        draw(i, QPointF(Frame.left() + (q - XLow) * fx, Frame.bottom() - (values[i] - ylo) * fy));
    }
}

// The plain loop: a line segment and a marker symbol per point.
void BM_Baseline_SortMapDrawSave(benchmark::State &state)
{
    std::vector<double> values;
    for (auto _ : state) {
        sortedValues(values);
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        {
            bench::PlainMarkedLine line(image, Frame, MarkerType, MarkerSize);
            mapPoints(values, [&](size_t, const QPointF &at) { line.add(at); });
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_SortMapDrawSave)->Unit(benchmark::kMillisecond);

// The quickest plain form: the line as one polyline, the marker drawn once
// into a small image and stamped at every point.
void BM_Baseline_SortMapStampSave(benchmark::State &state)
{
    const QImage stamp = bench::blackMarkerStamp(MarkerType, MarkerSize);
    std::vector<double> values;
    QPolygonF line;
    for (auto _ : state) {
        sortedValues(values);
        line.resize(int(values.size()));
        mapPoints(values, [&](size_t i, const QPointF &at) { line[int(i)] = at; });
        const QImage image = bench::stampedPolyline(Target.size(), Frame, line, stamp);
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_SortMapStampSave)->Unit(benchmark::kMillisecond);

// The data work alone, beside the plot's recalculation: sort and positions.
void BM_Baseline_SortAndPositions(benchmark::State &state)
{
    std::vector<double> values;
    for (auto _ : state) {
        sortedValues(values);
        double sum = 0;
        mapPoints(values, [&](size_t, const QPointF &at) { sum += at.x() + at.y(); });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_SortAndPositions)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildPaintAndSave(benchmark::State &state)
{
    std::unique_ptr<Plot> plot = probabilityPlot();
    PlotTypeSteps steps;
    double rebuildMs = 0, paintMs = 0, saveMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PlotWidgetRebuildHost host(*plot);
        if (recalculatePlot(host, steps, 1))
            state.SkipWithError("recalculation failed");
        rebuildMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        const QImage image = bench::paintPlot(*plot, Target);
        paintMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(bench::savePng(image).size());
        saveMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["rebuildMs"] = benchmark::Counter(rebuildMs, benchmark::Counter::kAvgIterations);
    state.counters["paintMs"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    state.counters["saveMs"] = benchmark::Counter(saveMs, benchmark::Counter::kAvgIterations);
    state.counters["markPoints"] = plot->markPoints.size();
    state.counters["displayListMB"] = plot->displayList.bytes().size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlotRebuildPaintAndSave)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
