/*
 * Checks how an axis gets its range, major step, interval count and minor tick count from a data
 * extent. Most tests fill an ALimits record, pass it to one scaling, rounding or validation
 * function that changes it in place, and compare the result with a table row or with general
 * rules. The scaling functions return true on failure, and the tests read the messages they raise
 * from a shared recording prompt service that is emptied before each test. Linear and whole-number
 * scaling share one set of table columns and one argument list, so a single loop can also feed
 * both with extreme input.
 */
#include "axes/AxisLimits.h"
#include "axes/IntegerScale.h"
#include "axes/LinearScale.h"
#include "axes/LogScale.h"
#include "axes/MinorTicks.h"
#include "plot/ALimits.h"
#include "support/CoreTestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The finite value that takes the place of infinities and NaN in the results below. It lies just
// under the largest double, so twice this value overflows to infinity.
constexpr double kBig = 1.79e308;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets the four fields the scaling starts from and leaves the rest of the record at its defaults.
// The count is narrowed to 16 bits, so callers must stay within 32767.
ALimits extent(double lo, double hi, int count = 10, double step = 1.0)
{
    ALimits l;
    l.minimum = lo;
    l.maximum = hi;
    l.intervalCount = qint16(count);
    l.majorStep = step;
    return l;
}

bool closeTo(double a, double b, double relative = 1e-12)
{
    // The plain comparison comes first because the difference of two equal infinities is NaN and
    // would fail the second test. An expected 0 has to be met exactly, since the tolerance is
    // relative to the larger size.
    return a == b || std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

QString show(const ALimits &l)
{
    // Seventeen significant digits identify a double uniquely, so a failure message shows
    // differences in the last bit too.
    return QStringLiteral("%1 .. %2 step %3 count %4")
        .arg(l.minimum, 0, 'g', 17)
        .arg(l.maximum, 0, 'g', 17)
        .arg(l.majorStep, 0, 'g', 17)
        .arg(l.intervalCount);
}

bool sameScale(const ALimits &l, double min, double max, double step, int count)
{
    // Range and step may differ by rounding, but the interval count has to match exactly.
    return closeTo(l.minimum, min) && closeTo(l.maximum, max) && closeTo(l.majorStep, step)
        && l.intervalCount == count;
}

// The columns every scaling table shares: the data extent and settings,
// then the expected range, step and interval count.
void scaleColumns()
{
    // linear() and whole() fetch these columns by name and type, so a change here has to be made
    // in both of them, and in the order of the values in every row.
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    // Bit 1 fixes the minimum and bit 2 the maximum; 0x10 keeps the axis from going below zero and
    // 0x80 keeps it above zero. The bits combine: 0x12 is a fixed maximum with a zero floor.
    QTest::addColumn<int>("flags");
    // Mode 0 keeps the interval count, mode 1 chooses the step automatically and mode 2 starts
    // from the given step.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("expectedStep");
    QTest::addColumn<int>("expectedCount");
}

RecordingPromptService *prompts()
{
    return RecordingPromptService::installed();
}

bool allFinite(const ALimits &l)
{
    return std::isfinite(l.minimum) && std::isfinite(l.maximum) && std::isfinite(l.majorStep);
}

} // namespace

class NumericScaleTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so a message from one row
    // cannot be counted in the next.
    void init() { prompts()->clear(); }

    void linear_data();
    void linear();
    void linearFailures();
    void linearInvariants();
    void whole_data();
    void whole();
    void wholeFailures();
    void unusableInputs();
    void logRounding_data();
    void logRounding();
    void validate_data();
    void validate();
    void workingLimits();
    void minorCounts_data();
    void minorCounts();
};

