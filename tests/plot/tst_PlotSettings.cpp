/*
 * Checks plot settings: the bytes of their stored records, what happens on damaged input, their
 * defaults, and their small query and edit methods. The record tests write a value to bytes,
 * compare these with a stored fixture, or read them over another object through readInto, which
 * turns the outcome into a pair of numbers. The object read into is often filled from a different
 * seed, so a field wrongly kept or wrongly overwritten shows up in the comparison. Where input is
 * refused, the whole object is compared with a copy made beforehand. The test slots share no
 * members, so each builds the state it needs and none relies on another having run.
 */
#include "core/AppServices.h"
#include "core/ZPException.h"
#include "plot/DefaultLabelAttributes.h"
#include "plot/DefaultVariableColor.h"
#include "plot/DefaultVariableMarker.h"
#include "plot/MarkerSymbols.h"
#include "plot/PlotSettings.h"
#include "support/Fixtures.h"
#include "support/PlotRecordSeeds.h"
#include "support/SequentialDevice.h"

#include <QDataStream>
#include <QSet>
#include <QtTest>

#include <climits>
#include <functional>

namespace {

// Reads the bytes over target; answers (type, error) of the exception, or
// (0, 0) when the read went through.
template <typename T>
QPair<int, int> readInto(const QByteArray &bytes, T &target)
{
    // The stream reads from a local copy, so one byte array can serve several reads.
    QByteArray copy = bytes;
    QDataStream in(&copy, QIODevice::ReadOnly);
    try {
        in >> target;
    } catch (const ZPException &e) {
        // The pair is the exception's type followed by its error id; the tests for refused input
        // compare against literals in that order, such as (8, 16) or (9, 14).
        return qMakePair(e.type(), e.errorId());
    }
    // No exception is not enough for success. A stream left in an error state, or with bytes still
    // unread, gives (-1, -1), so a test expecting (0, 0) also proves that the reader used up
    // exactly the whole record.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return qMakePair(-1, -1);
    return qMakePair(0, 0);
}

// Builds settings whose content is chosen by the seed. Tests that read over existing settings use
// one seed for the source and another for the target, which makes leftovers from the target
// visible.
PlotSettings seeded(quint32 seed)
{
    PlotSettings s;
    PlotRecordSeeder(seed).fill(s);
    return s;
}

// A device that cannot tell how much it still holds, like a pipe.
class SequentialBytes : public QIODevice
{
public:
    // The device opens itself here because a QDataStream does not open the device it is given.
    explicit SequentialBytes(const QByteArray &bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly); }
    // For a sequential device QIODevice reports no total size, so a reader cannot compare a
    // claimed count with the bytes left.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The amount is capped by what remains, so m_at never passes the end of m_bytes. Once
        // everything is handed out n is 0 and the stream above runs dry.
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - m_at);
        memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // Nothing writes to this device; the override exists because writeData is pure virtual in
    // QIODevice, and -1 reports an error.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

// Bytes of settings with their variable section replaced by count records
// (claimed; records holds the ones actually present).
QByteArray withVariables(const PlotSettings &s, qint32 claimed, const QVector<VariableSettings> &records)
{
    const QByteArray whole = recordBytes(s);
    // The section starts after the 6 byte record header and consists of a 4 byte count and one
    // record per variable, each a 6 byte header and 48 bytes of data. With 99 variables it ends at
    // 6 + 4 + 99 * 54 = 5356. If the layout of a variable record changes, these numbers must
    // change too, or the tail is glued on at the wrong place.
    const int sectionEnd = 6 + 4 + s.variables.size() * (6 + 48);
    QByteArray section;
    QDataStream out(&section, QIODevice::WriteOnly);
    // The claimed count is written as given, without regard to records.size(), which is what lets
    // a test announce more records than it supplies.
    out << claimed;
    for (const VariableSettings &v : records)
        out << v;
    return whole.left(6) + section + whole.mid(sectionEnd);
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot purely by name, so
// renaming one of the two without the other leaves QFETCH without its columns.
class PlotSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void newSettingsGolden();
    void goldenRecords_data();
    void goldenRecords();
    void seededRoundTrip();
    void versionOneKeepsTheBoxSwitch();
    void variableCounts_data();
    void variableCounts();
    void hostileCountsChangeNothing();
    void cutRecordsChangeNothing();
    void pieVectorsBounded();
    void defaultCycles();
    void barFamilyTypes();
    void attributeCodes_data();
    void attributeCodes();
    void markerCountAttribute();
    void markerMenuIndex_data();
    void markerMenuIndex();
    void markerMenuIsAPermutation();
    void resetChangesAndKeeps();
    void clearPlotSpecificData();
    void colourAndTypeQueries();
    void errorBarQueries();
    void limitsToAuto();
};

