/*
 * Checks the axis records of a plot: their starting and reset values, their stored bytes, and the
 * queries and setters on their flags. Records come from construction, a reset or a seeder, go out
 * through recordBytes and come back through readBack, which also insists that the stream ends with
 * the record. Damaged bytes go through failedRead instead, which turns a thrown ZPException into a
 * pair that can be compared. Those tests read over a filled record and compare it with a copy,
 * because a failed read must leave its target as it was.
 */
#include "core/ZPException.h"
#include "plot/AxisOptions.h"
#include "support/Fixtures.h"
#include "support/PlotRecordSeeds.h"
#include "support/SequentialDevice.h"

#include <QDataStream>
#include <QtTest>

namespace {

// Both conditions are needed: the status catches a record that runs past the bytes, and atEnd
// catches bytes left over after a read that went well. qFail only marks the test as failed and
// does not leave this function, so the record is still returned and the caller goes on.
template <typename T>
T readBack(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QDataStream in(&copy, QIODevice::ReadOnly);
    T record;
    in >> record;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        QTest::qFail("record not read to its end", __FILE__, __LINE__);
    return record;
}

// Reads bytes over a record that already holds other values; answers the
// (type, error) of the exception, or (0, 0) when none was thrown.
template <typename T>
QPair<int, int> failedRead(const QByteArray &bytes, T &record)
{
    // The stream constructor that takes an open mode wants a pointer to a non-const array, hence
    // the copy.
    QByteArray copy = bytes;
    QDataStream in(&copy, QIODevice::ReadOnly);
    try {
        in >> record;
    } catch (const ZPException &e) {
        return qMakePair(e.type(), e.errorId());
    }
    // Also the answer when the read merely sets a bad stream status without throwing, so a test
    // expecting a real pair fails in that case too.
    return qMakePair(0, 0);
}

AxisOptions seededOptions(quint32 seed)
{
    AxisOptions o;
    PlotRecordSeeder(seed).fill(o);
    return o;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the rows for the slot of the same name, which then runs once per row, so the two must be renamed
// together.
class AxisRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void newAndResetAxesDiffer();
    void resetAxisOptionsTurnsSecondGridsOff();
    void goldenAxisOptions_data();
    void goldenAxisOptions();
    void seededRoundTrip();
    void corruptRecords_data();
    void corruptRecords();
    void everyCutFailsAndChangesNothing();
    void limitFlags();
    void ticAndBreakQueries();
    void limitsToAutoAndBreaksOff();
    void limitsAndOffsetsCopiedOut();
};

void AxisRecordsTest::newAndResetAxesDiffer()
{
    const Axis fresh;
    Axis reset;
    reset.resetToDefaults(Axis::XIndex);

    QCOMPARE(fresh.limits.intervalCount, qint16(10));
    QCOMPARE(reset.limits.intervalCount, qint16(1));
    QVERIFY(fresh.minorTics.insideTicks && fresh.minorTics.grid == ATics::GreyGrid);
    QVERIFY(!reset.minorTics.insideTicks && reset.minorTics.grid == ATics::NoGrid);
    QCOMPARE(fresh.breakInfo.gapWidth, 0.0);
    QCOMPARE(fresh.breakInfo.capLength, 0.0);
    QCOMPARE(reset.breakInfo.gapWidth, 20.0);
    QCOMPARE(reset.breakInfo.capLength, 10.0);
    QCOMPARE(reset.breakInfo.postBreakMajorTickMode, qint16(1));
    QCOMPARE(reset.breakInfo.postBreakWorkingMinimum, 1.0);
    QVERIFY(fresh.labelFormat.prefix.isEmpty() && fresh.labelFormat.suffix.isEmpty());
    QCOMPARE(reset.labelFormat.prefix, QStringLiteral("$"));
    QCOMPARE(reset.labelFormat.suffix, QStringLiteral("%"));
    // What both share.
    QCOMPARE(reset.majorTics, fresh.majorTics);
    QCOMPARE(reset.position, fresh.position);
    QCOMPARE(reset.position.labelPlacement, qint16(AxisPosition::AutomaticLabels));

    // A reset puts back what was changed.
    Axis changed;
    PlotRecordSeeder(7).fill(changed);
    changed.resetToDefaults(Axis::XIndex);
    // Compares the whole record, so a seeded field that the reset forgets shows up here without a
    // check of its own.
    QCOMPARE(changed, reset);
}

void AxisRecordsTest::resetAxisOptionsTurnsSecondGridsOff()
{
    AxisOptions o = seededOptions(11);
    // The two flags get opposite values, so a reset that forced both to the same value would fail
    // one of the two checks at the end.
    o.axesSwapped = true;
    o.secondSwapFlag = false;
    o.resetToDefaults();
    QCOMPARE(o.xAxis.majorTics.grid, qint16(1));
    QCOMPARE(o.yAxis.majorTics.grid, qint16(1));
    QCOMPARE(o.x2Axis.majorTics.grid, qint16(0));
    QCOMPARE(o.y2Axis.majorTics.grid, qint16(0));
    QCOMPARE(o.xLink, ALink());
    QCOMPARE(o.yLink.linkMode, qint16(1));
    QCOMPARE(o.tickThickness, qint16(100));
    QCOMPARE(o.minorOutsideTickLength, qint16(3));
    // The swap flags are not the reset's to change.
    QVERIFY(o.axesSwapped);
    QVERIFY(!o.secondSwapFlag);
}

void AxisRecordsTest::goldenAxisOptions_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("new") << false << "axis_options_new.bin";
    QTest::newRow("after reset") << true << "axis_options_reset.bin";
}

