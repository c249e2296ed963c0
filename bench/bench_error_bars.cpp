// A 1,000,000-row Scatter plot with error bars on both axes (the X bar by
// the standard error, the Y bar by a fixed amount, caps on): the plot
// widget's whole recalculation with the program's steps and one paint into
// an 800 x 600 image, as the user waits for it. The baseline draws the
// same segments and caps by hand: one pass for the standard error, then
// one loop that maps each point linearly into the image and draws its four
// half bars and four caps with QPainter. Target: the plot within 2x of the
// baseline.
//
// PlotRebuildAndPaint paints as printing and the picture copies do (vector
// lines); PlotRebuildAndScreenPaint as the plot's window does, with the
// screen's shortcuts (lines of one device pixel drawn in few calls; the
// same pixels), and ..._LinesOneByOne with those lines drawn as they come
// (the screen before the lines were gathered). Counter samePixels: the
// two screen paints' images are the same.

#include "BenchMain.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/DisplayLineDrawer.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plot/RasterShortcuts.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace {

constexpr int Rows = 1000000;
constexpr double FixedY = 10;
constexpr int CapPoints = 2;
const QRectF Target(0, 0, 800, 600);

DataWindow *sourceWindow()
{
    return bench::sawToothScatterWindow(Rows);
}

std::unique_ptr<Plot> errorBarPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    plot->dataSelection.entries.append(bench::columnsEntry(*sourceWindow(), {0, 1}, Rows - 1));
    VariableSettings &v = plot->settings.variables[0];
    v.xDropStyle = 8;
    v.yDropStyle = 8;
    // No marker symbol: the bars are what is measured.
    v.style.markerType = 0;
    plot->settings.generalOptions.errorBarLength = CapPoints;
    EBar &e = plot->settings.errorBars[0];
    e.firstOn = e.secondOn = true;
    e.first.upperType = e.first.lowerType = EBar::StandardError;
    e.second.upperType = e.second.lowerType = EBar::FixedValue;
    e.second.fixedValue = FixedY;
    for (EBar::Bar *b : {&e.first, &e.second}) {
        b->options = 0;
        b->color = 7;
        b->lineWidth = 2;
    }
    return plot;
}

void BM_Baseline_PainterBars(benchmark::State &state)
{
    DataWindow *w = sourceWindow();
    const AbstractDataColumn &x = *w->worksheet()->column(0);
    const AbstractDataColumn &y = *w->worksheet()->column(1);
    const QRectF frame(160, 120, 480, 360);
    for (auto _ : state) {
        double xlo, xhi, ylo, yhi;
        x.minMax(0, Rows, xlo, xhi, false);
        y.minMax(0, Rows, ylo, yhi, false);
        // The standard error of X, about the mean.
        double sum = 0, squares = 0;
        int n = 0;
        for (int r = 0; r < Rows; ++r) {
            if (x.isValidValue(r) && y.isValidValue(r)) {
                sum += x.value(r);
                ++n;
            }
        }
        const double mean = sum / n;
        for (int r = 0; r < Rows; ++r) {
            if (x.isValidValue(r) && y.isValidValue(r)) {
                const double d = x.value(r) - mean;
                squares += d * d;
            }
        }
        const double se = std::sqrt(squares / (n - 1)) / std::sqrt(double(n));

        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setClipRect(frame);
            QPen pen(Qt::black, 1);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            const double fx = frame.width() / (xhi - xlo), fy = frame.height() / (yhi - ylo);
            const double cap = CapPoints;
            for (int r = 0; r < Rows; ++r) {
                if (!x.isValidValue(r) || !y.isValidValue(r))
                    continue;
                const double vx = x.value(r), vy = y.value(r);
                const double px = frame.left() + (vx - xlo) * fx, py = frame.bottom() - (vy - ylo) * fy;
                const double right = px + se * fx, left = px - se * fx;
                const double up = py - FixedY * fy, down = py + FixedY * fy;
                p.drawLine(QPointF(px, py), QPointF(right, py));
                p.drawLine(QPointF(right, py - cap), QPointF(right, py + cap));
                p.drawLine(QPointF(px, py), QPointF(left, py));
                p.drawLine(QPointF(left, py - cap), QPointF(left, py + cap));
                p.drawLine(QPointF(px, py), QPointF(px, up));
                p.drawLine(QPointF(px - cap, up), QPointF(px + cap, up));
                p.drawLine(QPointF(px, py), QPointF(px, down));
                p.drawLine(QPointF(px - cap, down), QPointF(px + cap, down));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Baseline_PainterBars)->Unit(benchmark::kMillisecond);

// The plot's display list and marker points on white, at 72 dpi, with the
// screen's shortcuts.
QImage paintPlotForScreen(Plot &plot)
{
    QImage image(Target.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.replayDisplayList(p, Target, 72, RasterShortcuts::Allowed);
    plot.drawMarkPoints(p, Target, 72, RasterShortcuts::Allowed);
    return image;
}

QImage g_screenImages[2];

void rebuildAndPaint(benchmark::State &state, bool screen, bool merging = true)
{
    const bool saved = DisplayLineDrawer::lineMergingAllowed();
    DisplayLineDrawer::setLineMergingAllowed(merging);
    sourceWindow();
    std::unique_ptr<Plot> plot = errorBarPlot();
    PlotTypeSteps steps;
    double rebuildMs = 0, paintMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PlotWidgetRebuildHost host(*plot);
        if (recalculatePlot(host, steps, 0))
            state.SkipWithError("recalculation failed");
        rebuildMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        const QImage image = screen ? paintPlotForScreen(*plot) : bench::paintPlot(*plot, Target);
        benchmark::DoNotOptimize(image.constBits());
        paintMs += clock.nsecsElapsed() / 1e6;
        if (screen)
            g_screenImages[merging ? 0 : 1] = image;
    }
    DisplayLineDrawer::setLineMergingAllowed(saved);
    if (!g_screenImages[0].isNull() && !g_screenImages[1].isNull())
        state.counters["samePixels"] = g_screenImages[0] == g_screenImages[1] ? 1 : 0;
    // Where the time goes: the recalculation, and the paint.
    state.counters["rebuildMs"] = benchmark::Counter(rebuildMs, benchmark::Counter::kAvgIterations);
    state.counters["paintMs"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    state.counters["displayListMB"] = plot->displayList.bytes().size() / (1024.0 * 1024.0);
}
void BM_PlotRebuildAndPaint(benchmark::State &state)
{
    rebuildAndPaint(state, false);
}
BENCHMARK(BM_PlotRebuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildAndScreenPaint(benchmark::State &state)
{
    rebuildAndPaint(state, true);
}
BENCHMARK(BM_PlotRebuildAndScreenPaint)->Unit(benchmark::kMillisecond);

void BM_PlotRebuildAndScreenPaint_LinesOneByOne(benchmark::State &state)
{
    rebuildAndPaint(state, true, false);
}
BENCHMARK(BM_PlotRebuildAndScreenPaint_LinesOneByOne)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
