#include "core/WindowBase.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotQueries.h"
#include "plot/PlotSettings.h"
#include "plot/PlotTransforms.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Axis bits of a case: which reverse flags are set.
enum Reverse { RevX = 1, RevY = 2, RevX2 = 4, RevY2 = 8 };

// A plot of that type whose axes frame starts at (100, 200) with an X axis
// of 4000 and a Y axis of 3000 internal units.
PlotSettings framed(int plotType, bool swap = false, int reverse = 0)
{
    PlotSettings s(plotType);
    s.plotType = plotType;
    s.dimensions.frameLeft = 100;
    s.dimensions.frameTop = 200;
    s.dimensions.xAxisLength = 4000;
    s.dimensions.yAxisLength = 3000;
    s.axes.axesSwapped = swap;
    s.axes.xAxis.position.reverseDirection = reverse & RevX;
    s.axes.yAxis.position.reverseDirection = reverse & RevY;
    s.axes.x2Axis.position.reverseDirection = reverse & RevX2;
    s.axes.y2Axis.position.reverseDirection = reverse & RevY2;
    return s;
}

} // namespace

class PlotTransformsTest : public QObject
{
    Q_OBJECT
private slots:
    void scaleToAxisUnits_data();
    void scaleToAxisUnits();
    void clamps_data();
    void clamps();
    void snapTinyToZero();
    void transformDataPoint_data();
    void transformDataPoint();
    void xyProbabilityMinimumOnTheFrameEdge();
    void placeAndInverseRoundTrip();
    void inverseCases_data();
    void inverseCases();
    void typeQueries();
    void selectionQueries();
    void dateColumnFormatForAxis();
};

void PlotTransformsTest::scaleToAxisUnits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("scaleType");
    QTest::addColumn<double>("units");
    QTest::newRow("log10 of 0 stands at min / 100") << 0.0 << 10.0 << 1.0 << 1 << -2.0;
    QTest::newRow("log10 of a negative value") << -5.0 << 10.0 << 100.0 << 1 << -200.0;
    QTest::newRow("log10 two decades") << 100.0 << 1.0 << 1e6 << 1 << 2e6;
    QTest::newRow("log10 clamped above") << 100.0 << 1.0 << 1e7 << 1 << 1e7;
    QTest::newRow("log2 of 0 stands at min / 4") << 0.0 << 8.0 << 1.0 << 3 << -2.0;
    QTest::newRow("log2") << 32.0 << 2.0 << 10.0 << 3 << 40.0;
    QTest::newRow("ln of 0 stands at min / e^2") << 0.0 << 3.0 << 1.0 << 2 << -2.0;
    QTest::newRow("log with a minimum of 0") << 5.0 << 0.0 << 1.0 << 1 << 1e7;
    QTest::newRow("log of 0 with a minimum of 0") << 0.0 << 0.0 << 1.0 << 1 << -1e7;
    QTest::newRow("log of 0 with a negative minimum") << 0.0 << -1.0 << 1.0 << 2 << -2.0;
    QTest::newRow("log with a negative minimum") << 5.0 << -1.0 << 1.0 << 1 << -1e7;
    QTest::newRow("linear NaN") << NaN << 0.0 << 1.0 << 0 << -1e7;
    QTest::newRow("log NaN") << NaN << 1.0 << 1.0 << 1 << -1e7;
    QTest::newRow("linear +inf") << Inf << 0.0 << 1.0 << 0 << 1e7;
    QTest::newRow("linear -inf") << -Inf << 0.0 << 1.0 << 0 << -1e7;
    QTest::newRow("2.5 rounds up") << 2.5 << 0.0 << 1.0 << 0 << 3.0;
    QTest::newRow("-2.5 rounds up") << -2.5 << 0.0 << 1.0 << 0 << -2.0;
    QTest::newRow("-2.6 rounds down") << -2.6 << 0.0 << 1.0 << 0 << -3.0;
    QTest::newRow("exactly the upper bound") << 1e7 << 0.0 << 1.0 << 0 << 1e7;
    QTest::newRow("exactly the lower bound") << -1e7 << 0.0 << 1.0 << 0 << -1e7;
    QTest::newRow("unknown type is linear") << 7.0 << 2.0 << 3.0 << 9 << 15.0;
}

