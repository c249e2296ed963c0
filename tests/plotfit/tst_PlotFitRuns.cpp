/*
 * Runs curve fits over small worksheets built by PlotFitRig and checks the records they leave on
 * the columns. A test fills columns, selects the Y columns, adds fit records, calls recalculate()
 * or the method of one kind, and reads the records back with rig.fit(). Where a test checks for
 * it, a true return goes with a recorded message. A computed record has a non-zero resultsStamp;
 * one whose data can't be fitted is either removed, so that rig.fit() gives null, or kept with a
 * stamp of 0, depending on the cause.
 */
#include "calc/CalcEqnList.h"
#include "calc/Calculator.h"
#include "calc/FormulaServices.h"
#include "data/ColumnCurveFit.h"
#include "data/Worksheet.h"
#include "fit/FitKinds.h"
#include "fit/GeneralFit.h"
#include "fit/RegressionFitRun.h"
#include "plot/PlotLabel.h"
#include "plotfit/PlotFitRuns.h"

#include "support/CoreTestMain.h"
#include "support/PlotFitRig.h"

#include <QtTest>

#include <cmath>

namespace {

// Ascending and without repeats, so it suits the kinds that need ordered x. Used as y as well, it
// gives the line y = x.
const QVector<double> kX{1, 2, 3, 4, 5, 6, 7, 8};

} // namespace

class PlotFitRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void passRunsTheKindsInOrder();
    void generalFitWeightsStayFinite();
    void failingVariableLosesOnlyItsRecord();
    void pointCountIsTheCacheKey();
    void axisCheckRemovesNothing();
    void descendingXReportedOnce();
    void weightedCurveHasOnePointPerX();
    void splineNeedsThreeDistinctX();
    void smoothOfFivePointsIsTheInterpolation();
    void nonFiniteValuesAreLeftOut();
    void gatheringHoldsToTheRowsAcrossBlocks();
    void equationLabels();
    void categoryPlotExtrapolatesOneCategory();
    void lineFromTheColumnsMatchesTheKernel();
};

// Exponential (kind 2) runs before logarithmic (kind 3): its message
// comes first although the logarithmic record sits on the first column.
void PlotFitRunsTest::passRunsTheKindsInOrder()
{
    PlotFitRig rig(PlotType::Scatter);
    // x holds -1 and 0, which have no logarithm, so the logarithmic fit on column 1 must fail.
    rig.fill(0, {-1, 0, 1, 2, 3, 4, 5, 6});
    rig.fill(1, {1, 2, 3, 4, 5, 6, 7, 8});
    // The first y is negative, which rules out the exponential fit on this column but not the
    // linear one.
    rig.fill(2, {-1, 2, 3, 4, 5, 6, 7, 8});
    rig.select({1, 2});
    rig.addFit(1, FitKind::Logarithmic);
    rig.addFit(2, FitKind::Exponential);
    rig.addFit(2, FitKind::Linear);
    QVERIFY(rig.runs().recalculate());
    // 135 comes from the exponential fit and 136 from the logarithmic one, so the order of the
    // messages shows the order of the kinds.
    QCOMPARE(rig.messages(), (QVector<int>{135, 136}));
    QVERIFY(!rig.fit(1, FitKind::Logarithmic));
    QVERIFY(!rig.fit(2, FitKind::Exponential));
    QVERIFY(rig.fit(2, FitKind::Linear));
    // The linear record shares its column with the failed exponential one and is still computed,
    // with the default curve of 100 points.
    QCOMPARE(rig.fit(2, FitKind::Linear)->resultsStamp, 100);
}

