/*
 * Records a plot's grids, interior fill and axis lines into a display list and reads the list back
 * as a trace of lines and shapes. The settings give the axes colours of their own, so a test picks
 * out one kind of line by colour number and then checks its ends, clip or pattern. One test also
 * plays the list into an image and looks at pixels; another runs the rebuild steps on a small host
 * and checks their recording order. Recording has to be opened before anything is drawn and closed
 * before the list is read.
 */
#include "AxisFrameSettings.h"

#include "core/ColorPalette.h"
#include "axes/AxisGridRecorder.h"
#include "axes/AxisRebuildSteps.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildWork.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/QuietRebuildHost.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// Sums of a base and an axis id in axisFrameSettings: 40 + id for major grids, 50 + id for minor
// ones and 10 + id for axis lines, with X as 0, Y as 1 and Y2 as 2. The bases there and these
// numbers have to change together.
constexpr int XGrid = 40, YGrid = 41, Y2Grid = 42, YMinorGrid = 51, YLine = 11;

QVector<QColor> palette()
{
    QVector<QColor> p;
    initColorPalette(p);
    return p;
}

// Returns a closed list that holds only what drawGrids adds to it.
PlotDisplayList record(const PlotSettings &s)
{
    PlotDisplayList list;
    list.beginRecording(s.dimensions.internalRect());
    AxisGridRecorder::drawGrids(list, s, palette());
    list.endRecording();
    return list;
}

// An X axis 0 .. 100 broken at 10 .. 50 in the middle of the frame, with a
// 10-point (100-unit) gap; the part after the break goes by 25.
void breakAxis(Axis &a)
{
    // The minimum of 0 and the step of 2 stay as axisFrameSettings set them, so the part before
    // the break runs 0 .. 10 by 2.
    a.limits.maximum = 100;
    a.breakInfo.breakOn = true;
    a.breakInfo.omitFrom = 10;
    a.breakInfo.omitTo = 50;
    a.breakInfo.gapWidth = 10;
    a.breakInfo.breakPosition = 0;
    a.breakInfo.postBreakMajorStep = 25;
    a.breakInfo.postBreakMinorCount = 1;
}

// A plot as plain records, with a palette of its own.
class FrameHost : public QuietRebuildHost
{
public:
    // These accessors return references to the members below, so what a rebuild step records stays
    // in the host and can be read there afterwards.
    PlotSettings &settings() override { return plotSettings; }
    PlotDataSelection &selection() override { return dataSelection; }
    PlotItemList &items() override { return itemList; }
    PlotRebuildState &state() override { return rebuildState; }
    QVector<QColor> palette() const override { return colors; }

    PlotSettings plotSettings = axisFrameSettings(PlotType::Line);
    PlotDataSelection dataSelection;
    PlotItemList itemList{nullptr};
    PlotRebuildState rebuildState;
    // The :: is needed, because inside the class palette names the member function, which returns
    // this very member.
    QVector<QColor> colors = ::palette();
};

} // namespace

class AxisGridsTest : public QObject
{
    Q_OBJECT
private slots:
    void interiorFill_data();
    void interiorFill();
    void placementAndPatterns();
    void gridTwiceAcrossXGap();
    void secondAxisGrids_data();
    void secondAxisGrids();
    void polarGrid();
    void frameStepsRecordIntoThePlot();
};

// The interior colour chooses between no fill (-1), erasing (0) and painting (4); a circular polar
// grid turns the rectangle into an oval.
void AxisGridsTest::interiorFill_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("circular");
    QTest::addColumn<int>("interior");
    QTest::addColumn<int>("opcode");   // 0 none
    QTest::newRow("none") << int(PlotType::Line) << 0 << -1 << 0;
    QTest::newRow("white erases") << int(PlotType::Line) << 0 << 0 << int(DisplayOp::EraseRect);
    QTest::newRow("colour paints") << int(PlotType::Line) << 0 << 4 << int(DisplayOp::PaintRect);
    QTest::newRow("circular polar, white") << int(PlotType::Polar) << 1 << 0 << int(DisplayOp::EraseOval);
    QTest::newRow("circular polar, colour") << int(PlotType::Polar) << 1 << 4 << int(DisplayOp::PaintOval);
    QTest::newRow("square polar, colour") << int(PlotType::Polar) << 0 << 4 << int(DisplayOp::PaintRect);
}

