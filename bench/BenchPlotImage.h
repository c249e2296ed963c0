#pragma once

// What the user waits for after a plot's recalculation: the plot painted
// into an image, and the image saved as PNG.

#include "axes/PlotRecalculation.h"
#include "plot/Plot.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace bench {

// The PNG bytes of the image, as a save writes them.
inline QByteArray savePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The plot's display list and marker points on white, at 72 dpi.
inline QImage paintPlot(Plot &plot, const QRectF &target)
{
    QImage image(target.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plot.replayDisplayList(p, target, 72);
    plot.drawMarkPoints(p, target, 72);
    return image;
}

// The benchmark's iterations of what the user waits for after a change:
// the plot widget's whole recalculation in that mode, the paint into the
// target and the PNG save, each part also a counter in milliseconds.
inline void timeRebuildPaintAndSave(benchmark::State &state, Plot &plot, PlotRebuildSteps &steps,
                                    const QRectF &target, int mode)
{
    double rebuildMs = 0, paintMs = 0, saveMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        PlotWidgetRebuildHost host(plot);
        if (recalculatePlot(host, steps, mode))
            state.SkipWithError("recalculation failed");
        rebuildMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        const QImage image = paintPlot(plot, target);
        paintMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(savePng(image).size());
        saveMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["rebuildMs"] = benchmark::Counter(rebuildMs, benchmark::Counter::kAvgIterations);
    state.counters["paintMs"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    state.counters["saveMs"] = benchmark::Counter(saveMs, benchmark::Counter::kAvgIterations);
}

} // namespace bench
