/*
 * Checks the value behaviour and the binary form of ColumnInfo and of the NumberFormat it carries.
 * The bytes that the writers emit are compared with column_info.bin, and that same image is fed
 * back to the readers whole, cut short or with a few bytes patched. Reads that have to fail go
 * through readInto, which turns the outcome into a pair of numbers, and the target is then
 * compared with its starting value to show that nothing stuck. goldenInfo() must stay in step with
 * the fixture file, because the write tests compare its bytes with the file's.
 */
#include "core/ZPException.h"
#include "data/ColumnInfo.h"
#include "data/NumberFormat.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

namespace {

// Pins the stream version to 18 (QDataStream::Qt_5_12), so that Qt types inside the record are
// encoded alike under whichever newer Qt the test is built with.
QByteArray written(const ColumnInfo &info)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    out << info;
    return bytes;
}

// The values behind column_info.bin. The background brush and the alignment are left as the
// constructor sets them, so a change to those defaults also breaks the golden comparison.
ColumnInfo goldenInfo()
{
    ColumnInfo info(NumberFormat(1, 0, 0, 3, 3), QStringLiteral("Weight (kg)"));
    info.textBrush = QBrush(Qt::red);
    info.font = QFont(QStringLiteral("DejaVu Sans"), 12);
    info.font.setBold(true);
    return info;
}

// Fields that differ from the golden record in every place.
ColumnInfo otherInfo()
{
    ColumnInfo info(NumberFormat(3, 4, 5, 6, 7), QStringLiteral("before"));
    info.textBrush = QBrush(Qt::green, Qt::Dense4Pattern);
    info.backgroundBrush = QBrush(Qt::blue, Qt::CrossPattern);
    info.font = QFont(QStringLiteral("DejaVu Serif"), 7);
    info.font.setItalic(true);
    info.alignment = 2;
    return info;
}

// Answers the exception's type and error id, or (0, 0) for a read that passed.
template <typename Record>
QPair<int, int> readInto(Record &record, const QByteArray &bytes, bool sequential = false)
{
    // The record is captured by reference, so the caller can look at what the read did to it even
    // after a refusal.
    return readRecordBytes(bytes, sequential, [&](QDataStream &in) { record.read(in); });
}

// A ColumnInfo may be passed on either side; then its number format part alone is compared, and
// its name, colours and font play no part.
bool sameFields(const NumberFormat &a, const NumberFormat &b)
{
    return a.sameFormat(b);
}

} // namespace

// Qt Test finds these slots by name through the meta-object and runs them in this order. A slot
// ending in _data fills the table for the slot of the same name without the suffix, so the two
// must be renamed together.
class ColumnAttributesTest : public QObject
{
    Q_OBJECT
private slots:
    void numberFormatOperations();
    void columnInfoConstructors();
    void goldenRecord();
    void readsGoldenRecord();
    void fontRoundTrip_data();
    void fontRoundTrip();
    void refusalsLeaveInfoUnchanged_data();
    void refusalsLeaveInfoUnchanged();
    void truncatedAtEveryOffset();
};

void ColumnAttributesTest::numberFormatOperations()
{
    NumberFormat f;
    QVERIFY(sameFields(f, NumberFormat(0, 0, 0, 0, 0)));
    f.setNotation(2);
    f.setDateFormat(11);
    f.setTimeFormat(30);
    f.setDigits(6);
    // setFlags adds bits to those already there: the word is 1, and setting 4 gives 5. The bits
    // are tested through the word itself and through the three query methods.
    f.setFlagWord(1);
    f.setFlags(4);
    QCOMPARE(f.flags, qint16(5));
    QVERIFY(f.keepsTrailingZeros() && f.usesTimeFormat() && !f.showsThousands());
    // Clearing 1 | 2 from 5 leaves 4. Bit 2 was not set, so this also shows that clearing an
    // absent bit does not turn it on.
    f.clearFlags(1 | 2);
    QCOMPARE(f.flags, qint16(4));
    QVERIFY(sameFields(f, NumberFormat(2, 11, 30, 6, 4)));

    // Self-assignment goes through a reference, which keeps compilers from warning about a plain f
    // = f.
    NumberFormat &self = f;
    f = self;
    QVERIFY(sameFields(f, NumberFormat(2, 11, 30, 6, 4)));

    ColumnInfo info(QStringLiteral("x"));
    // setFormat must replace the format part and leave the rest of the column info alone, hence
    // the check on the name below.
    info.setFormat(f);
    const NumberFormat copy = info.formatCopy();
    QVERIFY(sameFields(copy, f));
    QCOMPARE(info.name, QStringLiteral("x"));

    // The record is the last 16 bytes of the golden ColumnInfo record.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    goldenInfo().formatCopy().write(out);
    const QByteArray golden = fixtureBytes("data", "column_info.bin");
    QCOMPARE(bytes.toHex(), golden.right(16).toHex());

    // The nines differ from each field of the record, so a field that the reader skipped would
    // still show its 9.
    NumberFormat back(9, 9, 9, 9, 9);
    QCOMPARE(readInto(back, bytes), qMakePair(0, 0));
    QVERIFY(sameFields(back, NumberFormat(1, 0, 0, 3, 3)));
    // Tries lengths 0 to 15, all short of the full 16 bytes. Each must throw and leave all five
    // nines in place, so the reader may not assign fields as it goes.
    for (int length = 0; length < bytes.size(); ++length) {
        NumberFormat cut(9, 9, 9, 9, 9);
        QVERIFY(readInto(cut, bytes.left(length)).first != 0);
        QVERIFY(sameFields(cut, NumberFormat(9, 9, 9, 9, 9)));
    }
}

