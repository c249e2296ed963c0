/*
 * Compares a format record with constants for its defaults and list mappings, and with stored
 * files for its serialized form. Two builder functions supply the sample records: the write test
 * streams them out, and the read test loads each file into the opposite record. The failure test
 * damages a file and expects an exception that leaves the target as it was. The change mask and
 * the defined flags are not part of the stream, so the tests give them unusual values to see that
 * reading and writing pass them by.
 */
#include "core/AppServices.h"
#include "core/ZPException.h"
#include "data/ColumnDisplayFormat.h"
#include "support/Fixtures.h"
#include "support/CoreTestMain.h"

#include <QBuffer>
#include <QDataStream>

// The column display format record: its defaults and flags, the maps
// between list entries and column types and notations, and its stream
// record against golden bytes.
class ColumnDisplayFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void setAllDefinedCoversEveryFlag();
    void copiesCarryMaskAndFlags();
    void typeIndexFor_data();
    void typeIndexFor();
    void typeIndexRoundTrip();
    void formatIndex_data();
    void formatIndex();
    void writesTheGoldenBytes_data();
    void writesTheGoldenBytes();
    void readsTheGoldenBytes_data();
    void readsTheGoldenBytes();
    void badRecordsThrowAndChangeNothing_data();
    void badRecordsThrowAndChangeNothing();
};

namespace {

// The pointers lead into f, so f must outlive the list. A flag added to the record has to be added
// here too; the comparison with FlagCount catches a mismatch.
QVector<bool *> flagsOf(ColumnDisplayFormat &f)
{
    return {&f.familyDefined,  &f.sizeDefined,      &f.textColorDefined,    &f.boldDefined,    &f.underlineDefined,
            &f.italicDefined,  &f.widthDefined,     &f.alignmentDefined,    &f.backgroundDefined, &f.typeDefined,
            &f.decimalFormatsApply, &f.formatDefined, &f.dateDefined,       &f.timeDefined,    &f.digitsDefined,
            &f.thousandsDefined, &f.trailingZerosDefined};
}

// The constructor takes the family from the application font; a fixed name keeps the bytes
// independent of it.
ColumnDisplayFormat defaultsRecord()
{
    ColumnDisplayFormat f;
    f.family = QStringLiteral("DejaVu Sans");
    return f;
}

// Nearly every field differs from its default, so a field lost or swapped in the stream shows up.
// Underline stays off between bold and italic for the same purpose.
ColumnDisplayFormat customRecord()
{
    ColumnDisplayFormat f;
    // The two escaped bytes are one accented letter in UTF-8, which brings a non-ASCII character
    // into the stored name.
    f.family = QString::fromUtf8("Liberation Serif \xc3\xa9");
    f.pointSize = 9;
    f.textColor = QColor(0x12, 0x34, 0x56);
    f.bold = true;
    f.italic = true;
    f.width = 137;
    f.alignCenter = true;
    f.backgroundColor = QColor(0xFE, 0xDC, 0xBA);
    f.typeIndex = ColumnDisplayFormat::TimeIndex;
    f.formatIndex = 3;
    f.dateIndex = 13;
    f.timeIndex = 2;
    f.digits = 16;
    f.showThousands = true;
    f.showTrailingZeros = true;
    return f;
}

// Uses the stream's default settings, as the read tests do, so both sides agree on byte order and
// version.
QByteArray written(const ColumnDisplayFormat &f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << f;
    return bytes;
}

} // namespace

void ColumnDisplayFormatTest::defaults()
{
    const ColumnDisplayFormat f;
    QCOMPARE(f.family, appFont(0).family());
    QVERIFY(!f.family.isEmpty());
    QCOMPARE(f.pointSize, 12);
    QCOMPARE(f.textColor, QColor(Qt::black));
    QVERIFY(!f.bold && !f.underline && !f.italic);
    QCOMPARE(f.width, 90);
    QVERIFY(!f.alignLeft && !f.alignCenter && !f.alignRight);
    QCOMPARE(f.backgroundColor, QColor(Qt::white));
    QCOMPARE(f.typeIndex, int(ColumnDisplayFormat::DoubleIndex));
    QCOMPARE(f.formatIndex, 0);
    QCOMPARE(f.dateIndex, 5);
    QCOMPARE(f.timeIndex, 0);
    QCOMPARE(f.digits, 5);
    QVERIFY(!f.showThousands && !f.showTrailingZeros);
    QCOMPARE(f.changeMask, 0);
    // A second, non-const record, because flagsOf() hands out writable pointers.
    ColumnDisplayFormat g;
    for (bool *flag : flagsOf(g))
        QVERIFY(*flag);
}

