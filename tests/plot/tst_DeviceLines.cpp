/*
 * Draws the same lines two ways into white images and compares the images pixel by pixel. Some
 * tests record a PlotDisplayList and play it twice, with the raster shortcuts or the line merging
 * off and then on. Others hand random QLineF arrays to mergePixelColumnRuns, flatLineWithCaps or
 * unitePixelLines and paint the lines before and after. The random tests use fixed seeds and also
 * check that enough was inked, merged or rewritten, so that equal images prove something. The
 * merging switch is shared static state, so the tests that set it put it back before they compare.
 */
#include "core/ColorPalette.h"
#include "plot/DisplayLineDrawer.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PixelColumnRuns.h"
#include "plot/PlotDisplayList.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <random>

// Recorded lines drawn the screen's way, at the device's resolution,
// against the painter's stroked lines, pixel by pixel.
using Path = QVector<QPointF>;
// Lets a Path be a test data column, read back with QFETCH. The macro specializes a Qt template,
// so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Path)

namespace {

// The list's frame maps onto 200 logical pixels: 5 units a pixel.
const QRectF kFrame(0, 0, 1000, 1000);
// Together with kUnitsPerPixel this must match kFrame: 200 pixels of 5 units make the 1000 units
// of the frame. Changing one of the three alone would shift and scale the recorded lines.
constexpr int kLogical = 200;
constexpr double kUnitsPerPixel = 5;

// A line through the points (logical pixels), of a pen size in logical
// pixels and a line style, in black.
PlotDisplayList lineList(const Path &path, int width, int lineStyle)
{
    // The path must hold at least one point, since its first point is read unconditionally for the
    // move. A path of one point records a move and no line.
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    // Pen sizes are recorded in the list's units: width 1 becomes 5, width 3 becomes 15, and width
    // 0 stays 0.
    list.recordPenSize(int(width * kUnitsPerPixel));
    list.recordCapStyle(1);
    list.recordLineStyle(lineStyle);
    list.recordMoveTo(path.first().x() * kUnitsPerPixel, path.first().y() * kUnitsPerPixel);
    for (int i = 1; i < path.size(); ++i)
        list.recordLineTo(path.at(i).x() * kUnitsPerPixel, path.at(i).y() * kUnitsPerPixel);
    list.endRecording();
    return list;
}

// Plays the path once into a fresh image. Two calls that differ only in shortcuts give images of
// the same size, which can be compared directly.
QImage played(const Path &path, int width, double ratio, RasterShortcuts shortcuts, int lineStyle = 0)
{
    PlotDisplayList list = lineList(path, width, lineStyle);
    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    // Rounded up so that the last, partly covered device pixel has room: at ratio 1.0427, 200
    // logical pixels are 208.54 device pixels and the image gets 209.
    const int pixels = int(std::ceil(kLogical * ratio));
    QImage image(pixels, pixels, QImage::Format_RGB32);
    // Must be set before the painter is opened: the painter then scales logical coordinates by the
    // ratio, and the target rectangle below can stay 200 by 200 at any ratio.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    playDisplayList(painter, list, style, QRectF(0, 0, kLogical, kLogical), 72, shortcuts);
    return image;
}

// Pixels outside the image count as not inked, so the search in distance() may reach over the
// borders without checks of its own. Lighter than mid grey counts as paper.
bool inked(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// The farthest an inked pixel of one image lies from an inked pixel of the
// other, both ways (0 when they are the same).
int distance(const QImage &a, const QImage &b)
{
    // Distance is counted in square rings: a neighbour across a corner is 1 away, just as one
    // beside it. The largest value found over both directions is kept.
    int worst = 0;
    // Both directions are needed: a stretch missing from one image shows only when starting from
    // the pixels of the image that has it.
    for (const auto &pair : {std::make_pair(&a, &b), std::make_pair(&b, &a)}) {
        const QImage &from = *pair.first;
        const QImage &to = *pair.second;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (!inked(from, x, y) || inked(to, x, y))
                    continue;
                // The square around the pixel grows until it meets ink. If seven steps find none,
                // the loop leaves r at 8, so 8 means "8 or farther", which is also the result when
                // one image is blank and the other is not.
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

// Complements distance(): a line drawn twice as thick may stay within one pixel of the other, but
// its count gives it away.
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
    // Forty rounds of three points close a tiny triangle again and again: 120 points whose lines
    // fall on the same few pixels.
    for (int i = 0; i < 40; ++i) {
        p.append(QPointF(100, 100));
        p.append(QPointF(101, 101));
        p.append(QPointF(100, 101));
    }
    return p;
}

Path wave()
{
    // x runs from 10 to 190 in steps of 0.09, about 11 points to a logical pixel. y is rounded to
    // whole pixels between 40 and 160, so the line consists of flat stretches and small jumps.
    Path p;
    for (int i = 0; i <= 2000; ++i)
        p.append(QPointF(10 + i * 0.09, std::round(100 + 60 * std::sin(i / 90.0))));
    return p;
}

// Chains of lines in device pixels as dense data draws them: steep steps
// within a column, steps across a column's edge, shallow steps, steps of
// no length, points on and beside pixel edges, in runs that break.
QVector<QLineF> randomChains(std::mt19937 &random, int size, int count)
{
    // The generator belongs to the caller and moves on with each call, so successive rounds get
    // different chains while a fixed seed repeats the whole series from run to run.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto edgeNear = [&](double v) {
        // On a pixel edge, a 64th beside it, or anywhere.
        const double pick = unit(random);
        // floor() keeps the snapping right for negative coordinates too: -0.3 belongs to the pixel
        // that starts at -1. The picks give 15 % on the edge, 5 % just after it, 5 % just before
        // the next one, 5 % on the half and 70 % unchanged.
        const double whole = std::floor(v);
        if (pick < 0.15)
            return whole;
        if (pick < 0.25)
            return whole + (pick < 0.2 ? 1.0 / 64 : 1 - 1.0 / 64);
        if (pick < 0.3)
            return whole + 0.5;
        return v;
    };
    QVector<QLineF> lines;
    QPointF at(unit(random) * size, unit(random) * size);
    while (lines.size() < count) {
        // Shares of the kinds: 45 % nearly upright with x moving by at most 0.01, 25 % upright
        // with whole steps in y and now and then a column to the side, 5 % short slants, 10 %
        // shallow steps, 5 % of no length, 10 % jumps to anywhere.
        const double kind = unit(random);
        QPointF to;
        if (kind < 0.45)
            to = at + QPointF((unit(random) - 0.5) * 0.02, (unit(random) - 0.5) * size * 0.3);
        else if (kind < 0.7)
            to = at + QPointF(unit(random) < 0.1 ? std::round(unit(random) * 2 - 1) : 0.0, std::round((unit(random) - 0.5) * size * 0.3));
        else if (kind < 0.75)
            to = at + QPointF((unit(random) - 0.5) * 0.8, (unit(random) - 0.5) * 3);
        else if (kind < 0.85)
            to = at + QPointF((unit(random) - 0.5) * 4, (unit(random) - 0.5) * 2);
        else if (kind < 0.9)
            to = at;
        else
            to = QPointF(unit(random) * size, unit(random) * size);
        // Ends may lie up to 3 pixels outside the image, so lines that cross its border or miss it
        // are tested too, while the chain cannot wander off for good.
        const double x = qBound(-3.0, to.x(), size + 3.0);
        // y is always offered to edgeNear, x only one time in five: snapping x more often would
        // move many of the nearly upright steps out of their column.
        to = QPointF(unit(random) < 0.2 ? edgeNear(x) : x, edgeNear(qBound(-3.0, to.y(), size + 3.0)));
        // Now and then a line that starts elsewhere.
        const QPointF from = unit(random) < 0.03 ? QPointF(unit(random) * size, unit(random) * size) : at;
        lines.append(QLineF(from, to));
        // The chain goes on from the clamped and snapped end, so the next line normally starts on
        // exactly the same point, even after a line that started elsewhere.
        at = to;
    }
    return lines;
}

// Paints the lines in a single drawLines call without antialiasing. Callers pass the same pen,
// format and offset for both arrays, so a difference between the images can come only from the
// lines.
QImage drawnTogether(const QVector<QLineF> &lines, int size, const QPen &pen, QImage::Format format,
                     const QPointF &offset)
{
    QImage image(size, size, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(offset);
    painter.setPen(pen);
    painter.drawLines(lines.constData(), lines.size());
    return image;
}

} // namespace

// Qt Test pairs a slot with the data slot of the same name plus _data and runs it once for each
// row. The bodies of the later tests follow below the moc include.
class DeviceLinesTest : public QObject
{
    Q_OBJECT
private slots:
    void fastLinesLieOnTheStrokedLines_data();
    void fastLinesLieOnTheStrokedLines();
    void otherPensAreStrokedAsBefore();
    void columnRunsPaintTheLinesPixels_data();
    void columnRunsPaintTheLinesPixels();
    void columnRunsKeepThePlayedPixels_data();
    void columnRunsKeepThePlayedPixels();
    void flatLinesDrawnWithCaps_data();
    void flatLinesDrawnWithCaps();
    void unitedLinesPaintTheLinesPixels_data() { columnRunsPaintTheLinesPixels_data(); }
    void unitedLinesPaintTheLinesPixels();
    void barsWithChangingEndsKeepThePlayedPixels_data();
    void barsWithChangingEndsKeepThePlayedPixels();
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
    // Six paths, three widths and three ratios make 54 rows; the two dashed ones bring them to 56.
    // 1.0427 stands for ratios at which logical pixels do not fall on whole device pixels.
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
        // Here no tolerance applies. Rows of width 0 or 1 at the other ratios go on to the looser
        // checks below, as the fast line may step to the neighbouring pixel at other places than
        // the stroked one.
        QCOMPARE(fast, stroked);
        return;
    }
    // One device pixel to the side, or across a corner, is allowed. A gap or a stray piece of line
    // farther off gives 2 or more and fails, with the distance as its message.
    QVERIFY2(distance(fast, stroked) <= 1, qPrintable(QString::number(distance(fast, stroked))));
    // About as many pixels: at most a third more or fewer.
    const int a = inkedCount(fast), b = inkedCount(stroked);
    // Written without division: for 300 stroked pixels the fast line may have 199 to 401. The
    // added 3 lets very short lines differ by a pixel.
    QVERIFY2(std::abs(a - b) * 3 <= b + 3, qPrintable(QStringLiteral("%1 against %2").arg(a).arg(b)));
}

void DeviceLinesTest::otherPensAreStrokedAsBefore()
{
    // A patterned pen keeps its pattern, and lines wider than a unit the
    // stroker: the same pixels either way.
    for (int pattern : {-3, -2}) {
        // Index 0 is drawn with the shortcuts off and is the reference; index 1 is drawn with them
        // allowed. The list is recorded anew for each, so nothing kept in a played list can carry
        // over.
        QImage images[2];
        for (int i = 0; i < 2; ++i) {
            PlotDisplayList list;
            list.beginRecording(kFrame);
            list.recordPenNormal();
            list.recordForeColorOnWhite(7);
            // At 5 units a pixel this is a pen of one logical pixel for pattern -3 and of two for
            // -2, so both reasons to leave the shortcut alone are covered.
            list.recordPenSize(pattern == -3 ? 5 : 10);
            list.recordPenPattern(pattern);
            list.recordMoveTo(50, 50);
            list.recordLineTo(950, 700);
            list.endRecording();
            DisplayListPlotStyle style;
            initColorPalette(style.palette);
            // 200 logical pixels times 2.085 are exactly 417, so no rounding up is needed here.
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

// The moc file needs only the complete class definition above it, so the remaining member
// functions can be defined after this point.
QTEST_MAIN(DeviceLinesTest)
#include "tst_DeviceLines.moc"

void DeviceLinesTest::columnRunsPaintTheLinesPixels_data()
{
    // Also serves unitedLinesPaintTheLinesPixels, whose data slot calls this one: columns added or
    // renamed here must be fetched by both tests.
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<int>("format");
    QTest::addColumn<QPointF>("offset");
    QPen square(Qt::black, 1, Qt::SolidLine, Qt::SquareCap);
    QPen round(Qt::darkBlue, 1, Qt::SolidLine, Qt::RoundCap);
    // Qt treats a pen of width 0 as cosmetic, one device pixel wide whatever the transformation.
    // The next pen reaches the same state with width 1 and the explicit flag.
    QPen cosmetic(QColor(200, 30, 40), 0, Qt::SolidLine, Qt::SquareCap);
    QPen cosmeticOne(Qt::black, 1, Qt::SolidLine, Qt::RoundCap);
    cosmeticOne.setCosmetic(true);
    const QPointF none;
    QTest::newRow("square caps") << square << int(QImage::Format_RGB32) << none;
    QTest::newRow("square caps, premultiplied") << square << int(QImage::Format_ARGB32_Premultiplied) << none;
    QTest::newRow("round caps") << round << int(QImage::Format_RGB32) << none;
    QTest::newRow("width 0") << cosmetic << int(QImage::Format_RGB32) << none;
    QTest::newRow("cosmetic 1") << cosmeticOne << int(QImage::Format_RGB32) << none;
    // Through the engine's general pixel path.
    QTest::newRow("16-bit image") << square << int(QImage::Format_RGB16) << none;
    // A painter moved by whole and by part pixels.
    QTest::newRow("moved") << square << int(QImage::Format_RGB32) << QPointF(3, -2);
    // A part offset changes which column a line falls in: x = 3.8 lies in column 3, but moved by
    // 0.37 it is 4.17 and lies in column 4. Merging by the unmoved coordinates would join the
    // wrong lines.
    QTest::newRow("moved by parts") << square << int(QImage::Format_RGB32) << QPointF(0.37, -1.8125);
}

// The merged lines paint what the lines paint, pixel for pixel.
void DeviceLinesTest::columnRunsPaintTheLinesPixels()
{
    QFETCH(QPen, pen);
    QFETCH(int, format);
    QFETCH(QPointF, offset);
    constexpr int Size = 64;
    std::mt19937 random(1234);
    int merged = 0;
    for (int round = 0; round < 300; ++round) {
        const QVector<QLineF> lines = randomChains(random, Size, 200);
        // The copy shares its data until data() is called without const, which detaches it. So
        // lines keeps the original set for the expected image and for the printout.
        QVector<QLineF> runs = lines;
        // The merge works in place and returns how many lines remain at the front; resize drops
        // the leftovers behind them. It gets the offset the painter is moved by, and the image's
        // rectangle.
        runs.resize(mergePixelColumnRuns(runs.data(), runs.size(), QRectF(0, 0, Size, Size), offset));
        merged += lines.size() - runs.size();
        const QImage expected = drawnTogether(lines, Size, pen, QImage::Format(format), offset);
        const QImage actual = drawnTogether(runs, Size, pen, QImage::Format(format), offset);
        // On a difference the whole input of the round is printed, so the failing set can be
        // replayed without the generator.
        if (actual != expected) {
            for (const QLineF &l : lines)
                qDebug() << l;
            QFAIL(qPrintable(QStringLiteral("round %1 differs").arg(round)));
        }
    }
    // Many steep steps merge.
    QVERIFY2(merged > 300 * 200 / 5, qPrintable(QString::number(merged)));
}

void DeviceLinesTest::columnRunsKeepThePlayedPixels_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<double>("ratio");
    // Three ratios, two ways of clipping, three caps and two widths: 36 rows.
    for (double ratio : {1.0, 1.0427, 2.0})
        for (bool clipped : {false, true})
            for (int cap : {0, 1, 2})
                for (int width : {0, 1})
                    QTest::addRow("cap %d, width %d, %s, ratio %g", cap, width, clipped ? "clipped" : "plain", ratio)
                        << cap << width << clipped << ratio;
}

// A dense line of measured data (many points to a pixel column) played
// with and without its column runs merged: the same image.
void DeviceLinesTest::columnRunsKeepThePlayedPixels()
{
    QFETCH(int, cap);
    QFETCH(int, width);
    QFETCH(bool, clipped);
    QFETCH(double, ratio);
    std::mt19937 random(99);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordForeColorOnWhite(7);
    list.recordPenSize(int(width * kUnitsPerPixel));
    list.recordCapStyle(cap);
    list.recordLineStyle(0);
    // The clip frame cuts the wave's top and bottom.
    list.recordClipFrame(QRectF(40, 150, 920, 700));
    constexpr int Points = 30000;
    for (int i = 0; i < Points; ++i) {
        // 30000 points over 950 units, which are 190 logical pixels: about 158 points to a logical
        // pixel column, or 79 to a device column at ratio 2. This density gives the merging long
        // runs to work on.
        const double x = 25 + i * 950.0 / Points;
        // Wave and noise together keep y between 60 and 940, so the peaks pass the clip frame's
        // limits of 150 and 850.
        const double y = 500 + 380 * std::sin(i * 6.0 / Points) + 60 * noise(random);
        if (i == 0)
            list.recordMoveTo(x, y);
        else if (clipped)
            list.recordClippedLineTo(x, y);
        else
            list.recordLineTo(x, y);
    }
    list.endRecording();
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        // The switch is static and outlives this test, so its value is kept and put back. The
        // checks come after the loop because a failing one returns at once and would skip the
        // restoring.
        const bool saved = DisplayLineDrawer::lineMergingAllowed();
        DisplayLineDrawer::setLineMergingAllowed(i == 1);
        DisplayListPlotStyle style;
        initColorPalette(style.palette);
        const int pixels = int(std::ceil(kLogical * ratio));
        images[i] = QImage(pixels, pixels, QImage::Format_RGB32);
        images[i].setDevicePixelRatio(ratio);
        images[i].fill(Qt::white);
        {
            QPainter painter(&images[i]);
            playDisplayList(painter, list, style, QRectF(0, 0, kLogical, kLogical), 72, RasterShortcuts::Allowed);
        }
        DisplayLineDrawer::setLineMergingAllowed(saved);
    }
    // Two blank images would be equal as well. A wave across the plot must ink more than 2000
    // pixels before the comparison counts.
    QVERIFY2(inkedCount(images[0]) > kLogical * 10, qPrintable(QString::number(inkedCount(images[0]))));
    QCOMPARE(images[1], images[0]);
}

void DeviceLinesTest::flatLinesDrawnWithCaps_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QPointF>("offset");
    // All rows use flat caps, the form flatLineWithCaps is meant to replace. The widths and the
    // cosmetic flag vary how the painter strokes them.
    QPen one(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    QPen zero(QColor(20, 90, 200), 0, Qt::SolidLine, Qt::FlatCap);
    QPen cosmetic(Qt::black, 1, Qt::SolidLine, Qt::FlatCap);
    cosmetic.setCosmetic(true);
    QTest::newRow("width 1") << one << QPointF();
    QTest::newRow("width 0") << zero << QPointF();
    QTest::newRow("cosmetic 1") << cosmetic << QPointF();
    QTest::newRow("moved by parts") << one << QPointF(0.37, -1.8125);
}

// Flat-ended lines drawn one by one, against their capped forms drawn in
// one call (and the slanted ones still one by one): the same pixels.
void DeviceLinesTest::flatLinesDrawnWithCaps()
{
    QFETCH(QPen, pen);
    QFETCH(QPointF, offset);
    constexpr int Size = 48;
    std::mt19937 random(4321);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Flat ends are decided by which side of an edge or a pixel centre they fall on, so 45 % of
    // the coordinates are put on or very close to one. The range of -3 to 51 lets lines start or
    // end outside the 48 pixels.
    const auto coordinate = [&] {
        // On a pixel edge, on a half, a 64th or less beside an edge, or anywhere.
        const double v = unit(random) * (Size + 6) - 3;
        const double pick = unit(random);
        const double whole = std::floor(v);
        if (pick < 0.2)
            return whole;
        if (pick < 0.3)
            return whole + 0.5;
        if (pick < 0.4)
            return whole + (pick < 0.35 ? 1.0 / 64 : 1 - 1.0 / 128);
        if (pick < 0.45)
            return whole + 0.5 + (pick < 0.425 ? 1.0 / 64 : -1.0 / 64);
        return v;
    };
    // Same pen but for the caps: it may draw only lines that flatLineWithCaps has turned into a
    // capped form. Any other line would grow by half a width at both ends.
    QPen capped = pen;
    capped.setCapStyle(Qt::SquareCap);
    int rewritten = 0;
    for (int round = 0; round < 400; ++round) {
        QVector<QLineF> lines;
        for (int i = 0; i < 60; ++i) {
            const QPointF a(coordinate(), coordinate());
            const double kind = unit(random);
            // Three in ten are shorter than 1.5 pixels, where a flat line may cover a single pixel
            // or none; the rest reach up to 24 pixels either way.
            const double length = unit(random) < 0.3 ? unit(random) * 1.5 : (unit(random) - 0.5) * Size;
            QPointF b = kind < 0.4 ? QPointF(a.x(), a.y() + length)
                : kind < 0.8       ? QPointF(a.x() + length, a.y())
                : kind < 0.85      ? a
                                   : QPointF(coordinate(), coordinate());
            lines.append(QLineF(a, b));
        }
        QImage expected(Size, Size, QImage::Format_RGB32), actual(Size, Size, QImage::Format_RGB32);
        expected.fill(Qt::white);
        actual.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.translate(offset);
            painter.setPen(pen);
            for (const QLineF &l : lines)
                painter.drawLine(l);
        }
        QVector<QLineF> together, alone;
        // Each line is taken by value, so that lines keeps the original ends for the printout
        // whatever the call does to l.
        for (QLineF l : lines) {
            switch (flatLineWithCaps(l, QRectF(0, 0, Size, Size), offset)) {
            case FlatLineForm::Capped:
                together.append(l);
                ++rewritten;
                break;
            case FlatLineForm::Nothing:
                // A line that leaves no mark is dropped from both arrays but still counts as
                // rewritten. If the painter did ink something for it, the comparison below fails.
                ++rewritten;
                break;
            case FlatLineForm::Unchanged:
                alone.append(l);
                break;
            }
        }
        {
            QPainter painter(&actual);
            painter.translate(offset);
            painter.setPen(capped);
            // The lines are painted in another order than in the expected image. That changes
            // nothing, since they share one opaque colour.
            painter.drawLines(together.constData(), together.size());
            painter.setPen(pen);
            for (const QLineF &l : alone)
                painter.drawLine(l);
        }
        if (actual != expected) {
            for (const QLineF &l : lines)
                qDebug() << l;
            QFAIL(qPrintable(QStringLiteral("round %1 differs").arg(round)));
        }
    }
    // At least half of the 24000 lines must be rewritten. About 85 % are made along an axis or
    // without length, which leaves room for those the function leaves unchanged.
    QVERIFY2(rewritten > 400 * 60 / 2, qPrintable(QString::number(rewritten)));
}

// Lines along the axes over and beside each other (as the error bars of
// dense data are), among slanted ones, dots and lines off the image, drawn
// together, against their unions: the same pixels.
void DeviceLinesTest::unitedLinesPaintTheLinesPixels()
{
    QFETCH(QPen, pen);
    QFETCH(int, format);
    QFETCH(QPointF, offset);
    constexpr int Size = 40;
    std::mt19937 random(777);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto coordinate = [&] {
        // The small image of 40 pixels, with 150 lines, makes overlaps and neighbours frequent;
        // coordinates run from -2 to 42 so that some lines leave it.
        const double v = unit(random) * (Size + 4) - 2;
        const double pick = unit(random);
        if (pick < 0.2)
            return std::floor(v);
        if (pick < 0.3)
            return std::floor(v) + 1 - 1.0 / 128;
        return v;
    };
    int united = 0;
    for (int round = 0; round < 300; ++round) {
        QVector<QLineF> lines;
        for (int i = 0; i < 150; ++i) {
            const QPointF a(coordinate(), coordinate());
            const double kind = unit(random);
            // Half of the lengths stay within 2 pixels and half within 20, so short pieces lie on,
            // beside and at the ends of long ones.
            const double length = (unit(random) - 0.5) * (unit(random) < 0.5 ? 4 : Size);
            lines.append(kind < 0.4   ? QLineF(a, a + QPointF(0, length))
                         : kind < 0.8 ? QLineF(a, a + QPointF(length, 0))
                         : kind < 0.85 ? QLineF(a, a)
                                       : QLineF(a, QPointF(coordinate(), coordinate())));
        }
        QVector<QLineF> unions = lines;
        // In place like the column merge: the count returned is the length of the valid front
        // part.
        unions.resize(unitePixelLines(unions.data(), unions.size(), QRectF(0, 0, Size, Size), offset));
        united += lines.size() - unions.size();
        const QImage expected = drawnTogether(lines, Size, pen, QImage::Format(format), offset);
        const QImage actual = drawnTogether(unions, Size, pen, QImage::Format(format), offset);
        if (actual != expected) {
            for (const QLineF &l : lines)
                qDebug() << l;
            QFAIL(qPrintable(QStringLiteral("round %1 differs").arg(round)));
        }
    }
    // More than 2250 of the 45000 lines must disappear, one in twenty. Two random lines share a
    // row or column and touch far less often than the steps of a chain do.
    QVERIFY2(united > 300 * 150 / 20, qPrintable(QString::number(united)));
}

void DeviceLinesTest::barsWithChangingEndsKeepThePlayedPixels_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<double>("ratio");
    for (double ratio : {1.0, 1.0427, 2.0})
        for (int width : {0, 1, 2})
            for (int pattern : {-2, -4})
                QTest::addRow("width %d, pattern %d, ratio %g", width, pattern, ratio) << width << pattern << ratio;
}

