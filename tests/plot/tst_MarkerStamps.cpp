#include "plot/MarkerStamper.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotSettings.h"
#include "support/MarkerFixtures.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <climits>
#include <cmath>

// Stamped markers against the symbol painter's own drawing, pixel by pixel,
// and the rule that leaves out markers a later identical one covers.
namespace {

using namespace markerfixtures;

// A paint device that counts what it is asked to draw.
class RecordingEngine : public QPaintEngine
{
public:
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++images; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++images; }
    void drawEllipse(const QRectF &) override { ++shapes; }
    void drawPath(const QPainterPath &) override { ++shapes; }
    Type type() const override { return User; }

    int images = 0;
    int shapes = 0;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &engine; }

    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        default: return 0;
        }
    }

private:
    QSize m_size;
};

struct Drawn
{
    QImage image;
    int count = 0;
};

// The marks drawn at a scale of the page (100: its own size) into an image
// of that device pixel ratio.
Drawn draw(const PlotSettings &s, const QVector<PlotMarkPoint> &marks, double ratio, int scale,
           RasterShortcuts shortcuts)
{
    const double side = Side * scale / 100.0;
    const int pixels = int(std::ceil(side * ratio));
    Drawn d;
    d.image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    d.image.setDevicePixelRatio(ratio);
    d.image.fill(Paper);
    const QVector<QColor> colours = palette();
    const QVector<PlotPointEntry> noPoints;
    QPainter p(&d.image);
    d.count = drawPlotMarkPoints(p, PlotMarkerSource(s, colours, marks, noPoints), QRectF(0, 0, side, side),
                                 72 * scale / 100.0, shortcuts);
    return d;
}

// What the marks ask of a device that is no raster: images and shapes.
struct VectorCounts
{
    int images = 0;
    int shapes = 0;
};

VectorCounts drawOnVectorDevice(const PlotSettings &s, const QVector<PlotMarkPoint> &marks)
{
    const QVector<QColor> colours = palette();
    const QVector<PlotPointEntry> noPoints;
    RecordingDevice device(QSize(Side, Side));
    {
        QPainter p(&device);
        drawPlotMarkPoints(p, PlotMarkerSource(s, colours, marks, noPoints), QRectF(0, 0, Side, Side), 72,
                           RasterShortcuts::Allowed);
    }
    return {device.engine.images, device.engine.shapes};
}

// Pixels that differ, and how far the farthest of them lies from a pixel
// that is painted (not paper) in both pictures.
struct Difference
{
    int pixels = 0;
    int distance = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    auto painted = [](const QImage &i, int x, int y) {
        return x >= 0 && y >= 0 && x < i.width() && y < i.height() && QColor(i.pixel(x, y)) != Paper;
    };
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            ++d.pixels;
            int r = 0;
            while (r < 4) {
                bool found = false;
                for (int dy = -r; dy <= r && !found; ++dy)
                    for (int dx = -r; dx <= r && !found; ++dx)
                        found = painted(a, x + dx, y + dy) && painted(b, x + dx, y + dy);
                if (found)
                    break;
                ++r;
            }
            d.distance = std::max(d.distance, r);
        }
    }
    return d;
}

} // namespace

class MarkerStampsTest : public QObject
{
    Q_OBJECT
private slots:
    void stampsMatchTheSymbolPainter_data();
    void stampsMatchTheSymbolPainter();
    void fractionalRatiosMoveOnlyEdgePixels_data();
    void fractionalRatiosMoveOnlyEdgePixels();
    void coveredCopiesAreLeftOut_data();
    void coveredCopiesAreLeftOut();
    void markersOffTheDeviceAreNotDrawn();
    void otherPaintersKeepTheVectorDrawing();
    void centresFarOffOrNowhereAreNotDrawn();
};

void MarkerStampsTest::stampsMatchTheSymbolPainter_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("scale");
    // Ratios whose multiples of whole pixels fall on sixteenths of a device
    // pixel; at 300 % the size codes 2 and 3 are shapes too.
    for (double ratio : {1.0, 1.25, 2.0})
        for (int scale : {100, 300})
            QTest::addRow("ratio %g, %d %%", ratio, scale) << ratio << scale;
}

