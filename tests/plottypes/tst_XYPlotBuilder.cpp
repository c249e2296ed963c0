/*
 * Checks how XY plots are turned into display-list line commands, bar polygons and marker points.
 * Apart from the segment test, which drives the segment runner directly, a test fills a worksheet
 * through a rig, adjusts settings and extents, selects columns, builds, and then reads the
 * recorded output from the rig's state; one test also paints the markers into an image. Settings,
 * extents and selection must therefore be in place before the build. Expected coordinates follow
 * one mapping: a frame from (1200, 1200), 4000 units wide and high with y growing downwards, so an
 * axis over 0..100 has 40 units per data unit. Double Y plots narrow that width.
 */
#include "core/ColorPalette.h"
#include "axes/PlotRebuildWork.h"
#include "data/ColumnCurveFit.h"
#include "plot/DisplayBytes.h"
#include "plot/DisplayCommandCursor.h"
#include "plot/PlotMarkerSource.h"
#include "plot/PlotTypes.h"
#include "plottypes/BarMarkers.h"
#include "plottypes/MarkerSpacing.h"
#include "plottypes/PlotBuildContext.h"
#include "plottypes/PlotSegmentRunner.h"
#include "plottypes/XYPlotBuilder.h"
#include "stats/NormalDistribution.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/XYPlotRig.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using Rig = XYPlotRig;

// Leaves out the axis range from..to and gives the part after the break its own scale type. With
// the default 0 the part after the break has the same scale type as an axis the tests leave
// untouched.
void breakAxis(Axis &axis, double from, double to, int scaleAfter = 0)
{
    axis.breakInfo.breakOn = true;
    axis.breakInfo.omitFrom = from;
    axis.breakInfo.omitTo = to;
    axis.breakInfo.postBreakScaleType = qint16(scaleAfter);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like another plus "_data" supplies the
// rows for it, so the two must be renamed together. The class holds no state: the tests create
// their own rigs and don't depend on running order.
class XYPlotBuilderTest : public QObject
{
    Q_OBJECT
private slots:
    void segments_data();
    void segments();
    void doubleYKeepsNumberingAcrossSegments();
    void mapping_data();
    void mapping();
    void markerModes_data();
    void markerModes();
    void millionPointPercentage();
    void missingCells();
    void stepTypes_data();
    void stepTypes();
    void lineChoicesByType();
    void atMost99Variables();
    void dropLines();
    void fittedCurves();
    void barMarkers();
    void rasterOfThreeScatterPoints();
};

// A run string holds the bits passed to the worker in hex, the X limits with the X scale type
// after the slash, then the Y limits. stopAt is the 1-based call at which the worker asks to stop;
// 0 never matches, because the call has already been recorded when the comparison is made.
void XYPlotBuilderTest::segments_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("breakX");
    QTest::addColumn<bool>("breakY");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("result");

    QTest::newRow("no break") << 2 << false << false << 0 << QStringList{"33 x0-100/0 y0-100"} << 0;
    // The passes enclose the segments: bits 11 go over both X segments before bits 21 start again
    // at the first. The /2 shows that the scale type after the break applies to the second segment
    // alone.
    QTest::newRow("Double Y, X broken")
        << int(PlotType::DoubleY) << true << false << 0
        << QStringList{"11 x0-40/0 y0-100", "11 x60-100/2 y0-100", "21 x0-40/0 y0-100", "21 x60-100/2 y0-100"} << 0;
    QTest::newRow("both broken, stop in segment 2")
        << 1 << true << true << 2 << QStringList{"11 x0-40/0 y0-30", "11 x0-40/0 y50-100"} << 7;
    // Y segments vary fastest: both parts of Y are visited for X 0..40 before X moves on to
    // 60..100.
    QTest::newRow("both broken") << 1 << true << true << 0
                                 << QStringList{"11 x0-40/0 y0-30", "11 x0-40/0 y50-100", "11 x60-100/2 y0-30",
                                                "11 x60-100/2 y50-100"}
                                 << 0;
}