void NumericScaleTest::linear_data()
{
    scaleColumns();
    // Data on a tick get a step of margin: step 1 would need 12 intervals.
    QTest::newRow("automatic 0..10") << 0.0 << 10.0 << 0 << 1 << 10 << 1.0 << -2.0 << 12.0 << 2.0 << 7;
    // Steps 2 and 5 fit 0..10 equally; the later (smaller) step wins.
    QTest::newRow("automatic 0.5..9.5") << 0.5 << 9.5 << 0 << 1 << 10 << 1.0 << 0.0 << 10.0 << 2.0 << 5;
    // A fixed limit need not lie on a tick, and the count is the number of whole steps: (10 - 0.5)
    // / 2 = 4.75 gives 4.
    QTest::newRow("automatic, minimum fixed") << 0.5 << 9.5 << 1 << 1 << 10 << 1.0 << 0.5 << 10.0 << 2.0 << 4;
    QTest::newRow("automatic, maximum fixed") << 0.5 << 9.5 << 2 << 1 << 10 << 1.0 << 0.0 << 9.5 << 2.0 << 4;
    QTest::newRow("automatic, zero floor") << 0.0 << 10.0 << 0x10 << 1 << 10 << 1.0 << 0.0 << 12.0 << 2.0 << 6;
    // The minimum stays at the data value 1 instead of going down to a tick at 0, which the
    // positive floor forbids; 11 / 2 = 5.5 gives 5 whole steps.
    QTest::newRow("automatic, positive floor") << 1.0 << 10.0 << 0x80 << 1 << 10 << 1.0 << 1.0 << 12.0 << 2.0 << 5;
    // A single value is first widened to 3..3.3, as in the fixed row below. One step of margin on
    // each side then gives 2.95..3.35, and 0.4 / 0.05 = 8.
    QTest::newRow("automatic, one value 3") << 3.0 << 3.0 << 0 << 1 << 10 << 1.0 << 2.95 << 3.35 << 0.05 << 8;
    // Zero has no size to take a fraction of, so it is widened to -0.001..0.001; with a step of
    // margin on both sides the span is 0.003, or 6 steps of 0.0005.
    QTest::newRow("automatic, one value 0") << 0.0 << 0.0 << 0 << 1 << 10 << 1.0 << -0.0015 << 0.0015 << 0.0005 << 6;
    // Both limits fixed keep the (widened) range.
    QTest::newRow("fixed 3..3 widens upwards") << 3.0 << 3.0 << 3 << 0 << 3 << 1.0 << 3.0 << 3.3 << 0.1 << 3;
    QTest::newRow("fixed -3..-3 widens downwards") << -3.0 << -3.0 << 3 << 0 << 3 << 1.0 << -3.3 << -3.0 << 0.1 << 3;
    QTest::newRow("fixed 0..0 widens both ways") << 0.0 << 0.0 << 3 << 0 << 2 << 1.0 << -0.001 << 0.001 << 0.001 << 2;
    QTest::newRow("fixed 0..7 automatic") << 0.0 << 7.0 << 3 << 1 << 10 << 1.0 << 0.0 << 7.0 << 1.0 << 7;
    // No decimal step fills 0..0.32 exactly; the finer table's 0.04 does.
    QTest::newRow("fixed 0..0.32 automatic, fine steps") << 0.0 << 0.32 << 3 << 1 << 10 << 1.0 << 0.0 << 0.32 << 0.04 << 8;
    // A step of 0 cannot divide the range, so a tenth of it is used: 7 / 10 = 0.7.
    QTest::newRow("fixed 0..7 by step 0") << 0.0 << 7.0 << 3 << 2 << 4 << 0.0 << 0.0 << 7.0 << 0.7 << 10;
    QTest::newRow("fixed 0..7 by step 2") << 0.0 << 7.0 << 3 << 2 << 4 << 2.0 << 0.0 << 7.0 << 2.0 << 3;
    // The step 0.001 would need 100000 intervals. The count stops at 2000 and the step grows to
    // 100 / 2000 = 0.05.
    QTest::newRow("fixed 0..100 by step 0.001, capped") << 0.0 << 100.0 << 3 << 2 << 4 << 0.001 << 0.0 << 100.0 << 0.05 << 2000;
    // A count of 0 is taken as 1, so the single step spans the whole range.
    QTest::newRow("fixed 0..7 by count 0") << 0.0 << 7.0 << 3 << 0 << 0 << 1.0 << 0.0 << 7.0 << 7.0 << 1;
    // The count is capped at 2000 and the step becomes the final span / 2000.
    QTest::newRow("by step 0.001 over 0..100, capped") << 0.0 << 100.0 << 0 << 2 << 4 << 0.001 << -0.001 << 100.001
                                                       << 100.002 / 2000 << 2000;
    QTest::newRow("by step 2 over 0..10") << 0.0 << 10.0 << 0 << 2 << 4 << 2.0 << -2.0 << 12.0 << 2.0 << 7;
    QTest::newRow("by step, negative step taken as its size") << 0.0 << 10.0 << 0 << 2 << 4 << -2.0 << -2.0 << 12.0
                                                              << 2.0 << 7;
    // The tick below 0 at step 5 is -5, and five steps from there end at 20. The count is kept
    // even though four steps would already enclose the data.
    QTest::newRow("by count 5 over 0..10") << 0.0 << 10.0 << 0 << 0 << 5 << 1.0 << -5.0 << 20.0 << 5.0 << 5;
    QTest::newRow("by count 5, zero floor") << 0.0 << 10.0 << 0x10 << 0 << 5 << 1.0 << 0.0 << 10.0 << 2.0 << 5;
    // Five steps from the zero floor must end on the fixed maximum.
    QTest::newRow("by count 5, maximum fixed, zero floor") << 20.0 << 100.0 << 0x12 << 0 << 5 << 1.0 << 0.0 << 100.0
                                                           << 20.0 << 5;
    // The positive floor starts the axis at the data minimum, so the step is (100 - 20) / 5 = 16
    // and not a round number.
    QTest::newRow("by count 5, maximum fixed, positive floor") << 20.0 << 100.0 << 0x82 << 0 << 5 << 1.0 << 20.0
                                                               << 100.0 << 16.0 << 5;
    // 5000 steps of 0.0005 span 2.5. That span is kept when the count falls to 2000, so the step
    // becomes 0.00125.
    QTest::newRow("by count 5000, capped at 2000") << 0.0 << 1.0 << 0 << 0 << 5000 << 1.0 << -0.0005 << 2.4995
                                                   << 2.5 / 2000 << 2000;
}

