#include "plot/ClippedLine.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

// Liang-Barsky: the part of a-b inside r (edges included), or false.
bool liangBarsky(const QPointF &a, const QPointF &b, const QRectF &r, QLineF &out)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
        } else if (p[i] < 0) {
            t0 = std::max(t0, q[i] / p[i]);
        } else {
            t1 = std::min(t1, q[i] / p[i]);
        }
    }
    if (t0 > t1)
        return false;
    out = QLineF(a + t0 * (b - a), a + t1 * (b - a));
    return true;
}

// Distance of p from the segment a-b.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, d) / len2 : 0;
    t = qBound(0.0, t, 1.0);
    const QPointF q = a + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

double totalLength(const ClippedLine &c)
{
    double sum = 0;
    for (int i = 0; i < c.count; ++i)
        sum += c.parts[i].length();
    return sum;
}

// The part of a-b inside the ellipse of r, solved on the segment's
// parameter; false when none.
bool ellipseChord(const QPointF &a, const QPointF &b, const QRectF &r, QLineF &out)
{
    const QPointF k = r.center();
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double ax = (a.x() - k.x()) / rx, ay = (a.y() - k.y()) / ry;
    const double dx = (b.x() - a.x()) / rx, dy = (b.y() - a.y()) / ry;
    const double qa = dx * dx + dy * dy, qb = 2 * (ax * dx + ay * dy), qc = ax * ax + ay * ay - 1;
    const double disc = qb * qb - 4 * qa * qc;
    if (qa == 0 || disc <= 0)
        return false;
    const double t0 = std::max(0.0, (-qb - std::sqrt(disc)) / (2 * qa));
    const double t1 = std::min(1.0, (-qb + std::sqrt(disc)) / (2 * qa));
    if (t0 >= t1)
        return false;
    out = QLineF(a + t0 * (b - a), a + t1 * (b - a));
    return true;
}

} // namespace

class ClippedLineTest : public QObject
{
    Q_OBJECT
private slots:
    void frameExamples();
    void frameAgainstLiangBarsky();
    void ovalExamples();
    void ovalAgainstTheEllipse_data();
    void ovalAgainstTheEllipse();
};

void ClippedLineTest::frameExamples()
{
    // The clip frame of a ClipFrame rectangle 0..100: one unit larger right
    // and bottom; the bottom and right crossings lie on 100.
    const QRectF frame(QPointF(0, 0), QPointF(101, 101));

    ClippedLine c = ClippedLine::toFrame({50, 50}, {150, 60}, frame);
    QCOMPARE(c.count, 1);
    QCOMPARE(c.parts[0], QLineF(50, 50, 100, 55));

    c = ClippedLine::toFrame({50, 50}, {-50, -100}, frame);   // leaves by the top
    QCOMPARE(c.count, 1);
    QCOMPARE(c.parts[0].p2().y(), 0.0);
    QVERIFY(std::fabs(c.parts[0].p2().x() - (50 - 100.0 / 3)) < 1e-9);

    c = ClippedLine::toFrame({-10, 50}, {40, 60}, frame);      // enters by the left
    QCOMPARE(c.count, 1);
    QCOMPARE(c.parts[0], QLineF(0, 52, 40, 60));

    c = ClippedLine::toFrame({10, 10}, {90, 20}, frame);       // inside
    QCOMPARE(c.count, 1);
    QCOMPARE(c.parts[0], QLineF(10, 10, 90, 20));

    // outside the frame all along, also across a corner region
    QCOMPARE(ClippedLine::toFrame({-10, -10}, {-5, 200}, frame).count, 0);
    QCOMPARE(ClippedLine::toFrame({90, -10}, {120, 10}, frame).count, 0);
    QCOMPARE(ClippedLine::toFrame({-10, 5}, {5, -10}, frame).count, 0);

    // through the frame from outside to outside: the chord
    c = ClippedLine::toFrame({-10, 50}, {200, 50}, frame);
    QVERIFY(totalLength(c) >= 99 && totalLength(c) <= 101);
}

