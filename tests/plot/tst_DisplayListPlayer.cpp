#include "core/ColorPalette.h"
#include "core/DashWalker.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "core/LineDashState.h"
#include "plot/PlotDisplayList.h"
#include "support/Fixtures.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using Recorder = std::function<void(PlotDisplayList &)>;
Q_DECLARE_METATYPE(Recorder)

namespace {

const QRectF kFrame(0, 0, 1000, 1000);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

QVector<QColor> palette()
{
    QVector<QColor> p;
    initColorPalette(p);
    return p;
}

QRgb paletteRgb(int index)
{
    return palette().at(index).rgb();
}

// A list as the recalculation makes it: frame, plain pen, black on white,
// then the commands.
PlotDisplayList recorded(const Recorder &commands, const QRectF &frame = kFrame)
{
    PlotDisplayList list;
    list.beginRecording(frame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    commands(list);
    list.endRecording();
    return list;
}

QImage played(PlotDisplayList &list, const DisplayListPlotStyle &style, int size = 200,
              double dpi = 72, int *result = nullptr)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int r = playDisplayList(painter, list, style, QRectF(0, 0, size, size), dpi);
    if (result)
        *result = r;
    return image;
}

QImage played(const Recorder &commands, int size = 200, double dpi = 72)
{
    PlotDisplayList list = recorded(commands);
    DisplayListPlotStyle style;
    style.palette = palette();
    return played(list, style, size, dpi);
}

// How strongly a pixel shows the ink colour (0 white .. 1 the colour).
double coverage(QRgb pixel, QRgb ink)
{
    const int inkDistance = std::max({255 - qRed(ink), 255 - qGreen(ink), 255 - qBlue(ink)});
    const int distance = std::max({255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel)});
    return double(distance) / inkDistance;
}

QVector<bool> mask(const QImage &image, QRgb ink)
{
    QVector<bool> m(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            m[y * image.width() + x] = coverage(image.pixel(x, y), ink) > 0.5;
    return m;
}

// Pixels of a not near any pixel of b (8-neighbourhood).
int strays(const QVector<bool> &a, const QVector<bool> &b, int w, int h)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!a[y * w + x])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    near = xx >= 0 && yy >= 0 && xx < w && yy < h && b[yy * w + xx];
                }
            n += !near;
        }
    return n;
}

int countPixels(const QImage &image, QRgb color, const QRect &area = QRect())
{
    const QRect r = area.isNull() ? image.rect() : area;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) == color;
    return n;
}

} // namespace

class DisplayListPlayerTest : public QObject
{
    Q_OBJECT
private slots:
    void shapesMatchAnIndependentRasteriser_data();
    void shapesMatchAnIndependentRasteriser();
    void penWidths_data();
    void penWidths();
    void penAndColourState();
    void clips();
    void variableFills();
    void patternBrushes();
    void listWithoutFrameMapsToOrigin();
    void stopsAtAnUnknownByte();
    void linesDrawnTogetherPaintLikeSingleLines();
    void dashesCarryTheirPhaseAcrossLines();
    void clippedLinesLeaveNoInkOutside();
};

void DisplayListPlayerTest::shapesMatchAnIndependentRasteriser_data()
{
    QTest::addColumn<Recorder>("commands");
    QTest::addColumn<QRgb>("ink");
    QTest::addColumn<double>("minOverlap");
    using L = PlotDisplayList;
    QTest::newRow("shape_rect") << Recorder([](L &l) { l.recordPaintRect(QRectF(QPointF(251, 103), QPointF(602, 748))); })
                                << kBlack << 0.99;
    QTest::newRow("shape_oval") << Recorder([](L &l) { l.recordPaintOval(QRectF(QPointF(153, 212), QPointF(847, 688))); })
                                << kBlack << 0.95;
    QTest::newRow("shape_star") << Recorder([](L &l) {
        l.startPolygon(500, 100);
        l.addPolygonPoint(735, 824);
        l.addPolygonPoint(120, 376);
        l.addPolygonPoint(880, 376);
        l.addPolygonPoint(265, 824);
        l.recordPolygon(16);
    }) << kBlack << 0.9;
    QTest::newRow("shape_arc") << Recorder([](L &l) {
        l.recordPenSize(25);
        l.recordFrameArc(QRectF(QPointF(200, 200), QPointF(800, 800)), 0, 90);
    }) << kBlack << 0.75;
    QTest::newRow("shape_pie") << Recorder([](L &l) {
        l.appendRectCommand(DisplayOp::PaintArc, QRectF(QPointF(200, 200), QPointF(800, 800)), 45, 120);
    }) << kBlack << 0.93;
    QTest::newRow("shape_polyline") << Recorder([](L &l) {
        l.recordPenSize(40);
        l.startPolygon(100, 100);
        l.addPolygonPoint(900, 100);
        l.addPolygonPoint(900, 500);
        l.addPolygonPoint(300, 900);
        l.recordPolygon(15);
    }) << kBlack << 0.85;
    QTest::newRow("shape_clip") << Recorder([](L &l) {
        l.recordClipRect(QRectF(QPointF(200, 200), QPointF(700, 600)));
        l.recordPaintRect(QRectF(0, 0, 1000, 1000));
    }) << kBlack << 0.99;
    QTest::newRow("shape_erase") << Recorder([](L &l) {
        l.recordBackColor(2);
        l.startPolygon(100, 900);
        l.addPolygonPoint(500, 150);
        l.addPolygonPoint(900, 900);
        l.recordPolygon(17);
    }) << paletteRgb(2) << 0.95;
}