// Checks writer and reader separately against stored bytes. A round trip alone would still pass if
// both changed their layout in the same way, and records already written would then no longer
// load.
void AxisRecordsTest::goldenAxisOptions()
{
    QFETCH(bool, reset);
    QFETCH(QString, fixture);
    AxisOptions o;
    if (reset)
        o.resetToDefaults();
    const QByteArray golden = fixtureBytes("plot", fixture);
    QCOMPARE(recordBytes(o), golden);
    QCOMPARE(readBack<AxisOptions>(golden), o);
}

void AxisRecordsTest::seededRoundTrip()
{
    for (quint32 seed : {1u, 2u, 3u}) {
        const AxisOptions o = seededOptions(seed);
        const QByteArray bytes = recordBytes(o);
        const AxisOptions back = readBack<AxisOptions>(bytes);
        QCOMPARE(back, o);
        // Bytes compare exactly where the record operators compare fuzzily.
        QCOMPARE(recordBytes(back), bytes);
    }
    // Limits has stream operators of its own, so it is also tested outside an AxisOptions record.
    Limits l;
    PlotRecordSeeder(5).fill(l);
    QCOMPARE(readBack<Limits>(recordBytes(l)), l);
}

void AxisRecordsTest::corruptRecords_data()
{
    // An AxisOptions record, or an Axis record alone.
    QTest::addColumn<bool>("options");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");

    // One intact record is the source of the damaged ones. Each variant is a copy with a single
    // spot changed, so the expected error can only come from that spot.
    QByteArray good = recordBytes(seededOptions(21));
    QByteArray tag = good;
    // The tag fills bytes 0 to 3 and the version bytes 4 and 5, both with the high byte first, so
    // indexes 3 and 5 are their low bytes.
    tag[3] = char(0x33);   // an Axis tag where AxisOptions belongs
    QByteArray version = good;
    version[5] = 2;
    QByteArray innerTag = good;
    // The outer tag and version take 6 bytes, so the first nested record starts at 6 and the low
    // byte of its tag is at 9.
    innerTag[6 + 3] = char(0x34);   // the first Axis record's tag
    QTest::newRow("wrong tag") << true << tag << 9 << 14;
    QTest::newRow("version 2") << true << version << 10 << 15;
    // replace works in place, so it is given a copy to keep the intact record as it is.
    QTest::newRow("version 0") << true << QByteArray(good).replace(4, 2, QByteArray(2, '\0')) << 10 << 15;
    QTest::newRow("inner tag") << true << innerTag << 9 << 14;
    QTest::newRow("position version 2")
        << false << fixtureBytes("plot", "axis_position_version2.bin") << 10 << 15;
    QTest::newRow("position tag") << false << fixtureBytes("plot", "axis_position_wrong_tag.bin") << 9 << 14;
}

void AxisRecordsTest::corruptRecords()
{
    QFETCH(bool, options);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, error);
    const AxisOptions before = seededOptions(99);
    if (options) {
        AxisOptions o = before;
        QCOMPARE(failedRead(bytes, o), qMakePair(type, error));
        QCOMPARE(o, before);
    } else {
        // Any filled axis would do as the target; it only has to hold values that a partial read
        // would visibly overwrite.
        Axis axis = before.yAxis;
        QCOMPARE(failedRead(bytes, axis), qMakePair(type, error));
        QCOMPARE(axis, before.yAxis);
    }
}

