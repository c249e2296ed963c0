#include "core/ZPException.h"
#include "plot/FrameSizes.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotSettings.h"
#include "support/Fixtures.h"
#include "support/PlotRecordSeeds.h"
#include "support/SequentialDevice.h"

#include <QDataStream>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// A plot of that type on a page of 540 x 400 points whose inner rectangle
// is the page: k = 11, internal rectangle 5940 x 4400.
PlotSettings plotOnPage(int plotType)
{
    PlotSettings s(plotType);
    PlotFrameGeometry g;
    g.pageRect = QRectF(0, 0, 540, 400);
    g.innerRect = g.pageRect;
    g.canvasRect = g.pageRect.adjusted(0, 0, 15, 15);
    s.applyFrameGeometry(g);
    return s;
}

bool near(const QRectF &a, const QRectF &b)
{
    const double e = 1e-9;
    return std::fabs(a.x() - b.x()) < e && std::fabs(a.y() - b.y()) < e && std::fabs(a.width() - b.width()) < e
        && std::fabs(a.height() - b.height()) < e;
}

} // namespace

class PlotGeometryTest : public QObject
{
    Q_OBJECT
private slots:
    void internalScale_data();
    void internalScale();
    void internalLengthKeepsSign();
    void axisFrame_data();
    void axisFrame();
    void frameValuesRoundHalvesUp_data();
    void frameValuesRoundHalvesUp();
    void defaultsOnSmallScreen();
    void defaultsGolden_data();
    void defaultsGolden();
    void titlePositionsByType();
    void frameSizeReadouts();
    void proposedPageReadouts();
    void recordsRoundTrip();
    void badRecordsChangeNothing();
};

void PlotGeometryTest::internalScale_data()
{
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<double>("k");
    QTest::newRow("540 x 400") << QRectF(0, 0, 540, 400) << 11.0;
    QTest::newRow("taller than wide") << QRectF(0, 0, 400, 540) << 11.0;
    QTest::newRow("8000 x 100 not cut") << QRectF(0, 0, 8000, 100) << 0.75;
    QTest::newRow("6000 exactly") << QRectF(0, 0, 6000, 10) << 1.0;
    QTest::newRow("offset page") << QRectF(300, 200, 100, 50) << 60.0;
    QTest::newRow("7 points") << QRectF(0, 0, 7, 7) << 857.0;
    QTest::newRow("null page") << QRectF() << 1.0;
    QTest::newRow("negative page") << QRectF(0, 0, -10, -20) << 1.0;
}

void PlotGeometryTest::internalScale()
{
    QFETCH(QRectF, page);
    QFETCH(double, k);
    PlotDimensions d;
    d.pageRect = page;
    QCOMPARE(d.internalScale(), k);
    QCOMPARE(d.internalRect(), QRectF(0, 0, page.width() * k, page.height() * k));
}

void PlotGeometryTest::internalLengthKeepsSign()
{
    PlotDimensions d;
    d.pageRect = QRectF(0, 0, 540, 400);
    QCOMPARE(d.internalLength(10, false), 110.0);
    QCOMPARE(d.internalLength(10, true), 110.0);
    QCOMPARE(d.internalLength(-10, false), -110.0);
    QCOMPARE(d.internalLength(0, true), 0.0);
    d.innerRect = QRectF(54, 40, 432, 320);
    QCOMPARE(d.innerRectInternal(), QRectF(594, 440, 4752, 3520));
}

void PlotGeometryTest::axisFrame_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("swapFlag");
    QTest::addColumn<int>("yLinkMode");
    QTest::addColumn<QRectF>("frame");

    // The plot-unit frame (1200, 1200, 4000, 4000) over 5940 x 4400.
    const double w = 3960, h = 4400.0 * 4000 / 6000;
    QTest::newRow("scatter") << 2 << false << 1 << QRectF(1188, 880, w, h);
    QTest::newRow("scatter, Y2 labels") << 2 << false << 2 << QRectF(1188, 880, w * 0.95, h);
    QTest::newRow("scatter, no Y2 ticks") << 2 << false << 0 << QRectF(1188, 880, w, h);
    QTest::newRow("polar is square") << 8 << false << 1 << QRectF(1188, 880, h, h);
    QTest::newRow("polar, Y2 labels") << 8 << false << 3 << QRectF(1188, 880, h, h);
    QTest::newRow("double Y narrower") << 7 << false << 1 << QRectF(1188, 880, w * 0.95, h);
    QTest::newRow("double XY narrower") << 19 << false << 1 << QRectF(1188, 880, w * 0.95, h);
    QTest::newRow("pie kept") << 6 << false << 2 << QRectF(1188, 880, w, h);
    QTest::newRow("text kept") << 16 << false << 2 << QRectF(1188, 880, w, h);
    QTest::newRow("horizontal bar") << 14 << false << 1 << QRectF(1188, 880, w, h);
    QTest::newRow("horizontal bar, Y2 labels: lower")
        << 14 << false << 2 << QRectF(1188, 880, w, h * 0.95);
    QTest::newRow("swap flag, Y2 labels: lower") << 2 << true << 2 << QRectF(1188, 880, w, h * 0.95);
    QTest::newRow("column never swapped") << 10 << true << 2 << QRectF(1188, 880, w * 0.95, h);
}

