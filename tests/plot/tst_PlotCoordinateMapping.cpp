/*
 * Checks how page points, plot units, internal units, widget pixels and arbitrary target
 * rectangles map onto one another, and how pages and rectangles are resized and placed. Most tests
 * build a mapper from one shared letter page, an origin and a resolution, then compare its answers
 * with hand-computed values or with the inverse mapping. The table-driven tests feed rows from a
 * data slot into the slot of the same name. The last test drives a real plot widget through a
 * chain of calls in which later expectations, signal counts above all, depend on the earlier
 * steps.
 */
#include "core/GeometryHelpers.h"
#include "fit/GeneralFitTable.h"
#include "plot/Plot.h"
#include "plot/PlotCoordinateMapper.h"
#include "plot/PlotPageGeometry.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

// Lets the struct travel inside a QVariant, which is how QSignalSpy keeps signal arguments and how
// value<PlotDimensions>() gets them back.
Q_DECLARE_METATYPE(PlotDimensions)

namespace {

// A US Letter page (k = 7: internal 4284 x 5544) with an inner rectangle
// inside it, plot units set.
PlotDimensions letterPage()
{
    PlotDimensions d;
    d.pageRect = QRectF(0, 0, 612, 792);
    // Runs from (72, 90) to (540, 690). Mapped onto 6000 x 6000 plot units, one point is 6000 /
    // 468 = 12.82 units across but 6000 / 600 = 10 units down, so swapped axes cannot go
    // unnoticed.
    d.innerRect = QRectF(72, 90, 468, 600);
    d.plotUnitRect = QRectF(0, 0, 6000, 6000);
    return d;
}

// The tolerance is absolute and applies to each axis separately. Passing 0 demands exact equality,
// and a NaN coordinate fails because its comparison is false.
bool near(const QPointF &a, const QPointF &b, double e = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= e && std::fabs(a.y() - b.y()) <= e;
}

// Comparing opposite corners covers position and size together; the overload for points does the
// work.
bool near(const QRectF &a, const QRectF &b, double e = 1e-9)
{
    return near(a.topLeft(), b.topLeft(), e) && near(a.bottomRight(), b.bottomRight(), e);
}

// Gives the failure message for QVERIFY2. The bytes are owned by the returned temporary, so
// constData() on it is valid only within the same statement.
QByteArray describe(const QRectF &r)
{
    return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
}

const QVector<QPointF> &samplePoints()
{
    // Mixes the page origin, both inner rectangle corners, an interior point and points off the
    // page, since the mappings must extend beyond the page without clamping. Index 1 is used by
    // position in the target test.
    static const QVector<QPointF> points{{0, 0},    {72, 90},       {540, 690}, {306.25, 401.5},
                                         {-50, 10}, {700.5, -33.3}, {1e4, 1e4}};
    return points;
}

} // namespace

class PlotCoordinateMappingTest : public QObject
{
    Q_OBJECT
private slots:
    void pageToPlotUnits();
    void degenerateInnerRectMapsToZero();
    void plotUnitsRoundTrip();
    void targetsStandForTheInternalRect();
    void widgetRoundTrip_data();
    void widgetRoundTrip();
    void pointResolutionShortcutMatchesScaledPath();
    void widgetAtKnownResolutions();
    void sizeHint_data();
    void sizeHint();
    void placeRectOnPage_data();
    void placeRectOnPage();
    void resizedDimensions_data();
    void resizedDimensions();
    void plotWidgetGeometry();
};

