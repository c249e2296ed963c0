// A Fill plot of 1,000,000 rows with three Y columns (fixed seed): the
// plot widget's whole recalculation in mode 1 with the program's steps,
// one paint into an 800 x 600 image and a PNG save, as the user waits for
// it. The baseline, in the same run, does the job by hand: stacks the same
// values, builds the same three polygons (the first down to the Y minimum,
// the others there and back along the stack below) and the three lines
// through the stack, draws them with QPainter (odd-even fill, the outline,
// the line) and saves the same PNG. Target: the plot within 2x of the
// baseline. Counters: the peak memory (VmHWM) the plot's run adds to the
// process, beside the raw size of the four columns (a double and a status
// word a row).

#include "BenchMain.h"
#include "BenchMemory.h"
#include "BenchPlotImage.h"
#include "BenchSheets.h"

#include "axes/PlotRecalculation.h"
#include "core/ColorPalette.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plottypes/PlotTypeSteps.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 1000000;
constexpr int Curves = 3;
constexpr int SolidPattern = 9;
constexpr int FirstFillColor = 2;
const QRectF Target(0, 0, 800, 600);

// X = r, each Y two slow waves with a little noise, all above 0. The
// noise stays below a pixel: a curve that swings across many pixels
// between neighbouring rows turns the painting of any polygon of a million
// points, the baseline's as much as the plot's, into minutes of scan
// conversion.
DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        std::mt19937 random(88);
        std::uniform_real_distribution<double> noise(0, 0.01);
        QVector<double> values(Rows * Curves);
        for (int k = 0; k < Curves; ++k)
            for (int r = 0; r < Rows; ++r)
                values[k * Rows + r] =
                    2 + std::sin(r / 40000.0 + k) + 0.5 * std::sin(r / 150000.0 * (k + 1)) + noise(random);
        w = bench::newApplicationDataWindow(Curves + 1, Rows, [&values](int r, int c) {
            return c == 0 ? double(r) : values[(c - 1) * Rows + r];
        });
    }
    return w;
}

std::unique_ptr<Plot> fillPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Fill, nullptr);
    plot->dataSelection.entries.append(bench::columnsEntry(*sourceWindow(), {0, 1, 2, 3}, Rows - 1));
    // Filled areas and lines only: plain settings hold solid drop lines.
    for (int k = 0; k < Curves; ++k) {
        VariableSettings &v = plot->settings.variables[k];
        v.style.fillPattern = SolidPattern;
        v.style.fillColor = qint16(FirstFillColor + k);
        v.style.lineStyle = 0;
        v.style.lineColor = BlackColorIndex;
        v.style.markerMode = VariableSettings::NoMarkers;
        v.xDropStyle = 8;
        v.yDropStyle = 8;
    }
    return plot;
}

// The limits the plot settles on and its axes frame in the image's
// pixels, so that the baseline maps the same.
struct PlotPlace
{
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    QRectF frame;
};

PlotPlace placeOfThePlot()
{
    std::unique_ptr<Plot> plot = fillPlot();
    PlotTypeSteps steps;
    PlotWidgetRebuildHost host(*plot);
    (void)recalculatePlot(host, steps, 1);
    const PlotSettings &s = plot->settings;
    const QRectF internal = s.dimensions.internalRect();
    const QRectF f = s.axisFrameRect();
    const double sx = Target.width() / internal.width(), sy = Target.height() / internal.height();
    const QRectF frame(QPointF((f.left() - internal.left()) * sx, (f.top() - internal.top()) * sy),
                       QSizeF(f.width() * sx, f.height() * sy));
    const Axis &x = s.axes.xAxis, &y = s.axes.yAxis;
    return {x.limits.minimum, x.limits.maximum, y.limits.minimum, y.limits.maximum, frame};
}

void BM_Baseline_HandFill(benchmark::State &state)
{
    const Worksheet &sheet = *sourceWindow()->worksheet();
    const PlotPlace l = placeOfThePlot();
    const QRectF &frame = l.frame;
    // Whole pixels, as the plot's playback draws.
    const auto px = [&](double x) {
        return std::round(frame.left() + (x - l.xlo) * frame.width() / (l.xhi - l.xlo));
    };
    const auto py = [&](double y) {
        return std::round(frame.bottom() - (y - l.ylo) * frame.height() / (l.yhi - l.ylo));
    };
    const QColor colors[Curves] = {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 60, 200)};
    QVector<double> stack(Rows), top(Rows);
    QVector<QPointF> polygon, line;
    for (auto _ : state) {
        QImage image(Target.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setClipRect(frame.adjusted(-1, -1, 1, 1));
            const AbstractDataColumn &xc = *sheet.column(0);
            for (int k = 0; k < Curves; ++k) {
                const AbstractDataColumn &yc = *sheet.column(k + 1);
                polygon.resize(0);
                line.resize(0);
                for (int r = 0; r < Rows; ++r) {
                    const double y = yc.isValidValue(r) ? yc.value(r) : 0;
                    top[r] = k == 0 ? y : stack[r] + std::max(y, 0.0);
                    const QPointF point(px(xc.value(r)), py(top[r]));
                    polygon.append(point);
                    line.append(point);
                }
                if (k == 0) {
                    polygon.append(QPointF(px(xc.value(Rows - 1)), py(l.ylo)));
                    polygon.append(QPointF(px(xc.value(0)), py(l.ylo)));
                } else {
                    for (int r = Rows - 1; r >= 0; --r)
                        polygon.append(QPointF(px(xc.value(r)), py(stack[r])));
                }
                polygon.append(polygon.first());
                p.setPen(QPen(colors[k], 1));
                p.setBrush(colors[k]);
                p.drawPolygon(polygon.constData(), polygon.size(), Qt::OddEvenFill);
                p.drawPolyline(polygon.constData(), polygon.size());
                p.setPen(QPen(Qt::black, 1));
                p.drawPolyline(line.constData(), line.size());
                stack.swap(top);
            }
        }
        benchmark::DoNotOptimize(bench::savePng(image).size());
    }
}
BENCHMARK(BM_Baseline_HandFill)->Unit(benchmark::kMillisecond);

void BM_FillPlotRebuildPaintAndSave(benchmark::State &state)
{
    sourceWindow();
    // Freed memory of the runs before goes back to the system, so that the
    // peak counts what this run needs.
    malloc_trim(0);
    if (!bench::resetPeakResident())
        state.SkipWithError("the peak resident size cannot be reset");
    const qint64 before = bench::statusKilobytes("VmRSS");
    std::unique_ptr<Plot> plot = fillPlot();
    PlotTypeSteps steps;
    bench::timeRebuildPaintAndSave(state, *plot, steps, Target, 1);
    state.counters["peakMB"] = (bench::statusKilobytes("VmHWM") - before) / 1024.0;
    state.counters["rawColumnsMB"] =
        double(Rows) * (Curves + 1) * (sizeof(double) + sizeof(qint16)) / (1024 * 1024);
    state.counters["listMB"] = plot->displayList.commandBytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_FillPlotRebuildPaintAndSave)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
