/*
 * Checks how axis limits, major steps and histogram bins are worked out from the data and the plot
 * settings. The tests that go through the driver build a Rig, change its settings, gather extents
 * from its selection (or write them by hand) and then call scale(). The driver changes the
 * settings in place, so results are read back from them, from the work object and from the message
 * numbers that the prompt service recorded. scale() returns true when scaling was refused and
 * false when it went through. The selection has to be set before extents() runs, because the
 * extents are computed from it.
 */
#include "core/WindowBase.h"
#include "axes/AxisAutoScale.h"
#include "axes/AxisScalingDriver.h"
#include "axes/HistogramBinRange.h"
#include "axes/PlotRebuildWork.h"
#include "data/AbstractDataColumn.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotSettings.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/Fixtures.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Empty lines are dropped, so a newline at the end of the file adds no row. Fields are cut at
// every single space; two spaces in a row would give an empty field and shift those after it.
QList<QByteArrayList> fixtureRows(const QString &name)
{
    QList<QByteArrayList> rows;
    for (const QByteArray &line : fixtureBytes(QStringLiteral("axes"), name).split('\n')) {
        if (!line.isEmpty())
            rows.append(line.split(' '));
    }
    return rows;
}

// The lookup compares doubles for exact equality, so the text in the fixture has to parse to the
// very value the caller passes. This includes computed arguments such as 1 - 1e-4.
double normalLimit(double p)
{
    for (const QByteArrayList &row : fixtureRows(QStringLiteral("normal_limits.txt")))
        if (row[0].toDouble() == p)
            return row[1].toDouble();
    qFatal("no quantile of %g in the fixture", p);
    // qFatal() ends the program, so this return only completes the function for the compiler.
    return 0;
}

// Statistics routines that report a number of plotted variables.
class CountingRoutines : public PlotExtentsRoutines
{
public:
    // Reports the count set by the test, whatever was selected. That lets a test tell whether the
    // number of slots comes from here or from the number of columns.
    void computeBoxStatistics(const PlotSettings &, const PlotDataSelection &, PlotRebuildWork &work) override
    {
        work.variableCounter = variables;
    }
    // Keeps the X range as it stands at the moment of the call. Comparing it with the final axis
    // limits shows that the limits were settled before the data was binned.
    void binHistogramData(PlotSettings &, const PlotDataSelection &, PlotRebuildWork &work) override
    {
        ++binnings;
        binnedRange = {work.extents.x.minimum, work.extents.x.maximum};
        // Acts as if the fullest bin held nine values; the Y axis must then reach at least 9.
        work.extents.y.maximum = 9;
    }
    int variables = 0;
    int binnings = 0;
    QPair<double, double> binnedRange;
};

// A data window of a text column (0), numbers 0..9 (1) and their squares
// minus 4 (2), registered with a shell, and a plot of one entry.
struct Rig
{
    explicit Rig(int type) : data(3, 10), settings(type)
    {
        // A selection entry names its window by id, so the window is registered under the same id
        // that select() uses.
        shell.add(WindowKind::Data, data->windowId(), data.window);
        (void)data->worksheet()->changeColumnTypeRaw(0, AbstractDataColumn::TextType, false);
        for (int r = 0; r < 10; ++r) {
            data->worksheet()->setCellText(r, 0, QStringLiteral("t%1").arg(r));
            data->worksheet()->setCellValue(r, 1, r);
            // Runs from -4 at row 0 through 0 at row 2 to 77 at row 9. Tests that need negative
            // values or a wide range use this column.
            data->worksheet()->setCellValue(r, 2, r * r - 4);
        }
        // Drops anything recorded during the set-up, so that messages() reports what the test
        // itself caused.
        RecordingPromptService::installed()->clear();
    }
    // Columns of one entry; X is the first.
    void select(const QVector<int> &columns)
    {
        // A second call replaces the entry instead of adding another. The same column may be
        // listed twice, as in {1, 1}, which plots the numbers against themselves.
        selection.clearAll();
        PlotDataSelectionEntry entry(data->windowId());
        for (int c : columns)
            entry.appendColumn(c);
        // The row index is inclusive: 9 is the last of the ten rows.
        entry.lastRow = 9;
        selection.entries.append(entry);
    }
    // Passes on the driver's result: true means that the scaling stopped. The settings are handed
    // over to be changed, so a test reads the new limits from them afterwards.
    bool scale(PlotRebuildWork &work, int mode = 2)
    {
        return scaleAxesForPlot(settings, selection, work, mode, false, routines);
    }
    // A fresh rebuild's extents from the selection over all ten rows.
    PlotRebuildWork extents(int extentsMode)
    {
        PlotRebuildWork work(selection.count());
        // The row counts are an input of the gathering below, so they have to be filled in first.
        for (int c = 0; c < 3; ++c)
            work.rowCounts[0][c] = 10;
        AxisAutoScale::gatherAxisExtents(selection, work.rowCounts, extentsMode, work.extents, false);
        return work;
    }
    QVector<int> messages() const { return RecordingPromptService::installed()->numbers(); }