void PlotCoordinateMappingTest::pageToPlotUnits()
{
    const PlotCoordinateMapper m(letterPage(), QPointF(), 72);
    QVERIFY(near(m.pageToPlot(QPointF(72, 90)), QPointF(0, 0)));
    QVERIFY(near(m.pageToPlot(QPointF(540, 690)), QPointF(6000, 6000)));
    // Halfway on both axes: (306 - 72) / 468 and (390 - 90) / 600 are both 0.5, giving 3000.
    QVERIFY(near(m.pageToPlot(QPointF(306, 390)), QPointF(3000, 3000)));
    // Plot units to internal: the inner rectangle on the 7-times page.
    QVERIFY(near(m.plotToInternal(QPointF(0, 0)), QPointF(504, 630)));
    // The inner rectangle's far corner times seven: 540 * 7 = 3780 and 690 * 7 = 4830.
    QVERIFY(near(m.plotToInternal(QPointF(6000, 6000)), QPointF(3780, 4830)));
    // Rectangles come back normalised.
    QVERIFY(near(m.pageToPlot(QRectF(QPointF(540, 690), QPointF(72, 90))), QRectF(0, 0, 6000, 6000)));
}

void PlotCoordinateMappingTest::degenerateInnerRectMapsToZero()
{
    PlotDimensions d = letterPage();
    // With no width the horizontal scale would divide by zero. The mapper has to answer exactly 0
    // for x, whatever the point, while y keeps its usable height of 600.
    d.innerRect.setWidth(0);
    const PlotCoordinateMapper m(d, QPointF(), 72);
    for (const QPointF &p : samplePoints()) {
        const QPointF q = m.pageToPlot(p);
        QCOMPARE(q.x(), 0.0);
        QVERIFY(std::isfinite(q.y()));
    }
}

void PlotCoordinateMappingTest::plotUnitsRoundTrip()
{
    const PlotCoordinateMapper m(letterPage(), QPointF(12, 7), 96);
    for (const QPointF &p : samplePoints()) {
        QVERIFY2(near(m.plotToPage(m.pageToPlot(p)), p, 1e-9), qPrintable(QString::number(p.x())));
        // Looser than the check above because rounding made in page points is multiplied by up to
        // 12.82 on the way back to plot units.
        QVERIFY(near(m.pageToPlot(m.plotToPage(p)), p, 1e-8));
    }
    const QPolygonF polygon(samplePoints());
    const QPolygonF there = m.pageToPlot(polygon);
    // Must come before the loop: a failed QCOMPARE leaves the test, so at(i) cannot run past a
    // shorter result.
    QCOMPARE(there.size(), polygon.size());
    for (int i = 0; i < polygon.size(); ++i)
        QVERIFY(near(there.at(i), m.pageToPlot(polygon.at(i)), 0));
    const QRectF r(100, 120, 200, 300);
    QVERIFY(near(m.plotToPage(m.pageToPlot(r)), r));
}

void PlotCoordinateMappingTest::targetsStandForTheInternalRect()
{
    const PlotDimensions d = letterPage();
    const PlotCoordinateMapper m(d, QPointF(), 72);
    for (const QPointF &p : samplePoints())
        QVERIFY(near(m.plotToTarget(p, d.internalRect()), m.plotToInternal(p)));
    // A target of half the internal size halves every position.
    const QRectF half(0, 0, d.internalRect().width() / 2, d.internalRect().height() / 2);
    // The whole internal page maps onto the target, so the inner corner (3780, 4830) becomes
    // (1890, 2415) at half size.
    QVERIFY(near(m.plotToTarget(QPointF(6000, 6000), half), QPointF(1890, 2415)));
    QVERIFY(near(m.plotToTarget(QRectF(0, 0, 6000, 6000), half), QRectF(QPointF(252, 315), QPointF(1890, 2415))));
    // The full internal rectangle must fill the target exactly, which also proves that the
    // target's own offset of (10, 20) is added.
    QVERIFY(near(m.internalToTarget(d.internalRect(), QRectF(10, 20, 30, 40)), QRectF(10, 20, 30, 40)));
    const QPolygonF moved = m.plotToTarget(QPolygonF(samplePoints()), half);
    QVERIFY(near(moved.at(1), m.plotToTarget(samplePoints().at(1), half), 0));
}