void PlotTransformsTest::scaleToAxisUnits()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, factor);
    QFETCH(int, scaleType);
    QFETCH(double, units);
    QCOMPARE(PlotTransforms::scaleToAxisUnits(value, min, factor, scaleType), units);
}

void PlotTransformsTest::clamps_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("wantA");
    QTest::addColumn<double>("wantB");
    QTest::addColumn<bool>("changed");
    QTest::newRow("inside") << 5.0 << -9999999.0 << 5.0 << -9999999.0 << false;
    QTest::newRow("on a bound") << 1e7 << 0.0 << 1e7 << 0.0 << true;
    QTest::newRow("above") << 2e7 << 3.0 << 1e7 << 3.0 << true;
    QTest::newRow("both out") << -5e9 << 5e9 << -1e7 << 1e7 << true;
    QTest::newRow("NaN") << 1.0 << NaN << 1.0 << -1e7 << true;
}

void PlotTransformsTest::clamps()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, wantA);
    QFETCH(double, wantB);
    QFETCH(bool, changed);
    QCOMPARE(clampPlotCoordinate(a), wantA);
    QCOMPARE(clampPlotCoordinate(b), wantB);
    QCOMPARE(clampPointToPlotRange(a, b), changed);
    QCOMPARE(a, wantA);
    QCOMPARE(b, wantB);
}

void PlotTransformsTest::snapTinyToZero()
{
    QCOMPARE(::snapTinyToZero(1e-14, 1.0), 0.0);
    QCOMPARE(::snapTinyToZero(-1e-14, 1.0), 0.0);
    QCOMPARE(::snapTinyToZero(1e-13, 1.0), 1e-13);
    QCOMPARE(::snapTinyToZero(1e-10, 1e4), 0.0);
    QCOMPARE(::snapTinyToZero(2.0, 1e4), 2.0);
}

void PlotTransformsTest::transformDataPoint_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("reverse");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("outX");
    QTest::addColumn<double>("outY");
    QTest::addColumn<bool>("clamped");
    // Data (10, 20) against minima 0 and factors 10: h = 100, k = 200.
    const unsigned none = 0;
    const unsigned x2 = PlotTransforms::AgainstX2;
    const unsigned y2 = PlotTransforms::AgainstY2;
    QTest::newRow("plain") << PlotType::Line << false << 0 << none << 10.0 << 20.0 << 200.0 << 3000.0 << false;
    QTest::newRow("X reversed") << PlotType::Line << false << int(RevX) << none << 10.0 << 20.0 << 4000.0 << 3000.0
                                << false;
    QTest::newRow("Y reversed") << PlotType::Line << false << int(RevY) << none << 10.0 << 20.0 << 200.0 << 400.0
                                << false;
    QTest::newRow("Y reversed, 0 at the top") << PlotType::Line << false << int(RevY) << none << 10.0 << 0.0
                                              << 200.0 << 200.0 << false;
    QTest::newRow("swapped") << PlotType::Scatter << true << 0 << none << 10.0 << 20.0 << 300.0 << 4100.0 << false;
    QTest::newRow("swapped, both reversed") << PlotType::Scatter << true << int(RevX | RevY) << none << 10.0 << 20.0
                                            << 2900.0 << 300.0 << false;
    QTest::newRow("Double Y ignores swap") << PlotType::DoubleY << true << 0 << none << 10.0 << 20.0 << 200.0
                                           << 3000.0 << false;
    QTest::newRow("Double Y against a reversed Y2")
        << PlotType::DoubleY << false << int(RevY2) << y2 << 10.0 << 20.0 << 200.0 << 400.0 << false;
    QTest::newRow("Double Y, Y2 reversed, drawn against Y")
        << PlotType::DoubleY << false << int(RevY2) << none << 10.0 << 20.0 << 200.0 << 3000.0 << false;
    QTest::newRow("Double X against a reversed X2")
        << PlotType::DoubleX << false << int(RevX2) << x2 << 10.0 << 20.0 << 4000.0 << 3000.0 << false;
    QTest::newRow("Line reads only X and Y directions")
        << PlotType::Line << false << int(RevX2 | RevY2) << (x2 | y2) << 10.0 << 20.0 << 200.0 << 3000.0 << false;
    QTest::newRow("X beyond the limit") << PlotType::Line << false << 0 << none << 2e6 << 20.0 << 100.0 + 1e7
                                        << 3000.0 << true;
    QTest::newRow("Y below the limit") << PlotType::Line << false << 0 << none << 10.0 << -5e6 << 200.0
                                       << 200.0 + 3000.0 + 1e7 << true;
    QTest::newRow("NaN X") << PlotType::Line << false << 0 << none << NaN << 20.0 << 100.0 - 1e7 << 3000.0 << true;
    QTest::newRow("both out") << PlotType::Line << false << 0 << none << -Inf << Inf << 100.0 - 1e7
                              << 200.0 + 3000.0 - 1e7 << true;
    QTest::newRow("halves round up") << PlotType::Line << false << 0 << none << 0.25 << -0.25 << 103.0
                                     << 3202.0 << false;
}

