/*
 * Qt Test cases that check how lines, boxes, rounded boxes, ovals, arcs and arrowheads draw,
 * hit-test, move, resize and serialize. The helpers build shapes from page points, convert them to
 * the plot units the objects store, and render onto a white image or into a byte array. Assertions
 * then count dark pixels or compare geometry and bytes. A ShapeTestHost supplies the resolution,
 * scroll offset, arrowhead table and repaint counter, so a test sets host.dpi before it draws or
 * hit-tests. Several slots take their rows from a matching _data slot, and patched records with
 * NaN, infinite or huge coordinates feed the last test.
 */
#include "ShapeTestHost.h"

#include "objects/ArcObject.h"
#include "objects/ArrowHeadSpec.h"
#include "objects/BoxObject.h"
#include "objects/LineObject.h"
#include "objects/OvalObject.h"
#include "objects/RBoxObject.h"
#include "support/Fixtures.h"
#include "support/ImagePixels.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Page points and plot units of the test host: x by 30, y by 40.
QPointF plotPoint(double pageX, double pageY)
{
    // Page (20, 75) becomes plot (600, 3000). The two factors differ, so mixing up the axes
    // changes the result instead of passing unnoticed.
    return QPointF(pageX * 30, pageY * 40);
}

// Takes both ends in page points, so the expected values in the tests can be read as page
// coordinates.
QLineF plotLine(double x1, double y1, double x2, double y2)
{
    return QLineF(plotPoint(x1, y1), plotPoint(x2, y2));
}

// Takes a page position and size and converts the two opposite corners: (40, 30, 120, 80) becomes
// plot (1200, 1200) to (4800, 4400), a width of 3600 and a height of 3200.
QRectF plotRect(double x, double y, double w, double h)
{
    return QRectF(plotPoint(x, y), plotPoint(x + w, y + h));
}

// Line widths count half points, so 4 draws 2 points. Widths 10 and 11 select the shadow and the
// double line tested below. Pen or fill pattern 0 paints nothing, and line style 8 drops the
// stroke but leaves a line's arrowhead.
ObjectAttributes widthAttributes(int lineWidth, int fill = 0, int pen = 1, int style = 0)
{
    ObjectAttributes a;
    a.fillPattern = qint16(fill);
    a.penPattern = qint16(pen);
    a.lineWidth = qint16(lineWidth);
    a.lineStyle = qint16(style);
    return a;
}

