// Painting a plot's 1,000,000 data markers of one type into an 800x600
// image through the plot's mark-point loop, drawn as shapes (as printing
// draws them) and stamped (as the screen does), beside a plain loop that
// draws the same shape with QPainter at the same (already mapped) points
// and one that stamps a pre-rendered image of it there.
#include "core/GeometryHelpers.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotSettings.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>

namespace {

constexpr int kPoints = 1000000;

struct Scene
{
    PlotSettings settings;
    QVector<QColor> palette;
    QVector<PlotMarkPoint> marks;
    QVector<QPointF> device; // the same points in pixels, rounded as the loop rounds them
};

const Scene &scene()
{
    static const Scene s = [] {
        Scene sc;
        sc.settings.dimensions.pageRect = QRectF(0, 0, 800, 600);
        sc.settings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
        sc.palette = QVector<QColor>(72, Qt::black);
        sc.palette[1] = Qt::red;
        sc.palette[2] = Qt::blue;
        VariableSettings::Style &style = sc.settings.variables[0].style;
        style.markerSize = 9;
        style.lineColor = 1;
        style.fillColor = 2;
        const QRectF internal = sc.settings.dimensions.internalRect();
        std::mt19937 random(7);
        std::uniform_real_distribution<double> ux(internal.left(), internal.right());
        std::uniform_real_distribution<double> uy(internal.top(), internal.bottom());
        sc.marks.reserve(kPoints);
        sc.device.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            sc.marks.append(PlotMarkPoint(ux(random), uy(random), 0));
            const QPointF p = mapPointBetweenRects(QPointF(sc.marks.last().x, sc.marks.last().y), internal,
                                                   QRectF(0, 0, 800, 600));
            sc.device.append(QPointF(qRound(p.x()), qRound(p.y())));
        }
        return sc;
    }();
    return s;
}

void markPoints(benchmark::State &state, RasterShortcuts shortcuts)
{
    Scene sc = scene();
    sc.settings.variables[0].style.markerType = qint16(state.range(0));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const QVector<PlotPointEntry> noPoints;
    const PlotMarkerSource source(sc.settings, sc.palette, sc.marks, noPoints);
    int drawn = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        drawn = drawPlotMarkPoints(p, source, QRectF(0, 0, 800, 600), 72, shortcuts);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["drawn"] = drawn;
}

void BM_PlotMarkPoints(benchmark::State &state)
{
    markPoints(state, RasterShortcuts::Off);
}
BENCHMARK(BM_PlotMarkPoints)->Arg(6)->Arg(7)->Arg(26)->Unit(benchmark::kMillisecond);

void BM_PlotMarkPointsStamped(benchmark::State &state)
{
    markPoints(state, RasterShortcuts::Allowed);
}
BENCHMARK(BM_PlotMarkPointsStamped)->Arg(6)->Arg(7)->Arg(26)->Unit(benchmark::kMillisecond);

// The shapes the loop draws at size 9 (h = 2), drawn directly.
void BM_PlainQPainterLoop(benchmark::State &state)
{
    const Scene &sc = scene();
    const int type = int(state.range(0));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const QPen line(QBrush(Qt::red), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(line);
        p.setBrush(Qt::blue);
        for (const QPointF &c : sc.device) {
            const QRectF r(c.x() - 2, c.y() - 2, 4, 4);
            if (type == 6) {
                p.drawEllipse(r);
            } else if (type == 7) {
                p.drawRect(r);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRect(r);
                p.setBrush(Qt::blue);
                p.drawPolygon(QPolygonF({r.bottomLeft(), r.bottomRight(), r.topRight()}));
                p.setPen(line);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                p.setBrush(Qt::blue);
            }
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainQPainterLoop)->Arg(6)->Arg(7)->Arg(26)->Unit(benchmark::kMillisecond);

// A pre-rendered image of the size-9 filled square stamped at every point.
void BM_PlainStampLoop(benchmark::State &state)
{
    const Scene &sc = scene();
    QImage stamp(6, 6, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
        QPainter p(&stamp);
        p.setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.setBrush(Qt::blue);
        p.drawRect(QRectF(1, 1, 4, 4));
    }
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        for (const QPointF &c : sc.device)
            p.drawImage(QPoint(int(c.x()) - 3, int(c.y()) - 3), stamp);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainStampLoop)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_QT(QGuiApplication)