void AxisGridsTest::interiorFill()
{
    QFETCH(int, plotType);
    QFETCH(int, circular);
    QFETCH(int, interior);
    QFETCH(int, opcode);
    PlotSettings s = axisFrameSettings(plotType);
    s.generalOptions.interiorColor = qint16(interior);
    s.generalOptions.polarGridType = qint16(circular);
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    QVector<DisplayListTrace::Shape> fills;
    // The circles of a polar grid are shapes too, so they are left out of the count of fills.
    for (const DisplayListTrace::Shape &sh : t.shapes)
        if (sh.opcode != int(DisplayOp::FrameOval))
            fills.append(sh);
    if (opcode == 0) {
        QVERIFY(fills.isEmpty());
        return;
    }
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].opcode, opcode);
    QCOMPARE(fills[0].rect, s.axisFrameRect());
    // Only the painting operations have their colour number compared.
    if (opcode == int(DisplayOp::PaintRect) || opcode == int(DisplayOp::PaintOval))
        QCOMPARE(fills[0].color, interior);
}

void AxisGridsTest::placementAndPatterns()
{
    PlotSettings s = axisFrameSettings(PlotType::Line);
    s.axes.xAxis.majorTics.grid = 1;            // dotted
    s.axes.yAxis.majorTics.grid = 2;            // solid
    s.axes.yAxis.minorTics.grid = 1;
    s.axes.yAxis.minorTics.count = 2;
    s.axes.xAxis.limits.anchor = 0.01;          // lines 4 units in from the ends
    const QRectF F = s.axisFrameRect();
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    QCOMPARE(t.groupsOpened, t.groupsClosed);

    const QVector<DisplayListTrace::Line> x = t.linesOfColor(XGrid);
    // The next line would be at 10.01, past the maximum of 10, so there are five and not six.
    QCOMPARE(x.size(), 5);   // 0.01, 2.01, .., 8.01
    QCOMPARE(x[0].from, F.topLeft());           // snapped onto the edge
    QCOMPARE(x[0].to, F.bottomLeft());
    for (const DisplayListTrace::Line &l : x) {
        QVERIFY(l.clipped);
        QCOMPARE(l.clip, F);
        QCOMPARE(l.linePattern, AxisGridRecorder::DottedAcross);
        QCOMPARE(l.from.y(), F.top());
        QCOMPARE(l.to.y(), F.bottom());
    }
    const QVector<DisplayListTrace::Line> y = t.linesOfColor(YGrid);
    QCOMPARE(y.size(), 6);
    for (int i = 0; i < y.size(); ++i) {
        // The line for value 2i lies i / 5 of the height above the bottom: for i = 1 at 3900 - 600
        // = 3300.
        QCOMPARE(y[i].from, QPointF(F.left(), F.bottom() - F.height() * i / 5));
        QCOMPARE(y[i].to, QPointF(F.right(), F.bottom() - F.height() * i / 5));
        QCOMPARE(y[i].linePattern, 0);
        QCOMPARE(y[i].penPattern, AxisGridRecorder::PlainPenPattern);
    }
    const QVector<DisplayListTrace::Line> minor = t.linesOfColor(YMinorGrid);
    // A minor count of 2 splits a major step in two, which gives one extra line in each of the
    // five intervals. The first, at value 1, is a tenth of the height up.
    QCOMPARE(minor.size(), 5);   // halfway between the majors
    QCOMPARE(minor[0].from.y(), F.bottom() - F.height() / 10);
    QCOMPARE(minor[0].linePattern, AxisGridRecorder::DottedAlong);
}

void AxisGridsTest::gridTwiceAcrossXGap()
{
    PlotSettings s = axisFrameSettings(PlotType::Line);
    breakAxis(s.axes.xAxis);
    s.axes.xAxis.majorTics.grid = 2;
    s.axes.yAxis.majorTics.grid = 2;
    s.axes.yAxis.position.majorGridColor = 7;   // black, for the picture
    const QRectF F = s.axisFrameRect();
    const double half = F.width() / 2;
    // Half the frame is 2000 and half the gap 50, so q1 runs from 1200 to 3150 and q2 from 3250 to
    // 5200.
    const QRectF q1(F.left(), F.top(), half - 50, F.height());
    const QRectF q2(F.left() + half + 50, F.top(), half - 50, F.height());
    PlotDisplayList list = record(s);
    const DisplayListTrace t = DisplayListTrace::of(list);

    // Every horizontal line twice: clipped to the part before the gap,
    // then to the part after it.
    const QVector<DisplayListTrace::Line> y = t.linesOfColor(7);
    QCOMPARE(y.size(), 12);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(y[i].clip, q1);
        QCOMPARE(y[6 + i].clip, q2);
        // The second pass starts at the same point as the first and not behind the gap, so it is
        // the clip that keeps the gap open.
        QCOMPARE(y[i].from, y[6 + i].from);
        QVERIFY(y[i].clipped && y[6 + i].clipped);
    }
    // The X grid in its two parts: 0 .. 10 by 2, then 50 .. 100 by 25.
    QVector<double> xs;
    for (const DisplayListTrace::Line &l : t.linesOfColor(XGrid))
        xs.append(l.from.x() - F.left());
    const double w = half - 50;
    // With w = 1950 the first part steps by 390 up to value 10 at 1950; 50, 75 and 100 follow at
    // 2050, 3025 and 4000. The two parts are equally wide although they span 10 and 50.
    const QVector<double> expected{0, w * 0.2, w * 0.4, w * 0.6, w * 0.8, w, half + 50, half + 50 + w / 2,
                                   half + 50 + w};
    QCOMPARE(xs, expected);

    // Played, the gap stays clear of the horizontal lines.
    DisplayListPlotStyle style;
    style.palette = palette();
    QImage image(600, 450, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read. At 72 dots per inch a pixel
        // is one point, or ten internal units.
        QPainter painter(&image);
        QCOMPARE(playDisplayList(painter, list, style, QRectF(0, 0, 600, 450), 72), 0);
    }
    const int row = qRound((F.bottom() - F.height() * 0.4) / 10);   // the line at 4
    const auto dark = [&](int x) {
        // Looks one row to either side as well, to allow for rounding of the line's position.
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(image.pixel(x, row + dy)) < 128)
                return true;
        return false;
    };
    // This is pixel 320, and the gap runs from 315 to 325: 317 and 323 are inside it, 300 and 340
    // outside.
    const int gapMiddle = qRound((F.left() + half) / 10);
    QVERIFY(!dark(gapMiddle));
    QVERIFY(!dark(gapMiddle - 3));
    QVERIFY(!dark(gapMiddle + 3));
    QVERIFY(dark(gapMiddle - 20));
    QVERIFY(dark(gapMiddle + 20));
}

