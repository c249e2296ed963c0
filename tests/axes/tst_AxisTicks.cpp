/*
 * Checks where axis ticks, axis lines and break marks are drawn, by recording them in a display
 * list and reading the list back. A test changes the settings from axisFrameSettings(), record()
 * draws them, and DisplayListTrace returns the lines, which the tests pick out by colour. The
 * expected positions are computed separately from the axis values and the frame rectangle, in
 * internal units. Because colours are the only link between a line and its axis, the parts must
 * keep distinct colour numbers. The last test also plays a list into an image and looks for dark
 * pixels at the expected places.
 */
#include "AxisFrameSettings.h"

#include "core/ColorPalette.h"
#include "axes/AxisLineRecorder.h"
#include "axes/AxisTickValues.h"
#include "axes/AxisTickRecorder.h"
#include "plot/DisplayListPlayer.h"
#include "plot/DisplayListPlotStyle.h"
#include "plot/PlotDisplayList.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DisplayListTrace.h"
#include "support/Fixtures.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

using Values = QVector<double>;

constexpr int LinePlot = PlotType::Line;
// Each number is the colour of one axis's major or minor ticks. If two of them were equal, the
// lines of both parts would be returned together and the comparisons would fail.
constexpr int MajorX = 20, MinorX = 30, MajorY = 21, MajorY2 = 22, MajorX2 = 23;
constexpr int XLine = 10, YLine = 11, Y2Line = 12, X2Line = 13;

// Drawing has to take place between beginRecording() and endRecording(). The ticks come first and
// the axis lines follow only on request, since tests of tick positions do not need them.
PlotDisplayList record(const PlotSettings &s, bool withLines = false)
{
    PlotDisplayList list;
    list.beginRecording(s.dimensions.internalRect());
    AxisTickRecorder::drawAxes(list, s);
    if (withLines)
        AxisLineRecorder::drawAxisLines(list, s);
    list.endRecording();
    return list;
}

// A mark less than 8 units from an end of the axis is placed on that end. On an axis of 4000 units
// 7.9 becomes 0 and 3993 becomes 4000, while 8 and 3992 stay where they are.
double snapped(double p, double L)
{
    return p < 8 ? 0 : (p > L - 8 ? L : p);
}

// Positions along the bottom axis of the lines in a colour.
Values bottomPositions(const DisplayListTrace &t, int color, const QRectF &F)
{
    // A tick on the bottom axis is vertical and has the same x at both ends, so its start point is
    // enough.
    Values out;
    for (const DisplayListTrace::Line &l : t.linesOfColor(color))
        out.append(l.from.x() - F.left());
    // Sorted so that the order in which ticks are drawn does not matter to the comparison.
    std::sort(out.begin(), out.end());
    return out;
}

// Positions up the left axis (from the frame's bottom).
Values leftPositions(const DisplayListTrace &t, int color, const QRectF &F)
{
    // Page coordinates grow downwards, so the distance up the axis is the frame's bottom minus y.
    Values out;
    for (const DisplayListTrace::Line &l : t.linesOfColor(color))
        out.append(F.bottom() - l.from.y());
    std::sort(out.begin(), out.end());
    return out;
}

// Ten digits give six decimals for positions in the thousands, enough to make a difference of the
// default tolerance visible.
QString show(const Values &v)
{
    QStringList parts;
    for (double x : v)
        parts << QString::number(x, 'g', 10);
    return parts.join(QLatin1Char(' '));
}

// A failed QVERIFY2 returns from this function but not from the test that called it, which is why
// the macro below checks for failure and returns again. The sizes are compared first, so the loop
// does not index past the shorter list.
void compareValuesIn(const Values &actual, const Values &expected, double tolerance = 1e-6)
{
    QVERIFY2(actual.size() == expected.size(),
             qPrintable(QStringLiteral("got %1\nwant %2").arg(show(actual), show(expected))));
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) <= tolerance,
                 qPrintable(QStringLiteral("at %1: got %2\nwant %3").arg(i).arg(show(actual), show(expected))));
}

// Stops the test function at the first mismatch.
#define compareValues(...)                                                                                    \
    do {                                                                                                      \
        compareValuesIn(__VA_ARGS__);                                                                         \
        if (QTest::currentTestFailed())                                                                       \
            return;                                                                                           \
    } while (false)

// Lines that do not have exactly two fields are skipped, including the empty one after a final
// newline. A key that is absent reads as 0 through QHash::value().
QHash<QByteArray, double> fixtureTable(const QString &name)
{
    QHash<QByteArray, double> table;
    for (const QByteArray &line : fixtureBytes(QStringLiteral("axes"), name).split('\n')) {
        const QByteArrayList parts = line.split(' ');
        if (parts.size() == 2)
            table.insert(parts[0], parts[1].toDouble());
    }
    return table;
}

// Each value is computed from its index, so rounding errors do not add up. The small allowance
// keeps the last value when it lands just above the end: range(0, 10, 2) gives 0, 2, 4, 6, 8, 10.
// The step must be positive for the loop to end.
Values range(double from, double to, double by)
{
    Values v;
    for (int i = 0; from + i * by <= to + by * 1e-9; ++i)
        v.append(from + i * by);
    return v;
}

} // namespace

