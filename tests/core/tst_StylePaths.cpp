/*
 * Checks the geometry of three path helpers: a segment moved sideways, a polyline drawn as two
 * parallel lines, and the border ring of a rectangle with its drop shadow. The element tests read
 * the points of a path through elementPoints and moveToIndices and compare them one by one, while
 * the painting tests draw on a QImage and read pixels back to check what is seen. The offsets
 * expected for a single segment also explain the polyline test, where each point is moved by the
 * offset of one of its segments.
 */
#include "core/StylePaths.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

QVector<QPointF> elementPoints(const QPainterPath &path)
{
    QVector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i)));
    return points;
}

// Where the sub-paths start; -1 marks an element that is not a straight
// line, which none of these paths may hold.
QVector<int> moveToIndices(const QPainterPath &path)
{
    QVector<int> indices;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo())
            indices.append(i);
        else if (!path.elementAt(i).isLineTo())
            indices.append(-1);
    }
    return indices;
}

// The tolerance is absolute, so it also works where the expected coordinate is 0. A point that is
// not finite is near nothing, because its comparison fails.
bool near(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

} // namespace

class TestStylePaths : public QObject
{
    Q_OBJECT

private slots:
    void offsetSegment_data();
    void offsetSegment();
    void zeroLengthSegment();
    void doubleLineElements();
    void doubleLineShowsTwoLines();
    void ringElements_data();
    void ringElements();
    void ringCoversTheBand();
};

// The offset is the distance times a widening that grows from 1 along an axis to sqrt(2) at 45
// degrees. Past 45 degrees its share is (1 - |sin|) / (1 - 0.707106781). In the steep row |sin| is
// 3 / sqrt(10) = 0.948683, the share is 0.1752 and the widening 1 + 0.414213562 * 0.1752 =
// 1.07257, so x becomes -0.948683 * 2 * 1.07257 = -2.03506.
void TestStylePaths::offsetSegment_data()
{
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("side");
    QTest::addColumn<QPointF>("offset");   // added to both ends

    // With the side set, the unit direction (dx, dy) is turned to (dy, -dx); with it clear, the
    // sign is reversed. Rightwards is (1, 0), which gives (0, -1) * 2 = (0, -2), above the line
    // because y grows downwards.
    QTest::newRow("rightwards, side set") << QPointF(0, 0) << QPointF(10, 0) << 2.0 << true << QPointF(0, -2);
    QTest::newRow("rightwards, side clear") << QPointF(0, 0) << QPointF(10, 0) << 2.0 << false << QPointF(0, 2);
    QTest::newRow("leftwards, side set") << QPointF(10, 5) << QPointF(0, 5) << 2.0 << true << QPointF(0, 2);
    QTest::newRow("downwards, side set") << QPointF(3, 0) << QPointF(3, 10) << 1.5 << true << QPointF(1.5, 0);
    QTest::newRow("upwards, side clear") << QPointF(3, 10) << QPointF(3, 0) << 1.5 << false << QPointF(1.5, 0);
    // At 45 degrees the offset is sqrt(2) times longer: 2 * 1.414213562.
    QTest::newRow("45 degrees") << QPointF(0, 0) << QPointF(10, 10) << 2.0 << true
                                << QPointF(1.414213562 * 2 / std::sqrt(2.0), -1.414213562 * 2 / std::sqrt(2.0));
    // 30 degrees below the x axis (sin 0.5): widening 1 + 0.414213562 * 0.5 / 0.707106781.
    QTest::newRow("30 degrees") << QPointF(0, 0) << QPointF(8.660254037844386, 5) << 2.0 << true
                                << QPointF(1.2928932186269049, -2.2393567434230555);
    // Steeper than 45 degrees the widening falls back towards 1.
    QTest::newRow("steep") << QPointF(0, 0) << QPointF(1, -3) << 2.0 << true
                           << QPointF(-2.035063756617475, -0.6783545855391583);
}

void TestStylePaths::offsetSegment()
{
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(double, distance);
    QFETCH(bool, side);
    QFETCH(QPointF, offset);

    // The leading :: is needed because the test method of the same name hides the function under
    // test.
    const QLineF moved = ::offsetSegment(p1, p2, distance, side);
    QVERIFY2(near(moved.p1(), p1 + offset), qPrintable(QStringLiteral("%1, %2").arg(moved.x1()).arg(moved.y1())));
    // Both ends must move by the same offset, which keeps the segment parallel and its length
    // unchanged.
    QVERIFY(near(moved.p2(), p2 + offset));
}

void TestStylePaths::zeroLengthSegment()
{
    // No direction: the points are not finite, and a path drops them.
    const QLineF moved = ::offsetSegment(QPointF(4, 4), QPointF(4, 4), 2, true);
    QVERIFY(!std::isfinite(moved.x1()) || !std::isfinite(moved.y1()));
}