void ClippedLineTest::frameAgainstLiangBarsky()
{
    // Random lines of whole units against a frame: the drawn parts lie on
    // the line and inside the clipping rectangle, within one unit, and cover
    // what Liang-Barsky keeps of the line, within one unit.
    QRandomGenerator rng(20240601);
    const QRectF clip(QPointF(50, 30), QPointF(200, 170));
    const QRectF frame = clip.adjusted(0, 0, 1, 1);
    const QRectF tolerance = clip.adjusted(-1, -1, 1, 1);
    int chords = 0;
    for (int i = 0; i < 20000; ++i) {
        const QPointF a(rng.bounded(-100, 351), rng.bounded(-100, 301));
        const QPointF b(rng.bounded(-100, 351), rng.bounded(-100, 301));
        const ClippedLine c = ClippedLine::toFrame(a, b, frame);
        for (int k = 0; k < c.count; ++k) {
            for (const QPointF &p : {c.parts[k].p1(), c.parts[k].p2()}) {
                QVERIFY2(tolerance.contains(p), qPrintable(QString("(%1,%2)-(%3,%4): %5,%6")
                                                               .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())
                                                               .arg(p.x()).arg(p.y())));
                QVERIFY(distanceToSegment(p, a, b) < 1e-6);
            }
        }
        // No more than what lies within one unit outside the rectangle, no
        // less than what lies one unit inside it.
        QLineF reference;
        const double most = liangBarsky(a, b, tolerance, reference) ? reference.length() : 0;
        const double least = liangBarsky(a, b, clip.adjusted(1, 1, -1, -1), reference) ? reference.length() : 0;
        chords += least > 0;
        QVERIFY2(totalLength(c) <= most + 1e-9 && totalLength(c) >= least - 1e-9,
                 qPrintable(QString("(%1,%2)-(%3,%4): drawn %5, kept %6..%7")
                                .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())
                                .arg(totalLength(c)).arg(least).arg(most)));
    }
    QVERIFY(chords > 5000);
}

void ClippedLineTest::ovalExamples()
{
    // A square frame clips to the circle: a line through the centre from
    // outside to outside draws the diameter between the two crossings.
    const QRectF square(QPointF(0, 0), QPointF(100, 100));
    ClippedLine c = ClippedLine::toOval({-20, 50}, {130, 50}, square);
    QCOMPARE(c.count, 1);
    QVERIFY(std::fabs(c.parts[0].x1() - 0) < 1e-9 && std::fabs(c.parts[0].x2() - 100) < 1e-9);
    QCOMPARE(c.parts[0].y1(), 50.0);

    // inside the frame's corner but outside the circle: nothing
    QCOMPARE(ClippedLine::toOval({2, 2}, {10, 3}, square).count, 0);
    // in to out ends on the circle
    c = ClippedLine::toOval({50, 50}, {150, 150}, square);
    QCOMPARE(c.count, 1);
    QVERIFY(std::fabs(QLineF(QPointF(50, 50), c.parts[0].p2()).length() - 50) < 1e-9);

    // an ellipse, a vertical line across it
    const QRectF wide(QPointF(0, 0), QPointF(200, 100));
    c = ClippedLine::toOval({100, -30}, {100, 130}, wide);
    QCOMPARE(c.count, 1);
    QVERIFY(std::fabs(std::fabs(c.parts[0].dy()) - 100) < 1e-9);
    QVERIFY(ClippedLine::insideOval(wide, {190, 50}));
    QVERIFY(!ClippedLine::insideOval(wide, {190, 10}));
}

void ClippedLineTest::ovalAgainstTheEllipse_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("circle") << QRectF(QPointF(40, 20), QPointF(200, 180));
    QTest::newRow("wide ellipse") << QRectF(QPointF(40, 20), QPointF(260, 140));
    QTest::newRow("tall ellipse") << QRectF(QPointF(60, 10), QPointF(140, 230));
}

void ClippedLineTest::ovalAgainstTheEllipse()
{
    QFETCH(QRectF, frame);
    QRandomGenerator rng(7);
    const QPointF k = frame.center();
    int chords = 0;
    for (int i = 0; i < 20000; ++i) {
        const QPointF a(rng.bounded(-50, 351), rng.bounded(-50, 301));
        const QPointF b(rng.bounded(-50, 351), rng.bounded(-50, 301));
        const ClippedLine c = ClippedLine::toOval(a, b, frame);
        for (int j = 0; j < c.count; ++j) {
            for (const QPointF &p : {c.parts[j].p1(), c.parts[j].p2()}) {
                const double ex = (p.x() - k.x()) / (frame.width() / 2 + 1);
                const double ey = (p.y() - k.y()) / (frame.height() / 2 + 1);
                QVERIFY(ex * ex + ey * ey <= 1);
                QVERIFY2(distanceToSegment(p, a, b) < 1e-6,
                         qPrintable(QString("(%1,%2)-(%3,%4): %5,%6").arg(a.x()).arg(a.y()).arg(b.x())
                                        .arg(b.y()).arg(p.x()).arg(p.y())));
            }
        }
        QLineF chord;
        const double expected = ellipseChord(a, b, frame, chord) ? chord.length() : 0;
        chords += expected > 0;
        QVERIFY2(std::fabs(totalLength(c) - expected) <= 2.0,
                 qPrintable(QString("(%1,%2)-(%3,%4): drawn %5, inside %6")
                                .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())
                                .arg(totalLength(c)).arg(expected)));
    }
    QVERIFY(chords > 3000);
}

QTEST_GUILESS_MAIN(ClippedLineTest)
#include "tst_ClippedLine.moc"