void AxisGridsTest::secondAxisGrids_data()
{
    // In a Line plot the link mode decides: 3 draws the Y2 grid, 1 and 2 do not. With mode 0,
    // Double Y draws it and Bubble does not.
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("yLink");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("Double Y") << int(PlotType::DoubleY) << 0 << true;
    QTest::newRow("Line, link 1") << int(PlotType::Line) << 1 << false;
    QTest::newRow("Line, link 2") << int(PlotType::Line) << 2 << false;
    QTest::newRow("Line, link 3") << int(PlotType::Line) << 3 << true;
    QTest::newRow("Bubble, link 0") << int(PlotType::Bubble) << 0 << false;
}

void AxisGridsTest::secondAxisGrids()
{
    QFETCH(int, plotType);
    QFETCH(int, yLink);
    QFETCH(bool, drawn);
    PlotSettings s = axisFrameSettings(plotType);
    s.axes.yLink.linkMode = qint16(yLink);
    s.axes.y2Axis.majorTics.grid = 1;
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    QCOMPARE(t.linesOfColor(Y2Grid).size(), drawn ? 6 : 0);
}

// X serves as the angle axis and Y as the radius axis, whose 0 .. 10 spans the distance from
// centre to rim.
void AxisGridsTest::polarGrid()
{
    PlotSettings s = axisFrameSettings(PlotType::Polar);
    s.generalOptions.polarGridType = 1;
    Axis &angle = s.axes.xAxis;
    angle.limits.maximum = 360;
    angle.limits.majorStep = 30;
    angle.majorTics.grid = 1;
    angle.minorTics.grid = 1;
    angle.minorTics.count = 3;
    Axis &radius = s.axes.yAxis;
    radius.majorTics.grid = 1;
    const QRectF F = s.axisFrameRect();
    const double R = F.width() / 2;
    const QPointF c = F.center();
    DisplayListTrace t = DisplayListTrace::of(record(s));

    // Circles at 2, 4, 6 and 8: neither the centre nor the rim.
    QVector<double> radii;
    for (const DisplayListTrace::Shape &sh : t.shapes) {
        QCOMPARE(sh.opcode, int(DisplayOp::FrameOval));
        QCOMPARE(sh.color, YGrid);
        QCOMPARE(sh.rect.width(), sh.rect.height());
        // A circle of radius r is recorded in a rectangle 2r + 1 wide, so one unit comes off
        // before the centre and radius are worked out.
        QCOMPARE(sh.rect.topLeft() + QPointF(sh.rect.width() - 1, sh.rect.height() - 1) / 2, c);
        radii.append((sh.rect.width() - 1) / 2);
    }
    QCOMPARE(radii, (QVector<double>{0.2 * R, 0.4 * R, 0.6 * R, 0.8 * R}));

    // 12 spokes, none at 360, from the first circle to the rim.
    const auto angleOf = [&](const QPointF &p) {
        // Since y grows downwards, it is subtracted from the centre's to get counter-clockwise
        // angles. atan2 gives -30 for 330 degrees, so 360 is added; the small threshold keeps a
        // rounding error just below 0 from becoming 360.
        double a = std::atan2(c.y() - p.y(), p.x() - c.x()) * 180 / M_PI;
        return a < -1e-9 ? a + 360 : a;
    };
    // The grid is switched on at the angle axis, yet its spokes take the radius axis's grid
    // colour.
    const QVector<DisplayListTrace::Line> spokes = t.linesOfColor(YGrid);
    QCOMPARE(spokes.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // The tolerances allow for spoke ends rounded to whole units, which the last check in this
        // loop confirms for x.
        QVERIFY(std::fabs(angleOf(spokes[i].to) - 30 * i) < 0.05);
        QVERIFY(std::fabs(QLineF(c, spokes[i].from).length() - 0.2 * R) <= 1);
        QVERIFY(std::fabs(QLineF(c, spokes[i].to).length() - R) <= 1);
        QCOMPARE(spokes[i].to.x(), std::round(spokes[i].to.x()));
    }
    // Two minor spokes in each of the 12 intervals, from the second circle.
    const QVector<DisplayListTrace::Line> minor = t.linesOfColor(YMinorGrid);
    // A minor count of 3 puts spokes at 10 and 20 degrees between 0 and 30, so 12 x 2 = 24.
    QCOMPARE(minor.size(), 24);
    QVERIFY(std::fabs(angleOf(minor[0].to) - 10) < 0.05);
    QVERIFY(std::fabs(QLineF(c, minor[0].from).length() - 0.4 * R) <= 1);
    // The cross through the centre, in the radius axis's line colour.
    const QVector<DisplayListTrace::Line> cross = t.linesOfColor(YLine);
    QCOMPARE(cross.size(), 2);
    QCOMPARE(cross[0].from, QPointF(F.left(), c.y()));
    QCOMPARE(cross[0].to, QPointF(F.right(), c.y()));
    QCOMPARE(cross[1].from, QPointF(c.x(), F.top()));
    QCOMPARE(cross[1].to, QPointF(c.x(), F.bottom()));

    // Clockwise with an offset of 30: angle 0 is 30 degrees above 3 o'clock.
    s.generalOptions.polarDirection = 1;
    s.generalOptions.polarReferenceAngle = 30;
    t = DisplayListTrace::of(record(s));
    const QVector<DisplayListTrace::Line> turned = t.linesOfColor(YGrid);
    // Angle a now appears at 30 - a, so the first spoke is at 30 and the second at 0.
    QVERIFY(std::fabs(angleOf(turned[0].to) - 30) < 0.05);
    QVERIFY(std::fabs(angleOf(turned[1].to) - 0) < 0.05);   // 30 clockwise of that
}


