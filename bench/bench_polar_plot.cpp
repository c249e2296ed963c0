// A Polar plot of 1,000,000 (angle, radius) pairs, a rose winding a
// thousand times about the centre, every point marked and joined by a
// solid line cut at the circle of the frame: the plot widget's whole
// recalculation in mode 1 with the program's steps, one paint into an 800
// x 600 image and a PNG save, as the user waits for it. The baseline, in
// the same run, does the job by hand: it reads the valid pairs, turns them
// into points about the centre of a square frame with cos and sin, draws
// the same line segments and the same marker with the same symbol routine
// with QPainter, and saves the same PNG. Every point lies inside the
// circle, so the baselines clip to the frame rectangle, which gives the
// same pixels. Beside it, the same loop in its quickest plain form (one
// polyline, the marker stamped from an image), and the mapping alone
// beside the recalculation.

#include "BenchMain.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotTypeSteps.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int MarkerType = 1;
constexpr int MarkerSize = 4;
const QRectF Target(0, 0, 800, 600);
const QRectF Frame(200, 80, 440, 440);

DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w)
        w = bench::newApplicationDataWindow(2, Rows, [](int r, int c) {
            return c == 0 ? r * 0.36 : 50 + 40 * std::sin(r * 0.0007);
        });
    return w;
}

std::unique_ptr<Plot> polarPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Polar, nullptr);
    plot->dataSelection.entries.append(bench::columnsEntry(*sourceWindow(), {0, 1}, Rows - 1));
    GeneralPlotOptions &g = plot->settings.generalOptions;
    g.polarDataType = GeneralPlotOptions::RadiusAnglePolarData;
    g.polarGridType = GeneralPlotOptions::CircularPolarGrid;
    VariableSettings::Style &st = plot->settings.variables[0].style;
    st.markerType = MarkerType;
    st.markerSize = MarkerSize;
    st.markerMode = VariableSettings::AllMarkers;
    st.lineStyle = 0;
    st.lineColor = 7;
    st.fillColor = 7;
    return plot;
}

// Reads the valid pairs, places each about the frame centre from the
// smallest radius out, and hands the points to draw.
template <class Draw>
void mapPoints(Draw draw)
{
    const Worksheet &sheet = *sourceWindow()->worksheet();
    const AbstractDataColumn &angle = *sheet.column(0), &radius = *sheet.column(1);
    double lo = 1e308, hi = -1e308;
    for (int r = 0; r < Rows; ++r)
        if (radius.isValidValue(r)) {
            lo = std::min(lo, radius.value(r));
            hi = std::max(hi, radius.value(r));
        }
    const double f = Frame.width() / (2 * (hi - lo));
    const QPointF c = Frame.center();
    int i = 0;
    for (int r = 0; r < Rows; ++r) {
        if (!angle.isValidValue(r) || !radius.isValidValue(r))
            continue;
        const double a = angle.value(r) * (M_PI / 180), d = (radius.value(r) - lo) * f;
        draw(i++, QPointF(c.x() + d * std::cos(a), c.y() - d * std::sin(a)));
    }
}

// The plain loop: a line segment and a marker symbol per point.
void BM_Baseline_MapDrawSave(benchmark::State &state)
{
    for (auto _ : state) {
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        {
            bench::PlainMarkedLine line(image, Frame, MarkerType, MarkerSize);
            mapPoints([&](int, const QPointF &at) { line.add(at); });
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_MapDrawSave)->Unit(benchmark::kMillisecond);

// The quickest plain form: the line as one polyline, the marker drawn once
// into a small image and stamped at every point.
void BM_Baseline_MapStampSave(benchmark::State &state)
{
    const QImage stamp = bench::blackMarkerStamp(MarkerType, MarkerSize);
    QPolygonF line;
    for (auto _ : state) {
        line.clear();
        line.reserve(Rows);
        mapPoints([&](int, const QPointF &at) { line.append(at); });
        const QImage image = bench::stampedPolyline(Target.size(), Frame, line, stamp);
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_MapStampSave)->Unit(benchmark::kMillisecond);

// The data work alone, beside the plot's recalculation.
void BM_Baseline_MapOnly(benchmark::State &state)
{
    for (auto _ : state) {
        double sum = 0;
        mapPoints([&](int, const QPointF &at) { sum += at.x() + at.y(); });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_MapOnly)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildPaintAndSave(benchmark::State &state)
{
    std::unique_ptr<Plot> plot = polarPlot();
    PlotTypeSteps steps;
    bench::timeRebuildPaintAndSave(state, *plot, steps, Target, 1);
    state.counters["markPoints"] = plot->markPoints.size();
    state.counters["displayListMB"] = plot->displayList.bytes().size() / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlotRebuildPaintAndSave)->Unit(benchmark::kMillisecond);

// The same rebuild painted as the screen paints it, with the raster
// shortcuts (markers stamped) allowed.
void BM_PlotRebuildScreenPaintAndSave(benchmark::State &state)
{
    std::unique_ptr<Plot> plot = polarPlot();
    PlotTypeSteps steps;
    double paintMs = 0;
    for (auto _ : state) {
        PlotWidgetRebuildHost host(*plot);
        if (recalculatePlot(host, steps, 1))
            state.SkipWithError("recalculation failed");
        QElapsedTimer clock;
        clock.start();
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            plot->replayDisplayList(p, Target, 72, RasterShortcuts::Allowed);
            plot->drawMarkPoints(p, Target, 72, RasterShortcuts::Allowed);
        }
        paintMs += clock.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
    state.counters["paintMs"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlotRebuildScreenPaintAndSave)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
