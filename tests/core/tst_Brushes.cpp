/*
 * Checks the brushes that fill drawing objects and plots, mostly by painting them into an image
 * and counting or comparing pixels. The same looks are reached through two different numberings,
 * so most tests take a numbering and a kind and send both through fillBrush() and renderFill().
 * Patterns are tested for coverage, density, line direction and scaling with the resolution,
 * gradients for their end points and the colours between them. Painting starts from a transparent
 * image, which lets a test tell ink, background colour and untouched pixels apart.
 */
#include "core/Brushes.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// Selects which of the two numberings a kind belongs to. It travels through the test data as an
// int, which needs no registration as a meta type.
enum Numbering { Object, Plot };

// Both colours are opaque and differ in each channel, so an exact comparison classifies a pixel
// and a gradient changes red, green and blue alike.
const QColor kInk(20, 40, 200);
const QColor kBack(230, 120, 10);
const QColor kBlank(Qt::transparent);

QBrush fillBrush(int numbering, int kind, double dpi, const QRectF &r)
{
    return numbering == Object ? makeObjectFillBrush(kind, kInk, kBack, dpi, r)
                               : makePlotFillBrush(kind, kInk, kBack, dpi, r);
}

// The whole image filled through the painter, as a drawing object or a plot
// would fill its area.
QImage renderFill(int numbering, int kind, double dpi, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(kBlank);
    QPainter painter(&image);
    const QRectF r(0, 0, size, size);
    painter.fillRect(r, fillBrush(numbering, kind, dpi, r));
    // Painting has to be finished before the image is handed out, as the painter still refers to
    // it.
    painter.end();
    return image;
}

// Pixels by class. "other" collects colours that are neither ink, background nor fully
// transparent, such as blended edges, and should stay zero for solid and pattern fills.
struct Counts
{
    int ink = 0;
    int back = 0;
    int blank = 0;
    int other = 0;
};

Counts countColours(const QImage &image)
{
    Counts c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kInk.rgba())
                ++c.ink;
            else if (p == kBack.rgba())
                ++c.back;
            else if (qAlpha(p) == 0)
                ++c.blank;
            else
                ++c.other;
        }
    }
    return c;
}

bool inked(const QImage &image, int x, int y)
{
    return image.pixel(x, y) == kInk.rgba();
}

// The expected result of a fill; Partial means ink with gaps through which the ground stays
// visible.
enum Look { Nothing, SolidInk, SolidBack, Partial };

} // namespace

class TestBrushes : public QObject
{
    Q_OBJECT

private slots:
    void patternBrushTransform();
    void fillKinds_data();
    void fillKinds();
    void densityOrder_data();
    void densityOrder();
    void sameLookInBothNumberings_data();
    void sameLookInBothNumberings();
    void lineDirections_data();
    void lineDirections();
    void patternCellsKeepTheirSizeInPoints_data();
    void patternCellsKeepTheirSizeInPoints();
    void gradientEnds();
    void gradients_data();
    void gradients();
};

void TestBrushes::patternBrushTransform()
{
    const QBrush at72 = objectPatternBrush(9, kInk, 72);
    QCOMPARE(at72.style(), Qt::Dense7Pattern);
    QCOMPARE(at72.color(), kInk);
    QVERIFY(at72.transform().isIdentity());

    const QBrush at300 = objectPatternBrush(9, kInk, 300);
    QCOMPARE(at300.style(), Qt::Dense7Pattern);
    // Patterns are defined for 72 dpi and enlarged by dpi / 72, here about 4.17, so that they keep
    // their printed size on finer devices.
    QCOMPARE(at300.transform(), QTransform::fromScale(300.0 / 72, 300.0 / 72));

    // Coarser devices keep Qt's own cell size.
    QVERIFY(plotPatternBrush(4, kInk, 50).transform().isIdentity());
    QCOMPARE(plotPatternBrush(4, kInk, 144).transform(), QTransform::fromScale(2, 2));

    // Kinds outside the tables give an empty brush, scaled all the same.
    const QBrush none = objectPatternBrush(16, kInk, 144);
    QCOMPARE(none.style(), Qt::NoBrush);
    QCOMPARE(none.transform(), QTransform::fromScale(2, 2));
    // Plot kind 14 is a gradient when a fill brush is requested, so the pattern table ends before
    // it.
    QCOMPARE(plotPatternBrush(14, kInk, 72).style(), Qt::NoBrush);
    QCOMPARE(plotPatternBrush(-1, kInk, 72).style(), Qt::NoBrush);
}