class AxisTicksTest : public QObject
{
    Q_OBJECT
private slots:
    void tickPositions_data();
    void tickPositions();
    void ticksPointOutsideAndInside();
    void probabilityTicks_data();
    void probabilityTicks();
    void brokenAxis();
    void brokenLogAxis();
    void breakMarkStyles_data();
    void breakMarkStyles();
    void secondAxesAndEdges();
    void monthlyTicks();
    void polarTicks();
    void polarFrame();
    void degenerateAxes_data();
    void degenerateAxes();
    void renderedFrame_data();
    void renderedFrame();
};

void AxisTicksTest::tickPositions_data()
{
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("origin");
    QTest::addColumn<int>("minorCount");
    QTest::addColumn<double>("workingMinimum");   // 0: not set
    QTest::addColumn<Values>("majors");
    QTest::addColumn<Values>("minors");

    // A minor count of 5 divides a major step into five parts and so gives four marks: 2 / 5 =
    // 0.4, hence 0.4, 0.8, 1.2 and 1.6 after each major tick.
    Values minorsOf5;
    for (double v = 0; v < 10; v += 2)
        for (int j = 1; j < 5; ++j)
            minorsOf5.append(v + 0.4 * j);
    QTest::newRow("linear origin 0, 5 minors") << 0 << 0.0 << 10.0 << 2.0 << 0.0 << 5 << 0.0
                                              << range(0, 10, 2) << minorsOf5;
    // The marks before the first major tick belong to the step that starts at -1. Of its marks
    // -0.6, -0.2, 0.2 and 0.6 the last two lie on the axis. At the other end 9.4 and 9.8 remain
    // and 10.2 is left out.
    Values shifted{0.2, 0.6};
    for (double v = 1; v < 10; v += 2)
        for (int j = 1; j < 5; ++j)
            if (v + 0.4 * j <= 10)
                shifted.append(v + 0.4 * j);
    QTest::newRow("linear origin 1") << 0 << 0.0 << 10.0 << 2.0 << 1.0 << 5 << 0.0 << Values{1, 3, 5, 7, 9}
                                     << shifted;
    // Fifty steps of 2 below 101 is 1, so the majors are the same as with the origin 1.
    QTest::newRow("origin far above the range") << 0 << 0.0 << 10.0 << 2.0 << 101.0 << 0 << 0.0
                                                << Values{1, 3, 5, 7, 9} << Values{};
    QTest::newRow("minor count 0 puts none") << 0 << 0.0 << 10.0 << 2.0 << 0.0 << 0 << 0.0 << range(0, 10, 2)
                                             << Values{};
    // Ticks at 0.01 and 9.99 lie within 8 units of the ends and sit on them.
    QTest::newRow("snapped to the low end") << 0 << 0.0 << 10.0 << 2.0 << 0.01 << 0 << 0.0
                                            << Values{0.01, 2.01, 4.01, 6.01, 8.01} << Values{};
    // Counting down from 9.99 in steps of 2 gives 1.99 as the lowest tick. On an axis of 4000
    // units the highest would be at 3996 and moves to 4000.
    QTest::newRow("snapped to the high end") << 0 << 0.0 << 10.0 << 2.0 << 9.99 << 0 << 0.0
                                             << Values{1.99, 3.99, 5.99, 7.99, 9.99} << Values{};

    // Between powers of ten the minors are the multiples 2 to 9 of the lower one, so 2 .. 9, 20 ..
    // 90 and 200 .. 900, even though the minor count is 0.
    Values decades;
    for (double t : {1.0, 10.0, 100.0})
        for (int a = 2; a <= 9; ++a)
            decades.append(a * t);
    QTest::newRow("log 1 .. 1000") << 1 << 1.0 << 1000.0 << 1.0 << 1.0 << 0 << 0.0 << Values{1, 10, 100, 1000}
                                   << decades;
    // No power of ten lies between 2 and 8, so there are no majors. The minors still come from the
    // decade that starts at the working minimum of 1.
    QTest::newRow("log 2 .. 8: no major, no tenths") << 1 << 2.0 << 8.0 << 1.0 << 1.0 << 0 << 1.0 << Values{}
                                                     << range(2, 8, 1);
    // Not even a whole multiple of 1 falls between 1.5 and 1.9, so the marks are put at tenths
    // instead.
    QTest::newRow("log 1.5 .. 1.9: tenths") << 1 << 1.5 << 1.9 << 1.0 << 1.0 << 0 << 1.0 << Values{}
                                            << Values{1.5, 1.6, 1.7, 1.8, 1.9};
    // Each power of two is multiplied by 2 up to 9, and products above 8 are dropped: 1 gives 2 ..
    // 8, 2 gives 4, 6, 8, and 4 gives 8. The repeats are drawn on top of each other, and the list
    // has to keep them because the number of lines is compared too.
    QTest::newRow("log2 1 .. 8") << 3 << 1.0 << 8.0 << 1.0 << 1.0 << 0 << 0.0 << Values{1, 2, 4, 8}
                                 << Values{2, 3, 4, 5, 6, 7, 8, 4, 6, 8, 8};
}

