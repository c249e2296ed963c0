/*
 * Pins the byte layout of the older data window records and how they convert to and from the
 * current column, pane and cell types. Most tests fill a record, write it through written() into a
 * byte array, compare that array with literal hex or integers, and then read it back. The cell
 * slot test works from literal input bytes instead, including streams that end too early.
 * initTestCase() installs an application codec list set to Windows-1252 before the other tests
 * run.
 */
#include "core/MacFontTable.h"
#include "core/TextCodecList.h"
#include "data/ColumnInfo.h"
#include "datawindow/LegacyCellSlots.h"
#include "datawindow/LegacyColumnFormat.h"
#include "datawindow/LegacyColumnStyle.h"
#include "datawindow/LegacyCurrentCell.h"
#include "datawindow/LegacyDefaultFormat.h"
#include "datawindow/LegacyPaneRecord.h"
#include "support/CoreTestMain.h"

#include <QDataStream>

namespace {

// The stream keeps QDataStream's default big-endian order, so the hex strings in the tests read
// with the most significant byte first.
template <typename F>
QByteArray written(F &&writer)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writer(out);
    return bytes;
}

// Reads until the stream is used up, so comparing the result with an expected vector checks the
// length of the record as well as its values.
QVector<qint32> int32s(const QByteArray &bytes)
{
    QDataStream in(bytes);
    QVector<qint32> v;
    while (!in.atEnd()) {
        qint32 x = 0;
        in >> x;
        v.append(x);
    }
    return v;
}

} // namespace

// Qt Test runs the private slots as test functions: initTestCase() once before the others, and
// each _data() slot before its namesake to supply the rows.
class LegacyDataRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultFormat();
    void columnFormat();
    void columnStyle();
    void columnStyleCodes_data();
    void columnStyleCodes();
    void paneRecord_data();
    void paneRecord();
    void paneRecordOfOtherSize();
    void cellSlots();
    void currentCell();
};

void LegacyDataRecordsTest::initTestCase()
{
    // Static, because setApplicationList() is given its address and the later tests run after this
    // function has returned.
    static TextCodecList list;
    list.setCurrentIndex(list.indexOfName(QStringLiteral("Windows-1252")));
    TextCodecList::setApplicationList(&list);
}

void LegacyDataRecordsTest::defaultFormat()
{
    ColumnInfo info;
    info.notation = 1;
    info.dateFormat = 3;
    info.digits = 4;
    info.flags = 3;
    const LegacyDefaultFormat f = LegacyDefaultFormat::fromColumnInfo(info);
    // The first int16 packs two fields: date format 3 in the high byte and notation 1 in the low
    // byte give 0301. Then follow the digits, 0004, and the trailing zeros switch, 0001.
    QCOMPARE(written([&](QDataStream &out) { out << f; }).toHex(), QByteArray("030100040001"));

    // Starts with time format 7 and the Thousands flag, neither of which the record carries, to
    // show that applyTo() leaves both as they were.
    NumberFormat format(0, 0, 7, 0, NumberFormat::Thousands);
    f.applyTo(format);
    QCOMPARE(int(format.notation), 1);
    QCOMPARE(int(format.dateFormat), 3);
    QCOMPARE(int(format.digits), 4);
    QCOMPARE(int(format.timeFormat), 7);
    QCOMPARE(int(format.flags), NumberFormat::Thousands | NumberFormat::TrailingZeros);
    LegacyDefaultFormat off = f;
    // Applied to the same format again: a zero switch has to clear the flag set just before, while
    // Thousands stays.
    off.trailingZeros = 0;
    off.applyTo(format);
    QCOMPARE(int(format.flags), int(NumberFormat::Thousands));
    off.clear();
    QCOMPARE(off.notationAndDate, qint16(0));
}

void LegacyDataRecordsTest::columnFormat()
{
    // 200 characters are more than the name field holds. It takes 128 bytes, so 127 characters and
    // a closing zero byte are expected.
    ColumnInfo info(QString(200, QLatin1Char('n')));
    info.notation = 1;
    info.dateFormat = 2;
    info.timeFormat = 3;
    info.digits = 6;
    info.flags = 0x0105;
    const QByteArray bytes = written(
        [&](QDataStream &out) { writeLegacyColumnFormat(out, LegacyColumnFormat::fromColumnInfo(info)); });
    // 8 bytes of header and 128 of name. After the leading 5a the header holds notation 1, date 2,
    // time 3, digits 6, a zero byte and the flags 0105.
    QCOMPARE(bytes.size(), 136);
    QCOMPARE(bytes.left(8).toHex(), QByteArray("5a01020306000105"));
    QCOMPARE(bytes.mid(8, 127), QByteArray(127, 'n'));
    QCOMPARE(bytes.at(135), '\0');

    QDataStream in(bytes);
    LegacyColumnFormat back;
    readLegacyColumnFormat(in, back);
    QCOMPARE(back.columnName(), QString(127, QLatin1Char('n')));
    QVERIFY(back.toNumberFormat().sameFormat(info));

    // A name field without a zero byte gives all its 128 bytes.
    QByteArray full = bytes;
    full[135] = 'z';
    QDataStream in2(full);
    readLegacyColumnFormat(in2, back);
    QCOMPARE(back.columnName(), QString(127, QLatin1Char('n')) + QLatin1Char('z'));

    // 100 bytes end inside the name field, which runs from byte 8 to byte 135. The reader reports
    // this through the stream status.
    QDataStream cut(bytes.left(100));
    readLegacyColumnFormat(cut, back);
    QVERIFY(cut.status() != QDataStream::Ok);
}