void TestBrushes::fillKinds_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("look");

    QTest::newRow("object 0: none") << int(Object) << 0 << int(Nothing);
    QTest::newRow("object 1: solid ink") << int(Object) << 1 << int(SolidInk);
    QTest::newRow("object 8: solid background") << int(Object) << 8 << int(SolidBack);
    for (int kind : {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15})
        QTest::addRow("object %d: pattern", kind) << int(Object) << kind << int(Partial);
    // Kinds 16 to 23 are gradients and have their own test; 24 is the first number past them.
    // Numbers outside the range must paint nothing.
    QTest::newRow("object 24: none") << int(Object) << 24 << int(Nothing);
    QTest::newRow("object -1: none") << int(Object) << -1 << int(Nothing);

    QTest::newRow("plot 3: solid background") << int(Plot) << 3 << int(SolidBack);
    QTest::newRow("plot 9: solid ink") << int(Plot) << 9 << int(SolidInk);
    for (int kind : {0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        QTest::addRow("plot %d: pattern", kind) << int(Plot) << kind << int(Partial);
    // In the plot numbering the gradients end at 21, and 22 and 23 both stand for no fill.
    QTest::newRow("plot 22: none") << int(Plot) << 22 << int(Nothing);
    QTest::newRow("plot 23: none") << int(Plot) << 23 << int(Nothing);
    QTest::newRow("plot 24: none") << int(Plot) << 24 << int(Nothing);
    QTest::newRow("plot -1: none") << int(Plot) << -1 << int(Nothing);
}

void TestBrushes::fillKinds()
{
    QFETCH(int, numbering);
    QFETCH(int, kind);
    QFETCH(int, look);

    // The second resolution gives a scale that is not a whole number, which would show up as
    // blended pixels if the pattern were smoothed.
    for (double dpi : {72.0, 300.0}) {
        const Counts c = countColours(renderFill(numbering, kind, dpi, 96));
        const int all = 96 * 96;
        QCOMPARE(c.other, 0);
        switch (look) {
        case Nothing: QCOMPARE(c.blank, all); break;
        case SolidInk: QCOMPARE(c.ink, all); break;
        case SolidBack: QCOMPARE(c.back, all); break;
        case Partial:
            // A pattern is ink over what lies below, never the background.
            QCOMPARE(c.back, 0);
            QVERIFY(c.ink > 0);
            QVERIFY(c.blank > 0);
            break;
        }
    }
}

void TestBrushes::densityOrder_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QVector<int>>("densestFirst");

    QTest::newRow("object Dense1..Dense7") << int(Object) << QVector<int>{2, 3, 4, 5, 6, 7, 9};
    // The plot numbering is not sorted by density, so the kinds are listed in the order of their
    // expected ink. It has no counterpart to object kind 2, the densest pattern.
    QTest::newRow("plot Dense2..Dense7") << int(Plot) << QVector<int>{13, 12, 0, 10, 1, 2};
}

void TestBrushes::densityOrder()
{
    QFETCH(int, numbering);
    QFETCH(QVector<int>, densestFirst);

    // One more than the image has pixels, so the first kind passes whatever it covers.
    int previous = 64 * 64 + 1;
    for (int kind : densestFirst) {
        const int ink = countColours(renderFill(numbering, kind, 72, 64)).ink;
        // The comparison is strict: two kinds with equal ink would be indistinguishable and fail.
        QVERIFY2(ink < previous, qPrintable(QStringLiteral("kind %1").arg(kind)));
        previous = ink;
    }
}