// The image takes its size from the host's device page and starts opaque white, so each dark pixel
// counted afterwards comes from the drawing under test.
QImage blank(const ShapeTestHost &host)
{
    QImage image(host.devicePage().size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Renders one object as the host is set at this moment, passing dpi / 72 as the scale. At 72 dpi
// one page point is one pixel, which lets most tests give pixel rectangles directly in page
// points.
QImage drawn(AbstractPObject &o, ShapeTestHost &host, bool beingDrawn = false, int selectionMode = 0,
             bool onScreen = false)
{
    QImage image = blank(host);
    QPainter p(&image);
    o.draw(p, host, host.dpi, host.dpi / 72, host.devicePage(), selectionMode, onScreen,
           AbstractPObject::Widget, beingDrawn);
    return image;
}

// The serialized form also serves as an equality test: comparing bytes works for NaN coordinates,
// which never compare equal as numbers.
QByteArray bytesOf(const AbstractPObject &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    o.write(out, 0);
    return bytes;
}

// T must match the type that wrote the bytes, since nothing here picks the class from the record.
// The stream status is not returned, so a caller that needs it reads the record itself.
template <typename T>
std::unique_ptr<T> readBack(const QByteArray &bytes)
{
    auto o = std::make_unique<T>();
    QDataStream in(bytes);
    o->read(in);
    return o;
}

// A line's record with its four coordinates and head given.
QByteArray lineRecord(double x1, double y1, double x2, double y2, const ArrowHeadSpec &a)
{
    // The coordinates 1 to 4 are placeholders and are overwritten below. Patching the finished
    // bytes brings the given values to read() without passing them through a constructor.
    LineObject line(a, QLineF(1, 2, 3, 4), widthAttributes(2));
    QByteArray bytes = bytesOf(line);
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Six bytes skip the 4-byte tag and the 2-byte version, and the four doubles start there.
    // recordsRoundTrip pins this layout; if the header grew, the patch would land on the wrong
    // bytes.
    patch.device()->seek(6);
    patch << x1 << y1 << x2 << y2;
    return bytes;
}

// Same patch for the rectangle shapes, whose four doubles are x, y, width and height rather than
// two corners. The rest of the record, such as an arc's quadrant, stays as the object wrote it.
QByteArray rectRecord(const AbstractPObject &o, const QRectF &r)
{
    QByteArray bytes = bytesOf(o);
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.setFloatingPointPrecision(QDataStream::DoublePrecision);
    patch.device()->seek(6);
    patch << r.x() << r.y() << r.width() << r.height();
    return bytes;
}

// Neither value compares equal to or lies within any finite range, so range checks and divisions
// in the shapes meet their worst input.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data fills the
// table for the slot named without the suffix, which then runs once per row, so the two names have
// to change together.
class LinesAndShapesTest : public QObject
{
    Q_OBJECT

private slots:
    void constrainTo45_data();
    void constrainTo45();
    void headPointsFollowTheFormulas();
    void headsWithoutSizeOrDirectionDrawNothing();
    void drawMovesTheHiddenEnds_data();
    void drawMovesTheHiddenEnds();
    void applyArrowStyle();
    void lineDrawing();
    void lineSelectionMarksTheEnds();
    void lineBoundsAllowForTheHead_data();
    void lineBoundsAllowForTheHead();
    void nearSegmentHitsUseTheSquaredTolerance_data();
    void nearSegmentHitsUseTheSquaredTolerance();
    void lineEndsAreFoundBeforeTheBody_data();
    void lineEndsAreFoundBeforeTheBody();
    void boxHandles_data();
    void boxHandles();
    void emptyShapesAreNeverHit();
    void movesAndResizesRoundTrip();
    void endPointsFollowTheWidget();
    void boxFamilyDrawing();
    void recordsRoundTrip();
    void hostileRecordsAreHarmless_data();
    void hostileRecordsAreHarmless();
};

void LinesAndShapesTest::constrainTo45_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPointF>("expected");   // from the anchor
    QTest::newRow("shallow: horizontal") << QPointF(10, -4) << QPointF(10, 0);
    QTest::newRow("above tan 22.5: diagonal") << QPointF(10, -5) << QPointF(10, -10);
    QTest::newRow("steep: vertical") << QPointF(2, -10) << QPointF(0, -10);
    QTest::newRow("steeper than 45, leftwards: the longer step") << QPointF(-3, 6) << QPointF(-6, 6);
    QTest::newRow("at tan 22.5: still horizontal") << QPointF(1e6, 414213.5) << QPointF(1e6, 0);
    QTest::newRow("just above tan 22.5") << QPointF(1e6, 414214) << QPointF(1e6, 1e6);
    QTest::newRow("at tan 67.5: still diagonal") << QPointF(-1e6, 2414213.5) << QPointF(-2414213.5, 2414213.5);
    QTest::newRow("just above tan 67.5") << QPointF(-1e6, 2414214) << QPointF(0, 2414214);
    QTest::newRow("on the anchor") << QPointF(0, 0) << QPointF(0, 0);
}

void LinesAndShapesTest::constrainTo45()
{
    QFETCH(QPointF, offset);
    QFETCH(QPointF, expected);
    // An anchor away from the origin shows that the snap works on the offset from the anchor and
    // not on absolute coordinates.
    const QPointF anchor(100, 200);
    QCOMPARE(AbstractPObject::constrainTo45(anchor + offset, anchor), anchor + expected);
}

// Compares the computed wing and notch points with a table of expected values read from a fixture
// file, to within 1e-9 per coordinate.
void LinesAndShapesTest::headPointsFollowTheFormulas()
{
    QFile f(fixturePath(QStringLiteral("objects"), QStringLiteral("arrow_heads.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int cases = 0;
    while (!f.atEnd()) {
        // A usable row has 16 fields: four head values, two numbers, the two line ends and three
        // expected points. Lines with another field count, such as blank ones, are skipped.
        const QList<QByteArray> v = f.readLine().simplified().split(' ');
        if (v.size() != 16)
            continue;
        ArrowHeadSpec a;
        a.style = qint16(v[0].toInt());
        a.length = qint16(v[1].toInt());
        a.width = qint16(v[2].toInt());
        a.inset = qint16(v[3].toInt());
        // Fields 4 and 5 go in reversed: field 5 is the third argument and field 4 the fourth,
        // which the other tests give as 1 and 72.
        const ArrowHeadPoints h = a.headPoints(QPointF(v[6].toDouble(), v[7].toDouble()),
                                               QPointF(v[8].toDouble(), v[9].toDouble()), v[5].toDouble(),
                                               v[4].toDouble());
        QVERIFY(h.valid);
        const QPointF want[3] = {{v[10].toDouble(), v[11].toDouble()},
                                 {v[12].toDouble(), v[13].toDouble()},
                                 {v[14].toDouble(), v[15].toDouble()}};
        const QPointF got[3] = {h.wing1, h.notch, h.wing2};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(got[i].x() - want[i].x()) < 1e-9 && std::abs(got[i].y() - want[i].y()) < 1e-9,
                     qPrintable(QStringLiteral("line %1 point %2").arg(cases + 1).arg(i)));
        // Counts accepted rows only, and the number in a failure message comes from this count.
        ++cases;
    }
    // Without a minimum, a fixture that was empty or had the wrong field count would pass with
    // nothing compared.
    QVERIFY(cases >= 200);
}

// A head needs a width and a finite, non-zero direction. The test asks headPoints() for its valid
// flag first, then checks that draw() leaves both ends and the image untouched in such cases.
void LinesAndShapesTest::headsWithoutSizeOrDirectionDrawNothing()
{
    ArrowHeadSpec zeroWidth(ArrowHeadSpec::FilledBarb);
    zeroWidth.width = 0;
    const ArrowHeadSpec barb(ArrowHeadSpec::BothFilledBarb);
    QVERIFY(!zeroWidth.headPoints(QPointF(0, 0), QPointF(100, 0), 1, 72).valid);
    QVERIFY(!barb.headPoints(QPointF(5, 5), QPointF(5, 5), 1, 72).valid);
    QVERIFY(!barb.headPoints(QPointF(kNaN, 5), QPointF(5, 5), 1, 72).valid);
    QVERIFY(!barb.headPoints(QPointF(0, 0), QPointF(kInf, 5), 1, 72).valid);
    // Both ends are finite, but their difference of 2e308 exceeds the largest double and becomes
    // infinite, so checking the ends alone would not be enough.
    QVERIFY(!barb.headPoints(QPointF(-1e308, 0), QPointF(1e308, 0), 1, 72).valid);

    struct Case { ArrowHeadSpec head; QPointF tip, other; };
    const Case cases[] = {{zeroWidth, {10, 10}, {150, 10}}, {barb, {40, 40}, {40, 40}}};
    for (const Case &c : cases) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        // draw() takes both ends by reference and may move them, so it gets copies and the case
        // keeps the originals for the comparison.
        QPointF tip = c.tip, other = c.other;
        c.head.draw(p, tip, other, p.pen(), 72);
        p.end();
        QCOMPARE(tip, c.tip);
        QCOMPARE(other, c.other);
        QCOMPARE(darkPixels(image), 0);
    }
}

// Styles 1 to 5 put a head at the tip, and 6 to 10 repeat those shapes at both ends. The open V
// styles 3 and 8 draw without moving an end; numbers outside 1 to 10 draw nothing and move
// nothing.
void LinesAndShapesTest::drawMovesTheHiddenEnds_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("tipMoves");
    QTest::addColumn<bool>("otherMoves");
    QTest::addColumn<bool>("draws");
    QTest::newRow("0 no head") << 0 << false << false << false;
    QTest::newRow("1 filled barb") << 1 << true << false << true;
    QTest::newRow("2 outlined barb") << 2 << true << false << true;
    QTest::newRow("3 open V") << 3 << false << false << true;
    QTest::newRow("4 triangle") << 4 << true << false << true;
    QTest::newRow("5 circular") << 5 << true << false << true;
    QTest::newRow("6 both barbs") << 6 << true << true << true;
    QTest::newRow("7 both outlined") << 7 << true << true << true;
    QTest::newRow("8 both open") << 8 << false << false << true;
    QTest::newRow("9 both triangles") << 9 << true << true << true;
    QTest::newRow("10 both circular") << 10 << true << true << true;
    QTest::newRow("11 no such style") << 11 << false << false << false;
    QTest::newRow("-1 no such style") << -1 << false << false << false;
}

void LinesAndShapesTest::drawMovesTheHiddenEnds()
{
    QFETCH(int, style);
    QFETCH(bool, tipMoves);
    QFETCH(bool, otherMoves);
    QFETCH(bool, draws);
    const ArrowHeadSpec head{qint16(style)};
    const QPointF t0(100, 50), o0(300, 50);
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    QPointF tip = t0, other = o0;
    head.draw(p, tip, other, p.pen(), 72);
    // The painter is ended before the pixels are read, so all drawing has reached the image.
    p.end();
    // The notch lies inset x H / width pixels in: H = width / 4 at 72 dpi
    // with a one-pixel pen, so inset / 4.
    const double notch = head.inset / 4.0;
    // A moved end goes inwards along the line: the tip to the right by the notch depth, the other
    // end to the left by the same amount.
    QCOMPARE(tip, tipMoves ? t0 + QPointF(notch, 0) : t0);
    QCOMPARE(other, otherMoves ? o0 - QPointF(notch, 0) : o0);
    QCOMPARE(darkPixels(image, QRect(80, 30, 40, 40)) > 0, draws);
    QCOMPARE(darkPixels(image, QRect(280, 30, 40, 40)) > 0, draws && style >= 6);
    if (style == 1)
        QCOMPARE(tip, QPointF(107, 50));   // 28 quarter points at 72 dpi
}

// Numbers 0 to 10 copy an entry of the host's table into the line, and SwapEnds exchanges the ends
// while the head stays as it was.
void LinesAndShapesTest::applyArrowStyle()
{
    ShapeTestHost host;
    // An altered entry shows that the head is taken from the host's table and not from built-in
    // defaults.
    host.arrowHeads[4].length = 99;
    LineObject line(ArrowHeadSpec(), QLineF(100, 200, 3000, 400), ObjectAttributes());
    for (int n = 0; n <= 10; ++n) {
        line.applyArrowStyle(host, n);
        QCOMPARE(line.arrow, host.arrowHeads.at(n));
    }
    line.applyArrowStyle(host, 4);
    QCOMPARE(line.arrow.length, qint16(99));
    line.applyArrowStyle(host, LineObject::SwapEnds);
    QCOMPARE(line.line, QLineF(3000, 400, 100, 200));
    line.applyArrowStyle(host, LineObject::SwapEnds);
    QCOMPARE(line.line, QLineF(100, 200, 3000, 400));
    QCOMPARE(line.arrow.length, qint16(99));

    // Out of range, or beyond a damaged plot's short table: nothing changes.
    const ArrowHeadSpec before = line.arrow;
    for (int n : {-1, 12, 1000})
        line.applyArrowStyle(host, n);
    // Index 5 is a valid style number but lies past a table of three entries, and after clear()
    // even index 0 does. The bounds check therefore has to use the table's actual size.
    host.arrowHeads.resize(3);
    line.applyArrowStyle(host, 5);
    host.arrowHeads.clear();
    line.applyArrowStyle(host, 0);
    QCOMPARE(line.arrow, before);
    QCOMPARE(line.line, QLineF(100, 200, 3000, 400));
}

void LinesAndShapesTest::lineDrawing()
{
    ShapeTestHost host;
    const QLineF along = plotLine(20, 75, 180, 75);   // a horizontal line at y 75
    // This rectangle covers x 60 to 139, well clear of the head at x 20, so it counts pixels of
    // the stroke alone.
    const QRect middle(60, 60, 80, 30);

    // Solid: drawn. Pen pattern 0: nothing, not even the head; while being
    // drawn it shows dotted.
    LineObject solid(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), along, widthAttributes(4));
    const int solidPixels = darkPixels(drawn(solid, host), middle);
    // Width 4 is 2 points, or 2 pixels at 72 dpi, so 80 columns hold at least 160 dark pixels.
    QVERIFY(solidPixels >= 80 * 2);
    LineObject hidden(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), along, widthAttributes(4, 0, 0));
    QCOMPARE(darkPixels(drawn(hidden, host)), 0);
    const int dotted = darkPixels(drawn(hidden, host, true), middle);
    QVERIFY2(dotted > 0 && dotted < solidPixels * 2 / 3, qPrintable(QString::number(dotted)));
    // Line style 8 keeps the head and drops the line.
    LineObject headOnly(ArrowHeadSpec(ArrowHeadSpec::FilledBarb), along, widthAttributes(4, 0, 1, 8));
    const QImage headImage = drawn(headOnly, host);
    // The rectangle surrounds the tip at (20, 75), where the head must still show although the
    // stroke is gone.
    QVERIFY(darkPixels(headImage, QRect(18, 65, 12, 20)) > 10);
    QCOMPARE(darkPixels(headImage, middle), 0);
    // A dashed line: its dashes, fewer pixels than the solid line.
    LineObject dashed(ArrowHeadSpec(), along, widthAttributes(4, 0, 1, 2));
    const int dashPixels = darkPixels(drawn(dashed, host), middle);
    QVERIFY2(dashPixels > 0 && dashPixels < solidPixels, qPrintable(QString::number(dashPixels)));

    // Width 11 solid: 3 points with a white middle line, at every
    // resolution; dashed, the middle shows in the dashes.
    for (double dpi : {72.0, 144.0, 300.0}) {
        // The resolution changes before drawn() is called, because the image size and the scale
        // are both taken from the host then.
        host.dpi = dpi;
        const double s = dpi / 72;
        for (int style : {0, 1}) {
            LineObject doubled(ArrowHeadSpec(), along, widthAttributes(11, 0, 1, style));
            const QImage image = drawn(doubled, host);
            // Page positions are scaled to pixels by s. At 300 dpi s is about 4.17, so the row at
            // y 75 becomes pixel row 312 and the scan runs from column 250 to 582.
            const int x0 = int(60 * s), x1 = int(140 * s), y = int(75 * s);
            int middleWhite = 0, edgesBlack = 0, dashes = 0;
            for (int x = x0; x < x1; ++x) {
                // Samples lie one point above and below the centre, inside the two black strips. A
                // column counts as inked when both are dark, and there the centre must be white.
                const bool edge = qGray(image.pixel(x, int(y - s))) < 128
                    && qGray(image.pixel(x, int(y + s))) < 128;
                dashes += edge;
                if (edge) {
                    ++edgesBlack;
                    middleWhite += qGray(image.pixel(x, y)) > 128;
                }
            }
            QVERIFY2(edgesBlack > 0 && middleWhite == edgesBlack,
                     qPrintable(QStringLiteral("%1 dpi style %2: %3 of %4").arg(dpi).arg(style).arg(middleWhite)
                                    .arg(edgesBlack)));
            // A solid line inks each scanned column, while a dashed one leaves at least one gap;
            // the comparison fails if either behaves like the other.
            QCOMPARE(dashes == x1 - x0, style == 0);
        }
    }
    // Back to one pixel per point for what follows.
    host.dpi = 72;

    // A null line draws nothing, even selected.
    LineObject null(ArrowHeadSpec(1), QLineF(500, 500, 500, 500), widthAttributes(4));
    QCOMPARE(darkPixels(drawn(null, host, false, 1, true)), 0);
}

