/*
 * Checks the binary form of a general fit and of a whole fit library in both directions: writing
 * must give the stored fixture bytes, and reading them must give back an equal object. Most reads
 * go through readRecordBytes, which answers an error pair, (0, 0) when nothing was thrown, and
 * most table reads run on a random-access and on a sequential device. The other tests feed cut,
 * miscounted or inconsistent records and require either a refusal that leaves the target as it was
 * or a table whose entries and slots still agree.
 */
#include "fit/GeneralFitTable.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QVariant>
#include <QtTest>

#include <functional>

// The general fit record and the fit library record against golden bytes
// written by tests/fit/fixtures/general_fit_records.py, and the library
// reader against records no writer makes.
class GeneralFitRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitRecords_data();
    void fitRecords();
    void tableRecords_data();
    void tableRecords();
    void partialListsBecomeNine_data();
    void partialListsBecomeNine();
    void versionOneTakesThirtyEntries();
    void refusedRecords_data();
    void refusedRecords();
    void hostileLibraries_data();
    void hostileLibraries();
    void unslottedEntriesTakeAFreeSlot();
    void cutRecordsLeaveTheTable_data();
    void cutRecordsLeaveTheTable();
    void fitsTravelInVariants();
};

namespace {

const QString Folder = QStringLiteral("fit");

GeneralFit hillFit()
{
    // The last character of the name lies outside the 16-bit range and takes two QString units, so
    // size() is 13 here. The offsets in refusedRecords_data rely on that count.
    GeneralFit fit(QStringLiteral("Hill \u03b1\u2013\u03b2 \u00fc \U0001d6fc"));
    fit.usePartials = true;
    fit.allowableError = 0.0;
    fit.equation = QStringLiteral("m1*M0^m2/(m3^m2+M0^m2); m1=1; m2=1; m3=1;");
    for (int i = 0; i < 9; ++i)
        fit.setPartial(i, QStringLiteral("d%1").arg(i + 1));
    return fit;
}

GeneralFit bareFit()
{
    GeneralFit fit(QLatin1String(""));
    fit.weightData = true;
    // Far below the range of a float, so it would turn into 0 if the writer ever let a
    // single-precision stream narrow it.
    fit.allowableError = 1e-300;
    fit.setPartial(0, QLatin1String(""));
    return fit;
}

GeneralFitTable twoFits()
{
    GeneralFitTable table;
    // The first entry goes to slot 7 and the second to slot 0, so a record that mixed up entry
    // order and slot order would not compare equal.
    table.appendFit(hillFit(), 7);
    table.appendFit(bareFit(), 0);
    return table;
}

GeneralFitTable defaultLibrary()
{
    GeneralFitTable table;
    table.setDefault();
    return table;
}

// The bytes written through a stream at the given floating-point precision.
template <typename Write>
QByteArray written(QDataStream::FloatingPointPrecision precision, Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The precision is set before the callback runs, because QDataStream applies it to each
    // floating-point value as it is written.
    out.setFloatingPointPrecision(precision);
    write(out);
    return bytes;
}

QByteArray tableBytes(const GeneralFitTable &table)
{
    return written(QDataStream::DoublePrecision,
                   [&](QDataStream &out) { writeGeneralFitTable(out, table); });
}

// Reads a whole table record; true when it read without a throw and used
// every byte.
bool readTable(const QByteArray &bytes, GeneralFitTable &table, QPair<int, int> *error = nullptr,
               bool sequential = false)
{
    // Stays false when the reader throws, since the assignment inside the callback is then
    // skipped.
    bool atEnd = false;
    const QPair<int, int> result = readRecordBytes(bytes, sequential, [&](QDataStream &in) {
        readGeneralFitTable(in, table);
        atEnd = in.atEnd() && in.status() == QDataStream::Ok;
    });
    // The pair is handed out before the verdict, so a caller expecting a failure can also check
    // which one it was.
    if (error)
        *error = result;
    return result == qMakePair(0, 0) && atEnd;
}

// Every operation at every index near and beyond the lists' ends; under
// the sanitizers an index outside a list stops the test.
void exerciseEveryOperation(GeneralFitTable table)
{
    // Runs from two below the first index to three past the last slot, 29. The table is a copy, so
    // the caller's one is not changed by the writes below.
    for (int i = -2; i <= 32; ++i) {
        (void)table.entryAt(i).name.size();
        (void)table.entryOfSlot(i).name.size();
        (void)table.slotOfEntry(i);
        (void)table.slotValue(i);
        (void)table.isSlotUsed(i);
        (void)table.isValidEntry(i);
        // Goes through the writable overload; the const reference below picks the read-only one.
        table.entry(i).allowableError = 1;
        const GeneralFitTable &readOnly = table;
        (void)readOnly.entryOfSlot(i).equation.size();
    }
    (void)table.slotOfName(QStringLiteral("a"));
    for (int i = -2; i <= 32; ++i)
        table.assignSlot(i, i);
    // Ends when appendFit answers a negative number, which it does once the table holds 30
    // entries.
    while (table.appendFit(GeneralFit(QStringLiteral("more"))) >= 0) {
    }
    QCOMPARE(table.count(), 30);
    QCOMPARE(table.slotValues().size(), 30);
    // One entry in at most one slot, every slot free or an entry.
    QVector<bool> seen(table.count(), false);
    for (int value : table.slotValues()) {
        if (value == -1)
            continue;
        // Has to come before the lookup in seen, which has one element per entry. A failed check
        // returns from this helper only, so the calling test goes on while being marked as failed.
        QVERIFY(table.isValidEntry(value));
        QVERIFY(!seen.at(value));
        seen[value] = true;
    }
}

} // namespace

