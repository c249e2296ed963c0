/*
 * Paints marker symbols into small images and checks them pixel by pixel for size, colours, reach
 * and antialiasing, then checks the menu order, line widths, resolution and swatch colour that go
 * with them. The shape tests call drawn(), which puts one symbol in the middle of a paper-coloured
 * image, and measure it with inkBounds(), inkCount(), at() or hasBlends(). The point list tests
 * start from plotSettings() and palette() instead, and read either image pixels or the length of a
 * recorded picture.
 */
#include "plot/MarkerSymbolPainter.h"
#include "plot/MarkerSymbols.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotSettings.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSet>
#include <QtTest>

namespace {

// The four colours differ from one another, so a pixel that is not Paper must have been painted. A
// symbol colour equal to Paper would vanish from inkBounds() and inkCount().
const QColor Paper(200, 200, 200);
const QColor Line(255, 0, 0);
const QColor Fill(0, 0, 255);
const QColor Back(0, 255, 0);
constexpr int Centre = 60;

// The symbol is asked for at (60.4, 59.7), whose nearest pixel is (60, 60), and at() counts from
// there. Probes therefore also check that the position is rounded; cutting off the fraction would
// put the symbol one row higher.
QImage drawn(int type, int size, int resolution, bool antialias = false, int penWidth = 1)
{
    // 121 pixels leave 60 on each side of the centre. The widest reach allowed in these tests is
    // 55, so ink just past it still lands in the image and is noticed.
    QImage image(121, 121, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    p.setPen(QPen(QBrush(Qt::black), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    drawMarkerSymbol(p, type, size, QPointF(Centre + 0.4, Centre - 0.3), resolution, Line, Fill, Back, antialias);
    return image;
}

QRect inkBounds(const QImage &image)
{
    // Uniting a null QRect with a pixel gives that pixel, so the box starts null and a blank image
    // comes back as an empty one.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != Paper)
                box |= QRect(x, y, 1, 1);
    return box;
}

int inkCount(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) != Paper;
    return n;
}

QColor at(const QImage &image, int dx, int dy)
{
    return QColor(image.pixel(Centre + dx, Centre + dy));
}

// Whether the image has colours other than the four pure ones, as
// antialiased edges give.
bool hasBlends(const QImage &image)
{
    // Both rgb() and the pixels of an RGB32 image are opaque, so they compare as plain numbers.
    // Black is not in the set: a stroke in the painter's own pen colour counts as a blend.
    const QSet<QRgb> pure{Paper.rgb(), Line.rgb(), Fill.rgb(), Back.rgb()};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!pure.contains(image.pixel(x, y)))
                return true;
    return false;
}

enum Probe { P, L, F, B }; // paper, line, fill, background

QColor colourOf(Probe probe)
{
    switch (probe) {
    case P: return Paper;
    case L: return Line;
    case F: return Fill;
    default: return Back;
    }
}

PlotSettings plotSettings()
{
    // The page is 100 points over 6000 plot units, so 60 units make a point. Variables 0 to 2
    // share one style, and the colours are indexes into palette().
    PlotSettings s;
    s.dimensions.pageRect = QRectF(0, 0, 100, 100);
    s.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    s.generalOptions.markerThickness = 100;
    for (int v = 0; v < 3; ++v) {
        s.variables[v].style.markerType = 7;
        s.variables[v].style.markerSize = 9;
        s.variables[v].style.lineColor = 1;
        s.variables[v].style.fillColor = 2;
    }
    s.axes.xAxis.position.axisColor = 3;
    return s;
}

QVector<QColor> palette()
{
    // Entries not set below stay black, which no test expects, so a wrong index gives a mismatch.
    QVector<QColor> p(72, Qt::black);
    p[0] = Qt::white;
    p[1] = Line;
    p[2] = Fill;
    p[3] = QColor(255, 0, 255);
    return p;
}

// The size of the recorded paint commands: a skipped marker adds none.
int recordedSize(const PlotMarkerSource &source, bool markList)
{
    QPicture picture;
    QPainter p(&picture);
    const QRectF target = source.settings.dimensions.pageRect;
    if (markList)
        drawPlotMarkPoints(p, source, target, 72);
    else
        drawPlotPoints(p, source, target, 72);
    // Ending the painter completes the recording; the size read before that would not be the
    // finished picture's.
    p.end();
    return int(picture.size());
}

} // namespace

// Qt Test calls shapesProbeByType_data() to fill the table for the slot of the same name. The
// slots share no members, so each can be run alone.
class MarkerSymbolsTest : public QObject
{
    Q_OBJECT
private slots:
    void smallSizesArePixelsAndSquares();
    void halfSizeFollowsSizeCodeAndResolution();
    void shapesProbeByType_data();
    void shapesProbeByType();
    void everyTypeStaysInItsBox();
    void trianglesLeanAsDrawn();
    void centreDotsTakeTheirPens();
    void antialiasingOnlyForSmallCircles();
    void painterIsLeftAsFound();
    void unknownTypesDrawOnlyPixelForms();
    void menuOrderAndPickerGrid();
    void lineWidthForCodeTable();
    void resolutionPercent();
    void pointListsSkipConsecutiveDuplicates();
    void pointListsMapAndColour();
    void swatchColour();
};

void MarkerSymbolsTest::smallSizesArePixelsAndSquares()
{
    for (int type = 0; type < 60; ++type) {
        const QColor ink = MarkerSymbolPainter::isFilledType(type) ? Fill : Line;
        for (int size : {0, 1}) {
            const QImage image = drawn(type, size, 100);
            QCOMPARE(inkCount(image), 1);
            QCOMPARE(at(image, 0, 0), ink);
        }
        // Type 11 is a pixel at every size.
        if (type == 11) {
            QCOMPARE(inkCount(drawn(type, 30, 300)), 1);
            continue;
        }
        for (int size : {2, 3}) {
            const QImage image = drawn(type, size, 100);
            // Bounds of 2x2 and a count of 4 together prove a solid block: the bounds alone would
            // allow holes, the count alone scattered pixels.
            QCOMPARE(inkBounds(image).size(), QSize(2, 2));
            QCOMPARE(inkCount(image), 4);
            QCOMPARE(QColor(image.pixel(inkBounds(image).topLeft())), ink);
        }
        // At 150 % size 2 still gives a 2x2 square, size 3 a 2x2 one too
        // (150 / 100 = 1); at 200 % size 3 doubles.
        QCOMPARE(inkBounds(drawn(type, 3, 200)).size(), QSize(4, 4));
    }
}

void MarkerSymbolsTest::halfSizeFollowsSizeCodeAndResolution()
{
    // From size 4 on, the half size is (100 * size - 50) / 300 in whole numbers, then times
    // resolution / 100. Size 12 at 150 % gives 1150 / 300 = 3, then 450 / 100 = 4. The order
    // matters: size 9 at 300 % is 2 * 3 = 6, while scaling first would give 8. Sizes 2 and 3 at
    // 300 % do not follow this rule, which would make them 0.
    const int rows[][3] = {// size, resolution, half size
                           {4, 100, 1}, {5, 100, 1}, {6, 100, 1}, {9, 100, 2}, {30, 100, 9},
                           {2, 300, 1}, {3, 300, 2}, {9, 300, 6}, {30, 300, 27}, {12, 150, 4}};
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter p(&image);
    for (const auto &r : rows) {
        MarkerSymbolPainter symbol(p, QPen(), QBrush());
        symbol.setStyle(1, r[0], r[1], Line, Fill, Back, false);
        QCOMPARE(symbol.halfSize(), r[2]);
        // A square of that half size spans 2h + 1 pixels with its outline.
        QCOMPARE(inkBounds(drawn(1, r[0], r[1])).width(), 2 * r[2] + 1);
    }
    // Codes 4, 5 and 6 draw alike.
    QCOMPARE(drawn(17, 4, 100), drawn(17, 6, 100));
    QCOMPARE(drawn(17, 5, 100), drawn(17, 6, 100));
}

void MarkerSymbolsTest::shapesProbeByType_data()
{
    // Types 10, 11 and 15 have no row here: centreDotsTakeTheirPens() probes 10 and 15, and
    // smallSizesArePixelsAndSquares() covers 11.
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<int>>("probes"); // dx, dy, colour triples
    // Size 30 at 100 %: h = 9. Probes name what a pixel shows: the paper,
    // the outline colour, the fill colour or the background colour.
    const QVector<QVector<int>> rows = {
        {0, 0, 0, P},        {1, 0, 0, P},        {2, 0, 0, P},        {3, 0, 0, L},
        {4, 0, 0, L, 5, 5, P},
        {5, 0, 2, P},        {6, 0, 0, F},        {7, 0, 0, F},        {8, 0, 0, F},
        {9, 0, 2, F},        {12, 0, 0, L, 4, -4, B}, {13, 0, 0, L, 4, 4, B},
        {14, 0, 0, L, 0, 4, P}, {16, 0, 0, B},    {17, 0, 0, B},       {18, 0, 0, B},
        {19, 0, 2, B},       {20, 0, 0, L, 4, 0, P}, {21, 0, 0, P},    {22, 0, -2, F},
        {23, 0, -2, B},      {24, 0, 0, L, 4, 4, B}, {25, 0, 0, L, 4, 0, B},
        {26, 4, 4, F, -4, -4, B}, {27, -4, -4, F, 4, 4, B}, {28, 0, 0, B, 8, 8, F},
        {29, 0, 0, B, 5, 5, P}, {30, -2, 2, B}, {31, -2, 2, F}, {32, 2, 2, B}, {33, 2, 2, F},
        {34, 2, 0, B},       {35, -2, 0, B},
        {36, -4, 0, F, 4, 0, B}, {37, 4, 0, F, -4, 0, B}, {38, 0, -4, F, 0, 4, B},
        {39, 0, 4, F, 0, -4, B}, {40, 0, 0, L, 4, 0, B}, {41, 0, 0, L, 0, 4, B},
        {42, -4, 0, F, 4, 0, B}, {43, 4, 0, F, -4, 0, B}, {44, 0, -4, F, 0, 4, B},
        {45, 0, 4, F, 0, -4, B}, {46, 0, 4, L, 4, 4, B}, {47, 4, 0, L, 4, 4, B},
        {48, -3, 3, F, 3, 3, B}, {49, 3, 3, F, -3, 3, B}, {50, -3, -3, F, 3, -3, B},
        {51, 3, -3, F, -3, -3, B}, {52, -3, -3, F, -3, 3, B}, {53, -3, 3, F, -3, -3, B},
        {54, 3, -3, F, 3, 3, B}, {55, 3, 3, F, 3, -3, B},
        {56, 0, 0, B, 14, 0, B}, {57, 0, 0, F, 14, 0, F}, {58, 0, 0, F, 14, 0, B},
        {59, 0, 0, B, 14, 0, F}};
    for (const QVector<int> &r : rows)
        QTest::newRow(QByteArray::number(r[0])) << r[0] << r.mid(1);
}

void MarkerSymbolsTest::shapesProbeByType()
{
    QFETCH(int, type);
    QFETCH(QVector<int>, probes);
    for (int resolution : {100, 300}) {
        const QImage image = drawn(type, 30, resolution);
        // The half size grows from 9 to exactly 27, so offsets times 3 hit the same part of the
        // symbol. The farthest probe, 14, then reads 42 pixels out, still inside the image.
        const int k = resolution / 100; // probes scale with the symbol
        for (int i = 0; i + 2 < probes.size(); i += 3) {
            const QColor seen = at(image, probes[i] * k, probes[i + 1] * k);
            // QFAIL returns from the slot, so a row stops at its first wrong pixel. The message
            // gives the offsets before scaling.
            if (seen != colourOf(Probe(probes[i + 2])))
                QFAIL(qPrintable(QStringLiteral("type %1 at %2 %%: (%3, %4) is %5")
                                     .arg(type).arg(resolution).arg(probes[i]).arg(probes[i + 1]).arg(seen.name())));
        }
    }
}

void MarkerSymbolsTest::everyTypeStaysInItsBox()
{
    // The square R is 2h on a side around the centre; the hexagon and the
    // wide triangles reach out to 2h, the large diamond to h + 1.
    for (int resolution : {100, 300}) {
        const int h = resolution == 100 ? 9 : 27;
        for (int type = 0; type < 60; ++type) {
            const QRect box = inkBounds(drawn(type, 30, resolution));
            // Type 21 leaves the image blank at size 30, although it has the dot and block forms
            // at sizes 0 to 3.
            if (type == 21) {
                QVERIFY(box.isEmpty());
                continue;
            }
            QVERIFY2(!box.isEmpty(), qPrintable(QString::number(type)));
            const int reach = ((type >= 30 && type <= 33) || type >= 48) ? 2 * h + 1 : h + 2;
            QVERIFY2(QRect(Centre - reach, Centre - reach, 2 * reach + 1, 2 * reach + 1).contains(box),
                     qPrintable(QStringLiteral("type %1 at %2").arg(type).arg(resolution)));
            // Square types must fill their box exactly, 19 pixels at 100 % and 55 at 300 %. The
            // containment check alone would pass a symbol drawn too small.
            const bool square = type == 1 || type == 7 || type == 12 || type == 13 || type == 15 || type == 17
                || (type >= 24 && type <= 28) || (type >= 42 && type <= 47);
            if (square)
                QCOMPARE(box, QRect(Centre - h, Centre - h, 2 * h + 1, 2 * h + 1));
        }
    }
}

void MarkerSymbolsTest::trianglesLeanAsDrawn()
{
    // Size 30: K = 9, J = 8. The upward triangle's base runs one pixel
    // further right than the downward one's, the sideways ones reach one
    // pixel further down than up. Qt's aliased rasterising may leave out a
    // corner pixel, so the areas and the reach of the outlines are compared.
    const QImage up = drawn(19, 30, 100);
    const QImage down = drawn(23, 30, 100);
    QCOMPARE(inkBounds(up).top(), Centre - 8);
    QCOMPARE(inkBounds(up).bottom(), Centre + 8);
    QCOMPARE(inkBounds(down).left(), Centre - 9);
    QCOMPARE(inkBounds(down).right(), Centre + 9);
    QVERIFY(inkCount(up) > inkCount(down));
    // Rows 52 to 69 are 8 above the centre and 9 below it, while the columns reach 9 both ways.
    QCOMPARE(inkBounds(drawn(35, 30, 100)), QRect(Centre - 9, Centre - 8, 19, 18));
    QVERIFY(inkBounds(drawn(34, 30, 100)).bottom() <= Centre + 9);
    // At 300 % size code 2 gives K = 1 and J = 1.
    QCOMPARE(inkBounds(drawn(23, 2, 300, false, 0)), QRect(Centre - 1, Centre - 1, 3, 3));
}

void MarkerSymbolsTest::centreDotsTakeTheirPens()
{
    QCOMPARE(at(drawn(10, 30, 100), 0, 0), Fill);
    QCOMPARE(at(drawn(15, 30, 100), 0, 0), Line);
    // At the pixel sizes type 10 changes from the fill colour to the line colour, because it is
    // not one of the filled types.
    QCOMPARE(at(drawn(10, 1, 100), 0, 0), Line);
    QCOMPARE(at(drawn(15, 0, 100), 0, 0), Line);
}

void MarkerSymbolsTest::antialiasingOnlyForSmallCircles()
{
    // Side 8 (size 13) is below 10, side 10 (size 16) is not.
    QVERIFY(hasBlends(drawn(0, 13, 100, true)));
    QVERIFY(!hasBlends(drawn(0, 16, 100, true)));
    QVERIFY(hasBlends(drawn(6, 13, 100, true)));
    QVERIFY(!hasBlends(drawn(6, 13, 100, false)));
    QVERIFY(!hasBlends(drawn(10, 13, 100, true)));
    QVERIFY(!hasBlends(drawn(7, 13, 100, true)));
}

void MarkerSymbolsTest::painterIsLeftAsFound()
{
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter p(&image);
    const QPen pen(QBrush(Qt::darkCyan), 3, Qt::DashLine, Qt::RoundCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Size 12 has a side of 6, small enough for types 0 and 6 to be antialiased, so a hint left
    // switched on would show in the last check.
    for (int type : {0, 6, 26, 40, 58})
        drawMarkerSymbol(p, type, 12, QPointF(25, 25), 100, Line, Fill, Back, true);
    QCOMPARE(p.pen(), pen);
    QCOMPARE(p.brush().style(), Qt::NoBrush);
    QVERIFY(!p.testRenderHint(QPainter::Antialiasing));
}

void MarkerSymbolsTest::unknownTypesDrawOnlyPixelForms()
{
    // The dot and the block do not depend on the type, so an unknown type still gets them at 100
    // %. At 300 % size 2 is already a real shape, with half size 1, and there is none to draw.
    for (int type : {-1, 60, 1000}) {
        QCOMPARE(inkCount(drawn(type, 1, 100)), 1);
        QCOMPARE(inkCount(drawn(type, 2, 100)), 4);
        QCOMPARE(inkCount(drawn(type, 2, 300)), 0);
        QCOMPARE(inkCount(drawn(type, 12, 100)), 0);
    }
    QCOMPARE(inkCount(drawn(1, -3, 100)), 0);
}

void MarkerSymbolsTest::menuOrderAndPickerGrid()
{
    QSet<int> types;
    for (int i = 0; i < 60; ++i) {
        const int type = markerTypeFromMenuIndex(i);
        types.insert(type);
        QCOMPARE(markerTypeToMenuIndex(type), i);
        QCOMPARE(transposeMarkerIndex5x12(transposeMarkerIndex12x5(i)), i);
        QCOMPARE(transposeMarkerIndex12x5(transposeMarkerIndex5x12(i)), i);
    }
    QCOMPARE(types.size(), 60);
    QCOMPARE(markerTypeToMenuIndex(21), 59);
    QCOMPARE(markerTypeFromMenuIndex(59), 21);
    // Index 13 in rows of 12 is row 1, column 1, as 12 + 1. In rows of 5 the same cell is 5 + 1 =
    // 6.
    QCOMPARE(transposeMarkerIndex12x5(13), 6);
    QCOMPARE(transposeMarkerIndex5x12(6), 13);
    const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 20};
    for (int i = 0; i < int(std::size(order)); ++i)
        QCOMPARE(markerTypeFromMenuIndex(i), order[i]);
    // Indexes out of range give 0, which is also a valid result, so callers cannot tell the two
    // apart.
    for (int bad : {-1, 60, 500}) {
        QCOMPARE(markerTypeFromMenuIndex(bad), 0);
        QCOMPARE(transposeMarkerIndex12x5(bad), 0);
        QCOMPARE(transposeMarkerIndex5x12(bad), 0);
    }
}

void MarkerSymbolsTest::lineWidthForCodeTable()
{
    // The rows fit a width per code, times percent / 100, times dpi / 72. Code 9 is 5 wide, so 288
    // dpi gives 5 * 4 = 20; code 8 is 4 wide, so 150 % gives 6. A percent of -5 acts like 100, and
    // codes 0 and -2 come out as 1.
    const struct { int percent, code; double dpi, width; } rows[] = {
        {0, 0, 288, 1.0},  {100, 9, 288, 20.0}, {100, 3, 72, 1.5}, {200, 12, 144, 4.0},
        {50, -2, 288, 1.0}, {100, 1, 288, 2.0}, {150, 8, 72, 6.0},  {-5, 9, 72, 5.0},
    };
    for (const auto &r : rows)
        QCOMPARE(lineWidthForCode(r.percent, r.code, r.dpi), r.width);
}

void MarkerSymbolsTest::resolutionPercent()
{
    const QRectF page(10, 10, 600, 400);
    QCOMPARE(markerResolutionPercent(page, QRectF(0, 0, 600, 400)), 100);
    QCOMPARE(markerResolutionPercent(page, QRectF(0, 0, 1800, 1200)), 300);
    // Twice as wide but equally high gives the mean of 200 and 100. The page's own offset of (10,
    // 10) plays no part, and the result does not fall below 1.
    QCOMPARE(markerResolutionPercent(page, QRectF(0, 0, 1200, 400)), 150);
    QCOMPARE(markerResolutionPercent(page, QRectF(0, 0, 0.6, 0.4)), 1);
}

void MarkerSymbolsTest::pointListsSkipConsecutiveDuplicates()
{
    const PlotSettings settings = plotSettings();
    const QVector<QColor> colours = palette();
    const QVector<PlotMarkPoint> noMarks;
    const auto entry = [](double x, int variable, double size) {
        PlotPointEntry e(QPointF(x, 3000), short(variable));
        e.size = size;
        return e;
    };
    const QVector<PlotPointEntry> one{entry(3000, 0, 6)};
    // Sizes 6 and 6.2 count as the same marker because they round to the same size code.
    const QVector<PlotPointEntry> same{entry(3000, 0, 6), entry(3000, 0, 6.2)};
    const QVector<PlotPointEntry> sizes{entry(3000, 0, 6), entry(3000, 0, 9)};
    const QVector<PlotPointEntry> vars{entry(3000, 0, 6), entry(3000, 1, 6)};
    const QVector<PlotPointEntry> apart{entry(3000, 0, 6), entry(3000.5, 0, 6)}; // the same pixel, not the same spot
    const int single = recordedSize(PlotMarkerSource(settings, colours, noMarks, one), false);
    QCOMPARE(recordedSize(PlotMarkerSource(settings, colours, noMarks, same), false), single);
    QVERIFY(recordedSize(PlotMarkerSource(settings, colours, noMarks, sizes), false) > single);
    QVERIFY(recordedSize(PlotMarkerSource(settings, colours, noMarks, vars), false) > single);
    QVERIFY(recordedSize(PlotMarkerSource(settings, colours, noMarks, apart), false) > single);

    const QVector<PlotPointEntry> noPoints;
    const QVector<PlotMarkPoint> mark{PlotMarkPoint(3000, 3000, 0)};
    const QVector<PlotMarkPoint> marks{PlotMarkPoint(3000, 3000, 0), PlotMarkPoint(3000, 3000, 0)};
    // The mark of variable 1 stands between the two equal ones, so no mark repeats the one just
    // before it.
    const QVector<PlotMarkPoint> back{PlotMarkPoint(3000, 3000, 0), PlotMarkPoint(3000, 3000, 1),
                                      PlotMarkPoint(3000, 3000, 0)};
    const int oneMark = recordedSize(PlotMarkerSource(settings, colours, mark, noPoints), true);
    QCOMPARE(recordedSize(PlotMarkerSource(settings, colours, marks, noPoints), true), oneMark);
    QVERIFY(recordedSize(PlotMarkerSource(settings, colours, back, noPoints), true) > oneMark);
}

void MarkerSymbolsTest::pointListsMapAndColour()
{
    PlotSettings settings = plotSettings();
    settings.variables[1].style.markerType = 16;
    const QVector<QColor> colours = palette();
    // Variable 0 (filled square), 1 (open circle), 99 (no variable: an
    // open circle in the X axis colour at variable 0's size), 120 (not drawn).
    const QVector<PlotMarkPoint> marks{PlotMarkPoint(1000, 1000, 0), PlotMarkPoint(3000, 3000, 1),
                                       PlotMarkPoint(5000, 5000, 99), PlotMarkPoint(5000, 1000, 120)};
    const QVector<PlotPointEntry> noPoints;
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Paper);
    QPainter p(&image);
    drawPlotMarkPoints(p, PlotMarkerSource(settings, colours, marks, noPoints), QRectF(0, 0, 200, 200), 72);
    p.end();
    // 6000 internal units over a 100-point page drawn into 200 pixels: 200 %.
    const int h = ((100 * 9 - 50) / 300) * 200 / 100; // 4
    QCOMPARE(QColor(image.pixel(33, 33)), Fill);
    QCOMPARE(QColor(image.pixel(33 - h, 33)), Line);
    QCOMPARE(QColor(image.pixel(100, 100)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(100 - h, 100)), Line);
    QCOMPARE(QColor(image.pixel(167, 167)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(167 - h, 167)), QColor(255, 0, 255));
    QCOMPARE(QColor(image.pixel(167, 33)), Paper);

