/*
 * Checks which side of the frame an axis lies on, how far it sits from its edge, how a break
 * splits it and how a drag moves it. Two of the data-driven tests carry callables in their rows: a
 * Setup changes fresh settings before placeAxes runs, and a Predicate is put to plot types 0 to
 * 29. Expected offsets and rectangles follow from the one frame that framedSettings gives, in
 * tenths of a point with y growing downwards, so a change to that page shifts them.
 */
#include "plot/AxisFrame.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTypes.h"

#include <QtTest>

#include <functional>
#include <set>

using namespace AxisFrame;

// Table cells: how a row sets up its settings, and what it asks of them.
struct Setup
{
    // The meta-type system needs a default constructor. A Setup made this way holds no function,
    // and calling it throws std::bad_function_call.
    Setup() = default;
    template <typename F>
    Setup(F f) : apply(f) {}
    void operator()(PlotSettings &s) const { apply(s); }
    std::function<void(PlotSettings &)> apply;
};
struct Predicate
{
    // As with Setup, a default value must not be called. The settings arrive const, so a predicate
    // that needs a flag changed has to copy them first.
    Predicate() = default;
    template <typename F>
    Predicate(F f) : test(f) {}
    bool operator()(const PlotSettings &s) const { return test(s); }
    std::function<bool(const PlotSettings &)> test;
};
// Both declarations must stand at global scope, outside the unnamed namespace below; they let
// addColumn and QFETCH carry the two types.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Predicate)