void GeneralFitRecordsTest::initTestCase()
{
    // Qt Test calls this before the other tests. The variant test needs the type registered, or
    // QVariant could not stream it.
    registerGeneralFitMetaType();
}

void GeneralFitRecordsTest::fitRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<GeneralFit>("fit");

    QTest::newRow("nine partials, a name outside ASCII, error 0") << "fit_hill.bin" << hillFit();
    QTest::newRow("empty and null texts, error 1e-300") << "fit_bare.bin" << bareFit();
}

void GeneralFitRecordsTest::fitRecords()
{
    QFETCH(QString, fixture);
    QFETCH(GeneralFit, fit);
    const QByteArray golden = fixtureBytes(Folder, fixture);

    const auto write = [&](QDataStream &out) { writeGeneralFit(out, fit); };
    QCOMPARE(written(QDataStream::DoublePrecision, write), golden);
    // The allowable error stays a double on a single-precision stream.
    QCOMPARE(written(QDataStream::SinglePrecision, write), golden);

    // A fit that held a compile's results reads back without them.
    GeneralFit read(QStringLiteral("before"));
    // Filled with values the record does not carry, so the zeros checked after the read prove that
    // the reader resets them.
    read.parameterCount = 4;
    read.parameterMask = 0x1E;
    read.resetParameterLabels();
    QCOMPARE(readRecordBytes(golden, false, [&](QDataStream &in) { readGeneralFit(in, read); }),
             qMakePair(0, 0));
    // QString's == takes a null and an empty text as equal, which is why isNull is compared
    // separately further down.
    QCOMPARE(read, fit);
    QCOMPARE(read.parameterCount, 0);
    QCOMPARE(read.parameterMask, 0u);
    QVERIFY(read.parameterLabels.isEmpty());
    // Null and empty texts stay apart.
    QCOMPARE(read.name.isNull(), fit.name.isNull());
    QCOMPARE(read.equation.isNull(), fit.equation.isNull());
    QCOMPARE(read.partialText(0).isNull(), fit.partialText(0).isNull());
    QCOMPARE(read.partialText(1).isNull(), fit.partialText(1).isNull());
}

void GeneralFitRecordsTest::tableRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("isDefault");

    QTest::newRow("the default library") << "table_default.bin" << true;
    QTest::newRow("two fits in slots 7 and 0") << "table_two.bin" << false;
}