// The segments a worker runs over, the limits it sees in each and the stop.
void XYPlotBuilderTest::segments()
{
    QFETCH(int, type);
    QFETCH(bool, breakX);
    QFETCH(bool, breakY);
    QFETCH(int, stopAt);
    Rig rig(type);
    if (breakX)
        breakAxis(rig.settings.axes.xAxis, 40, 60, 2);
    if (breakY)
        breakAxis(rig.settings.axes.yAxis, 30, 50);
    // Copied after the breaks are set, so the comparison at the end also proves that the run
    // leaves the break settings themselves alone.
    const PlotSettings before = rig.settings;
    QStringList got;
    QVector<QRectF> frames;
    PlotBuildContext ctx(rig.settings, rig.selection, rig.state, rig.work);
    // Takes the place of the drawing worker and records what it is given. Problems found in here
    // are appended to the run list as text, so the later comparison with the expected runs fails
    // and shows them.
    const int result = PlotSegmentRunner::run(ctx, [&](const QRectF &frame, int bits, int &counter) {
        const Limits &e = rig.work.extents;
        got << QStringLiteral("%1 x%2-%3/%4 y%5-%6")
                    .arg(bits, 0, 16)
                    .arg(e.x.minimum)
                    .arg(e.x.maximum)
                    .arg(rig.settings.axes.xAxis.position.scaleType)
                    .arg(e.y.minimum)
                    .arg(e.y.maximum);
        // The axis records follow the extents, and the frame values the segment.
        const PlotDimensions &d = rig.settings.dimensions;
        // Looks at the segment before the X break, whose maximum of 40 differs from the full axis
        // maximum of 100; there a stale axis record would show.
        if (rig.settings.axes.xAxis.limits.maximum != e.x.maximum && e.x.maximum == 40)
            got << "axis limit not set";
        if (d.frameLeft != qRound(frame.left()) || d.frameTop != qRound(frame.top()))
            got << "frame values not the segment's";
        frames << frame;
        // Adds 3 per call, yet the total expected after the run is 3 even for the rows with four
        // calls. The counter must restart for each segment and pass instead of adding up across
        // them.
        counter += 3;
        // A non-zero return ends the run, and the runner hands the same value back as its result;
        // 7 is just a recognisable number.
        return got.size() == stopAt ? 7 : 0;
    });
    QFETCH(QStringList, runs);
    QCOMPARE(got, runs);
    QTEST(result, "result");
    QCOMPARE(rig.work.variableCounter, 3);
    // Segments lie inside the frame and do not overlap.
    const QRectF whole = rig.settings.axisFrameRect();
    for (int i = 0; i < frames.size(); ++i) {
        QVERIFY(whole.contains(frames[i]));
        // Equal frames are skipped because Double Y visits the same segment once per pass.
        // Different segments may touch at an edge but must have no common area.
        for (int j = i + 1; j < frames.size(); ++j)
            if (frames[i] != frames[j])
                QVERIFY(!frames[i].intersected(frames[j]).isValid() || frames[i].intersected(frames[j]).isEmpty());
    }
    // Everything back as it was, the frame values on the whole frame.
    QVERIFY(rig.settings.axes == before.axes);
    // Matters most for the row that stops early: the run ends while X is limited to 0..40, and the
    // maximum must still return to 100.
    QCOMPARE(rig.work.extents.x.maximum, 100.0);
    QCOMPARE(rig.settings.dimensions.frameLeft, 1200.0);
    // Compared with the frame's own width, not a fixed 4000, because the Double Y row has a
    // narrower frame.
    QCOMPARE(rig.settings.dimensions.xAxisLength, qRound(whole.width()) * 1.0);
}