void PlotCoordinateMappingTest::widgetRoundTrip_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QPointF>("origin");
    // Values are written as 72.0 rather than 72 because QtTest requires each streamed value to
    // have exactly the column's type.
    QTest::newRow("72") << 72.0 << QPointF(15.5, -20);
    QTest::newRow("96") << 96.0 << QPointF(15.5, -20);
    QTest::newRow("300") << 300.0 << QPointF(-3, 44.25);
    QTest::newRow("300, origin 0") << 300.0 << QPointF();
}

void PlotCoordinateMappingTest::widgetRoundTrip()
{
    QFETCH(double, resolution);
    QFETCH(QPointF, origin);
    const PlotCoordinateMapper m(letterPage(), origin, resolution);
    const double s = resolution / 72;
    for (const QPointF &p : samplePoints()) {
        const QPointF w = m.pageToWidget(p);
        // The origin is subtracted before scaling. The tolerance grows with the scale and with the
        // largest sample coordinate, 1e4; at 300 dpi it is about 4.2e-5 pixels.
        QVERIFY(near(w, (p - origin) * s, 1e-9 * s * 1e4));
        QVERIFY(near(m.widgetToPage(w), p, 1e-9));
    }
    const QRectF r(-10, 30, 250.5, 120);
    QVERIFY(near(m.widgetToPage(m.pageToWidget(r)), r, 1e-9));
    QVERIFY(near(m.pageRectInWidget(), m.pageToWidget(letterPage().pageRect), 1e-9));
}

void PlotCoordinateMappingTest::pointResolutionShortcutMatchesScaledPath()
{
    // Just above 72 by more than the fuzzy tolerance, the scaled path runs.
    const double justAbove = 72 * (1 + 1e-10);
    // The two checks bracket the tolerance: a relative difference of 1e-13 still counts as 72 dpi,
    // one of 1e-10 does not.
    QVERIFY(PlotCoordinateMapper::isPointResolution(72 * (1 + 1e-13)));
    QVERIFY(!PlotCoordinateMapper::isPointResolution(justAbove));
    const QPointF origin(33.5, -12);
    const PlotCoordinateMapper shortcut(letterPage(), origin, 72);
    const PlotCoordinateMapper scaled(letterPage(), origin, justAbove);
    for (const QPointF &p : samplePoints()) {
        // The scales differ by 1e-10, which moves the farthest sample by about 1e-6. A difference
        // above 1e-5 therefore means that the two paths disagree, not that the resolutions do.
        QVERIFY(near(shortcut.pageToWidget(p), scaled.pageToWidget(p), 1e-5));
        QVERIFY(near(shortcut.widgetToPage(p), scaled.widgetToPage(p), 1e-5));
    }
    const QRectF r(5, 6, 70, 80);
    QVERIFY(near(shortcut.pageToWidget(r), scaled.pageToWidget(r), 1e-5));
    QVERIFY(near(shortcut.widgetToPage(r), scaled.widgetToPage(r), 1e-5));
    QVERIFY(near(shortcut.pageRectInWidget(), scaled.pageRectInWidget(), 1e-5));
}

void PlotCoordinateMappingTest::widgetAtKnownResolutions()
{
    const PlotCoordinateMapper at72(letterPage(), QPointF(), 72);
    QCOMPARE(at72.pageToWidget(QPointF(10.25, 700)), QPointF(10.25, 700));
    const PlotCoordinateMapper at144(letterPage(), QPointF(), 144);
    QVERIFY(near(at144.pageToWidget(QPointF(10, 10)), QPointF(20, 20)));
    const PlotCoordinateMapper shifted(letterPage(), QPointF(5, 5), 144);
    QVERIFY(near(shifted.pageToWidget(QPointF(10, 10)), QPointF(10, 10)));
    // The page's corner lies at (0 - 5) * 2 = -10, and its size doubles to 1224 x 1584.
    QVERIFY(near(shifted.pageRectInWidget(), QRectF(-10, -10, 1224, 1584)));
}