void PlotTransformsTest::transformDataPoint()
{
    QFETCH(int, plotType);
    QFETCH(bool, swap);
    QFETCH(int, reverse);
    QFETCH(unsigned, flags);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, outX);
    QFETCH(double, outY);
    QFETCH(bool, clamped);
    const PlotSettings s = framed(plotType, swap, reverse);
    double ox = 0, oy = 0;
    QCOMPARE(PlotTransforms::transformDataPoint(s, ox, oy, x, y, 0, 10, 0, 10, flags), clamped);
    QCOMPARE(ox, outX);
    QCOMPARE(oy, outY);
    QVERIFY(std::isfinite(ox) && std::isfinite(oy));
}

void PlotTransformsTest::xyProbabilityMinimumOnTheFrameEdge()
{
    PlotSettings s = framed(PlotType::XYProbability);
    s.generalOptions.probabilityScale = 1;
    double ox = 0, oy = 0;
    // The axis minimum (a percentage) falls on the frame's left edge.
    PlotTransforms::transformDataPoint(s, ox, oy, 10, 0, 10, 1000, 0, 1, 0);
    QCOMPARE(ox, 100.0);
    // Standard normal quantiles: z(0.9) = -z(0.1) = 1.2815515655446004.
    PlotTransforms::transformDataPoint(s, ox, oy, 90, 0, 10, 1000, 0, 1, 0);
    QCOMPARE(ox, 100.0 + std::floor(2 * 1.2815515655446004 * 1000 + 0.5));
    // z(0.975) = 1.959963984540054, measured from the median.
    PlotTransforms::transformDataPoint(s, ox, oy, 97.5, 0, 50, 1000, 0, 1, 0);
    QCOMPARE(ox, 100.0 + 1960);
    // 0 % is off the scale: clamped, never NaN.
    QVERIFY(PlotTransforms::transformDataPoint(s, ox, oy, 0, 0, 10, 1000, 0, 1, 0));
    QCOMPARE(ox, 100.0 - 1e7);
    // A linear probability scale measures plain distances.
    s.generalOptions.probabilityScale = 0;
    PlotTransforms::transformDataPoint(s, ox, oy, 90, 0, 10, 10, 0, 1, 0);
    QCOMPARE(ox, 900.0);
    // Other types use the X scale type, X2's with its flag.
    s = framed(PlotType::Line);
    s.axes.x2Axis.position.scaleType = 1;
    PlotTransforms::transformDataPoint(s, ox, oy, 100, 0, 1, 1000, 0, 1, PlotTransforms::AgainstX2);
    QCOMPARE(ox, 2100.0);
    PlotTransforms::transformDataPoint(s, ox, oy, 100, 0, 1, 1000, 0, 1, 0);
    QCOMPARE(ox, 100.0 + 99000);
}

