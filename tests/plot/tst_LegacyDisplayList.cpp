/*
 * Converts display lists from and to the legacy block layout and compares the bytes with fixtures.
 * convertFromLegacy() replaces what the target list held and returns false for a damaged block,
 * while convertToLegacy() returns a new block. Lists are recorded between beginRecording() and
 * endRecording(), and a polygon's points are gathered before the command that records it. The
 * round trip joins both directions and pins down what the legacy layout cannot keep.
 */
#include "plot/DisplayCommandCursor.h"
#include "plot/LegacyDisplayList.h"
#include "plot/PlotDisplayList.h"
#include "support/Fixtures.h"

#include <QtTest>

namespace {

// The opcodes of a list's commands, in order.
QVector<int> opcodes(const PlotDisplayList &list)
{
    QVector<int> out;
    // The cursor is given the length of the commands, not of the whole buffer, which can be
    // longer. It walks the list's own bytes, so the list must not change meanwhile.
    DisplayCommandCursor cmd(list.bytes().constData(), list.commandBytes());
    while (cmd.next())
        out.append(cmd.opcode());
    return out;
}

} // namespace

class LegacyDisplayListTest : public QObject
{
    Q_OBJECT
private slots:
    void fromLegacy();
    void damagedBlocks_data();
    void damagedBlocks();
    void toLegacy();
    void roundTrip();
};

void LegacyDisplayListTest::fromLegacy()
{
    PlotDisplayList list;
    list.beginRecording(QRectF(0, 0, 1, 1));   // replaced
    list.recordPenNormal();
    QVERIFY(convertFromLegacy(list, fixtureBytes("plot", "legacy_block.bin")));
    QCOMPARE(list.bytes(), fixtureBytes("plot", "legacy_converted.bin"));
    QCOMPARE(list.writePosition(), 0);   // closed as after a recording
    QVERIFY(list.currentPolygon().isEmpty());

    // an empty block gives an empty list
    QVERIFY(convertFromLegacy(list, QByteArray()));
    // The list still held the commands converted above, so 0 shows that an empty block clears it
    // and counts as success.
    QCOMPARE(list.commandBytes(), 0);
}

void LegacyDisplayListTest::damagedBlocks_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("expected");
    QTest::newRow("opcodes above 48") << "legacy_unknown_opcodes.bin" << "legacy_unknown_opcodes_converted.bin";
    // All three cut blocks must leave the same commands behind, whichever kind of operand is
    // incomplete, so they share one expected file.
    QTest::newRow("point cut short") << "legacy_cut_point.bin" << "legacy_cut_converted.bin";
    QTest::newRow("polygon cut short") << "legacy_cut_polygon.bin" << "legacy_cut_converted.bin";
    QTest::newRow("raw block cut short") << "legacy_cut_raw_block.bin" << "legacy_cut_converted.bin";
}

void LegacyDisplayListTest::damagedBlocks()
{
    QFETCH(QString, block);
    QFETCH(QString, expected);
    PlotDisplayList list;
    // A false result does not mean an empty list: the commands converted so far remain, and the
    // caller has to decide whether to use them.
    QVERIFY(!convertFromLegacy(list, fixtureBytes("plot", block)));
    // The list stays open, its commands up to the write position; nothing
    // beyond them reads as a command.
    QCOMPARE(list.commands(), fixtureBytes("plot", expected));
    // An open list has its write position at the end of its commands; a closed one, as in
    // fromLegacy(), has it at 0.
    QCOMPARE(list.writePosition(), list.commandBytes());
    const QByteArray rest = list.bytes().mid(list.commandBytes());
    QCOMPARE(rest.count('\0'), rest.size());
}