// Variables keep their numbers in every segment and pass; each pass draws
// only the variables of its axes.
void XYPlotBuilderTest::doubleYKeepsNumberingAcrossSegments()
{
    Rig rig(PlotType::DoubleY, 4, 3);
    for (int r = 0; r < 4; ++r) {
        rig.set(r, 0, r * 30);   // 0, 30 in the first segment; 60, 90 after the break
        rig.set(r, 1, 10);
        rig.set(r, 2, 90);
    }
    rig.settings.variables[0].style.markerMode = VariableSettings::AllMarkers;
    rig.settings.variables[1].style.markerMode = VariableSettings::AllMarkers;
    rig.work.extents.y2.maximum = 200;
    breakAxis(rig.settings.axes.xAxis, 40, 60);
    // Columns 1 and 2 become variables 0 and 1, and the second list puts column 2 on the Y2 axis.
    rig.select({1, 2}, {2});
    QCOMPARE(rig.build(), 0);
    QCOMPARE(rig.work.variableCounter, 2);
    // Four rows times two variables. The row at x = 60 lies exactly on the end of the omitted
    // range and must be drawn once, in the second segment.
    QCOMPARE(rig.state.markPoints.size(), 8);
    for (const PlotMarkPoint &p : rig.state.markPoints) {
        QVERIFY(p.variable == 0 || p.variable == 1);
        // Variable 0 against Y (10 of 0..100), variable 1 against Y2 (90 of 0..200).
        QCOMPARE(p.y, p.variable == 0 ? 5200.0 - 400 : 5200.0 - 1800);
    }
    // The Y pass finishes all its segments before the Y2 pass begins, so the marks start with
    // variable 0 and end with variable 1.
    QCOMPARE(rig.state.markPoints.first().variable, qint16(0));
    QCOMPARE(rig.state.markPoints.last().variable, qint16(1));
}

void XYPlotBuilderTest::mapping_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QPointF>("at");

    // Frame (1200, 1200, 4000, 4000); the line's first point shows the mapping.
    QTest::newRow("linear") << 1 << "" << 25.0 << 50.0 << QPointF(2200, 3200);
    // Log10 Y over 1..100: 0 stands at min / 100, two decades below.
    QTest::newRow("log, value at 0") << 1 << "logY" << 10.0 << 0.0 << QPointF(1600, 5200 + 4000);
    // Unclamped, 1e9 would lie 4e10 units above the frame bottom; the offset is held at 1e7. The
    // point is still recorded although it is far outside the frame.
    QTest::newRow("clamped") << 1 << "" << 25.0 << 1e9 << QPointF(2200, 5200 - 1e7);
    // Two decades share 4000 units, so y = 10 lies one decade, 2000 units, above the bottom: 5200
    // - 2000 = 3200.
    QTest::newRow("log") << 1 << "logY" << 10.0 << 10.0 << QPointF(1600, 3200);
    // X is measured from the right edge: 5200 - 25 * 40 = 4200.
    QTest::newRow("reversed X") << 1 << "reverseX" << 25.0 << 50.0 << QPointF(4200, 3200);
    // X now runs up the page and Y across it: 1200 + 50 * 40 = 3200 horizontally and 5200 - 25 *
    // 40 = 4200 vertically.
    QTest::newRow("swapped") << 1 << "swap" << 25.0 << 50.0 << QPointF(3200, 4200);
    // 50 % is quantile 0, the middle of the quantile range -2..2.
    QTest::newRow("probability, 50 %") << int(PlotType::XYProbability) << "normal" << 50.0 << 50.0
                                       << QPointF(3200, 3200);
    QTest::newRow("probability, axis minimum on the edge")
        << int(PlotType::XYProbability) << "normal" << normalCdf(-2) * 100 << 50.0 << QPointF(1200, 3200);
}

void XYPlotBuilderTest::mapping()
{
    QFETCH(int, type);
    QFETCH(QString, setup);
    QFETCH(double, x);
    QFETCH(double, y);
    Rig rig(type, 1, 2);
    rig.set(0, 0, x);
    rig.set(0, 1, y);
    PlotSettings &s = rig.settings;
    // Turns the connecting line on. With a single row the line consists of its opening move, which
    // is the mapped point under test.
    s.variables[0].style.lineStyle = 0;
    if (setup == "logY") {
        s.axes.yAxis.position.scaleType = 1;
        rig.work.extents.y.minimum = 1;
    } else if (setup == "reverseX") {
        s.axes.xAxis.position.reverseDirection = true;
    } else if (setup == "swap") {
        s.axes.axesSwapped = true;
    } else if (setup == "normal") {
        s.generalOptions.probabilityScale = 1;
        // On the probability scale the extents are quantiles, while the worksheet cells hold
        // percentages.
        rig.work.extents.x.minimum = -2;
        rig.work.extents.x.maximum = 2;
    }
    rig.select({1});
    rig.build();
    QFETCH(QPointF, at);
    QCOMPARE(rig.commands(), QStringList{QStringLiteral("M %1,%2").arg(at.x()).arg(at.y())});
}