// Ties both directions to one fixture: a new object of type 2 must produce exactly these bytes,
// and reading them must replace everything in an object that held other values.
void PlotSettingsTest::newSettingsGolden()
{
    const QByteArray golden = fixtureBytes("plot", "plot_settings_new_2.bin");
    QCOMPARE(recordBytes(PlotSettings(2)), golden);

    PlotSettings s = seeded(3);
    QCOMPARE(readInto(golden, s), qMakePair(0, 0));
    // Read back, the template attributes are 11 default entries.
    PlotSettings expected(2);
    // LabelKindCount default entries are put in by hand because the comparison is with what the
    // read leaves behind, not with what the constructor sets up.
    expected.templateLabelAttributes = QVector<LAttributes>(LabelKindCount);
    QVERIFY(s == expected);
}

// Each row carries the fixture name, the bytes written from a record set up here, and the bytes
// obtained by reading the fixture and writing it again. The bytes are taken when the row is added,
// so changing the same record afterwards does not affect earlier rows.
void PlotSettingsTest::goldenRecords_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("reread");

    // The record argument only supplies the type to read into; its content is not used. The result
    // of readInto is dropped here, since goldenRecords compares the rewritten bytes with the
    // fixture anyway.
    auto roundTrip = [](auto record, const QByteArray &golden) {
        decltype(record) back;
        readInto(golden, back);
        return recordBytes(back);
    };
    GeneralPlotOptions g;
    QTest::newRow("general options new") << "general_options_new.bin" << recordBytes(g)
                                         << roundTrip(g, fixtureBytes("plot", "general_options_new.bin"));
    g.resetToDefaults();
    QTest::newRow("general options reset") << "general_options_reset.bin" << recordBytes(g)
                                           << roundTrip(g, fixtureBytes("plot", "general_options_reset.bin"));
    // These values are laid over the reset state of the row before, so this row depends on
    // resetToDefaults having been called on g.
    g.functionXMinimum = -2.5;
    g.functionXMaximum = 7.25;
    g.functionPoints = 500;
    g.functionSpareWord = 3;
    g.functionAngleMode = 1;
    g.functionText = QStringLiteral("sin(x)^2");
    QTest::newRow("function definition")
        << "general_options_function.bin" << recordBytes(g)
        << roundTrip(g, fixtureBytes("plot", "general_options_function.bin"));

    EBar e;
    QTest::newRow("error bars new") << "ebar_new.bin" << recordBytes(e)
                                    << roundTrip(e, fixtureBytes("plot", "ebar_new.bin"));
    e.resetToDefaults(3);
    QTest::newRow("error bars reset") << "ebar_reset_3.bin" << recordBytes(e)
                                      << roundTrip(e, fixtureBytes("plot", "ebar_reset_3.bin"));

    LAttributes a;
    // Sets a value in each of the listed fields, so that the fixture pins down their place and
    // width in the record and not just a run of defaults.
    a.styleFlags = LAttributes::Bold | LAttributes::StrikeOut;
    a.rotation = LAttributes::Minus270;
    a.alignment = LAttributes::AlignCentre;
    a.fontFamily = QStringLiteral("Courier");
    a.pointSize = 14;
    a.color = 23;
    a.labelKind = 8;
    a.eraseBackground = true;
    QTest::newRow("label attributes") << "lattributes_set.bin" << recordBytes(a)
                                      << roundTrip(a, fixtureBytes("plot", "lattributes_set.bin"));
}

void PlotSettingsTest::goldenRecords()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, reread);
    const QByteArray golden = fixtureBytes("plot", fixture);
    QCOMPARE(bytes, golden);
    // With the writer checked above, a difference here points to the reader: it lost or altered
    // something that the fixture holds.
    QCOMPARE(reread, golden);
}

// Equality and bytes are checked separately: the first shows that no compared member is lost on
// the way, the second that writing the object read back gives the identical record.
void PlotSettingsTest::seededRoundTrip()
{
    for (quint32 seed : {1u, 2u}) {
        const PlotSettings s = seeded(seed);
        const QByteArray bytes = recordBytes(s);
        PlotSettings back;
        QCOMPARE(readInto(bytes, back), qMakePair(0, 0));
        QVERIFY(back == s);
        QCOMPARE(recordBytes(back), bytes);
    }
}

// A version 1 record does not carry boxShowsPoints, so reading one must leave the target's own
// value alone. Both values are tried, because with one alone a reader that sets a fixed default
// could pass.
void PlotSettingsTest::versionOneKeepsTheBoxSwitch()
{
    const QByteArray v1 = fixtureBytes("plot", "plot_settings_new_2_v1.bin");
    for (bool box : {true, false}) {
        PlotSettings s = seeded(5);
        s.boxShowsPoints = box;
        QCOMPARE(readInto(v1, s), qMakePair(0, 0));
        QCOMPARE(s.boxShowsPoints, box);
        QCOMPARE(s.plotType, 2);
        // These switches are checked against fixed values although the target was seeded, so they
        // must come out of the read and not from what s held before.
        QVERIFY(s.notYetCalculated && s.showFitEquations && !s.templateClearedFlag);
    }
    // Written again it is a version 2 record with all twelve switches.
    PlotSettings s;
    s.boxShowsPoints = true;
    QCOMPARE(readInto(v1, s), qMakePair(0, 0));
    PlotSettings t;
    QCOMPARE(readInto(fixtureBytes("plot", "plot_settings_new_2.bin"), t), qMakePair(0, 0));
    // Set after the read, not before as with s: a version 2 record includes this switch and would
    // overwrite an earlier value.
    t.boxShowsPoints = true;
    QVERIFY(s == t);
    const QByteArray again = recordBytes(s);
    // Bytes 4 and 5 follow the 4 byte tag and hold the record version, high byte first.
    QCOMPARE(again.mid(4, 2), QByteArray::fromHex("0002"));
    QCOMPARE(again.right(4), QByteArray::fromHex("01000001"));
}