void PlotGeometryTest::axisFrame()
{
    QFETCH(int, plotType);
    QFETCH(bool, swapFlag);
    QFETCH(int, yLinkMode);
    QFETCH(QRectF, frame);
    PlotSettings s = plotOnPage(plotType);
    s.axes.axesSwapped = swapFlag;
    s.axes.yLink.linkMode = qint16(yLinkMode);
    const QRectF r = s.axisFrameRect();
    QVERIFY2(near(r, frame), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // Back on the page: the internal scale divided out.
    const QRectF onPage = s.axisFrameRectOnPage();
    QVERIFY(near(onPage, QRectF(frame.x() / 11, frame.y() / 11, frame.width() / 11, frame.height() / 11)));
}

void PlotGeometryTest::frameValuesRoundHalvesUp_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("xLength");
    QTest::addColumn<double>("yLength");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("halves up") << 2 << QRectF(-2.5, 0.5, 100.5, 50.4) << -2.0 << 1.0 << 101.0 << 50.0;
    QTest::newRow("negative halves") << 2 << QRectF(-3.5, -0.6, 7.49, 2.5) << -3.0 << -1.0 << 7.0 << 3.0;
    QTest::newRow("swapped: X along the height")
        << 14 << QRectF(-2.5, 0.5, 100.5, 50.4) << -2.0 << 1.0 << 50.0 << 101.0;
    // Stored values that cannot be whole ints are clamped, NaN gives 0.
    QTest::newRow("NaN") << 2 << QRectF(nan, 3, nan, 4) << 0.0 << 3.0 << 0.0 << 4.0;
    QTest::newRow("huge") << 2 << QRectF(-1e300, 0, 1e300, 1) << double(std::numeric_limits<int>::min())
                          << 0.0 << double(std::numeric_limits<int>::max()) << 1.0;
}

void PlotGeometryTest::frameValuesRoundHalvesUp()
{
    QFETCH(int, plotType);
    QFETCH(QRectF, frame);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, xLength);
    QFETCH(double, yLength);
    PlotSettings s(plotType);
    s.setFrameValues(frame);
    QCOMPARE(s.dimensions.frameLeft, left);
    QCOMPARE(s.dimensions.frameTop, top);
    QCOMPARE(s.dimensions.xAxisLength, xLength);
    QCOMPARE(s.dimensions.yAxisLength, yLength);
}

void PlotGeometryTest::defaultsOnSmallScreen()
{
    const QSize screen(500, 250);
    struct Row
    {
        int plotType;
        QRectF page, inner;
    };
    const Row rows[] = {
        {2, {0, 0, 398, 281}, {0, 0, 398, 281}},
        {5, {0, 0, 398, 181}, {0, 0, 298, 181}},
        {7, {0, 0, 281, 231}, {50, 0, 206, 231}},
        {28, {0, 0, 398, 281}, {0, 0, 298, 281}},
    };
    for (const Row &r : rows) {
        PlotFrameGeometry g;
        g.defaultsForType(r.plotType, screen);
        QCOMPARE(g.pageRect, r.page);
        QCOMPARE(g.innerRect, r.inner);
        QCOMPARE(g.canvasRect, r.page.adjusted(0, 0, 15, 15));
    }
    // A large screen stops at 540 points each way.
    PlotFrameGeometry g;
    g.defaultsForType(1, QSize(3000, 2000));
    QCOMPARE(g.pageRect, QRectF(0, 0, 540, 540));
    // Just above the floors the screen decides.
    g.defaultsForType(1, QSize(599, 282));
    QCOMPARE(g.pageRect, QRectF(0, 0, 399, 282));
}