void DisplayListPlayerTest::shapesMatchAnIndependentRasteriser()
{
    QFETCH(Recorder, commands);
    QFETCH(QRgb, ink);
    QFETCH(double, minOverlap);
    const QImage ours = played(commands);
    const QImage reference(fixturePath("plot", QString(QTest::currentDataTag()) + ".png"));
    QVERIFY(!reference.isNull());
    QCOMPARE(reference.size(), ours.size());

    const QVector<bool> a = mask(ours, ink);
    const QVector<bool> b = mask(reference.convertToFormat(QImage::Format_RGB32), ink);
    int both = 0, either = 0;
    for (int i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    QVERIFY(either > 300);
    const double overlap = double(both) / either;
    QVERIFY2(overlap >= minOverlap, qPrintable(QString::number(overlap)));
    QCOMPARE(strays(a, b, ours.width(), ours.height()), 0);
    QCOMPARE(strays(b, a, ours.width(), ours.height()), 0);
}

void DisplayListPlayerTest::penWidths_data()
{
    QTest::addColumn<Recorder>("commands");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("width");
    using L = PlotDisplayList;
    QTest::newRow("pen size 3, target twice the frame") << Recorder([](L &l) { l.recordPenSize(3); }) << 2.0 << 72.0 << 6;
    QTest::newRow("pen size 0") << Recorder([](L &l) { l.recordPenSize(0); }) << 2.0 << 72.0 << 1;
    QTest::newRow("pen size, one axis squeezed") << Recorder([](L &l) { l.appendCommand(DisplayOp::PenSize, 10, 0); })
                                                 << 0.5 << 72.0 << 3;
    QTest::newRow("width 0%, code 0 at 72") << Recorder([](L &l) { l.recordLineWidth(0, 0); }) << 1.0 << 72.0 << 1;
    QTest::newRow("width 100%, code 9 at 300") << Recorder([](L &l) { l.recordLineWidth(100, 9); }) << 1.0 << 300.0 << 21;
    QTest::newRow("width 150%, code 2 at 72") << Recorder([](L &l) { l.recordLineWidth(150, 2); }) << 1.0 << 72.0 << 2;
    QTest::newRow("width 100%, code 10 at 288") << Recorder([](L &l) { l.recordLineWidth(100, 10); }) << 1.0 << 288.0 << 4;
    QTest::newRow("width 100%, code -3 at 600") << Recorder([](L &l) { l.recordLineWidth(100, -3); }) << 1.0 << 600.0 << 1;
    QTest::newRow("width 100%, code 8 at 600") << Recorder([](L &l) { l.recordLineWidth(100, 8); }) << 1.0 << 600.0 << 33;
    QTest::newRow("pen normal after a width") << Recorder([](L &l) {
        l.recordLineWidth(100, 9);
        l.recordPenNormal();
    }) << 1.0 << 300.0 << 1;
}

void DisplayListPlayerTest::penWidths()
{
    QFETCH(Recorder, commands);
    QFETCH(double, scale);
    QFETCH(double, dpi);
    QFETCH(int, width);
    PlotDisplayList list = recorded(commands);
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    QCOMPARE(playDisplayList(painter, list, DisplayListPlotStyle(), QRectF(0, 0, 1000 * scale, 1000 * scale), dpi), 0);
    QCOMPARE(painter.pen().width(), width);
}

void DisplayListPlayerTest::penAndColourState()
{
    // Saves do not nest: two saves and two restores give the second state
    // twice.
    const QImage image = played([](PlotDisplayList &l) {
        l.recordForeColor(2);
        l.recordSavePenState();
        l.recordForeColor(1);
        l.recordSavePenState();
        l.recordForeColor(4);
        l.recordRestorePenState();
        l.recordPaintRect(QRectF(0, 0, 100, 100));
        l.recordForeColor(6);
        l.recordRestorePenState();
        l.recordPaintRect(QRectF(500, 500, 100, 100));
        // a colour index out of range takes the last colour; a negative one
        // the black of index 7
        l.recordForeColor(300);
        l.recordPaintRect(QRectF(200, 0, 100, 100));
        l.recordForeColor(-5);
        l.recordPaintRect(QRectF(400, 0, 100, 100));
    });
    QCOMPARE(image.pixel(10, 10), paletteRgb(1));
    QCOMPARE(image.pixel(110, 110), paletteRgb(1));
    QCOMPARE(image.pixel(50, 10), paletteRgb(71));
    QCOMPARE(image.pixel(90, 10), kBlack);

    // A colour change keeps the pen's pattern.
    PlotDisplayList list = recorded([](PlotDisplayList &l) {
        l.recordPenPattern(-3);
        l.recordForeColor(2);
    });
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    playDisplayList(painter, list, DisplayListPlotStyle(), QRectF(0, 0, 10, 10), 72);
    QCOMPARE(painter.pen().brush().style(), Qt::Dense4Pattern);
    QCOMPARE(painter.pen().color().rgb(), paletteRgb(2));
    QCOMPARE(list.penPattern, -3);
    painter.end();
    // a second playback starts afresh
    QPainter again(&target);
    playDisplayList(again, list, DisplayListPlotStyle(), QRectF(0, 0, 10, 10), 72);
    QCOMPARE(list.penPattern, -3);
    QCOMPARE(again.backgroundMode(), Qt::TransparentMode);
}

void DisplayListPlayerTest::clips()
{
    // A restore without a save changes nothing.
    QImage image = played([](PlotDisplayList &l) {
        l.recordClipRect(QRectF(0, 0, 100, 100));
        l.recordRestoreClip();
        l.recordPaintRect(QRectF(0, 0, 1000, 1000));
    });
    QCOMPARE(countPixels(image, kBlack), 20 * 20);

    // The clip saved after the frame is the whole target.
    image = played([](PlotDisplayList &l) {
        l.recordSaveClip();
        l.recordClipRect(QRectF(0, 0, 100, 100));
        l.recordPaintRect(QRectF(0, 0, 1000, 500));
        l.recordRestoreClip();
        l.recordPaintRect(QRectF(0, 500, 1000, 500));
    });
    QCOMPARE(countPixels(image, kBlack), 20 * 20 + 200 * 100);

    // A painter that did not clip leaves unclipped (the player clips far
    // outside the device while it plays); a clip of the list stays, as it
    // always did.
    for (const bool listClips : {false, true}) {
        PlotDisplayList list = recorded([listClips](PlotDisplayList &l) {
            if (listClips)
                l.recordClipRect(QRectF(0, 0, 100, 100));
            l.recordMoveTo(0, 500);
            l.recordLineTo(1000, 500);
        });
        QImage target(200, 200, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        playDisplayList(painter, list, DisplayListPlotStyle(), QRectF(0, 0, 200, 200), 72);
        QCOMPARE(painter.hasClipping(), listClips);
    }
}

void DisplayListPlayerTest::variableFills()
{
    DisplayListPlotStyle style;
    style.palette = palette();
    style.interiorColor = 4;
    style.fillPatterns = {9, 22, 3};   // solid fore, none, solid back
    style.fillColors = {2, 2, 2};
    PlotDisplayList list = recorded([](PlotDisplayList &l) {
        l.recordClipFrame(QRectF(QPointF(0, 0), QPointF(495, 495)));   // 0..99, frame 0..100
        l.recordVariableFill(QRectF(QPointF(-500, -500), QPointF(250, 250)), 0);   // clamped
        l.recordVariableFill(QRectF(QPointF(250, 0), QPointF(500, 250)), 1);
        l.recordVariableFill(QRectF(QPointF(0, 250), QPointF(250, 900)), 2);   // clamped
        l.recordVariableFill(QRectF(QPointF(250, 250), QPointF(500, 500)), 99);
        l.recordVariableFill(QRectF(QPointF(250, 250), QPointF(500, 500)), 3);   // no settings
        // the colours afterwards are those before the fills
        l.recordPaintRect(QRectF(QPointF(600, 600), QPointF(700, 700)));
        l.recordEraseRect(QRectF(QPointF(800, 800), QPointF(900, 900)));
    });
    const QImage image = played(list, style);
    QCOMPARE(countPixels(image, paletteRgb(2)), 50 * 50);
    QCOMPARE(image.pixel(0, 0), paletteRgb(2));
    QCOMPARE(countPixels(image, paletteRgb(4), QRect(0, 50, 50, 50)), 50 * 50);
    QCOMPARE(countPixels(image, kWhite, QRect(50, 0, 50, 100)), 50 * 100);
    QCOMPARE(countPixels(image, kBlack), 20 * 20);
    QCOMPARE(image.pixel(170, 170), kWhite);   // erased in white, the back colour again
    QCOMPARE(countPixels(image, paletteRgb(4)), 50 * 50);
}

void DisplayListPlayerTest::patternBrushes()
{
    auto pattern = [](int penPattern, double dpi) {
        return played(
            [penPattern](PlotDisplayList &l) {
                l.recordBackColor(2);
                l.recordPenPattern(penPattern);
                l.recordPaintRect(QRectF(0, 0, 1000, 1000));
            },
            64, dpi);
    };
    const QRgb red = paletteRgb(2);
    // Qt's 50 % pattern: the clear bits in the back colour (opaque mode)
    for (double dpi : {72.0, 144.0}) {
        const QImage image = pattern(-3, dpi);
        QCOMPARE(countPixels(image, kBlack) + countPixels(image, red), 64 * 64);
        QCOMPARE(countPixels(image, kBlack), 64 * 64 / 2);
        // scaled with the resolution: cells of one pixel at 72 dpi, two at 144
        const int cell = dpi > 100 ? 2 : 1;
        QVERIFY(image.pixel(10, 10) != image.pixel(10 + cell, 10));
        QCOMPARE(image.pixel(10 + cell, 10), image.pixel(10 + 2 * cell, 10 + cell));
    }
    // the stencils: a quarter of their bits set, the rest in the back colour
    for (int p : {-6, -7}) {
        const QImage image = pattern(p, 72);
        QCOMPARE(countPixels(image, kBlack), 64 * 64 / 4);
        QCOMPARE(countPixels(image, red), 64 * 64 * 3 / 4);
    }
    // -6 runs across, -7 down
    const QImage across = pattern(-6, 72);
    const QImage down = pattern(-7, 72);
    QCOMPARE(across.pixel(0, 5), across.pixel(40, 5));
    QCOMPARE(down.pixel(5, 0), down.pixel(5, 40));
    // -1 is the back colour, other negatives the fore colour
    QCOMPARE(countPixels(pattern(-1, 72), red), 64 * 64);
    QCOMPARE(countPixels(pattern(-9, 300), kBlack), 64 * 64);
}

void DisplayListPlayerTest::listWithoutFrameMapsToOrigin()
{
    PlotDisplayList list;
    list.clear();
    list.recordPenSize(1);
    list.recordMoveTo(500, 500);
    list.recordLineTo(900, 100);
    list.recordPaintRect(QRectF(100, 100, 800, 800));
    list.endRecording();
    int result = -1;
    const QImage image = played(list, DisplayListPlotStyle(), 50, 72, &result);
    QCOMPARE(result, 0);
    const int ink = 50 * 50 - countPixels(image, kWhite);
    QVERIFY(ink <= 4);
    QCOMPARE(countPixels(image, kWhite, QRect(2, 2, 48, 48)), 48 * 48);
}

void DisplayListPlayerTest::stopsAtAnUnknownByte()
{
    PlotDisplayList list = recorded([](PlotDisplayList &l) {
        l.recordPaintRect(QRectF(0, 0, 500, 500));
        l.appendCommand(DisplayOp(0));
        l.appendCommand(DisplayOp(50));
        l.recordPaintRect(QRectF(500, 500, 500, 500));
    });
    int result = -1;
    QImage image = played(list, DisplayListPlotStyle(), 100, 72, &result);
    QCOMPARE(result, 1);
    QCOMPARE(countPixels(image, kBlack), 50 * 50);
    QCOMPARE(image.pixel(75, 75), kWhite);

    // a polygon whose count runs past the end: the commands before it are
    // drawn and playback ends
    list = recorded([](PlotDisplayList &l) {
        l.recordPaintRect(QRectF(0, 0, 500, 500));
        l.appendInt32Command(DisplayOp::PaintPoly, 1000);
        l.recordPaintRect(QRectF(500, 500, 500, 500));
    });
    image = played(list, DisplayListPlotStyle(), 100, 72, &result);
    QCOMPARE(result, 1);
    QCOMPARE(countPixels(image, kBlack), 50 * 50);
}

void DisplayListPlayerTest::linesDrawnTogetherPaintLikeSingleLines()
{
    // The player draws runs of line commands in one painter call; the
    // picture is that of one painter call per line.
    // Random points, and a dense curve whose points repeat once rounded.
    QRandomGenerator rng(99);
    QVector<QPointF> scattered;
    for (int i = 0; i < 400; ++i)
        scattered.append(QPointF(rng.bounded(1000), rng.bounded(1000)));
    // Every point twice: lines of no length after each line.
    QVector<QPointF> doubled;
    for (int i = 0; i < 60; ++i)
        doubled << scattered[i] << scattered[i];
    QVector<QPointF> dense;
    for (int i = 0; i < 20000; ++i)
        dense.append(QPointF(1000.0 * i / 20000, 500 + 400 * std::sin(i / 300.0)));

    struct Case
    {
        int style;
        int width;
        int cap;   // CapStyle code, 0 for the plain pen's square caps
        bool antialiased;
        double scale;
    };
    const Case cases[] = {{0, 1, 0, false, 1}, {0, 3, 0, false, 1}, {0, 1, 2, false, 1}, {0, 3, 2, false, 1},
                          {0, 1, 1, false, 1}, {0, 4, 1, false, 1}, {0, 3, 1, true, 1}, {0, 1, 0, false, 2},
                          {2, 1, 0, false, 1}, {2, 3, 0, false, 1}, {-1, 1, 0, false, 1}, {-1, 3, 0, false, 1},
                          {3, 2, 0, true, 1}};
    for (const QVector<QPointF> &points : {scattered, doubled, dense})
    for (const Case &c : cases) {
        PlotDisplayList list = recorded([&](PlotDisplayList &l) {
            l.recordPenSize(int(c.width * 5 * c.scale));
            if (c.cap)
                l.recordCapStyle(c.cap);
            l.recordLineStyle(c.style);
            l.recordMoveTo(points[0].x(), points[0].y());
            for (int i = 1; i < points.size(); ++i)
                l.recordLineTo(points[i].x(), points[i].y());
        });
        QImage ours(200, 200, QImage::Format_RGB32);
        ours.fill(Qt::white);
        QPainter player(&ours);
        player.setRenderHint(QPainter::Antialiasing, c.antialiased);
        player.scale(c.scale, c.scale);
        playDisplayList(player, list, DisplayListPlotStyle(), QRectF(0, 0, 200 / c.scale, 200 / c.scale), 72);
        player.end();

        QImage expected(200, 200, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
        painter.scale(c.scale, c.scale);
        // the player draws in opaque mode, which thin flat-capped lines show
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        const Qt::PenCapStyle cap = c.cap == 1 ? Qt::RoundCap : c.cap == 2 ? Qt::FlatCap : Qt::SquareCap;
        QPen pen(Qt::black, c.width, Qt::SolidLine, cap, Qt::MiterJoin);
        LineDashState dash;
        dash.lineStyle = c.style;
        dash.resolution = 72;
        if (c.style != 0) {
            pen.setCapStyle(c.style == -1 ? Qt::FlatCap : Qt::RoundCap);
            pen.setJoinStyle(c.style == -1 ? Qt::MiterJoin : Qt::BevelJoin);
            dash.buildDashLengths();
        }
        painter.setPen(pen);
        auto device = [&](const QPointF &p) {
            const double units = 200 / c.scale;
            return QPointF(qRound(units * p.x() / 1000), qRound(units * p.y() / 1000));
        };
        QPointF current = device(points[0]);
        for (int i = 1; i < points.size(); ++i) {
            if (c.style == 0) {
                // solid lines are drawn even when they have no length
                painter.drawLine(current, device(points[i]));
                current = device(points[i]);
                continue;
            }
            QVector<QLineF> lines;
            appendDashedLine(dash, current, device(points[i]), lines);
            for (const QLineF &l : lines)
                painter.drawLine(l);
        }
        painter.end();
        QVERIFY2(ours == expected, qPrintable(QString("%1 points, style %2 width %3 cap %4 antialiased %5 scale %6")
                                                  .arg(points.size()).arg(c.style).arg(c.width).arg(c.cap)
                                                  .arg(c.antialiased).arg(c.scale)));
    }
}

void DisplayListPlayerTest::dashesCarryTheirPhaseAcrossLines()
{
    // Style 1 (5, 3, 17, 7 points) at 72 dpi, two lines of 40 points: the
    // walk draws 0-5, 8-25, 32-37, then 40-57, 64-69, 72-80.
    PlotDisplayList list = recorded(
        [](PlotDisplayList &l) {
            l.recordLineStyle(1);
            l.recordMoveTo(0, 10);
            l.recordLineTo(40, 10);
            l.recordLineTo(80, 10);
        },
        QRectF(0, 0, 100, 20));
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    playDisplayList(painter, list, DisplayListPlotStyle(), QRectF(0, 0, 100, 20), 72);
    painter.end();

    // pixel runs along the line
    QVector<QPair<int, int>> runs;
    for (int x = 0; x < 100; ++x) {
        if (image.pixel(x, 10) == kWhite)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    const QVector<QPair<int, int>> dashes = {{0, 5}, {8, 25}, {32, 37}, {40, 57}, {64, 69}, {72, 80}};
    QCOMPARE(runs.size(), dashes.size());
    for (int i = 0; i < runs.size(); ++i) {
        QVERIFY2(std::abs(runs[i].first - dashes[i].first) <= 1 && std::abs(runs[i].second - dashes[i].second) <= 1,
                 qPrintable(QString("run %1-%2").arg(runs[i].first).arg(runs[i].second)));
    }
    QCOMPARE(list.dashState.phase, 16.0);

    // SaveDashPhase and RestoreDashPhase: the second line starts again at
    // the phase saved before the first
    list = recorded(
        [](PlotDisplayList &l) {
            l.recordLineStyle(1);
            l.recordSaveDashPhase();
            l.recordMoveTo(0, 5);
            l.recordLineTo(40, 5);
            l.recordRestoreDashPhase();
            l.recordMoveTo(0, 15);
            l.recordLineTo(40, 15);
        },
        QRectF(0, 0, 100, 20));
    image.fill(Qt::white);
    QPainter second(&image);
    playDisplayList(second, list, DisplayListPlotStyle(), QRectF(0, 0, 100, 20), 72);
    second.end();
    for (int x = 0; x < 100; ++x)
        QCOMPARE(image.pixel(x, 5), image.pixel(x, 15));
}

void DisplayListPlayerTest::clippedLinesLeaveNoInkOutside()
{
    // Random clipped lines, solid and dashed: no ink more than a pixel
    // outside the clip frame, and ink inside it.
    QRandomGenerator rng(5);
    for (int style : {0, 3}) {
        PlotDisplayList list = recorded([&](PlotDisplayList &l) {
            l.recordLineStyle(style);
            l.recordClipFrame(QRectF(QPointF(250, 150), QPointF(750, 800)));   // pixels 50..150, 30..160
            for (int i = 0; i < 300; ++i) {
                l.recordMoveTo(rng.bounded(-300, 1300), rng.bounded(-300, 1300));
                if (i % 2)
                    l.recordClippedLineTo(rng.bounded(-300, 1300), rng.bounded(-300, 1300));
                else
                    l.recordOvalClippedLineTo(rng.bounded(-300, 1300), rng.bounded(-300, 1300));
            }
        });
        const QImage image = played(list, DisplayListPlotStyle());
        const QRect allowed(QPoint(49, 29), QPoint(152, 162));
        int inside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                if (image.pixel(x, y) == kWhite)
                    continue;
                QVERIFY2(allowed.contains(x, y), qPrintable(QString("ink at %1,%2").arg(x).arg(y)));
                ++inside;
            }
        QVERIFY(inside > 2000);
    }
}

QTEST_MAIN(DisplayListPlayerTest)
#include "tst_DisplayListPlayer.moc"
