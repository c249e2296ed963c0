/*
 * Checks how the older plot records turn into settings and back, byte by byte. A record goes
 * through bytesOf into a big-endian stream, the raw words are inspected at their offsets, and
 * readBack returns a record whose converted settings are compared with the ones put in. A table of
 * codecs, looked up by record name and form, runs the same checks over JSON fixture cases and over
 * random records handed to a Python script. The remaining tests cut, forge or randomise the bytes:
 * a read must then either succeed or throw the one damaged-stream error, and a conversion must
 * stay inside its limits.
 */
#include "core/LegacyCodes.h"
#include "core/ImageExportOptions.h"
#include "core/MacFontTable.h"
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "data/ColumnCurveFit.h"
#include "files/LegacyOptionBlock.h"
#include "files/LegacyTextFields.h"
#include "plot/AxisOptions.h"
#include "plot/DefaultVariableColor.h"
#include "plot/EBar.h"
#include "plot/PieInfo.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotFrameGeometry.h"
#include "plot/PlotLabel.h"
#include "plot/PlotPointList.h"
#include "plot/PlotSettings.h"
#include "plot/VariableSettings.h"
#include "objects/ArrowHeadSpec.h"
#include "objects/PListObject.h"
#include "support/CoreTestMain.h"
#include "support/FakePlotItemHost.h"
#include "support/Fixtures.h"
#include "support/LegacyRecordCodecs.h"
#include "support/SequentialDevice.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const QVector<LegacyRecordCodec> &codecs()
{
    // Built on the first call and kept for the whole run. codecNamed hands out pointers into this
    // vector, so it must stay const and static; a vector made anew for each call would leave those
    // pointers dangling.
    static const QVector<LegacyRecordCodec> all = legacyRecordCodecs();
    return all;
}

// Finds a codec by a linear search on its exact name. An unknown name gives a null pointer, so
// tests that take the name from the fixture check the result first; the ones that dereference it
// at once use names written out in the test.
const LegacyRecordCodec *codecNamed(const QString &name)
{
    for (const LegacyRecordCodec &c : codecs())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Parses the fixture afresh on each call. Qt's JSON calls report no error here: text that does not
// parse, or has no "cases" array, gives an empty array, and a loop over it would check nothing.
// The size check in scriptBytesReadAndWritten_data is what catches that.
QJsonArray scriptCases()
{
    return QJsonDocument::fromJson(fixtureBytes(QStringLiteral("files"), QStringLiteral("legacy_plot_records.json")))
        .object()
        .value(QStringLiteral("cases"))
        .toArray();
}

// Runs the given callable on a fresh stream over an empty array and returns what it wrote. Each
// call starts with QDataStream's default big-endian order, so a byte order changed by one writer
// cannot carry over into the next record.
template <class Write>
QByteArray bytesOf(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

// Reads one record from the bytes into a default-constructed Record. Record appears only in the
// return type and the body, so callers have to name it, while Read is deduced. Left-over bytes are
// not noticed here; tests that care about them check atEnd on a stream of their own.
template <class Record, class Read>
Record readBack(const QByteArray &bytes, Read read)
{
    Record r;
    QDataStream in(bytes);
    read(in, r);
    return r;
}

qint16 int16At(const QByteArray &bytes, int offset)
{
    // The quint8 casts stop sign extension. Bytes 01 FE must give 510; where char is signed, a
    // plain FE would widen to a negative int whose set upper bits swallow the 01, and the result
    // would be -2.
    return qint16((quint8(bytes.at(offset)) << 8) | quint8(bytes.at(offset + 1)));
}

double doubleAt(const QByteArray &bytes, int offset)
{
    QDataStream in(bytes.mid(offset, 8));
    // Set explicitly so that the read takes exactly the eight bytes cut out above. At single
    // precision the stream would take four of them and return another number.
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    double v = 0;
    in >> v;
    return v;
}

// The bytes with the big-endian int32 at offset replaced.
QByteArray withInt32(QByteArray bytes, int offset, qint32 value)
{
    // Works from the high byte down: 0x7FFFFFF0 at offset 34 puts 7F, FF, FF, F0 at bytes 34 to
    // 37. The unsigned cast lets -1 go out as four FF bytes. The array came in by value, so the
    // caller's copy stays intact for the next forged count.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(quint32(value) >> (24 - 8 * i));
    return bytes;
}

// Three families under known names. The default is what a font number with no entry falls back to,
// and the two added ones let a test tell a family that was looked up from one that was merely the
// fallback.
MacFontTable fontTable()
{
    MacFontTable fonts;
    fonts.setDefaultFamily(QStringLiteral("DejaVu Sans"));
    fonts.addFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")});
    return fonts;
}

} // namespace

// The legacy plot records of the older plot and style documents: their
// bytes against an independent struct codec, the edge cases and mends of
// their conversions, and damaged streams.
class LegacyPlotRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added. The class has no fields and no init slot, so a test must build whatever
    // it needs itself.
    void scriptBytesReadAndWritten_data();
    void scriptBytesReadAndWritten();
    void programBytesReadByScript();
    void cutAndForgedStreamsThrow();
    void forgedCountsOnDevicesOfUnknownSize();

    void tickCountsWriteAsDoublesAndRoundOrTruncate();
    void fixedTextsKeepRoomForTheirZero();
    void textStyleFlagsCarryTheAlignment_data();
    void textStyleFlagsCarryTheAlignment();
    void variableWordsLandInTheirTables();
    void errorBarBitOneIsInvertedOnDisk();
    void limitsRecordTakesTheAxesInItsOrder();
    void packedSelectionFlagsUnpack();
    void pieFormZeroHasALittleEndianTail();
    void variableTableMarksAndShortForm();
    void fitKindsAndSettings();
    void textLabelWithoutTextHasNoCounts();
    void versionSeventeenAxisHasNoNaturalLogs();
    void versionSevenLimitCodes_data();
    void versionSevenLimitCodes();
    void labelRunsKeepTheirOrder();
    void exportOptionsOfZeroSizeKeepTheDefaults();

    void modernSettingsSurviveTheLegacyRecords();
    void shortLabelsConvert();
    void versionSevenRecordsConvert();
    void styleFrameGeometryConverts();
    void smallRecordHelpers();

    void lengthBytesStayInsideTheirField();
    void narrowedValuesAreClamped();
    void convertedSelectionStaysInItsLimits();
    void damagedBytesReadOrThrow();
    void randomRecordsConvert();
};

// Turns each fixture case into a row. The bytes to read and the bytes expected from writing are
// separate columns because a trip through a record may change words, as
// variableTableMarksAndShortForm shows, so the two need not be equal.
void LegacyPlotRecordsTest::scriptBytesReadAndWritten_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QJsonArray>("values");
    QTest::addColumn<QByteArray>("written");
    const QJsonArray cases = scriptCases();
    // Stops an empty or badly shortened fixture from passing as a test with few rows or none.
    QVERIFY(cases.size() > 100);
    for (const QJsonValue &v : cases) {
        const QJsonObject c = v.toObject();
        const QString name = c.value(QStringLiteral("record")).toString();
        const int form = c.value(QStringLiteral("form")).toInt();
        // The row is named record/form/case, so a failure names its case and a single one can be
        // run from the command line. The hex strings are decoded here, which leaves the test
        // itself with raw bytes.
        QTest::addRow("%s/%d/%s", qPrintable(name), form, qPrintable(c.value(QStringLiteral("name")).toString()))
            << name << form << QByteArray::fromHex(c.value(QStringLiteral("bytes")).toString().toLatin1())
            << c.value(QStringLiteral("values")).toArray()
            << QByteArray::fromHex(c.value(QStringLiteral("written")).toString().toLatin1());
    }
}

// What the script wrote reads as the script says, and what the script
// would write for those values is what the program writes.
void LegacyPlotRecordsTest::scriptBytesReadAndWritten()
{
    QFETCH(QString, record);
    QFETCH(int, form);
    QFETCH(QByteArray, bytes);
    QFETCH(QJsonArray, values);
    QFETCH(QByteArray, written);
    const LegacyRecordCodec *codec = codecNamed(record);
    QVERIFY(codec);
    // Starts as false so that only the reader can set it. Without the atEnd check, a reader that
    // stopped early but had the right values up to there would pass.
    bool atEnd = false;
    QCOMPARE(codec->read(bytes, form, &atEnd), values);
    QVERIFY(atEnd);
    // Some forms are only read. For those the written column is not looked at, and no write is
    // attempted. The comparison is made in hex so that a mismatch prints legibly.
    if (codec->writtenForms.contains(form))
        QCOMPARE(codec->write(values, form).toHex(), written.toHex());
}

// Seeded random records written by the program: the script encodes the
// same values to the same bytes and decodes the bytes to what the
// program reads back.
void LegacyPlotRecordsTest::programBytesReadByScript()
{
    // cases and readBackValues grow together, one element of each per pass, and are matched by
    // index once the script has answered. Anything that skips a pass must skip both, or every
    // later record would be compared with its neighbour's values.
    QJsonArray cases;
    QVector<QJsonArray> readBackValues;
    for (const LegacyRecordCodec &codec : codecs())
        for (int form : codec.writtenForms)
            for (quint32 seed = 1; seed <= 6; ++seed) {
                QJsonArray values;
                // The multiplier keeps the seeds of different forms apart: form 1 at seed 2 draws
                // from 15839, form 0 at seed 2 from 15838. The numbers depend on nothing but the
                // loop variables, so a failing record turns up again on the next run.
                const QByteArray bytes = codec.random(seed * 7919 + quint32(form), form, &values);
                cases.append(QJsonObject{{QStringLiteral("record"), codec.name},
                                         {QStringLiteral("form"), form},
                                         {QStringLiteral("values"), values},
                                         {QStringLiteral("bytes"), QString::fromLatin1(bytes.toHex())}});
                bool atEnd = false;
                // The program's own reading is kept for the comparison, not the values the record
                // was made from, since writing and reading may change some of them.
                readBackValues.append(codec.read(bytes, form, &atEnd));
                QVERIFY2(atEnd, qPrintable(codec.name));
            }
    // Deletes its directory when it goes out of scope, so it has to outlive the script that reads
    // the file inside it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("cases.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("cases"), cases}}).toJson(QJsonDocument::Compact));
    // Flushes QFile's buffer. The script opens the file by name, and without this it could find
    // the JSON cut short.
    file.close();

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZP_SOURCE_DIR "/tests/files/fixtures/legacy_plot_records.py"),
                  QStringLiteral("--check"), file.fileName()});
    // Waits up to two minutes. It also returns false when the interpreter could not be started, so
    // a machine without it fails here and not at the comparison. Output that arrives meanwhile is
    // buffered by QProcess and can be read after the exit.
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonArray results =
        QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("results")).toArray();
    // Must come before the loop, which indexes three arrays in step. It also catches output that
    // is not valid JSON, because that parses to an empty array.
    QCOMPARE(results.size(), cases.size());
    for (int i = 0; i < results.size(); ++i) {
        const QJsonObject r = results.at(i).toObject();
        // Record and form make up the failure message; the index alone would not tell which codec
        // disagreed with the script.
        const QString what = cases.at(i).toObject().value(QStringLiteral("record")).toString() + QLatin1Char('/')
                             + QString::number(cases.at(i).toObject().value(QStringLiteral("form")).toInt());
        QVERIFY2(r.value(QStringLiteral("encodeMatches")).toBool(), qPrintable(what));
        QVERIFY2(r.value(QStringLiteral("decoded")).toArray() == readBackValues.at(i), qPrintable(what));
    }
}

