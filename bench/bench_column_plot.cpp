// A Column plot of 1,000,000 categories (a numeric category column of
// distinct values) with one and with three value columns: the plot
// widget's whole recalculation in mode 1 with the program's steps (the
// categories built, sorted and checked for repeated names, the axes scaled,
// the bars recorded), one paint into an 800 x 600 image and a PNG save, as
// the user waits for it. The baseline, in the same run, finds the value
// extent, paints the same framed bars side by side with QPainter and saves
// the same PNG, all by hand. No target is set; the ratio is reported.

#include "BenchMain.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 1000000;
constexpr int MaxVariables = 3;
const QRectF Target(0, 0, 800, 600);

// Column 0 names the categories 1..Rows; columns 1.. hold values 0..100.
DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        std::mt19937 random(84);
        std::uniform_real_distribution<double> uniform(0, 100);
        QVector<double> values(Rows * MaxVariables);
        for (double &v : values)
            v = uniform(random);
        w = bench::newApplicationDataWindow(MaxVariables + 1, Rows, [&values](int r, int c) {
            return c == 0 ? double(r + 1) : values[(c - 1) * Rows + r];
        });
    }
    return w;
}

// With the program's default settings, as Gallery > Column makes it.
std::unique_ptr<Plot> columnPlot(int variables)
{
    const ZPApplication &app = *ZPApplication::instance();
    auto plot = std::make_unique<Plot>(app.plotSettings, app.generalFits, PlotType::Column, nullptr);
    PlotDataSelectionEntry e(sourceWindow()->windowId());
    for (int c = 0; c <= variables; ++c)
        e.appendColumn(c);
    e.lastRow = Rows - 1;
    plot->dataSelection.entries.append(e);
    return plot;
}

void BM_Baseline_HandColumns(benchmark::State &state)
{
    const int variables = int(state.range(0));
    const Worksheet &sheet = *sourceWindow()->worksheet();
    const QRectF frame(160, 120, 480, 360);
    for (auto _ : state) {
        double top = 0;
        for (int c = 1; c <= variables; ++c) {
            const AbstractDataColumn &col = *sheet.column(c);
            for (int r = 0; r < Rows; ++r)
                if (col.isValidValue(r))
                    top = std::max(top, col.value(r));
        }
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setClipRect(frame);
            p.setPen(QPen(Qt::black, 1));
            const double slot = frame.width() / Rows;
            const double width = slot / variables;
            for (int r = 0; r < Rows; ++r) {
                for (int c = 1; c <= variables; ++c) {
                    const AbstractDataColumn &col = *sheet.column(c);
                    if (!col.isValidValue(r))
                        continue;
                    const double left = frame.left() + r * slot + (c - 1) * width;
                    const QRectF bar(QPointF(left, frame.bottom() - col.value(r) * frame.height() / top),
                                     QPointF(left + width, frame.bottom()));
                    p.fillRect(bar, QColor::fromHsv(40 * c, 160, 220));
                    p.drawRect(bar);
                }
            }
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_HandColumns)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildPaintAndSave(benchmark::State &state)
{
    std::unique_ptr<Plot> plot = columnPlot(int(state.range(0)));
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
}
BENCHMARK(BM_PlotRebuildPaintAndSave)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