    // Members are built in this order and destroyed in reverse, so the shell exists before the
    // data window and outlives it.
    FakeAppShell shell;
    DataWindowFixture data;
    PlotSettings settings;
    PlotDataSelection selection;
    CountingRoutines routines;
};

// The tolerance grows with the scale but does not shrink below 1e-9. A span of 100 allows a
// difference of 1e-7, and a span of 0.5 still allows 1e-9.
bool near(double a, double b, double scale)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(scale));
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(PlotSettings &)>)

class tst_AxisScaling : public QObject
{
    Q_OBJECT

private slots:
    void binsMatchTheWalkFromTheOrigin();
    void binsOfAFarOriginOrAnUnusableWidthFinish();
    void histogramBinsBySizeThroughTheDriver_data();
    void histogramBinsBySizeThroughTheDriver();
    void formulaLinkDerivesTheSecondAxis_data();
    void formulaLinkDerivesTheSecondAxis();
    void logAxesThatCannotShowTheDataTurnLinearForGood();
    void breakOutsideTheDataFallsBackToAnUnbrokenAxis();
    void brokenAxisIsScaledInTwoParts();
    void userLimitsInTheWrongOrderStopTheScaling();
    void probabilityAxesSpanNormalQuantiles();
    void probabilityOfPercentsOutsideTheOpenRangeIsRefused();
    void negativeBubbleSizesAreRefused();
    void boxPlotXAxisHasOneSlotPerVariable();
};

void tst_AxisScaling::binsMatchTheWalkFromTheOrigin()
{
    const QList<QByteArrayList> rows = fixtureRows(QStringLiteral("histogram_bins.txt"));
    // Without this check an empty fixture would let the test pass with no row compared.
    QVERIFY(rows.size() >= 10);
    for (const QByteArrayList &row : rows) {
        // Fields 0 to 6 of a row are the arguments of cover(); fields 7 to 10 are the expected
        // start, end, count and width.
        const HistogramBinRange r = HistogramBinRange::cover(row[0].toDouble(), row[1].toDouble(),
                                                             row[2].toDouble(), row[3].toDouble(),
                                                             row[4].toInt() != 0, row[5].toInt(), row[6].toInt());
        // Start and end are compared relative to the whole range, since their rounding error grows
        // with it.
        const double span = row[8].toDouble() - row[7].toDouble();
        // The seven inputs head each failure text, so that the failing row can be found in the
        // fixture.
        const QByteArray what = row.mid(0, 7).join(' ');
        QVERIFY2(near(r.start, row[7].toDouble(), span), what + " start " + QByteArray::number(r.start, 'g', 17));
        QVERIFY2(near(r.end, row[8].toDouble(), span), what + " end " + QByteArray::number(r.end, 'g', 17));
        QVERIFY2(r.count == row[9].toInt(), what + " count " + QByteArray::number(r.count));
        QVERIFY2(near(r.width, row[10].toDouble(), 1), what + " width " + QByteArray::number(r.width, 'g', 17));
        QVERIFY(r.count <= HistogramBinRange::MaxBins);
    }
}