void XYPlotBuilderTest::markerModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("points");
    QTest::addColumn<QVector<int>>("marked");   // 0-based in-frame points; empty: check the count only
    QTest::addColumn<int>("count");

    // The expected marks fit a start at half the spacing, rounded down: a spacing of 5 gives 2.5
    // and 7.5, hence points 2 and 7. Three markers over 10 points give a spacing of 3.33 and marks
    // at 1.66, 4.99 and 8.32, hence 1, 4 and 8.
    QTest::newRow("every 5th") << 4 << 5 << 12 << QVector<int>{2, 7} << 2;
    QTest::newRow("3 markers") << 1 << 3 << 10 << QVector<int>{1, 4, 8} << 3;
    // Percentages are given in hundredths of a percent, so 1000 means 10 % and marks 20 of 200
    // points.
    QTest::newRow("10 %") << 3 << 1000 << 200 << QVector<int>{} << 20;
    QTest::newRow("every point") << 2 << 0 << 7 << QVector<int>{0, 1, 2, 3, 4, 5, 6} << 7;
    QTest::newRow("none") << 0 << 5 << 7 << QVector<int>{} << 0;
}

void XYPlotBuilderTest::markerModes()
{
    QFETCH(int, mode);
    QFETCH(int, number);
    QFETCH(int, points);
    // Two more rows outside the frame: they are not counted.
    Rig rig(PlotType::Line, points + 2, 2);
    // With X running from 0 to the number of points, neighbouring points lie 4000 / points units
    // apart, which is what turns a mark's x back into its index below.
    rig.work.extents.x.maximum = points;
    for (int r = 0; r < points; ++r) {
        rig.set(r + 1, 0, r);
        rig.set(r + 1, 1, 50);
    }
    // The first and last rows fall outside the frame. If the leading one were counted, the marks
    // after it would shift by one point.
    rig.set(0, 0, -5);
    rig.set(0, 1, 50);
    rig.set(points + 1, 0, 3 * points);
    rig.set(points + 1, 1, 50);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerMode = qint16(mode);
    st.markerNumber = qint16(number);
    rig.select({1});
    rig.build();
    QTEST(int(rig.state.markPoints.size()), "count");
    QFETCH(QVector<int>, marked);
    if (!marked.isEmpty()) {
        QVector<int> got;
        const double f = 4000.0 / points;
        for (const PlotMarkPoint &p : rig.state.markPoints)
            got << qRound((p.x - 1200) / f);
        QCOMPARE(got, marked);
    }
}

// A million in-frame points at 50 % and 100 %: products of count and
// number pass 2^31.
void XYPlotBuilderTest::millionPointPercentage()
{
    // Spacings are in hundredths of a point: 100 marks every point, 200 every second one, and 4
    // markers over a million points lie 250000 points apart, giving 25000000.
    QCOMPARE(MarkerSpacing::spacing(3, 1000000, 10000), qint64(100));
    QCOMPARE(MarkerSpacing::spacing(3, 1000000, 5000), qint64(200));
    QCOMPARE(MarkerSpacing::spacing(1, 1000000, 4), qint64(25000000));

    const int n = 1000000;
    Rig rig(PlotType::Line, n, 2);
    rig.work.extents.x.maximum = n;
    for (int r = 0; r < n; ++r) {
        rig.set(r, 0, r);
        rig.set(r, 1, 50);
    }
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerMode = VariableSettings::Percentage;
    st.markerNumber = 5000;
    rig.select({1});
    rig.build();
    QCOMPARE(rig.state.markPoints.size(), n / 2);
}

// Missing cells bridge the line, or break it when the plot asks.
void XYPlotBuilderTest::missingCells()
{
    for (bool breaks : {false, true}) {
        Rig rig(PlotType::Line, 4, 2);
        for (int r = 0; r < 4; ++r) {
            rig.set(r, 0, r * 10);
            rig.set(r, 1, 10);
        }
        // Masks Y in row 1 and X in row 2. Either one missing removes the whole row, so rows 0 and
        // 3 remain, at x = 1200 and 1200 + 30 * 40 = 2400.
        rig.data->worksheet()->column(1)->setMasked(1);
        rig.data->worksheet()->column(0)->setMasked(2);
        rig.settings.variables[0].style.lineStyle = 0;
        rig.settings.generalOptions.breakLinesAtMissingData = breaks;
        rig.select({1});
        rig.build();
        // A break shows as a second move in place of the line, so the two remaining points stay
        // unconnected.
        const QStringList expected = breaks ? QStringList{"M 1200,4800", "M 2400,4800"}
                                            : QStringList{"M 1200,4800", "L 2400,4800"};
        QCOMPARE(rig.commands(), expected);

    }
}