void AxisTicksTest::tickPositions()
{
    QFETCH(int, scaleType);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, origin);
    QFETCH(int, minorCount);
    QFETCH(double, workingMinimum);
    QFETCH(Values, majors);
    QFETCH(Values, minors);

    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &x = s.axes.xAxis;
    x.position.scaleType = qint16(scaleType);
    x.limits.minimum = minimum;
    x.limits.maximum = maximum;
    x.limits.majorStep = step;
    x.limits.anchor = origin;
    x.minorTics.count = minorCount;
    x.minorTics.outsideTicks = true;
    // The working minimum takes effect together with its flag, so both are set, or neither.
    if (workingMinimum != 0) {
        x.limits.workingMinimum = workingMinimum;
        x.limits.flags = ALimits::WorkingMinOverridden;
    }
    const QRectF F = s.axisFrameRect();
    const double L = F.width();
    // Converts a value to its position by the definition of the scale. On a logarithmic axis the
    // base cancels out of the quotient, so one formula serves base 10 and base 2; on 1 .. 1000 the
    // value 10 sits at a third of the length.
    const auto at = [&](double v) {
        const double p = scaleType == 0 ? L * (v - minimum) / (maximum - minimum)
                                        : L * std::log(v / minimum) / std::log(maximum / minimum);
        return snapped(p, L);
    };
    // Sorted like the recorded positions. The order of the test table, which groups the minors by
    // major tick, therefore does not matter.
    const auto expected = [&](const Values &values) {
        Values out;
        for (double v : values)
            out.append(at(v));
        std::sort(out.begin(), out.end());
        return out;
    };
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    compareValues(bottomPositions(t, MajorX, F), expected(majors));
    compareValues(bottomPositions(t, MinorX, F), expected(minors));
}

void AxisTicksTest::ticksPointOutsideAndInside()
{
    PlotSettings s = axisFrameSettings(PlotType::DoubleXY);
    for (Axis *a : {&s.axes.xAxis, &s.axes.yAxis, &s.axes.x2Axis, &s.axes.y2Axis}) {
        a->majorTics.insideTicks = true;
        // With the step of 2 this leaves ticks at 0 and 2, the two ends of the axis.
        a->limits.maximum = 2;   // one tick at each end
    }
    s.axes.majorOutsideTickLength = 6;   // 60 units
    s.axes.majorInsideTickLength = 3;    // 30 units
    const QRectF F = s.axisFrameRect();
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    // Per axis: the ticks' frame end (at the low end of the axis) and the
    // direction away from the frame.
    struct Expect
    {
        int color;
        QPointF base;
        QPointF outward;
    };
    // Y grows downwards on the page, so pointing away from the frame is (0, 1) at the bottom and
    // (0, -1) at the top.
    const Expect expects[] = {{MajorX, F.bottomLeft(), {0, 1}},
                              {MajorY, F.bottomLeft(), {-1, 0}},
                              {MajorX2, F.topLeft(), {0, -1}},
                              {MajorY2, F.bottomRight(), {1, 0}}};
    for (const Expect &e : expects) {
        const QVector<DisplayListTrace::Line> lines = t.linesOfColor(e.color);
        QCOMPARE(lines.size(), 4);   // two ends, outside and inside
        // The first two lines belong to the tick at the low end, the outside part before the
        // inside part. Those of the other end are only counted above.
        QCOMPARE(lines[0].from, e.base);
        QCOMPARE(lines[0].to, e.base + 60 * e.outward);
        QCOMPARE(lines[1].from, e.base);
        // The inside part starts at the same point on the frame and runs the opposite way.
        QCOMPARE(lines[1].to, e.base - 30 * e.outward);
    }
}

void AxisTicksTest::probabilityTicks_data()
{
    QTest::addColumn<int>("intervals");
    QTest::addColumn<QByteArray>("low");
    QTest::addColumn<QByteArray>("high");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The two columns at the end are indexes into the list of percentages in the test. 14
    // intervals have 15 ticks and leave out the outermost percentage on each side; 16 intervals
    // use all 17.
    QTest::newRow("14 intervals: 0.01 .. 99.99") << 14 << QByteArray("p0.0001") << QByteArray("p0.9999") << 1 << 15;
    QTest::newRow("16 intervals: 0.001 .. 99.999") << 16 << QByteArray("p1e-05") << QByteArray("p0.99999") << 0
                                                   << 16;
}