namespace {

// A 600 x 300 point page, all of it the inner rectangle: internal units are
// ten to a point and the axes frame is (1200, 600) to (5200, 2600).
PlotSettings framedSettings(int plotType)
{
    PlotSettings s(plotType);
    s.dimensions.pageRect = QRectF(0, 0, 600, 300);
    s.dimensions.innerRect = s.dimensions.pageRect;
    s.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
    return s;
}

// Returns a reference into s, so callers write straight through to the settings. An id that
// matches none of the cases gives X2.
Axis &axisOf(PlotSettings &s, int id)
{
    switch (id) {
    case XAxis: return s.axes.xAxis;
    case YAxis: return s.axes.yAxis;
    case Y2Axis: return s.axes.y2Axis;
    default: return s.axes.x2Axis;
    }
}

void setLimits(Axis &a, double lo, double hi, double step = 1)
{
    a.limits.minimum = lo;
    a.limits.maximum = hi;
    a.limits.majorStep = step;
}

// The percentage counts inwards from the axis's own edge: 10 moves Y to the right but Y2 to the
// left, and a negative value moves an axis out of the frame.
void atPercent(Axis &a, double p)
{
    a.position.positionMode = AxisPosition::PercentOfFrame;
    a.position.positionPercent = p;
}

// The value is read on the axis being crossed, so the limits and scale type belong there: on Y for
// X and X2, on X for Y and Y2.
void atValue(Axis &a, double v)
{
    a.position.positionMode = AxisPosition::AtValue;
    a.position.positionValue = v;
}

// The omitted range is in axis values, the gap in points. The position is the percentage along the
// axis where the middle of the gap goes, except that 0 means halfway and not the start.
void breakAt(Axis &a, double from, double to, double gapPoints, double position = 0)
{
    a.breakInfo.breakOn = true;
    a.breakInfo.omitFrom = from;
    a.breakInfo.omitTo = to;
    a.breakInfo.gapWidth = gapPoints;
    a.breakInfo.breakPosition = position;
}

// Starts from fresh settings for each type, so nothing carries over from one to the next. The set
// keeps ascending order, which makes the text from listed comparable.
std::set<int> typesWhere(const Predicate &predicate)
{
    std::set<int> out;
    for (int t = 0; t <= 29; ++t) {
        PlotSettings s(t);
        if (predicate(s))
            out.insert(t);
    }
    return out;
}

// Covers the same range 0 to 29 as typesWhere. The two loops have to change together, or the
// expected lists no longer match.
std::set<int> allTypesBut(const std::set<int> &excluded)
{
    std::set<int> out;
    for (int t = 0; t <= 29; ++t)
        if (!excluded.count(t))
            out.insert(t);
    return out;
}

QString listed(const std::set<int> &types)
{
    QStringList out;
    for (int t : types)
        out << QString::number(t);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs a slot once for each row that its partner with the suffix _data adds; the slots
// without such a partner run once.
class AxisFrameTest : public QObject
{
    Q_OBJECT
private slots:
    void typePredicates_data();
    void typePredicates();
    void sidesFollowTheSwap();
    void placeAxes_data();
    void placeAxes();
    void splitAxisAtBreak_data();
    void splitAxisAtBreak();
    void dragAxis();
    void dragThenPlaceGivesTheSameOffset();
    void uniteAxisLinesTakesMovedAxesAndMarks();
};

void AxisFrameTest::typePredicates_data()
{
    QTest::addColumn<Predicate>("predicate");
    QTest::addColumn<QString>("types");

    // The flag goes into a copy because the settings are const. Types 14, 15, 23 and 27 appear in
    // both rows, so they are swapped whatever the flag says; the ten types left out of the second
    // row never are.
    const auto withFlag = [](bool flag) {
        return [flag](const PlotSettings &in) {
            PlotSettings s = in;
            s.axes.axesSwapped = flag;
            return axesSwapped(s);
        };
    };
    QTest::newRow("swapped without the flag") << Predicate(withFlag(false)) << listed({14, 15, 23, 27});
    QTest::newRow("swapped with the flag")
        << Predicate(withFlag(true)) << listed(allTypesBut({6, 7, 8, 9, 10, 18, 19, 22, 26, 29}));

    const auto breakOn = [](int axis) {
        return [axis](const PlotSettings &in) {
            PlotSettings s = in;
            axisOf(s, axis).breakInfo.breakOn = true;
            return hasAxisBreak(s);
        };
    };
    const std::set<int> xyBreaks = {1, 2, 5, 7, 9, 10, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28};
    // Types 4, 12, 24 and 25 count a break on Y but not one on X.
    std::set<int> yBreaks = xyBreaks;
    yBreaks.insert({4, 12, 24, 25});
    QTest::newRow("X break") << Predicate(breakOn(XAxis)) << listed(xyBreaks);
    QTest::newRow("Y break") << Predicate(breakOn(YAxis)) << listed(yBreaks);
    QTest::newRow("Y2 break") << Predicate(breakOn(Y2Axis)) << listed({7, 19, 22, 23});
    QTest::newRow("X2 break") << Predicate(breakOn(X2Axis)) << listed({18, 19});
    QTest::newRow("no break on") << Predicate([](const PlotSettings &s) { return hasAxisBreak(s); }) << QString();

    const auto dates = [](int axis) {
        return [axis](const PlotSettings &s) { return axisAcceptsDates(s, axis); };
    };
    QTest::newRow("dates on X") << Predicate(dates(XAxis)) << listed(allTypesBut({4, 5, 6, 8, 12, 24, 25}));
    QTest::newRow("dates on X2") << Predicate(dates(X2Axis)) << listed(allTypesBut({4, 5, 6, 8, 12, 24, 25}));
    QTest::newRow("dates on Y") << Predicate(dates(YAxis)) << listed(allTypesBut({3, 8}));
    QTest::newRow("dates on Y2") << Predicate(dates(Y2Axis)) << listed(allTypesBut({3, 8}));
    // Summary display 7 takes type 25 off the list in the plain Y row; the other types must answer
    // as before.
    QTest::newRow("dates on a standard-deviation summary")
        << Predicate([](const PlotSettings &in) {
               PlotSettings s = in;
               s.generalOptions.summaryDisplay = 7;
               return axisAcceptsDates(s, YAxis);
           })
        << listed(allTypesBut({3, 8, 25}));

    const std::set<int> everyAxis = {0, 1, 2, 7, 17, 18, 19, 20, 21, 28, 29};
    std::set<int> yOnly = everyAxis;
    yOnly.insert({4, 5, 8, 10, 12, 13, 14, 22, 23, 24, 25, 26, 27});
    const auto valueScale = [](int axis) {
        return [axis](const PlotSettings &s) { return axisHasValueScale(s, axis); };
    };
    QTest::newRow("value scale on X") << Predicate(valueScale(XAxis)) << listed(everyAxis);
    QTest::newRow("value scale on X2") << Predicate(valueScale(X2Axis)) << listed(everyAxis);
    QTest::newRow("value scale on Y") << Predicate(valueScale(YAxis)) << listed(yOnly);
    QTest::newRow("value scale on Y2") << Predicate(valueScale(Y2Axis)) << listed(yOnly);
}

void AxisFrameTest::typePredicates()
{
    QFETCH(Predicate, predicate);
    QFETCH(QString, types);
    QCOMPARE(listed(typesWhere(predicate)), types);
}

// The checks on s build on each other: it stays swapped from the middle of the test on. Swapping
// turns bottom into left and top into right, and the reverse.
void AxisFrameTest::sidesFollowTheSwap()
{
    PlotSettings s(2);
    QCOMPARE(QVector<int>({axisSide(s, XAxis), axisSide(s, YAxis), axisSide(s, X2Axis), axisSide(s, Y2Axis)}),
             QVector<int>({Bottom, Left, Top, Right}));
    // Id 7, which has no case of its own in axisOf, must count as vertical here.
    QVERIFY(!isAxisVertical(s, XAxis) && isAxisVertical(s, YAxis) && isAxisVertical(s, 7));
    s.axes.axesSwapped = true;
    QCOMPARE(QVector<int>({axisSide(s, XAxis), axisSide(s, YAxis), axisSide(s, X2Axis), axisSide(s, Y2Axis)}),
             QVector<int>({Left, Bottom, Right, Top}));
    QVERIFY(isAxisVertical(s, X2Axis) && !isAxisVertical(s, Y2Axis));

    // A Column plot never turns; a Horizontal Bar plot always does.
    PlotSettings column(10);
    column.axes.axesSwapped = true;
    QCOMPARE(axisSide(column, XAxis), Bottom);
    QCOMPARE(axisSide(PlotSettings(14), XAxis), Left);

    s.generalOptions.probabilityScale = 1;
    QVERIFY(usesNormalProbabilityScale(s) && !usesPercentProbabilityScale(s));
    s.generalOptions.probabilityScale = 2;
    QVERIFY(!usesNormalProbabilityScale(s) && usesPercentProbabilityScale(s));
}

// Offsets are measured from the axis's own edge, so a negative y moves it up and a negative x
// moves it left. Rows with a crossing value also depend on the limits, direction, scale and break
// of the axis being crossed.
void AxisFrameTest::placeAxes_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QPointF>("offset");

    // The frame is 4000 wide (W) and 2000 high (H).
    QTest::newRow("X at 50 %") << 2 << Setup([](PlotSettings &s) { atPercent(s.axes.xAxis, 50); }) << int(XAxis)
                               << QPointF(0, -1000);
    QTest::newRow("X2 at 25 %") << 2 << Setup([](PlotSettings &s) { atPercent(s.axes.x2Axis, 25); })
                                << int(X2Axis) << QPointF(0, 500);
    QTest::newRow("Y at 10 %") << 2 << Setup([](PlotSettings &s) { atPercent(s.axes.yAxis, 10); }) << int(YAxis)
                               << QPointF(400, 0);
    QTest::newRow("Y2 at 10 %") << 2 << Setup([](PlotSettings &s) { atPercent(s.axes.y2Axis, 10); })
                                << int(Y2Axis) << QPointF(-400, 0);
    QTest::newRow("swapped X at 50 %") << 2 << Setup([](PlotSettings &s) {
        s.axes.axesSwapped = true;
        atPercent(s.axes.xAxis, 50);
    }) << int(XAxis) << QPointF(2000, 0);
    QTest::newRow("hidden axis stays on its edge") << 2 << Setup([](PlotSettings &s) {
        atPercent(s.axes.xAxis, 50);
        s.axes.xAxis.setNoAxis();
    }) << int(XAxis) << QPointF();
    // The offset starts at (3, 4), so the row fails if placeAxes merely skips the axis: the old
    // offset has to be cleared.
    QTest::newRow("polar axes never move") << 8 << Setup([](PlotSettings &s) {
        atPercent(s.axes.xAxis, 50);
        s.axes.xAxis.position.offset = QPointF(3, 4);
    }) << int(XAxis) << QPointF();

    QTest::newRow("X crosses Y at 0 of -10..10") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, -10, 10, 5);
        atValue(s.axes.xAxis, 0);
    }) << int(XAxis) << QPointF(0, -1000);
    QTest::newRow("X crosses reversed Y at 0") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, -10, 10, 5);
        s.axes.yAxis.position.reverseDirection = true;
        atValue(s.axes.xAxis, 0);
    }) << int(XAxis) << QPointF(0, -1000);
    // At 0, the midpoint, both directions give the same offset, so it takes this row to show the
    // reversal. With 10 at the bottom, 5 lies (10 - 5) / 20 = 0.25 of the way up, or 500;
    // unreversed it would be 1500.
    QTest::newRow("X crosses reversed Y at 5") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, -10, 10, 5);
        s.axes.yAxis.position.reverseDirection = true;
        atValue(s.axes.xAxis, 5);
    }) << int(XAxis) << QPointF(0, -500);
    // The place goes by logarithms: log 10 / log 100 = 0.5 of the height. A linear scale would
    // give 9 / 99.
    QTest::newRow("X crosses log Y 1..100 at 10") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 1, 100, 1);
        s.axes.yAxis.position.scaleType = 1;
        atValue(s.axes.xAxis, 10);
    }) << int(XAxis) << QPointF(0, -1000);
    QTest::newRow("crossing beyond the top is cut") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 0, 10);
        atValue(s.axes.xAxis, 20);
    }) << int(XAxis) << QPointF(0, -2000);
    QTest::newRow("crossing below the bottom stays on the edge") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 0, 10);
        atValue(s.axes.xAxis, -5);
    }) << int(XAxis) << QPointF(0, 0);
    // This row and the next two give scales that count as unusable: a step of 0, limits with no
    // range to divide by, and a log axis starting at 0, which has no logarithm. The axis must then
    // stay on its edge.
    QTest::newRow("no step, no move") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 0, 10, 0);
        atValue(s.axes.xAxis, 5);
    }) << int(XAxis) << QPointF(0, 0);
    QTest::newRow("equal limits, no move") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 5, 5, 1);
        atValue(s.axes.xAxis, 5);
    }) << int(XAxis) << QPointF(0, 0);
    QTest::newRow("log axis from 0, no move") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 0, 100, 1);
        s.axes.yAxis.position.scaleType = 1;
        atValue(s.axes.xAxis, 10);
    }) << int(XAxis) << QPointF(0, 0);
    QTest::newRow("Y crosses X at 25 of 0..100") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.xAxis, 0, 100, 10);
        atValue(s.axes.yAxis, 25);
    }) << int(YAxis) << QPointF(1000, 0);
    // The value 25 lies 1000 from the left, but Y2 starts on the right edge: 1000 - 4000 = -3000.
    QTest::newRow("Y2 crosses X at 25") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.xAxis, 0, 100, 10);
        atValue(s.axes.y2Axis, 25);
    }) << int(Y2Axis) << QPointF(-3000, 0);
    QTest::newRow("X2 crosses Y at 5 of 0..10") << 2 << Setup([](PlotSettings &s) {
        setLimits(s.axes.yAxis, 0, 10);
        atValue(s.axes.x2Axis, 5);
    }) << int(X2Axis) << QPointF(0, 1000);

    // Y 0..100 broken from 40 to 60 by a 20-point gap: the lower part is
    // 900 long, the upper one starts at 1100.
    const auto brokenY = [](double crossing) {
        return Setup([crossing](PlotSettings &s) {
            setLimits(s.axes.yAxis, 0, 100, 10);
            breakAt(s.axes.yAxis, 40, 60, 20);
            atValue(s.axes.xAxis, crossing);
        });
    };
    // Omitted values go to the nearer edge of the gap. Outside it, both parts have a scale of
    // their own: 20 is half of 0..40 and gives 450, while 80 is half of 60..100 and gives 1100 +
    // 450 = 1550.
    QTest::newRow("inside the gap, nearer its start") << 2 << brokenY(45) << int(XAxis) << QPointF(0, -900);
    QTest::newRow("inside the gap, nearer its end") << 2 << brokenY(55) << int(XAxis) << QPointF(0, -1100);
    QTest::newRow("below the gap") << 2 << brokenY(20) << int(XAxis) << QPointF(0, -450);
    QTest::newRow("above the gap") << 2 << brokenY(80) << int(XAxis) << QPointF(0, -1550);

    // Normal quantiles from Python's statistics.NormalDist: 0 at 50 %,
    // 1.9599639845400536 at 97.5 %.
    const auto probability = [](double crossing) {
        return Setup([crossing](PlotSettings &s) {
            s.generalOptions.probabilityScale = 1;
            // The limits are quantiles but the crossing is a percentage: 97.5 becomes about 1.96,
            // which is 4.96 / 6 of the width, about 3307.
            setLimits(s.axes.xAxis, -3, 3, 1);
            atValue(s.axes.yAxis, crossing);
        });
    };
    QTest::newRow("Y at the 50 % quantile") << 13 << probability(50) << int(YAxis) << QPointF(2000, 0);
    QTest::newRow("Y at the 97.5 % quantile")
        << 13 << probability(97.5) << int(YAxis) << QPointF(4000.0 / 6 * (3 + 1.9599639845400536), 0);
}

