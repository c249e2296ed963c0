// One full paint of a plot widget of 800 x 600 pixels at 72 dpi whose
// display list holds a million-point line and whose mark-point list holds a
// million markers along it (the page drawn again each time); the same
// paint after a scroll of half a point, which must replay and not rebuild
// (the rebuild count is reported); a paint with nothing changed, which
// copies the page the widget keeps; and a plain baseline in the same run:
// QPainter drawing the same device points as one polyline and the same
// two-pixel squares of the markers into an image of the same size.
#include "plot/Plot.h"
#include "plot/PlotTypes.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
const QRectF kPage(0, 0, 780, 580);
const QSize kWidget(800, 600);

int g_rebuilds = 0;

int countRebuild(Plot &, int, PlotRebuildFlags, int)
{
    ++g_rebuilds;
    return 0;
}

// A curve across the internal rectangle, 50 waves.
std::vector<QPointF> curve(const QRectF &internal)
{
    std::vector<QPointF> p(kPoints);
    for (int i = 0; i < kPoints; ++i)
        p[size_t(i)] = QPointF(internal.width() * i / kPoints,
                               internal.height() * (0.5 + 0.4 * std::sin(2 * M_PI * i / 20000.0)));
    return p;
}

std::unique_ptr<Plot> bigPlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = kPage;
    d.innerRect = kPage.adjusted(40, 30, -40, -30);
    plot->settings.setFrameValues(d.innerRectInternal());
    plot->settings.generalOptions.backgroundColor = -1;
    const std::vector<QPointF> points = curve(d.internalRect());
    PlotDisplayList &list = plot->displayList;
    list.beginRecording(d.internalRect());
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordLineWidth(100, 2);
    list.recordMoveTo(points[0].x(), points[0].y());
    for (size_t i = 1; i < points.size(); ++i)
        list.recordLineTo(points[i].x(), points[i].y());
    list.endRecording();
    plot->markPoints.reserve(kPoints);
    for (const QPointF &p : points)
        plot->markPoints.append(PlotMarkPoint(p.x(), p.y(), 0));
    plot->settings.variables[0].style.markerSize = 6;
    plot->items.ensurePlotDataObject();
    plot->setViewOrigin(QPointF(-10, -10));
    plot->resize(kWidget);
    return plot;
}

Plot &sharedPlot()
{
    static std::unique_ptr<Plot> plot = bigPlot();
    return *plot;
}

void paintOnce(Plot &plot, QImage &image)
{
    image.fill(Qt::white);
    plot.render(&image);
}

void BM_PlotFullPaint(benchmark::State &state)
{
    Plot &plot = sharedPlot();
    QImage image(kWidget, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot.redrawPage();
        paintOnce(plot, image);
    }
}

void BM_PlotPaintUnchanged(benchmark::State &state)
{
    Plot &plot = sharedPlot();
    QImage image(kWidget, QImage::Format_ARGB32_Premultiplied);
    paintOnce(plot, image);
    const int replays = plot.paintStatistics().displayListReplays;
    for (auto _ : state)
        paintOnce(plot, image);
    state.counters["replays"] = plot.paintStatistics().displayListReplays - replays;
}

void BM_PlotPaintAfterScroll(benchmark::State &state)
{
    Plot &plot = sharedPlot();
    QImage image(kWidget, QImage::Format_ARGB32_Premultiplied);
    Plot::setRecalculator(countRebuild);
    g_rebuilds = 0;
    double dx = 0.5;
    for (auto _ : state) {
        plot.setViewOrigin(plot.viewOrigin() + QPointF(dx, 0));
        dx = -dx;
        paintOnce(plot, image);
    }
    Plot::setRecalculator(nullptr);
    state.counters["rebuilds"] = g_rebuilds;
}

// The same device points and marker squares drawn straight with QPainter.
void BM_PlainPaintBaseline(benchmark::State &state)
{
    Plot &plot = sharedPlot();
    const QRectF internal = plot.settings.dimensions.internalRect();
    const QRectF target = plot.mapPageToWidgetRect(kPage);
    const std::vector<QPointF> points = curve(internal);
    QVector<QPointF> line;
    line.reserve(kPoints);
    for (const QPointF &p : points)
        line.append(QPointF(qRound(target.left() + target.width() * p.x() / internal.width()),
                            qRound(target.top() + target.height() * p.y() / internal.height())));
    QImage image(kWidget, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(line.constData(), line.size());
        for (const QPointF &p : points) {
            const QPointF c(std::round(target.left() + target.width() * p.x() / internal.width()),
                            std::round(target.top() + target.height() * p.y() / internal.height()));
            painter.fillRect(QRectF(c.x() - 1, c.y() - 1, 2, 2), Qt::black);
        }
    }
}

} // namespace

BENCHMARK(BM_PlotFullPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPaintUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPaintAfterScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPaintBaseline)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_QT(QApplication)