void PlotSettingsTest::variableCounts_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("kept");
    QTest::newRow("120 come back as 99") << 120 << 99;
    QTest::newRow("99") << 99 << 99;
    QTest::newRow("10 stay 10") << 10 << 10;
    QTest::newRow("none") << 0 << 0;
}

// Whatever count is stored, the settings end up with 99 variables: surplus records are read and
// dropped, missing ones become default entries. With 120 stored, entries 0 to 98 are kept; with 10
// stored, entries 10 to 98 must equal VariableSettings().
void PlotSettingsTest::variableCounts()
{
    QFETCH(int, stored);
    QFETCH(int, kept);
    const PlotSettings source = seeded(7);
    QVector<VariableSettings> records(stored);
    for (int i = 0; i < stored; ++i) {
        // Both values depend on the index, so a record that landed in the wrong place is noticed.
        // Record 9, for instance, carries 10 and 1009.
        records[i].style.fillPattern = qint16(i + 1);
        records[i].yDropColor = qint16(1000 + i);
    }
    // The target starts with variables of its own, so entries past the stored count pass only if
    // the read resets them.
    PlotSettings s = seeded(8);
    QCOMPARE(readInto(withVariables(source, stored, records), s), qMakePair(0, 0));
    QCOMPARE(s.variables.size(), 99);
    for (int i = 0; i < 99; ++i) {
        if (i < kept) {
            QCOMPARE(s.variables.at(i).style.fillPattern, qint16(i + 1));
            QCOMPARE(s.variables.at(i).yDropColor, qint16(1000 + i));
        } else {
            QVERIFY2(s.variables.at(i) == VariableSettings(), qPrintable(QString::number(i)));
        }
    }
    // The rest of the record was read in step.
    PlotSettings expected = source;
    // All but the variables must equal the source. If the reader failed to consume the 21 surplus
    // records of the 120 case, the fields behind them would be read from the wrong offset.
    expected.variables = s.variables;
    QVERIFY(s == expected);
}

// A bad count must fail with the given error and leave the target exactly as it was, even if some
// records were read before the failure came up.
void PlotSettingsTest::hostileCountsChangeNothing()
{
    const PlotSettings source = seeded(9);
    const PlotSettings before = seeded(10);
    struct Case
    {
        const char *name;
        qint32 claimed;
        int records;
        QPair<int, int> failure;
    };
    // The first three counts are refused with (8, 16) by the count itself. The last claims 200 *
    // 54 = 10800 bytes, which the stream can supply, so reading goes on until the 100th record
    // turns out to have the wrong tag, giving (9, 14).
    const Case cases[] = {
        {"huge count", 0x7FFFFFFF, 99, {8, 16}},
        {"negative count", -1, 0, {8, 16}},
        {"more than the stream holds", 100000, 99, {8, 16}},
        // Room on the stream, but what follows the 99 is no variable record.
        {"more than are there", 200, 99, {9, 14}},
    };
    for (const Case &c : cases) {
        PlotSettings s = before;
        const QByteArray bytes = withVariables(source, c.claimed, QVector<VariableSettings>(c.records));
        QCOMPARE(readInto(bytes, s), c.failure);
        QVERIFY2(s == before, c.name);
    }

    // A device that cannot tell its size runs out of records instead.
    QByteArray bytes = withVariables(source, 0x7FFFFFFF, QVector<VariableSettings>(3));
    // Cuts directly behind the third record, at 6 + 4 + 3 * 54 = 172 bytes, so the first thing
    // missing is the header of the fourth.
    bytes.truncate(6 + 4 + 3 * 54);
    SequentialBytes device(bytes);
    QDataStream in(&device);
    PlotSettings s = before;
    try {
        in >> s;
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(qMakePair(e.type(), e.errorId()), qMakePair(9, 14));
    }
    QVERIFY(s == before);
}