void XYPlotBuilderTest::stepTypes_data()
{
    QTest::addColumn<int>("stepType");
    QTest::addColumn<QStringList>("lines");
    // From (1200, 5200) to (1600, 4920): dx 400, dy -280.
    QTest::newRow("horizontal first") << 0 << QStringList{"L 1600,5200", "L 1600,4920"};
    QTest::newRow("vertical first") << 1 << QStringList{"L 1200,4920", "L 1600,4920"};
    // The turn lies halfway: 5200 - 140 = 5060 here, and 1200 + 200 = 1400 for the vertical
    // variant below.
    QTest::newRow("horizontal in the middle") << 2 << QStringList{"L 1200,5060", "L 1600,5060", "L 1600,4920"};
    QTest::newRow("vertical in the middle") << 3 << QStringList{"L 1400,5200", "L 1400,4920", "L 1600,4920"};
    // An unknown step type still records the opening move but connects nothing.
    QTest::newRow("other") << 9 << QStringList{};
}

void XYPlotBuilderTest::stepTypes()
{
    QFETCH(int, stepType);
    Rig rig(PlotType::Step, 2, 2);
    rig.set(0, 0, 0);
    rig.set(0, 1, 0);
    rig.set(1, 0, 10);
    rig.set(1, 1, 7);
    rig.settings.generalOptions.stepType = qint16(stepType);
    // Steps draw whatever the line style; never markers or drop lines.
    VariableSettings &v = rig.settings.variables[0];
    v.style.markerMode = VariableSettings::AllMarkers;
    v.xDropStyle = 0;
    rig.select({1});
    rig.build();
    QFETCH(QStringList, lines);
    QCOMPARE(rig.commands(), QStringList{"M 1200,5200"} + lines);
    QVERIFY(rig.state.markPoints.isEmpty());
}

// Scatter never connects its points; Line does when its style asks.
void XYPlotBuilderTest::lineChoicesByType()
{
    for (int type : {int(PlotType::Scatter), int(PlotType::Line)}) {
        Rig rig(type, 2, 2);
        rig.set(0, 0, 0);
        rig.set(0, 1, 0);
        rig.set(1, 0, 100);
        rig.set(1, 1, 100);
        // Set for both types, so the missing line on Scatter comes from the plot type and not from
        // the style.
        rig.settings.variables[0].style.lineStyle = 0;
        rig.select({1});
        rig.build();
        const QStringList line{"M 1200,5200", "L 5200,1200"};
        QCOMPARE(rig.commands(), type == PlotType::Scatter ? QStringList() : line);
        QCOMPARE(rig.state.markPoints.size(), type == PlotType::Scatter ? 2 : 0);
    }
}

// 40 entries of 4 columns: 99 variables drawn, the other 21 dropped; a
// counter that starts at 99 draws nothing.
void XYPlotBuilderTest::atMost99Variables()
{
    Rig rig(PlotType::Scatter, 1, 4);
    for (int c = 0; c < 4; ++c)
        rig.set(0, c, 50);
    // Selections accumulate: 40 entries with three Y columns ask for 120 variables. With one row,
    // each drawn variable leaves exactly one mark.
    for (int e = 0; e < 40; ++e)
        rig.select({1, 2, 3});
    rig.build();
    QCOMPARE(rig.work.variableCounter, 99);
    QCOMPARE(rig.state.markPoints.size(), 99);
    // Variable numbers are 0-based, so the 99th variable is number 98.
    QCOMPARE(rig.state.markPoints.last().variable, qint16(98));

    Rig late(PlotType::Scatter, 1, 2);
    late.set(0, 0, 50);
    late.set(0, 1, 50);
    late.select({1});
    late.work.variableCounter = 99;
    late.build();
    QVERIFY(late.state.markPoints.isEmpty());
    QCOMPARE(late.work.variableCounter, 99);
}