void LegacyDisplayListTest::toLegacy()
{
    PlotDisplayList list;
    list.beginRecording(QRectF(0.4, 0.5, 6000.2, 4499.6));
    // 20 to 23 probe the upper end of the pen patterns: 20 comes back as 0 in roundTrip(), while
    // 22 and 23 vanish.
    list.recordPenPattern(20);
    list.recordPenPattern(21);
    list.recordPenPattern(22);   // dropped
    list.recordPenPattern(23);   // dropped
    list.recordPenPattern(-3);
    list.recordPenPattern(5);
    list.recordLinePattern(-1);
    list.recordLinePattern(-2);
    list.recordLinePattern(4);
    list.recordCapStyle(1);      // dropped
    list.appendInt32Command(DisplayOp::RawBlock, 777);
    list.recordPenSize(3);
    // The legacy layout has one size for both directions, (v + h + 1) / 2, so 4 and 7 become 12 /
    // 2 = 6.
    list.appendCommand(DisplayOp::PenSize, 4, 7);
    // Halves of either sign pin the rounding to whole units; the next line goes far outside the
    // signed 16-bit range, which ends at 32767.
    list.recordMoveTo(2.5, -2.5);
    list.recordLineTo(40000, -1e9);
    // The start is point 0 and the loop adds 19999 more, 20000 in all, which is over the 16000
    // that a polygon keeps.
    list.startPolygon(0, 0);
    for (int i = 1; i < 20000; ++i)
        list.addPolygonPoint(i, i % 100);
    list.recordPolygon(15);
    list.startPolygon(0, 0);
    list.addPolygonPoint(5, 10);
    list.addPolygonPoint(10, 0);
    list.recordFillPoly(3);
    // Two points give opposite corners, so this rectangle is 40 wide and 20 high, not 60 by 30.
    list.recordFrameArc(QRectF(QPointF(20, 10), QPointF(60, 30)), 0, 90);
    list.recordVariableFill(QRectF(QPointF(20, 10), QPointF(60, 30)), 98);
    list.recordLineWidth(150, 2);
    list.recordSaveDashPhase();
    list.recordRestoreDashPhase();
    list.recordBeginGroup();
    list.recordEndGroup();
    list.endRecording();
    QCOMPARE(convertToLegacy(list), fixtureBytes("plot", "legacy_written.bin"));
}

void LegacyDisplayListTest::roundTrip()
{
    // Through the legacy layout and back: pen pattern 20 becomes 0, 22 is
    // gone, the dash phase commands survive, a polygon keeps 16000 points.
    PlotDisplayList list;
    list.beginRecording(QRectF(0, 0, 6000, 4500));
    list.recordPenPattern(20);
    list.recordPenPattern(22);
    list.recordSaveDashPhase();
    list.recordRestoreDashPhase();
    list.recordLinePattern(-2);
    list.startPolygon(0, 0);
    for (int i = 1; i < 20000; ++i)
        list.addPolygonPoint(i % 6000, i % 4500);
    list.recordPolygon(16);
    list.endRecording();

    PlotDisplayList back;
    QVERIFY(convertFromLegacy(back, convertToLegacy(list)));
    // 1 and 2 come from opening and closing the recording, not from a call of their own here. The
    // single 7 is pattern 20.
    QCOMPARE(opcodes(back), (QVector<int>{1, 2, 7, 33, 34, 28, 16}));
    DisplayCommandCursor cmd(back.bytes().constData(), back.commandBytes());
    // The checks in this loop run only for opcodes that turn up; the comparison above makes sure
    // that each of them does.
    while (cmd.next()) {
        if (cmd.opcode() == 7)
            QCOMPARE(int(DisplayBytes::int16At(cmd.operands())), 0);
        if (cmd.opcode() == 28)
            QCOMPARE(int(DisplayBytes::int16At(cmd.operands())), -2);
        if (cmd.opcode() == 16) {
            QCOMPARE(cmd.pointCount(), 16000);
            // Points lie 16 bytes apart, so this is the last one kept. It must be (3999, 2499),
            // the 16000th recorded: the polygon is cut at its end, not thinned out.
            QCOMPARE(DisplayBytes::pointAt(cmd.points() + 15999 * 16), QPointF(15999 % 6000, 15999 % 4500));
        }
    }

    // Whole-unit lists come back byte for byte, but for a negative pen
    // size: the legacy size (v + h + 1) / 2 of -1 and -1 is 0.
    PlotDisplayList legacy;
    QVERIFY(convertFromLegacy(legacy, fixtureBytes("plot", "legacy_block.bin")));
    PlotDisplayList again;
    QVERIFY(convertFromLegacy(again, convertToLegacy(legacy)));
    QByteArray expected = legacy.bytes();
    // replace() changes every match, so the pattern must occur just once; a chance match in other
    // operands would spoil the expected bytes.
    QCOMPARE(expected.count(QByteArray::fromHex("05ffffffff")), 1);
    // Opcode 5 with two 16-bit values of -1 becomes (-1 - 1 + 1) / 2, and integer division takes
    // -1 / 2 to 0.
    expected.replace(QByteArray::fromHex("05ffffffff"), QByteArray::fromHex("0500000000"));
    QCOMPARE(again.bytes(), expected);
}

QTEST_GUILESS_MAIN(LegacyDisplayListTest)
#include "tst_LegacyDisplayList.moc"