    // The sized list takes each entry's own size.
    PlotPointEntry big(QPointF(3000, 3000), 0);
    // Rounds to size code 30, so the half size is 9 * 200 / 100 = 18 and the square spans 37
    // pixels. The variable's own size 9 would give 9 pixels.
    big.size = 30.4;
    image.fill(Paper);
    QPainter q(&image);
    drawPlotPoints(q, PlotMarkerSource(settings, colours, {}, {big}), QRectF(0, 0, 200, 200), 72);
    q.end();
    QCOMPARE(inkBounds(image), QRect(100 - 18, 100 - 18, 37, 37));
}

void MarkerSymbolsTest::swatchColour()
{
    PlotSettings s = plotSettings();
    const QVector<QColor> colours = palette();
    s.generalOptions.interiorColor = 2;
    s.generalOptions.backgroundColor = 1;
    QCOMPARE(plotInteriorOrBackgroundColor(s, colours), Fill);
    // A negative index means no colour is set: the interior falls back to the background, and that
    // to white.
    s.generalOptions.interiorColor = -1;
    QCOMPARE(plotInteriorOrBackgroundColor(s, colours), Line);
    s.generalOptions.backgroundColor = -1;
    QCOMPARE(plotInteriorOrBackgroundColor(s, colours), QColor(Qt::white));
}

QTEST_MAIN(MarkerSymbolsTest)
#include "tst_MarkerSymbols.moc"
