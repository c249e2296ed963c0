/*
 * Checks how a PlotScriptRecord is written, read, copied and reset, with stored byte files as the
 * reference. threeGroups() builds in memory the record that one of these files holds, so writing
 * and reading can be tested apart from each other. Reads run on a random-access and on a
 * sequential device, and readRecordBytes() returns what was thrown as a pair of type and error
 * number. The rule behind the failure tests is that a read either replaces the whole record or
 * leaves it untouched.
 */
#include "core/ZPException.h"
#include "plotscript/PlotScriptRecord.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/SequentialDevice.h"

#include <QDataStream>
#include <QtTest>

namespace {

PlotDataSelectionEntry entryOf(qint32 window, std::initializer_list<int> columns,
                               std::initializer_list<int> flags = {})
{
    PlotDataSelectionEntry e(window);
    e.secondWindowId = -1;
    // Flags pair up with the columns in order and count as 0 once the list runs out: {0, 5, 6}
    // with {0, 1, 0} flags only column 5.
    auto f = flags.begin();
    for (int c : columns) {
        e.appendColumn(c, qint16(f != flags.end() ? *f++ : 0));
    }
    return e;
}

// The record of script_record_three_groups.bin.
PlotScriptRecord threeGroups()
{
    PlotScriptRecord r;
    r.autoPrint = true;
    r.templateIsPlot = true;
    r.saveFormat = ScriptSaveFormat::Png;
    r.printOption = 1;
    r.templateValue = 7;
    r.templateWindowId = 12;
    // Characters outside ASCII make the byte comparison cover the text encoding as well.
    r.prefix = QStringLiteral("plot \u00e9t\u00e9 ");
    r.titles << QStringLiteral("First title");
    PlotDataSelection a;
    a.entries.append(entryOf(-1, {1, 2, 3}));
    PlotDataSelection b;
    b.entries.append(entryOf(-1, {1, 2}));
    b.entries.append(entryOf(-2, {1, 4}));
    PlotDataSelection c;
    PlotDataSelectionEntry x2 = entryOf(-3, {0, 5, 6}, {0, 1, 0});
    // Sets only the top bit, so the stored value is the most negative 32-bit integer.
    x2.groupWord = qint32(0x80000000u);
    c.entries.append(x2);
    r.groups << a << b << c;
    return r;
}

} // namespace

class PlotScriptRecordTest : public QObject
{
    Q_OBJECT
private slots:
    void freshRecord();
    void threeGroupsRoundTrip();
    void resetAndAssign();
    void saveFormatKinds();
    void badRecordsChangeNothing_data();
    void badRecordsChangeNothing();
    void cutAtEveryOffsetChangesNothing();
};

void PlotScriptRecordTest::freshRecord()
{
    const PlotScriptRecord fresh;
    QCOMPARE(fresh.autoPrint, false);
    QCOMPARE(fresh.saveFormat, 0);
    QCOMPARE(fresh.templateValue, -1);
    QCOMPARE(fresh.templateWindowId, -1);
    // Compares the bytes too, so a changed default of a field that is not named above is also
    // noticed once it is written.
    QCOMPARE(recordBytes(fresh), fixtureBytes("plotscript", "script_record_fresh.bin"));
}

void PlotScriptRecordTest::threeGroupsRoundTrip()
{
    const QByteArray golden = fixtureBytes("plotscript", "script_record_three_groups.bin");
    const PlotScriptRecord made = threeGroups();
    QCOMPARE(recordBytes(made), golden);

    for (bool sequential : {false, true}) {
        PlotScriptRecord read;
        // Reading must replace the lists, not append to them; this entry has to be gone
        // afterwards.
        read.legends << QStringLiteral("replaced");
        const QPair<int, int> thrown = readRecordBytes(golden, sequential, [&read](QDataStream &in) { in >> read; });
        // The pair 0, 0 means that nothing was thrown.
        QCOMPARE(thrown, qMakePair(0, 0));
        QVERIFY(read == made);
        QCOMPARE(read.groups.size(), 3);
        QCOMPARE(read.groups.at(1).count(), 2);
        QCOMPARE(read.groups.at(2).entries[0].groupWord, qint32(0x80000000u));
        // Group 2 has neither a title nor a legend.
        QCOMPARE(read.titles.size(), 1);
        QVERIFY(read.legends.isEmpty());
        QCOMPARE(recordBytes(read), golden);
    }
}