void LinesAndShapesTest::lineSelectionMarksTheEnds()
{
    ShapeTestHost host;
    // Pen and fill pattern 0 make the line itself invisible, so the selection marks account for
    // all dark pixels.
    LineObject line(ArrowHeadSpec(), plotLine(20, 100, 180, 30), widthAttributes(0, 0, 0));
    // Selected on screen: a 6-pixel square at each end, inverted.
    const QImage image = drawn(line, host, false, 1, true);
    // Two marks of 6 by 6 pixels give 72. The rectangles below start 3 pixels before each end, for
    // example at (17, 97) for the end at (20, 100), so the marks are centred on the ends.
    QCOMPARE(darkPixels(image), 2 * 36);
    QCOMPARE(darkPixels(image, QRect(17, 97, 6, 6)), 36);
    QCOMPARE(darkPixels(image, QRect(177, 27, 6, 6)), 36);
    // Printed or unselected, no mark.
    QCOMPARE(darkPixels(drawn(line, host, false, 1, false)), 0);
    QCOMPARE(darkPixels(drawn(line, host, false, 0, true)), 0);
}

void LinesAndShapesTest::lineBoundsAllowForTheHead_data()
{
    // With a head allowance of 10.5 and a line of 1 point, mode 1 adds the line width (11.5), mode
    // 2 adds 21 (31.5) and mode 3 adds 7 (17.5). Mode 0 uses half of both, 5.25 + 0.5. Mode 4 and
    // unknown modes add nothing.
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("growth");
    // Style 0's default size: g = (40 + 2) / 4 = 10.5; width 0 is 1 point.
    QTest::newRow("covered") << 0 << 10.5 / 2 + 0.5;
    QTest::newRow("line width") << 1 << 11.5;
    QTest::newRow("wide") << 2 << 31.5;
    QTest::newRow("handles") << 3 << 17.5;
    QTest::newRow("bare") << 4 << 0.0;
    QTest::newRow("another mode") << 9 << 0.0;
}