void GeneralFitRecordsTest::tableRecords()
{
    QFETCH(QString, fixture);
    QFETCH(bool, isDefault);
    const GeneralFitTable table = isDefault ? defaultLibrary() : twoFits();
    const QByteArray golden = fixtureBytes(Folder, fixture);

    const auto write = [&](QDataStream &out) { writeGeneralFitTable(out, table); };
    QCOMPARE(written(QDataStream::DoublePrecision, write), golden);
    QCOMPARE(written(QDataStream::SinglePrecision, write), golden);

    for (const bool sequential : {false, true}) {
        GeneralFitTable read;
        // The target starts with a fit in slot 12, which must be gone afterwards: reading replaces
        // the table and does not add to it.
        read.appendFit(GeneralFit(QStringLiteral("old")), 12);
        QVERIFY(readTable(golden, read, nullptr, sequential));
        // The compile's parameter count is not stored.
        GeneralFitTable expected = table;
        // The change is made on a copy, so table still describes what the fixture was written
        // from.
        for (int i = 0; i < expected.count(); ++i)
            expected.entry(i).parameterCount = 0;
        QCOMPARE(read, expected);
        // Writing the table just read must give the same bytes, which also catches differences
        // that the comparison of tables might overlook.
        QCOMPARE(tableBytes(read), golden);
    }
}

void GeneralFitRecordsTest::partialListsBecomeNine_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("stored");

    QTest::newRow("7 texts") << "fit_partials_7.bin" << 7;
    QTest::newRow("12 texts") << "fit_partials_12.bin" << 12;
}

void GeneralFitRecordsTest::partialListsBecomeNine()
{
    QFETCH(QString, fixture);
    QFETCH(int, stored);
    const QByteArray golden = fixtureBytes(Folder, fixture);

    QBuffer buffer;
    // The four extra bytes give the reader something to run into if it takes too much. The data is
    // set before open, because QBuffer ignores setData while it is open.
    buffer.setData(golden + QByteArray("tail"));
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    GeneralFit fit;
    readGeneralFit(in, fit);
    // The whole record is read, extra texts too.
    QCOMPARE(buffer.pos(), qint64(golden.size()));
    QCOMPARE(fit.partials.size(), 9);
    // With 7 stored texts p0 to p6 are kept and places 7 and 8 are filled with null texts; with
    // 12, p0 to p8 are kept and the last three are dropped.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(fit.partialText(i), i < stored ? QStringLiteral("p%1").arg(i) : QString());
}

void GeneralFitRecordsTest::versionOneTakesThirtyEntries()
{
    GeneralFitTable table;
    // Reading succeeds only if all bytes are used, so the five entries beyond the limit are read
    // and then dropped.
    QVERIFY(readTable(fixtureBytes(Folder, QStringLiteral("table_v1_35.bin")), table));
    QCOMPARE(table.count(), 30);
    for (int i = 0; i < 30; ++i) {
        // Names are padded to two digits, f00 to f29, so these are the first 30 of the 35 in their
        // stored order.
        QCOMPARE(table.entryAt(i).name, QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(table.slotOfEntry(i), i);
    }
}

void GeneralFitRecordsTest::refusedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asTable");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("errorId");

    const QByteArray fit = fixtureBytes(Folder, QStringLiteral("fit_hill.bin"));
    const QByteArray table = fixtureBytes(Folder, QStringLiteral("table_two.bin"));
    QByteArray fitVersion2 = fit;
    // The version is two bytes at offsets 4 and 5 with the high byte first, so setting byte 5 is
    // enough for small numbers.
    fitVersion2[5] = 2;
    // The first entry of the library with version 2.
    QByteArray entryVersion2 = table;
    // Skips the table's four leading bytes, its version and its entry count, 10 bytes in all, and
    // then goes to byte 5 of the first entry: offset 15.
    entryVersion2[4 + 2 + 4 + 5] = 2;
    QByteArray tableVersion0 = table;
    tableVersion0[5] = 0;

    // Counts the stream cannot hold.
    const auto withCount = [](QByteArray bytes, int offset, qint32 count) {
        // QDataStream writes the four bytes high byte first, as the records have them. The record
        // keeps its length, so just the claim is false and the data behind it is unchanged.
        QByteArray field;
        QDataStream(&field, QIODevice::WriteOnly) << count;
        return bytes.replace(offset, 4, field);
    };
    const GeneralFit hill = hillFit();
    // A text takes a four-byte length and two bytes per QString unit. With 13 units in the name
    // and 41 in the equation this is 6 + 2 + 8 + 30 + 86 = 132.
    const int partialCountOffset = 6 + 2 + 8 + 4 + 2 * hill.name.size() + 4 + 2 * hill.equation.size();
    // The expected pairs go by kind of refusal: 8 and 16 for counts the data cannot meet, 9 and 14
    // for the wrong sort of record, 10 and 15 for an unknown version.
    QTest::newRow("2^31-1 entries claimed") << withCount(table, 6, 0x7FFFFFFF) << true << 8 << 16;
    QTest::newRow("a negative entry count") << withCount(table, 6, -1) << true << 8 << 16;
    QTest::newRow("2^31-1 partial texts claimed") << withCount(fit, partialCountOffset, 0x7FFFFFFF) << false << 8 << 16;
    QTest::newRow("a negative partial count") << withCount(fit, partialCountOffset, -3) << false << 8 << 16;

    QTest::newRow("a fit record given to the table reader") << fit << true << 9 << 14;
    QTest::newRow("a table record given to the fit reader") << table << false << 9 << 14;
    // Versions 0 and 3 mark both ends of the accepted range; version 1 is read in
    // versionOneTakesThirtyEntries.
    QTest::newRow("table version 3") << fixtureBytes(Folder, QStringLiteral("table_v3.bin")) << true << 10 << 15;
    QTest::newRow("table version 0") << tableVersion0 << true << 10 << 15;
    QTest::newRow("fit version 2") << fitVersion2 << false << 10 << 15;
    QTest::newRow("an entry of version 2") << entryVersion2 << true << 10 << 15;
}