void NumericScaleTest::linear()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, flags);
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(double, step);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, expectedStep);
    QFETCH(int, expectedCount);
    ALimits l = extent(lo, hi, count, step);
    // A value other than 0, so that the check further down proves that a successful scaling resets
    // the anchor.
    l.anchor = 4;
    QVERIFY(!autoScaleLinear(l, flags, mode, true));
    QVERIFY2(sameScale(l, min, max, expectedStep, expectedCount), qPrintable(show(l)));
    QCOMPARE(l.anchor, 0.0);
    QCOMPARE(prompts()->count(), 0);

    // The fixed bits may come from the record as well as from the caller.
    ALimits fromRecord = extent(lo, hi, count, step);
    // The two fixed bits move into the record and the floor bits stay with the caller; the outcome
    // has to be the same as for the first call.
    fromRecord.flags = qint16(flags & 3);
    QVERIFY(!autoScaleLinear(fromRecord, flags & ~3, mode, false));
    QVERIFY2(sameScale(fromRecord, min, max, expectedStep, expectedCount), qPrintable(show(fromRecord)));
}

void NumericScaleTest::linearFailures()
{
    ALimits l = extent(5, 4);
    l.anchor = 3;
    QVERIFY(autoScaleLinear(l, 0, 1, false));
    QCOMPARE(prompts()->numbers(), QVector<int>{98});
    QCOMPARE(prompts()->last().text, QStringLiteral("Min greater than Max!"));
    // A refused extent must leave the record as it came in, including the anchor.
    QVERIFY(l.minimum == 5 && l.maximum == 4 && l.majorStep == 1.0 && l.intervalCount == 10 && l.anchor == 3);

    // A one-value range too small to widen fails without a message.
    prompts()->clear();
    // The smallest subnormal: a tenth of it rounds to zero, so adding that leaves the range as
    // narrow as before.
    const double tiny = std::numeric_limits<double>::denorm_min();
    ALimits t = extent(-tiny, -tiny);
    QVERIFY(autoScaleLinear(t, 0, 1, false));
    QCOMPARE(prompts()->count(), 0);

    // Non-finite data become the largest value 1.79e308: infinity..infinity
    // is one value just below the largest double, widened upwards; NaN above a
    // finite maximum is reported.
    ALimits inf = extent(kInf, kInf);
    QVERIFY(!autoScaleLinear(inf, 0, 1, false));
    QVERIFY(allFinite(inf) && inf.minimum <= kBig && inf.maximum >= kBig);
    QCOMPARE(prompts()->count(), 0);
    // NaN becomes 1.79e308, which is greater than 4, so this ends as a reversed extent with
    // message 98.
    ALimits nan = extent(kNaN, 4);
    QVERIFY(autoScaleLinear(nan, 0, 1, false));
    QCOMPARE(prompts()->numbers(), QVector<int>{98});
}

