#pragma once

// What the user waits for after a plot's recalculation: the plot painted
// into an image, and the image saved as PNG.

#include "axes/PlotRecalculation.h"
#include "plot/MarkerSymbols.h"
#include "plot/Plot.h"
#include "plottypes/PlotWidgetRebuildHost.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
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

// The plain way to draw a marked line on white: each point handed to add
// gets a black segment from the point before and a marker symbol drawn
// with the program's symbol routine, clipped to the frame.
class PlainMarkedLine
{
public:
    PlainMarkedLine(QImage &image, const QRectF &frame, int type, int size)
        : m_painter(&image), m_type(type), m_size(size)
    {
        image.fill(Qt::white);
        m_painter.setClipRect(frame);
        m_painter.setPen(QPen(Qt::black, 1));
    }
    void add(const QPointF &at)
    {
        if (m_started)
            m_painter.drawLine(m_last, at);
        drawMarkerSymbol(m_painter, m_type, m_size, at, 100, Qt::black, Qt::black, Qt::white, false);
        m_last = at;
        m_started = true;
    }

private:
    QPainter m_painter;
    int m_type;
    int m_size;
    QPointF m_last;
    bool m_started = false;
};

// The quickest plain way to draw a marked line: a black marker symbol
// drawn once into a small image, and the line as one polyline with that
// image stamped at every point, clipped to the frame.
inline QImage blackMarkerStamp(int type, int size)
{
    QImage stamp(16, 16, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    QPainter p(&stamp);
    p.setPen(QPen(Qt::black, 1));
    drawMarkerSymbol(p, type, size, QPointF(8, 8), 100, Qt::black, Qt::black, Qt::white, false);
    return stamp;
}
inline QImage stampedPolyline(const QSizeF &size, const QRectF &frame, const QPolygonF &line, const QImage &stamp)
{
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(frame);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolyline(line);
    for (const QPointF &at : line)
        p.drawImage(QPoint(qRound(at.x()) - 8, qRound(at.y()) - 8), stamp);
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