void tst_AxisScaling::binsOfAFarOriginOrAnUnusableWidthFinish()
{
    // A date origin (seconds) far above the data: whole bins counted, not walked.
    HistogramBinRange r = HistogramBinRange::cover(4e9, 1, 3.5, 7.2, false, 0, 0);
    // Counted from 4e9 in steps of 1 the edges fall on whole numbers. The edge below 3.5 is 3 and
    // the one above 7.2 is 8, which makes five bins.
    QCOMPARE(r.start, 3.0);
    QCOMPARE(r.end, 8.0);
    QCOMPARE(r.count, 5);
    // The same data with the origin far below it must give the same bins, so the count has to work
    // in both directions.
    r = HistogramBinRange::cover(-4e9, 1, 3.5, 7.2, false, 0, 0);
    QCOMPARE(r.start, 3.0);
    QCOMPARE(r.count, 5);

    // Dates near 4e9 seconds binned by the second from the origin 0.
    r = HistogramBinRange::cover(0, 1, 4e9 + 0.5, 4e9 + 3.5, false, 0, 0);
    QCOMPARE(r.start, 4e9);
    QCOMPARE(r.end, 4e9 + 4);
    QCOMPARE(r.count, 4);

    // A width below the spacing of doubles at the data: 200 bins over it.
    r = HistogramBinRange::cover(4e9, 1e-9, 4e9 + 3, 4e9 + 7, false, 0, 0);
    // Doubles near 4e9 lie about 4.8e-7 apart, so adding 1e-9 to such a value changes nothing and
    // a walk from edge to edge would not advance. The count is therefore held at the limit, and
    // the bins still have to cover the data.
    QCOMPARE(r.count, HistogramBinRange::MaxBins);
    QVERIFY(r.start <= 4e9 + 3 && r.end >= 4e9 + 7);
    QVERIFY(r.width > 0);

    // A zero or non-finite width counts as 1.
    for (double w : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        r = HistogramBinRange::cover(0, w, 12, 37, false, 0, 0);
        QCOMPARE(r.width, 1.0);
        // With a width of 1 both 12 and 37 lie on bin edges. A value on an edge gets one more bin
        // beyond it, hence 11 and 38.
        QCOMPARE(r.start, 11.0);
        QCOMPARE(r.end, 38.0);
    }
    // No data: bins as for one value at the origin.
    r = HistogramBinRange::cover(2, 5, PlotRebuildWork::Huge, -PlotRebuildWork::Huge, false, 0, 0);
    // The single value 2 lies on an edge, so there is one bin of width 5 on either side: 2 - 5 =
    // -3 and 2 + 5 = 7.
    QCOMPARE(r.start, -3.0);
    QCOMPARE(r.end, 7.0);
    QCOMPARE(r.count, 2);
}

void tst_AxisScaling::histogramBinsBySizeThroughTheDriver_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("dataMin");
    QTest::addColumn<double>("dataMax");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("width");

    // Mode 0 keeps the size the user typed.
    QTest::newRow("12..37 by 5") << 0 << 5.0 << 12.0 << 37.0 << 10.0 << 40.0 << 6 << 5.0;
    // Both ends lie on bin edges, so a bin is added on each side: 5 to 45 by 5 is 8 bins. In the
    // row above, 12 and 37 lie inside bins and 10 to 40 is enough.
    QTest::newRow("10..40 by 5") << 0 << 5.0 << 10.0 << 40.0 << 5.0 << 45.0 << 8 << 5.0;
    QTest::newRow("dates by the second") << 0 << 1.0 << 4e9 + 0.5 << 4e9 + 3.5 << 4e9 << 4e9 + 4 << 4 << 1.0;
    // The size asked for would need 1002 bins from -0.1 to 100.1. The count is cut to 200 while
    // the range stays, so the width becomes 100.2 / 200 = 0.501.
    QTest::newRow("cut to 200") << 0 << 0.1 << 0.0 << 100.0 << -0.1 << 100.1 << 200 << 0.501;
    // Mode 3 keeps a sensible size and replaces one that gives far too many bins.
    QTest::newRow("mode 3 keeps 5") << 3 << 5.0 << 0.0 << 100.0 << -5.0 << 105.0 << 22 << 5.0;
    // Width -1: the step of the automatic scaling of the data.
    QTest::newRow("mode 3 replaces 0.001") << 3 << 0.001 << 0.0 << 100.0 << 0.0 << 0.0 << 0 << -1.0;
}