// Drop lines fall to the variable's own axes: Y2 variables to the X maximum.
void XYPlotBuilderTest::dropLines()
{
    Rig rig(PlotType::DoubleY, 1, 3);
    rig.set(0, 0, 50);
    rig.set(0, 1, 25);
    rig.set(0, 2, 25);
    // The Y drop runs horizontally to the variable's Y axis, the X drop vertically to the X axis.
    // Variable 0 gets the Y drop alone, variable 1 gets both.
    rig.settings.variables[0].yDropStyle = 0;
    rig.settings.variables[1].yDropStyle = 0;
    rig.settings.variables[1].xDropStyle = 0;
    rig.select({1, 2}, {2});
    rig.build();
    // Double Y narrows the frame to 95 %: 3800 wide, 38 units per X unit.
    QCOMPARE(rig.commands(false), (QStringList{"begin", "M 3100,4200", "L 1200,4200", "end",   // var 0, Y drop
                                               "begin", "M 3100,4200", "L 3100,5200", "end",   // var 1, X drop
                                               "begin", "M 3100,4200", "L 5000,4200", "end"}));
}

// A straight fit on linear axes records its two ends; on a log axis, or
// another kind of fit, every computed point.
void XYPlotBuilderTest::fittedCurves()
{
    struct Case
    {
        int kind;
        bool logY;
        int lineTos;
    };
    // A straight fit stays straight on linear axes, so one line between its ends is enough. On a
    // log axis the same data bends, and all 100 points are needed: one move and 99 lines.
    for (const Case &c : {Case{0, false, 1}, Case{0, true, 99}, Case{5, false, 99}}) {
        Rig rig(PlotType::Scatter, 1, 2);
        rig.set(0, 0, 50);
        rig.set(0, 1, 50);
        // The curve runs from (1, 2) to (50.5, 26.75). Its X ends map to 1200 + 40 = 1240 and 1200
        // + 50.5 * 40 = 3220, the values checked below.
        ColumnCurveFit fit(c.kind);
        for (int i = 0; i < 100; ++i) {
            fit.resultX << 1 + i * 0.5;
            fit.resultY << 2 + i * 0.25;
        }
        // The fit is attached to the Y column. Scatter draws no connecting line of its own, so the
        // commands read back belong to the curve.
        rig.data->worksheet()->column(1)->curveFits.append(fit);
        if (c.logY) {
            rig.settings.axes.yAxis.position.scaleType = 1;
            rig.work.extents.y.minimum = 1;
        }
        rig.select({1});
        rig.build();
        const QStringList cmds = rig.commands();
        QVERIFY(!cmds.isEmpty());
        QVERIFY(cmds.first().startsWith("M 1240,"));
        QCOMPARE(int(cmds.size()) - 1, c.lineTos);
        QCOMPARE(cmds.last(), c.logY ? QStringLiteral("L 3220,%1").arg(5200 - qRound(std::log10(26.75) * 2000))
                                     : QStringLiteral("L 3220,%1").arg(5200 - qRound(26.75 * 40)));
    }
}