void AxisTicksTest::probabilityTicks()
{
    QFETCH(int, intervals);
    QFETCH(QByteArray, low);
    QFETCH(QByteArray, high);
    QFETCH(int, first);
    QFETCH(int, last);
    // The table holds the ticks' quantiles under their percentages, such as "5", and the limits
    // under "p" and the probability, such as "p0.0001".
    const QHash<QByteArray, double> q = fixtureTable(QStringLiteral("probability_quantiles.txt"));
    // The order is part of the test data: the row's first and last values index this list.
    const QByteArrayList percents{"0.001", "0.01", "0.1", "1", "5", "10", "20", "30", "50",
                                  "70", "80", "90", "95", "99", "99.9", "99.99", "99.999"};

    PlotSettings s = axisFrameSettings(PlotType::XYProbability);
    s.generalOptions.probabilityScale = 1;
    Axis &x = s.axes.xAxis;
    x.limits.minimum = q.value(low);
    x.limits.maximum = q.value(high);
    x.limits.majorStep = 1;
    x.majorTics.count = intervals;
    x.minorTics.outsideTicks = true;   // a probability axis has none
    x.minorTics.count = 5;
    const QRectF F = s.axisFrameRect();
    const double L = F.width();
    Values expected;
    // The ticks are evenly spaced in neither percent nor position. Each is placed by its normal
    // quantile, linearly between the quantiles at the two ends.
    for (int i = first; i <= last; ++i)
        expected.append(snapped(L * (q.value(percents[i]) - x.limits.minimum) / (x.limits.maximum - x.limits.minimum), L));
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    compareValues(bottomPositions(t, MajorX, F), expected);
    QVERIFY(t.linesOfColor(MinorX).isEmpty());
    // A check on the expected values themselves: the outermost percentages must coincide with the
    // axis limits, so a mismatch between list and fixture shows up here.
    QCOMPARE(expected.first(), 0.0);
    QCOMPARE(expected.last(), L);
}

void AxisTicksTest::brokenAxis()
{
    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &y = s.axes.yAxis;
    y.limits.maximum = 100;
    ABreakInfo &b = y.breakInfo;
    b.breakOn = true;
    b.omitFrom = 10;
    b.omitTo = 50;
    b.breakPosition = 0;   // the middle
    b.gapWidth = 10;       // 100 units
    b.capLength = 4;       // 40 units
    b.gapStyle = AxisLineRecorder::StraightMarks;
    b.postBreakScaleType = 0;
    b.postBreakMajorStep = 25;
    b.postBreakMajorCount = 2;
    b.postBreakMinorCount = 1;
    // The frame is 3000 units high, so a gap of 100 in the middle leaves 1450 for each part, and
    // the upper part starts at 1550.
    const QRectF F = s.axisFrameRect();
    const double H = F.height();
    const double lowerLength = H / 2 - 50;   // up to the gap
    const double upperStart = H / 2 + 50;
    const double upperLength = H - upperStart;

    const DisplayListTrace t = DisplayListTrace::of(record(s, true));
    Values expected;
    // Each part has its own scale and its own snapping to its ends. The value 2 lies at 1450 * 2 /
    // 10 = 290, and 75 lies at 1550 + 1450 * 25 / 50 = 2275.
    for (double v : range(0, 10, 2))
        expected.append(snapped(lowerLength * v / 10, lowerLength));
    for (double v : {50.0, 75.0, 100.0})
        expected.append(upperStart + snapped(upperLength * (v - 50) / 50, upperLength));
    compareValues(leftPositions(t, MajorY, F), expected);

    // The left edge: the part below the gap, the two marks, the part above.
    const QVector<DisplayListTrace::Line> edge = t.linesOfColor(YLine);
    QCOMPARE(edge.size(), 4);
    const double gapLow = F.bottom() - lowerLength;
    const double gapHigh = F.bottom() - upperStart;
    QCOMPARE(edge[0].from, F.bottomLeft());
    QCOMPARE(edge[0].to, QPointF(F.left(), gapLow));
    // A straight mark crosses the axis at a right angle and reaches 40 units to each side.
    QCOMPARE(edge[1].from, QPointF(F.left() + 40, gapLow));
    QCOMPARE(edge[1].to, QPointF(F.left() - 40, gapLow));
    QCOMPARE(edge[2].from, QPointF(F.left() + 40, gapHigh));
    QCOMPARE(edge[2].to, QPointF(F.left() - 40, gapHigh));
    QCOMPARE(edge[3].from, QPointF(F.left(), gapHigh));
    QCOMPARE(edge[3].to, F.topLeft());

    // Reversed, the low values hang from the top.
    y.position.reverseDirection = true;
    const DisplayListTrace r = DisplayListTrace::of(record(s, true));
    const QVector<DisplayListTrace::Line> redge = r.linesOfColor(YLine);
    QCOMPARE(redge.size(), 4);
    // Which end a line starts from may change with the direction, so only the higher and the lower
    // end are compared.
    QCOMPARE(std::min(redge[0].from.y(), redge[0].to.y()), F.top());
    QCOMPARE(std::max(redge[0].from.y(), redge[0].to.y()), F.top() + lowerLength);
    // The first mark stays at the low-value side of the gap, now measured down from the top.
    QCOMPARE(redge[1].from.y(), F.top() + lowerLength);
    QCOMPARE(redge[2].from.y(), F.top() + upperStart);
}

