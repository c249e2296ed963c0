/*
 * Checks how a table record turns into bytes with toBytes and back with fromBytes. One sample
 * table gives a good record whose cell offsets are worked out by hand, and the damaged cases are
 * altered copies of that record. The older form is put together field by field and read with the
 * second argument true. The frame style, a separate 8-byte record with its own read and write
 * functions, is tested last.
 */
#include "core/MacTableFrameStyle.h"
#include "core/MacTableRecord.h"

#include <QDataStream>
#include <QtTest>

namespace {

// Two rows by two columns need four cells. Their texts of 3, 4, 0 and 300 bytes cover the padded,
// even, empty and shortened cases.
MacTableRecord sampleTable()
{
    MacTableRecord t;
    t.bounds = MacRect(1, 2, 30, 40);
    t.rows = 2;
    t.columns = 2;
    t.frameStyle = 3;
    t.frameColor = 4;
    t.options = MacTableRecord::PackRows | MacTableRecord::FixedSize;
    t.position = MacPoint::fromXY(7, 9);
    t.minColumnSize = 11;
    t.minRowSize = 12;
    t.linkFlags = 5;
    t.cells.resize(4);
    t.cells[0].text = "abc";
    t.cells[1].text = "abcd";
    t.cells[2].styleBits = 3;
    t.cells[2].hLine = 0x0205;
    t.cells[3].text = QByteArray(300, 'q');   // cut to 255 bytes
    return t;
}

// Stores high byte first, the order the record is read in: -2 becomes FF FE. Both at and at + 1
// must lie inside b.
void putInt16(QByteArray &b, int at, qint16 v)
{
    b[at] = char(quint16(v) >> 8);
    b[at + 1] = char(quint16(v));
}

} // namespace

class MacTableRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void cellSizes();
    void olderForm();
    void damagedBytes_data();
    void damagedBytes();
    void frameStyle();
};

void MacTableRecordTest::roundTrip()
{
    const MacTableRecord t = sampleTable();
    const QByteArray bytes = t.toBytes();
    QDataStream in(bytes);
    MacRect bounds;
    qint16 rows = 0, columns = 0;
    in >> bounds >> rows >> columns;
    QCOMPARE(rows, qint16(2));
    // The bounds take 8 bytes and the two counts 2 each, so 24 of the 36 header bytes are left
    // before the offsets.
    in.skipRawData(MacTableRecord::HeaderBytes - 12);
    qint16 offsets[5] = {};
    for (qint16 &o : offsets)
        in >> o;
    // 36 header bytes, five offsets, then cells of 22, 22, 18 and 274 bytes.
    QCOMPARE(offsets[0], qint16(46));
    QCOMPARE(offsets[1], qint16(46 + 22));
    QCOMPARE(offsets[2], qint16(46 + 22 + 22));
    QCOMPARE(offsets[3], qint16(46 + 22 + 22 + 18));
    // There is one offset more than there are cells; the last marks the end of the record, 108 +
    // 274 = 382.
    QCOMPARE(offsets[4], qint16(bytes.size()));

    const MacTableRecord back = MacTableRecord::fromBytes(bytes, false);
    QCOMPARE(back.rows, qint16(2));
    QCOMPARE(back.columns, qint16(2));
    QCOMPARE(back.options, t.options);
    QCOMPARE(back.position, t.position);
    QCOMPARE(back.linkFlags, qint16(5));
    QCOMPARE(back.cells.size(), 4);
    QCOMPARE(back.cells[1].text, QByteArray("abcd"));
    QCOMPARE(back.cells[2].hLine, quint16(0x0205));
    QCOMPARE(back.cells[3].text, QByteArray(255, 'q'));
    // Writing the result again also covers header fields not compared above: a minColumnSize read
    // wrongly would change these bytes.
    QCOMPARE(back.toBytes(), bytes);
}

void MacTableRecordTest::cellSizes()
{
    MacTableCell c;
    c.text = "abc";
    // A cell is 17 fixed bytes, a length byte and the text, plus a pad byte if that sum is odd: 21
    // goes up to 22, while four letters make 22 unpadded.
    QCOMPARE(c.streamSize(), 17 + 1 + 3 + 1);
    c.text = "abcd";
    QCOMPARE(c.streamSize(), 17 + 1 + 4);
    c.text.clear();
    QCOMPARE(c.streamSize(), 18);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A size of -5 does not survive the trip; the cell read back has 1.
    c.size = -5;
    c.write(out);
    QDataStream in(bytes);
    MacTableCell back;
    back.read(in);
    QCOMPARE(back.size, qint16(1));
}