void PlotCoordinateMappingTest::sizeHint_data()
{
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<QRectF>("canvas");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QSize>("hint");
    // The hint is the extent in pixels plus 200 on each axis: 540 + 200 by 400 + 200. The 200 is
    // not scaled, as the 144 dpi row shows with 1080 + 200.
    QTest::newRow("page at 72") << QRectF(0, 0, 540, 400) << QRectF() << 72.0 << QSize(740, 600);
    QTest::newRow("page at 144") << QRectF(0, 0, 540, 400) << QRectF() << 144.0 << QSize(1280, 1000);
    QTest::newRow("canvas larger") << QRectF(0, 0, 540, 400) << QRectF(0, 0, 800, 600) << 72.0
                                   << QSize(1000, 800);
    // The larger of page and canvas is taken for each axis by itself: the width comes from the
    // canvas (800), the height from the page (400).
    QTest::newRow("canvas wider only") << QRectF(0, 0, 540, 400) << QRectF(0, 0, 800, 100) << 72.0
                                       << QSize(1000, 600);
    // 100.4 * 96 / 72 = 133.87 rounds to 134 and 50.2 * 96 / 72 = 66.93 to 67, before or after 200
    // is added.
    QTest::newRow("rounded at 96") << QRectF(0, 0, 100.4, 50.2) << QRectF() << 96.0 << QSize(334, 267);
}

void PlotCoordinateMappingTest::sizeHint()
{
    QFETCH(QRectF, page);
    QFETCH(QRectF, canvas);
    QFETCH(double, resolution);
    QFETCH(QSize, hint);
    PlotDimensions d;
    d.pageRect = page;
    d.canvasRect = canvas;
    // The origin is nonzero on purpose of coverage: the hint must not depend on it.
    QCOMPARE(PlotCoordinateMapper(d, QPointF(30, 40), resolution).sizeHint(), hint);
}

void PlotCoordinateMappingTest::placeRectOnPage_data()
{
    QTest::addColumn<QRectF>("page");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QRectF>("placed");
    const QRectF page(0, 0, 540, 720);
    QTest::newRow("top-left off the page") << page << QRectF(-10, 5, 100, 50) << false << QRectF(50, 25, 100, 50);
    QTest::newRow("on the page stays") << page << QRectF(10, 5, 100, 50) << false << QRectF(10, 5, 100, 50);
    // Centring gives (540 - 100) / 2 = 220 and (720 - 50) / 2 = 335, even though the rectangle
    // already fits where it is.
    QTest::newRow("keep centres") << page << QRectF(10, 5, 100, 50) << true << QRectF(220, 335, 100, 50);
    QTest::newRow("off the page centres") << page << QRectF(900, 900, 100, 50) << false
                                          << QRectF(220, 335, 100, 50);
    // An oversized rectangle shrinks with its proportions kept: 540 / 1080 = 0.5 gives 540 x 180,
    // then (720 - 180) / 2 = 270 centres it.
    QTest::newRow("wide, too large") << page << QRectF(0, 0, 1080, 360) << false << QRectF(0, 270, 540, 180);
    QTest::newRow("tall, too large") << page << QRectF(0, 0, 400, 1440) << false << QRectF(170, 0, 200, 720);
    // The rectangle is taller than wide, yet the page's width is what limits it: 200 x 300 is
    // halved to 100 x 150. The choice must compare proportions with the page, not just look at the
    // rectangle's longer side.
    QTest::newRow("tall on a narrow page") << QRectF(0, 0, 100, 720) << QRectF(0, 0, 200, 300) << false
                                           << QRectF(0, 285, 100, 150);
    QTest::newRow("wide on a low page") << QRectF(0, 0, 720, 100) << QRectF(0, 0, 300, 200) << true
                                        << QRectF(285, 0, 150, 100);
    // Without a height there is no proportion to keep; the expected result is a square as wide as
    // the page, centred at (720 - 540) / 2 = 90.
    QTest::newRow("flat, no height") << page << QRectF(0, 0, 1000, 0) << false << QRectF(0, 90, 540, 540);
}