void LinesAndShapesTest::lineBoundsAllowForTheHead()
{
    QFETCH(int, mode);
    QFETCH(double, growth);
    ShapeTestHost host;
    host.dpi = 300;   // page units, whatever the resolution
    // The line runs from bottom-right to top-left, so bounds() must put the corners in order
    // before growing them; otherwise width and height would be negative.
    LineObject line(ArrowHeadSpec(), plotLine(120, 100, 20, 30), ObjectAttributes());
    const QRectF bare(20, 30, 100, 70);
    QCOMPARE(line.bounds(host, mode), bare.adjusted(-growth, -growth, growth, growth));
    // A small head still gets 4 points.
    line.arrow.length = 1;
    line.arrow.width = 1;
    // Length 1 would give (1 + 2) / 4 = 0.75, so the minimum of 4 applies. Mode 0 becomes 4 / 2 +
    // 0.5 = 2.5, and the others swap 10.5 for 4, for example 11.5 to 5.
    const double small = mode == 0 ? 2.5 : growth == 0 ? 0 : growth - 10.5 + 4;
    QCOMPARE(line.bounds(host, mode), bare.adjusted(-small, -small, small, small));
}

void LinesAndShapesTest::nearSegmentHitsUseTheSquaredTolerance_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("hit");
    // Width 4 is 2 points: 2 pixels at 72 dpi, so distance^2 <= 2 + 2.
    QTest::newRow("72: on the line") << 72.0 << 0.0 << true;
    QTest::newRow("72: at 2") << 72.0 << 2.0 << true;
    QTest::newRow("72: at 2.05") << 72.0 << 2.05 << false;
    // At 144 dpi 4 pixels: distance^2 <= 6, so sqrt 6 (not 6) in page units.
    QTest::newRow("144: at 2.44") << 144.0 << 2.44 << true;
    QTest::newRow("144: at 2.46") << 144.0 << 2.46 << false;
    QTest::newRow("144: below the line at 2.44") << 144.0 << -2.44 << true;
}

