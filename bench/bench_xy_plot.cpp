// A 1,000,000-row Scatter plot drawn from a data window: the whole
// recalculation (modes 0 and 1) of a plot widget with the program's steps,
// one paint of the plot into an 800 x 600 image and that image saved as
// PNG. The baseline does the same job by hand: one loop that reads the two
// columns, maps each point into the image linearly and draws the same
// marker with the same symbol routine, then saves the same PNG. Target:
// the plot within 2x of the baseline. Counters: the process's peak memory
// (VmHWM) the plot's run adds to the process, beside the 16 MB of raw
// column data.
//
// The axis scaling is not part of this measure: the extents step here
// takes the columns' minimum and maximum, which is what auto-scaling
// starts from.

#include "BenchMain.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/MarkerSymbols.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

constexpr int Rows = 1000000;
constexpr int MarkerType = 1;
constexpr int MarkerSize = 4;
const QRectF Target(0, 0, 800, 600);

// A field of /proc/self/status in MB (VmHWM: the peak, VmRSS: now).
double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key(field);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Starts the peak anew from the present size, so that it measures what
// comes next and not the runs before.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

DataWindow *sourceWindow()
{
    return bench::sawToothScatterWindow(Rows);
}

// The program's steps with the extents taken straight from the columns.
class ColumnExtentsSteps : public PlotTypeSteps
{
public:
    bool gatherAxisExtents(PlotRebuildHost &host, PlotRebuildWork &work, int) override
    {
        DataWindow *w = host.selection().windowOf(0);
        double lo = 0, hi = 0;
        w->worksheet()->column(0)->minMax(0, Rows, lo, hi, false);
        work.extents.x.minimum = lo;
        work.extents.x.maximum = hi;
        w->worksheet()->column(1)->minMax(0, Rows, lo, hi, false);
        work.extents.y.minimum = lo;
        work.extents.y.maximum = hi;
        return false;
    }
};

std::unique_ptr<Plot> scatterPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    plot->dataSelection.entries.append(bench::columnsEntry(*sourceWindow(), {0, 1}, Rows - 1));
    // Markers only, as the baseline draws them: no drop lines.
    plot->settings.variables[0].xDropStyle = 8;
    plot->settings.variables[0].yDropStyle = 8;
    VariableSettings::Style &st = plot->settings.variables[0].style;
    st.markerType = MarkerType;
    st.markerSize = MarkerSize;
    st.lineColor = 7;
    st.fillColor = 7;
    return plot;
}

void BM_Baseline_MapDrawSave(benchmark::State &state)
{
    DataWindow *w = sourceWindow();
    const AbstractDataColumn &x = *w->worksheet()->column(0);
    const AbstractDataColumn &y = *w->worksheet()->column(1);
    double xlo, xhi, ylo, yhi;
    x.minMax(0, Rows, xlo, xhi, false);
    y.minMax(0, Rows, ylo, yhi, false);
    const QRectF frame(160, 120, 480, 360);
    for (auto _ : state) {
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            const double fx = frame.width() / (xhi - xlo), fy = frame.height() / (yhi - ylo);
            for (int r = 0; r < Rows; ++r) {
                if (!x.isValidValue(r) || !y.isValidValue(r))
                    continue;
                const QPointF at(frame.left() + (x.value(r) - xlo) * fx, frame.bottom() - (y.value(r) - ylo) * fy);
                drawMarkerSymbol(p, MarkerType, MarkerSize, at, 100, Qt::black, Qt::black, Qt::white, false);
            }
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_MapDrawSave)->Unit(benchmark::kMillisecond);

void plotRun(benchmark::State &state, int mode)
{
    sourceWindow();
    resetPeak();
    const double before = statusMegabytes("VmRSS:");
    std::unique_ptr<Plot> plot = scatterPlot();
    ColumnExtentsSteps steps;
    for (auto _ : state) {
        PlotWidgetRebuildHost host(*plot);
        if (recalculatePlot(host, steps, mode))
            state.SkipWithError("recalculation failed");
        benchmark::DoNotOptimize(bench::savePng(bench::paintPlot(*plot, Target)).size());
    }
    state.counters["markPoints"] = plot->markPoints.size();
    // What the plot's run added to the process at its peak.
    state.counters["plotPeakMB"] = statusMegabytes("VmHWM:") - before;
    state.counters["rawColumnsMB"] = 2.0 * Rows * sizeof(double) / (1024 * 1024);
}

void BM_PlotMode0(benchmark::State &state)
{
    plotRun(state, 0);
}
BENCHMARK(BM_PlotMode0)->Unit(benchmark::kMillisecond);

void BM_PlotMode1(benchmark::State &state)
{
    plotRun(state, 1);
}
BENCHMARK(BM_PlotMode1)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