void tst_AxisScaling::histogramBinsBySizeThroughTheDriver()
{
    QFETCH(int, mode);
    QFETCH(double, size);
    QFETCH(double, dataMin);
    QFETCH(double, dataMax);
    Rig rig(3);
    rig.select({1});
    GeneralPlotOptions &g = rig.settings.generalOptions;
    g.optionWord = GeneralPlotOptions::BinsBySize | GeneralPlotOptions::BinSizeEntered;
    g.binSize = size;
    g.referenceValue = 0;
    // The extents are written by hand instead of gathered, so the data range comes from the test
    // row and not from the worksheet.
    PlotRebuildWork work(1);
    // The binned values arrive on Y.
    work.extents.y.minimum = dataMin;
    work.extents.y.maximum = dataMax;
    QVERIFY(!rig.scale(work, mode));

    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, bins);
    QFETCH(double, width);
    const ALimits &x = rig.settings.axes.xAxis.limits;
    // A negative width marks a row without literal results. The expected size is then the major
    // step that automatic scaling gives a separate axis over the same data.
    if (width < 0) {
        Axis probe;
        probe.limits.anchorAutomatic = false;
        ALimits probeWork;
        probeWork.minimum = dataMin;
        probeWork.maximum = dataMax;
        AxisAutoScale::autoScaleAxis(probe, probeWork);
        QCOMPARE(g.binSize, probe.limits.majorStep);
        // The first edge must lie at least a hundredth of a bin below the data, but not more than
        // about one bin. With bins of 10 from 0, an edge at -10 passes, while 0 (on the data) and
        // -20 (an empty bin) fail.
        QVERIFY(x.minimum <= dataMin - 0.01 * g.binSize && x.minimum > dataMin - 1.01 * g.binSize);
        QVERIFY(x.maximum > dataMax + 0.01 * g.binSize && x.maximum <= dataMax + 1.01 * g.binSize);
        // Rounded because the quotient may fall a hair short of a whole number, which plain
        // truncation would turn into one bin less.
        QCOMPARE(int(g.binsInUse), int(std::round((x.maximum - x.minimum) / g.binSize)));
    } else {
        // For the rows near 4e9 this asks for the exact double, because its neighbours are further
        // away than 1e-9.
        QVERIFY(std::fabs(x.minimum - start) < 1e-9);
        QVERIFY(std::fabs(x.maximum - end) < 1e-9);
        QCOMPARE(int(g.binsInUse), bins);
        QVERIFY(std::fabs(g.binSize - width) < 1e-12);
    }
    QCOMPARE(rig.settings.axes.xAxis.majorTics.step, g.binSize);
    QCOMPARE(rig.routines.binnings, 1);
    // The binning has to see the final limits; otherwise the counts would belong to other bins
    // than the axis shows.
    QCOMPARE(rig.routines.binnedRange.first, rig.settings.axes.xAxis.limits.minimum);
    QCOMPARE(rig.routines.binnedRange.second, rig.settings.axes.xAxis.limits.maximum);
    // The recompute request is used up; Y counts from 0 over the counts.
    QVERIFY(!(g.optionWord & GeneralPlotOptions::BinSizeEntered));
    QCOMPARE(rig.settings.axes.yAxis.limits.minimum, 0.0);
    QVERIFY(rig.settings.axes.yAxis.limits.maximum >= 9);
    QVERIFY(rig.messages().isEmpty());
}