// Weights (1/s)^2 are capped at 1e150, which s = 0 gets as well: the fit
// stays finite and follows the points of tiny s.
void PlotFitRunsTest::generalFitWeightsStayFinite()
{
    Calculator calculator;
    CalcEqnList macros;
    // The fit's equation is text, so a calculator and a macro list have to be in place before the
    // run.
    setFormulaServices(&calculator, &macros);
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    // y is 1 + 2x except at x = 3 and x = 6, which are 0.5 too high.
    rig.fill(1, {3, 5, 7.5, 9, 11, 13.5, 15, 17});
    // The two points off the line have s = 1 and so weight 1; all others reach the cap. For s =
    // 1e-200 the plain weight would be 1e400, more than a double holds.
    rig.fill(2, {0, 1e-200, 1, 0, 1e-300, 1, 0, 0});
    rig.select({1});
    GeneralFit entry(QStringLiteral("line"));
    entry.equation = QStringLiteral("m1 + m2*M0; m1 = 1; m2 = 1");
    entry.weightData = true;
    // Slot 0 is the one that FitKind::FirstGeneral refers to.
    rig.library.appendFit(entry, 0);
    rig.addFit(1, FitKind::FirstGeneral);
    // addFit() has just appended the record, so last() is the general fit.
    rig.sheet().columnFitResults(1)->last().weightColumn = 2;
    const bool failed = rig.runs().recalculate();
    // Cleared before the first check: a failing QVERIFY returns at once, and the services would
    // then point at locals that are gone.
    setFormulaServices(nullptr, nullptr);
    QVERIFY(!failed);
    const ColumnCurveFit *fit = rig.fit(1, FitKind::FirstGeneral);
    QVERIFY(fit);
    QCOMPARE(fit->resultsStamp, 100);
    QVERIFY(std::fabs(fit->coefficients.at(0) - 1) < 1e-6);
    QVERIFY(std::fabs(fit->coefficients.at(1) - 2) < 1e-6);
    for (double v : fit->coefficients)
        QVERIFY(std::isfinite(v) && std::fabs(v) < 1e300);
}

void PlotFitRunsTest::failingVariableLosesOnlyItsRecord()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, {1, -2, 3, 4, 5, 6, 7, 8});   // y <= 0: no exponential
    // y = 2^x, so the exponent found must be ln 2, about 0.693.
    rig.fill(2, {2, 4, 8, 16, 32, 64, 128, 256});
    // The 0.5 is far off the curve but positive, so the fit is poor and still computed.
    rig.fill(3, {2, 4, 8, 0.5, 32, 64, 128, 256});
    rig.select({1, 2, 3});
    for (int c : {1, 2, 3})
        rig.addFit(c, FitKind::Exponential);
    rig.addFit(1, FitKind::Linear);
    // An arbitrary setting, there to show that the record itself survives when its neighbour on
    // the column is removed.
    rig.sheet().columnFitResults(1)->last().order = 7;
    rig.runs().recalculate();
    QCOMPARE(rig.messages(), QVector<int>{135});
    QVERIFY(!rig.fit(1, FitKind::Exponential));
    // The good ones are computed, the other kind on the failing column too,
    // with its settings.
    QCOMPARE(rig.fit(2, FitKind::Exponential)->resultsStamp, 100);
    QVERIFY(std::fabs(rig.fit(2, FitKind::Exponential)->coefficients.at(1) - std::log(2.0)) < 1e-12);
    QCOMPARE(rig.fit(3, FitKind::Exponential)->resultsStamp, 100);
    QCOMPARE(rig.fit(1, FitKind::Linear)->resultsStamp, 100);
    QCOMPARE(rig.fit(1, FitKind::Linear)->order, 7);
}