void TestStylePaths::doubleLineElements()
{
    // Fewer than two points make no segment, so the path is empty and does not even hold a move.
    QVERIFY(doubleLinePath({}, 2).isEmpty());
    QVERIFY(doubleLinePath({QPointF(1, 1)}, 2).isEmpty());

    const QPainterPath path = doubleLinePath({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}, 2);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(moveToIndices(path), (QVector<int>{0, 3}));
    // The corner (10, 0) takes the offset of the segment that ends there, (0, -2), and becomes
    // (10, -2); the start of the next moved segment, (12, 0), is not added. The last point moves
    // by (2, 0) to (12, 10). The second line does the same with the offsets reversed.
    QCOMPARE(elementPoints(path), (QVector<QPointF>{QPointF(0, -2), QPointF(10, -2), QPointF(12, 10),
                                                    QPointF(0, 2), QPointF(10, 2), QPointF(8, 10)}));

    const QPainterPath two = doubleLinePath({QPointF(0, 0), QPointF(0, 5)}, 1);
    QCOMPARE(elementPoints(two), (QVector<QPointF>{QPointF(1, 0), QPointF(1, 5), QPointF(-1, 0), QPointF(-1, 5)}));
}

void TestStylePaths::doubleLineShowsTwoLines()
{
    // Stroked with a pen as wide as the distance, a horizontal polyline at
    // y = 10 shows two lines two pixels wide with a clear band between.
    QImage image(60, 21, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPath(doubleLinePath({QPointF(5, 10), QPointF(30, 10), QPointF(55, 10)}, 2));
    // Painting has to be finished before the pixels are read.
    painter.end();

    QString column;
    // Column 20 lies away from both ends and from the point at x = 30. The lines run at y = 8 and
    // y = 12 and the pen reaches 1 to either side, so rows 7, 8, 11 and 12 are dark while 9 and 10
    // stay white.
    for (int y = 0; y < 21; ++y)
        column += qGray(image.pixel(20, y)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
    QCOMPARE(column, QStringLiteral(".......##..##........"));
}

// The inner rectangle starts w inside the left and top edges but ends 1 inside the right and
// bottom ones, whatever w is. The outer edge goes 2 * w past the right and bottom for the shadow.
// For w = 3 on 100 x 50 the inner right edge is at 99 and the outer one at 106.
void TestStylePaths::ringElements_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("width");
    QTest::addColumn<QVector<QPointF>>("points");

    // Inner rectangle (3, 3, 96, 46).
    QTest::newRow("width 3") << QRectF(0, 0, 100, 50) << 3.0
                             << QVector<QPointF>{{3, 3},    {0, 0},  {0, 50}, {6, 56},  {106, 56},
                                                 {106, 6},  {100, 0}, {0, 0}, {3, 3},   {3, 49},
                                                 {99, 49},  {99, 3},  {3, 3}};
    // Inner rectangle (1, 1, 98, 48): the right and bottom do not move out.
    QTest::newRow("width 1") << QRectF(0, 0, 100, 50) << 1.0
                             << QVector<QPointF>{{1, 1},   {0, 0},  {0, 50}, {2, 52},  {102, 52},
                                                 {102, 2}, {100, 0}, {0, 0}, {1, 1},   {1, 49},
                                                 {99, 49}, {99, 1},  {1, 1}};
    // Inner rectangle (12.5, 22.5, 36.5, 26.5) for w = 2.5 on (10, 20, 40, 30).
    QTest::newRow("width 2.5, offset") << QRectF(10, 20, 40, 30) << 2.5
                                       << QVector<QPointF>{{12.5, 22.5}, {10, 20},   {10, 50},   {15, 55},
                                                           {55, 55},     {55, 25},   {50, 20},   {10, 20},
                                                           {12.5, 22.5}, {12.5, 49}, {49, 49},   {49, 22.5},
                                                           {12.5, 22.5}};
}

void TestStylePaths::ringElements()
{
    QFETCH(QRectF, rect);
    QFETCH(double, width);
    QFETCH(QVector<QPointF>, points);

    const QPainterPath path = borderRingPath(rect, width);
    // There is a single move because the step between the inner and outer corner is drawn out and
    // back; it encloses no area.
    QCOMPARE(moveToIndices(path), QVector<int>{0});
    QCOMPARE(elementPoints(path), points);
    // Both loops run in the same direction, so a winding fill would fill the inside as well. The
    // odd-even rule leaves it empty.
    QCOMPARE(path.fillRule(), Qt::OddEvenFill);
}

void TestStylePaths::ringCoversTheBand()
{
    QImage image(120, 70, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillPath(borderRingPath(QRectF(0, 0, 100, 50), 3), Qt::black);
    painter.end();

    auto filled = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    QVERIFY(filled(1, 25));     // left band
    QVERIFY(filled(50, 1));     // top band
    QVERIFY(filled(101, 30));   // right band and shadow
    QVERIFY(filled(50, 53));    // bottom shadow
    QVERIFY(!filled(50, 25));   // inside the inner rectangle
    // At the centre of this pixel, x = 1.5, the edge from (0, 50) to (6, 56) is at y = 51.5, and
    // 55.5 lies below it.
    QVERIFY(!filled(1, 55));    // cut off by the shadow's diagonal
    QVERIFY(!filled(104, 2));   // the same at the top right
    QVERIFY(!filled(110, 30));  // outside
}

QTEST_MAIN(TestStylePaths)
#include "tst_StylePaths.moc"