// Dense error bars as their builder records them: each half bar flat-ended
// and its cap with caps, the pen pattern and colour set again before each
// point, a colour that changes now and then, bars that run out of the clip
// frame. Played with the lines waiting through the changes of their ends
// and drawn one by one: the same image.
void DeviceLinesTest::barsWithChangingEndsKeepThePlayedPixels()
{
    QFETCH(int, width);
    QFETCH(int, pattern);
    QFETCH(double, ratio);
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PlotDisplayList list;
    list.beginRecording(kFrame);
    list.recordPenNormal();
    list.recordPenSize(int(width * kUnitsPerPixel));
    list.recordLineStyle(0);
    list.recordClipFrame(QRectF(40, 150, 920, 700));
    constexpr int Points = 4000;
    for (int i = 0; i < Points; ++i) {
        list.recordPenPattern(pattern);
        // The colour is recorded for every point but changes only eight times in 4000, first at
        // point 500 and then at 997. Repeated settings and real changes are thus both played.
        list.recordForeColorOnWhite(i % 997 < 500 ? 7 : 3);
        // Points lie within 20 to 980 by 100 to 900, while the clip frame spans 40 to 960 by 150
        // to 850: some bars are cut and some lie wholly outside.
        const double x = 20 + unit(random) * 960;
        const double y = 100 + unit(random) * 800;
        const double reach = unit(random) * 120;
        const double cap = 2 + unit(random) * 6;
        // Sides 0 and 1 are the half bars to larger and smaller x, 2 and 3 those to larger and
        // smaller y. Side 1 at x = 500 with a reach of 80 ends at ex = 420.
        for (int side = 0; side < 4; ++side) {
            const bool horizontal = side < 2;
            const double sign = side % 2 ? -1 : 1;
            const double ex = horizontal ? x + sign * reach : x;
            const double ey = horizontal ? y : y + sign * reach;
            list.recordMoveTo(x, y);
            // The cap style switches twice for each half bar, eight times a point, so lines with
            // both kinds of ends keep alternating.
            list.recordCapStyle(2);
            list.recordClippedLineTo(ex, ey);
            list.recordCapStyle(0);
            if (horizontal) {
                // The crossing line is centred on the bar's far end and is twice cap long: 4 to 16
                // units, or 0.8 to 3.2 logical pixels.
                list.recordMoveTo(ex, ey - cap);
                list.recordClippedLineTo(ex, ey + cap);
            } else {
                list.recordMoveTo(ex - cap, ey);
                list.recordClippedLineTo(ex + cap, ey);
            }
        }
    }
    list.endRecording();
    QImage images[2];
    for (int i = 0; i < 2; ++i) {
        const bool saved = DisplayLineDrawer::lineMergingAllowed();
        // Merging is off for the reference and on for the second image; as above, the old value
        // returns before a check can leave the function.
        DisplayLineDrawer::setLineMergingAllowed(i == 1);
        DisplayListPlotStyle style;
        initColorPalette(style.palette);
        const int pixels = int(std::ceil(kLogical * ratio));
        images[i] = QImage(pixels, pixels, QImage::Format_RGB32);
        images[i].setDevicePixelRatio(ratio);
        images[i].fill(Qt::white);
        {
            QPainter painter(&images[i]);
            playDisplayList(painter, list, style, QRectF(0, 0, kLogical, kLogical), 72, RasterShortcuts::Allowed);
        }
        DisplayLineDrawer::setLineMergingAllowed(saved);
    }
    QVERIFY2(inkedCount(images[0]) > kLogical * 10, qPrintable(QString::number(inkedCount(images[0]))));
    QCOMPARE(images[1], images[0]);
}