void LegacyDataRecordsTest::columnStyle()
{
    // The defaults, as a writer fills the slots it does not set.
    const QByteArray defaults = written([](QDataStream &out) { writeLegacyColumnStyle(out, LegacyColumnStyle()); });
    QCOMPARE(defaults.size(), 82);
    // Compares the whole record, so a changed default, field width or field order shows up here.
    QCOMPARE(defaults.toHex(),
             QByteArray("0000aaaaaaaaaaaabbbbbbbbbbbbffffffffffffffff00000000000000000000000000000000444444444444"
                        "b5b4d5d5ffff000000000000000000000000cccccccccccc"
                        "ff00ff0000000001000c00000200"));

    ColumnInfo info;
    // The family name does not survive the round trip: the record holds font number 1, and looking
    // that up in the table yields the default family, "Fallback".
    info.font = QFont(QStringLiteral("No Such Family"), 11);
    info.font.setBold(true);
    info.font.setItalic(true);
    info.textBrush.setColor(QColor(1, 2, 3));
    info.backgroundBrush.setColor(QColor(250, 251, 252));
    info.alignment = ColumnInfo::AlignLeft;
    MacFontTable fonts;
    fonts.setDefaultFamily(QStringLiteral("Fallback"));
    const LegacyColumnStyle s = LegacyColumnStyle::fromColumnInfo(info, fonts);
    QCOMPARE(s.fontNumber, qint16(1));
    // Bold and italic together give 3; the checks after reading back show that underline stays
    // off.
    QCOMPARE(s.styleBits, qint16(3));
    QCOMPARE(s.size, qint16(11));
    QCOMPARE(s.alignment, qint8(1));

    const QByteArray bytes = written([&](QDataStream &out) { writeLegacyColumnStyle(out, s); });
    QDataStream in(bytes);
    LegacyColumnStyle back;
    readLegacyColumnStyle(in, back);
    ColumnInfo out;
    back.applyTo(out, fonts);
    QCOMPARE(out.font.family(), QStringLiteral("Fallback"));
    // 75 is QFont::Bold on the Qt 5 weight scale.
    QCOMPARE(out.font.weight(), 75);
    QVERIFY(out.font.italic());
    QVERIFY(!out.font.underline());
    QCOMPARE(out.textBrush.color(), QColor(1, 2, 3));
    QCOMPARE(out.backgroundBrush.color(), QColor(250, 251, 252));
    QCOMPARE(int(out.alignment), int(ColumnInfo::AlignLeft));
}

void LegacyDataRecordsTest::columnStyleCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 1 << int(ColumnInfo::AlignLeft);
    QTest::newRow("right") << 2 << int(ColumnInfo::AlignRight);
    // The codes are not consecutive: centre is 4, and 3 stands for no alignment, so the last row
    // expects the column to keep the one it had.
    QTest::newRow("centre") << 4 << int(ColumnInfo::AlignCentre);
    QTest::newRow("unknown keeps") << 3 << int(ColumnInfo::AlignCentre);
}

void LegacyDataRecordsTest::columnStyleCodes()
{
    QFETCH(int, code);
    QFETCH(int, alignment);
    LegacyColumnStyle s;
    s.alignment = qint8(code);
    s.size = 0;   // a size a file may hold: the font keeps a valid size
    ColumnInfo info;
    // The starting value that the unknown code has to leave in place.
    info.alignment = ColumnInfo::AlignCentre;
    s.applyTo(info, MacFontTable());
    QCOMPARE(int(info.alignment), alignment);
    QVERIFY(info.font.pointSize() > 0);
}