void LinesAndShapesTest::nearSegmentHitsUseTheSquaredTolerance()
{
    QFETCH(double, dpi);
    QFETCH(double, distance);
    QFETCH(bool, hit);
    ShapeTestHost host;
    host.dpi = dpi;
    // A line of slope 3/4 from (20, 20) to (180, 140): its normal is (3, -4)/5.
    LineObject line(ArrowHeadSpec(), plotLine(20, 20, 180, 140), widthAttributes(4));
    // The midpoint of the line, 80 across and 60 down from its start, so neither end influences
    // the result.
    const QPointF onLine(100, 80);
    QCOMPARE(line.contains(host, onLine + QPointF(0.6, -0.8) * distance), hit);
    // Outside the bounds nothing is near, even on the line's extension.
    QVERIFY(!line.contains(host, QPointF(196, 152)));
}

void LinesAndShapesTest::lineEndsAreFoundBeforeTheBody_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("onBody");
    // Handle 8 is the start and 9 the end. Their squares measure 8 pixels, reaching 4 points each
    // way at 72 dpi and 2 at 144. A handle can be hit where the body is not: (23.9, 26.1) is 3.9
    // points off the line, beyond its tolerance of 2.
    QTest::newRow("start") << 72.0 << QPointF(20, 30) << 8 << true;
    QTest::newRow("near the start") << 72.0 << QPointF(23.9, 26.1) << 8 << false;
    QTest::newRow("end") << 72.0 << QPointF(120, 30) << 9 << true;
    QTest::newRow("middle") << 72.0 << QPointF(70, 30) << -1 << true;
    QTest::newRow("outside the start's square") << 72.0 << QPointF(15.9, 34) << -1 << false;
    // The body is the line through the ends, within the bounds.
    QTest::newRow("on the extension") << 72.0 << QPointF(15.9, 30) << -1 << true;
    QTest::newRow("144: squares of 4 points") << 144.0 << QPointF(21.9, 31.9) << 8 << true;
    QTest::newRow("144: outside") << 144.0 << QPointF(17.9, 33) << -1 << false;
}

void LinesAndShapesTest::lineEndsAreFoundBeforeTheBody()
{
    QFETCH(double, dpi);
    QFETCH(QPointF, point);
    QFETCH(int, handle);
    QFETCH(bool, onBody);
    ShapeTestHost host;
    host.dpi = dpi;
    LineObject line(ArrowHeadSpec(), plotLine(20, 30, 120, 30), widthAttributes(4));
    QCOMPARE(line.hitHandle(host, point, 1), handle);
    QCOMPARE(line.contains(host, point), onBody);
    // Ends on top of each other: the start wins.
    LineObject tiny(ArrowHeadSpec(), plotLine(20, 30, 21, 30), widthAttributes(4));
    // The point is nearer the end (0.4 points) than the start (0.6), so the result depends on the
    // order of the tests and not on distance.
    QCOMPARE(tiny.hitHandle(host, QPointF(20.6, 30), 1), 8);
}

void LinesAndShapesTest::boxHandles_data()
{
    // Corners are numbered 0 to 3 clockwise from the top left, edges 4 to 7 clockwise from the
    // top. Points sit just within the limits: (158.1, 70) is 2.9 inside the right edge at 161,
    // while (100, 27.9) is 1.1 outside the top and misses.
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("handle");
    // Box (40, 30, 120, 80), line width 4 (2 points): covered area grown by
    // 1 on every side (no odd allowance for an even width) to
    // (39, 29)-(161, 111); squares of 8 points, bands 1 outside, 3 inside.
    QTest::newRow("top-left") << QPointF(39, 29) << 0;
    QTest::newRow("top-right") << QPointF(164.9, 25.1) << 1;
    QTest::newRow("bottom-right") << QPointF(161, 111) << 2;
    QTest::newRow("bottom-left") << QPointF(39, 111) << 3;
    QTest::newRow("top edge") << QPointF(100, 31.9) << 4;
    QTest::newRow("right edge") << QPointF(158.1, 70) << 5;
    QTest::newRow("bottom edge") << QPointF(100, 111.9) << 6;
    QTest::newRow("left edge") << QPointF(38.1, 70) << 7;
    QTest::newRow("inside") << QPointF(100, 70) << -1;
    QTest::newRow("outside") << QPointF(100, 27.9) << -1;
}

void LinesAndShapesTest::boxHandles()
{
    QFETCH(QPointF, point);
    QFETCH(int, handle);
    ShapeTestHost host;
    const ObjectAttributes a = widthAttributes(4);
    const BoxObject box(plotRect(40, 30, 120, 80), a);
    QCOMPARE(box.hitHandle(host, point, 1), handle);
    // The whole family shares them.
    QCOMPARE(OvalObject(box.rect, a).hitHandle(host, point, 1), handle);
    QCOMPARE(ArcObject(box.rect, 2, a).hitHandle(host, point, 1), handle);
}

// Zero width, zero height, a default rectangle and a line with equal ends all count as empty: no
// bounds, no hits and no pixels.
void LinesAndShapesTest::emptyShapesAreNeverHit()
{
    ShapeTestHost host;
    const QPointF at(50, 50);
    const std::unique_ptr<AbstractPObject> shapes[] = {
        std::make_unique<BoxObject>(plotRect(50, 50, 0, 40), ObjectAttributes()),
        std::make_unique<RBoxObject>(plotRect(50, 50, 40, 0), ObjectAttributes()),
        std::make_unique<OvalObject>(ObjectAttributes()),
        std::make_unique<ArcObject>(QRectF(), 0, ObjectAttributes()),
        std::make_unique<LineObject>(ArrowHeadSpec(1), plotLine(50, 50, 50, 50), ObjectAttributes()),
    };
    for (const auto &o : shapes) {
        QVERIFY(o->bounds(host, AbstractPObject::Covered).isEmpty());
        QVERIFY(!o->contains(host, at));
        QCOMPARE(o->hitHandle(host, at, 1), -1);
        // Shapes with a default rectangle sit at the origin, so this point would touch them if
        // emptiness were not checked first.
        QCOMPARE(o->hitHandle(host, QPointF(0, 0), 1), -1);
        // Draws with the dotted outline and the selection marks both enabled, so an empty shape
        // must suppress those as well as its own stroke.
        QCOMPARE(darkPixels(drawn(*o, host, true, 1, true)), 0);
    }
}

