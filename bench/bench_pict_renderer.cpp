// QuickDraw pictures are played on every paint that draws them (a page
// redrawn, a layout item, printing). Two pictures of 1024 x 768: a 32-bit
// DirectBitsRect pixel map (pack type 4, a component plane per colour) and
// 10,000 vector opcodes (colour changes, lines, painted rectangles and
// framed ovals). Each is rendered into a QImage of its size and, in the
// same run, its baseline drawn straight with QPainter: drawImage of the
// decoded image, and the same shapes with the same pens. Target: within
// 3x (counter vsBaseline). What the user waits for is timed too: a plot
// page holding the pixel-map picture drawn again, against the same page
// holding the decoded image as an image item.
#include "core/PictRenderer.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kVectorOpcodes = 10000;
const QRectF kTarget(0, 0, kWidth, kHeight);

void putRect(QDataStream &out, int top, int left, int bottom, int right)
{
    out << qint16(top) << qint16(left) << qint16(bottom) << qint16(right);
}

// A version-2 picture of the frame around the opcodes, with its end.
QByteArray version2(const QByteArray &opcodes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint16(0);
    putRect(out, 0, 0, kHeight, kWidth);
    out << quint16(0x0011) << quint16(0x02FF) << quint16(0x0C00);
    // The -1 header: left, top, right and bottom as Fixed, then 4 reserved.
    out << qint32(-1) << qint32(0) << qint32(0) << qint32(kWidth << 16) << qint32(kHeight << 16) << qint32(0);
    out.writeRawData(opcodes.constData(), opcodes.size());
    if (opcodes.size() % 2)
        out << quint8(0);
    out << quint16(0x00FF);
    return bytes;
}

// PackBits of one row: runs of 3 or more repeat, the rest literal.
QByteArray packBits(const QByteArray &row)
{
    QByteArray out;
    int i = 0;
    const int n = row.size();
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run)).append(row[i]);
            i += run;
            continue;
        }
        int j = i;
        while (j < n && j - i < 128 && !(j + 2 < n && row[j] == row[j + 1] && row[j] == row[j + 2]))
            ++j;
        out.append(char(j - i - 1)).append(row.mid(i, j - i));
        i = j;
    }
    return out;
}

// A photograph-like image: smooth gradients with fine texture.
QRgb pixelAt(int x, int y)
{
    const int r = (x * 255 / kWidth + ((x * 7 + y * 3) % 5)) & 0xFF;
    const int g = (y * 255 / kHeight + ((x ^ y) & 3)) & 0xFF;
    const int b = int(128 + 100 * std::sin(x / 40.0) * std::cos(y / 30.0)) & 0xFF;
    return qRgb(r, g, b);
}

QImage sourceImage()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, pixelAt(x, y));
    return image;
}

QByteArray pixelMapPicture(const QImage &image)
{
    QByteArray op;
    QDataStream out(&op, QIODevice::WriteOnly);
    const int rowBytes = kWidth * 4;
    out << quint16(0x009A) << quint32(0xFF) << quint16(0x8000 | rowBytes);
    putRect(out, 0, 0, kHeight, kWidth);
    // version, pack type 4, pack size, 72 dpi both ways, direct pixels of
    // 32 bits in 3 components of 8, plane bytes, table, reserved
    out << qint16(0) << qint16(4) << qint32(0) << qint32(72 << 16) << qint32(72 << 16) << qint16(16) << qint16(32)
        << qint16(3) << qint16(8) << qint32(0) << qint32(0) << qint32(0);
    putRect(out, 0, 0, kHeight, kWidth);
    putRect(out, 0, 0, kHeight, kWidth);
    out << qint16(0);
    for (int y = 0; y < kHeight; ++y) {
        QByteArray planes(3 * kWidth, '\0');
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            planes[x] = char(qRed(line[x]));
            planes[kWidth + x] = char(qGreen(line[x]));
            planes[2 * kWidth + x] = char(qBlue(line[x]));
        }
        const QByteArray packed = packBits(planes);
        out << quint16(packed.size());
        out.writeRawData(packed.constData(), packed.size());
    }
    return version2(op);
}

// The shapes of the vector picture, drawn by either side.
struct Shape
{
    QColor colour;
    QLineF line;
    QRectF paint;
    QRectF oval;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> s(kVectorOpcodes / 4);
    for (size_t i = 0; i < s.size(); ++i) {
        const int x = int(i * 37 % (kWidth - 60));
        const int y = int(i * 53 % (kHeight - 60));
        s[i].colour = QColor::fromHsv(int(i * 7 % 360), 200, 200);
        s[i].line = QLineF(x, y, x + 50, y + int(i % 40));
        s[i].paint = QRectF(x + 5, y + 10, 20, 12);
        s[i].oval = QRectF(x, y, 40, 30);
    }
    return s;
}