// Every record and form cut at every offset throws the damaged-stream error
// and keeps the record it was reading into; counts forged to -1, 2^31 - 1
// or one past the end do the same.
void LegacyPlotRecordsTest::cutAndForgedStreamsThrow()
{
    // True only for a ZPException of type 8 with error id 16. A ZPException of another kind gives
    // false, and so does a read that simply returns, which is what must not happen with these
    // bytes. The QBuffer knows its size; devices that do not are covered by
    // forgedCountsOnDevicesOfUnknownSize.
    const auto throwsKeeping = [](const LegacyRecordCodec &codec, const QByteArray &bytes, int form) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            codec.readKeeps(&buffer, form);
        } catch (const ZPException &e) {
            return e.type() == 8 && e.errorId() == 16;
        }
        return false;
    };
    // Holds keys such as "fit0", the record name followed by the form, so the first case of each
    // pair is walked and later ones are passed over.
    QSet<QString> seen;
    for (const QJsonValue &v : scriptCases()) {
        const QJsonObject c = v.toObject();
        const QString name = c.value(QStringLiteral("record")).toString();
        const int form = c.value(QStringLiteral("form")).toInt();
        // One case a form is enough to walk every offset.
        if (seen.contains(name + QString::number(form)))
            continue;
        seen.insert(name + QString::number(form));
        // The cuts below run from 0 to one byte short of this length. The full length is left out
        // because the whole record reads without an error.
        const QByteArray bytes = QByteArray::fromHex(c.value(QStringLiteral("bytes")).toString().toLatin1());
        const LegacyRecordCodec *codec = codecNamed(name);
        QVERIFY(codec);
        // Past its first 4096 bytes a long record repeats one table's
        // layout: an odd stride still lands on every offset within a field.
        for (int cut = 0; cut < bytes.size(); cut += cut < 4096 || cut + 64 > bytes.size() ? 1 : 7)
            QVERIFY2(throwsKeeping(*codec, bytes.left(cut), form),
                     qPrintable(QStringLiteral("%1/%2 cut at %3").arg(name).arg(form).arg(cut)));
    }

    // The counted fields: a text label's text length (offset 34) and run
    // bytes, a fit's result count (offset 104) and a point list's two counts.
    LegacyLabelRecord label;
    // With three text bytes and one run both counted fields are in use: the head takes 34 bytes,
    // the text length sits at 34, the text at 38 to 40, and the byte count of the runs at 34 + 4 +
    // 3 = 41.
    label.text = "abc";
    label.runs = {LegacyStyleRun()};
    const QByteArray labelBytes = bytesOf([&](QDataStream &out) { writeLegacyTextLabel(out, label); });
    LegacyFitRecord fit;
    // Two result pairs, so the int32 count at offset 104 holds 2 and real data follows it. The 104
    // bytes before it are 4 + 88 + 10 + 2, the same parts that fitKindsAndSettings adds up.
    fit.resultX = fit.resultY = {1.0, 2.0};
    const QByteArray fitBytes = bytesOf([&](QDataStream &out) { writeLegacyFitRecord(out, fit); });
    QByteArray pointBytes = bytesOf([](QDataStream &out) {
        // A list of one point written by hand. Two words take bytes 0 to 3, the point count is at
        // 4, the point's four words at 8 to 15, the count of values at 16 and its one double at
        // 20, which makes 28 bytes.
        out << qint16(100) << qint16(60) << qint32(1) << qint16(1) << qint16(2) << qint16(3) << qint16(4)
            << qint32(1);
        writeDouble(out, 0.5);
    });
    // One count to forge: where it lies and the intact bytes around it. An empty array stands for
    // the little-endian label, which is put together only after the table.
    struct Forged
    {
        const char *record;
        int form;
        QByteArray bytes;
        int offset;
    };
    const Forged forged[] = {{"textlabel", 0, labelBytes, 34},       {"textlabel", 0, labelBytes, 34 + 4 + 3},
                             {"textlabel", 1, QByteArray(), 36},     {"fit", 0, fitBytes, 104},
                             {"pointlist", 0, pointBytes, 4},        {"pointlist", 0, pointBytes, 16}};
    // The little-endian label: the same text after its 36-byte head.
    QByteArray leBytes = QByteArray(36, 0) + labelBytes.mid(34);
    for (const Forged &f : forged) {
        const QByteArray bytes = f.bytes.isEmpty() ? leBytes : f.bytes;
        // The intact bytes have to read first. Otherwise the errors below could come from a badly
        // built record and would prove nothing about the count.
        QVERIFY(codecNamed(f.record)->read(bytes, f.form, nullptr).size() > 0);
        // The bytes that follow the count, which is the most a count of single bytes could claim.
        // For the point list's second count that is 28 - 16 - 4 = 8, so 9 and 16 are tried beside
        // -1 and the largest int32; items wider than a byte overrun even sooner.
        const qint32 left = bytes.size() - f.offset - 4;
        for (qint32 count : {qint32(-1), std::numeric_limits<qint32>::max(), left + 1, left * 2})
            QVERIFY2(throwsKeeping(*codecNamed(f.record), withInt32(bytes, f.offset, count), f.form),
                     qPrintable(QStringLiteral("%1 at %2 = %3").arg(f.record).arg(f.offset).arg(count)));
    }
    // A fit's result count of form 2 is an int16: forged to -1 and past the end.
    QByteArray fit2 = fitBytes;
    // Drops the high half of the big-endian int32 count. 00 00 00 02 becomes 00 02, the same count
    // of 2 as an int16, and everything after it moves up by two bytes.
    fit2.remove(104, 2);
    for (qint16 count : {qint16(-1), qint16(32767)}) {
        QByteArray bytes = fit2;
        // High byte first, as the stream stores it. The cast to quint16 keeps the shift of -1 from
        // dragging sign bits along.
        bytes[104] = char(quint16(count) >> 8);
        bytes[105] = char(count & 0xFF);
        QVERIFY(throwsKeeping(*codecNamed(QStringLiteral("fit")), bytes, 2));
    }
}

// On a device that cannot tell its size a forged count reads piece by
// piece until the bytes run out: the damaged-stream error, no blow-up.
void LegacyPlotRecordsTest::forgedCountsOnDevicesOfUnknownSize()
{
    LegacyLabelRecord label;
    label.text = "abc";
    const QByteArray labelBytes = bytesOf([&](QDataStream &out) { writeLegacyTextLabel(out, label); });
    LegacyFitRecord fit;
    const QByteArray fitBytes = bytesOf([&](QDataStream &out) { writeLegacyFitRecord(out, fit); });
    // The list ends right after its count, so it claims 2147483647 points and holds none.
    const QByteArray points = bytesOf([](QDataStream &out) { out << qint16(0) << qint16(0) << qint32(0x7FFFFFFF); });
    // Each entry forges one count to a value close to the top of int32. The label's two offsets
    // are the ones used above, 34 for the text length and 41 for the run bytes; this label has no
    // runs, yet its run count is still written.
    const struct
    {
        const char *record;
        QByteArray bytes;
    } cases[] = {{"textlabel", withInt32(labelBytes, 34, 0x7FFFFFF0)},
                 {"textlabel", withInt32(labelBytes, 41, 0x7FFFFFF0)},
                 {"fit", withInt32(fitBytes, 104, 0x7FFFFFFF)},
                 {"pointlist", points}};
    for (const auto &c : cases) {
        // A new device for each case, because a sequential device cannot be rewound. With no size
        // to compare the count against, the reader has to notice the end of the data while it
        // reads.
        SequentialDevice device(c.bytes);
        QVERIFY_EXCEPTION_THROWN(codecNamed(c.record)->readKeeps(&device, 0), ZPException);
    }
}

// A tick count is an int in the settings and a double in the record, stored at byte 8. A whole
// number such as 6 makes the trip unchanged; the rest of the test sets fractions directly, which
// only a record read from a file could hold.
void LegacyPlotRecordsTest::tickCountsWriteAsDoublesAndRoundOrTruncate()
{
    Axis axis;
    axis.majorTics.count = 6;
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyAxisRecord(out, LegacyAxisRecord::fromAxis(axis)); });
    QCOMPARE(bytes.size(), LegacyAxisRecord::Bytes);
    QCOMPARE(doubleAt(bytes, 8), 6.0);
    const auto back = readBack<LegacyAxisRecord>(bytes, readLegacyAxisRecord);
    QCOMPARE(back.toMajorTics().count, 6);

    // 5.6 ticks: qRound for the ticks, truncation for the interval count.
    LegacyAxisRecord r;
    // One stored count feeds two settings that narrow it differently: 5.6 becomes 6 major ticks
    // but an interval count of 5. For the minor ticks -2.5 must come out as -2 and not -3, so a
    // half is not rounded away from zero.
    r.major.count = 5.6;
    r.minor.count = -2.5;
    // The record has a single step, and both tick sets are expected to take it.
    r.step = 0.25;
    QCOMPARE(r.toMajorTics().count, 6);
    QCOMPARE(r.toLimits().intervalCount, qint16(5));
    QCOMPARE(r.toMinorTics().count, -2);
    QCOMPARE(r.toMinorTics().step, 0.25);
    QCOMPARE(r.toMajorTics().step, 0.25);
}

// A 25-character prefix keeps 19 bytes and the zero; a 19-character one
// all of its bytes; a text cut inside a character of several bytes drops
// the whole character.
void LegacyPlotRecordsTest::fixedTextsKeepRoomForTheirZero()
{
    // The two texts sit on either side of the limit: 25 letters, of which 19 are kept, and exactly
    // 19, which fit whole. The fields are 20 bytes each, at offsets 12 and 32 of the record.
    LabelFormat format;
    format.prefix = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    format.suffix = QStringLiteral("abcdefghijklmnopqrs");
    const QByteArray bytes =
        bytesOf([&](QDataStream &out) { writeLegacyLabelFormatRecord(out, LegacyLabelFormatRecord::fromLabelFormat(format)); });
    QCOMPARE(bytes.size(), LegacyLabelFormatRecord::Bytes);
    QCOMPARE(bytes.mid(12, 20), QByteArray("ABCDEFGHIJKLMNOPQRS") + '\0');
    QCOMPARE(bytes.mid(32, 20), QByteArray("abcdefghijklmnopqrs") + '\0');
    const LabelFormat back = readBack<LegacyLabelFormatRecord>(bytes, readLegacyLabelFormatRecord).toLabelFormat();
    QCOMPARE(back.prefix, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    QCOMPARE(back.suffix, format.suffix);

    // The axis record carries the same field; a field read without its
    // zero still ends at its twentieth byte.
    Axis axis;
    axis.labelFormat = format;
    // The label format starts at byte 82 of the axis record, which puts its prefix at 82 + 12 = 94
    // and the last byte of that field at 113.
    QByteArray axisBytes = bytesOf([&](QDataStream &out) { writeLegacyAxisRecord(out, LegacyAxisRecord::fromAxis(axis)); });
    QCOMPARE(axisBytes.mid(82 + 12, 20), QByteArray("ABCDEFGHIJKLMNOPQRS") + '\0');
    // Overwrites the closing zero, so that nothing inside the field ends the text. The prefix must
    // still come back as its nineteen letters, with neither the Z nor the start of the suffix
    // behind them.
    axisBytes[82 + 12 + 19] = 'Z';
    QCOMPARE(readBack<LegacyAxisRecord>(axisBytes, readLegacyAxisRecord).toLabelFormat().prefix,
             QStringLiteral("ABCDEFGHIJKLMNOPQRS"));

    // Eighteen letters and an accented one. Where that letter takes two bytes the text needs 20
    // but only 19 are free, so the whole letter goes and 18 bytes stay. In a one-byte encoding it
    // would fit, hence the check of the encoded size.
    const QString wide = QString(18, QLatin1Char('x')) + QChar(0x00E9);
    if (encodeWithAppCodec(QString(QChar(0x00E9))).size() == 2)
        QCOMPARE(legacyFieldText(wide, 20), QByteArray(18, 'x'));
    // A field of one byte has room for its zero and nothing else.
    QCOMPARE(legacyFieldText(QStringLiteral("abc"), 1), QByteArray());
}

// Centred is bit 0x10, right is 0x100 and left has no bit of its own. Erasing the background adds
// 0x1, so centred and erased together give 0x11.
void LegacyPlotRecordsTest::textStyleFlagsCarryTheAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<int>("flags");
    QTest::newRow("centred (mode word 2)") << int(LAttributes::AlignCentre) << false << 0x10;
    QTest::newRow("right (mode word 1)") << int(LAttributes::AlignRight) << false << 0x100;
    QTest::newRow("left, erased") << int(LAttributes::AlignLeft) << true << 0x1;
    QTest::newRow("centred, erased") << int(LAttributes::AlignCentre) << true << 0x11;
}