void LinesAndShapesTest::movesAndResizesRoundTrip()
{
    ShapeTestHost host;
    // Positions and sizes are in page points, so a resolution other than 72 dpi must not change
    // any expected value here.
    host.dpi = 144;
    const QLineF original = plotLine(20, 30, 120, 90);
    LineObject line(ArrowHeadSpec(), original, ObjectAttributes());
    // With true the point is an offset; with false it is where the top-left of the bounding box
    // goes, so (0, 0) puts this 100 by 60 line at (0, 0) to (100, 60).
    line.moveTo(host, QPointF(15, -10), true);
    QCOMPARE(line.line, plotLine(35, 20, 135, 80));
    line.moveTo(host, QPointF(-15, 10), true);
    QCOMPARE(line.line, original);
    line.moveTo(host, QPointF(0, 0), false);
    QCOMPARE(line.line, plotLine(0, 0, 100, 60));
    line.moveTo(host, QPointF(20, 30), false);
    QCOMPARE(line.line, original);

    // Stretched by its box, and back; the line keeps its direction.
    const QRectF box = line.bounds(host, AbstractPObject::Bare);
    line.setGeometry(host, QRectF(10, 10, 50, 120));
    QCOMPARE(line.line, plotLine(10, 10, 60, 130));
    line.setGeometry(host, box);
    QCOMPARE(line.line, original);
    // A line ending top-right keeps that way round.
    LineObject rising(ArrowHeadSpec(), plotLine(20, 90, 120, 30), ObjectAttributes());
    rising.setGeometry(host, QRectF(0, 0, 10, 20));
    // The start was the bottom-left corner of the old box and stays so in the new one: (0, 20),
    // with the end at the top right, (10, 0).
    QCOMPARE(rising.line, plotLine(0, 20, 10, 0));
    // A horizontal line stays where its box is put rather than jumping to 0.
    LineObject flat(ArrowHeadSpec(), plotLine(20, 50, 120, 50), ObjectAttributes());
    // The old box has no height, so there is no vertical ratio to scale by; y has to come from the
    // new box's top, 70.
    flat.setGeometry(host, QRectF(40, 70, 200, 0));
    QCOMPARE(flat.line, plotLine(40, 70, 240, 70));

    // Boxes move their top-left and resize to the page rectangle.
    BoxObject shape(plotRect(40, 30, 120, 80), ObjectAttributes());
    const QRectF start = shape.rect;
    shape.moveTo(host, QPointF(-5, 12.5), true);
    QCOMPARE(shape.rect, plotRect(35, 42.5, 120, 80));
    shape.moveTo(host, QPointF(40, 30), false);
    QCOMPARE(shape.rect, start);
    shape.setGeometry(host, QRectF(10, 20, 30, 40));
    QCOMPARE(shape.rect, plotRect(10, 20, 30, 40));
    // setGeometry() expects page units while rect holds plot units, so the saved rectangle is
    // mapped before it is put back.
    shape.setGeometry(host, host.mapPlotToPageRect(start));
    QCOMPARE(shape.rect, start);
}

// End points arrive in widget pixels. They are converted with the scroll offset and the
// resolution, then optionally snapped to 45 degrees from the opposite end. An effective change
// asks the host for one repaint.
void LinesAndShapesTest::endPointsFollowTheWidget()
{
    ShapeTestHost host;
    host.dpi = 144;
    host.scroll = QPointF(40, 20);   // widget pixels
    LineObject line(ArrowHeadSpec(), plotLine(20, 30, 120, 90), ObjectAttributes());
    // Widget (60, 100) is page ((60 + 40) / 2, (100 + 20) / 2) = (50, 60).
    line.moveEndPoint(host, QPointF(60, 100), LineObject::StartHandle, false);
    QCOMPARE(line.line, plotLine(50, 60, 120, 90));
    QCOMPARE(host.repaints, 1);
    line.moveEndPoint(host, QPointF(160, 80), LineObject::EndHandle, false);
    QCOMPARE(line.line, plotLine(50, 60, 100, 50));
    // Constrained from the other end on the page: 50 across and 6 down is
    // horizontal, 30 across and 24 up diagonal.
    line.moveEndPoint(host, QPointF(160, 112), LineObject::EndHandle, true);
    QCOMPARE(line.line, plotLine(50, 60, 100, 60));
    line.moveEndPoint(host, QPointF(120, 52), LineObject::EndHandle, true);
    QCOMPARE(line.line, plotLine(50, 60, 80, 30));
    // The start to page (20, 10): 60 across and 20 up from the end is
    // horizontal.
    line.moveEndPoint(host, QPointF(0, 0), LineObject::StartHandle, true);
    QCOMPARE(line.line, plotLine(20, 30, 80, 30));
    // Another handle changes nothing and repaints nothing.
    const int repaints = host.repaints;
    line.moveEndPoint(host, QPointF(300, 300), 7, false);
    QCOMPARE(line.line, plotLine(20, 30, 80, 30));
    QCOMPARE(host.repaints, repaints);

    // 20 widget pixels right and up are 10 points each.
    line.dragBy(host, QPointF(10, 10), QPointF(30, -10));
    QCOMPARE(line.line, plotLine(30, 20, 90, 20));
    QCOMPARE(host.repaints, repaints + 1);
}