void GeneralFitRecordsTest::refusedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asTable);
    QFETCH(int, type);
    QFETCH(int, errorId);

    for (const bool sequential : {false, true}) {
        // Both targets start with content, so a reader that cleared or half filled its target
        // before throwing would be noticed below.
        GeneralFitTable table = defaultLibrary();
        GeneralFit fit = bareFit();
        const QPair<int, int> result = readRecordBytes(bytes, sequential, [&](QDataStream &in) {
            if (asTable)
                readGeneralFitTable(in, table);
            else
                readGeneralFit(in, fit);
        });
        // A device that cannot tell its size reads on past a false count,
        // into bytes that are no record.
        if (sequential && type == 8)
            QVERIFY(result.first != 0);
        else
            QCOMPARE(result, qMakePair(type, errorId));
        // The object not read in this row is compared too, which is harmless and keeps the check
        // the same for both readers.
        QCOMPARE(table, defaultLibrary());
        QCOMPARE(fit, bareFit());
    }
}

void GeneralFitRecordsTest::hostileLibraries_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("entries");
    // "slot=entry" of the slots that are not free, or "throws".
    QTest::addColumn<QString>("slotList");

    QStringList reversed;
    // Slot s holds entry 34 - s: slot 5 has entry 29 and slot 29 has entry 5. Slots 0 to 4 are
    // expected to be free, as 34 - s would give entries 30 to 34, which are beyond the limit.
    for (int s = 5; s < 30; ++s)
        reversed << QStringLiteral("%1=%2").arg(s).arg(34 - s);

    QTest::newRow("no slots") << "hostile_slots_0.bin" << 3 << "";
    // A list of the wrong length is no reason to refuse the library: the slots it does give are
    // kept and the table still ends up with 30.
    QTest::newRow("29 slots") << "hostile_slots_29.bin" << 3 << "0=2,1=0,2=1";
    QTest::newRow("31 slots") << "hostile_slots_31.bin" << 3 << "29=1";
    QTest::newRow("2^31-1 slots claimed") << "hostile_slots_claimed.bin" << 0 << "throws";
    QTest::newRow("duplicate, negative and outside values") << "hostile_slots_mixed.bin" << 4
                                                             << "0=3,5=0,6=2,9=1";
    QTest::newRow("35 entries") << "hostile_entries_35.bin" << 30 << reversed.join(QLatin1Char(','));
}