// Cuts the record at every length from 0, the empty input, to one byte short of complete. Each cut
// must throw: the (0, 0) of a read that ended without an exception is not among the accepted
// pairs. The first two pairs are those of a wrong tag and a wrong version in corruptRecords.
void AxisRecordsTest::everyCutFailsAndChangesNothing()
{
    const QByteArray good = recordBytes(seededOptions(31));
    const AxisOptions before = seededOptions(32);
    const QSet<QPair<int, int>> expected{{9, 14}, {10, 15}, {8, 16}};
    for (int n = 0; n < good.size(); ++n) {
        AxisOptions o = before;
        const QPair<int, int> failure = failedRead(good.left(n), o);
        QVERIFY2(expected.contains(failure), qPrintable(QStringLiteral("cut at %1").arg(n)));
        QVERIFY2(o == before, qPrintable(QStringLiteral("changed by a cut at %1").arg(n)));
    }
}

// Bit 0x01 fixes the minimum, 0x02 the maximum, and 0x20 marks an overridden working minimum.
// isAuto asks for more than two free bounds: it holds only when none of the bits in 0x63 is set,
// so 0x40 alone already makes it false.
void AxisRecordsTest::limitFlags()
{
    struct Row
    {
        qint16 flags;
        bool minFixed, maxFixed, bothFixed, isAuto, workingMinOverridden;
    };
    const Row rows[] = {
        {0x00, false, false, false, true, false},
        {0x01, true, false, false, false, false},
        {0x02, false, true, false, false, false},
        {0x03, true, true, true, false, false},
        {0x20, false, false, false, false, true},
        {0x40, false, false, false, false, false},
        {0x60, false, false, false, false, true},   // neither bound fixed, yet not automatic
        {0x1C, false, false, false, true, false},   // bits the queries do not look at
    };
    for (const Row &r : rows) {
        ALimits l;
        l.flags = r.flags;
        const QByteArray what = QByteArray::number(r.flags, 16);
        QVERIFY2(l.isMinFixed() == r.minFixed, what);
        QVERIFY2(l.isMaxFixed() == r.maxFixed, what);
        QVERIFY2(l.isMinMaxFixed() == r.bothFixed, what);
        QVERIFY2(l.isAuto() == r.isAuto, what);
        QVERIFY2(l.isWorkingMinOverridden() == r.workingMinOverridden, what);
    }

    ALimits l;
    l.minimum = -4;
    l.maximum = 9;
    l.workingMinimum = -5;
    l.workingMaximum = 10;
    // Sets both fixed bits and both working bits. restoreWorkingLimits must drop 0x60 and keep
    // 0x03, and copy -4 and 9 over the working -5 and 10.
    l.flags = 0x63;
    l.restoreWorkingLimits();
    QCOMPARE(l.flags, qint16(0x03));
    QCOMPARE(l.workingMinimum, -4.0);
    QCOMPARE(l.workingMaximum, 9.0);
    // Clears the minimum's bit alone, so the maximum has to stay fixed.
    l.setMinAuto();
    QVERIFY(l.isMaxFixed() && !l.isMinFixed());
    l.setMinMaxAuto();
    QVERIFY(l.isAuto());
    l.setMinMaxFixed();
    QVERIFY(l.isMinMaxFixed());
    l.clearFlags();
    QCOMPARE(l.flags, qint16(0));
}

void AxisRecordsTest::ticAndBreakQueries()
{
    ATics t;
    // The queries test bits, not the whole value: 3 counts as solid because it contains 2, while 4
    // is not zero and still means no grid.
    for (qint16 grid : {0, 1, 2, 3, 4}) {
        t.grid = grid;
        QCOMPARE(t.hasGrid(), (grid & 3) != 0);
        QCOMPARE(t.hasSolidGrid(), (grid & 2) != 0);
    }
    t.insideTicks = false;
    t.outsideTicks = false;
    QVERIFY(!t.hasTicks());
    t.outsideTicks = true;
    QVERIFY(t.hasTicks());

    ABreakInfo b;
    for (qint16 choice : {0, 1, 2, 3, 4, 5}) {
        b.postBreakIntervalChoice = choice;
        QCOMPARE(b.hasLogPostBreakScale(), choice >= 2 && choice <= 4);
    }

    Axis a;
    // 4 and -1 lie outside both ranges, so an axis can be neither linear nor logarithmic; code
    // must not take one as the opposite of the other.
    for (qint16 scale : {0, 1, 2, 3, 4, -1}) {
        a.position.scaleType = scale;
        QCOMPARE(a.isLinear(), scale == 0);
        QCOMPARE(a.isLogarithmic(), scale >= 1 && scale <= 3);
    }
    // An unrelated bit is set first to show that setting and clearing the no-axis flag leaves the
    // others alone, whereas clearFlags wipes them all.
    a.position.axisFlags = 0x10;
    a.setNoAxis();
    QVERIFY(a.isNoAxis());
    a.clearNoAxis();
    QCOMPARE(a.position.axisFlags, qint16(0x10));
    a.clearFlags();
    QCOMPARE(a.position.axisFlags, qint16(0));
    a.position.positionMode = AxisPosition::AtValue;
    a.position.resetPlacement();
    QCOMPARE(a.position.positionMode, qint16(0));
}