void LinesAndShapesTest::boxFamilyDrawing()
{
    ShapeTestHost host;
    const QRectF r = plotRect(40, 30, 120, 80);
    // Lies inside the shape and clear of its outline, so dark pixels here can only come from a
    // fill.
    const QRect inside(60, 50, 80, 40);
    const ObjectAttributes outline = widthAttributes(4);
    const ObjectAttributes filled = widthAttributes(4, 1, 1);
    const ObjectAttributes fillOnly = widthAttributes(4, 1, 0);
    const ObjectAttributes nothing = widthAttributes(4, 0, 0);

    BoxObject box(r, outline);
    QCOMPARE(darkPixels(drawn(box, host), inside), 0);
    // The perimeter of 400 at 2 pixels gives 800; the 16 subtracted leave room for how the corners
    // overlap.
    QVERIFY(darkPixels(drawn(box, host)) >= 2 * (120 + 80) * 2 - 16);
    box.attributes = fillOnly;
    // Without an outline, the fill covers exactly the 120 by 80 pixels of the rectangle and no row
    // or column beyond.
    QCOMPARE(darkPixels(drawn(box, host)), 120 * 80);
    box.attributes = nothing;
    QCOMPARE(darkPixels(drawn(box, host)), 0);
    // Being drawn, an invisible outline shows dotted; so does line style 8.
    const int dotted = darkPixels(drawn(box, host, true));
    QVERIFY2(dotted > 50 && dotted < 2 * (120 + 80) * 2 / 2, qPrintable(QString::number(dotted)));
    box.attributes = widthAttributes(4, 0, 1, 8);
    QCOMPARE(darkPixels(drawn(box, host)), 0);
    QCOMPARE(darkPixels(drawn(box, host, true)), dotted);

    // Width 10: a box gets its shadow frame filled or not; the others only
    // when filled, beneath the fill.
    box.attributes = widthAttributes(10);
    const QImage ring = drawn(box, host);
    QVERIFY(darkPixels(ring, QRect(161, 35, 2, 76)) > 60);   // the shadow's right side
    RBoxObject rounded(r, widthAttributes(10));
    // Starts at x 161 to stay clear of the outline along the right edge at 160, so a dark pixel
    // here would have to be shadow.
    QCOMPARE(darkPixels(drawn(rounded, host), QRect(161, 40, 3, 60)), 0);
    rounded.attributes = widthAttributes(10, 1, 1);
    QVERIFY(darkPixels(drawn(rounded, host), QRect(160, 40, 2, 60)) > 60);
    OvalObject oval(r, widthAttributes(10, 1, 1));
    // An oval touches its right edge only near mid-height, y 70, so the sample is a short strip
    // there and one dark pixel suffices.
    QVERIFY(darkPixels(drawn(oval, host), QRect(160, 68, 2, 4)) > 0);
    ArcObject arc(r, ArcObject::UpperLeft, widthAttributes(10, 1, 1));
    // Quadrant 2's shadow falls up and left.
    QVERIFY(darkPixels(drawn(arc, host), QRect(36, 60, 4, 50)) > 0);
    arc.attributes = widthAttributes(10, 1, 0);
    QCOMPARE(darkPixels(drawn(arc, host), QRect(36, 60, 4, 50)), 0);

    // Rounded corners: 10 points, so the corner pixel is white while the
    // edges' middles are black, at every resolution.
    for (double dpi : {72.0, 144.0, 300.0}) {
        host.dpi = dpi;
        const double s = dpi / 72;
        RBoxObject corner(r, fillOnly);
        const QImage image = drawn(corner, host);
        // The samples lie one point inside the rectangle. Near the corner that is outside the
        // rounding, while 9 points further along the top or halfway down the side it is inside the
        // fill.
        QCOMPARE(qGray(image.pixel(int(41 * s), int(31 * s))), 255);
        QVERIFY(qGray(image.pixel(int(50 * s), int(31 * s))) < 128);
        QVERIFY(qGray(image.pixel(int(41 * s), int(70 * s))) < 128);
    }
    host.dpi = 72;

    // Selection marks: the corner squares; the arc with its dashed frame.
    box.attributes = nothing;
    const int squares = darkPixels(drawn(box, host, false, 1, true));
    QCOMPARE(squares, 4 * 36);
    ArcObject marked(r, ArcObject::UpperLeft, nothing);
    // The margin of 100 over the plain corner squares can only be met by the dashed frame, since
    // this arc paints nothing itself.
    QVERIFY(darkPixels(drawn(marked, host, false, 1, true)) > squares + 100);
    // An arc of a quadrant outside 0-3 draws nothing of its own.
    ArcObject stray(r, 99, filled);
    QCOMPARE(darkPixels(drawn(stray, host)), 0);
    // Drawing it as a shape in progress must not bring up the dotted outline either.
    QCOMPARE(darkPixels(drawn(stray, host, true)), 0);
}

void LinesAndShapesTest::recordsRoundTrip()
{
    ObjectAttributes a;
    for (int n = 1; n <= 6; ++n)
        a.setByIndex(n, 10 * n + 1);
    ArrowHeadSpec head(ArrowHeadSpec::BothCircular);
    head.length = 123;
    // A negative width and an oversized inset must survive unchanged: reading and writing do not
    // correct values.
    head.width = -7;
    head.inset = 999;

    // 1e300 would overflow in single precision, so this comparison also shows that coordinates are
    // stored as full doubles.
    const LineObject line(head, QLineF(-1.25, 2.5e-9, 6000.125, 1e300), a);
    const auto lineBack = readBack<LineObject>(bytesOf(line));
    QCOMPARE(lineBack->line, line.line);
    QCOMPARE(lineBack->arrow, head);
    QCOMPARE(lineBack->attributes, a);
    QCOMPARE(lineBack->kind, qint16(AbstractPObject::Line));
    QCOMPARE(bytesOf(*lineBack), bytesOf(line));

    const QRectF r(-10.5, 20.25, 3000.125, 0.001);
    const BoxObject box(r, a);
    const RBoxObject rbox(r, a);
    const OvalObject oval(r, a);
    const ArcObject arc(r, 99, a);
    QCOMPARE(bytesOf(*readBack<BoxObject>(bytesOf(box))), bytesOf(box));
    QCOMPARE(bytesOf(*readBack<RBoxObject>(bytesOf(rbox))), bytesOf(rbox));
    QCOMPARE(bytesOf(*readBack<OvalObject>(bytesOf(oval))), bytesOf(oval));
    const auto arcBack = readBack<ArcObject>(bytesOf(arc));
    QCOMPARE(arcBack->rect, r);
    QCOMPARE(arcBack->quadrant, 99);   // kept and written back as read
    QCOMPARE(arcBack->attributes, a);
    QCOMPARE(bytesOf(*arcBack), bytesOf(arc));

    // Record layout: tag 0xF0000013, version 1, four doubles, the head.
    const QByteArray bytes = bytesOf(line);
    QCOMPARE(bytes.left(6).toHex(), QByteArray("f00000130001"));
    // Offset 38 is the 6-byte header plus 32 bytes of coordinates, where the head's own tag and
    // version begin.
    QCOMPARE(bytes.mid(38, 6).toHex(), QByteArray("f000001c0001"));
    QCOMPARE(bytes.size(), 6 + 32 + 14 + 2 + 18);
}