void ColumnAttributesTest::columnInfoConstructors()
{
    const ColumnInfo plain;
    QVERIFY(plain.name.isEmpty());
    QCOMPARE(plain.textBrush.color(), QColor(Qt::black));
    QCOMPARE(plain.textBrush.style(), Qt::SolidPattern);
    QCOMPARE(plain.backgroundBrush.color(), QColor(Qt::white));
    QCOMPARE(plain.backgroundBrush.style(), Qt::SolidPattern);
    QCOMPARE(plain.font, QFont());
    QCOMPARE(plain.alignment, qint16(1));
    QVERIFY(sameFields(plain, NumberFormat()));

    const ColumnInfo named(NumberFormat(1, 2, 3, 4, 5), QStringLiteral("T"));
    QVERIFY(sameFields(named, NumberFormat(1, 2, 3, 4, 5)));
    QCOMPARE(named.alignment, qint16(1));
    QCOMPARE(named.name, QStringLiteral("T"));

    ColumnInfo assigned;
    assigned = otherInfo();
    QCOMPARE(assigned, otherInfo());
    // Assigning an info to itself must not lose its strings, brushes or font; the comparison with
    // a fresh otherInfo() shows that it does not.
    ColumnInfo &self = assigned;
    assigned = self;
    QCOMPARE(assigned, otherInfo());
    // Changing the name alone has to make two infos unequal; otherwise the unchanged-after-refusal
    // tests below would miss a name that stuck.
    assigned.setName(QStringLiteral("n"));
    QVERIFY(assigned != otherInfo());
}

void ColumnAttributesTest::goldenRecord()
{
    const QByteArray golden = fixtureBytes("data", "column_info.bin");
    QCOMPARE(written(goldenInfo()).toHex(), golden.toHex());
    // The stream operator and write() have to give the same bytes, because callers may use either.
    QByteArray viaWrite;
    QDataStream out(&viaWrite, QIODevice::WriteOnly);
    out.setVersion(18);
    goldenInfo().write(out);
    QCOMPARE(viaWrite, golden);
}

void ColumnAttributesTest::readsGoldenRecord()
{
    // Starts from values unlike the golden ones, so each comparison below proves that the field
    // was really read and was not right beforehand.
    ColumnInfo info = otherInfo();
    QBuffer buffer;
    buffer.setData(fixtureBytes("data", "column_info.bin"));
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(18);
    in >> info;
    // The reader must use up exactly one record; a byte left over or read too many would shift
    // whatever follows in a larger stream.
    QVERIFY(in.atEnd());

    QCOMPARE(info.name, QStringLiteral("Weight (kg)"));
    QCOMPARE(info.textBrush.color(), QColor(Qt::red));
    QCOMPARE(info.backgroundBrush.color(), QColor(Qt::white));
    // Only the colours are read: the brushes keep their styles.
    QCOMPARE(info.textBrush.style(), Qt::Dense4Pattern);
    QCOMPARE(info.backgroundBrush.style(), Qt::CrossPattern);
    QCOMPARE(info.font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(info.font.pointSize(), 12);
    // 75 is QFont::Bold on the 0 to 99 weight scale of Qt 5.
    QCOMPARE(info.font.weight(), 75);
    QVERIFY(!info.font.italic());
    QVERIFY(!info.font.underline());
    QCOMPARE(info.alignment, qint16(1));
    QVERIFY(sameFields(info, NumberFormat(1, 0, 0, 3, 3)));
}

// The record keeps bold as a yes or no and not the weight itself, so a weight comes back as 50 or
// 75. The rows close in on the dividing line: 57 still reads as 50, while 63 already reads as 75.
// Italic and underline must survive unchanged.
void ColumnAttributesTest::fontRoundTrip_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<int>("weightRead");

    QTest::newRow("normal") << 50 << false << false << 50;
    QTest::newRow("demibold is bold") << 63 << false << false << 75;
    QTest::newRow("medium is not bold") << 57 << true << false << 50;
    QTest::newRow("light, underlined") << 25 << false << true << 50;
    QTest::newRow("black, italic, underlined") << 87 << true << true << 75;
}