// Random extents over many magnitudes: the data stay inside the axis, the
// automatic step is 1, 2 or 5 times a power of ten, counts stay within the
// cap and every result is finite.
void NumericScaleTest::linearInvariants()
{
    std::mt19937_64 rng(36);
    std::uniform_real_distribution<double> unit(0, 1);
    // Returns a power of ten with a uniformly drawn exponent, so that small and large sizes are
    // equally likely.
    auto magnitude = [&](double lowPower, double highPower) {
        return std::pow(10.0, lowPower + (highPower - lowPower) * unit(rng));
    };
    const int flagChoices[] = {0, 1, 2, 0x10, 0x80, 0x11, 0x82, 3};
    for (int i = 0; i < 10000; ++i) {
        const double lo = (rng() % 10 == 0) ? 0.0 : ((rng() & 1) ? -1 : 1) * magnitude(-6, 6);
        // One extent in twenty has no width, which sends it through the widening of single values.
        const double span = (rng() % 20 == 0) ? 0.0 : magnitude(-8, 8);
        const double hi = lo + span;
        const int flags = flagChoices[rng() % 8];
        const int mode = int(rng() % 3);
        const int count = 1 + int(rng() % 30);
        // The step may be as small as a ten-thousandth of the span, which would need 10000
        // intervals and so reaches the cap of 2000.
        const double step = std::max(span, 1.0) * magnitude(-4, 0.5);
        ALimits l = extent(lo, hi, count, step);
        const QString what = QStringLiteral("data %1 .. %2, flags %3, mode %4, count %5, step %6 -> ")
                                 .arg(lo, 0, 'g', 17)
                                 .arg(hi, 0, 'g', 17)
                                 .arg(flags)
                                 .arg(mode)
                                 .arg(count)
                                 .arg(step, 0, 'g', 17);
        if (autoScaleLinear(l, flags, mode, true))
            QFAIL(qPrintable(what + "failed"));
        const QString got = what + show(l);
        // True when the span is lost in the digits of the limits, and for a span of 0. Such ranges
        // are widened, so a fixed limit is allowed to move.
        const bool degenerate = std::min(std::fabs(lo), std::fabs(hi)) >= 1e12 * span;
        // Room for a few units in the last place when the limits are computed back from ticks.
        const double slack = 1e-14 * std::max(std::fabs(lo), std::fabs(hi));
        if (!allFinite(l) || l.majorStep <= 0 || l.intervalCount < 0 || l.intervalCount > 2000)
            QFAIL(qPrintable(got));
        if (l.minimum > lo + slack || l.maximum < hi - slack)
            QFAIL(qPrintable("data not enclosed: " + got));
        if ((flags & 1) && l.minimum != lo && !degenerate)
            QFAIL(qPrintable("fixed minimum moved: " + got));
        if ((flags & 2) && l.maximum != hi && !degenerate)
            QFAIL(qPrintable("fixed maximum moved: " + got));
        // (All data at 0 are widened to both sides before the floors apply.)
        if ((flags & 0x10) && lo >= 0 && l.minimum < 0 && hi != 0)
            QFAIL(qPrintable("below the zero floor: " + got));
        if ((flags & 0x80) && lo > 0 && l.minimum <= 0)
            QFAIL(qPrintable("below the positive floor: " + got));
        // Round steps are expected for automatic scaling without floor bits and with at least one
        // free limit; with both limits fixed the step has to fit the range instead.
        if (mode == 1 && (flags & ~3) == 0 && (flags & 3) != 3) {
            // Reduces the step to its leading part: 0.05 has the logarithm -1.3, rounded down to
            // -2, and 0.05 / 0.01 = 5. The value 10 is accepted too, because the logarithm of a
            // power of ten may come out just below the whole number.
            const double mantissa = l.majorStep / std::pow(10.0, std::floor(std::log10(l.majorStep)));
            const bool decimal = closeTo(mantissa, 1, 1e-9) || closeTo(mantissa, 2, 1e-9)
                || closeTo(mantissa, 5, 1e-9) || closeTo(mantissa, 10, 1e-9);
            if (!decimal || l.intervalCount < 1 || l.intervalCount > 8)
                QFAIL(qPrintable("not a decimal step: " + got));
            // Where the limits carry digits enough for steps a billionth of
            // them (narrower extents lose the count to rounding).
            const double gap = std::fabs(l.intervalCount * l.majorStep - (l.maximum - l.minimum));
            const bool digitsEnough = span > 1e-9 * std::max(std::fabs(lo), std::fabs(hi));
            // Tested with both limits free, since a fixed limit may lie between ticks and leave
            // part of a step over.
            if (flags == 0 && digitsEnough && gap > 1e-6 * l.majorStep)
                QFAIL(qPrintable("steps do not fill the range: " + got));
        }
        if (mode == 0 && l.intervalCount != count)
            QFAIL(qPrintable("count not kept: " + got));
    }
}