void tst_AxisScaling::formulaLinkDerivesTheSecondAxis_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("y2Min");
    QTest::addColumn<double>("y2Max");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("factor 2") << 2.0 << 0.0 << 20.0 << false;
    // Y runs from 0 to 10, so a factor of -1 maps it to 0 .. -10. The limits are stored in rising
    // order, and the falling direction is expressed by reversing the second axis.
    QTest::newRow("factor -1") << -1.0 << -10.0 << 0.0 << true;
}

void tst_AxisScaling::formulaLinkDerivesTheSecondAxis()
{
    QFETCH(double, factor);
    Rig rig(1);
    rig.select({1, 1});
    AxisOptions &ax = rig.settings.axes;
    ax.yAxis.limits.minimum = 0;
    ax.yAxis.limits.maximum = 10;
    // Fixed limits keep automatic scaling from choosing others, so that the derived numbers are
    // known beforehand.
    ax.yAxis.limits.setMinMaxFixed();
    ax.yLink.linkMode = ALink::CustomTicksAndLabels;
    ax.yLink.linearA = 0;
    ax.yLink.linearB = factor;
    // A marker value: if deriving the limits copied the whole Y axis over this one, the colour
    // would be lost.
    ax.y2Axis.position.axisColor = 7;
    PlotRebuildWork work = rig.extents(2);
    QVERIFY(!rig.scale(work));

    QCOMPARE(ax.yAxis.limits.minimum, 0.0);
    QCOMPARE(ax.yAxis.limits.maximum, 10.0);
    QTEST(ax.y2Axis.limits.minimum, "y2Min");
    QTEST(ax.y2Axis.limits.maximum, "y2Max");
    QVERIFY(ax.y2Axis.limits.isMinMaxFixed());
    // Only the direction relative to the Y axis counts, whichever way that axis runs.
    QTEST(ax.y2Axis.position.reverseDirection != ax.yAxis.position.reverseDirection, "reversed");
    QTEST(work.extents.y2.minimum, "y2Min");
    QTEST(work.extents.y2.maximum, "y2Max");
    // The second axis keeps how it is drawn.
    QCOMPARE(ax.y2Axis.position.axisColor, qint16(7));
}

void tst_AxisScaling::logAxesThatCannotShowTheDataTurnLinearForGood()
{
    Rig rig(1);
    rig.select({0, 1});
    AxisOptions &ax = rig.settings.axes;
    ax.xAxis.position.scaleType = 1;
    ax.yAxis.position.scaleType = 1;
    PlotRebuildWork work = rig.extents(2);
    QVERIFY(!rig.scale(work));
    // Y holds 0; X is text.
    QCOMPARE(rig.messages(), QVector<int>({112, 109}));
    QCOMPARE(ax.xAxis.position.scaleType, qint16(0));
    QCOMPARE(ax.yAxis.position.scaleType, qint16(0));
    // Text positions 1..10 on whole numbers.
    QCOMPARE(ax.xAxis.limits.majorStep, std::round(ax.xAxis.limits.majorStep));

    // Saved with the plot: the settings keep the linear axes, and the next
    // rebuild of them asks nothing.
    QByteArray bytes;
    {
        // The inner block ends the writing stream before the bytes are read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << rig.settings;
    }
    PlotSettings reread;
    QDataStream in(bytes);
    in >> reread;
    QCOMPARE(reread.axes.xAxis.position.scaleType, qint16(0));
    QCOMPARE(reread.axes.yAxis.position.scaleType, qint16(0));
    // The two messages of the first scaling must not be counted against the second.
    RecordingPromptService::installed()->clear();
    // The settings are the ones the first run left behind, while the work object is new, so this
    // is a repeated rebuild of the same plot.
    PlotRebuildWork again = rig.extents(2);
    QVERIFY(!rig.scale(again));
    QVERIFY(rig.messages().isEmpty());
}