void GeneralFitRecordsTest::hostileLibraries()
{
    QFETCH(QString, fixture);
    QFETCH(int, entries);
    QFETCH(QString, slotList);
    const QByteArray bytes = fixtureBytes(Folder, fixture);

    for (const bool sequential : {false, true}) {
        // Starts from known content so that the refused case can show it is still there.
        GeneralFitTable table = twoFits();
        QPair<int, int> error;
        const bool read = readTable(bytes, table, &error, sequential);
        if (slotList == QLatin1String("throws")) {
            QVERIFY(!read);
            // The same pair is required on both devices here, unlike the false counts in
            // refusedRecords.
            QCOMPARE(error, qMakePair(8, 16));
            QCOMPARE(table, twoFits());
            continue;
        }
        QVERIFY(read);
        QCOMPARE(table.count(), entries);
        QCOMPARE(table.slotValues().size(), 30);
        QStringList pairs;
        // Lists just the occupied slots in rising order, the form used in the data rows.
        for (int s = 0; s < 30; ++s) {
            if (table.slotValue(s) != -1)
                pairs << QStringLiteral("%1=%2").arg(s).arg(table.slotValue(s));
        }
        QCOMPARE(pairs.join(QLatin1Char(',')), slotList);
        // A repaired table must also stand up to later use, so every operation is run on it.
        exerciseEveryOperation(table);
    }
}

void GeneralFitRecordsTest::unslottedEntriesTakeAFreeSlot()
{
    // Entries a, b and c read without slots.
    GeneralFitTable table;
    QVERIFY(readTable(fixtureBytes(Folder, QStringLiteral("hostile_slots_0.bin")), table));
    QCOMPARE(table.slotOfEntry(0), -1);
    QCOMPARE(table.slotOfName(QStringLiteral("b")), -1);
    QVERIFY(!table.isSlotUsed(0));
    // An entry without a slot may ask for one, and slot 5 is free, so it is given as asked.
    table.assignSlot(0, 5);
    QCOMPARE(table.slotOfEntry(0), 5);
    // Slot 5 is taken: b takes the first free one.
    table.assignSlot(1, 5);
    QCOMPARE(table.slotOfEntry(1), 0);
    // With no slot held, -1 means the first free one. Slot 0 went to b just before, so c gets 1.
    table.assignSlot(2, -1);
    QCOMPARE(table.slotOfEntry(2), 1);
}

void GeneralFitRecordsTest::cutRecordsLeaveTheTable_data()
{
    QTest::addColumn<QString>("fixture");

    QTest::newRow("the default library") << "table_default.bin";
    QTest::newRow("two fits") << "table_two.bin";
    QTest::newRow("version 1") << "table_v1_35.bin";
}

void GeneralFitRecordsTest::cutRecordsLeaveTheTable()
{
    QFETCH(QString, fixture);
    const QByteArray golden = fixtureBytes(Folder, fixture);
    // Kept as bytes because those also tell a null text from an empty one.
    const QByteArray before = tableBytes(twoFits());

    for (const bool sequential : {false, true}) {
        // Tries every proper beginning of the record, from no bytes at all to all but the last. A
        // cut at any point must count as an error, even between two entries.
        for (int n = 0; n < golden.size(); ++n) {
            GeneralFitTable table = twoFits();
            QPair<int, int> error;
            // The message gives the length at which a cut record was wrongly accepted.
            QVERIFY2(!readTable(golden.left(n), table, &error, sequential), qPrintable(QString::number(n)));
            QCOMPARE(error, qMakePair(8, 16));
            QCOMPARE(tableBytes(table), before);
        }
    }
}

void GeneralFitRecordsTest::fitsTravelInVariants()
{
    const QVariant value = QVariant::fromValue(hillFit());
    // QVariant stores a user type under its name in the stream, so this name is part of the stored
    // form and renaming the type would make older data unreadable.
    QCOMPARE(QByteArray(value.typeName()), QByteArray("GeneralFit"));
    QByteArray bytes;
    {
        // The inner block ends the writing stream before another one reads the same bytes.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
    }
    QDataStream in(bytes);
    QVariant back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back.value<GeneralFit>(), hillFit());
}

ZP_CORE_TEST_MAIN(GeneralFitRecordsTest)
#include "tst_GeneralFitRecords.moc"