void AxisTicksTest::brokenLogAxis()
{
    // Linear 0 .. 10 by 2 below the gap, log10 50 .. 1000 above it: the
    // upper part's decades run from its working minimum 10, so 100 and
    // 1000 are majors and 50 is not.
    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &y = s.axes.yAxis;
    y.limits.maximum = 1000;
    ABreakInfo &b = y.breakInfo;
    b.breakOn = true;
    // The two parts use different scales, so neither formula below can serve for the whole axis.
    b.omitFrom = 10;
    b.omitTo = 50;
    b.gapWidth = 10;
    b.postBreakScaleType = 1;
    b.postBreakMajorStep = 1;
    b.postBreakWorkingMinimum = 10;
    const QRectF F = s.axisFrameRect();
    const double upperStart = F.height() / 2 + 50;
    const double upperLength = F.height() - upperStart;
    Values expected;
    for (double v : range(0, 10, 2))
        expected.append(snapped((F.height() / 2 - 50) * v / 10, F.height() / 2 - 50));
    // Positions in the upper part follow the ratio to 50. For 100 this is log10(2) / log10(20),
    // about 0.231 of 1450, or some 335 units above the start of that part.
    for (double v : {100.0, 1000.0})
        expected.append(upperStart + snapped(upperLength * std::log10(v / 50) / std::log10(1000.0 / 50), upperLength));
    compareValues(leftPositions(DisplayListTrace::of(record(s)), MajorY, F), expected);
}

void AxisTicksTest::breakMarkStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("linesPerMark");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("straight") << 1 << 1;
    QTest::newRow("slanted") << 2 << 1;
    // A wave is made of short straight lines, WaveSteps of them on each side of the axis.
    QTest::newRow("wave") << 3 << 2 * AxisLineRecorder::WaveSteps;
}

void AxisTicksTest::breakMarkStyles()
{
    QFETCH(int, style);
    QFETCH(int, linesPerMark);
    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &x = s.axes.xAxis;
    x.limits.maximum = 100;
    x.breakInfo.breakOn = true;
    x.breakInfo.omitFrom = 10;
    x.breakInfo.omitTo = 50;
    x.breakInfo.gapWidth = 10;
    x.breakInfo.capLength = 4;
    x.breakInfo.gapStyle = qint16(style);
    x.breakInfo.postBreakMajorStep = 25;
    const QRectF F = s.axisFrameRect();
    // The gap is 100 units wide and centred on the edge, so it begins 50 before the middle.
    const double gapLeft = F.left() + F.width() / 2 - 50;

    QVector<DisplayListTrace::Line> edge = DisplayListTrace::of(record(s, true)).linesOfColor(XLine);
    // Two lines are the edge before and after the gap, and each end of the gap adds one mark. With
    // style 0 only the two edge lines remain.
    QCOMPARE(edge.size(), 2 + 2 * linesPerMark);
    // The first mark, at the gap's left end, on the bottom edge.
    const QVector<DisplayListTrace::Line> mark = edge.mid(1, linesPerMark);
    const QPointF at(gapLeft, F.bottom());
    switch (style) {
    case 1:
        // The positive y offset is below the axis on the page, so the mark is drawn from the
        // outside inwards.
        QCOMPARE(mark[0].from, at + QPointF(0, 40));
        QCOMPARE(mark[0].to, at - QPointF(0, 40));
        break;
    case 2:
        // Equal offsets in x and y give a slant of 45 degrees, rising to the right.
        QCOMPARE(mark[0].from, at + QPointF(-40, 40));
        QCOMPARE(mark[0].to, at + QPointF(40, -40));
        break;
    case 3:
        // A wave across the axis through the gap end: from 40 on one side
        // to 40 on the other, never more than a quarter off the axis.
        QCOMPARE(QLineF(mark.first().from, at).length(), 40.0);
        QCOMPARE(QLineF(mark.last().to, at).length(), 40.0);
        // The first half of the lines ends exactly on the axis, at the end of the gap; the second
        // half starts from there.
        QCOMPARE(mark[linesPerMark / 2 - 1].to, at);
        for (const DisplayListTrace::Line &l : mark) {
            QVERIFY(std::fabs(l.to.x() - at.x()) <= 10);
            // The points of the wave are on whole units, although a curve computed freely would
            // not be.
            QCOMPARE(l.to.x(), std::round(l.to.x()));
        }
        break;
    default:
        break;
    }
}