void TestBrushes::sameLookInBothNumberings_data()
{
    QTest::addColumn<int>("objectKind");
    QTest::addColumn<int>("plotKind");

    // Object kind first, plot kind second. Object 0 appears twice because two plot kinds mean no
    // fill, and from 16 on the gradients are simply shifted by two, as in 16 and 14.
    const int pairs[][2] = {{0, 22}, {0, 23}, {1, 9}, {3, 13}, {4, 12}, {5, 0}, {6, 10}, {7, 1}, {9, 2},
                            {10, 6}, {11, 7}, {12, 11}, {13, 5}, {14, 4}, {15, 8},
                            {16, 14}, {17, 15}, {18, 16}, {19, 17}, {20, 18}, {21, 19}, {22, 20}, {23, 21}};
    for (const auto &p : pairs)
        QTest::addRow("object %d, plot %d", p[0], p[1]) << p[0] << p[1];
}

void TestBrushes::sameLookInBothNumberings()
{
    QFETCH(int, objectKind);
    QFETCH(int, plotKind);
    // Compares whole images, so a difference in phase or scale fails as well as one in colour.
    QCOMPARE(renderFill(Plot, plotKind, 144, 64), renderFill(Object, objectKind, 144, 64));
}

void TestBrushes::lineDirections_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("dx");   // each ink pixel continues at (x + dx, y + dy)
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("ex");   // and, for a cross, also at (x + ex, y + ey)
    QTest::addColumn<int>("ey");

    // For a single direction the second step repeats the first, which makes the either-or test
    // below an ordinary one.
    QTest::newRow("10 horizontal") << 10 << 1 << 0 << 1 << 0;
    QTest::newRow("11 vertical") << 11 << 0 << 1 << 0 << 1;
    QTest::newRow("12 cross") << 12 << 1 << 0 << 0 << 1;
    // Image rows count downwards, so a line that rises to the right continues at dy = -1.
    QTest::newRow("13 rising diagonal") << 13 << 1 << -1 << 1 << -1;
    QTest::newRow("14 falling diagonal") << 14 << 1 << 1 << 1 << 1;
    QTest::newRow("15 diagonal cross") << 15 << 1 << 1 << 1 << -1;
}

void TestBrushes::lineDirections()
{
    QFETCH(int, kind);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, ex);
    QFETCH(int, ey);

    // Lines of a single direction: every ink pixel has an ink neighbour in
    // that direction. A cross satisfies the test in one of two directions.
    const QImage image = renderFill(Object, kind, 72, 48);
    int checked = 0;
    // The outermost pixels are skipped, so a step of one in either direction stays within 0 to 47.
    for (int y = 1; y < 47; ++y) {
        for (int x = 1; x < 47; ++x) {
            if (!inked(image, x, y))
                continue;
            ++checked;
            QVERIFY2(inked(image, x + dx, y + dy) || inked(image, x + ex, y + ey),
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
    // Guards against passing without having tested anything, as an image with little or no ink
    // would.
    QVERIFY(checked > 48);
}

void TestBrushes::patternCellsKeepTheirSizeInPoints_data()
{
    QTest::addColumn<int>("kind");
    for (int kind : {2, 5, 9, 10, 12, 13, 15})
        QTest::addRow("object %d", kind) << kind;
}

void TestBrushes::patternCellsKeepTheirSizeInPoints()
{
    QFETCH(int, kind);
    // At 144 dpi every cell pixel of the 72 dpi picture becomes 2 x 2.
    const QImage coarse = renderFill(Object, kind, 72, 40);
    const QImage fine = renderFill(Object, kind, 144, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x)
            QCOMPARE(fine.pixel(x, y), coarse.pixel(x / 2, y / 2));
    }
}

void TestBrushes::gradientEnds()
{
    const QRectF r(10, 20, 100, 50);
    // Kind 18 runs from top to bottom through the middle of the rectangle: x is 10 + 100 / 2 = 60,
    // and y goes from 20 to 20 + 50 = 70.
    const QBrush brush = makeObjectFillBrush(18, kInk, kBack, 300, r);
    QCOMPARE(brush.style(), Qt::LinearGradientPattern);
    // Gradient points are already given in the coordinates of the rectangle. Scaling them by the
    // resolution, as is done for patterns, would move them away from it.
    QVERIFY(brush.transform().isIdentity());
    // The cast relies on the style checked above.
    const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
    QCOMPARE(g->start(), QPointF(60, 20));
    QCOMPARE(g->finalStop(), QPointF(60, 70));
    QCOMPARE(g->spread(), QGradient::PadSpread);
    const QGradientStops stops = g->stops();
    QCOMPARE(stops.size(), 2);
    QCOMPARE(stops.at(0), QGradientStop(0.0, kBack));
    QCOMPARE(stops.at(1), QGradientStop(1.0, kInk));
}

void TestBrushes::gradients_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("from");   // in units of the rectangle: 0 left/top, 1 right/bottom
    QTest::addColumn<QPointF>("to");

    // Four directions along the axes, then the four diagonals, each followed by its reverse. Both
    // numberings use this order, objects from 16 and plots from 14.
    const QPointF directions[][2] = {
        {{0, 0.5}, {1, 0.5}}, {{1, 0.5}, {0, 0.5}}, {{0.5, 0}, {0.5, 1}}, {{0.5, 1}, {0.5, 0}},
        {{0, 0}, {1, 1}},     {{1, 1}, {0, 0}},     {{0, 1}, {1, 0}},     {{1, 0}, {0, 1}},
    };
    for (int i = 0; i < 8; ++i) {
        QTest::addRow("object %d", 16 + i) << int(Object) << 16 + i << directions[i][0] << directions[i][1];
        QTest::addRow("plot %d", 14 + i) << int(Plot) << 14 + i << directions[i][0] << directions[i][1];
    }
}

