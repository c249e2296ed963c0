// Metafile conversion of a large plot picture: 100,000 markers (outlined
// filled circles and squares, colours changing every 1,000) and 100,000
// line segments, at 600 x 400 points. Converted to EMF bytes
// (pictureToMetafile) and to WMF bytes (pictureToWindowsMetafile, which
// includes the EMF); beside them, in the same run, the same picture played
// into a QImage of the metafile device's size with the same transform.
// Target: each conversion within 2x of that paint (counter vsImage); the
// counter bytes gives the size written.

#include "BenchQtMain.h"

#include "core/MetafileConversion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cmath>

namespace {

constexpr int Markers = 100000;
constexpr int Segments = 100000;
const QRect Bounds(0, 0, 600, 400);

const QPicture &bigPicture()
{
    static const QPicture picture = [] {
        QPicture pic;
        QPainter p(&pic);
        for (int i = 0; i < Markers; ++i) {
            if (i % 1000 == 0) {
                p.setPen(QPen(QColor::fromHsv((i / 1000 * 37) % 360, 200, 150), 1));
                p.setBrush(QColor::fromHsv((i / 1000 * 53) % 360, 120, 230));
            }
            const double x = 20 + std::fmod(i * 0.0571, 560.0), y = 200 + 150 * std::sin(i * 0.001);
            if (i % 2)
                p.drawEllipse(QRectF(x - 3, y - 3, 6, 6));
            else
                p.drawRect(QRectF(x - 3, y - 3, 6, 6));
        }
        QVector<QLineF> lines;
        lines.reserve(Segments);
        for (int i = 0; i < Segments; ++i) {
            const double x0 = 20 + 560.0 * i / Segments, x1 = 20 + 560.0 * (i + 1) / Segments;
            lines.append(QLineF(x0, 200 + 100 * std::sin(x0 / 9), x1, 200 + 100 * std::sin(x1 / 9)));
        }
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLines(lines);
        p.end();
        pic.setBoundingRect(Bounds);
        return pic;
    }();
    return picture;
}

double paintSeconds()
{
    const QPicture &picture = bigPicture();
    const QSize size(std::lround(Bounds.width() * 4.0 / 3), std::lround(Bounds.height() * 4.0 / 3));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(QRect(QPoint(0, 0), size));
    p.scale(4.0 / 3, 4.0 / 3);
    p.drawPicture(0, 0, picture);
    p.end();
    return timer.nsecsElapsed() / 1e9;
}

template <QByteArray (*Convert)(const QPicture &)>
void convert(benchmark::State &state)
{
    const QPicture &picture = bigPicture();
    double converted = 0, painted = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray out = Convert(picture);
        const double s = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        converted += s;
        bytes = out.size();
        state.PauseTiming();
        painted += paintSeconds();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["vsImage"] = painted > 0 ? converted / painted : 0;
}

void EmfConversion(benchmark::State &state)
{
    convert<pictureToMetafile>(state);
}

void WmfConversion(benchmark::State &state)
{
    convert<pictureToWindowsMetafile>(state);
}

void PaintToImage(benchmark::State &state)
{
    bigPicture();
    for (auto _ : state)
        state.SetIterationTime(paintSeconds());
}

} // namespace

BENCHMARK(EmfConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WmfConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PaintToImage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

ZP_BENCH_MAIN_WITH_QT(QApplication)