void NumericScaleTest::whole_data()
{
    scaleColumns();
    QTest::newRow("automatic 1..5") << 1.0 << 5.0 << 0 << 1 << 10 << 1.0 << 0.0 << 6.0 << 1.0 << 6;
    // 23 has no divisor from 20 to 5: 12 steps of 2 reach 24 first.
    QTest::newRow("automatic 1..22") << 1.0 << 22.0 << 0 << 1 << 10 << 1.0 << 0.0 << 24.0 << 2.0 << 12;
    // From the fixed maximum the ticks run downwards: 12 steps of 2 take 23 to -1, the first tick
    // below the data for which the count stays small.
    QTest::newRow("automatic 1..23, maximum fixed") << 1.0 << 23.0 << 2 << 1 << 10 << 1.0 << -1.0 << 23.0 << 2.0 << 12;
    QTest::newRow("automatic 1..22, maximum fixed") << 1.0 << 22.0 << 2 << 1 << 10 << 1.0 << 0.0 << 22.0 << 2.0 << 11;
    // A single position gets two positions of room on each side, so 3 becomes 1..5.
    QTest::newRow("automatic, one position") << 3.0 << 3.0 << 0 << 1 << 10 << 1.0 << 1.0 << 5.0 << 1.0 << 4;
    QTest::newRow("fixed 1..5 automatic") << 1.0 << 5.0 << 3 << 1 << 10 << 1.0 << 1.0 << 5.0 << 1.0 << 4;
    // The span 17 is prime, so no larger whole step fits it and the axis keeps 17 steps of 1.
    QTest::newRow("fixed 1..18 automatic, no divisor") << 1.0 << 18.0 << 3 << 1 << 10 << 1.0 << 1.0 << 18.0 << 1.0 << 17;
    // The range is narrower than one whole step, so it is cut into twenty parts: 0.5 / 20 = 0.025.
    QTest::newRow("fixed 1..1.5 automatic") << 1.0 << 1.5 << 3 << 1 << 10 << 1.0 << 1.0 << 1.5 << 0.025 << 20;
    QTest::newRow("fixed 1..5 by step 0") << 1.0 << 5.0 << 3 << 2 << 10 << 0.0 << 1.0 << 5.0 << 1.0 << 4;
    QTest::newRow("fixed 1..5 by count 8") << 1.0 << 5.0 << 3 << 0 << 8 << 1.0 << 1.0 << 5.0 << 0.5 << 8;
    QTest::newRow("by step 2") << 1.0 << 22.0 << 0 << 2 << 10 << 2.0 << 0.0 << 24.0 << 2.0 << 12;
    QTest::newRow("by step 0 becomes 1") << 1.0 << 5.0 << 0 << 2 << 10 << 0.0 << 0.0 << 6.0 << 1.0 << 6;
    // Counting down from 5 by 3 gives 2, which is still above the data minimum 1, so a second step
    // down to -1 is needed.
    QTest::newRow("by step 3, maximum fixed") << 1.0 << 5.0 << 2 << 2 << 10 << 3.0 << -1.0 << 5.0 << 3.0 << 2;
    QTest::newRow("by count 3") << 1.0 << 5.0 << 0 << 0 << 3 << 1.0 << 0.0 << 6.0 << 2.0 << 3;
    // Four steps of 1 from 0 would end at 4 and miss the data, so the step is 2 and the axis ends
    // at 8.
    QTest::newRow("by count 4") << 1.0 << 5.0 << 0 << 0 << 4 << 1.0 << 0.0 << 8.0 << 2.0 << 4;
    QTest::newRow("by count 4, maximum fixed") << 1.0 << 5.0 << 2 << 0 << 4 << 1.0 << -3.0 << 5.0 << 2.0 << 4;
    // More intervals than positions: half steps.
    QTest::newRow("by count 10 over 1..3") << 1.0 << 3.0 << 0 << 0 << 10 << 1.0 << 0.0 << 5.0 << 0.5 << 10;
}