void PlotTransformsTest::placeAndInverseRoundTrip()
{
    const int types[] = {PlotType::Line, PlotType::Scatter, PlotType::DoubleY, PlotType::DoubleX,
                         PlotType::DoubleXY, 14};
    const QPointF values[] = {{0, 0}, {1234, 567}, {4000, 3000}, {-50, 3100}};
    for (int type : types) {
        for (bool swap : {false, true}) {
            for (int reverse = 0; reverse < 16; ++reverse) {
                for (unsigned flags : {0u, 0x100u, 0x2u, 0x102u}) {
                    const PlotSettings s = framed(type, swap || type == 14, reverse);
                    const bool useX2 = flags & 0x100;
                    const bool useY2 = flags & 0x2;
                    for (const QPointF &v : values) {
                        double ox = 0, oy = 0;
                        PlotTransforms::transformDataPoint(s, ox, oy, v.x(), v.y(), 0, 1, 0, 1, flags);
                        QPointF p(ox, oy);
                        double y = 0;
                        PlotTransforms::frameToRelative(s, p, y, useX2, useY2);
                        const QString where = QString("type %1 swap %2 reverse %3 flags %4")
                                                  .arg(type).arg(swap).arg(reverse).arg(flags);
                        QVERIFY2(p.x() == v.x() && y == v.y(), qPrintable(where));
                        QCOMPARE(p.y(), y);
                    }
                    if (!plotTypeIsDoubleAxis(type)) {
                        // placeInFrame is the forward placement of
                        // frame-relative values.
                        double x = 1234, y = 567, ox = 0, oy = 0;
                        PlotTransforms::transformDataPoint(s, ox, oy, x, y, 0, 1, 0, 1, 0);
                        PlotTransforms::placeInFrame(s, x, y);
                        QCOMPARE(x, ox);
                        QCOMPARE(y, oy);
                    }
                }
            }
        }
    }
}

void PlotTransformsTest::inverseCases_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<QPointF>("frame");
    QTest::addColumn<QPointF>("relative");
    QTest::newRow("pie unchanged") << PlotType::Pie << true << QPointF(321, 654) << QPointF(321, 654);
    QTest::newRow("polar unchanged") << PlotType::Polar << false << QPointF(-1, 2) << QPointF(-1, 2);
    QTest::newRow("plain") << PlotType::Line << false << QPointF(200, 3000) << QPointF(100, 200);
    // The inverse takes a horizontal bar plot as swapped, flag or not.
    QTest::newRow("horizontal bar") << 14 << false << QPointF(300, 4100) << QPointF(100, 200);
    QTest::newRow("Double Y ignores swap") << PlotType::DoubleY << true << QPointF(200, 3000) << QPointF(100, 200);
}

void PlotTransformsTest::inverseCases()
{
    QFETCH(int, plotType);
    QFETCH(bool, swap);
    QFETCH(QPointF, frame);
    QFETCH(QPointF, relative);
    const PlotSettings s = framed(plotType, swap);
    double y = -1;
    PlotTransforms::frameToRelative(s, frame, y, false, false);
    QCOMPARE(frame.x(), relative.x());
    QCOMPARE(y, relative.y());
}

void PlotTransformsTest::typeQueries()
{
    const QString takesX = "1,2,6,7,8,9,10,13,14,15,17,18,19,20,21,22,23,26,27,28,29";
    const QString addValues = "3,6,9,10,14,15,22,23,25,26,27";
    const QString errorBars = "1,2,5,7,10,13,14,17,18,19,20,21,22,23,24,25,29";
    QStringList x, v, e;
    for (int t = -1; t <= 31; ++t) {
        if (plotTypeTakesXVariables(t))
            x << QString::number(t);
        if (plotTypeAddsValues(t))
            v << QString::number(t);
        if (plotTypeTakesErrorBars(t))
            e << QString::number(t);
    }
    QCOMPARE(x.join(','), takesX);
    QCOMPARE(v.join(','), addValues);
    QCOMPARE(e.join(','), errorBars);
    QVERIFY(!PlotQueries::takesXVariables(PlotSettings(PlotType::Histogram)));
    QVERIFY(PlotQueries::takesXVariables(PlotSettings(PlotType::Bubble)));
}

void PlotTransformsTest::selectionQueries()
{
    PlotDataSelection selection;
    PlotSettings s(PlotType::Line);
    QVERIFY(!PlotQueries::errorBarsApply(s, selection));
    QVERIFY(!PlotQueries::hasErrorBars(s, selection));

    PlotDataSelectionEntry e(1);
    e.appendColumn(0);
    e.appendColumn(1);
    e.appendColumn(2);
    selection.entries.append(e);
    QVERIFY(PlotQueries::errorBarsApply(s, selection));
    QVERIFY(!PlotQueries::errorBarsApply(PlotSettings(PlotType::Histogram), selection));

    // Two variables: the third error-bar record is not one of them.
    s.errorBars[2].secondOn = true;
    QVERIFY(!PlotQueries::hasErrorBars(s, selection));
    s.errorBars[1].secondOn = true;
    QVERIFY(PlotQueries::hasErrorBars(s, selection));
    // A Box plot has three variables here.
    PlotSettings box(PlotType::Box);
    box.errorBars[2].firstOn = true;
    QVERIFY(PlotQueries::hasErrorBars(box, selection));

    QVERIFY(PlotQueries::overlayMarkersApplies(box, selection));
    QVERIFY(!PlotQueries::overlayMarkersApplies(s, selection));
    selection.entries[0].columnFlags[1] = 1;
    QVERIFY(!PlotQueries::overlayMarkersApplies(box, selection));
}