void XYPlotBuilderTest::barMarkers()
{
    // Half-widths from the base and the size code.
    QCOMPARE(barMarkerHalfWidth(100, 4), 1);
    QCOMPARE(barMarkerHalfWidth(100, 7), 2);
    QCOMPARE(barMarkerHalfWidth(100, 10), 3);
    // The size code isn't a plain factor: with base 1000, code 10 gives 30, code 3 gives 6 and
    // code 1 gives 1.
    QCOMPARE(barMarkerHalfWidth(1000, 3), 6);
    QCOMPARE(barMarkerHalfWidth(1000, 1), 1);

    // Marker type 21 on a Scatter plot: bars to the baseline 0, none as
    // mark points; a point below the baseline reaches up to it.
    Rig rig(PlotType::Scatter, 2, 2);
    rig.work.extents.y.minimum = -100;
    rig.set(0, 0, 50);
    rig.set(0, 1, 50);
    rig.set(1, 0, 75);
    rig.set(1, 1, -50);
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerType = 21;
    st.markerSize = 10;   // base 1000: half-width 30
    rig.select({1});
    rig.build();
    QVERIFY(rig.state.markPoints.isEmpty());
    QVector<QVector<QPointF>> polygons;
    const QByteArray &b = rig.state.displayList.bytes();
    // The cursor is bounded by the write position, not by the size of the byte array.
    DisplayCommandCursor c(b.constData(), rig.state.displayList.writePosition());
    while (c.next())
        if (c.opcode() == int(DisplayOp::PaintPoly)) {
            QVector<QPointF> poly;
            for (int i = 0; i < c.pointCount(); ++i)
                poly << DisplayBytes::pointAt(c.points() + i * DisplayPointBytes);
            polygons << poly;
        }
    // Y -100..100 over 4000: 20 units per Y unit; baseline y = 3200.
    QCOMPARE(polygons.size(), 2);
    // The bar stands at x = 1200 + 50 * 40 = 3200, 30 units to either side, and its top is 5200 -
    // 150 * 20 = 2200. The outline is closed by repeating its first point. The extra parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(polygons[0], (QVector<QPointF>{{3170, 2200}, {3230, 2200}, {3230, 3200}, {3170, 3200}, {3170, 2200}}));
    QCOMPARE(polygons[1], (QVector<QPointF>{{4170, 4200}, {4230, 4200}, {4230, 3200}, {4170, 3200}, {4170, 4200}}));

    // Fill pattern 23 draws no bars.
    Rig none(PlotType::Scatter, 1, 2);
    none.set(0, 0, 50);
    none.set(0, 1, 50);
    none.settings.variables[0].style.markerType = 21;
    none.settings.variables[0].style.fillPattern = 23;
    none.select({1});
    none.build();
    // Without bars the variable must not fall back to ordinary mark points either.
    QVERIFY(none.state.markPoints.isEmpty());
    const QByteArray &nb = none.state.displayList.bytes();
    DisplayCommandCursor nc(nb.constData(), none.state.displayList.writePosition());
    while (nc.next())
        QVERIFY(nc.opcode() != int(DisplayOp::PaintPoly) && nc.opcode() != int(DisplayOp::FramePoly));
}

// Three Scatter points land where the mapping says on an 600 x 600 image.
void XYPlotBuilderTest::rasterOfThreeScatterPoints()
{
    Rig rig(PlotType::Scatter, 3, 2);
    const double xs[] = {10, 50, 90}, ys[] = {10, 80, 40};
    for (int r = 0; r < 3; ++r) {
        rig.set(r, 0, xs[r]);
        rig.set(r, 1, ys[r]);
    }
    VariableSettings::Style &st = rig.settings.variables[0].style;
    st.markerType = 1;
    st.markerSize = 12;
    st.lineColor = 7;   // black
    st.fillColor = 7;
    rig.select({1});
    rig.build();
    QCOMPARE(rig.state.markPoints.size(), 3);

    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVector<QColor> palette;
    initColorPalette(palette);
    {
        QPainter p(&image);
        drawPlotMarkPoints(p, PlotMarkerSource(rig.settings, palette, rig.state.markPoints, {}),
                           QRectF(0, 0, 600, 600), 72);
    }
    // Searches a square of 13 x 13 pixels for anything not white, so the test depends on the
    // marker's position and not on its exact shape or edge smoothing.
    const auto inked = [&](int cx, int cy) {
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (image.pixel(cx + dx, cy + dy) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    for (int r = 0; r < 3; ++r) {
        // Internal units / 10 on this page.
        const int px = qRound((1200 + 40 * xs[r]) / 10), py = qRound((5200 - 40 * ys[r]) / 10);
        QVERIFY2(inked(px, py), qPrintable(QStringLiteral("no marker at %1,%2").arg(px).arg(py)));
    }
    // Two spots away from the markers, which are centred on (160, 480), (320, 200) and (480, 360),
    // must stay blank; otherwise a fully painted image would pass too.
    QVERIFY(!inked(300, 100));
    QVERIFY(!inked(100, 500));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included here, after the class.
ZP_CORE_TEST_MAIN(XYPlotBuilderTest)
#include "tst_XYPlotBuilder.moc"