void NumericScaleTest::whole()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, flags);
    QFETCH(int, mode);
    QFETCH(int, count);
    QFETCH(double, step);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, expectedStep);
    QFETCH(int, expectedCount);
    ALimits l = extent(lo, hi, count, step);
    l.anchor = 2;
    QVERIFY(!autoScaleInteger(l, flags, mode, true));
    QVERIFY2(sameScale(l, min, max, expectedStep, expectedCount), qPrintable(show(l)));
    QCOMPARE(l.anchor, 0.0);
    QCOMPARE(prompts()->count(), 0);
}

void NumericScaleTest::wholeFailures()
{
    // Linear scaling widens 0..0 to both sides, but whole-number scaling refuses it with message
    // 99 and leaves the record alone.
    ALimits zero = extent(0, 0);
    QVERIFY(autoScaleInteger(zero, 0, 1, false));
    QCOMPARE(prompts()->numbers(), QVector<int>{99});
    QCOMPARE(prompts()->last().text, QStringLiteral("Min = Max = 0!"));
    QVERIFY(zero.minimum == 0 && zero.maximum == 0 && zero.intervalCount == 10);

    // The recorded numbers add up within a test, so without this the next comparison would see 99
    // as well as 98.
    prompts()->clear();
    ALimits reversed = extent(3, 1);
    QVERIFY(autoScaleInteger(reversed, 0, 1, false));
    QCOMPARE(prompts()->numbers(), QVector<int>{98});
    QVERIFY(reversed.minimum == 3 && reversed.maximum == 1);
}

// Values no scaling should meet still end: every search is bounded, and
// every result is finite with a count within the cap.
void NumericScaleTest::unusableInputs()
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    // These reach the ends of the number range: the span of -kBig..kBig overflows to infinity,
    // while 0..tiny leaves nothing to divide.
    const QVector<QPair<double, double>> extents = {
        {-kBig, kBig}, {-kInf, kInf}, {kNaN, kNaN}, {0, tiny}, {tiny, 3 * tiny}, {-1e308, 1e308},
        {1e300, 1.7e308}, {0, 1e-310}, {1e15, 1e15 + 1}, {-5, 5},
    };
    const QVector<double> steps = {0, kNaN, kInf, -1, 1e-300, 1e300};
    const QVector<int> counts = {0, -5, 1, 32767};
    const QVector<int> flagChoices = {0, 1, 2, 3, 0x10, 0x80, 0x12, 0x81};
    using Scaling = bool (*)(ALimits &, int, int, bool);
    // Both functions have the same signature, so one table of inputs serves them; the explicit
    // type lets the list hold function pointers.
    for (Scaling scale : {Scaling(autoScaleLinear), Scaling(autoScaleInteger)}) {
        for (const auto &e : extents) {
            // Mode 3 is outside the three modes the other tests use and has to end in the same
            // orderly way.
            for (int mode = 0; mode <= 3; ++mode) {
                for (int flags : flagChoices) {
                    for (int c = 0; c < steps.size(); ++c) {
                        // The six steps take the four counts in turn: step 0 goes with count 0,
                        // NaN with -5, infinity with 1, -1 with 32767, and then the counts start
                        // over.
                        ALimits l = extent(e.first, e.second, counts[c % counts.size()], steps[c]);
                        // Refusing such input is an accepted outcome. The limits are checked when
                        // the scaling claims success.
                        if (scale(l, flags, mode, true))
                            continue;
                        if (!allFinite(l) || l.intervalCount < 0 || l.intervalCount > 2000)
                            QFAIL(qPrintable(QStringLiteral("%1 .. %2 mode %3 flags %4 step %5: ")
                                                 .arg(e.first)
                                                 .arg(e.second)
                                                 .arg(mode)
                                                 .arg(flags)
                                                 .arg(steps[c])
                                             + show(l)));
                    }
                }
            }
        }
    }
}