void TestBrushes::gradients()
{
    QFETCH(int, numbering);
    QFETCH(int, kind);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);

    // A linear gradient: the colour at a pixel centre is the background
    // colour mixed with the ink by the projection of the pixel onto the
    // line from -> to, clamped at both ends.
    const QRectF r(10, 20, 100, 50);
    // Larger than the rectangle on each side, leaving a border in which stray paint would be
    // visible.
    QImage image(120, 90, QImage::Format_ARGB32);
    image.fill(kBlank);
    QPainter painter(&image);
    painter.fillRect(r, fillBrush(numbering, kind, 300, r));
    painter.end();

    // Turns the unit positions into image coordinates: {0, 0.5} becomes (10, 45) and {1, 0.5}
    // becomes (110, 45).
    const QPointF a(r.left() + from.x() * r.width(), r.top() + from.y() * r.height());
    const QPointF b(r.left() + to.x() * r.width(), r.top() + to.y() * r.height());
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    for (int y = 20; y < 70; y += 7) {
        for (int x = 10; x < 110; x += 9) {
            const QPointF p(x + 0.5, y + 0.5);
            // For the left-to-right gradient at x = 55, the pixel centre lies 45.5 past the start,
            // so t = 45.5 * 100 / 10000 = 0.455 and the expected red is 230 - 0.455 * 210, about
            // 134.
            const double t = qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0);
            const QColor got = image.pixelColor(x, y);
            const double er = kBack.red() + t * (kInk.red() - kBack.red());
            const double eg = kBack.green() + t * (kInk.green() - kBack.green());
            const double eb = kBack.blue() + t * (kInk.blue() - kBack.blue());
            const QString where = QStringLiteral("pixel %1, %2").arg(x).arg(y);
            // Up to 4 levels of difference per channel are accepted, because the painter computes
            // gradient colours with limited precision. Alpha must be exact, as both end colours
            // are opaque.
            QVERIFY2(std::fabs(got.red() - er) <= 4 && std::fabs(got.green() - eg) <= 4
                         && std::fabs(got.blue() - eb) <= 4 && got.alpha() == 255,
                     qPrintable(where));
        }
    }
    // Nothing outside the rectangle.
    QCOMPARE(image.pixelColor(5, 10).alpha(), 0);
    // The gradient's colours continue past its end points, so it is the filled rectangle alone
    // that keeps this corner transparent.
    QCOMPARE(image.pixelColor(115, 80).alpha(), 0);
}

QTEST_MAIN(TestBrushes)
#include "tst_Brushes.moc"