void MacTableRecordTest::olderForm()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << MacRect() << qint16(1) << qint16(1) << qint16(2) << qint16(1) << qint32(0) << qint16(0)
            << MacPoint() << qint16(0) << qint16(0) << qint32(0) << qint16(0);
        // One cell has two offsets. Both are 0 here, so the older form's cell must be found
        // without relying on them.
        out << qint16(0) << qint16(0);
        // font, size, style, colour code 2, alignment, packed lines and
        // background, a skipped byte, spans, flag, a one-byte text and its pad
        out << qint16(3) << qint16(16) << qint16(1) << qint8(2) << qint8(1) << quint8(0x13) << quint8(0x45)
            << quint8(0x72) << quint8(0) << qint8(1) << qint8(2) << qint8(9) << quint8(1) << quint8('x')
            << quint8(0);
    }
    const MacTableRecord t = MacTableRecord::fromBytes(bytes, true);
    QCOMPARE(t.cells.size(), 1);
    QCOMPARE(t.frameColor, qint16(2));
    const MacTableCell &c = t.cells[0];
    // Colour codes are renumbered when the older form is read: the stored 2 becomes 1.
    QCOMPARE(int(c.textColor), 1);
    // Of each packed byte the low digit is kept and the high digit renumbered, and each gets a
    // byte of its own: 0x13 gives 0x0203, 0x45 gives 0x0005 and 0x72 gives 0x0602.
    QCOMPARE(c.hLine, quint16(0x0203));
    QCOMPARE(c.vLine, quint16(0x0005));
    QCOMPARE(c.background, quint16(0x0602));
    // The 9 stored as the flag is not carried over.
    QCOMPARE(int(c.flag), 0);
    QCOMPARE(c.text, QByteArray("x"));
}

void MacTableRecordTest::damagedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = sampleTable().toBytes();
    // The copy shares its data with good until the first write detaches it, so good stays whole
    // for the later rows.
    QByteArray negative = good;
    putInt16(negative, 8, -2);
    QTest::newRow("negative rows") << negative;
    QByteArray huge = good;
    // The counts sit at bytes 8 and 10, behind the bounds. Together they claim over a billion
    // cells in a record of 382 bytes.
    putInt16(huge, 8, 32767);
    putInt16(huge, 10, 32767);
    QTest::newRow("rows x columns past the bytes") << huge;
    QTest::newRow("cut in the header") << good.left(20);
    // Leaves 372 bytes: the first three cells are complete, and the fourth, starting at 108, is 10
    // bytes short.
    QTest::newRow("cut in the cells") << good.left(good.size() - 10);
    QByteArray length = good;
    length[46 + 17] = char(200);   // the first cell's text length
    // The text would run from byte 64 to 264, but 208 bytes are kept. The full 382 would have held
    // it, hence the cut.
    QTest::newRow("text length past the bytes") << length.left(46 + 22 + 22 + 18 + 100);
}

void MacTableRecordTest::damagedBytes()
{
    QFETCH(QByteArray, bytes);
    const MacTableRecord t = MacTableRecord::fromBytes(bytes, false);
    // A damaged record comes back empty, without an exception. The counts are cleared as well, so
    // they agree with the empty cell list.
    QCOMPARE(t.rows, qint16(0));
    QCOMPARE(t.columns, qint16(0));
    QVERIFY(t.cells.isEmpty());
}

void MacTableRecordTest::frameStyle()
{
    const MacTableFrameStyle defaults;
    QCOMPARE(defaults.style, qint16(2));
    QCOMPARE(defaults.color, qint16(7));
    QCOMPARE(defaults.reserved, 0);

    // int16 style, int16 colour, int32 reserved, big-endian.
    const QByteArray bytes("\x00\x03\x00\x2A\x01\x02\x03\x04", 8);
    QDataStream in(bytes);
    MacTableFrameStyle f;
    readMacTableFrameStyle(in, f);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(f.style, qint16(3));
    QCOMPARE(f.color, qint16(42));
    QCOMPARE(f.reserved, 0x01020304);
    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    writeMacTableFrameStyle(out, f);
    QCOMPARE(written, bytes);

    // Cut short: the stream says so and the record stays.
    QDataStream cut(bytes.left(5));
    // Five bytes hold the style, the colour and one byte of the reserved number. The 3 and the 42
    // could be read, yet must not reach the record, which keeps its 2 and 7.
    MacTableFrameStyle kept;
    readMacTableFrameStyle(cut, kept);
    QVERIFY(cut.status() != QDataStream::Ok);
    QCOMPARE(kept, MacTableFrameStyle());
}

QTEST_MAIN(MacTableRecordTest)
#include "tst_MacTableRecord.moc"