void PlotFitRunsTest::pointCountIsTheCacheKey()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, {3, 1, 4, 1, 5, 9, 2, 6});
    rig.select({1});
    for (int kind : {FitKind::Linear, FitKind::Weighted, FitKind::CubicSpline})
        rig.addFit(1, kind);
    PlotFitRuns runs = rig.runs();
    QVERIFY(!runs.recalculate());
    // A weighted curve has one point for each distinct x, here 8, and is stamped with that number
    // instead of fitPointCount.
    QCOMPARE(rig.fit(1, FitKind::Weighted)->resultsStamp, 8);
    rig.fit(1, FitKind::Weighted)->resultY[0] = 1234;   // a stale value stays
    // runs was made before this change, yet the curves below get 50 points: it reads the rig's
    // settings at each call and keeps no copy.
    rig.settings.fitPointCount = 50;
    QVERIFY(!runs.computeRegressionFits(FitKind::Linear));
    QVERIFY(!runs.computeWeightedFits());
    QVERIFY(!runs.computeCurveFits(FitKind::CubicSpline));
    QCOMPARE(rig.fit(1, FitKind::Linear)->resultX.size(), 50);
    QCOMPARE(rig.fit(1, FitKind::CubicSpline)->resultX.size(), 50);
    // The stamp of 8 still matches the data, so the weighted fit was not run again and the planted
    // value is left in place.
    QCOMPARE(rig.fit(1, FitKind::Weighted)->resultY.at(0), 1234.0);

    // A document's count of 0 or 1 is used as 2.
    for (int count : {0, 1}) {
        rig.settings.fitPointCount = count;
        QVERIFY(!rig.runs().recalculate());
        // The stamp holds the count really used. For a setting of 0 it is 2, and the next round
        // with 1 finds the same 2.
        QCOMPARE(rig.fit(1, FitKind::Linear)->resultsStamp, 2);
        QCOMPARE(rig.fit(1, FitKind::Linear)->resultX.size(), 2);
    }
}

void PlotFitRunsTest::axisCheckRemovesNothing()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, kX);
    rig.select({1});
    rig.addFit(1, FitKind::Linear);
    rig.addFit(1, FitKind::CubicSpline);
    rig.settings.axes.xAxis.position.scaleType = 1;
    // Scale type 1 doesn't go with a minimum of 0. The pass stops with message 108 before a fit is
    // computed, so the records stay with stamp 0, where a fit that fails on its data would lose
    // its record.
    rig.settings.axes.xAxis.limits.minimum = 0;
    QVERIFY(rig.runs().recalculate());
    QCOMPARE(rig.messages(), QVector<int>{108});
    QVERIFY(rig.fit(1, FitKind::Linear));
    QVERIFY(rig.fit(1, FitKind::CubicSpline));
    QCOMPARE(rig.fit(1, FitKind::Linear)->resultsStamp, 0);
}

void PlotFitRunsTest::descendingXReportedOnce()
{
    PlotFitRig rig(PlotType::Scatter);
    // x runs downwards, which Weighted and Smooth can't use. They sit on different columns and
    // both lose their records, yet message 138 appears only once.
    rig.fill(0, {8, 7, 6, 5, 4, 3, 2, 1});
    rig.fill(1, kX);
    rig.fill(2, kX);
    rig.select({1, 2});
    rig.addFit(1, FitKind::Weighted);
    rig.addFit(2, FitKind::Smooth);
    rig.addFit(2, FitKind::Linear);
    QVERIFY(rig.runs().recalculate());
    QCOMPARE(rig.messages(), QVector<int>{138});
    QVERIFY(!rig.fit(1, FitKind::Weighted));
    QVERIFY(!rig.fit(2, FitKind::Smooth));
    // A straight line doesn't depend on the order of x, so it is computed as usual.
    QCOMPARE(rig.fit(2, FitKind::Linear)->resultsStamp, 100);
}

void PlotFitRunsTest::weightedCurveHasOnePointPerX()
{
    PlotFitRig rig(PlotType::Scatter);
    // x = 2 comes twice and x = 4 three times, so eight points give a curve of five.
    rig.fill(0, {1, 2, 2, 3, 4, 4, 4, 5});
    rig.fill(1, {1, 3, 2, 4, 5, 7, 6, 8});
    rig.select({1});
    rig.addFit(1, FitKind::Weighted);
    QVERIFY(!rig.runs().recalculate());
    const ColumnCurveFit *fit = rig.fit(1, FitKind::Weighted);
    QCOMPARE(fit->resultX, (QVector<double>{1, 2, 3, 4, 5}));
    QCOMPARE(fit->resultY.size(), 5);
    QCOMPARE(fit->resultsStamp, 5);
}