void AxisTicksTest::secondAxesAndEdges()
{
    struct Case
    {
        const char *name;
        int type;
        int yLink;
        int xLink;
        bool y2Ticks;
        bool x2Ticks;
        int rightEdgeColor;
    };
    // The second axes have ticks of their own on the double plots. On a line plot they appear
    // through the link modes, which is why the first two cases differ only in those.
    const Case cases[] = {
        {"Line, links 0: no second ticks, all edges", LinePlot, 0, 0, false, false, Y2Line},
        {"Line, links 1", LinePlot, 1, 1, true, true, Y2Line},
        {"Double Y", PlotType::DoubleY, 0, 0, true, false, Y2Line},
        {"Double XY", PlotType::DoubleXY, 0, 0, true, true, Y2Line},
        {"Double X", PlotType::DoubleX, 0, 0, false, true, Y2Line},
        {"Bubble: right edge is the Y axis", PlotType::Bubble, 0, 0, false, false, YLine},
    };
    for (const Case &c : cases) {
        PlotSettings s = axisFrameSettings(c.type);
        s.axes.yLink.linkMode = qint16(c.yLink);
        s.axes.xLink.linkMode = qint16(c.xLink);
        const QRectF F = s.axisFrameRect();
        const DisplayListTrace t = DisplayListTrace::of(record(s, true));
        // Unequal means correct here: the list must be empty exactly when no ticks are wanted.
        QVERIFY2(t.linesOfColor(MajorY2).isEmpty() != c.y2Ticks, c.name);
        QVERIFY2(t.linesOfColor(MajorX2).isEmpty() != c.x2Ticks, c.name);
        QVERIFY2(!t.linesOfColor(MajorX).isEmpty() && !t.linesOfColor(MajorY).isEmpty(), c.name);
        // Accepts the edge drawn in either direction, as only its two end points matter for the
        // frame.
        const auto hasEdge = [&](int color, QPointF a, QPointF b) {
            for (const DisplayListTrace::Line &l : t.linesOfColor(color))
                if ((l.from == a && l.to == b) || (l.from == b && l.to == a))
                    return true;
            return false;
        };
        QVERIFY2(hasEdge(XLine, F.bottomLeft(), F.bottomRight()), c.name);
        QVERIFY2(hasEdge(YLine, F.bottomLeft(), F.topLeft()), c.name);
        QVERIFY2(hasEdge(X2Line, F.topLeft(), F.topRight()), c.name);
        // The right edge normally has the second Y axis's colour. On a bubble plot it is drawn as
        // part of the Y axis, so the colour comes from the case.
        QVERIFY2(hasEdge(c.rightEdgeColor, F.bottomRight(), F.topRight()), c.name);
    }

    // An axis moved off its edge takes its ticks along; one without an
    // axis draws neither edge nor ticks.
    PlotSettings s = axisFrameSettings(LinePlot);
    s.axes.yAxis.position.offset = QPointF(300, 0);
    s.axes.xAxis.setNoAxis();
    const QRectF F = s.axisFrameRect();
    const DisplayListTrace t = DisplayListTrace::of(record(s, true));
    QVERIFY(t.linesOfColor(XLine).isEmpty());
    QVERIFY(t.linesOfColor(MajorX).isEmpty());
    const QVector<DisplayListTrace::Line> yEdge = t.linesOfColor(YLine);
    // There is no break, so the edge is a single line, moved 300 units to the right with its
    // ticks.
    QCOMPARE(yEdge.size(), 1);
    QCOMPARE(yEdge[0].from.x(), F.left() + 300);
    for (const DisplayListTrace::Line &l : t.linesOfColor(MajorY))
        QCOMPARE(l.from.x(), F.left() + 300);
}

void AxisTicksTest::monthlyTicks()
{
    // Months differ in length, so the expected dates come from a table instead of being computed
    // by adding a fixed step.
    const QHash<QByteArray, double> m = fixtureTable(QStringLiteral("month_starts.txt"));
    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &x = s.axes.xAxis;
    x.limits.minimum = m.value("min");        // 2021-01-10 12:00
    x.limits.maximum = m.value("max");        // 2021-12-20
    x.limits.anchor = m.value("2021-01-01");
    x.limits.majorStep = 1;
    x.limits.stepUnit = ALimits::Months;
    x.minorTics.outsideTicks = true;
    // Two parts to a month put one minor tick halfway between the starts of two neighbouring
    // months.
    x.minorTics.count = 2;
    const QRectF F = s.axisFrameRect();
    const double L = F.width();
    const double span = x.limits.maximum - x.limits.minimum;
    Values majors;
    Values minors;
    for (int month = 1; month <= 12; ++month) {
        const double start = m.value(QStringLiteral("2021-%1-01").arg(month, 2, 10, QLatin1Char('0')).toLatin1());
        // December ends at a date of the following year, which the pattern for 2021 cannot
        // produce.
        const double next = m.value(month == 12 ? QByteArray("2022-01-01")
                                                : QStringLiteral("2021-%1-01").arg(month + 1, 2, 10, QLatin1Char('0')).toLatin1());
        // 1 January lies before the axis starts and gets no major tick. The middle of January is
        // noon on the 16th, which is on the axis, so that month does get a minor one.
        if (start >= x.limits.minimum && start <= x.limits.maximum)
            majors.append(snapped(L * (start - x.limits.minimum) / span, L));
        const double middle = (start + next) / 2;
        if (middle >= x.limits.minimum && middle <= x.limits.maximum)
            minors.append(snapped(L * (middle - x.limits.minimum) / span, L));
    }
    QCOMPARE(majors.size(), 11);   // 1 February .. 1 December
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    // Both lists were built in rising order of date, so they need no sorting here.
    compareValues(bottomPositions(t, MajorX, F), majors);
    compareValues(bottomPositions(t, MinorX, F), minors);
}