// A record cut off at any of the tried lengths, or with a wrong header inside, must be refused as
// a whole. The target is compared in full after each failure, so a reader that assigns fields as
// it goes would be caught.
void PlotSettingsTest::cutRecordsChangeNothing()
{
    const QByteArray good = recordBytes(seeded(11));
    const PlotSettings before = seeded(12);
    // Which of the three errors appears depends on what was being read at the cut. The pairs (0,
    // 0) and (-1, -1) are not in the set, so a cut that goes through, or that ends without an
    // exception, fails the test.
    const QSet<QPair<int, int>> expected{{9, 14}, {10, 15}, {8, 16}};
    QVector<int> cuts;
    // The first and last 64 bytes are cut at every position and the long middle only at every
    // 53rd. Because 53 is odd, the middle cuts alternate between even and odd offsets and so also
    // fall inside two byte words.
    for (int n = 0; n < 64; ++n)
        cuts << n;
    for (int n = 64; n < good.size() - 64; n += 53)
        cuts << n;
    for (int n = good.size() - 64; n < good.size(); ++n)
        cuts << n;
    for (int n : cuts) {
        PlotSettings s = before;
        const QPair<int, int> failure = readInto(good.left(n), s);
        QVERIFY2(expected.contains(failure), qPrintable(QStringLiteral("cut at %1").arg(n)));
        QVERIFY2(s == before, qPrintable(QStringLiteral("changed by a cut at %1").arg(n)));
    }

    // A wrong tag or version inside: the text options and the fit options.
    for (const QByteArray &inner : {QByteArray::fromHex("f000003b0001"), QByteArray::fromHex("f00000410001")}) {
        // The search pattern is a nested record's header, 4 bytes of tag and 2 of version. Offset
        // at + 3 is therefore the last tag byte and at + 5 the low version byte.
        const int at = good.indexOf(inner);
        QVERIFY(at > 0);
        QByteArray tag = good;
        tag[at + 3] = char(0x3C);
        QByteArray version = good;
        version[at + 5] = 2;
        PlotSettings s = before;
        // The tag and the version have errors of their own, and both must stop the outer read
        // although the outer header is intact.
        QCOMPARE(readInto(tag, s), qMakePair(9, 14));
        QCOMPARE(readInto(version, s), qMakePair(10, 15));
        QVERIFY(s == before);
    }
    QByteArray version3 = good;
    // Byte 5 is the low byte of the outer version; 3 is one above the version 2 that is written.
    version3[5] = 3;
    PlotSettings s = before;
    QCOMPARE(readInto(version3, s), qMakePair(10, 15));
    QVERIFY(s == before);
}

// Vectors in a pie record are brought to 99 entries on reading, whatever length was stored, and
// the slice count is held within 0 to 99.
void PlotSettingsTest::pieVectorsBounded()
{
    PieInfo pie;
    PlotRecordSeeder(13).fill(pie);
    PieInfo longer = pie;
    longer.startAngles.resize(120);
    // The mark sits in the part that has to be dropped; the comparison with pie.startAngles would
    // fail if any entry past the 99th were kept.
    longer.startAngles[119] = 5;
    longer.roundedShares.resize(10);
    longer.sliceCount = 500;
    PieInfo back;
    QCOMPARE(readInto(recordBytes(longer), back), qMakePair(0, 0));
    QCOMPARE(back.startAngles, pie.startAngles);
    QCOMPARE(back.roundedShares.size(), 99);
    QCOMPARE(back.roundedShares.mid(0, 10), pie.roundedShares.mid(0, 10));
    // Entry 10 is the first one the shortened vector did not store, so it must be filled with 0.
    QCOMPARE(back.roundedShares.at(10), qint16(0));
    // The stored 500 is lowered to the limit, while the -3 tried below is raised to 0; neither is
    // an error, unlike a vector count that the stream cannot hold.
    QCOMPARE(back.sliceCount, qint16(99));
    QCOMPARE(back.sliceValues, pie.sliceValues);

    longer.sliceCount = -3;
    QCOMPARE(readInto(recordBytes(longer), back), qMakePair(0, 0));
    QCOMPARE(back.sliceCount, qint16(0));

    // A count the stream cannot hold is refused before anything is read.
    QByteArray bytes = recordBytes(pie);
    // The first vector's count lies behind the 6 byte header and 32 bytes of other fields. It is
    // overwritten in place, so the record keeps its length and only the claim is wrong.
    bytes.replace(6 + 32, 4, QByteArray::fromHex("7fffffff"));
    PieInfo kept = pie;
    QCOMPARE(readInto(bytes, kept), qMakePair(8, 16));
    QVERIFY(kept == pie);
}