void LegacyPlotRecordsTest::textStyleFlagsCarryTheAlignment()
{
    QFETCH(int, alignment);
    QFETCH(bool, erase);
    QFETCH(int, flags);
    const MacFontTable fonts = fontTable();
    LAttributes a;
    a.alignment = qint16(alignment);
    a.eraseBackground = erase;
    a.rotation = LAttributes::Minus90;
    a.fontFamily = QStringLiteral("DejaVu Sans Mono");
    // StrikeOut is set so that its loss can be seen: the record's style bits take bold and
    // underline only, and the expected attributes below are reduced to match.
    a.styleFlags = LAttributes::Bold | LAttributes::Underline | LAttributes::StrikeOut;
    a.pointSize = 18;
    a.color = 44;
    a.labelKind = 5;
    // The third argument passes straight into the record's textSetting word. The size word holds
    // 24 for 18 points, four thirds of the point size, and the way back has to undo that.
    const LegacyTextStyleRecord r = LegacyTextStyleRecord::fromAttributes(a, fonts, 3);
    QCOMPARE(int(r.flags), flags);
    QCOMPARE(r.fontNumber, fonts.numberForFamily(a.fontFamily));
    QCOMPARE(r.styleBits, qint16(LAttributes::Bold | LAttributes::Underline));
    QCOMPARE(r.size, qint16(24));
    QCOMPARE(r.textSetting, qint16(3));
    const LAttributes back = readBack<LegacyTextStyleRecord>(
                                 bytesOf([&](QDataStream &out) { writeLegacyTextStyleRecord(out, r); }),
                                 readLegacyTextStyleRecord)
                                 .toAttributes(fonts);
    LAttributes expected = a;
    expected.styleFlags = LAttributes::Bold | LAttributes::Underline;
    QCOMPARE(back, expected);

    // 16 wins over 256; an unknown font number gives the default family;
    // version 7 takes the caller's family and a QuickDraw colour.
    LegacyTextStyleRecord both;
    // 0x0110 has the centred and the right bit both set, which fromAttributes does not produce in
    // the rows above but a file may hold. The colour 205 stays 205 in the ordinary conversion and
    // becomes 2 in the version 7 one.
    both.flags = 0x0110;
    both.fontNumber = 999;
    both.color = 205;
    QCOMPARE(both.toAttributes(fonts).alignment, qint16(LAttributes::AlignCentre));
    QCOMPARE(both.toAttributes(fonts).fontFamily, QStringLiteral("DejaVu Sans"));
    QCOMPARE(both.toAttributes(fonts).color, qint16(205));
    QCOMPARE(both.toAttributesV7(QStringLiteral("Caller")).fontFamily, QStringLiteral("Caller"));
    QCOMPARE(both.toAttributesV7(QStringLiteral("Caller")).color, qint16(2));
}

// Variable 5's last six words 1..6 land at entry 5 of tables 1..6; the
// readers take them back by the two halves.
void LegacyPlotRecordsTest::variableWordsLandInTheirTables()
{
    // Each table is 99 words of two bytes, 198 bytes, and six of them make the 1188. Entry 5 lies
    // 10 bytes into its table, so word k is found at k * 198 + 10.
    QVector<VariableSettings> variables(VariableSettings::MaxVariables);
    VariableSettings &v = variables[5];
    v.xDropStyle = 1, v.xDropWidth = 2, v.xDropColor = 3, v.yDropStyle = 4, v.yDropWidth = 5, v.yDropColor = 6;
    const QByteArray bytes =
        bytesOf([&](QDataStream &out) { writeLegacyVariableTables(out, LegacyVariableTables::fromVariables(variables)); });
    QCOMPARE(bytes.size(), 1188);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(int(int16At(bytes, k * 198 + 10)), k + 1);
    const auto back = readBack<LegacyVariableTables>(bytes, [](QDataStream &in, LegacyVariableTables &t) {
        readLegacyVariableTables(in, t);
    });
    QCOMPARE(legacyVariableExtraA(back, 5), (std::array<qint16, 3>{1, 2, 3}));
    QCOMPARE(legacyVariableExtraB(back, 5), (std::array<qint16, 3>{4, 5, 6}));
    // Index 99 is one past the last entry and must give zeros instead of reading into the next
    // table.
    QCOMPARE(legacyVariableExtraA(back, 99), (std::array<qint16, 3>{0, 0, 0}));
    QVector<VariableSettings> restored(VariableSettings::MaxVariables);
    back.applyTo(restored, 99);
    QCOMPARE(restored, variables);

    // The style words: words 1 to 9 from tables 6, 0, 4, 4, 8, 10, 12, 14, 2
    // and the fit style's from the next tables; word 4 has no table.
    QVector<VariableSettings> styles(3);
    // Nine different values, so that a word taken from the wrong table shows. The fill colour 14
    // is the one that gets lost: words 3 and 4 both come from table 4, so both read as the line
    // colour 13.
    VariableSettings::Style &s = styles[2].style;
    s.fillPattern = 11, s.markerType = 12, s.lineColor = 13, s.fillColor = 14, s.lineStyle = 15;
    s.lineWidth = 16, s.markerMode = 17, s.markerSize = 18, s.markerNumber = 19;
    styles[2].fitStyle = s;
    // Only the marker type differs between the two styles. It has to appear in table 1, the one
    // after the plain style's table 0, while the other fit tables repeat the plain values.
    styles[2].fitStyle.markerType = 30;
    const LegacyVariablesRecord table = LegacyVariablesRecord::fromVariables(styles);
    const int expectedTable[9] = {6, 0, 4, 4, 8, 10, 12, 14, 2};
    std::array<qint16, 9> words{};
    legacyVariableWords(table, 2, words);
    QCOMPARE(words, (std::array<qint16, 9>{11, 12, 13, 13, 15, 16, 17, 18, 19}));
    for (int w = 0; w < 9; ++w) {
        QCOMPARE(table.tables[expectedTable[w]][2], words[size_t(w)]);
        QCOMPARE(table.tables[expectedTable[w] + 1][2], w == 1 ? qint16(30) : words[size_t(w)]);
    }
    QCOMPARE(table.fitEntryAt(2), (std::array<qint16, 9>{11, 30, 13, 13, 15, 16, 17, 18, 19}));
}

// Linked is on in the first half and off in the second, and on disk the bit is the other way round
// in both. The comparison of the bars read back shows that reading inverts it again.
void LegacyPlotRecordsTest::errorBarBitOneIsInvertedOnDisk()
{
    EBar bars;
    bars.firstOn = true;
    bars.first.options = EBar::UpperLowerLinked | EBar::CapOnly;
    bars.second.options = EBar::CentreText;
    bars.first.upperType = EBar::NoType;
    bars.second.lowerType = EBar::StandardDeviation;
    bars.first.color = 12;
    bars.second.lineWidth = 3;
    bars.trailingWord = -1;
    const QByteArray bytes =
        bytesOf([&](QDataStream &out) { writeLegacyErrorBarRecord(out, LegacyErrorBarRecord::fromEBar(bars)); });
    // Four bytes, two halves of 36 and four bytes at the end. A half is 24 bytes, then 2, then
    // five words; the third of these, words[2], holds the options, which gives the offsets 4 + 24
    // + 2 + 4 and another 36 for the second half.
    QCOMPARE(bytes.size(), 80);
    // The halves' option words: bit 1 cleared in the first, set in the second.
    QCOMPARE(int(int16At(bytes, 4 + 24 + 2 + 4)), int(EBar::CapOnly));
    QCOMPARE(int(int16At(bytes, 4 + 36 + 24 + 2 + 4)), EBar::CentreText | EBar::UpperLowerLinked);
    QCOMPARE(readBack<LegacyErrorBarRecord>(bytes, [](QDataStream &in, LegacyErrorBarRecord &r) {
                 readLegacyErrorBarRecord(in, r);
             }).toEBar(),
             bars);

    // The short halves leave the colour and width words of the record read into.
    LegacyErrorBarRecord::Half half;
    // Values already in the record before the read. The short form stores only three of the five
    // words, so a caller must set these two itself; the reader does not clear them.
    half.words[3] = 41, half.words[4] = 42;
    const QByteArray shortHalf = bytesOf([&](QDataStream &out) {
        LegacyErrorBarRecord::Half written;
        written.words[2] = 7;
        writeLegacyErrorBarHalf(out, written, LegacyTableForm::Short);
    });
    QCOMPARE(shortHalf.size(), 24 + 2 + 6);
    QDataStream in(shortHalf);
    readLegacyErrorBarHalf(in, half, LegacyTableForm::Short);
    QCOMPARE(half.words[2], qint16(7));
    QCOMPARE(half.words[3], qint16(41));
    QCOMPARE(half.words[4], qint16(42));
}

// The four axes in the order X, Y, Y2, X2; written twice the same.
void LegacyPlotRecordsTest::limitsRecordTakesTheAxesInItsOrder()
{
    AxisOptions axes;
    // The record's order with Y2 before X2. The checks through axisById show that axis ids follow
    // the same order, so index, id and position on disk agree.
    Axis *byIndex[4] = {&axes.xAxis, &axes.yAxis, &axes.y2Axis, &axes.x2Axis};
    for (int i = 0; i < 4; ++i) {
        byIndex[i]->limits.workingMinimum = i + 0.5;
        byIndex[i]->limits.workingMaximum = 10 * (i + 1);
        byIndex[i]->limits.flags = qint16(i + 1);
    }
    const LegacyLimitsRecord record = LegacyLimitsRecord::fromLimits(axes.copyLimits());
    // An axis takes two doubles and a word, 18 bytes, and four of them 72. After the separating
    // word the second copy starts at 74 and must equal the first byte for byte.
    const QByteArray bytes = bytesOf([&](QDataStream &out) {
        writeLegacyLimitsRecord(out, record);
        out << qint16(1);
        writeLegacyLimitsRecord(out, LegacyLimitsRecord::fromLimits(axes.copyLimits()));
    });
    QCOMPARE(bytes.size(), 2 * 72 + 2);
    QCOMPARE(bytes.left(72), bytes.mid(74));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(doubleAt(bytes, 18 * i), i + 0.5);
        QCOMPARE(int(int16At(bytes, 18 * i + 16)), i + 1);
    }
    AxisOptions back;
    record.applyWorkingLimits(back);
    const Limits limits = record.toLimits();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(back.axisById(i)->limits.workingMinimum, i + 0.5);
        QCOMPARE(back.axisById(i)->limits.workingMaximum, 10.0 * (i + 1));
    }
    // Index 2 is Y2, with a minimum of 2 + 0.5, and index 3 is X2, with a maximum of 10 * 4.
    // Swapping the last two axes would fail here.
    QCOMPARE(limits.y2.minimum, 2.5);
    QCOMPARE(limits.x2.maximum, 40.0);
    QCOMPARE(limits.x2.flags, qint16(4));
}

// A form-1 entry whose packed word has bits 0, 2 and 31: column flags
// 1, 0, 1 and zeros, the entry's own word bit 31 alone.
void LegacyPlotRecordsTest::packedSelectionFlagsUnpack()
{
    auto written = std::make_unique<LegacyDataSelectionRecord>();
    written->count = 1;
    written->flagWords[0] = qint32(0x80000005u);
    for (int form : {1, 2}) {
        // Writing packs bit 0 of each of the first 21 flags and bit 31.
        auto source = std::make_unique<LegacyDataSelectionRecord>();
        source->count = 1;
        // Only bit 0 of a flag survives the packing: 1 and 3 come back as 1, while 2 comes back as
        // 0. The flag of column 40 lies beyond the 21 packed ones and is lost.
        source->columnFlags[0][0] = 1;
        source->columnFlags[0][2] = 3;
        source->columnFlags[0][1] = 2;
        source->columnFlags[0][40] = 1;
        // Bit 0x40 lies where the flag of column 6 is packed. That column must still read as 0, so
        // the low bits have to come from the flags and not from this word; only bit 31 of the word
        // is carried through.
        source->flagWords[0] = qint32(0x80000000u | 0x40);
        const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyDataSelection(out, *source, form); });
        auto r = std::make_unique<LegacyDataSelectionRecord>();
        QDataStream in(bytes);
        readLegacyDataSelection(in, *r, form);
        QVERIFY(in.atEnd());
        QCOMPARE(r->columnFlags[0][0], qint16(1));
        QCOMPARE(r->columnFlags[0][1], qint16(0));
        QCOMPARE(r->columnFlags[0][2], qint16(1));
        for (int j = 3; j < LegacyDataSelectionRecord::Columns; ++j)
            QCOMPARE(r->columnFlags[0][j], qint16(0));
        QCOMPARE(quint32(r->flagWords[0]), 0x80000000u);
        QCOMPARE(r->form, form);
    }
}

