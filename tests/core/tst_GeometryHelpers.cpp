#include "core/GeometryHelpers.h"

#include <QtTest>

class GeometryHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void mapPoint_data();
    void mapPoint();
    void mapRectNormalises();
    void scaleSize_data();
    void scaleSize();
    void units();
    void circleHit_data();
    void circleHit();
    void angles();
    void polar_data();
    void polar();
    void power_data();
    void power();
};

void GeometryHelpersTest::mapPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRectF>("from");
    QTest::addColumn<QRectF>("to");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("identity") << QPointF(3, 4) << QRectF(0, 0, 10, 10) << QRectF(0, 0, 10, 10) << QPointF(3, 4);
    QTest::newRow("scale and shift") << QPointF(5, 5) << QRectF(0, 0, 10, 10) << QRectF(100, 200, 20, 40)
                                     << QPointF(110, 220);
    QTest::newRow("zero width maps x to 0") << QPointF(5, 5) << QRectF(0, 0, 0, 10) << QRectF(100, 200, 20, 40)
                                            << QPointF(0, 220);
    QTest::newRow("tiny height maps y to 0") << QPointF(5, 5) << QRectF(0, 0, 10, 1e-13)
                                             << QRectF(100, 200, 20, 40) << QPointF(110, 0);
}

void GeometryHelpersTest::mapPoint()
{
    QFETCH(QPointF, point);
    QFETCH(QRectF, from);
    QFETCH(QRectF, to);
    QFETCH(QPointF, expected);
    QCOMPARE(mapPointBetweenRects(point, from, to), expected);
}

void GeometryHelpersTest::mapRectNormalises()
{
    QRectF to(100, 0, -50, 10);   // negative width
    const QRectF r = mapRectBetweenRects(QRectF(0, 0, 5, 5), QRectF(0, 0, 10, 10), to);
    QVERIFY(r.width() >= 0 && r.height() >= 0);
    QCOMPARE(r, QRectF(75, 0, 25, 5));
}

void GeometryHelpersTest::scaleSize_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QRectF>("from");
    QTest::addColumn<QRectF>("to");
    QTest::addColumn<bool>("atLeastOne");
    QTest::addColumn<double>("ew");
    QTest::addColumn<double>("eh");
    QTest::newRow("equal, at least one") << 0.5 << 0.5 << QRectF(0, 0, 4, 4) << QRectF(0, 0, 4, 4) << true << 1.0 << 1.0;
    QTest::newRow("equal") << 0.5 << 0.5 << QRectF(0, 0, 4, 4) << QRectF(0, 0, 4, 4) << false << 0.5 << 0.5;
    QTest::newRow("double") << 3.0 << 2.0 << QRectF(0, 0, 4, 4) << QRectF(9, 9, 8, 12) << false << 6.0 << 6.0;
    QTest::newRow("degenerate source") << 3.0 << 2.0 << QRectF(0, 0, 0, 0) << QRectF(0, 0, 8, 12) << false << 3.0 << 2.0;
}

void GeometryHelpersTest::scaleSize()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QRectF, from);
    QFETCH(QRectF, to);
    QFETCH(bool, atLeastOne);
    QFETCH(double, ew);
    QFETCH(double, eh);
    scaleSizeBetweenRects(w, h, from, to, atLeastOne);
    QCOMPARE(w, ew);
    QCOMPARE(h, eh);
}

void GeometryHelpersTest::units()
{
    QCOMPARE(pointsToHimetric(72), 2540.0);
    QCOMPARE(inchesToCm(2), 5.08);
    QCOMPARE(cmToInches(5.08), 2.0);
    QCOMPARE(sizeInPrintUnits(QSizeF(144, 72), 72, false), QSizeF(2, 1));
    QCOMPARE(sizeInPrintUnits(QSizeF(144, 72), 72, true), QSizeF(5.08, 2.54));
    QCOMPARE(scaleRect(QRectF(1, 2, 3, 4), 2), QRectF(2, 4, 6, 8));
    QCOMPARE(scaleSizeF(QSizeF(10, 20), 4, 2), QSizeF(5, 10));
    QCOMPARE(scaledSizeF(10, 20, 2, 4), QSizeF(5, 10));
    QPointF p;
    QCOMPARE(setPointCoords(p, 1.5, -2), QPointF(1.5, -2));
    const FitPoint fp(1, 2, 3);
    QCOMPARE(fp.weight, 3.0);
    const TitledId t(QStringLiteral("Plot 1"), 4);
    QCOMPARE(t.id, 4);
}

void GeometryHelpersTest::circleHit_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("hit");
    QTest::newRow("top-left corner") << QPointF(0, 0) << QRectF(0, 0, 10, 10) << false;
    QTest::newRow("centre of square") << QPointF(5, 5) << QRectF(0, 0, 10, 10) << true;
    QTest::newRow("in tall rect below the circle") << QPointF(5, 15) << QRectF(0, 0, 10, 30) << false;
    QTest::newRow("outside") << QPointF(20, 5) << QRectF(0, 0, 10, 10) << false;
}

void GeometryHelpersTest::circleHit()
{
    QFETCH(QPointF, point);
    QFETCH(QRectF, rect);
    QFETCH(bool, hit);
    QCOMPARE(pointInCircleOfRect(point, rect), hit);
}

void GeometryHelpersTest::angles()
{
    const QRectF r(0, 0, 10, 10);
    QCOMPARE(angleFromTopOfRect(r, QPointF(5, 0)), 0.0);
    QCOMPARE(angleFromTopOfRect(r, QPointF(10, 5)), 90.0);   // counter-clockwise to the top
    QCOMPARE(angleFromTopOfRect(r, QPointF(0, 5)), 270.0);
    QCOMPARE(angleFromTopOfRect(r, QPointF(5, 10)), 180.0);
    // The centre itself has no direction and counts as the top.
    QCOMPARE(angleFromTopOfRect(r, QPointF(5, 5)), 0.0);
}

void GeometryHelpersTest::polar_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("angle");
    QTest::newRow("origin") << 0.0 << 0.0 << 0.0 << 90.0;
    QTest::newRow("negative x") << -1.0 << 0.0 << 1.0 << 180.0;
    QTest::newRow("down") << 0.0 << -2.0 << 2.0 << -90.0;
    QTest::newRow("3-4-5") << 3.0 << 4.0 << 5.0 << 53.13010235415598;
}

void GeometryHelpersTest::polar()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, radius);
    QFETCH(double, angle);
    double a = x, b = y;
    cartesianToPolar(a, b);
    QCOMPARE(a, radius);
    QCOMPARE(b, angle);
    polarToCartesian(b, a);
    QVERIFY(qAbs(b - x) < 1e-12);
    QVERIFY(qAbs(a - y) < 1e-12);
}

void GeometryHelpersTest::power_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("expected");
    QTest::newRow("2^10") << 2.0 << 10 << 1024.0;
    QTest::newRow("2^-1") << 2.0 << -1 << 1.0;
    QTest::newRow("x^0") << 7.5 << 0 << 1.0;
    QTest::newRow("3^17") << 3.0 << 17 << 129140163.0;
    QTest::newRow("-2^9") << -2.0 << 9 << -512.0;
}

void GeometryHelpersTest::power()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, expected);
    QCOMPARE(integerPower(x, n), expected);
}

QTEST_GUILESS_MAIN(GeometryHelpersTest)
#include "tst_GeometryHelpers.moc"