// Defaults repeat over the variable index, each property with its own period, so the indexes are
// chosen on both sides of the points where a cycle starts again.
void PlotSettingsTest::defaultCycles()
{
    PlotSettings s;
    s.resetToDefaults();
    const VariableSettings &v3 = s.variables.at(3);
    QCOMPARE(v3.style.lineColor, qint16(71));
    QCOMPARE(v3.style.markerType, qint16(3));
    // Index 10 starts the line styles again at 0 but not the markers, which go on to 22. Index 18
    // gives the same line style as 8, namely 9, and 19 gives 10.
    QCOMPARE(s.variables.at(10).style.markerType, qint16(22));
    QCOMPARE(s.variables.at(10).style.lineStyle, qint16(0));
    QCOMPARE(s.variables.at(18).style.lineStyle, qint16(9));
    QCOMPARE(s.variables.at(19).style.lineStyle, qint16(10));
    QCOMPARE(s.variables.at(8).style.lineStyle, qint16(9));

    // All 24 words of two variables.
    VariableSettings v0;
    v0.style = {0, 0, 55, 55, 0, 0, 2, 12, 5};
    // The fit style differs from the style above in two places only: the seventh value is 1
    // instead of 2 and the ninth 0 instead of 5.
    v0.fitStyle = {0, 0, 55, 55, 0, 0, 1, 12, 0};
    v0.xDropStyle = 8;
    v0.xDropColor = 55;
    v0.yDropStyle = 8;
    v0.yDropColor = 55;
    QVERIFY(s.variables.at(0) == v0);
    VariableSettings v25 = v0;
    // Only what depends on the index changes from variable 0. The colour cycle has 20 entries, so
    // 25 takes the colour of index 5, which is 11; the markers run longer and give 28.
    v25.style = {3, 28, 11, 11, 5, 0, 2, 12, 5};
    v25.fitStyle = {3, 28, 11, 11, 5, 0, 1, 12, 0};
    v25.xDropColor = 11;
    v25.yDropColor = 11;
    QVERIFY(s.variables.at(25) == v25);

    // The cycles wrap; numbers outside them stay in range.
    QCOMPARE(defaultVariableMarker(33), defaultVariableMarker(0));
    // The marker cycle has 33 entries, so 98, the last variable, takes the one at 98 - 2 * 33 =
    // 32.
    QCOMPARE(defaultVariableMarker(98), 35);
    QCOMPARE(defaultVariableColor(20), 55);
    QCOMPARE(defaultVariableColor(-1), 71);
    QCOMPARE(defaultVariableMarker(-1), 0);
    // Both halves of an error bar take their colour from the variable with the same index, as the
    // two lines show for 3 and 98.
    QCOMPARE(s.errorBars.at(3).first.color, qint16(71));
    QCOMPARE(s.errorBars.at(98).second.color, qint16(defaultVariableColor(98)));

    QVector<VariableSettings> vars(5);
    // The vector is brought to 99 entries whatever its size was, and the second argument becomes
    // the marker size, in the fit style as well.
    resetVariableDefaults(vars, 7);
    QCOMPARE(vars.size(), 99);
    QCOMPARE(vars.at(50).fitStyle.markerSize, qint16(7));
}

// Maps each numeric attribute code to the style word it reads and writes. Codes 5 and 8 share the
// marker size, and code 10 is left out because it needs the separate table of
// markerCountAttribute.
void PlotSettingsTest::attributeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("word");   // position in the style, -1 none
    QTest::newRow("1 fill pattern") << 1 << 0;
    QTest::newRow("2 line width") << 2 << 5;
    QTest::newRow("3 line colour") << 3 << 2;
    QTest::newRow("4 fill colour") << 4 << 3;
    QTest::newRow("5 marker size") << 5 << 7;
    QTest::newRow("6 line style") << 6 << 4;
    QTest::newRow("7 marker type") << 7 << 1;
    QTest::newRow("8 marker size") << 8 << 7;
    QTest::newRow("9 marker mode") << 9 << 6;
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("11") << 11 << -1;
    QTest::newRow("-1") << -1 << -1;
}

void PlotSettingsTest::attributeCodes()
{
    QFETCH(int, code);
    QFETCH(int, word);
    VariableSettings v;
    // The order of this array defines the word positions used in the data rows, so it must match
    // them and the second array below.
    qint16 *words[] = {&v.style.fillPattern, &v.style.markerType, &v.style.lineColor, &v.style.fillColor,
                       &v.style.lineStyle, &v.style.lineWidth, &v.style.markerMode, &v.style.markerSize,
                       &v.style.markerNumber};
    for (int i = 0; i < 9; ++i)
        *words[i] = qint16(10 + i);
    const VariableSettings before = v;
    // Word i holds 10 + i, so the answer tells which word was read: code 2 means word 5 and must
    // give 15. An unknown code answers -1.
    QCOMPARE(v.attribute(code), word < 0 ? -1 : 10 + word);
    v.setAttribute(code, 77);
    VariableSettings expected = before;
    if (word >= 0) {
        qint16 *expectedWords[] = {&expected.style.fillPattern, &expected.style.markerType,
                                   &expected.style.lineColor, &expected.style.fillColor,
                                   &expected.style.lineStyle, &expected.style.lineWidth,
                                   &expected.style.markerMode, &expected.style.markerSize,
                                   &expected.style.markerNumber};
        *expectedWords[word] = 77;
    }
    // Comparing the whole record also catches a write to a second word, and for unknown codes it
    // proves that nothing was written.
    QVERIFY(v == expected);
}