void AxisFrameTest::placeAxes()
{
    QFETCH(int, plotType);
    QFETCH(Setup, setup);
    QFETCH(int, axis);
    QFETCH(QPointF, offset);
    PlotSettings s = framedSettings(plotType);
    // The expected offsets rest on this frame, so a wrong one is reported here first. The polar
    // row expects no offset and does not need it.
    if (plotType != PlotType::Polar)
        QCOMPARE(s.axisFrameRect(), QRectF(1200, 600, 4000, 2000));
    setup(s);
    // The qualifier is needed, since the test slot of the same name hides the function inside this
    // class.
    AxisFrame::placeAxes(s);
    const QPointF got = axisOf(s, axis).position.offset;
    // The tolerance is absolute, so rounding noise passes even where a coordinate of 0 is
    // expected.
    QVERIFY2(qAbs(got.x() - offset.x()) < 1e-9 && qAbs(got.y() - offset.y()) < 1e-9,
             qPrintable(QStringLiteral("(%1, %2)").arg(got.x(), 0, 'g', 17).arg(got.y(), 0, 'g', 17)));
}

void AxisFrameTest::splitAxisAtBreak_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("gapPoints");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QRectF>("before");
    QTest::addColumn<QRectF>("after");

    // Frame (1200, 600, 4000 x 2000); ten internal units to a point, so the
    // least gap is 20 and the least part 50.
    QTest::newRow("middle, 20-point gap") << int(XAxis) << 20.0 << 0.0 << false << false
                                          << QRectF(1200, 600, 1900, 2000) << QRectF(3300, 600, 1900, 2000);
    QTest::newRow("1-point gap drawn as 2") << int(XAxis) << 1.0 << 0.0 << false << false
                                            << QRectF(1200, 600, 1990, 2000) << QRectF(3210, 600, 1990, 2000);
    // The gap would be 10000 units, more than the frame. Cut to 95 % of 4000 it is 3800, which
    // leaves 100 for either part.
    QTest::newRow("gap cut to 95 %") << int(XAxis) << 1000.0 << 0.0 << false << false
                                     << QRectF(1200, 600, 100, 2000) << QRectF(5100, 600, 100, 2000);
    // The middle of the gap falls at 40, so the first part would end at 40 - 100 = -60. It is
    // raised to 50, and the gap keeps its 200 units.
    QTest::newRow("near the start: 5-point first part") << int(XAxis) << 20.0 << 1.0 << false << false
                                                        << QRectF(1200, 600, 50, 2000) << QRectF(1450, 600, 3750, 2000);
    // The first part ends 3960 - 100 = 3860 along, at 5060. With the second part held at 50, from
    // 5150, the gap narrows to 90.
    QTest::newRow("near the end: 5-point second part") << int(XAxis) << 20.0 << 99.0 << false << false
                                                       << QRectF(1200, 600, 3860, 2000) << QRectF(5150, 600, 50, 2000);
    // A reversed axis counts from the right: the middle of the gap is 1000 in, so the first part
    // is 900 long and the second gets 2900.
    QTest::newRow("reversed horizontal") << int(XAxis) << 20.0 << 25.0 << true << false
                                         << QRectF(4300, 600, 900, 2000) << QRectF(1200, 600, 2900, 2000);
    QTest::newRow("vertical") << int(YAxis) << 20.0 << 0.0 << false << false << QRectF(1200, 1700, 4000, 900)
                              << QRectF(1200, 600, 4000, 900);
    QTest::newRow("vertical reversed") << int(YAxis) << 20.0 << 0.0 << true << false
                                       << QRectF(1200, 600, 4000, 900) << QRectF(1200, 1700, 4000, 900);
    QTest::newRow("grown") << int(XAxis) << 20.0 << 0.0 << false << true << QRectF(1200, 600, 1901, 2001)
                           << QRectF(3300, 600, 1901, 2001);
}