void LegacyDataRecordsTest::paneRecord_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<qint32>>("values");
    QTest::addColumn<QVector<QPoint>>("readBack");
    // Eight triples of int32 make one record, with y written before x: p0 = (1, 2) appears as 2,
    // 1, 0. With both splits the panes are stored in the order p0, p2, p1, p3; A is the second
    // stored entry and B the third.
    const QPoint p0(1, 2), p1(3, 4), p2(5, 6), p3(7, 8);
    // Entries 1 to 4 as (y, x, 0), then (0, P0.x, 0), (0, A.x, 0), (P0.y, 0, 0), (B.y, 0, 0).
    QTest::newRow("none") << 0 << QVector<qint32>({2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0, 0, 1, 0, 0, 1, 0, 2, 0, 0, 2, 0, 0})
                          << QVector<QPoint>({p0, p0, p0, p0});
    // What is read back differs from what was written when a split is missing: here p1 is not
    // stored, and the last three panes come back as p2.
    QTest::newRow("horizontal") << 1
                                << QVector<qint32>({2, 1, 0, 6, 5, 0, 2, 1, 0, 6, 5, 0, 0, 1, 0, 0, 5, 0, 2, 0, 0, 2, 0, 0})
                                << QVector<QPoint>({p0, p2, p2, p2});
    QTest::newRow("vertical") << 2
                              << QVector<qint32>({2, 1, 0, 2, 1, 0, 4, 3, 0, 4, 3, 0, 0, 1, 0, 0, 1, 0, 2, 0, 0, 4, 0, 0})
                              << QVector<QPoint>({p0, p1, p1, p1});
    QTest::newRow("both") << 3 << QVector<qint32>({2, 1, 0, 6, 5, 0, 4, 3, 0, 8, 7, 0, 0, 1, 0, 0, 5, 0, 2, 0, 0, 4, 0, 0})
                          << QVector<QPoint>({p0, p1, p2, p3});
}

void LegacyDataRecordsTest::paneRecord()
{
    QFETCH(int, kind);
    QFETCH(QVector<qint32>, values);
    QFETCH(QVector<QPoint>, readBack);
    const QVector<QPoint> panes({QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8)});
    const QByteArray bytes = written([&](QDataStream &out) { writeLegacyPaneRecord(out, panes, kind); });
    QCOMPARE(int32s(bytes), values);
    QDataStream in(bytes);
    QVector<QPoint> back;
    readLegacyPaneRecord(in, back, kind);
    QCOMPARE(back, readBack);
    // The reader has to consume the full 24 values, or whatever follows the record in a stream
    // would be read from the wrong place.
    QVERIFY(in.atEnd());
}

void LegacyDataRecordsTest::paneRecordOfOtherSize()
{
    // Three panes instead of four: the writer puts out nothing at all rather than a shorter
    // record.
    const QVector<QPoint> three(3);
    QCOMPARE(written([&](QDataStream &out) { writeLegacyPaneRecord(out, three, 3); }).size(), 0);
}

void LegacyDataRecordsTest::cellSlots()
{
    {
        // The older A form: the third field is int16 and sign-extended.
        QDataStream in(QByteArray::fromHex("0002fffe0005000000070a01"));
        LegacyCellRecordA a;
        readLegacyCellRecordAOlder(in, a);
        QCOMPARE(a.flags, qint8(0));
        QCOMPARE(a.second, qint8(2));
        // The bytes fffe are -2 as an int16. Read as an int32 they would swallow the 0005 that
        // belongs to the fourth field.
        QCOMPARE(a.third, qint32(-2));
        QCOMPARE(a.fourth, qint16(5));
        QCOMPARE(a.fifth, qint32(7));
        QVERIFY(!isEmptyLegacySlot(a));
        // At most two bytes are left after the first record, so a second read runs past the end.
        readLegacyCellRecordA(in, a);
        QVERIFY(in.status() != QDataStream::Ok);
    }
    {
        QDataStream in(QByteArray::fromHex("00010000ffff00000000000000000000"));
        LegacyCellRecordB b;
        readLegacyCellRecordBOlder(in, b);
        QVERIFY(isEmptyLegacySlot(b));
        // Here too the field is a sign-extended int16: ffff gives -1, where four bytes, ffff0000,
        // would give -65536.
        QCOMPARE(b.third, qint32(-1));
        QVERIFY(in.atEnd());
        // The defaults of the two forms differ: a fresh B record counts as an empty slot, a fresh
        // A record does not.
        QVERIFY(isEmptyLegacySlot(LegacyCellRecordB()));
        QVERIFY(!isEmptyLegacySlot(LegacyCellRecordA()));
    }
    {
        // A block is exactly 532 bytes: one byte less fails, and the full size leaves nothing
        // over.
        QDataStream in(QByteArray(531, 0));
        LegacyCellBlock block;
        readLegacyCellBlock(in, block);
        QVERIFY(in.status() != QDataStream::Ok);
        QDataStream whole(QByteArray(532, 0));
        readLegacyCellBlock(whole, block);
        QCOMPARE(whole.status(), QDataStream::Ok);
        QVERIFY(whole.atEnd());
    }
}

void LegacyDataRecordsTest::currentCell()
{
    const LegacyCurrentCell cell = LegacyCurrentCell::fromCell(DataTableCell(12, 3));
    const QByteArray bytes = written([&](QDataStream &out) { writeLegacyCurrentCell(out, cell); });
    QCOMPARE(bytes.toHex(), QByteArray("0000000c0000000300000000"));
    QDataStream in(bytes);
    // Starts from ones, so that the zero in reserved is seen to come from the stream.
    LegacyCurrentCell back(1, 1, 1);
    readLegacyCurrentCell(in, back);
    QCOMPARE(back.toCell(), DataTableCell(12, 3));
    QCOMPARE(back.reserved, 0);
}

ZP_CORE_TEST_MAIN(LegacyDataRecordsTest)
#include "tst_LegacyDataRecords.moc"