void AxisGridsTest::frameStepsRecordIntoThePlot()
{
    FrameHost host;
    host.plotSettings.axes.yAxis.majorTics.grid = 1;
    host.plotSettings.generalOptions.interiorColor = 4;
    // interiorFill expects colour 4 to be painted. Here the host's palette makes it equal to
    // colour 0, so an erase shows that the step goes by the palette and not by the number.
    host.colors[4] = host.colors[0];   // this plot's colour 4 is white
    AxisRebuildSteps steps;
    PlotRebuildWork work(0);
    PlotDisplayList &list = host.rebuildState.displayList;
    list.beginRecording(host.plotSettings.dimensions.internalRect());
    steps.recordGrids(host, work);
    // Has to be read before endRecording, after which the write position is back at 0.
    const int gridBytes = list.writePosition();
    steps.recordAxisLines(host, work);
    list.endRecording();

    const DisplayListTrace t = DisplayListTrace::of(list);
    QCOMPARE(t.shapes.size(), 1);
    QCOMPARE(t.shapes[0].opcode, int(DisplayOp::EraseRect));   // white by the plot's palette
    QCOMPARE(t.linesOfColor(YGrid).size(), 6);
    // The grid first, then the ticks, and the frame edges last of all.
    int lastGrid = -1, firstTick = -1, lastTick = -1, firstEdge = -1;
    for (int i = 0; i < t.lines.size(); ++i) {
        const int c = t.lines[i].color;
        if (c == YGrid)
            lastGrid = i;
        // The colour ranges follow axisFrameSettings: 20 + id for major ticks and 10 + id for axis
        // lines.
        if (c >= 20 && c < 30) {
            if (firstTick < 0)
                firstTick = i;
            lastTick = i;
        }
        if (c >= 10 && c < 20 && firstEdge < 0)
            firstEdge = i;
    }
    // The value -1 means that no such line was met. Without this check a missing grid would still
    // pass as lying before the first tick.
    QVERIFY(lastGrid >= 0 && firstTick >= 0 && firstEdge >= 0);
    QVERIFY(lastGrid < firstTick);
    QVERIFY(lastTick < firstEdge);
    QVERIFY(list.writePosition() == 0 && gridBytes > 0);
}

ZP_CORE_TEST_MAIN(AxisGridsTest)
#include "tst_AxisGrids.moc"