void AxisFrameTest::splitAxisAtBreak()
{
    QFETCH(int, axis);
    QFETCH(double, gapPoints);
    QFETCH(double, position);
    QFETCH(bool, reversed);
    QFETCH(bool, grow);
    QFETCH(QRectF, before);
    QFETCH(QRectF, after);
    PlotSettings s = framedSettings(2);
    breakAt(axisOf(s, axis), 40, 60, gapPoints, position);
    axisOf(s, axis).position.reverseDirection = reversed;
    QRectF gotBefore;
    QRectF gotAfter;
    AxisFrame::splitAxisAtBreak(s, s.axisFrameRect(), gotBefore, gotAfter, axis, axisSide(s, axis), grow);
    QCOMPARE(gotBefore, before);
    QCOMPARE(gotAfter, after);
}

// Drags are in points, and the stored percentage is of the frame's size across the axis. The steps
// share one settings object, so their order counts.
void AxisFrameTest::dragAxis()
{
    PlotSettings s = framedSettings(2);
    // Sideways along a horizontal X axis: nothing to do.
    QVERIFY(!moveAxisOffset(s, XAxis, QPointF(30, 0)));
    QCOMPARE(s.axes.xAxis.position.positionMode, qint16(AxisPosition::AtCrossingAxis));

    // Up by a quarter of the frame's 200-point height; the sideways part is
    // dropped.
    QVERIFY(moveAxisOffset(s, XAxis, QPointF(7, -50)));
    QCOMPARE(s.axes.xAxis.position.positionMode, qint16(AxisPosition::PercentOfFrame));
    QCOMPARE(s.axes.xAxis.position.positionPercent, 25.0);
    QCOMPARE(s.axes.xAxis.position.offset, QPointF(0, -500));
    // A second drag starts from where the first one left the axis.
    QVERIFY(moveAxisOffset(s, XAxis, QPointF(0, -50)));
    QCOMPARE(s.axes.xAxis.position.positionPercent, 50.0);

    // A Y axis dragged right by a tenth of the 400-point width.
    QVERIFY(moveAxisOffset(s, YAxis, QPointF(40, 12)));
    QCOMPARE(s.axes.yAxis.position.positionPercent, 10.0);
}