void PlotTransformsTest::dateColumnFormatForAxis()
{
    FakeAppShell shell;
    DataWindowFixture w(4, 10);
    shell.add(WindowKind::Data, w->windowId(), w.window);
    // Column 0 a date X column, 1 numbers, 2 and 3 dates; 3 shows times.
    w.unrecorded([](DataWindow *d) {
        for (int c : {0, 2, 3})
            QVERIFY(!d->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::TimeType, false));
        d->worksheet()->column(0)->info.dateFormat = 5;
        d->worksheet()->column(2)->info.dateFormat = 7;
        d->worksheet()->column(3)->info.timeFormat = 3;
        d->worksheet()->column(3)->info.setFlags(NumberFormat::UseTimeFormat);
    });

    struct Case
    {
        int plotType;
        QVector<int> columns;
        QVector<int> flags;
        qint32 group;
        int axis;
        bool found;
        short code;
        bool timeCode;
    };
    const Case cases[] = {
        {PlotType::Line, {0, 1, 2}, {}, 0, 1, true, 7, false},
        {PlotType::Line, {0, 1, 2}, {}, 0, 2, false, 0, false},   // the date column belongs to Y
        {PlotType::Line, {0, 1, 2}, {0, 0, 1}, 0, 2, true, 7, false},
        {PlotType::Line, {0, 1, 3}, {}, 0, 1, true, 3, true},
        {PlotType::Line, {0, 1, 2}, {}, 0, 0, true, 5, false},
        {PlotType::Line, {1, 2}, {}, 0, 0, false, 0, false},      // X column of numbers
        {PlotType::Line, {0, 1, 2}, {}, 0, 3, false, 0, false},   // no second X group
        {PlotType::DoubleX, {0, 1}, {}, -1, 3, true, 5, false},
        {PlotType::Line, {9, 1}, {}, 0, 0, true, 3, true},        // 9 reads the last column
        {PlotType::Box, {0, 1}, {}, 0, 1, true, 5, false},        // no X slot in a Box plot
        {PlotType::Box, {0, 1}, {}, 0, 0, false, 0, false},       // its X axis carries no data
        {PlotType::Histogram, {0, 2}, {}, 0, 1, false, 0, false}, // nor its Y axis
        {PlotType::Line, {0, 1, 2}, {}, 0, 7, false, 0, false},
    };
    int row = 0;
    for (const Case &c : cases) {
        PlotDataSelection selection;
        PlotDataSelectionEntry e(w->windowId());
        for (int i = 0; i < c.columns.size(); ++i)
            e.appendColumn(c.columns.at(i), qint16(c.flags.value(i)));
        e.groupWord = c.group;
        selection.entries.append(e);
        PlotSettings s(c.plotType);
        short code = -1;
        bool timeCode = true;
        const bool found = PlotQueries::dateColumnFormatForAxis(s, selection, c.axis, code, timeCode);
        const QByteArray where = QByteArray::number(row++);
        QVERIFY2(found == c.found, where);
        QVERIFY2(code == c.code, where);
        QVERIFY2(timeCode == c.timeCode, where);
    }

    // A missing window answers nothing.
    PlotDataSelection gone;
    gone.appendEntry(w->windowId() + 1000);
    short code = -1;
    bool timeCode = true;
    QVERIFY(!PlotQueries::dateColumnFormatForAxis(PlotSettings(PlotType::Line), gone, 0, code, timeCode));
    QCOMPARE(code, short(0));
    QVERIFY(!timeCode);
}

ZP_CORE_TEST_MAIN(PlotTransformsTest)
#include "tst_PlotTransforms.moc"