void PlotFitRunsTest::splineNeedsThreeDistinctX()
{
    PlotFitRig rig(PlotType::Scatter);
    // Eight points but only two distinct x. The spline is left uncomputed without a message, and
    // its record stays, empty and with stamp 0.
    rig.fill(0, {1, 1, 1, 2, 2, 2, 2, 2});
    rig.fill(1, kX);
    rig.select({1});
    rig.addFit(1, FitKind::CubicSpline);
    QVERIFY(!rig.runs().recalculate());
    QCOMPARE(rig.fit(1, FitKind::CubicSpline)->resultsStamp, 0);
    QVERIFY(rig.fit(1, FitKind::CubicSpline)->resultX.isEmpty());
}

void PlotFitRunsTest::smoothOfFivePointsIsTheInterpolation()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, {3, 1, 4, 1, 5, 9, 2, 6});
    rig.select({1});
    rig.addFit(1, FitKind::Smooth);
    rig.addFit(1, FitKind::Interpolate);
    // Five points on the curve, not in the data: both kinds still work from all eight cells, and
    // with this count their curves must agree.
    rig.settings.fitPointCount = 5;
    QVERIFY(!rig.runs().recalculate());
    const ColumnCurveFit *smooth = rig.fit(1, FitKind::Smooth);
    const ColumnCurveFit *interpolate = rig.fit(1, FitKind::Interpolate);
    QCOMPARE(smooth->resultX, interpolate->resultX);
    QCOMPARE(smooth->resultX.size(), 5);
    for (int i = 0; i < 5; ++i)
        QVERIFY(std::fabs(smooth->resultY.at(i) - interpolate->resultY.at(i)) < 1e-12);
}

// A valid cell holding NaN or an infinity is passed over: it used to make
// every coefficient 1.79e308.
void PlotFitRunsTest::nonFiniteValuesAreLeftOut()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, {3, 5, 7, 9, 11, 13, 15, 17});
    // As a file read raw can leave them: the cells stay valid.
    rig.sheet().column(1)->setValueRaw(2, std::nan(""));
    // Rows 2 and 5 now drop out, one for its y and one for its x. The six points left lie exactly
    // on y = 1 + 2x.
    rig.sheet().column(0)->setValueRaw(5, HUGE_VAL);
    rig.select({1});
    rig.addFit(1, FitKind::Linear);
    QVERIFY(!rig.runs().recalculate());
    const ColumnCurveFit *fit = rig.fit(1, FitKind::Linear);
    QVERIFY(std::fabs(fit->coefficients.at(0) - 1) < 1e-12);
    QVERIFY(std::fabs(fit->coefficients.at(1) - 2) < 1e-12);
    // The curve still spans 1 to 8, so the infinite x didn't stretch its range.
    QCOMPARE(fit->resultX.first(), 1.0);
    QCOMPARE(fit->resultX.last(), 8.0);
}