void ColumnAttributesTest::fontRoundTrip()
{
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(int, weightRead);

    ColumnInfo info = goldenInfo();
    info.font = QFont(QStringLiteral("DejaVu Serif"), 9);
    info.font.setWeight(weight);
    info.font.setItalic(italic);
    info.font.setUnderline(underline);
    info.alignment = 0;
    // The first character lies outside Latin-1, so a name squeezed through one byte per character
    // would not come back equal.
    info.name = QStringLiteral("\u03bc (\u00b0C)");

    ColumnInfo back;
    QCOMPARE(readInto(back, written(info)), qMakePair(0, 0));
    QCOMPARE(back.font.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(back.font.pointSize(), 9);
    QCOMPARE(back.font.weight(), weightRead);
    QCOMPARE(back.font.italic(), italic);
    QCOMPARE(back.font.underline(), underline);
    QCOMPARE(back.name, info.name);
    QCOMPARE(back.alignment, qint16(0));
}

void ColumnAttributesTest::refusalsLeaveInfoUnchanged_data()
{
    // Each row overwrites bytes of the golden record from offset on. The record starts with a
    // 4-byte tag and a 2-byte version, and the length of the name follows at offset 6.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<int>("errorType");
    QTest::addColumn<int>("errorId");

    // The format part takes the last 16 bytes: 4 for its tag, 2 for its version and 10 for its
    // five fields. Counting from the end keeps the offset right whatever the length of the name
    // and font before it.
    const int formatAt = fixtureBytes("data", "column_info.bin").size() - 16;
    // Offset 3 is the low byte of the big-endian tag.
    QTest::newRow("ColumnInfo tag") << 3 << QByteArray("\x01", 1) << 9 << 14;
    // The explicit size is needed: built from the literal alone, the array would end at the first
    // zero byte and be empty.
    QTest::newRow("ColumnInfo version 2") << 4 << QByteArray("\x00\x02", 2) << 10 << 15;
    QTest::newRow("ColumnInfo version 0") << 4 << QByteArray("\x00\x00", 2) << 10 << 15;
    // 0x15 is 21 bytes, which cannot be split into two-byte characters.
    QTest::newRow("name length odd") << 6 << QByteArray("\x00\x00\x00\x15", 4) << 8 << 16;
    // The claimed length is about 2.1 billion bytes, so the reader has to compare it with what the
    // stream holds before it makes room for the text.
    QTest::newRow("name length past the stream") << 6 << QByteArray("\x7f\x00\x00\x00", 4) << 8 << 16;
    // A bad format part comes after the name, colours, font and alignment
    // were read; none of them may stick.
    QTest::newRow("NumberFormat tag") << formatAt + 3 << QByteArray("\x02", 1) << 9 << 14;
    QTest::newRow("NumberFormat version 2") << formatAt + 4 << QByteArray("\x00\x02", 2) << 10 << 15;
}

void ColumnAttributesTest::refusalsLeaveInfoUnchanged()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, replacement);
    QFETCH(int, errorType);
    QFETCH(int, errorId);

    QByteArray bytes = fixtureBytes("data", "column_info.bin");
    // The replacement covers as many bytes as it brings, so the record keeps its length and the
    // patched field is the one thing wrong with it.
    bytes.replace(offset, replacement.size(), replacement);
    ColumnInfo info = otherInfo();
    QCOMPARE(readInto(info, bytes), qMakePair(errorType, errorId));
    QCOMPARE(info, otherInfo());
    // The style is checked on its own as well, so that this does not hang on what the equality
    // operator compares.
    QCOMPARE(info.textBrush.style(), Qt::Dense4Pattern);
}

void ColumnAttributesTest::truncatedAtEveryOffset()
{
    const QByteArray golden = fixtureBytes("data", "column_info.bin");
    // The sequential pass matters because a sequential device cannot tell its total size; a reader
    // that leans on the size alone to spot a short record would behave differently there.
    for (bool sequential : {false, true}) {
        for (int length = 0; length < golden.size(); ++length) {
            ColumnInfo info = otherInfo();
            if (readInto(info, golden.left(length), sequential).first == 0)
                QFAIL(qPrintable(QStringLiteral("cut at %1 read as whole").arg(length)));
            // The refusal alone is not enough: a cut late in the record comes after most fields
            // were parsed, and none of those may have reached the info.
            if (info != otherInfo())
                QFAIL(qPrintable(QStringLiteral("cut at %1 changed the info").arg(length)));
        }
    }
}

// QFont needs a QGuiApplication, which QTEST_MAIN creates when the test is built with Qt Gui. The
// .moc include has to follow because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(ColumnAttributesTest)
#include "tst_ColumnAttributes.moc"