void PlotScriptRecordTest::resetAndAssign()
{
    PlotScriptRecord r = threeGroups();
    PlotScriptRecord copy;
    copy = r;
    QVERIFY(copy == r);
    // Assigning a record to itself must not empty its lists.
    copy = copy;
    QVERIFY(copy == r);
    // Changing the copy must leave the original alone, although Qt containers share their data
    // until one of them is written to.
    copy.titles[0] = QStringLiteral("changed");
    QCOMPARE(r.titles.at(0), QStringLiteral("First title"));

    r.resetToDefaults();
    QVERIFY(r == PlotScriptRecord());
    QCOMPARE(recordBytes(r), fixtureBytes("plotscript", "script_record_fresh.bin"));
}

void PlotScriptRecordTest::saveFormatKinds()
{
    // Indexed by save format; the first two formats share kind 4. A new format needs its number
    // here, because a missing initialiser would silently expect 0.
    const int kinds[ScriptSaveFormat::Count] = {4, 4, 20, 23, 25, 26, 27, 28, 29, 30};
    for (int f = 0; f < ScriptSaveFormat::Count; ++f)
        QCOMPARE(ScriptSaveFormat::fileKindOf(f), kinds[f]);
    QCOMPARE(ScriptSaveFormat::fileKindOf(-1), -1);
    // Count is 10, so the last format is 9 and 10 is the first index past it; both sides of the
    // range give -1.
    QCOMPARE(ScriptSaveFormat::fileKindOf(10), -1);
}

void PlotScriptRecordTest::badRecordsChangeNothing_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    QTest::newRow("wrong tag") << "script_record_wrong_tag.bin" << 9 << 14;
    QTest::newRow("wrong version") << "script_record_wrong_version.bin" << 10 << 15;
    QTest::newRow("title count -1") << "script_record_titles_negative.bin" << 8 << 16;
    // A count this large must be refused with the same error as a negative one, before room for
    // the titles is reserved.
    QTest::newRow("title count 2^31-1") << "script_record_titles_huge.bin" << 8 << 16;
    QTest::newRow("title count past the end") << "script_record_titles_short.bin" << 8 << 16;
}

void PlotScriptRecordTest::badRecordsChangeNothing()
{
    QFETCH(QString, fixture);
    QFETCH(int, type);
    QFETCH(int, error);
    const QByteArray bytes = fixtureBytes("plotscript", fixture);
    for (bool sequential : {false, true}) {
        PlotScriptRecord r = threeGroups();
        const QPair<int, int> thrown = readRecordBytes(bytes, sequential, [&r](QDataStream &in) { in >> r; });
        QCOMPARE(thrown, qMakePair(type, error));
        // The record was filled before the read, so a partial overwrite would show up here.
        QVERIFY(r == threeGroups());
    }
}

void PlotScriptRecordTest::cutAtEveryOffsetChangesNothing()
{
    const QByteArray golden = fixtureBytes("plotscript", "script_record_three_groups.bin");
    // The full length is left out because it reads without error; each shorter one, including 0,
    // must throw.
    for (int length = 0; length < golden.size(); ++length) {
        for (bool sequential : {false, true}) {
            PlotScriptRecord r;
            r.prefix = QStringLiteral("kept");
            r.titles << QStringLiteral("kept title");
            const PlotScriptRecord before = r;
            const QPair<int, int> thrown =
                readRecordBytes(golden.left(length), sequential, [&r](QDataStream &in) { in >> r; });
            // Any exception type will do, since the kind of failure depends on where the cut
            // falls; the message names the length.
            QVERIFY2(thrown.first != 0, qPrintable(QString::number(length)));
            QVERIFY2(r == before, qPrintable(QString::number(length)));
        }
    }
}

ZP_CORE_TEST_MAIN(PlotScriptRecordTest)
#include "tst_PlotScriptRecord.moc"