// Attribute 10 packs the marker mode and number into one value. A positive value sets mode 1 and
// the number; -1, -2 and -3 select modes 0, 2 and 4 and keep the number; 0 and -4 are ignored.
// Reading is not a strict inverse, since modes 3 and 4 both answer -3.
void PlotSettingsTest::markerCountAttribute()
{
    struct Row
    {
        int set;
        qint16 mode, number;
        int answer;
    };
    // Each step starts from mode 3 with the number 8.
    const Row rows[] = {
        {5, 1, 5, 5},
        {1, 1, 1, 1},
        {-1, 0, 8, -1},
        {-2, 2, 8, -2},
        {-3, 4, 8, -3},   // every Nth point; the number is kept
        {0, 3, 8, -3},    // not a value the code takes
        {-4, 3, 8, -3},
    };
    for (const Row &r : rows) {
        VariableSettings v;
        v.style.markerMode = 3;
        v.style.markerNumber = 8;
        v.setAttribute(10, r.set);
        const QByteArray what = QByteArray::number(r.set);
        QVERIFY2(v.style.markerMode == r.mode, what);
        QVERIFY2(v.style.markerNumber == r.number, what);
        QVERIFY2(v.attribute(10) == r.answer, what);
    }
}

void PlotSettingsTest::markerMenuIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("marker");
    // The rows sit where the menu order departs from the type numbers: places 0 and 9 map to
    // themselves, place 10 jumps to 22 and place 11 goes on with 10. Places below 0 or above 59
    // give marker 0.
    const int rows[][2] = {{-5, 0}, {0, 0}, {9, 9}, {10, 22}, {11, 10}, {20, 19}, {21, 23},
                           {22, 20}, {23, 24}, {58, 59}, {59, 21}, {60, 0}, {1000, 0}};
    for (const auto &r : rows)
        QTest::newRow(QByteArray::number(r[0])) << r[0] << r[1];
}

void PlotSettingsTest::markerMenuIndex()
{
    QFETCH(int, index);
    QFETCH(int, marker);
    QCOMPARE(markerTypeFromMenuIndex(index), marker);
}

void PlotSettingsTest::markerMenuIsAPermutation()
{
    // Every marker type 0..59 sits at exactly one menu place.
    QSet<int> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(markerTypeFromMenuIndex(i));
    // Sixty distinct values with a smallest of 0 and a largest of 59 can only be the numbers 0 to
    // 59, each once.
    QCOMPARE(seen.size(), 60);
    QCOMPARE(*std::min_element(seen.begin(), seen.end()), 0);
    QCOMPARE(*std::max_element(seen.begin(), seen.end()), 59);
}

// A reset restores the look but keeps dimensions, placements, template attributes and some state
// flags. Starting from seeded settings lets both halves be checked: kept members against the copy,
// reset ones against fixed defaults.
void PlotSettingsTest::resetChangesAndKeeps()
{
    PlotSettings s = seeded(15);
    const PlotSettings before = s;
    s.resetToDefaults();

    // Kept.
    QVERIFY(s.dimensions == before.dimensions);
    QVERIFY(s.templateLabelAttributes == before.templateLabelAttributes);
    QVERIFY(s.placements == before.placements);
    QCOMPARE(s.recalcClearedFlag, before.recalcClearedFlag);
    QCOMPARE(s.templateClearedFlag, before.templateClearedFlag);
    QCOMPARE(s.notYetCalculated, before.notYetCalculated);
    QCOMPARE(s.axes.axesSwapped, before.axes.axesSwapped);

    // Reset.
    QCOMPARE(s.plotType, 0);
    QCOMPARE(s.reservedWord, qint16(25));
    QVERIFY(!s.perPlotFlag && !s.fitLineColorLinked && !s.dropLineColorLinked && !s.legacyClearedFlag);
    QVERIFY(!s.hideLegend && !s.hideTitle && s.showFitEquations && !s.showValues && !s.boxShowsPoints);
    GeneralPlotOptions g;
    g.resetToDefaults();
    QVERIFY(s.generalOptions == g);
    QCOMPARE(s.generalOptions.optionWord, 1040);
    QCOMPARE(s.valueLabelFormat.digits, qint16(3));
    QCOMPARE(s.valueLabelFormat.optionsB, qint16(0));
    QCOMPARE(s.valueLabelFormat.prefix, QStringLiteral("$"));
    QCOMPARE(s.valueLabelFormat.suffix, QStringLiteral("%"));
    QCOMPARE(s.fitResultFormat.digits, qint16(5));
    QCOMPARE(s.fitResultFormat.notation, qint16(2));
    QCOMPARE(s.fitResultFormat.optionsB, qint16(0x40));
    QCOMPARE(s.fitResultFormat.suffix, QStringLiteral("%"));
    QVERIFY(s.labelOptions == LabelOptions(appFontFamily(4)));
    // Makes sure the comparison before it was not merely one empty font name against another.
    QVERIFY(!s.labelOptions.alternateFamily.isEmpty());
    QCOMPARE(s.labelKindAttributes.size(), LabelKindCount);
    for (int k = 0; k < LabelKindCount; ++k) {
        const LAttributes &a = s.labelKindAttributes.at(k);
        QCOMPARE(a.fontFamily, appFontFamily(6));
        QCOMPARE(a.labelKind, qint16(k));
        QCOMPARE(a.color, qint16(7));
        QCOMPARE(a.rotation, qint16(0));
        // Label kind 8 stands out with 12 points and bold type where the others have 9 points and
        // no style; kind 9 is the only one that erases its background.
        QCOMPARE(a.pointSize, qint16(k == 8 ? 12 : 9));
        QCOMPARE(a.styleFlags, qint16(k == 8 ? LAttributes::Bold : 0));
        QCOMPARE(a.eraseBackground, k == 9);
        // Kinds 2 and 7 get alignment 1, kinds 3, 4 and 8 get 2, and the remaining ones 0.
        const int alignment = (k == 2 || k == 7) ? 1 : (k == 3 || k == 4 || k == 8) ? 2 : 0;
        QCOMPARE(int(a.alignment), alignment);
    }
    QVERIFY(s.pie == PieInfo());
    QVERIFY(!s.zoomed);
    QVERIFY(s.preZoomLimits == Limits());
    QCOMPARE(s.fitPointCount, 100);
    QCOMPARE(s.fitOptionBits, 0);
    QCOMPARE(s.smoothingFactor, 666);
    QCOMPARE(s.polynomialOrder, 2);
    ObjectAttributes box;
    box.fillPattern = 8;
    QCOMPARE(s.legendBoxAttributes, box);
    QCOMPARE(s.arrowHeads.size(), 11);
    QCOMPARE(s.arrowHeads.at(4), ArrowHeadSpec(4));
    QCOMPARE(s.arrowHeads.at(4).length, qint16(44));
    QCOMPARE(s.arrowHeads.at(10).inset, qint16(40));
    QCOMPARE(s.arrowHeads.at(7).width, qint16(12));
    // The expected axes start from the earlier ones, not from a new object, because the axes' own
    // reset keeps some values, axesSwapped among them.
    AxisOptions axes = before.axes;
    axes.resetToDefaults();
    QVERIFY(s.axes == axes);
    QCOMPARE(s.errorBars.at(0).first.options, qint16(EBar::UpperLowerLinked));
    QCOMPARE(s.errorBars.at(0).trailingWord, -1);
    QVERIFY(!s.errorBars.at(0).firstOn && !s.errorBars.at(0).secondOn);
}