void ColumnDisplayFormatTest::setAllDefinedCoversEveryFlag()
{
    ColumnDisplayFormat f;
    QCOMPARE(flagsOf(f).size(), ColumnDisplayFormat::FlagCount);
    f.setAllDefined(false);
    for (bool *flag : flagsOf(f))
        QVERIFY(!*flag);
    // Its name lacks the "Defined" ending, yet setAllDefined() covers this flag as well.
    QVERIFY(!f.decimalFormatsApply);
    f.setAllDefined(true);
    for (bool *flag : flagsOf(f))
        QVERIFY(*flag);
}

void ColumnDisplayFormatTest::copiesCarryMaskAndFlags()
{
    ColumnDisplayFormat f = customRecord();
    f.changeMask = ColumnDisplayFormat::FamilyChanged | ColumnDisplayFormat::ApplyNumberFormat;
    f.setAllDefined(false);
    // One flag set against the rest: a copy that reset them all to a single value would fail
    // below.
    f.widthDefined = true;
    ColumnDisplayFormat copy(f);
    ColumnDisplayFormat assigned;
    assigned = f;
    for (const ColumnDisplayFormat *g : {&copy, &assigned}) {
        QVERIFY(g->sameValues(f));
        // The two mask bits combined, bit 0 and bit 16.
        QCOMPARE(g->changeMask, 0x10001);
        QVERIFY(g->widthDefined);
        QVERIFY(!g->familyDefined && !g->decimalFormatsApply);
    }
    // Self-assignment must leave the values intact.
    assigned = assigned;
    QVERIFY(assigned.sameValues(f));
}

// Column type 2 serves both dates and times, and only there does the flag choose the entry, 3 or
// 4. A type that is not known falls back to entry 1, Double.
void ColumnDisplayFormatTest::typeIndexFor_data()
{
    QTest::addColumn<int>("columnType");
    QTest::addColumn<bool>("shownAsTime");
    QTest::addColumn<int>("index");
    QTest::newRow("float") << 0 << false << 0;
    QTest::newRow("text") << 1 << false << 5;
    QTest::newRow("date") << 2 << false << 3;
    QTest::newRow("time") << 2 << true << 4;
    QTest::newRow("double") << 3 << false << 1;
    QTest::newRow("double, time flag ignored") << 3 << true << 1;
    QTest::newRow("integer") << 4 << false << 2;
    QTest::newRow("unknown type") << 9 << false << 1;
}

void ColumnDisplayFormatTest::typeIndexFor()
{
    QFETCH(int, columnType);
    QFETCH(bool, shownAsTime);
    QFETCH(int, index);
    QCOMPARE(ColumnDisplayFormat::typeIndexFor(columnType, shownAsTime), index);
}

void ColumnDisplayFormatTest::typeIndexRoundTrip()
{
    // "Float" 0, "Double" 3, "Integer" 4, "Date" 2, "Time" 2 with the
    // shown-as-time flag, "Text" 1.
    const int types[] = {0, 3, 4, 2, 2, 1};
    for (int i = 0; i < ColumnDisplayFormat::TypeIndexCount; ++i) {
        QCOMPARE(ColumnDisplayFormat::columnTypeForIndex(i), types[i]);
        QCOMPARE(ColumnDisplayFormat::shownAsTimeForIndex(i), i == 4);
        // Type 2 appears twice in the table, so the way back needs the flag: entry 4 gives type 2
        // with true and returns to 4, entry 3 gives type 2 with false and returns to 3.
        QCOMPARE(ColumnDisplayFormat::typeIndexFor(types[i], ColumnDisplayFormat::shownAsTimeForIndex(i)), i);
    }
    // An entry just below or just above the list gives column type 3, Double.
    QCOMPARE(ColumnDisplayFormat::columnTypeForIndex(-1), 3);
    QCOMPARE(ColumnDisplayFormat::columnTypeForIndex(6), 3);
}

// The list order is not the notation order: General is notation 2 but entry 0, and scientific is
// notation 0 but entry 2.
void ColumnDisplayFormatTest::formatIndex_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("index");
    QTest::newRow("scientific") << 0 << 2;
    QTest::newRow("fixed") << 1 << 1;
    QTest::newRow("general") << 2 << 0;
    QTest::newRow("engineering") << 3 << 3;
}