void NumericScaleTest::logRounding_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    // 3 goes down to 10^0 and 800 up to 10^3, so there are 3 intervals of one power each.
    QTest::newRow("10: 3..800") << 10 << 3.0 << 800.0 << 1.0 << 1000.0 << 3;
    // A value on a power would give an axis without width, so the maximum moves up one power.
    QTest::newRow("10: one value 100") << 10 << 100.0 << 100.0 << 100.0 << 1000.0 << 1;
    QTest::newRow("10: on powers") << 10 << 10.0 << 1000.0 << 10.0 << 1000.0 << 2;
    QTest::newRow("10: below 1") << 10 << 0.05 << 0.5 << 0.01 << 1.0 << 2;
    // The power above 1.7e308 would be 10^309, which does not fit a double, so the maximum stops
    // at 10^308.25. The count takes whole powers: 308.25 - 300 gives 8.
    QTest::newRow("10: near the largest double") << 10 << 1e300 << 1.7e308 << 1e300 << std::pow(10.0, 308.25) << 8;
    QTest::newRow("10: infinity") << 10 << 1e300 << kInf << 1e300 << std::pow(10.0, 308.25) << 8;
    // Zero has no logarithm, so the minimum becomes 10^-307.602, close to the smallest normal
    // double. From there to 10^2 are 309 whole powers.
    QTest::newRow("10: zero minimum") << 10 << 0.0 << 100.0 << std::pow(10.0, -307.602) << 100.0 << 309;
    QTest::newRow("10: negative minimum") << 10 << -5.0 << 100.0 << std::pow(10.0, -307.602) << 100.0 << 309;
    QTest::newRow("e: one value 1") << 0 << 1.0 << 1.0 << 1.0 << M_E << 1;
    QTest::newRow("e: 2..20") << 0 << 2.0 << 20.0 << 1.0 << std::exp(3.0) << 3;
    QTest::newRow("2: one value 3") << 2 << 3.0 << 3.0 << 2.0 << 8.0 << 2;
    QTest::newRow("2: 1..1024") << 2 << 1.0 << 1024.0 << 1.0 << 1024.0 << 10;
}

void NumericScaleTest::logRounding()
{
    QFETCH(int, base);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, count);
    // A start value that no rounding returns, so a count that was not written shows up. The limits
    // are local copies of the row and are rounded in place.
    qint16 n = -1;
    if (base == 10)
        roundLimitsLog10(lo, hi, n);
    else if (base == 2)
        roundLimitsLog2(lo, hi, n);
    else
        roundLimitsLn(lo, hi, n);
    QVERIFY2(closeTo(lo, min) && closeTo(hi, max),
             qPrintable(QStringLiteral("%1 .. %2").arg(lo, 0, 'g', 17).arg(hi, 0, 'g', 17)));
    QCOMPARE(int(n), count);
}