void AxisTicksTest::polarTicks()
{
    PlotSettings s = axisFrameSettings(PlotType::Polar);
    s.axes.xAxis.limits.maximum = 360;
    s.axes.xAxis.limits.majorStep = 30;
    const QRectF F = s.axisFrameRect();
    QCOMPARE(F.width(), F.height());
    const double R = F.width() / 2;
    // Each radius appears twice, mirrored about the centre. With 10 at the rim, the value 2 lies a
    // fifth of the radius to either side.
    Values fromCentre;
    for (double v : range(2, 10, 2))
        fromCentre << R - R * v / 10 << R + R * v / 10;
    // The centre is added once, although both directions start from it.
    fromCentre << R;
    std::sort(fromCentre.begin(), fromCentre.end());
    fromCentre.first() = 0;   // the rim ends sit on the corners
    fromCentre.last() = 2 * R;

    // Square grid: the radius scale runs both ways from the centre, on
    // the bottom (X slot) and the left (Y slot), in the Y axis's colours.
    DisplayListTrace t = DisplayListTrace::of(record(s));
    Values bottom;
    Values left;
    for (const DisplayListTrace::Line &l : t.linesOfColor(MajorY)) {
        // Ticks on the bottom edge are vertical and those on the left edge horizontal, which tells
        // the two scales apart although they share a colour.
        if (l.from.x() == l.to.x()) {
            QCOMPARE(l.from.y(), F.bottom());
            bottom.append(l.from.x() - F.left());
        } else {
            QCOMPARE(l.from.x(), F.left());
            left.append(F.bottom() - l.from.y());
        }
    }
    std::sort(bottom.begin(), bottom.end());
    std::sort(left.begin(), left.end());
    compareValues(bottom, fromCentre);
    compareValues(left, fromCentre);
    QVERIFY(t.linesOfColor(MajorX).isEmpty());

    // Circular grid: only the Y slot, from the centre up.
    s.generalOptions.polarGridType = 1;
    t = DisplayListTrace::of(record(s));
    Values up;
    for (const DisplayListTrace::Line &l : t.linesOfColor(MajorY)) {
        QCOMPARE(l.from.x(), F.left());
        up.append(F.bottom() - l.from.y());
    }
    // Compared unsorted, so the ticks must also be drawn in order from the centre outwards. The
    // value 10 lies on the rim at 2 * R.
    compareValues(up, Values{R, R + 0.2 * R, R + 0.4 * R, R + 0.6 * R, R + 0.8 * R, 2 * R});
}

void AxisTicksTest::polarFrame()
{
    PlotSettings s = axisFrameSettings(PlotType::Polar);
    const QRectF F = s.axisFrameRect();
    // Keeps lines longer than 100 units, which are edges, and drops short strokes. The order and
    // direction of drawing are kept, and the comparisons below depend on both.
    const auto edges = [&](const DisplayListTrace &t, int color) {
        QVector<QLineF> out;
        for (const DisplayListTrace::Line &l : t.linesOfColor(color))
            if (l.from.x() == l.to.x() ? std::fabs(l.from.y() - l.to.y()) > 100 : std::fabs(l.from.x() - l.to.x()) > 100)
                out.append(QLineF(l.from, l.to));
        return out;
    };
    // Square: the Y axis on the left and bottom, Y2 on the right and top.
    DisplayListTrace t = DisplayListTrace::of(record(s, true));
    QCOMPARE(edges(t, YLine), (QVector<QLineF>{{F.bottomLeft(), F.topLeft()}, {F.bottomLeft(), F.bottomRight()}}));
    QCOMPARE(edges(t, Y2Line), (QVector<QLineF>{{F.bottomRight(), F.topRight()}, {F.topLeft(), F.topRight()}}));
    QVERIFY(t.shapes.isEmpty());

    // Circular: the circle and the upper half of the left edge.
    s.generalOptions.polarGridType = 1;
    t = DisplayListTrace::of(record(s, true));
    // The circle is a single oval filling the frame rectangle, and the left edge is drawn only
    // from the centre upwards, where the radius scale has its ticks.
    QCOMPARE(t.shapes.size(), 1);
    QCOMPARE(t.shapes[0].opcode, int(DisplayOp::FrameOval));
    QCOMPARE(t.shapes[0].rect, F);
    QCOMPARE(edges(t, YLine), (QVector<QLineF>{{QPointF(F.left(), F.center().y()), F.topLeft()}}));
    // The circle depends on the X axis being shown, so without that axis no shape is recorded.
    s.axes.xAxis.setNoAxis();
    QVERIFY(DisplayListTrace::of(record(s, true)).shapes.isEmpty());
}

void AxisTicksTest::degenerateAxes_data()
{
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("minorCount");
    QTest::addColumn<int>("mostMajors");
    // The last number is the most major ticks allowed. A value of 0 means that the axis must have
    // no ticks, minor ones included.
    QTest::newRow("step 0") << 0 << 0.0 << 10.0 << 0.0 << 5 << 0;
    QTest::newRow("negative step") << 0 << 0.0 << 10.0 << -2.0 << 5 << 0;
    QTest::newRow("equal limits") << 0 << 5.0 << 5.0 << 1.0 << 5 << 0;
    // A comparison with NaN is false, so an ordinary test of whether the limits are in the wrong
    // order does not catch it.
    QTest::newRow("not a number") << 0 << qQNaN() << 10.0 << 1.0 << 5 << 0;
    // The logarithm of 0 is not finite, and that of a negative number is not defined, so no
    // position can be computed from such a minimum.
    QTest::newRow("log from 0") << 1 << 0.0 << 100.0 << 1.0 << 5 << 0;
    QTest::newRow("log below 0") << 1 << -10.0 << 100.0 << 1.0 << 5 << 0;
    // A step far too fine for the range, or a huge minor count, stops at
    // a bound instead of hanging.
    QTest::newRow("step far too small") << 0 << 0.0 << 1e6 << 1e-9 << 1 << AxisTickValues::MaxMarks + 1;
    // The range 0 to 10 by 2 still has its six majors. Just the minors, two billion to a step, are
    // held to the limit.
    QTest::newRow("huge minor count") << 0 << 0.0 << 10.0 << 2.0 << 2000000000 << 6;
}