// The arrays hold 99 slices of 26 bytes: 8 for the rectangle, 6 for two angles and the share, and
// 12 for three points. With the 8-byte pie rectangle and the 2-byte count that gives 2584.
void LegacyPlotRecordsTest::pieFormZeroHasALittleEndianTail()
{
    PieInfo pie;
    pie.pieRect = QRectF(10, 20, 300, 200);
    for (int i = 0; i < PieInfo::MaxSlices; ++i) {
        pie.sliceRects[i] = QRectF(i, i + 1, 50 + i, 60 + i);
        pie.startAngles[i] = 3.6 * i;
        // The fractions are there to be lost. Angles are stored as truncated words, so -(i + 0.9)
        // comes back as -i; rounding would give the next whole number and fail the check against
        // std::trunc.
        pie.spanAngles[i] = -(i + 0.9);
        pie.roundedShares[i] = qint16(i * 3);
        pie.sliceCentres[i] = QPointF(i + 100, i + 200);
        pie.startEdgePoints[i] = QPointF(-i, 2 * i);
        pie.endEdgePoints[i] = QPointF(1000 + i, -1000 - i);
    }
    pie.sliceCount = 99;
    const LegacyPieRecord record = LegacyPieRecord::fromPieInfo(pie);
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyPieSettings(out, record, 0); });
    QCOMPARE(bytes.size(), 2584);
    // The last value is the slice count, little-endian; the last end edge's
    // horizontal value before it too; the head stays big-endian.
    QCOMPARE(bytes.right(2), QByteArray("\x63\x00", 2));
    QCOMPARE(bytes.mid(2580, 2), QByteArray::fromHex("4a04"));
    QCOMPARE(bytes.left(4), QByteArray::fromHex("0014000a"));
    const PieInfo back = readBack<LegacyPieRecord>(bytes, [](QDataStream &in, LegacyPieRecord &r) {
                             readLegacyPieSettings(in, r, 0);
                         }).toPieInfo();
    QCOMPARE(back.pieRect, pie.pieRect);
    for (int i = 0; i < PieInfo::MaxSlices; ++i) {
        QCOMPARE(back.sliceRects[i], pie.sliceRects[i]);
        QCOMPARE(back.startAngles[i], std::trunc(pie.startAngles[i]));
        QCOMPARE(back.spanAngles[i], std::trunc(pie.spanAngles[i]));
        QCOMPARE(back.roundedShares[i], pie.roundedShares[i]);
        QCOMPARE(back.sliceCentres[i], pie.sliceCentres[i]);
        QCOMPARE(back.startEdgePoints[i], pie.startEdgePoints[i]);
        QCOMPARE(back.endEdgePoints[i], pie.endEdgePoints[i]);
    }
    QCOMPARE(back.sliceCount, qint16(99));
    // The shorter forms store fewer slices of the same 26 bytes: twenty in form 1 and ten in form
    // 2.
    QCOMPARE(bytesOf([&](QDataStream &out) { writeLegacyPieSettings(out, record, 1); }).size(), 8 + 20 * 26 + 2);
    QCOMPARE(bytesOf([&](QDataStream &out) { writeLegacyPieSettings(out, record, 2); }).size(), 8 + 10 * 26 + 2);
}

void LegacyPlotRecordsTest::variableTableMarksAndShortForm()
{
    LegacyVariablesRecord r;
    // In tables 6 and 7 the values 20 and 21 become 22 and 23, and 19 stays as it is. The 20 in
    // table 5 proves that other tables are left alone, and entry 30 lies past the end of the short
    // form's tables.
    r.tables[6][0] = 20, r.tables[6][1] = 19, r.tables[6][2] = 21, r.tables[7][3] = 20, r.tables[5][4] = 20;
    r.tables[6][30] = 20;
    // Values too large for the short form's first two tables. Writing it brings 40 down to 4, -40
    // to -4 with its sign kept, and 75 to 3. The full form writes them unchanged, and table 2
    // keeps its 40 in both.
    r.tables[0][0] = 40, r.tables[0][1] = -40, r.tables[1][2] = 75, r.tables[2][0] = 40;
    for (LegacyTableForm form : {LegacyTableForm::Full, LegacyTableForm::Short}) {
        const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyVariableTable(out, r, form); });
        const int n = LegacyVariablesRecord::entriesOfForm(form);
        // Sixteen tables of n words. A table is therefore 2 * n bytes long: entry 2 of table 1 is
        // at 2 * n + 4, and table 2 begins at 4 * n.
        QCOMPARE(bytes.size(), 16 * n * 2);
        const auto back = readBack<LegacyVariablesRecord>(bytes, [form](QDataStream &in, LegacyVariablesRecord &t) {
            readLegacyVariableTable(in, t, form);
        });
        QCOMPARE(back.tables[6][0], qint16(22));
        QCOMPARE(back.tables[6][1], qint16(19));
        QCOMPARE(back.tables[6][2], qint16(23));
        QCOMPARE(back.tables[7][3], qint16(22));
        QCOMPARE(back.tables[5][4], qint16(20));
        QCOMPARE(back.tables[6][30], qint16(form == LegacyTableForm::Full ? 22 : 0));
        const bool wrapped = form == LegacyTableForm::Short;
        QCOMPARE(int16At(bytes, 0), qint16(wrapped ? 4 : 40));
        QCOMPARE(int16At(bytes, 2), qint16(wrapped ? -4 : -40));
        QCOMPARE(int16At(bytes, 2 * n + 4), qint16(wrapped ? 3 : 75));
        QCOMPARE(int16At(bytes, 4 * n), qint16(40));
    }
}

void LegacyPlotRecordsTest::fitKindsAndSettings()
{
    // Kind 7 of the older documents: a general fit whose second setting is
    // the order word's high byte.
    LegacyFitRecord old;
    old.kind = LegacyFitRecord::OldGeneralKind;
    // Two settings in one word: the high byte 0x0C gives the weight column 12, the low byte 3 the
    // order.
    old.orderWord = qint16(0x0C03);
    old.words[0] = -2;
    old.linkWord = 4;
    old.trailingWord = 9;
    old.resultX = {1, 2, 3};
    old.resultY = {4, 5, 6};
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyFitRecord(out, old); });
    QCOMPARE(int16At(bytes, 0), qint16(7));
    // The old kind is still 7 in the bytes. It is readLegacyFit that turns it into the first
    // general kind, so a conversion that bypassed this reader would meet the old number.
    const auto read = readBack<LegacyFitRecord>(bytes, [](QDataStream &in, LegacyFitRecord &r) { readLegacyFit(in, r, 0); });
    QCOMPARE(read.kind, qint16(ColumnCurveFit::FirstGeneralKind));
    ColumnCurveFit fit = convertLegacyFit(read);
    QCOMPARE(fit.kind, ColumnCurveFit::FirstGeneralKind);
    QVERIFY(fit.isGeneralFit());
    QCOMPARE(fit.order, 3);
    QCOMPARE(fit.weightColumn, 12);
    QCOMPARE(fit.itemId, 4);
    QCOMPARE(fit.reserved, 9);
    QCOMPARE(fit.resultsStamp, 3);
    QCOMPARE(fit.resultY, (QVector<double>{4, 5, 6}));
    QCOMPARE(fit.coefficients.size(), 11);
    QCOMPARE(fit.auxValues.size(), 10);
    // The five words live on as the fit's integers and come back.
    QCOMPARE(LegacyFitRecord::fromCurveFit(fit).words[0], qint16(-2));
    QCOMPARE(LegacyFitRecord::fromCurveFit(fit).orderWord, qint16(0x0C03));

    // A polynomial's high byte is not a second setting; the smoothing kind
    // keeps its values.
    LegacyFitRecord poly;
    poly.kind = 1;
    // The same packing with a kind that has no second setting: the order is the low byte 4, and
    // the 5 in the high byte must not appear as a weight column.
    poly.orderWord = qint16(0x0504);
    QCOMPARE(convertLegacyFit(poly).weightColumn, 0);
    QCOMPARE(convertLegacyFit(poly).order, 4);
    ColumnCurveFit smooth(CurveFitSettings::SmoothingKind);
    smooth.smoothingFactor = 0.5;
    smooth.smoothingDelta = 0.25;
    smooth.smoothingSteps = 7;
    // A smoothing fit has no use for a weight column, so this value does not survive. The expected
    // fit below is set to 0 before the comparison.
    smooth.weightColumn = 300;
    smooth.order = 2;
    smooth.resultX = {1.5};
    smooth.resultY = {2.5};
    smooth.resultsStamp = 1;
    const QByteArray smoothBytes = bytesOf([&](QDataStream &out) { writeLegacyFitRecord(out, LegacyFitRecord::fromCurveFit(smooth)); });
    // The 88 and 80 bytes are room for eleven and ten doubles, matching the sizes of coefficients
    // and auxValues above. The 10 bytes are the five words, the 4 after them the result count, and
    // the 16 the one result pair.
    QCOMPARE(smoothBytes.size(), 4 + 88 + 10 + 2 + 4 + 16 + 2 + 80);
    ColumnCurveFit back = convertLegacyFit(
        readBack<LegacyFitRecord>(smoothBytes, [](QDataStream &in, LegacyFitRecord &r) { readLegacyFit(in, r, 0); }));
    smooth.weightColumn = 0;   // not a general fit
    smooth.itemId = -1;
    QCOMPARE(back, smooth);

    // A general fit's second setting is clamped into the byte.
    ColumnCurveFit general(ColumnCurveFit::FirstGeneralKind + 4);
    // 300 does not fit a byte and becomes 255, and the order -1 becomes 0, which gives 0xFF00.
    // Without the clamp the bits of one setting would spill into the other.
    general.weightColumn = 300;
    general.order = -1;
    QCOMPARE(LegacyFitRecord::fromCurveFit(general).orderWord, qint16(0xFF00));
}

void LegacyPlotRecordsTest::textLabelWithoutTextHasNoCounts()
{
    LegacyLabelRecord r;
    // With this flag set, neither the text, the runs nor their two counts are written, leaving the
    // 34-byte head. The reader must look at the flag before it expects a count, or it would take
    // the first bytes of the next record for one. The extra 0x4 shows that the flags word itself
    // is kept whole.
    r.flags = LegacyLabelRecord::NoTextFlag | 0x4;
    r.text = "dropped";
    r.runs = {LegacyStyleRun()};
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyTextLabel(out, r); });
    QCOMPARE(bytes.size(), 34);
    const auto back = readBack<LegacyLabelRecord>(bytes, readLegacyTextLabel);
    QVERIFY(back.text.isEmpty());
    QVERIFY(back.runs.isEmpty());
    QCOMPARE(back.flags, r.flags);
    QCOMPARE(back.constant, LegacyLabelRecord::Constant);
}

// The scale type is the word at byte 40. For version 17 the types 2 and 3 are written as 1, while
// 0 and 1 stay; with the last argument false the bytes must equal those of the plain record
// writer.
void LegacyPlotRecordsTest::versionSeventeenAxisHasNoNaturalLogs()
{
    for (int scale : {0, 1, 2, 3}) {
        LegacyAxisRecord r;
        r.scaleType = qint16(scale);
        const QByteArray v17 = bytesOf([&](QDataStream &out) { writeLegacyAxis(out, r, true); });
        const QByteArray v19 = bytesOf([&](QDataStream &out) { writeLegacyAxisRecord(out, r); });
        QCOMPARE(int(int16At(v17, 40)), scale >= 2 ? 1 : scale);
        QCOMPARE(int(int16At(v19, 40)), scale);
        QCOMPARE(bytesOf([&](QDataStream &out) { writeLegacyAxis(out, r, false); }), v19);
    }
}

// Code 0 leaves both axes free, 1 fixes both, 2 fixes X alone and 3 fixes Y alone. The grid
// columns follow the same pattern, since the helper puts the code into both words.
void LegacyPlotRecordsTest::versionSevenLimitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("xFixed");
    QTest::addColumn<bool>("yFixed");
    QTest::addColumn<int>("xGrid");
    QTest::addColumn<int>("yGrid");
    QTest::newRow("0") << 0 << false << false << 0 << 0;
    QTest::newRow("1") << 1 << true << true << 1 << 1;
    QTest::newRow("2") << 2 << true << false << 1 << 0;
    QTest::newRow("3") << 3 << false << true << 0 << 1;
}

