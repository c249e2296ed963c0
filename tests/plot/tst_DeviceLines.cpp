#include "core/ColorPalette.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotDisplayList.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

// Recorded lines drawn the screen's way, at the device's resolution,
// against the painter's stroked lines, pixel by pixel.
using Path = QVector<QPointF>;
Q_DECLARE_METATYPE(Path)

namespace {

// The list's frame maps onto 200 logical pixels: 5 units a pixel.
const QRectF kFrame(0, 0, 1000, 1000);
constexpr int kLogical = 200;
constexpr double kUnitsPerPixel = 5;

// A line through the points (logical pixels), of a pen size in logical
// pixels and a line style, in black.
PlotDisplayList lineList(const Path &path, int width, int lineStyle)
{
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordPenSize(int(width * kUnitsPerPixel));
    list.recordCapStyle(1);
    list.recordLineStyle(lineStyle);
    list.recordMoveTo(path.first().x() * kUnitsPerPixel, path.first().y() * kUnitsPerPixel);
    for (int i = 1; i < path.size(); ++i)
        list.recordLineTo(path.at(i).x() * kUnitsPerPixel, path.at(i).y() * kUnitsPerPixel);
    list.endRecording();
    return list;
}

QImage played(const Path &path, int width, double ratio, RasterShortcuts shortcuts, int lineStyle = 0)
{
    PlotDisplayList list = lineList(path, width, lineStyle);
    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    const int pixels = int(std::ceil(kLogical * ratio));
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    playDisplayList(painter, list, style, QRectF(0, 0, kLogical, kLogical), 72, shortcuts);
    return image;
}

bool inked(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// The farthest an inked pixel of one image lies from an inked pixel of the
// other, both ways (0 when they are the same).
int distance(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (const auto &pair : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
        const QImage &from = *pair.first;
        const QImage &to = *pair.second;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!inked(from, x, y) || inked(to, x, y))
                    continue;
                int r = 1;
                for (; r < 8; ++r) {
                    bool found = false;
                    for (int dy = -r; dy <= r && !found; ++dy)
                        for (int dx = -r; dx <= r && !found; ++dx)
                            found = inked(to, x + dx, y + dy);
                    if (found)
                        break;
                }
                worst = std::max(worst, r);
            }
        }
    }
    return worst;
}

int inkedCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += inked(image, x, y);
    return n;
}

Path zigZag()
{
    // Back and forth over neighbouring pixels, many times.
    Path p;
    for (int i = 0; i < 40; ++i) {
        p.append(QPointF(100, 100));
        p.append(QPointF(101, 101));
        p.append(QPointF(100, 101));
    }
    return p;
}

Path wave()
{
    Path p;
    for (int i = 0; i <= 2000; ++i)
        p.append(QPointF(10 + i * 0.09, std::round(100 + 60 * std::sin(i / 90.0))));
    return p;
}

} // namespace

class DeviceLinesTest : public QObject
{
    Q_OBJECT
private slots:
    void fastLinesLieOnTheStrokedLines_data();
    void fastLinesLieOnTheStrokedLines();
    void otherPensAreStrokedAsBefore();
};

void DeviceLinesTest::fastLinesLieOnTheStrokedLines_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lineStyle");
    const QVector<std::pair<const char *, Path>> paths{
        {"horizontal", {{20, 50}, {180, 50}}},
        {"vertical", {{60, 10}, {60, 190}}},
        {"diagonal", {{10, 10}, {190, 190}}},
        {"shallow", {{10, 10}, {190, 47}}},
        {"zig-zag", zigZag()},
        {"wave", wave()},
    };
    for (const auto &path : paths)
        for (int width : {0, 1, 3})
            for (double ratio : {1.0, 1.0427, 2.0})
                QTest::addRow("%s, width %d, ratio %g", path.first, width, ratio)
                    << path.second << width << ratio << 0;
    // Dashes keep their walker; its dashes are drawn the fast way.
    for (double ratio : {1.0427, 2.0})
        QTest::addRow("dashed wave, ratio %g", ratio) << wave() << 1 << ratio << 2;
}

void DeviceLinesTest::fastLinesLieOnTheStrokedLines()
{
    QFETCH(Path, path);
    QFETCH(int, width);
    QFETCH(double, ratio);
    QFETCH(int, lineStyle);
    const QImage stroked = played(path, width, ratio, RasterShortcuts::Off, lineStyle);
    const QImage fast = played(path, width, ratio, RasterShortcuts::Allowed, lineStyle);
    // At ratio 1, and for pens the shortcut leaves alone, the very pixels
    // (a width of 0 is drawn one unit wide, as 1 is).
    if (ratio == 1 || width > 1) {
        QCOMPARE(fast, stroked);
        return;
    }
    QVERIFY2(distance(fast, stroked) <= 1, qPrintable(QString::number(distance(fast, stroked))));
    // About as many pixels: at most a third more or fewer.
    const int a = inkedCount(fast), b = inkedCount(stroked);
    QVERIFY2(std::abs(a - b) * 3 <= b + 3, qPrintable(QStringLiteral("%1 against %2").arg(a).arg(b)));
}

void DeviceLinesTest::otherPensAreStrokedAsBefore()
{
    // A patterned pen keeps its pattern, and lines wider than a unit the
    // stroker: the same pixels either way.
    for (int pattern : {-3, -2}) {
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            PlotDisplayList list;
            list.beginRecording(kFrame);
            list.recordPenNormal();
            list.recordForeColorOnWhite(7);
            list.recordPenSize(pattern == -3 ? 5 : 10);
            list.recordPenPattern(pattern);
            list.recordMoveTo(50, 50);
            list.recordLineTo(950, 700);
            list.endRecording();
            DisplayListPlotStyle style;
            initColorPalette(style.palette);
            images[i] = QImage(417, 417, QImage::Format_RGB32);
            images[i].setDevicePixelRatio(2.085);
            images[i].fill(Qt::white);
            QPainter painter(&images[i]);
            playDisplayList(painter, list, style, QRectF(0, 0, kLogical, kLogical), 72,
                            i == 0 ? RasterShortcuts::Off : RasterShortcuts::Allowed);
        }
        QCOMPARE(images[1], images[0]);
    }
}

QTEST_MAIN(DeviceLinesTest)
#include "tst_DeviceLines.moc"