void AxisTicksTest::degenerateAxes()
{
    QFETCH(int, scaleType);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(int, minorCount);
    QFETCH(int, mostMajors);
    PlotSettings s = axisFrameSettings(LinePlot);
    Axis &x = s.axes.xAxis;
    x.position.scaleType = qint16(scaleType);
    x.limits.minimum = minimum;
    x.limits.maximum = maximum;
    x.limits.majorStep = step;
    x.minorTics.count = minorCount;
    x.minorTics.outsideTicks = true;
    const DisplayListTrace t = DisplayListTrace::of(record(s));
    const int majors = t.linesOfColor(MajorX).size();
    // An upper bound and not an exact count: what matters is that drawing ends after a limited
    // number of lines.
    QVERIFY2(majors <= mostMajors, qPrintable(QString::number(majors)));
    if (mostMajors == 0)
        QVERIFY(t.linesOfColor(MinorX).isEmpty());
    QVERIFY(t.linesOfColor(MinorX).size() <= AxisTickValues::MaxMarks);
    // Checks every recorded line, since one position that is not finite could spoil the whole
    // drawing.
    for (const DisplayListTrace::Line &l : t.lines)
        QVERIFY(std::isfinite(l.from.x()) && std::isfinite(l.to.x()));
    // The other axes are drawn as ever.
    QCOMPARE(t.linesOfColor(MajorY).size(), 6);
}

void AxisTicksTest::renderedFrame_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("72 dpi") << 72.0;
    QTest::newRow("300 dpi") << 300.0;
}

void AxisTicksTest::renderedFrame()
{
    QFETCH(double, dpi);
    PlotSettings s = axisFrameSettings(LinePlot);
    // One colour for the lines and major ticks of the four axes, so that a single darkness test
    // finds any of them.
    for (Axis *a : {&s.axes.xAxis, &s.axes.yAxis, &s.axes.x2Axis, &s.axes.y2Axis}) {
        a->position.axisColor = 7;
        a->position.majorTickColor = 7;
    }
    PlotDisplayList list = record(s, true);
    DisplayListPlotStyle style;
    initColorPalette(style.palette);
    const double scale = dpi / 72;   // device pixels per point
    // Rounded up so that the page of 600 by 450 points fits completely; at 300 dpi this is 2500 by
    // 1875 pixels.
    const QSize size(qCeil(600 * scale), qCeil(450 * scale));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter lives in its own block, so painting has ended before the pixels are read. A
        // result of 0 is what a completed playback returns here.
        QCOMPARE(playDisplayList(painter, list, style, QRectF(QPointF(), QSizeF(size)), dpi), 0);
    }
    // The frame (120, 90, 400, 300) in points; 10 internal units a point.
    const auto px = [&](double points) { return int(std::lround(points * scale)); };
    // Ink within a pixel of the place (rasterising may put a line on
    // either side of its rounded device coordinate).
    const auto ink = [&](double xPt, double yPt) {
        // Looks at the nine pixels around the place and accepts any that is darker than mid grey.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(image.pixel(px(xPt) + dx, px(yPt) + dy)) < 128)
                    return true;
        return false;
    };
    // The middle of each side is tested: the frame runs from 120 to 520 across and from 90 to 390
    // down.
    QVERIFY(ink(120, 90 + 150));        // left edge
    QVERIFY(ink(520, 90 + 150));        // right edge
    QVERIFY(ink(120 + 200, 390));       // bottom edge
    QVERIFY(ink(120 + 200, 90));        // top edge
    QVERIFY(!ink(120 + 200, 90 + 150)); // inside
    QVERIFY(!ink(120 - 10, 90 + 150));  // beyond the ticks
    // The outside ticks of the bottom axis at 0, 2, .., 10 (every 80
    // points), 6 points long, and nothing between them.
    for (int i = 0; i <= 5; ++i)
        QVERIFY2(ink(120 + 80 * i, 390 + 4), qPrintable(QString::number(i)));
    // 40 points is half a tick distance, the value 1, where the axis has no tick.
    QVERIFY(!ink(120 + 40, 390 + 4));
    // Directly below the tick at 2, but 9 points down, which is past its end at 6.
    QVERIFY(!ink(120 + 80, 390 + 9));
    // Y ticks point left.
    QVERIFY(ink(120 - 4, 390 - 60));
    // The same height as the tick at 2 but inside the frame, where nothing may be drawn because
    // inside ticks are off.
    QVERIFY(!ink(120 + 4, 390 - 60));
}

ZP_CORE_TEST_MAIN(AxisTicksTest)
#include "tst_AxisTicks.moc"