// Clearing drops what belongs to one particular plot, such as placements, pie data, fit results
// and state flags, and leaves the look alone. Everything to be cleared is first given a different
// value, so that the call has something to change.
void PlotSettingsTest::clearPlotSpecificData()
{
    PlotSettings s = seeded(17);
    s.axes.axesSwapped = true;
    // Set opposite to axesSwapped, because clearing copies axesSwapped into it; with equal values
    // the copy would not show.
    s.axes.secondSwapFlag = false;
    s.perPlotFlag = s.recalcClearedFlag = s.templateClearedFlag = s.notYetCalculated = true;
    s.hideLegend = s.fitLineColorLinked = true;
    s.fitWork.pointCount = 4;
    s.fitWork.parameterCount = 2;
    s.fitWork.values = {1, 2};
    s.fitWork.context = &s;
    const PlotSettings before = s;
    s.clearPlotSpecificData();

    QVERIFY(s.placements == TemplatePlacements());
    // The template attributes are not emptied but take over the current attributes of the label
    // kinds.
    QVERIFY(s.templateLabelAttributes == before.labelKindAttributes);
    QVERIFY(s.pie == PieInfo());
    QVERIFY(s.axes.secondSwapFlag);
    QVERIFY(!s.perPlotFlag && !s.recalcClearedFlag && !s.templateClearedFlag && !s.notYetCalculated);
    QCOMPARE(s.fitWork.pointCount, 0);
    QCOMPARE(s.fitWork.parameterCount, 0);
    QVERIFY(s.fitWork.values.isEmpty() && !s.fitWork.context);
    // The plot's look stays.
    QVERIFY(s.hideLegend && s.fitLineColorLinked);
    QVERIFY(s.variables == before.variables);
    QVERIFY(s.errorBars == before.errorBars);
    QVERIFY(s.dimensions == before.dimensions);
    QCOMPARE(s.plotType, before.plotType);
}

void PlotSettingsTest::colourAndTypeQueries()
{
    struct Row
    {
        qint16 background, interior;
        bool noBackground, noInterior;
        int backgroundColor, interiorColor;
    };
    // A stored -1 means no colour, while 0 is a real one. A missing background answers 0, and a
    // missing interior falls back to the background, so the pair 5 and -1 gives 5 for both.
    const Row rows[] = {
        {-1, -1, true, true, 0, 0},
        {5, -1, false, true, 5, 5},
        {-1, 3, true, false, 0, 3},
        {0, 9, false, false, 0, 9},
    };
    PlotSettings s;
    for (const Row &r : rows) {
        s.generalOptions.backgroundColor = r.background;
        s.generalOptions.interiorColor = r.interior;
        QCOMPARE(s.hasNoBackground(), r.noBackground);
        QCOMPARE(s.hasNoInterior(), r.noInterior);
        QCOMPARE(s.backgroundColor(), r.backgroundColor);
        QCOMPARE(s.interiorColor(), r.interiorColor);
    }
    // setPlotType limits its argument to 0 to 29: 30 becomes 29 and negative numbers become 0.
    const int types[][2] = {{30, 29}, {29, 29}, {15, 15}, {1, 1}, {0, 0}, {-1, 0}, {-100000, 0}};
    for (const auto &t : types) {
        s.setPlotType(t[0]);
        QCOMPARE(s.plotType, t[1]);
    }

    s.setFitOptionForceZero(true);
    s.setFitOptionExtrapolate(true);
    // The two options are separate bits that add up to 5. Switching one off and another on below
    // must leave force zero untouched.
    QCOMPARE(s.fitOptionBits, 5);
    s.setFitOptionExtrapolate(false);
    s.setFitOptionShowsRSquared(true);
    QVERIFY(!s.fitOptionExtrapolate() && s.fitOptionShowsRSquared() && s.fitOptionForceZero());

    qint32 word = 0x10;
    setFlagBits(word, 0x21);
    clearFlagBits(word, 0x10);
    // Setting 0x21 in 0x10 gives 0x31, and clearing 0x10 leaves 0x21; bits outside the given mask
    // are not affected.
    QCOMPARE(word, 0x21);
    s.generalOptions.optionWord = word;
    QVERIFY(s.generalOptions.binsBySize());
}