void tst_AxisScaling::breakOutsideTheDataFallsBackToAnUnbrokenAxis()
{
    Rig rig(2);
    rig.select({1, 1});
    Axis &y = rig.settings.axes.yAxis;
    y.breakInfo.breakOn = true;
    // The omitted range lies wholly below the data, which runs from 0 to 9, so there is nothing to
    // cut out.
    y.breakInfo.omitFrom = -50;
    y.breakInfo.omitTo = -40;
    PlotRebuildWork work = rig.extents(2);
    QVERIFY(!rig.scale(work));
    QVERIFY(!y.breakInfo.breakOn);

    // A second rig without a break supplies the expected values. Equal limits and an equal step
    // show that the break left no trace in the scaling.
    Rig plain(2);
    plain.select({1, 1});
    PlotRebuildWork plainWork = plain.extents(2);
    QVERIFY(!plain.scale(plainWork));
    QCOMPARE(y.limits.minimum, plain.settings.axes.yAxis.limits.minimum);
    QCOMPARE(y.limits.maximum, plain.settings.axes.yAxis.limits.maximum);
    QCOMPARE(work.extents.y.majorStep, plainWork.extents.y.majorStep);
}

void tst_AxisScaling::brokenAxisIsScaledInTwoParts()
{
    Rig rig(2);
    rig.select({1, 2});   // Y from -4 to 77
    Axis &y = rig.settings.axes.yAxis;
    y.breakInfo.breakOn = true;
    // With 10 to 60 left out, the lower part has to show -4 to 10 and the upper part 60 to 77.
    y.breakInfo.omitFrom = 10;
    y.breakInfo.omitTo = 60;
    y.breakInfo.postBreakMajorTickMode = 1;
    PlotRebuildWork work = rig.extents(2);
    QVERIFY(!rig.scale(work));
    QVERIFY(y.breakInfo.breakOn);
    // The scaling may round outwards, so these are bounds and not exact values. Rounding the lower
    // end by a step meant for the whole range could take it past -20.
    QVERIFY(y.limits.minimum <= -4 && y.limits.minimum > -20);
    QVERIFY(y.limits.maximum >= 77 && y.limits.maximum < 100);
    QCOMPARE(work.extents.y.maximum, y.limits.maximum);
    QVERIFY(y.breakInfo.postBreakMajorStep > 0);
    QVERIFY(y.breakInfo.postBreakMajorCount >= 1);
    // The lower part's step fits 10 units, not 80.
    QVERIFY(y.limits.majorStep < 10);
}

void tst_AxisScaling::userLimitsInTheWrongOrderStopTheScaling()
{
    struct Case
    {
        int type;
        std::function<void(AxisOptions &)> set;
        int message;
    };
    // Both limits are fixed, so the scaling cannot replace the wrong order with limits of its own.
    auto flip = [](Axis &a) {
        a.limits.minimum = 5;
        a.limits.maximum = 1;
        a.limits.setMinMaxFixed();
    };
    const Case cases[] = {
        {1, [&](AxisOptions &a) { flip(a.yAxis); }, 102},
        {1, [&](AxisOptions &a) { flip(a.xAxis); }, 100},
        {7, [&](AxisOptions &a) { flip(a.y2Axis); }, 103},
        {18, [&](AxisOptions &a) { flip(a.x2Axis); }, 101},
    };
    // A new rig for each case starts with no messages. One axis is flipped at a time, so the
    // single number expected names that axis.
    for (const Case &c : cases) {
        Rig rig(c.type);
        rig.select({1, 1});
        c.set(rig.settings.axes);
        PlotRebuildWork work = rig.extents(2);
        QVERIFY(rig.scale(work));
        QCOMPARE(rig.messages(), QVector<int>({c.message}));
    }
}