QByteArray vectorPicture(const std::vector<Shape> &list)
{
    QByteArray ops;
    QDataStream out(&ops, QIODevice::WriteOnly);
    for (const Shape &s : list) {
        out << quint16(0x001A) << quint16(s.colour.red() * 257) << quint16(s.colour.green() * 257)
            << quint16(s.colour.blue() * 257);
        out << quint16(0x0020) << qint16(s.line.y1()) << qint16(s.line.x1()) << qint16(s.line.y2())
            << qint16(s.line.x2());
        out << quint16(0x0031);
        putRect(out, int(s.paint.top()), int(s.paint.left()), int(s.paint.bottom()), int(s.paint.right()));
        out << quint16(0x0050);
        putRect(out, int(s.oval.top()), int(s.oval.left()), int(s.oval.bottom()), int(s.oval.right()));
    }
    return version2(ops);
}

double renderSeconds(const QByteArray &pict, QImage &into)
{
    QElapsedTimer timer;
    timer.start();
    into.fill(Qt::white);
    QPainter painter(&into);
    PictRenderer(pict).renderPict(painter, kTarget, 1.0);
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

double drawImageSeconds(const QImage &image, QImage &into)
{
    QElapsedTimer timer;
    timer.start();
    into.fill(Qt::white);
    QPainter painter(&into);
    painter.drawImage(kTarget, image);
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

double drawShapesSeconds(const std::vector<Shape> &list, QImage &into)
{
    QElapsedTimer timer;
    timer.start();
    into.fill(Qt::white);
    QPainter painter(&into);
    for (const Shape &s : list) {
        const QPen pen(QBrush(s.colour), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(s.line);
        painter.fillRect(s.paint, s.colour);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(s.oval.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

struct Pictures
{
    QImage image = sourceImage();
    QByteArray pixelMap = pixelMapPicture(image);
    std::vector<Shape> list = shapes();
    QByteArray vectors = vectorPicture(list);
};

const Pictures &pictures()
{
    static const Pictures p;
    return p;
}

template <typename Baseline>
void againstBaseline(benchmark::State &state, const QByteArray &pict, Baseline baseline)
{
    QImage into(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const double s = renderSeconds(pict, into);
        state.SetIterationTime(s);
        ours.push_back(s);
        state.PauseTiming();
        theirs.push_back(baseline(into));
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double base = median(theirs);
    state.counters["baselineMs"] = base * 1000;
    state.counters["vsBaseline"] = base > 0 ? median(ours) / base : 0;
    state.counters["bytes"] = pict.size();
}

void BM_PictDirectBitsRect(benchmark::State &state)
{
    const Pictures &p = pictures();
    // Timing a picture that decodes wrongly would say nothing.
    QImage check(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    renderSeconds(p.pixelMap, check);
    if (check.convertToFormat(QImage::Format_RGB32) != p.image) {
        state.SkipWithError("the picture does not decode to its image");
        return;
    }
    againstBaseline(state, p.pixelMap, [&p](QImage &into) { return drawImageSeconds(p.image, into); });
}

void BM_PictVectorOpcodes(benchmark::State &state)
{
    const Pictures &p = pictures();
    againstBaseline(state, p.vectors, [&p](QImage &into) { return drawShapesSeconds(p.list, into); });
}

// A page of 800 x 600 points with the picture placed on it, at 72 dpi.
std::unique_ptr<Plot> pageWith(bool asPict)
{
    auto plot = std::make_unique<Plot>(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    PlotDimensions &d = plot->settings.dimensions;
    d.pageRect = QRectF(0, 0, 1100, 850);
    d.innerRect = d.pageRect.adjusted(40, 30, -40, -30);
    plot->settings.setFrameValues(d.innerRectInternal());
    const Pictures &p = pictures();
    const bool failed = asPict ? plot->addPictObject(p.pixelMap, PlotItemList::kRoot, false)
                               : plot->addImageObject(p.image, PlotItemList::kRoot, false);
    if (failed)
        return nullptr;
    plot->setViewOrigin(QPointF(-10, -10));
    plot->resize(QSize(1120, 870));
    return plot;
}

double pageRedrawSeconds(Plot &plot, QImage &into)
{
    QElapsedTimer timer;
    timer.start();
    plot.redrawPage();
    into.fill(Qt::white);
    plot.render(&into);
    return timer.nsecsElapsed() / 1e9;
}

void BM_PageWithPictRedrawn(benchmark::State &state)
{
    const std::unique_ptr<Plot> pict = pageWith(true);
    const std::unique_ptr<Plot> image = pageWith(false);
    if (!pict || !image) {
        state.SkipWithError("the picture was not placed");
        return;
    }
    QImage into(QSize(1120, 870), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> theirs;
    for (auto _ : state) {
        state.SetIterationTime(pageRedrawSeconds(*pict, into));
        state.PauseTiming();
        theirs.push_back(pageRedrawSeconds(*image, into));
        state.ResumeTiming();
    }
    std::sort(theirs.begin(), theirs.end());
    state.counters["imagePageMs"] = theirs.empty() ? 0 : theirs[theirs.size() / 2] * 1000;
}

} // namespace

BENCHMARK(BM_PictDirectBitsRect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PictVectorOpcodes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PageWithPictRedrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

ZP_BENCH_MAIN_WITH_QT(QApplication)