void MarkerStampsTest::stampsMatchTheSymbolPainter()
{
    QFETCH(double, ratio);
    QFETCH(int, scale);
    // Every type (and one beyond them) at the size codes 0 to 3 and a few
    // shape sizes, on whole and fractional page positions.
    const QVector<QPointF> centres{{20, 20}, {50.4, 21.7}, {80.5, 80.5}, {23.2, 77.9}};
    for (int type = 0; type <= 60; ++type) {
        for (int size : {0, 1, 2, 3, 6, 9, 15, 30}) {
            const PlotSettings s = settingsWith(type, size);
            const QVector<PlotMarkPoint> marks = marksAt(s, centres);
            const Drawn vector = draw(s, marks, ratio, scale, RasterShortcuts::Off);
            const Drawn stamped = draw(s, marks, ratio, scale, RasterShortcuts::Allowed);
            const Difference d = compare(vector.image, stamped.image);
            if (d.pixels != 0)
                QFAIL(qPrintable(QStringLiteral("type %1, size %2: %3 pixels differ")
                                     .arg(type)
                                     .arg(size)
                                     .arg(d.pixels)));
            if (stamped.count != vector.count)
                QFAIL(qPrintable(QStringLiteral("type %1, size %2: %3 drawn, not %4")
                                     .arg(type).arg(size).arg(stamped.count).arg(vector.count)));
        }
    }
}

void MarkerStampsTest::fractionalRatiosMoveOnlyEdgePixels_data()
{
    QTest::addColumn<double>("ratio");
    QTest::newRow("100 dpi on 96") << 100.0 / 96;
    QTest::newRow("1.0427") << 1.0427;
    QTest::newRow("1.3") << 1.3;
    QTest::newRow("1.75") << 1.75;
}

void MarkerStampsTest::fractionalRatiosMoveOnlyEdgePixels()
{
    QFETCH(double, ratio);
    // Elsewhere a stamp sits at most a thirty-second of a pixel off: a few
    // pixels along the edges change, none away from them; up to 3 of a
    // marker of the usual sizes, up to 8 of the largest.
    const QVector<QPointF> centres{{20, 20}, {50, 21}, {80, 80}, {23, 77}, {61, 47}};
    for (int type = 0; type < 60; ++type) {
        for (int size : {2, 6, 9, 15, 30}) {
            const PlotSettings s = settingsWith(type, size);
            const QVector<PlotMarkPoint> marks = marksAt(s, centres);
            const Difference d = compare(draw(s, marks, ratio, 100, RasterShortcuts::Off).image,
                                         draw(s, marks, ratio, 100, RasterShortcuts::Allowed).image);
            const int perMarker = (d.pixels + int(centres.size()) - 1) / int(centres.size());
            const int limit = size <= 9 ? 3 : 8;
            QVERIFY2(d.distance <= 1 && perMarker <= limit,
                     qPrintable(QStringLiteral("type %1, size %2: %3 pixels of a marker differ, %4 away")
                                    .arg(type)
                                    .arg(size)
                                    .arg(perMarker)
                                    .arg(d.distance)));
        }
    }
}

void MarkerStampsTest::coveredCopiesAreLeftOut_data()
{
    QTest::addColumn<QVector<QPointF>>("centres");
    QTest::addColumn<QVector<int>>("variables");
    QTest::addColumn<int>("drawn");
    // Points a third of a pixel apart land on one pixel.
    const QPointF a(40, 40), a2(40.3, 39.8), b(44, 40), c(70, 70);
    QTest::newRow("three copies on one pixel, apart") << QVector<QPointF>{a, c, a2, c, a} << QVector<int>{0, 0, 0, 0, 0}
                                                      << 2;
    QTest::newRow("two styles on one pixel") << QVector<QPointF>{a, a2, a, a2}
                                             << QVector<int>{0, 1, 0, 1} << 2;
    QTest::newRow("a colour in between, overlapping") << QVector<QPointF>{a, b, a, b}
                                                      << QVector<int>{0, 1, 0, 1} << 2;
    QTest::newRow("translucent copies all count") << QVector<QPointF>{a, c, a, c}
                                                  << QVector<int>{2, 2, 2, 2} << 4;
}