void ColumnDisplayFormatTest::formatIndex()
{
    QFETCH(int, notation);
    QFETCH(int, index);
    QCOMPARE(ColumnDisplayFormat::formatIndexFor(notation), index);
    QCOMPARE(ColumnDisplayFormat::notationForIndex(index), notation);
    // Anything else stands for General.
    QCOMPARE(ColumnDisplayFormat::formatIndexFor(7), 0);
    QCOMPARE(ColumnDisplayFormat::notationForIndex(-2), 2);
}

void ColumnDisplayFormatTest::writesTheGoldenBytes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("defaults") << 0 << "display_format_defaults.bin";
    QTest::newRow("custom") << 1 << "display_format_custom.bin";
}

void ColumnDisplayFormatTest::writesTheGoldenBytes()
{
    QFETCH(int, which);
    QFETCH(QString, fixture);
    ColumnDisplayFormat f = which ? customRecord() : defaultsRecord();
    // Neither the mask nor the flags are stored.
    f.changeMask = 0x7FFF;
    f.setAllDefined(false);
    QCOMPARE(written(f), fixtureBytes("datawindow", fixture));
}

void ColumnDisplayFormatTest::readsTheGoldenBytes_data()
{
    // Shares the rows, so each file is tested in both directions.
    writesTheGoldenBytes_data();
}

void ColumnDisplayFormatTest::readsTheGoldenBytes()
{
    QFETCH(int, which);
    QFETCH(QString, fixture);
    QByteArray bytes = fixtureBytes("datawindow", fixture);
    bytes.append("\x7f", 1);   // the next record's first byte stays unread
    QDataStream in(bytes);
    // Starts from the other record, so a field that the read skipped would keep a wrong value and
    // fail sameValues().
    ColumnDisplayFormat read = which ? defaultsRecord() : customRecord();
    read.changeMask = 0x2A0;
    read.setAllDefined(false);
    // Leaves a mixed set of flags, so a read that set or cleared them all would be noticed.
    read.digitsDefined = true;
    in >> read;
    QVERIFY(read.sameValues(which ? customRecord() : defaultsRecord()));
    // The position must stop just before the extra byte, so the read took exactly one record.
    QCOMPARE(in.device()->pos(), qint64(bytes.size() - 1));
    QCOMPARE(read.changeMask, 0x2A0);
    QVERIFY(read.digitsDefined);
    QVERIFY(!read.familyDefined && !read.decimalFormatsApply && !read.trailingZerosDefined);
}

// Each row damages one place and names the exception type and error id expected for it. Offsets 3,
// 5 and 6 strike the tag, the version and the family length in turn.
void ColumnDisplayFormatTest::badRecordsThrowAndChangeNothing_data()
{
    QTest::addColumn<int>("offset");   // -1: cut the record short by 3 bytes
    QTest::addColumn<char>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("errorId");
    QTest::newRow("another tag") << 3 << char(0x4C) << 9 << 14;
    QTest::newRow("a later version") << 5 << char(2) << 10 << 15;
    QTest::newRow("version 0") << 5 << char(0) << 10 << 15;
    QTest::newRow("cut short") << -1 << char(0) << 8 << 16;
    // A family length of 0x7FFFFFFE bytes cannot be on the stream.
    QTest::newRow("huge family length") << 6 << char(0x7F) << 8 << 16;
}

void ColumnDisplayFormatTest::badRecordsThrowAndChangeNothing()
{
    QFETCH(int, offset);
    QFETCH(char, value);
    QFETCH(int, type);
    QFETCH(int, errorId);
    QByteArray bytes = fixtureBytes("datawindow", "display_format_custom.bin");
    if (offset < 0)
        bytes.chop(3);
    else
        bytes[offset] = value;
    QDataStream in(bytes);
    // Differs from the record in the file, so a field stored before the failure would show in the
    // last check.
    ColumnDisplayFormat read = defaultsRecord();
    try {
        in >> read;
        // Reached only if the damaged record was accepted; QFAIL marks the failure and returns
        // from the test.
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), type);
        QCOMPARE(e.errorId(), errorId);
    }
    QVERIFY(read.sameValues(defaultsRecord()));
}

ZP_CORE_TEST_MAIN(ColumnDisplayFormatTest)
#include "tst_ColumnDisplayFormat.moc"
