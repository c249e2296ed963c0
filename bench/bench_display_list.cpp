// Display lists at a million points: recording a million LineTo steps, and
// playing a million-point line into an 800 x 600 picture at 72 and 300 dpi,
// each beside a plain baseline in the same run (appending the same bytes to
// a QByteArray; QPainter::drawPolyline of the same device points with the
// same pen); and 100,000 dashed segments beside a Qt dash-pattern pen.
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotDisplayList.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
// Kept at a tenth of kPoints, because dashing splits each long segment into several strokes and so
// costs far more per point.
constexpr int kDashedSegments = 100000;
// Frame and target are both 4:3, so one scale holds in both directions: 7.5 list units to a pixel.
const QRectF kFrame(0, 0, 6000, 4500);
const QRectF kTarget(0, 0, 800, 600);

// A curve across the frame, 50 waves, in list units.
const std::vector<QPointF> &curve()
{
    // Built on the first call and shared after that, so the sine work is paid once and callers may
    // keep the reference.
    static const std::vector<QPointF> points = [] {
        std::vector<QPointF> p(kPoints);
        for (int i = 0; i < kPoints; ++i)
            p[size_t(i)] = QPointF(6000.0 * i / kPoints, 2250 + 2000 * std::sin(2 * M_PI * i / 20000.0));
        return p;
    }();
    return points;
}

// A zig-zag of segments about 30 pixels long.
const std::vector<QPointF> &zigzag()
{
    static const std::vector<QPointF> points = [] {
        // One point more than there are segments, since n joined segments have n + 1 ends.
        std::vector<QPointF> p(kDashedSegments + 1);
        // The y values 2400 and 2100 land on device rows 320 and 280, while x advances only 0.008
        // pixel a step, so the segments are nearly vertical and overlap heavily.
        for (int i = 0; i <= kDashedSegments; ++i)
            p[size_t(i)] = QPointF(6000.0 * i / kDashedSegments, i % 2 ? 2100 : 2400);
        return p;
    }();
    return points;
}

// The device points the player draws: mapped and rounded.
QVector<QPointF> devicePoints(const std::vector<QPointF> &points)
{
    // Point 5000 of the curve, (30, 4250), maps to (4, 566.67) and is stored as (4, 567). About
    // 1250 neighbouring curve points share each x after rounding.
    QVector<QPointF> out;
    out.reserve(int(points.size()));
    for (const QPointF &p : points)
        out.append(QPointF(qRound(kTarget.width() * p.x() / kFrame.width()),
                           qRound(kTarget.height() * p.y() / kFrame.height())));
    return out;
}

// Pen state is recorded ahead of the geometry. The first point becomes the MoveTo, so `points`
// must not be empty and n points give n - 1 LineTo steps.
PlotDisplayList lineList(const std::vector<QPointF> &points, int style)
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordLineWidth(100, 2);   // one point
    list.recordLineStyle(style);
    list.recordMoveTo(points[0].x(), points[0].y());
    for (size_t i = 1; i < points.size(); ++i)
        list.recordLineTo(points[i].x(), points[i].y());
    list.endRecording();
    return list;
}

// Same pen setup as lineList, but the points are gathered between startPolygon and recordPolygon,
// which must follow the last point.
PlotDisplayList polygonList(const std::vector<QPointF> &points)
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordLineWidth(100, 2);
    list.startPolygon(points[0].x(), points[0].y());
    for (size_t i = 1; i < points.size(); ++i)
        list.addPolygonPoint(points[i].x(), points[i].y());
    list.recordPolygon(15);
    list.endRecording();
    return list;
}

// The pen the player ends up with for a one-point line.
QPen playerPen(double dpi)
{
    // The width is dpi / 72 rounded, at least one pixel: 1 at 72 dpi, and 4.17 rounded to 4 at 300
    // dpi.
    return QPen(Qt::black, qRound(std::max(1.0, 4 * dpi * 100 / 28800)), Qt::SolidLine, Qt::SquareCap,
                Qt::MiterJoin);
}

void BM_RecordLineTo(benchmark::State &state)
{
    const std::vector<QPointF> &points = curve();
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new list every run, so the growth of its storage is part of the measured time.
        PlotDisplayList list;
        list.beginRecording(kFrame);
        for (const QPointF &p : points)
            list.recordLineTo(p.x(), p.y());
        list.endRecording();
        bytes = list.bytes().size();
        benchmark::DoNotOptimize(list.bytes().constData());
    }
    state.counters["bytes"] = double(bytes);
}

// Baseline: the same 17-byte commands appended to a QByteArray.
void BM_RecordLineTo_AppendBaseline(benchmark::State &state)
{
    const std::vector<QPointF> &points = curve();
    for (auto _ : state) {
        QByteArray bytes;
        // One command byte plus two 8-byte doubles. The byte is set once because only the
        // coordinates change; memcpy is used as command + 1 need not be aligned for a double.
        char command[17];
        command[0] = 22;
        for (const QPointF &p : points) {
            const double xy[2] = {p.x(), p.y()};
            std::memcpy(command + 1, xy, 16);
            bytes.append(command, 17);
        }
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// Takes the dpi from the benchmark's Arg. The picture stays 800 x 600 at either dpi. Clearing the
// image and opening the painter are timed here, as they are in the polyline baselines.
void playInto(benchmark::State &state, PlotDisplayList &list)
{
    const double dpi = double(state.range(0));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const DisplayListPlotStyle style;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        benchmark::DoNotOptimize(playDisplayList(painter, list, style, kTarget, dpi));
    }
}

void BM_PlayLineTo(benchmark::State &state)
{
    // Static, so recording stays out of the timing and is done once, though the library may call
    // this function several times. Not const, because playInto takes a mutable reference.
    static PlotDisplayList list = lineList(curve(), 0);
    playInto(state, list);
}

void BM_PlayFramePoly(benchmark::State &state)
{
    static PlotDisplayList list = polygonList(curve());
    playInto(state, list);
}

void BM_DrawPolylineBaseline(benchmark::State &state)
{
    // Mapped before the loop, so the baseline times drawing alone.
    static const QVector<QPointF> points = devicePoints(curve());
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const QPen pen = playerPen(double(state.range(0)));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawPolyline(points.constData(), points.size());
    }
}

void BM_PlayDashed(benchmark::State &state)
{
    static PlotDisplayList list = lineList(zigzag(), 1);
    playInto(state, list);
}

// Baseline: Qt's own dashes of the same lengths (5, 3, 17, 7 points).
void BM_DrawDashedPolylineBaseline(benchmark::State &state)
{
    static const QVector<QPointF> points = devicePoints(zigzag());
    const double dpi = double(state.range(0));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPen pen = playerPen(dpi);
    // Square caps would lengthen every dash by half the pen width at both ends and eat into the
    // gaps.
    pen.setCapStyle(Qt::FlatCap);
    // Qt counts dash lengths in pen widths, so points are converted to pixels and divided by the
    // width. At 300 dpi that is 4.17 / 4 = 1.04, and a 5-point dash comes to 20.8 pixels.
    const double unit = dpi / 72 / pen.widthF();
    pen.setDashPattern({5 * unit, 3 * unit, 17 * unit, 7 * unit});
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawPolyline(points.constData(), points.size());
    }
}

} // namespace

BENCHMARK(BM_RecordLineTo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordLineTo_AppendBaseline)->Unit(benchmark::kMillisecond);
// Each Arg registers a separate run, which reads its value as state.range(0).
BENCHMARK(BM_PlayLineTo)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFramePoly)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPolylineBaseline)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayDashed)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawDashedPolylineBaseline)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_QT(QGuiApplication)