void MarkerStampsTest::coveredCopiesAreLeftOut()
{
    QFETCH(QVector<QPointF>, centres);
    QFETCH(QVector<int>, variables);
    QFETCH(int, drawn);
    const PlotSettings s = settingsWith(7, 15);
    QVector<PlotMarkPoint> marks;
    for (int i = 0; i < centres.size(); ++i)
        marks += marksAt(s, {centres.at(i)}, variables.at(i));
    for (double ratio : {1.0, 2.0}) {
        const Drawn all = draw(s, marks, ratio, 100, RasterShortcuts::Off);
        const Drawn stamped = draw(s, marks, ratio, 100, RasterShortcuts::Allowed);
        QCOMPARE(all.count, centres.size());
        QCOMPARE(stamped.count, drawn);
        QCOMPARE(compare(all.image, stamped.image).pixels, 0);
    }
}

void MarkerStampsTest::markersOffTheDeviceAreNotDrawn()
{
    const PlotSettings s = settingsWith(7, 15);
    const QVector<PlotMarkPoint> marks = marksAt(s, {{50, 50}, {-30, 50}, {50, 140}, {101, 50}});
    const Drawn stamped = draw(s, marks, 1, 100, RasterShortcuts::Allowed);
    // The one beyond the right edge still shows its left half.
    QCOMPARE(stamped.count, 2);
    QCOMPARE(compare(draw(s, marks, 1, 100, RasterShortcuts::Off).image, stamped.image).pixels, 0);
}

void MarkerStampsTest::otherPaintersKeepTheVectorDrawing()
{
    // A device that is no raster (a printer, a picture, SVG) gets the
    // symbol painter's shapes, never an image.
    const PlotSettings s = settingsWith(6, 15);
    const VectorCounts drawn = drawOnVectorDevice(s, marksAt(s, {{20, 20}, {60, 60}}));
    QCOMPARE(drawn.images, 0);
    QCOMPARE(drawn.shapes, 2);
}

// A stored mark far off the page (its centre beyond int on any device) or
// at no number is passed over before it is rounded, by every painter.
void MarkerStampsTest::centresFarOffOrNowhereAreNotDrawn()
{
    const PlotSettings s = settingsWith(7, 15);
    QVector<PlotMarkPoint> marks = marksAt(s, {{50, 50}});
    const short variable = marks.at(0).variable;
    for (const QPointF &far : {QPointF(3e12, 10), QPointF(10, -3e12), QPointF(1e300, 1e300), QPointF(qQNaN(), 10),
                               QPointF(10, qInf()), QPointF(-qInf(), 0)})
        marks.append(PlotMarkPoint(far.x(), far.y(), variable));
    QCOMPARE(draw(s, marks, 1, 100, RasterShortcuts::Allowed).count, 1);
    QCOMPARE(draw(s, marks, 2, 1000, RasterShortcuts::Off).count, 1);
    // Vector devices (the recording one knows ellipses, not polygons).
    const PlotSettings round = settingsWith(6, 15);
    const QVector<QColor> colours = palette();
    const QVector<PlotPointEntry> noPoints;
    QCOMPARE(drawOnVectorDevice(round, marks).shapes, 1);
    QPicture picture;
    {
        QPainter p(&picture);
        QCOMPARE(drawPlotMarkPoints(p, PlotMarkerSource(s, colours, marks, noPoints), QRectF(0, 0, Side, Side), 72,
                                    RasterShortcuts::Allowed),
                 1);
    }
    // Plot points of sizes beyond any marker are passed over as well.
    QVector<PlotPointEntry> points;
    for (const double size : {7.0, 1e300, qQNaN(), -qInf()}) {
        PlotPointEntry e(QPointF(marks.at(0).x, marks.at(0).y), variable);
        e.size = size;
        points.append(e);
    }
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Paper);
    QPainter p(&image);
    QCOMPARE(drawPlotPoints(p, PlotMarkerSource(s, colours, {}, points), QRectF(0, 0, Side, Side), 72,
                            RasterShortcuts::Off),
             1);
}

QTEST_MAIN(MarkerStampsTest)
#include "tst_MarkerStamps.moc"