void NumericScaleTest::validate_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");
    QTest::addColumn<double>("expectedStep");
    QTest::addColumn<int>("expectedCount");
    QTest::newRow("sound") << 0.0 << 10.0 << 2.0 << 5 << 0.0 << 10.0 << 2.0 << 5;
    QTest::newRow("step 0") << 0.0 << 5.0 << 0.0 << 5 << 0.0 << 5.0 << 0.5 << 10;
    QTest::newRow("more than 2000 steps") << 0.0 << 1.0 << 1e-4 << 5 << 0.0 << 1.0 << 5e-4 << 2000;
    // The cap is inclusive, and a sound step is not used to recompute the count, which stays at 5
    // although the range holds 2000 steps.
    QTest::newRow("exactly 2000 steps") << 0.0 << 1.0 << 5e-4 << 5 << 0.0 << 1.0 << 5e-4 << 5;
    // The count is checked apart from the step: 0.5 is sound here, yet 4001 intervals force 2000
    // and the step 1 / 2000.
    QTest::newRow("count above 2000") << 0.0 << 1.0 << 0.5 << 4001 << 0.0 << 1.0 << 5e-4 << 2000;
    // The quotient 1e600 overflows to infinity, which still has to count as too many steps: 1e300
    // / 2000 = 5e296.
    QTest::newRow("count beyond any number") << 0.0 << 1e300 << 1e-300 << 5 << 0.0 << 1e300 << 5e296 << 2000;
    QTest::newRow("non-finite step") << 0.0 << 10.0 << kNaN << 5 << 0.0 << 10.0 << kBig << 5;
    QTest::newRow("non-finite limits") << kNaN << kInf << 1.0 << 5 << kBig << kBig << 1.0 << 5;
    QTest::newRow("infinite limits keep their signs") << -kInf << kInf << 0.0 << 5 << -kBig << kBig << kBig / 10 << 10;
    // The span itself overflows and is held at 1.79e308, so the step is a tenth of that and not of
    // the true distance.
    QTest::newRow("span beyond the largest double") << -kBig << kBig << 0.0 << 5 << -kBig << kBig << kBig / 10 << 10;
}

void NumericScaleTest::validate()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, count);
    QFETCH(double, expectedMin);
    QFETCH(double, expectedMax);
    QFETCH(double, expectedStep);
    QFETCH(int, expectedCount);
    ALimits l = extent(min, max, count, step);
    validateLimits(l);
    QVERIFY2(sameScale(l, expectedMin, expectedMax, expectedStep, expectedCount), qPrintable(show(l)));
}

void NumericScaleTest::workingLimits()
{
    ALimits l;
    l.flags = 0x03;
    setWorkingMinimum(l, -4);
    QCOMPARE(l.workingMinimum, -4.0);
    // Setting the working minimum adds bit 0x20 and the maximum below adds 0x40; the two fixed
    // bits 0x03 must survive both.
    QCOMPARE(int(l.flags), 0x23);
    setWorkingMaximum(l, 9);
    QCOMPARE(l.workingMaximum, 9.0);
    QCOMPARE(int(l.flags), 0x63);
    // The working limits have their own fields, so the axis limits are still the defaults 0 and 1.
    QCOMPARE(l.minimum, 0.0);
    QCOMPARE(l.maximum, 1.0);
}

void NumericScaleTest::minorCounts_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("majorCount");
    QTest::addColumn<int>("minorCount");
    QTest::newRow("dense axis, step 5") << 5.0 << 10 << 2;
    QTest::newRow("step 1, 5 intervals") << 1.0 << 5 << 5;
    QTest::newRow("sparse axis, step 5") << 5.0 << 2 << 10;
    QTest::newRow("step 2, 5 intervals") << 2.0 << 5 << 4;
    QTest::newRow("sparse axis, step 2") << 2.0 << 2 << 10;
    QTest::newRow("dense axis, step 1") << 1.0 << 10 << 2;
    QTest::newRow("sparse axis, step 3") << 3.0 << 3 << 6;
    QTest::newRow("fractional step 0.25") << 0.25 << 6 << 5;
    // The sign is ignored: -5 with two intervals gives the same 10 as the sparse row with step 5.
    QTest::newRow("negative step") << -5.0 << 2 << 10;
    QTest::newRow("tiniest step") << std::numeric_limits<double>::denorm_min() << 5 << 4;
    QTest::newRow("non-finite step") << kInf << 5 << 4;
    QTest::newRow("step 0 leaves the count") << 0.0 << 5 << 77;
}

void NumericScaleTest::minorCounts()
{
    QFETCH(double, step);
    QFETCH(int, majorCount);
    QFETCH(int, minorCount);
    // A mark to recognise: the row for step 0 expects it back, which shows that the count was left
    // alone.
    qint16 minor = 77;
    autoMinorCount(step, majorCount, minor);
    QCOMPARE(int(minor), minorCount);
}

ZP_CORE_TEST_MAIN(NumericScaleTest)
#include "tst_NumericScale.moc"