// The limit code fixes or frees X and Y; the display code with the same
// number sets their major grids.
static void applyVersionSevenFlags(AxisOptions &axes, int code)
{
    LegacyPlotFlagsV7 r;
    r.words[0] = qint16(code);
    r.words[16] = qint16(code);
    // Three words for each tick set, in the order X major, X minor, Y major, Y minor: ticks on,
    // mode, count. X major is thus 1, 2, 7 and Y minor is 1, 2, 5. They go to words 1 to 12, ahead
    // of the two scale types at 13 and 14.
    const qint16 ticks[12] = {1, 2, 7, 0, 1, 3, 1, 0, 4, 1, 2, 5};
    std::copy(ticks, ticks + 12, r.words + 1);
    r.words[13] = 1;
    r.words[14] = 3;
    r.limits[0] = -1.5f, r.limits[1] = 2.5f, r.limits[2] = 10, r.limits[3] = 1000;
    // The axes start with flags already set, so that applying the record has to clear them as well
    // as set them. With code 0 the Y axis must end up automatic although its minimum was fixed
    // before.
    axes.xAxis.limits.flags = ALimits::WorkingMinOverridden;
    axes.yAxis.limits.flags = ALimits::MinFixed;
    r.applyTo(axes);
}

void LegacyPlotRecordsTest::versionSevenLimitCodes()
{
    QFETCH(int, code);
    QFETCH(bool, xFixed);
    QFETCH(bool, yFixed);
    QFETCH(int, xGrid);
    QFETCH(int, yGrid);
    AxisOptions axes;
    applyVersionSevenFlags(axes, code);
    QCOMPARE(axes.xAxis.limits.isMinMaxFixed(), xFixed);
    QCOMPARE(axes.yAxis.limits.isMinMaxFixed(), yFixed);
    QCOMPARE(axes.xAxis.limits.isAuto(), !xFixed);
    QCOMPARE(axes.yAxis.limits.isAuto(), !yFixed);
    QCOMPARE(int(axes.xAxis.majorTics.grid), xGrid);
    QCOMPARE(int(axes.yAxis.majorTics.grid), yGrid);
    // The four floats are the X minimum and maximum, then those of Y. They are copied whatever the
    // code, so a free axis takes them as well.
    QCOMPARE(axes.xAxis.limits.workingMinimum, -1.5);
    QCOMPARE(axes.xAxis.limits.maximum, 2.5);
    QCOMPARE(axes.yAxis.limits.workingMaximum, 1000.0);
    QCOMPARE(axes.xAxis.majorTics.outsideTicks, true);
    QCOMPARE(axes.xAxis.majorTics.tickMode, qint16(2));
    QCOMPARE(axes.xAxis.majorTics.count, 7);
    QCOMPARE(axes.xAxis.minorTics.count, 3);
    QCOMPARE(axes.yAxis.majorTics.count, 4);
    QCOMPARE(axes.yAxis.minorTics.tickMode, qint16(2));
    QCOMPARE(axes.yAxis.minorTics.count, 5);
    QCOMPARE(axes.xAxis.position.scaleType, qint16(1));
    QCOMPARE(axes.yAxis.position.scaleType, qint16(3));
}

// Three runs come back in their order, in their families, sizes and
// styles; the page position is written but not read back.
void LegacyPlotRecordsTest::labelRunsKeepTheirOrder()
{
    const MacFontTable fonts = fontTable();
    FakePlotItemHost host;
    PlotLabel label;
    label.reset();
    ZPStyleRun first(QFont(QStringLiteral("DejaVu Sans")), 3, 0);
    first.setPointSize(12);
    first.setBold(true);
    ZPStyleRun second(QFont(QStringLiteral("DejaVu Serif")), 40, 4);
    second.setPointSize(18);
    second.setFontStyle(QFont::StyleItalic);
    ZPStyleRun third(QFont(QStringLiteral("DejaVu Sans Mono")), -1, 9);
    third.setPointSize(9);
    third.setUnderline(true);
    label.text.clear();
    label.text.appendRun(first);
    label.text.appendRun(second);
    label.text.appendRun(third);
    label.text.setText(QStringLiteral("One Two\nThree"));
    label.rotation = 1;
    label.alignment = 2;
    label.kind = PlotLabel::LegendEntry;
    // More than a signed byte holds. The record limits the variable to -128 to 127, so 127 is what
    // comes back, and the rest of the label must be unaffected.
    label.variable = 300;
    label.eraseBackground = true;
    label.position = QPointF(3000, 1500);
    const LegacyLabelRecord record = LegacyLabelRecord::fromLabel(label, host, fonts);
    QCOMPARE(record.variable, qint16(127));
    QCOMPARE(record.pagePosition, MacPoint::fromPointF(host.mapPlotToPagePoint(label.position)));
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyTextLabel(out, record); });
    // A 34-byte head, the text length, 13 characters, the byte count of the runs and three runs of
    // 10 bytes each.
    QCOMPARE(bytes.size(), 34 + 4 + 13 + 4 + 30);
    const PlotLabel back = readBack<LegacyLabelRecord>(bytes, readLegacyTextLabel).toLabel(fonts);
    QCOMPARE(back.text.text(), label.text.text());
    QCOMPARE(back.text.runCount(), 3);
    const ZPStyleRun *runs[3] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        const ZPStyleRun &r = back.text.runs().at(i);
        QCOMPARE(r.start, runs[i]->start);
        QCOMPARE(r.family(), runs[i]->family());
        QCOMPARE(r.pointSize(), runs[i]->pointSize());
        QCOMPARE(r.isBold(), runs[i]->isBold());
        QCOMPARE(r.isItalic(), runs[i]->isItalic());
        QCOMPARE(r.isUnderline(), runs[i]->isUnderline());
        QCOMPARE(r.color, runs[i]->color);
    }
    QCOMPARE(back.rotation, label.rotation);
    QCOMPARE(back.alignment, label.alignment);
    QCOMPARE(back.kind, label.kind);
    QCOMPARE(back.variable, qint16(127));
    QCOMPARE(back.flags, label.flags);
    QCOMPARE(back.position, label.position);
    QCOMPARE(back.eraseBackground, true);

    // A negative variable clamps at -128; the old line ends become line
    // feeds; a run past the text starts at its end; a size of 0 reads as 1.
    label.variable = -200;
    QCOMPARE(LegacyLabelRecord::fromLabel(label, host, fonts).variable, qint16(-128));
    LegacyLabelRecord old;
    old.text = "a\rb";
    LegacyStyleRun late;
    // The text has three characters, so a start of 50 is brought back to 3. The run is kept and
    // not dropped, which keeps the label with at least one style.
    late.start = 50;
    late.size = 0;
    old.runs = {late};
    const PlotLabel oldLabel = readBack<LegacyLabelRecord>(
                                   bytesOf([&](QDataStream &out) { writeLegacyTextLabel(out, old); }), readLegacyTextLabel)
                                   .toLabel(fonts);
    QCOMPARE(oldLabel.text.text(), QStringLiteral("a\nb"));
    QCOMPARE(oldLabel.text.runs().at(0).start, 3);
    QCOMPARE(oldLabel.text.runs().at(0).pointSize(), 1);

    // The version-20 layout: the words little-endian where they are.
    QByteArray le(8, 0);
    // Append makes the stream continue after the eight zero bytes instead of overwriting them.
    // What follows fills the head up to 36 bytes: one word, four little-endian words, five
    // big-endian ones and two little-endian points.
    QDataStream leOut(&le, QIODevice::WriteOnly | QIODevice::Append);
    leOut << qint16(5);
    leOut.setByteOrder(QDataStream::LittleEndian);
    leOut << qint16(3) << qint16(0) << qint16(1) << qint16(2);
    leOut.setByteOrder(QDataStream::BigEndian);
    leOut << qint16(4) << qint16(-7) << qint16(48) << qint16(0) << qint16(1);
    leOut.setByteOrder(QDataStream::LittleEndian);
    leOut << MacPoint{100, 200} << MacPoint{0, 0};
    leOut.setByteOrder(QDataStream::BigEndian);
    leOut << qint32(3);
    leOut.writeRawData("xyz", 3);
    leOut << qint32(0);
    QDataStream leIn(le);
    LegacyLabelRecord leRecord;
    readLegacyTextLabelLE(leIn, leRecord);
    QVERIFY(leIn.atEnd());
    // The reader switches the byte order several times and has to leave the stream big-endian. A
    // caller that reads the next record from it would otherwise get every word with its bytes
    // swapped.
    QCOMPARE(leIn.byteOrder(), QDataStream::BigEndian);
    const PlotLabel leLabel = leRecord.toLabel(fonts);
    QCOMPARE(leLabel.text.text(), QStringLiteral("xyz"));
    QCOMPARE(leLabel.rotation, qint16(1));
    QCOMPARE(leLabel.alignment, qint16(2));
    QCOMPARE(leLabel.kind, qint16(4));
    QCOMPARE(leLabel.variable, qint16(-7));
    QCOMPARE(leLabel.eraseBackground, true);
    // A MacPoint holds the vertical value first, so {100, 200} becomes x 200 and y 100.
    QCOMPARE(leLabel.position, QPointF(200, 100));
}

void LegacyPlotRecordsTest::exportOptionsOfZeroSizeKeepTheDefaults()
{
    ImageExportOptions defaults;
    initImageExportOptions(defaults, 0);
    // Compares the fields one by one, all that the record's conversion is checked for here.
    const auto same = [](const ImageExportOptions &a, const ImageExportOptions &b) {
        return a.sameSizeAsPlot == b.sameSizeAsPlot && a.useFrameSize == b.useFrameSize && a.axisSize == b.axisSize
               && a.frameSize == b.frameSize && a.scalePercent == b.scalePercent
               && a.minimalWhiteSpace == b.minimalWhiteSpace && a.screenScalingChoice == b.screenScalingChoice;
    };
    LegacyExportOptionsRecord r;
    r.sizeMode = 1;
    r.frameSizeFlag = 1;
    r.bytes[2] = 1;
    // The frame has a size but the axis size is still zero. Either size being zero is enough for
    // the whole record to be passed over, including the flags set above, so the result must equal
    // the defaults; the second check swaps the two.
    r.frameSize = MacPoint{300, 400};
    QVERIFY(same(r.toExportOptions(), defaults));
    r.frameSize = MacPoint{};
    r.axisSize = MacPoint{300, 400};
    QVERIFY(same(r.toExportOptions(), defaults));
    // Now both sizes are set and the record counts. Points are vertical then horizontal, so {250,
    // 500} becomes a frame 500 wide and 250 high.
    r.frameSize = MacPoint{250, 500};
    const ImageExportOptions o = r.toExportOptions();
    QCOMPARE(o.sameSizeAsPlot, false);
    QCOMPARE(o.useFrameSize, true);
    QCOMPARE(o.axisSize, QSizeF(400, 300));
    QCOMPARE(o.frameSize, QSizeF(500, 250));
    QCOMPARE(o.minimalWhiteSpace, true);
    r.sizeMode = 2;
    QCOMPARE(r.toExportOptions().sameSizeAsPlot, true);
    QCOMPARE(legacyReservedBlockSize(), 34);
}