void PlotCoordinateMappingTest::placeRectOnPage()
{
    QFETCH(QRectF, page);
    QFETCH(QRectF, rect);
    QFETCH(bool, keep);
    QFETCH(QRectF, placed);
    const QRectF r = PlotPageGeometry::placeRectOnPage(rect, page, keep);
    QVERIFY2(near(r, placed, 1e-9), describe(r).constData());
}

void PlotCoordinateMappingTest::resizedDimensions_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QRectF>("newPage");
    QTest::addColumn<QRectF>("oldPage");
    QTest::addColumn<QRectF>("inner");
    QTest::addColumn<QRectF>("wantPage");
    QTest::addColumn<QRectF>("wantInner");
    QTest::newRow("doubled") << PlotType::Line << QRectF(0, 0, 600, 400) << QRectF(0, 0, 300, 200)
                             << QRectF(30, 20, 240, 160) << QRectF(0, 0, 600, 400) << QRectF(60, 40, 480, 320);
    // A page side below 50, even a negative one, is raised to 50. The inner rectangle follows the
    // corrected page, 50 / 100 = 0.5, not the requested one.
    QTest::newRow("at least 50") << PlotType::Scatter << QRectF(0, 0, 10, -5) << QRectF(0, 0, 100, 100)
                                 << QRectF(10, 10, 80, 80) << QRectF(0, 0, 50, 50) << QRectF(5, 5, 40, 40);
    // A polar page does not take the full requested width: 450 instead of 600. Horizontally the
    // factor is 450 / 450 = 1, vertically 400 / 300, so 50 becomes 200 / 3 and 200 becomes 800 /
    // 3.
    QTest::newRow("polar") << PlotType::Polar << QRectF(0, 0, 600, 400) << QRectF(0, 0, 450, 300)
                           << QRectF(50, 50, 300, 200) << QRectF(0, 0, 450, 400)
                           << QRectF(50, 200.0 / 3, 300, 800.0 / 3);
    // The width factor is 500 / 400 = 1.25, taking 200 to 250, but the left edge lands on 87.5 and
    // not on 50 * 1.25 = 62.5, so a pie's horizontal position is not plain scaling.
    QTest::newRow("pie") << PlotType::Pie << QRectF(0, 0, 600, 400) << QRectF(0, 0, 400, 300)
                         << QRectF(50, 50, 200, 100) << QRectF(0, 0, 500, 400)
                         << QRectF(87.5, 200.0 / 3, 250, 400.0 / 3);
}

void PlotCoordinateMappingTest::resizedDimensions()
{
    QFETCH(int, plotType);
    QFETCH(QRectF, newPage);
    QFETCH(QRectF, oldPage);
    QFETCH(QRectF, inner);
    QFETCH(QRectF, wantPage);
    QFETCH(QRectF, wantInner);
    PlotDimensions d;
    d.pageRect = oldPage;
    d.innerRect = inner;
    // A marker value: fields other than the two rectangles must come through the resize unchanged.
    d.frameLeft = 77;
    const PlotDimensions next = PlotPageGeometry::resizedDimensions(d, plotType, newPage, oldPage);
    QVERIFY(near(next.pageRect, wantPage));
    QVERIFY2(near(next.innerRect, wantInner, 1e-9), describe(next.innerRect).constData());
    QCOMPARE(next.frameLeft, 77.0);
}