// The rows are read a block at a time: masked and empty cells on both
// sides of a block's edge, and outliers outside the selected rows, must all
// be left out, whichever of the two columns holds them.
void PlotFitRunsTest::gatheringHoldsToTheRowsAcrossBlocks()
{
    const int rows = 5000;
    PlotFitRig rig(PlotType::Scatter, rows);
    for (int r = 0; r < rows; ++r) {
        rig.set(r, 0, r);
        // Rows 0 to 2 and 4101 onwards lie outside the selection set below. Their y of 1e6 would
        // bend the line if even one were read.
        const bool outside = r < 3 || r > 4100;
        rig.set(r, 1, outside ? 1e6 : 2.0 * r + 1);
    }
    // These rows lie on both sides of 2048 and 4096, each with a y that would ruin the fit if its
    // mask were missed.
    for (int r : {2047, 2048, 4095, 4096}) {
        rig.set(r, 1, -1e6);
        rig.sheet().column(1)->setMasked(r);
    }
    // Here y is right and only x is wrong, 1e6 in place of 2046 or 4097, so this tests the
    // validity of the X column as the masks above test that of the Y column.
    for (int r : {2046, 4097}) {
        rig.set(r, 0, 1e6);
        rig.sheet().column(0)->clearHasValue(r);
    }
    rig.select({1});
    rig.selection.entries[0].firstRow = 3;
    // Both ends are included: the curve checked below runs from 3 to 4100.
    rig.selection.entries[0].lastRow = 4100;
    rig.addFit(1, FitKind::Linear);
    QVERIFY(!rig.runs().recalculate());
    const ColumnCurveFit *fit = rig.fit(1, FitKind::Linear);
    QVERIFY(fit);
    QVERIFY(std::fabs(fit->coefficients.at(0) - 1) < 1e-9);
    QVERIFY(std::fabs(fit->coefficients.at(1) - 2) < 1e-12);
    QCOMPARE(fit->resultX.first(), 3.0);
    QCOMPARE(fit->resultX.last(), 4100.0);
}

void PlotFitRunsTest::equationLabels()
{
    PlotFitRig rig(PlotType::Scatter);
    rig.fill(0, kX);
    rig.fill(1, {3, 5, 7, 9, 11, 13, 15, 17});
    rig.fill(2, {1, 2, 3, 4, 5, 6, 7, 8});
    rig.select({1, 2});
    rig.addFit(1, FitKind::Linear);
    rig.addFit(2, FitKind::Linear);
    rig.settings.labelOptions.linkTextColor = true;
    rig.settings.variables[1].style.lineColor = 5;
    QVERIFY(!rig.runs().recalculate());
    const int first = rig.fit(1, FitKind::Linear)->itemId;
    const int second = rig.fit(2, FitKind::Linear)->itemId;
    // itemId is used as an index into the labels, so it must be non-negative before the next lines
    // read them.
    QVERIFY(first >= 0 && second >= 0 && first != second);
    const PlotLabel &a = rig.items.labels[first];
    const PlotLabel &b = rig.items.labels[second];
    // A label refers to its variable by position in the selection, so column 1 is variable 0 and
    // column 2 is variable 1.
    QCOMPARE(a.variable, qint16(0));
    QCOMPARE(b.variable, qint16(1));
    QCOMPARE(a.kind, qint16(PlotLabel::FitEquation));
    QVERIFY(a.text.text().contains(QLatin1String("R")));

    // A second pass refreshes the same labels and clears their stale mark.
    rig.items.labels[first].flags |= PlotLabel::RebuildMark;
    rig.set(0, 1, 4);
    QVERIFY(!rig.runs().recalculate());
    // The record keeps its itemId between passes, so the existing label is refreshed and no second
    // one is added.
    QCOMPARE(rig.fit(1, FitKind::Linear)->itemId, first);
    QVERIFY(!(rig.items.labels[first].flags & PlotLabel::RebuildMark));
}

// Column plot: category i at x = i + 1; extrapolation reaches one past
// the X axis maximum.
void PlotFitRunsTest::categoryPlotExtrapolatesOneCategory()
{
    PlotFitRig rig(PlotType::Column, 4);
    rig.fill(0, {1, 2, 3, 4});
    rig.fill(1, {2, 4, 6, 8});
    rig.select({1});
    rig.addFit(1, FitKind::Linear);
    rig.settings.axes.xAxis.limits.minimum = 0;
    rig.settings.axes.xAxis.limits.maximum = 5;
    rig.settings.setFitOptionExtrapolate(true);
    // Runs one kind through its own method instead of the whole pass.
    QVERIFY(!rig.runs().fitRegressionKind(FitKind::Linear));
    const ColumnCurveFit *fit = rig.fit(1, FitKind::Linear);
    QCOMPARE(fit->resultsStamp, 100);
    QCOMPARE(fit->resultX.first(), 0.0);
    // The range starts at the axis minimum 0 and ends at 5 + 1 = 6, although the last category is
    // at x = 4.
    QCOMPARE(fit->resultX.last(), 6.0);
    QVERIFY(std::fabs(fit->coefficients.at(1) - 2) < 1e-12);
    // The categories are worked out for the run only and aren't written back to the plot's
    // settings.
    QCOMPARE(rig.settings.categories.categoryCount, 0);
}