void PlotSettingsTest::errorBarQueries()
{
    PlotSettings s;
    s.resetToDefaults();
    // The reference is still read after clearErrorBars, so that call has to change the entries in
    // place and not swap in a new container.
    EBar &e = s.errorBars[4];
    e.first.upperType = EBar::StandardError;
    e.second.lowerType = EBar::StandardDeviation;
    // A bar that is off uses nothing, even when its types match.
    QVERIFY(!s.errorBarUsesType(4, false, EBar::StandardError));
    e.firstOn = true;
    QVERIFY(s.errorBarUsesType(4, false, EBar::StandardError));
    // The second argument picks the half of the bar: false the first, true the second. The second
    // is still off here, so neither type can match.
    QVERIFY(!s.errorBarUsesType(4, true, EBar::StandardError));
    QVERIFY(!s.errorBarUsesType(4, true, EBar::StandardDeviation));
    e.secondOn = true;
    QVERIFY(s.errorBarUsesType(4, true, EBar::StandardDeviation));
    QVERIFY(s.errorBarUsesType(4, true, EBar::PercentOfValue));   // its upper part
    // Indexes outside 0 to 98 answer false instead of reaching past the bars.
    QVERIFY(!s.errorBarUsesType(-1, false, EBar::StandardError));
    QVERIFY(!s.errorBarUsesType(99, false, EBar::StandardError));

    e.first.upperColumn = 3;
    e.second.lowerColumn = 2;
    s.clearErrorBars();
    QVERIFY(!e.firstOn && !e.secondOn);
    QCOMPARE(e.first.upperColumn, qint16(-1));
    QCOMPARE(e.second.lowerColumn, qint16(-1));
    // Clearing switches the bars off and sets their columns to -1 but keeps the chosen types, so a
    // bar switched on again has its former kind.
    QCOMPARE(e.first.upperType, qint16(EBar::StandardError));
}

void PlotSettingsTest::limitsToAuto()
{
    PlotSettings s = seeded(19);
    s.zoomed = true;
    s.preZoomLimits.y2.flags = 0x63;
    s.preZoomLimits.y2.minimum = -7;
    s.axes.xAxis.breakInfo.breakOn = true;
    s.resetLimitsToAuto();
    QVERIFY(!s.zoomed);
    QCOMPARE(s.preZoomLimits.y2.flags, qint16(0));
    // Besides clearing the flags, the reset takes the stored minimum of -7 over as the working
    // one.
    QCOMPARE(s.preZoomLimits.y2.workingMinimum, -7.0);
    QVERIFY(s.preZoomLimits.x.isAuto() && s.axes.yAxis.limits.isAuto());
    // Axis breaks are not part of resetting the limits; they have a call of their own.
    s.clearAxisBreaks();
    QVERIFY(!s.axes.xAxis.breakInfo.breakOn);
}

// The column and bar family of the stored type numbers, and every number
// outside it, those below 0 and above 27 among them.
void PlotSettingsTest::barFamilyTypes()
{
    const QSet<int> family{9, 10, 14, 15, 22, 23, 26, 27};
    PlotSettings s;
    for (int type = -40; type <= 70; ++type) {
        // Assigned directly because setPlotType would pull the number into 0 to 29, and those
        // outside that range would never reach the query.
        s.plotType = type;
        QVERIFY2(s.isBarFamilyType() == family.contains(type), qPrintable(QString::number(type)));
    }
    // Apart from the two extremes these are 9, a family member, plus a multiple of 32. A test by
    // shifting a bit mask without a range check could mistake them for 9, as common processors
    // take the shift count modulo 32 or 64.
    for (int type : {INT_MIN, INT_MIN + 9, 32 + 9, 64 + 9, INT_MAX}) {
        s.plotType = type;
        QVERIFY2(!s.isBarFamilyType(), qPrintable(QString::number(type)));
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included below, where the class is known; without it the program does not link.
QTEST_MAIN(PlotSettingsTest)
#include "tst_PlotSettings.moc"