// Settings built into their records, written, read and converted come
// back as they were, field for field.
void LegacyPlotRecordsTest::modernSettingsSurviveTheLegacyRecords()
{
    AxisOptions axes;
    for (int id = 0; id < 4; ++id) {
        // Values are derived from the axis id wherever the type allows, so a record that mixed up
        // two axes would fail the comparison.
        Axis &a = *axes.axisById(id);
        a.resetToDefaults(id);
        a.majorTics.insideTicks = id % 2;
        a.majorTics.outsideTicks = true;
        a.majorTics.grid = qint16(id);
        a.majorTics.tickMode = ATics::FixedInterval;
        a.majorTics.count = 3 + id;
        a.majorTics.step = 0.5 * (id + 1);
        // The axis record has one step for both tick sets and one count behind both the ticks and
        // the interval count. The settings here have to agree on those, or they could not come
        // back equal; only the minor count is set apart.
        a.minorTics = a.majorTics;
        a.minorTics.count = 9;
        a.limits.minimum = a.limits.workingMinimum = -id;
        a.limits.maximum = a.limits.workingMaximum = 100.25 + id;
        a.limits.majorStep = a.majorTics.step;
        a.limits.anchor = 7.5;
        a.limits.intervalCount = 3 + id;
        a.limits.stepUnit = ALimits::Days;
        a.limits.flags = ALimits::MinFixed | ALimits::WorkingMinOverridden;
        a.limits.anchorAutomatic = false;
        a.labelFormat.notation = 3;
        a.labelFormat.digits = qint16(id);
        a.labelFormat.optionsB = LabelFormat::ShowPrefix | LabelFormat::ExponentLetter;
        a.labelFormat.prefix = QStringLiteral("p%1").arg(id);
        a.position.positionMode = AxisPosition::AtValue;
        a.position.positionPercent = 12.5;
        a.position.positionValue = -3;
        a.position.offset = QPointF(4, -5);
        a.position.axisColor = qint16(10 + id);
        a.position.minorGridColor = qint16(20 + id);
        a.position.linkTickColors = false;
        a.position.scaleType = qint16(id);
        a.position.labelPlacement = AxisPosition::EveryNthTick;
        a.position.everyNth = 3;
        a.position.axisFlags = AxisPosition::NoAxis;
        a.position.reverseDirection = true;
        a.breakInfo.breakOn = true;
        a.breakInfo.gapStyle = ABreakInfo::SlantGap;
        a.breakInfo.omitFrom = 10 + id;
        a.breakInfo.postBreakWorkingMinimum = 55;
    }
    axes.xLink.linkMode = ALink::CustomTicksAndLabels;
    axes.xLink.linearA = 1.5;
    axes.yLink.powerB = -2;

    // Writes with one callable, reads with the other, and is true only if the reader used up
    // exactly what was written and the stream is still in order. The bytes carry no lengths, so
    // the records must be read in the order they were written.
    const auto through = [](auto write, auto read) {
        const QByteArray bytes = bytesOf(write);
        QDataStream in(bytes);
        read(in);
        return in.atEnd() && in.status() == QDataStream::Ok;
    };
    AxisOptions back;
    for (int id = 0; id < 4; ++id) {
        LegacyAxisRecord r;
        QVERIFY(through([&](QDataStream &out) { writeLegacyAxisRecord(out, LegacyAxisRecord::fromAxis(*axes.axisById(id))); },
                        [&](QDataStream &in) { readLegacyAxisRecord(in, r); }));
        r.applyTo(*back.axisById(id));
    }
    LegacyBreakRecord breaks;
    LegacyAxisWordsRecord words;
    LegacyAxisPositionRecord positions;
    LegacyLinkRecord xLink, yLink;
    QVERIFY(through([&](QDataStream &out) {
        writeLegacyBreakRecord(out, LegacyBreakRecord::fromAxisOptions(axes));
        writeLegacyAxisWordsRecord(out, LegacyAxisWordsRecord::fromAxisOptions(axes));
        writeLegacyAxisPositionRecord(out, LegacyAxisPositionRecord::fromAxisOptions(axes));
        writeLegacyLinkRecord(out, LegacyLinkRecord::fromLink(axes.xLink));
        writeLegacyLinkRecord(out, LegacyLinkRecord::fromLink(axes.yLink));
    },
                    [&](QDataStream &in) {
                        readLegacyBreakRecord(in, breaks);
                        readLegacyAxisWordsRecord(in, words);
                        readLegacyAxisPositionRecord(in, positions);
                        readLegacyLinkRecord(in, xLink);
                        readLegacyLinkRecord(in, yLink);
                    }));
    // An axis's settings are spread over several records, each of which fills in its own part of
    // the same AxisOptions. The comparisons can therefore only be made after all of them have been
    // applied.
    breaks.applyTo(back);
    words.applyTo(back);
    positions.applyTo(back);
    back.xLink = xLink.toLink();
    back.yLink = yLink.toLink();
    for (int id = 0; id < 4; ++id) {
        QCOMPARE(back.axisById(id)->majorTics, axes.axisById(id)->majorTics);
        QCOMPARE(back.axisById(id)->minorTics.count, 9);
        QCOMPARE(back.axisById(id)->limits, axes.axisById(id)->limits);
        QCOMPARE(back.axisById(id)->labelFormat, axes.axisById(id)->labelFormat);
        QCOMPARE(back.axisById(id)->position, axes.axisById(id)->position);
        QCOMPARE(back.axisById(id)->breakInfo, axes.axisById(id)->breakInfo);
    }
    QCOMPARE(back.xLink, axes.xLink);
    QCOMPARE(back.yLink, axes.yLink);

    // The smaller records of the settings.
    PlotSettings settings;
    GeneralPlotOptions &o = settings.generalOptions;
    o.dotVariableOffset = 15, o.dotScatterDuplicates = true, o.dotShowMean = true;
    o.functionXMinimum = -2, o.functionXMaximum = 8, o.functionPoints = 321, o.functionSpareWord = 4;
    o.functionAngleMode = 0, o.functionText = QStringLiteral("sin(x)");
    o.polarDirection = 1, o.polarGridType = 1, o.polarDataType = 1, o.polarReferenceAngle = 90;
    o.optionWord = GeneralPlotOptions::BinsBySize | GeneralPlotOptions::ExpandXLimits, o.numberOfBins = 12;
    o.binsInUse = 11, o.binSize = 0.75, o.referenceValue = 1.5, o.binsAddedToMax = 2, o.binsSubtractedFromMin = 1;
    settings.axes.axesSwapped = settings.axes.secondSwapFlag = true;
    LegacyPlotFlagsRecord flags;
    LegacyRangeTextRecord range;
    LegacyFrameRecord frame;
    QVERIFY(through([&](QDataStream &out) {
        writeLegacyPlotFlagsRecord(out, LegacyPlotFlagsRecord::fromSettings(settings));
        writeLegacyRangeTextRecord(out, LegacyRangeTextRecord::fromSettings(settings));
        writeLegacyFrameRecord(out, LegacyFrameRecord::fromSettings(settings));
    },
                    [&](QDataStream &in) {
                        readLegacyPlotFlagsRecord(in, flags);
                        readLegacyRangeTextRecord(in, range);
                        readLegacyFrameRecord(in, frame);
                    }));
    PlotSettings restored;
    // The options are put together from four sources: the flags, the function text, the frame
    // record and the option block, which is built directly from the options without passing
    // through bytes. Only after the last one can the whole be compared.
    flags.toFlags(restored.generalOptions);
    QVERIFY(range.hasName());
    range.toSettings(restored.generalOptions);
    frame.applyTo(restored);
    LegacyOptionBlock::fromOptions(o).applyTo(restored.generalOptions);
    QCOMPARE(restored.generalOptions, o);
    QCOMPARE(restored.axes.axesSwapped, true);
    QCOMPARE(restored.axes.secondSwapFlag, true);
    // The three polar choices, all set to 1, and the reference angle of 90.
    QCOMPARE(legacyOptionWords(frame), (std::array<qint16, 4>{1, 1, 1, 90}));

    // Arrowheads, order entries, pie and selection.
    ArrowHeadSpec head(ArrowHeadSpec::BothOpenV);
    head.length = 21;
    QCOMPARE(LegacyArrowRecord::fromArrowHead(head).toArrowHead(), head);
    const PListObject entry(PListObject::Visible | PListObject::Selected, PListObject::LabelItem, 4, -1, 7);
    QCOMPARE(LegacyOrderEntry::fromOrderEntry(entry).toOrderEntry(), entry);
    PlotDataSelection selection;
    PlotDataSelectionEntry e(12);
    e.appendColumn(3, 1);
    e.appendColumn(5);
    // Row 70000 does not fit 16 bits, so it shows that the last row is stored in a wider field.
    e.firstRow = 2, e.lastRow = 70000, e.firstColumn = 1, e.lastColumn = 6, e.rangeFromSelection = 1;
    e.secondWindowId = 13, e.groupWord = -1;
    selection.entries.append(e);
    selection.entries.append(PlotDataSelectionEntry(-4));
    auto legacy = std::make_unique<LegacyDataSelectionRecord>();
    QVERIFY(through([&](QDataStream &out) { writeLegacyDataSelection(out, LegacyDataSelectionRecord::fromSelection(selection), 0); },
                    [&](QDataStream &in) { readLegacyDataSelection(in, *legacy, 0); }));
    const PlotDataSelection selectionBack = convertLegacyDataSelection(*legacy);
    QCOMPARE(selectionBack.count(), 2);
    // Goes through all the entries, not just the two in use, so stray values left in the unused
    // ones would be found too.
    for (int i = 0; i < PlotDataSelection::MaxEntries; ++i) {
        const PlotDataSelectionEntry &a = selectionBack.entries[i];
        const PlotDataSelectionEntry &b = selection.entries[i];
        QCOMPARE(a.dataWindowId, b.dataWindowId);
        QCOMPARE(a.columnCount, b.columnCount);
        QVERIFY(a.columns == b.columns);
        QCOMPARE(a.lastRow, b.lastRow);
        QCOMPARE(a.secondWindowId, b.secondWindowId);
        QCOMPARE(a.groupWord, b.groupWord);
        QVERIFY(a.columnFlags == b.columnFlags);
    }
}