// The finite column tells whether all coordinates are finite numbers, not whether their
// differences are: the 1e308 line spans 2e308, which overflows, yet is marked true. Non-finite
// rows must vanish completely; finite ones must get through each call.
void LinesAndShapesTest::hostileRecordsAreHarmless_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("finite");
    const ArrowHeadSpec barb(ArrowHeadSpec::BothFilledBarb);
    ArrowHeadSpec flat = barb;
    flat.width = 0;
    // Combines fill, outline, the double-line width and dashes, so the extreme rectangles go
    // through several drawing steps at once.
    const ObjectAttributes a = widthAttributes(11, 1, 1, 2);
    const ArcObject arc(QRectF(), 99, a);
    QTest::newRow("line NaN") << lineRecord(kNaN, 0, 100, 100, barb) << 1 << false;
    QTest::newRow("line infinite") << lineRecord(0, 0, kInf, -kInf, barb) << 1 << false;
    QTest::newRow("line 1e308") << lineRecord(-1e308, 1e308, 1e308, -1e308, barb) << 1 << true;
    QTest::newRow("line 1e308 to a point") << lineRecord(1e308, 1e308, 100, 100, barb) << 1 << true;
    QTest::newRow("head width 0") << lineRecord(100, 100, 3000, 4000, flat) << 1 << true;
    QTest::newRow("box NaN") << rectRecord(BoxObject(a), QRectF(kNaN, 0, 100, 100)) << 2 << false;
    QTest::newRow("rbox infinite") << rectRecord(RBoxObject(a), QRectF(0, 0, kInf, 100)) << 3 << false;
    QTest::newRow("oval 1e308") << rectRecord(OvalObject(a), QRectF(-1e308, -1e308, 1e308, 1e308)) << 4 << true;
    QTest::newRow("arc 1e308 wide") << rectRecord(ArcObject(QRectF(), 1, a), QRectF(0, 0, 1e308, 1e308)) << 6 << true;
    QTest::newRow("arc quadrant 99") << rectRecord(arc, QRectF(100, 100, 3000, 3000)) << 6 << true;
    QTest::newRow("arc NaN size") << rectRecord(ArcObject(QRectF(), 2, a), QRectF(0, 0, 100, kNaN)) << 6 << false;
}

void LinesAndShapesTest::hostileRecordsAreHarmless()
{
    QFETCH(QByteArray, record);
    QFETCH(int, kind);
    QFETCH(bool, finite);
    std::unique_ptr<AbstractPObject> o;
    switch (kind) {
    case 1: o = std::make_unique<LineObject>(); break;
    case 2: o = std::make_unique<BoxObject>(); break;
    case 3: o = std::make_unique<RBoxObject>(); break;
    case 4: o = std::make_unique<OvalObject>(); break;
    // Kind 6 lands here, as the arc rows are the only ones outside 1 to 4.
    default: o = std::make_unique<ArcObject>(); break;
    }
    QDataStream in(record);
    o->read(in);
    // Damaged coordinates are not a read error. The object keeps them as they are and must write
    // back identical bytes, so the checks for bad values have to sit in drawing, bounds and
    // hit-testing.
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(bytesOf(*o), record);

    for (double dpi : {72.0, 300.0}) {
        ShapeTestHost host;
        host.dpi = dpi;
        const QImage plain = drawn(*o, host);
        // Turns on the in-progress drawing, selection and screen paths together, which the plain
        // image above leaves out.
        const QImage marked = drawn(*o, host, true, 3, true);
        for (int mode = 0; mode <= 4; ++mode) {
            const QRectF b = o->bounds(host, mode);
            if (!finite)
                QVERIFY(b.isEmpty());
        }
        // The huge and NaN points test the query side as well. For finite records the answers are
        // not compared, and the calls only have to return.
        for (const QPointF &p : {QPointF(0, 0), QPointF(100, 75), QPointF(1e307, 1e307), QPointF(kNaN, 0)}) {
            const bool hit = o->contains(host, p);
            const int handle = o->hitHandle(host, p, 1);
            if (!finite) {
                QVERIFY(!hit);
                QCOMPARE(handle, -1);
            }
        }
        if (!finite) {
            QCOMPARE(darkPixels(plain), 0);
            QCOMPARE(darkPixels(marked), 0);
        }
        // Moves and resizes of a damaged object stay harmless too.
        std::unique_ptr<AbstractPObject> copy(o->clone());
        copy->moveTo(host, QPointF(5, 5), true);
        copy->setGeometry(host, QRectF(10, 10, 20, 20));
        // The image is discarded, as this step only requires that drawing the moved and resized
        // object completes.
        drawn(*copy, host, false, 1, true);
    }
}

// Supplies main() for the test program. The .moc file included after it holds the generated
// meta-object code that Q_OBJECT needs when the class is defined in a source file instead of a
// header.
QTEST_MAIN(LinesAndShapesTest)
#include "tst_LinesAndShapes.moc"