// The line of a Scatter is summed straight from the columns; it must be the
// kernel's own result on the gathered points, to the last bit, on dates
// (x near 3.7e9 seconds) with masked, empty and non-finite cells on both
// sides of a block's edge, on a DoubleX plot too.
void PlotFitRunsTest::lineFromTheColumnsMatchesTheKernel()
{
    const int rows = 4500;
    for (int type : {int(PlotType::Scatter), int(PlotType::DoubleX)}) {
        PlotFitRig rig(type, rows);
        // A fixed seed, set anew for each plot type, gives both the same data on every run.
        quint32 seed = 7;
        const auto noise = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^24 lie in [0, 1), so the result is at least -0.5 and
            // just under 0.5. The multiplication wraps, which is well defined for unsigned values.
            return (seed >> 8) / double(1 << 24) - 0.5;
        };
        for (int r = 0; r < rows; ++r) {
            // The noise moves x by 0.0005 at most against a step of 0.013, so x keeps ascending
            // and the first and last points are the ends of the range.
            rig.set(r, 0, 3.7e9 + 0.013 * r + 0.001 * noise());
            rig.set(r, 1, 0.25 * r + noise());
        }
        // Four rows are lost, each in its own way: masked, empty, NaN and infinite, two in either
        // column.
        rig.sheet().column(1)->setMasked(2047);
        rig.sheet().column(0)->clearHasValue(2048);
        rig.sheet().column(1)->setValueRaw(4095, std::nan(""));
        rig.sheet().column(0)->setValueRaw(4096, -HUGE_VAL);
        rig.select({1});
        rig.selection.entries[0].firstRow = 5;
        rig.selection.entries[0].lastRow = 4400;
        rig.addFit(1, FitKind::Linear);
        QVERIFY(!rig.runs().recalculate());
        const ColumnCurveFit *fit = rig.fit(1, FitKind::Linear);
        QVERIFY(fit);

        // Gathers the points the plain way, in row order. The order matters, since sums of doubles
        // can differ in the last bits when the terms are added in another one.
        QVector<QPointF> points;
        const Worksheet &sheet = rig.sheet();
        for (int r = 5; r <= 4400; ++r) {
            if (!sheet.column(0)->isValidValue(r) || !sheet.column(1)->isValidValue(r))
                continue;
            const QPointF p(sheet.column(0)->value(r), sheet.column(1)->value(r));
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                points.append(p);
        }
        // Rows 5 to 4400 are 4396, less the four spoilt ones. This also makes sure that the
        // comparison isn't made on too few points.
        QCOMPARE(points.size(), 4396 - 4);
        ColumnCurveFit expected(FitKind::Linear);
        RegressionFitRequest request;
        // The default number of curve points, as the run above uses it; another count would give a
        // resultX of a different length.
        request.curvePointCount = 100;
        request.curveStart = points.first().x();
        request.curveEnd = points.last().x();
        // Taken from the rig's own settings, so both calculations run with the same option.
        request.flags.setFlag(RegressionFitFlag::ShowRSquared, rig.settings.fitOptionShowsRSquared());
        QCOMPARE(runRegressionFit(expected, points, request), RegressionFitStatus::Computed);
        // Compared with == and no tolerance, as even a difference in the last bit counts as a
        // failure here.
        QVERIFY(fit->coefficients == expected.coefficients);
        QVERIFY(fit->resultX == expected.resultX);
        QVERIFY(fit->resultY == expected.resultY);
    }
}

ZP_CORE_TEST_MAIN(PlotFitRunsTest)
#include "tst_PlotFitRuns.moc"