void AxisFrameTest::dragThenPlaceGivesTheSameOffset()
{
    // The percentage a drag stores puts the axis back where it was dropped.
    for (bool swapped : {false, true}) {
        for (int axis : {XAxis, YAxis, Y2Axis, X2Axis}) {
            PlotSettings s = framedSettings(2);
            s.axes.axesSwapped = swapped;
            // The drag runs across the axis, since one along it returns false. Moving left takes a
            // left axis out of the frame and a right one into it, and moving down does the same
            // for bottom and top, so both signs of the percentage are tried.
            const QPointF drag = isAxisVertical(s, axis) ? QPointF(-30, 0) : QPointF(0, 20);
            QVERIFY(moveAxisOffset(s, axis, drag));
            const QPointF dropped = axisOf(s, axis).position.offset;
            AxisFrame::placeAxes(s);
            QCOMPARE(axisOf(s, axis).position.offset, dropped);
        }
    }
}

void AxisFrameTest::uniteAxisLinesTakesMovedAxesAndMarks()
{
    PlotSettings s = framedSettings(2);
    QRectF frame = s.axisFrameRect();
    // With the axes on their edges and no break, nothing is added, not even the one-unit margin
    // seen below.
    uniteAxisLines(s, frame, false);
    QCOMPARE(frame, s.axisFrameRect());

    // X2 moved 200 above the frame; Y's break marks 10 points (100) long.
    atPercent(s.axes.x2Axis, -10);
    breakAt(s.axes.yAxis, 40, 60, 20);
    s.axes.yAxis.breakInfo.gapStyle = ABreakInfo::FlatGap;
    s.axes.yAxis.breakInfo.capLength = 10;
    // Has to run before uniteAxisLines, since it turns the -10 % into an offset of 200 units.
    AxisFrame::placeAxes(s);
    frame = s.axisFrameRect();
    uniteAxisLines(s, frame, false);
    // The marks are centred on the Y line, so half of their 100 units sticks out to the left. One
    // more unit is added on all four sides.
    QCOMPARE(frame, QRectF(QPointF(1200 - 50 - 1, 600 - 200 - 1), QPointF(5200 + 1, 2600 + 1)));

    // Hidden, the axis draws no marks.
    s.axes.yAxis.setNoAxis();
    QRectF line(1200, 600, 0, 2000);
    QVERIFY(!extendForBreakMarks(s, line, YAxis, Left, false));
}

// No application object is created. The moc output is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_APPLESS_MAIN(AxisFrameTest)
#include "tst_AxisFrame.moc"