// The automatic limits start from the stored bounds: each working limit takes the old minimum or
// maximum. Turning a break off clears only its switch, so the range it omitted is still there
// afterwards.
void AxisRecordsTest::limitsToAutoAndBreaksOff()
{
    AxisOptions o = seededOptions(41);
    const AxisOptions before = o;
    o.resetLimitsToAuto();
    o.clearAxisBreaks();
    const Axis *axes[] = {&o.xAxis, &o.yAxis, &o.x2Axis, &o.y2Axis};
    const Axis *was[] = {&before.xAxis, &before.yAxis, &before.x2Axis, &before.y2Axis};
    for (int i = 0; i < 4; ++i) {
        const Axis &a = *axes[i];
        const Axis &b = *was[i];
        QVERIFY(!a.limits.isMinFixed() && !a.limits.isMaxFixed());
        QVERIFY(!(a.limits.flags & 0x60));
        // 0x63 covers the fixed and working bits that the reset clears. The remaining bits must
        // survive: flags of 0x73, for instance, would end as 0x10.
        QCOMPARE(a.limits.flags & ~0x63, b.limits.flags & ~0x63);
        QCOMPARE(a.limits.workingMinimum, b.limits.minimum);
        QCOMPARE(a.limits.workingMaximum, b.limits.maximum);
        QVERIFY(a.limits.anchorAutomatic);
        QCOMPARE(a.limits.stepUnit, qint16(0));
        QCOMPARE(a.majorTics.tickMode, qint16(1));
        QCOMPARE(a.minorTics.tickMode, qint16(1));
        QCOMPARE(a.position.labelPlacement, qint16(1));
        QVERIFY(!a.breakInfo.breakOn);
        // Everything else stays.
        QCOMPARE(a.limits.majorStep, b.limits.majorStep);
        QCOMPARE(a.breakInfo.omitTo, b.breakInfo.omitTo);
        QCOMPARE(a.majorTics.count, b.majorTics.count);
        QCOMPARE(a.position.scaleType, b.position.scaleType);
    }
}

void AxisRecordsTest::limitsAndOffsetsCopiedOut()
{
    AxisOptions o = seededOptions(51);
    const Limits l = o.copyLimits();
    QCOMPARE(l.x, o.xAxis.limits);
    QCOMPARE(l.y, o.yAxis.limits);
    QCOMPARE(l.x2, o.x2Axis.limits);
    QCOMPARE(l.y2, o.y2Axis.limits);

    const AxisOptions other = seededOptions(52);
    // The values come from a second seed, so limits that were not taken over would differ from the
    // expected ones.
    o.setLimits(other.copyLimits());
    QCOMPARE(o.x2Axis.limits, other.x2Axis.limits);
    QCOMPARE(o.y2Axis.limits, other.y2Axis.limits);

    const AxisOffsets offsets = o.axisOffsets();
    QCOMPARE(offsets.y, o.yAxis.position.offset);
    // Eight different numbers in the order x, y, x2, y2, so that exchanged axes or exchanged
    // coordinates cannot go unnoticed.
    o.setAxisOffsets({QPointF(1, 2), QPointF(3, 4), QPointF(5, 6), QPointF(7, 8)});
    QCOMPARE(o.xAxis.position.offset, QPointF(1, 2));
    QCOMPARE(o.yAxis.position.offset, QPointF(3, 4));
    QCOMPARE(o.x2Axis.position.offset, QPointF(5, 6));
    QCOMPARE(o.y2Axis.position.offset, QPointF(7, 8));
}

QTEST_GUILESS_MAIN(AxisRecordsTest)
#include "tst_AxisRecords.moc"