void LegacyPlotRecordsTest::shortLabelsConvert()
{
    const MacFontTable fonts = fontTable();
    LegacyShortLabelRecord r;
    r.textField = QByteArray(LegacyShortLabelRecord::TextFieldBytes, 0);
    // The text field starts with its length: 7, then the seven characters "Up\rDown". The carriage
    // return must come out as a line feed.
    r.textField[0] = 7;
    std::memcpy(r.textField.data() + 1, "Up\rDown", 7);
    r.position = MacPoint{150, 250};
    r.flags = 0x40;
    r.rotation = 3;
    r.alignment = 1;
    r.fontNumber = fonts.numberForFamily(QStringLiteral("DejaVu Serif"));
    r.styleBits = LegacyStyleRun::Italic | LegacyStyleRun::Underline;
    // A size word of 32 gives 24 points, three quarters, the reverse of what writing a text style
    // does.
    r.size = 32;
    r.kind = PlotLabel::Title;
    r.color = 205;
    r.variable = -5;
    r.eraseBackground = 2;
    const PlotLabel label = r.toLabel(fonts);
    QCOMPARE(label.flags, qint16(0));
    QCOMPARE(label.rotation, qint16(3));
    QCOMPARE(label.alignment, qint16(1));
    QCOMPARE(label.kind, qint16(PlotLabel::Title));
    QCOMPARE(label.variable, qint16(-5));
    QCOMPARE(label.position, QPointF(250, 150));
    QCOMPARE(label.eraseBackground, true);
    QCOMPARE(label.text.text(), QStringLiteral("Up\nDown"));
    QCOMPARE(label.text.runCount(), 1);
    const ZPStyleRun &run = label.text.runs().at(0);
    QCOMPARE(run.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(run.pointSize(), 24);
    QVERIFY(run.isItalic() && run.isUnderline() && !run.isBold());
    QCOMPARE(run.color, qint16(205));
    const PlotLabel v7 = r.toLabelV7(QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(v7.text.runs().at(0).family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(v7.text.runs().at(0).color, qint16(2));

    // The text field is still filled, but the flag outranks it: the label becomes a free slot with
    // no text.
    r.flags = LegacyShortLabelRecord::NoLabelFlag;
    QCOMPARE(r.toLabel(fonts).flags, qint16(PlotLabel::FreeSlot));
    QVERIFY(r.toLabel(fonts).text.isEmpty());
}

void LegacyPlotRecordsTest::versionSevenRecordsConvert()
{
    LegacyAxisV7 axis;
    // Within a tick set the words are inside, outside, grid, mode and count. The major set thus
    // has inside ticks, grid 2 and a count of 5, which also serves as the interval count of the
    // limits.
    const qint16 major[7] = {1, 0, 2, 0, 5, 9, 9};
    const qint16 minor[7] = {0, 1, 0, 1, 4, 0, 0};
    std::copy(major, major + 7, axis.ticks[0]);
    std::copy(minor, minor + 7, axis.ticks[1]);
    axis.limits[0] = -4, axis.limits[1] = 12;
    const qint16 trailing[9] = {1, 2, 3, 6, 1, 0, 0, 0, 0};
    std::copy(trailing, trailing + 9, axis.trailing);
    ALimits limits = axis.toLimits();
    QCOMPARE(limits.minimum, -4.0);
    QCOMPARE(limits.workingMaximum, 12.0);
    QCOMPARE(limits.anchor, -4.0);
    QCOMPARE(limits.majorStep, 1.0);
    QCOMPARE(limits.intervalCount, qint16(5));
    QVERIFY(limits.isAuto() && limits.anchorAutomatic);
    // This one word turns automatic limits into fixed ones, and the anchor stops being automatic
    // with them. The limit values are the same in both cases.
    axis.words[2] = 1;
    limits = axis.toLimits();
    QVERIFY(limits.isMinMaxFixed() && !limits.anchorAutomatic);
    const ATics t = axis.toTics(0);
    QVERIFY(t.insideTicks && !t.outsideTicks);
    QCOMPARE(t.grid, qint16(2));
    QCOMPARE(t.count, 5);
    QCOMPARE(axis.toTics(1).tickMode, qint16(1));
    QCOMPARE(axis.toTics(1).step, 1.0);
    QCOMPARE(axis.toLabelFormat().notation, qint16(3));
    QCOMPARE(axis.toLabelFormat().digits, qint16(6));
    QVERIFY(axis.toLabelFormat().showTrailingZeros());

    LegacyLabelFormatV7 format;
    // Any value other than zero counts as on, as the 5 shows. The prefix text is taken over even
    // though its own switch is off.
    format.showThousands = 1, format.showSuffix = 5;
    format.prefix = QByteArray("$") + QByteArray(19, 0);
    // No zero inside the field: here all twenty bytes are text, whereas the later label format
    // record ends at nineteen. The digits set beforehand must remain, since this record does not
    // hold them.
    format.suffix = QByteArray(20, 'k');
    LabelFormat f;
    f.digits = 7;
    format.applyTo(f);
    QVERIFY(f.showThousands() && !f.showPrefix() && f.showSuffix());
    QCOMPARE(f.prefix, QStringLiteral("$"));
    QCOMPARE(f.suffix, QString(20, QLatin1Char('k')));
    QCOMPARE(f.digits, qint16(7));

    // Error bars: kind 3 with the limit flag and every kind in plot types
    // 10 and 14 draw no bar; the linked bit follows the limit flag.
    LegacyErrorBarV7 bars;
    // Both bars are of the same kind, but only the first has its limit flag, so the first draws
    // none and has the linked bit clear while the second keeps its kind and is linked. Each bar
    // has two sizes, so entries 2 and 3 belong to the second, and its one column serves both
    // directions.
    bars.firstOn = 1, bars.kinds[0] = EBar::DataColumn, bars.kinds[1] = EBar::DataColumn;
    bars.limitFlags[0] = 1, bars.sizes[2] = 5, bars.sizes[3] = 0.5f, bars.columns[1] = 4, bars.lastWord = -1;
    const EBar e = bars.toEBar(3, false);
    QVERIFY(e.firstOn && !e.secondOn);
    QCOMPARE(e.first.upperType, qint16(EBar::NoType));
    QCOMPARE(e.second.lowerType, qint16(EBar::DataColumn));
    QCOMPARE(e.second.percent, 5.0);
    QCOMPARE(e.second.fixedValue, 0.5);
    QCOMPARE(e.second.deviations, 1.0);
    QCOMPARE(e.second.upperColumn, qint16(4));
    QCOMPARE(e.second.lowerColumn, qint16(4));
    QCOMPARE(e.first.color, qint16(defaultVariableColor(3)));
    QCOMPARE(e.first.options & EBar::UpperLowerLinked, 0);
    QCOMPARE(e.second.options & EBar::UpperLowerLinked, int(EBar::UpperLowerLinked));
    QCOMPARE(e.trailingWord, -1);
    const EBar columns = bars.toEBar(0, true);
    QCOMPARE(columns.second.upperType, qint16(EBar::NoType));
    QCOMPARE(columns.second.options, qint16(0));

    LegacyAxisRange range;
    range.minimum = -1, range.maximum = 3.5f;
    ALimits working;
    range.applyWorkingLimits(working);
    QCOMPARE(working.workingMinimum, -1.0);
    QCOMPARE(working.workingMaximum, 3.5);
    // Only the working limits are written; the axis's own minimum keeps its default.
    QCOMPARE(working.minimum, 0.0);
}

void LegacyPlotRecordsTest::styleFrameGeometryConverts()
{
    LegacyDimensionsRecord r;
    // The corners are top, left, bottom, right. This one becomes x 20, y 10, width 400 - 20 = 380
    // and height 300 - 10 = 290. The canvas rectangle grows by 15 each way, from 600 by 500 to 615
    // by 515.
    r.rects[0] = MacRect(10, 20, 300, 400);
    r.rects[2] = MacRect(0, 0, 500, 600);
    for (int i = 0; i < LegacyDimensionsRecord::PointCount; ++i)
        r.points[i] = MacPoint{qint16(i), qint16(100 + i)};
    r.legendWidths[0] = 250, r.legendWidths[1] = 90;
    // Bit 0x1 is left out, and the legend stays visible; the streams below set that bit alone, and
    // there the legend is hidden and the title is not.
    r.flags = 0x2 | 0x4 | 0x100;
    const PlotFrameGeometry g = r.toDimensions();
    QCOMPARE(g.innerRect, QRectF(20, 10, 380, 290));
    QCOMPARE(g.canvasRect, QRectF(0, 0, 615, 515));
    QCOMPARE(g.titlePosition, QPointF(100, 0));
    QCOMPARE(g.xTitlePosition, QPointF(101, 1));
    QCOMPARE(g.x2TitlePosition, QPointF(102, 2));
    QCOMPARE(g.yTitlePosition, QPointF(103, 3));
    QCOMPARE(g.secondLegendPosition, QPointF(106, 6));
    QCOMPARE(g.legendWidth, 250.0);
    QVERIFY(g.hideTitle && !g.hideLegend && g.showValues);

    // Form 1 holds all seven positions and gives no X2 title position;
    // the older form has none, and the next points shift up.
    for (const int form : {int(LegacyDimensionsRecord::Form1), int(LegacyDimensionsRecord::OlderForm)}) {
        const bool older = form == LegacyDimensionsRecord::OlderForm;
        // Writes three empty rectangles, the positions, two legend widths, six spare bytes, the
        // flags and ten more spare bytes: 76 bytes in form 1. The older form leaves out the third
        // position and is four bytes shorter.
        QByteArray bytes = bytesOf([older](QDataStream &out) {
            for (int i = 0; i < 12; ++i)
                out << qint16(0);
            for (int i = 0; i < 7; ++i)
                if (i != 2 || !older)
                    out << MacPoint{qint16(10 * i), qint16(i)};
            out << qint16(1) << qint16(2);
            writeZeroBytes(out, 6);
            out << qint32(1);
            writeZeroBytes(out, 10);
        });
        QCOMPARE(bytes.size(), older ? LegacyDimensionsRecord::OlderFormBytes : LegacyDimensionsRecord::Form1Bytes);
        LegacyDimensionsRecord read;
        QDataStream in(bytes);
        readLegacyDimensionsRecord(in, read, form);
        QVERIFY(in.atEnd());
        QCOMPARE(in.status(), QDataStream::Ok);
        const PlotFrameGeometry g1 = read.toDimensions();
        QCOMPARE(g1.xTitlePosition, QPointF(1, 10));
        // Empty in both forms, although form 1 has (2, 20) in the stream at this place. The
        // positions after it must still land on their own fields, which the Y title and the second
        // legend confirm.
        QCOMPARE(g1.x2TitlePosition, QPointF());
        QCOMPARE(g1.yTitlePosition, QPointF(3, 30));
        QCOMPARE(g1.secondLegendPosition, QPointF(6, 60));
        QCOMPARE(g1.legendWidth, 1.0);
        QCOMPARE(g1.secondLegendWidth, 2.0);
        QVERIFY(g1.hideLegend && !g1.hideTitle);
    }
}

void LegacyPlotRecordsTest::smallRecordHelpers()
{
    PlotSettings settings;
    settings.axes.majorInsideTickLength = 7, settings.axes.majorOutsideTickLength = 8;
    settings.axes.minorInsideTickLength = 2, settings.axes.minorOutsideTickLength = 1;
    settings.axes.axisThickness = 150, settings.generalOptions.errorBarLength = 4;
    settings.generalOptions.lineThickness = 125;
    const LegacyTextStyleRecord ticks = LegacyTextStyleRecord::fromDefaults(settings);
    const QByteArray bytes = bytesOf([&](QDataStream &out) { writeLegacyTextStyleRecord(out, ticks); });
    // The eight words of a text style record, here holding tick sizes: 7, 8, 2 and 1, then 100,
    // which nothing above sets, the error bar length 4, the axis thickness 150 and the line
    // thickness 125.
    QCOMPARE(bytes, QByteArray::fromHex("0007000800020001006400040096007d"));
    QCOMPARE(copyLegacyTickSizes(ticks), (std::array<qint16, 4>{7, 8, 2, 1}));

    // A name counts only if it has at least one character and a zero after it. Text without a
    // closing zero does not count, nor does a field that begins with the zero, however long.
    QVERIFY(legacyRecordHasName(QByteArray("a\0", 2)));
    QVERIFY(!legacyRecordHasName(QByteArray("abc")));
    QVERIFY(!legacyRecordHasName(QByteArray("\0", 1)));
    QVERIFY(!legacyRecordHasName(QByteArray()));
    QVERIFY(!legacyRecordHasName(QByteArray(300, 0)));
    LegacyRangeTextRecord range;
    QVERIFY(!range.hasName());

    LegacyScaleRecord scale;
    QDataStream in(bytesOf([](QDataStream &out) {
        for (int i = 0; i < 6; ++i)
            writeDouble(out, i + 2.0);
    }));
    readLegacyScaleRecord(in, scale, LegacyTableForm::Short);
    QVERIFY(in.atEnd());
    // The short form stores six values for eight places. The second and the sixth are not in the
    // file and are set to 1, so 2, 3, 4, 5, 6, 7 spread out around them.
    const double expected[8] = {2, 1, 3, 4, 5, 1, 6, 7};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(scale.values[i], expected[i]);

    LegacyPointList points;
    points.x = {10, 20};
    points.y = {30, 40};
    points.variables = {1, 2};
    points.sizes = {5, 6};
    // The values have a count of their own in the record, so one value beside two points is valid
    // and must not shorten the list of points.
    points.values = {0.5};
    const PlotPointList list = points.toPointList();
    QCOMPARE(list.entries.size(), 2);
    QCOMPARE(list.entries.at(1).position, QPointF(20, 40));
    QCOMPARE(list.entries.at(1).variable, qint16(2));
    QCOMPARE(list.entries.at(1).size, 6.0);
    QCOMPARE(list.values, QVector<double>{0.5});

    GeneralPlotOptions o;
    LegacyOptionBlock block;
    // The top bit makes this word negative. It has to be widened as unsigned, giving 32769; sign
    // extension would set all the higher bits of the option word.
    block.optionWord = qint16(0x8001);
    block.applyTo(o);
    QCOMPARE(o.optionWord, 0x8001);
}

// The mend of the length-prefixed texts: a length byte beyond the field
// reads the field's bytes only.
void LegacyPlotRecordsTest::lengthBytesStayInsideTheirField()
{
    const MacFontTable fonts = fontTable();
    for (int width : {LegacyShortLabelRecord::TextFieldBytes, LegacyShortLabelRecord::V7TextFieldBytes}) {
        // The length byte claims 255, more than the field holds. The field is full of q and the 30
        // bytes of fields behind it are all Z, so a Z in the text would show that the reader went
        // past the field.
        QByteArray bytes(width, 'q');
        bytes[0] = char(255);
        bytes += QByteArray(30, 'Z');
        LegacyShortLabelRecord r;
        QDataStream in(bytes);
        if (width == LegacyShortLabelRecord::TextFieldBytes)
            readLegacyShortLabelRecord(in, r);
        else
            readLegacyShortLabelV7(in, r);
        QVERIFY(in.atEnd());
        // The Z bytes have filled the flags too. They are cleared so that no stray bit marks the
        // label as having no text, which would hide what is being checked.
        r.flags = 0;
        QCOMPARE(r.toLabel(fonts).text.text(), QString(width - 1, QLatin1Char('q')));
    }
}

// Doubles into integers and floats: clamped first, NaN 0, in every place
// the records narrow one.
void LegacyPlotRecordsTest::narrowedValuesAreClamped()
{
    // Converting a double that is out of range, infinite or NaN to an integer is undefined
    // behaviour in C++, so each value has to be brought into range before the cast.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(legacyTruncatedInt16(1e10), qint16(32767));
    QCOMPARE(legacyTruncatedInt16(-1e300), qint16(-32768));
    QCOMPARE(legacyTruncatedInt16(nan), qint16(0));
    QCOMPARE(legacyTruncatedInt16(-2.9), qint16(-2));
    QCOMPARE(legacyRoundedInt16(32767.4), qint16(32767));
    // Rounds to 32768, one more than the type holds, so it is the rounded value that must stay in
    // range, not just the input.
    QCOMPARE(legacyRoundedInt16(32767.9), qint16(32767));
    QCOMPARE(legacyRoundedInt16(-inf), qint16(-32768));
    // NaN counts as 0, and 0 is then raised to the lower bound 5.
    QCOMPARE(legacyRoundedInt(nan, 5, 9), 5);
    QCOMPARE(legacyFloat(1e300), std::numeric_limits<float>::max());
    QCOMPARE(legacyFloat(-inf), -std::numeric_limits<float>::max());
    // Floats can hold NaN, so here it is kept and not turned into 0. Infinities still become the
    // largest finite float.
    QVERIFY(std::isnan(legacyFloat(nan)));

    LegacyTicsRecord tics;
    // The same stored count narrows to two widths: the tick count ends at the int32 limits and the
    // interval count at the int16 ones.
    for (double count : {1e300, -1e300, inf, nan}) {
        tics.count = count;
        const qint32 expected = std::isnan(count) ? 0 : count > 0 ? std::numeric_limits<qint32>::max()
                                                                  : std::numeric_limits<qint32>::min();
        QCOMPARE(tics.toTics(1).count, expected);
        LegacyAxisRecord axis;
        axis.major.count = count;
        QCOMPARE(axis.toLimits().intervalCount, qint16(std::isnan(count) ? 0 : count > 0 ? 32767 : -32768));
    }
    PieInfo pie;
    pie.startAngles[0] = nan;
    pie.startAngles[1] = 1e12;
    pie.spanAngles[2] = -inf;
    const LegacyPieRecord r = LegacyPieRecord::fromPieInfo(pie);
    QCOMPARE(r.startAngles[0], qint16(0));
    QCOMPARE(r.startAngles[1], qint16(32767));
    QCOMPARE(r.spanAngles[2], qint16(-32768));
    ColumnCurveFit fit(CurveFitSettings::SmoothingKind);
    fit.smoothingFactor = 1e300;
    fit.smoothingDelta = -inf;
    const LegacyFitRecord smooth = LegacyFitRecord::fromCurveFit(fit);
    QCOMPARE(smooth.smoothingFactor, std::numeric_limits<float>::max());
    QCOMPARE(smooth.smoothingDelta, -std::numeric_limits<float>::max());
}

void LegacyPlotRecordsTest::convertedSelectionStaysInItsLimits()
{
    auto r = std::make_unique<LegacyDataSelectionRecord>();
    // More entries than a selection holds, so 40 are kept. Column counts are held between 0 and
    // 100 in the same way: 150 becomes 100 and -3 becomes 0. The negative window id is not a count
    // and passes through unchanged.
    r->count = 50;
    r->columnCounts[0] = 150;
    r->columnCounts[1] = -3;
    r->columnCounts[39] = 30;
    r->windowIds[2] = -2;
    QCOMPARE(convertLegacyDataSelection(*r).count(), 40);
    QCOMPARE(convertLegacyDataSelection(*r).entries[0].columnCount, qint16(100));
    QCOMPARE(convertLegacyDataSelection(*r).entries[1].columnCount, qint16(0));
    QCOMPARE(convertLegacyDataSelection(*r).entries[39].columnCount, qint16(30));
    QCOMPARE(convertLegacyDataSelection(*r).entries[2].dataWindowId, -2);
    // In form 1 the limit is 21 columns, the number of flags the packed word has room for, so now
    // even the 30 is cut down.
    r->form = LegacyDataSelectionRecord::Form1;
    QCOMPARE(convertLegacyDataSelection(*r).entries[0].columnCount, qint16(21));
    QCOMPARE(convertLegacyDataSelection(*r).entries[39].columnCount, qint16(21));
    r->count = -3;
    QCOMPARE(convertLegacyDataSelection(*r).count(), 0);
    r->count = 2;
    QCOMPARE(convertLegacyDataSelection(*r).count(), 2);
}

// Script bytes with a few bytes or a word overwritten: every reader reads
// or throws the damaged-stream error, and what it read writes again.
void LegacyPlotRecordsTest::damagedBytesReadOrThrow()
{
    // A constant seed gives the same damage on each run, so a failure can be repeated. Adding or
    // reordering fixture cases shifts the sequence for the cases behind them.
    QRandomGenerator random(154);
    // Read as signed words these are 0, the largest, the smallest, -1 and 1, the values most
    // likely to upset a count or an index.
    const quint16 words[] = {0x0000, 0x7fff, 0x8000, 0xffff, 0x0001};
    QSet<QString> seen;
    for (const QJsonValue &v : scriptCases()) {
        const QJsonObject c = v.toObject();
        const QString name = c.value(QStringLiteral("record")).toString();
        const int form = c.value(QStringLiteral("form")).toInt();
        if (seen.contains(name + QString::number(form)))
            continue;
        seen.insert(name + QString::number(form));
        const QByteArray original = QByteArray::fromHex(c.value(QStringLiteral("bytes")).toString().toLatin1());
        const LegacyRecordCodec *codec = codecNamed(name);
        QVERIFY(codec);
        // Odd rounds overwrite one word, even rounds one to eight single bytes. An empty record is
        // skipped because there would be no position to choose from.
        for (int round = 0; round < 48 && !original.isEmpty(); ++round) {
            QByteArray bytes = original;
            if (round % 2) {
                // The qMax keeps the bound at 1 or more for a record of a single byte; the check
                // below then leaves out the word's second byte, which would fall outside.
                const int at = int(random.bounded(qMax(1, bytes.size() - 1)));
                const quint16 word = words[random.bounded(int(std::size(words)))];
                bytes[at] = char(word >> 8);
                if (at + 1 < bytes.size())
                    bytes[at + 1] = char(word);
            } else {
                for (int n = 1 + int(random.bounded(8)); n > 0; --n)
                    bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
            }
            QJsonArray values;
            try {
                values = codec->read(bytes, form, nullptr);
            } catch (const ZPException &e) {
                // A refusal is a valid outcome, but only with the damaged-stream error; any other
                // ZPException means that a bad value got further than the reader.
                QVERIFY2(e.type() == 8 && e.errorId() == 16, qPrintable(name));
                continue;
            }
            // Whatever was accepted must also be writable, since a document that opens can be
            // saved again. Only the presence of output is checked, as the damage has no expected
            // bytes.
            if (codec->writtenForms.contains(form))
                QVERIFY2(!codec->write(values, form).isEmpty(), qPrintable(name));
        }
    }
}

namespace {

// Lets the field walker, in its randomising mode, visit the fields of a default record and fill
// them in. The overload of walk is chosen by the record type, and the same seed gives the same
// record again. The record lives on the heap, as the selection record is a large one.
template <class Record>
std::unique_ptr<Record> randomRecord(quint32 seed)
{
    auto r = std::make_unique<Record>();
    LegacyFieldWalker w = LegacyFieldWalker::randomizing(seed);
    walk(w, *r);
    return r;
}

} // namespace

// Records of any field values convert into settings within their limits
// (the sanitizers watch the narrowing): counts, indexes and run starts
// from the file are never trusted.
void LegacyPlotRecordsTest::randomRecordsConvert()
{
    // Left without any families, so no font number from a record can be found and the conversions
    // have to cope with that.
    const MacFontTable fonts;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        Axis axis;
        axis.resetToDefaults(0);
        AxisOptions axes;
        GeneralPlotOptions options;
        PlotSettings settings;
        // Four more variables than the record's tables have entries, so the conversions are asked
        // for indexes past the end of their tables.
        QVector<VariableSettings> variables(LegacyVariablesRecord::Variables + 4);
        LabelFormat format;

        // Only the run starts and the selection count are checked by value in this loop. The other
        // calls just have to return, without a crash or a sanitizer report.
        randomRecord<LegacyAxisRecord>(seed)->applyTo(axis);
        randomRecord<LegacyAxisRecord>(seed)->toLimits();
        randomRecord<LegacyTicsRecord>(seed)->toTics(double(seed));
        randomRecord<LegacyLabelFormatRecord>(seed)->toLabelFormat();
        randomRecord<LegacyLinkRecord>(seed)->toLink();
        randomRecord<LegacyBreakRecord>(seed)->applyTo(axes);
        randomRecord<LegacyAxisWordsRecord>(seed)->applyTo(axes);
        randomRecord<LegacyAxisPositionRecord>(seed)->applyTo(axes);
        randomRecord<LegacyLimitsRecord>(seed)->toLimits();
        randomRecord<LegacyExportOptionsRecord>(seed)->toExportOptions();
        randomRecord<LegacyPieRecord>(seed)->toPieInfo();
        randomRecord<LegacyVariableTables>(seed)->applyTo(variables, variables.size());
        randomRecord<LegacyVariablesRecord>(seed)->applyTo(variables, variables.size());
        randomRecord<LegacyErrorBarRecord>(seed)->toEBar();
        randomRecord<LegacyErrorBarV7>(seed)->toEBar(int(seed % 3), seed % 2);
        randomRecord<LegacyTextStyleRecord>(seed)->toAttributes(fonts);
        randomRecord<LegacyTextStyleRecord>(seed)->toAttributesV7(QStringLiteral("Serif"));
        randomRecord<LegacyArrowRecord>(seed)->toArrowHead();
        randomRecord<LegacyOrderEntry>(seed)->toOrderEntry();
        // A start equal to the text length is allowed, since a run that lies past the text is
        // moved to its end.
        const PlotLabel label = randomRecord<LegacyLabelRecord>(seed)->toLabel(fonts);
        for (const ZPStyleRun &run : label.text.runs())
            QVERIFY(run.start >= 0 && run.start <= label.text.text().size());
        randomRecord<LegacyShortLabelRecord>(seed)->toLabel(fonts);
        randomRecord<LegacyShortLabelRecord>(seed)->toLabelV7(QStringLiteral("Serif"));
        randomRecord<LegacyPlotFlagsRecord>(seed)->toFlags(options);
        randomRecord<LegacyRangeTextRecord>(seed)->toSettings(options);
        randomRecord<LegacyFrameRecord>(seed)->applyTo(settings);
        convertLegacyFit(*randomRecord<LegacyFitRecord>(seed));
        randomRecord<LegacyPointList>(seed)->toPointList();
        const PlotDataSelection selection = convertLegacyDataSelection(*randomRecord<LegacyDataSelectionRecord>(seed));
        QVERIFY(selection.count() >= 0 && selection.count() <= 40);
        randomRecord<LegacyDimensionsRecord>(seed)->toDimensions();
        randomRecord<LegacyPlotFlagsV7>(seed)->applyTo(axes);
        randomRecord<LegacyAxisV7>(seed)->toLimits();
        randomRecord<LegacyAxisV7>(seed)->toTics(int(seed % 2));
        randomRecord<LegacyAxisV7>(seed)->toLabelFormat();
        ALimits limits;
        randomRecord<LegacyAxisRange>(seed)->applyWorkingLimits(limits);
        randomRecord<LegacyLabelFormatV7>(seed)->applyTo(format);
        randomRecord<LegacyNumberFormatV7>(seed)->applyTo(format);
    }
}

// Supplies main for this test class. The class is declared in a source file and not in a header,
// so the moc output has to be included after it for its meta-object code to be compiled.
ZP_CORE_TEST_MAIN(LegacyPlotRecordsTest)
#include "tst_LegacyPlotRecords.moc"