void tst_AxisScaling::probabilityAxesSpanNormalQuantiles()
{
    struct Case
    {
        int rows;
        double p;
        int intervals;
    };
    // Up to 100 rows here the axis spans the quantiles of 0.0001 and 0.9999 in 14 intervals; with
    // 6000 rows it spans those of 0.00001 and 0.99999 in 16.
    for (const Case &c : {Case{100, 1e-4, 14}, Case{6000, 1e-5, 16}}) {
        Rig rig(5);
        rig.settings.generalOptions.probabilityScale = 1;
        rig.select({1});
        PlotRebuildWork work = rig.extents(1);
        // Changed after the extents were gathered: the worksheet has just ten rows, and only the
        // scaling should see the larger count.
        work.rowCounts[0][1] = c.rows;
        QVERIFY(!rig.scale(work));
        const Axis &x = rig.settings.axes.xAxis;
        QVERIFY(std::fabs(x.limits.minimum - normalLimit(c.p)) < 1e-9);
        QVERIFY(std::fabs(x.limits.maximum - normalLimit(1 - c.p)) < 1e-9);
        QCOMPARE(work.extents.x.minimum, x.limits.minimum);
        QCOMPARE(int(work.extents.x.intervalCount), c.intervals);
        QCOMPARE(x.majorTics.count, c.intervals);
        QVERIFY(rig.messages().isEmpty());
    }
    // A fixed limit beyond what the axis can show is pulled in.
    Rig rig(5);
    rig.settings.generalOptions.probabilityScale = 1;
    rig.select({1});
    Axis &x = rig.settings.axes.xAxis;
    x.limits.minimum = -9;
    x.limits.setMinFixed();
    PlotRebuildWork work = rig.extents(1);
    QVERIFY(!rig.scale(work));
    // The normal quantile of 1e-6 is about -4.75, so the limit of -9 is moved up to it.
    QVERIFY(std::fabs(x.limits.minimum - normalLimit(1e-6)) < 1e-9);
    QCOMPARE(int(work.extents.x.intervalCount), 16);
}

void tst_AxisScaling::probabilityOfPercentsOutsideTheOpenRangeIsRefused()
{
    Rig rig(13);
    rig.select({1, 2});   // X from 0
    PlotRebuildWork work = rig.extents(2);
    // X is taken as a percentage and starts at 0, for which the normal quantile is not finite, so
    // the scaling has to stop.
    QVERIFY(rig.scale(work));
    QCOMPARE(rig.messages(), QVector<int>({115}));
}

void tst_AxisScaling::negativeBubbleSizesAreRefused()
{
    Rig rig(29);
    rig.select({1, 1, 2});
    rig.selection.entries[0].columnFlags[2] = 1;   // column 2 holds sizes, down to -4
    PlotRebuildWork work = rig.extents(3);
    // Confirms the premise first: the sizes were gathered on the second Y axis and do go below
    // zero. Otherwise the refusal could have had another cause.
    QVERIFY(work.extents.y2.minimum < 0);
    QVERIFY(rig.scale(work));
    QCOMPARE(rig.messages(), QVector<int>({113}));
}

void tst_AxisScaling::boxPlotXAxisHasOneSlotPerVariable()
{
    Rig rig(4);
    // Three variables against two selected columns, so the number of slots can only have come from
    // the statistics routines.
    rig.routines.variables = 3;
    rig.select({1, 2});
    rig.settings.axes.xLink.linkMode = ALink::CustomTicksAndLabels;
    PlotRebuildWork work = rig.extents(1);
    QVERIFY(!rig.scale(work));
    const Axis &x = rig.settings.axes.xAxis;
    QCOMPARE(x.limits.minimum, 0.0);
    QCOMPARE(x.limits.maximum, 3.0);
    QCOMPARE(x.majorTics.count, 3);
    QCOMPARE(x.limits.majorStep, 1.0);
    // The custom link set above is replaced, and the second X axis takes the same three slots.
    QCOMPARE(rig.settings.axes.xLink.linkMode, qint16(ALink::TicksAndLabels));
    QCOMPARE(rig.settings.axes.x2Axis.limits.maximum, 3.0);
    // The Y axis still has to cover the data: column 2 runs from -4 to 77 and column 1 lies within
    // that.
    QVERIFY(rig.settings.axes.yAxis.limits.minimum <= -4);
    QVERIFY(rig.settings.axes.yAxis.limits.maximum >= 77);
}

ZP_CORE_TEST_MAIN(tst_AxisScaling)
#include "tst_AxisScaling.moc"