void PlotGeometryTest::defaultsGolden_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("fill") << 28 << QSize(1000, 800) << "frame_geometry_fill.bin";
    QTest::newRow("double Y") << 7 << QSize(500, 250) << "frame_geometry_double_y.bin";
}

void PlotGeometryTest::defaultsGolden()
{
    QFETCH(int, plotType);
    QFETCH(QSize, screen);
    QFETCH(QString, fixture);
    PlotFrameGeometry g;
    g.defaultsForType(plotType, screen);
    QCOMPARE(recordBytes(g), fixtureBytes("plot", fixture));
}

void PlotGeometryTest::titlePositionsByType()
{
    struct Row
    {
        int plotType;
        QPointF title, yTitle, legend, secondLegend;
        double secondWidth;
    };
    const Row rows[] = {
        {1, {3200, 1000}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
        {5, {3200, 1000}, {400, 3200}, {5400, 600}, {0, 0}, 0},
        {15, {3000, 1000}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
        {17, {3200, 600}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
        {18, {3200, 600}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
        {22, {3200, 600}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
        {28, {3200, 1000}, {600, 3200}, {1200, 150}, {7000, 1200}, 800},
        {29, {3200, 1000}, {400, 3200}, {1200, 150}, {5000, 150}, 360},
    };
    for (const Row &r : rows) {
        PlotFrameGeometry g;
        g.hideLegend = true;
        g.defaultsForType(r.plotType, QSize(1000, 800));
        const QByteArray what = QByteArray::number(r.plotType);
        QVERIFY2(g.titlePosition == r.title, what);
        QVERIFY2(g.yTitlePosition == r.yTitle, what);
        QVERIFY2(g.legendPosition == r.legend, what);
        QVERIFY2(g.secondLegendPosition == r.secondLegend, what);
        QVERIFY2(g.secondLegendWidth == r.secondWidth, what);
        QVERIFY2(g.xTitlePosition == QPointF(3200, 5850) && g.x2TitlePosition == QPointF(3200, 800)
                     && g.y2TitlePosition == QPointF(5650, 3200) && g.legendWidth == 360,
                 what);
        QVERIFY2(!g.hideLegend && !g.hideTitle && !g.showValues, what);
    }
}

void PlotGeometryTest::frameSizeReadouts()
{
    const PlotSettings s = plotOnPage(2);
    const QRectF frame = s.axisFrameRectOnPage();   // (108, 80, 360, 266.67)
    FrameSizes in = s.frameSizesInUnits(frame, true, false);
    QCOMPARE(in.origin, QPointF(1.5, 80.0 / 72));
    QCOMPARE(in.axisSize, QSizeF(5, 400.0 * 4000 / 6000 / 72));
    QCOMPARE(in.frameSize, QSizeF(7.5, 400.0 / 72));
    const FrameSizes cm = s.frameSizesInUnits(frame, true, true);
    QCOMPARE(cm.origin.x(), 1.5 * 2.54);
    QCOMPARE(cm.frameSize.width(), 7.5 * 2.54);

    QCOMPARE(pageOffsetInUnits(QRectF(36, 144, 10, 10), false), QPointF(0.5, 2));
    QCOMPARE(pageOffsetInUnits(QRectF(36, 144, 10, 10), true), QPointF(0.5 * 2.54, 2 * 2.54));
    const FrameSizes g = geometrySizesInUnits({QPointF(50, 150), QSizeF(200, 100), QSizeF(700, 500)}, false);
    QCOMPARE(g.origin, QPointF(0.5, 1.5));
    QCOMPARE(g.axisSize, QSizeF(2, 1));
    QCOMPARE(g.frameSize, QSizeF(7, 5));
}

void PlotGeometryTest::proposedPageReadouts()
{
    // The current page proposed again gives the current axes frame.
    const PlotSettings s = plotOnPage(2);
    const QRectF frame = s.axisFrameRectOnPage();
    const FrameSizes same = s.frameSizesInUnits(s.dimensions.pageRect, false, false);
    const FrameSizes current = s.frameSizesInUnits(frame, true, false);
    QVERIFY(std::fabs(same.origin.x() - current.origin.x()) < 1e-9);
    QVERIFY(std::fabs(same.axisSize.height() - current.axisSize.height()) < 1e-9);
    QCOMPARE(same.frameSize, current.frameSize);

    // Twice the page, twice the frame.
    const FrameSizes doubled = s.frameSizesInUnits(QRectF(0, 0, 1080, 800), false, false);
    QVERIFY(std::fabs(doubled.axisSize.width() - 2 * current.axisSize.width()) < 1e-9);
    QVERIFY(std::fabs(doubled.origin.y() - 2 * current.origin.y()) < 1e-9);

    // A tiny Pie page is first made 30 x 30 and then its height + 100 wide;
    // a Polar page its height + 50.
    PlotSettings pie = plotOnPage(6);
    QCOMPARE(pie.frameSizesInUnits(QRectF(0, 0, 20, 20), false, false).frameSize, QSizeF(130.0 / 72, 30.0 / 72));
    PlotSettings polar = plotOnPage(8);
    const FrameSizes p = polar.frameSizesInUnits(QRectF(0, 0, 600, 300), false, false);
    QCOMPARE(p.frameSize, QSizeF(350.0 / 72, 300.0 / 72));
    QVERIFY(std::fabs(p.axisSize.width() - p.axisSize.height()) < 1e-9);

    // The plot itself is left as it was.
    QCOMPARE(pie.dimensions.pageRect, QRectF(0, 0, 540, 400));
}

void PlotGeometryTest::recordsRoundTrip()
{
    PlotDimensions d;
    PlotRecordSeeder(3).fill(d);
    QByteArray bytes = recordBytes(d);
    QCOMPARE(bytes.size(), 6 + 4 * 32 + 4 * 8);
    {
        QDataStream in(&bytes, QIODevice::ReadOnly);
        PlotDimensions back;
        in >> back;
        QCOMPARE(back, d);
        QVERIFY(in.atEnd());
    }

    PlotFrameGeometry g;
    g.defaultsForType(28, QSize(1000, 800));
    g.hideTitle = true;
    g.showValues = true;
    g.titlePosition = QPointF(-1.25, 7.5);
    bytes = recordBytes(g);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotFrameGeometry back;
    in >> back;
    QVERIFY(back == g);
    QVERIFY(in.atEnd());
}

void PlotGeometryTest::badRecordsChangeNothing()
{
    PlotFrameGeometry g;
    g.defaultsForType(5, QSize(1000, 800));
    const QByteArray good = recordBytes(g);
    PlotFrameGeometry before;
    before.defaultsForType(28, QSize(700, 500));
    const int second = 6 + 3 * 32;   // where the second record begins

    struct Case
    {
        const char *name;
        int offset;
        char value;
        QPair<int, int> failure;
    };
    const Case cases[] = {
        {"first tag", 3, char(0x2F), {9, 14}},
        {"first version", 5, 2, {10, 15}},
        {"second tag", second + 3, char(0x2E), {9, 14}},
        {"second version", second + 5, 0, {10, 15}},
    };
    for (const Case &c : cases) {
        QByteArray bytes = good;
        bytes[c.offset] = c.value;
        QDataStream in(&bytes, QIODevice::ReadOnly);
        PlotFrameGeometry target = before;
        try {
            in >> target;
            QFAIL(c.name);
        } catch (const ZPException &e) {
            QCOMPARE(qMakePair(e.type(), e.errorId()), c.failure);
        }
        QVERIFY2(target == before, c.name);
    }
    for (int n = 0; n < good.size(); ++n) {
        QByteArray cut = good.left(n);
        QDataStream in(&cut, QIODevice::ReadOnly);
        PlotFrameGeometry target = before;
        QVERIFY_EXCEPTION_THROWN(in >> target, ZPException);
        QVERIFY2(target == before, qPrintable(QString::number(n)));
    }

    PlotDimensions d;
    PlotRecordSeeder(9).fill(d);
    const PlotDimensions kept = d;
    const QByteArray dims = recordBytes(PlotDimensions());
    for (int n = 0; n < dims.size(); ++n) {
        QByteArray cut = dims.left(n);
        QDataStream in(&cut, QIODevice::ReadOnly);
        QVERIFY_EXCEPTION_THROWN(in >> d, ZPException);
        QVERIFY(d == kept);
    }
}

QTEST_GUILESS_MAIN(PlotGeometryTest)
#include "tst_PlotGeometry.moc"