void PlotCoordinateMappingTest::plotWidgetGeometry()
{
    // A new plot takes the page of its type's defaults; this one is given
    // a letter page afterwards.
    Plot plot(PlotSettings(PlotType::Line), GeneralFitTable());
    plot.settings.dimensions = letterPage();
    QCOMPARE(plot.sizeHint(), QSize(812, 992));
    QCOMPARE(plot.minimumSizeHint(), QSize(100, 100));
    QVERIFY(near(plot.mapPageToWidgetPoint(QPointF(10, 10)), QPointF(10, 10)));

    // Runs before the spies are created, so that they can record arguments of this type.
    qRegisterMetaType<PlotDimensions>();
    QSignalSpy rulers(&plot, &Plot::plotRulersChanged);
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    QSignalSpy sizeSteps(&plot, &Plot::plotSizeChangeRequested);
    // Within the tolerance of the current 72 dpi, so it counts as no change and the rulers stay
    // silent.
    plot.ChangePlotResolution(72 * (1 + 1e-14));
    QCOMPARE(rulers.count(), 0);
    plot.ChangePlotResolution(144);
    QCOMPARE(rulers.count(), 1);
    // The widget itself is resized to the new hint: 612 * 2 + 200 by 792 * 2 + 200.
    QCOMPARE(plot.size(), QSize(1424, 1784));
    QVERIFY(near(plot.mapPageToWidgetPoint(QPointF(10, 10)), QPointF(20, 20)));
    QVERIFY(near(plot.mapWidgetToPagePoint(QPointF(20, 20)), QPointF(10, 10)));

    PlotDimensions next = letterPage();
    next.pageRect = QRectF(0, 0, 300, 200);
    next.innerRect = QRectF(10, 10, 280, 180);
    // Only the page and inner rectangles may be taken over; this value must not reach the plot's
    // settings, where frameLeft stays 0.
    next.frameLeft = 999;
    plot.setPageGeometry(next, false);
    QCOMPARE(plot.settings.dimensions.pageRect, next.pageRect);
    QCOMPARE(plot.settings.dimensions.innerRect, next.innerRect);
    QCOMPARE(plot.settings.dimensions.frameLeft, 0.0);
    QCOMPARE(rebuilds.count(), 0);
    plot.setPageGeometry(next, true);
    QCOMPARE(rebuilds.count(), 1);
    // One from the resolution change and two from the setPageGeometry calls: the flag decides
    // about the rebuild, while the rulers are told either way.
    QCOMPARE(rulers.count(), 3);

    plot.applyPlotSize(QRectF(0, 0, 600, 400), next.pageRect);
    QCOMPARE(sizeSteps.count(), 1);
    // The dimensions are the signal's second argument. The page doubles from 300 x 200, so the
    // inner rectangle (10, 10, 280, 180) doubles too.
    const PlotDimensions proposed = sizeSteps.at(0).at(1).value<PlotDimensions>();
    QVERIFY(near(proposed.innerRect, QRectF(20, 20, 560, 360)));

    plot.setViewRect(QRectF(0, 0, 915, 615), true);
    QCOMPARE(sizeSteps.count(), 2);
    // The page asked for is 15 points smaller than the view on each side length: 915 - 15 and 615
    // - 15.
    QVERIFY(near(sizeSteps.at(1).at(1).value<PlotDimensions>().pageRect, QRectF(0, 0, 900, 600)));
    QCOMPARE(plot.settings.dimensions.canvasRect, QRectF(0, 0, 915, 615));
    // The canvas now outgrows the page and sets the hint, 915 + 200 by 615 + 200, without the
    // doubling seen after the change to 144 dpi.
    QCOMPARE(plot.sizeHint(), QSize(1115, 815));

    QCOMPARE(plot.placeRectOnPage(QRectF(-10, 5, 100, 50), false), QRectF(50, 25, 100, 50));
}

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp gets its
// meta-object code only that way.
ZP_CORE_TEST_MAIN(PlotCoordinateMappingTest)
#include "tst_PlotCoordinateMapping.moc"
