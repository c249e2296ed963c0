/*
 * Checks the binary record of ImageExportOptions in both directions against fixture files, 59
 * bytes long for record version 2 and 43 for version 1. Small helpers build two sets of options;
 * the tests send them through the writer and the reader and compare bytes, fields and stream
 * position. Both directions are held to stored bytes, so a layout changed in writer and reader
 * alike still fails. Refused versions are covered too, with what they leave in the options.
 */
#include "core/ImageExportOptions.h"
#include "core/ZPException.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

// QtTest runs the private slots as tests; a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class ImageExportOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void writesTheGoldenBytes_data();
    void writesTheGoldenBytes();
    void readsTheGoldenBytes_data();
    void readsTheGoldenBytes();
    void otherRecordVersionsWriteNothing();
    void badRecordVersionThrowsAndKeepsTheDefaults_data();
    void badRecordVersionThrowsAndKeepsTheDefaults();
    void otherFormatVersionsReadNothing();
    void doublesStayDoubleOnASinglePrecisionStream();
    void recordsFollowEachOtherInStep();
};

namespace {

// The refusal tests compare against this set, so the 3 has to agree with what the reader resets
// to: they expect screenScalingChoice 3 afterwards.
ImageExportOptions defaults()
{
    ImageExportOptions o;
    initImageExportOptions(o, 3);
    return o;
}

// The flag changes nothing but the two sizes. Version 1 stores whole numbers, so its set shows the
// rounding: 612.5 becomes 613, 0.4 becomes 0, 2.5 becomes 3 and 7199.6 becomes 7200.
ImageExportOptions other(bool fractionalForVersion1)
{
    ImageExportOptions o;
    o.sameSizeAsPlot = false;
    o.useFrameSize = true;
    if (fractionalForVersion1) {
        o.axisSize = QSizeF(612.5, 0.4);
        o.frameSize = QSizeF(2.5, 7199.6);
    } else {
        o.axisSize = QSizeF(612.25, -0.5);
        o.frameSize = QSizeF(1e-3, 7200.0);
    }
    o.scalePercent = 417;
    o.minimalWhiteSpace = true;
    o.useColor = false;
    o.transparent = true;
    o.screenScalingChoice = 9;
    o.resolutionChoice = 5;
    o.quality = 80;
    o.compression = -1;
    return o;
}

// Returns an empty array when the writer puts out nothing, which is how a refused version shows.
QByteArray written(const ImageExportOptions &o, int version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeImageExportOptions(out, o, version);
    return bytes;
}

// A field added to the options has to be added here too, or the reading tests will not notice it.
// QSizeF compares with a small tolerance, far finer than the rounding to whole sizes.
bool sameOptions(const ImageExportOptions &a, const ImageExportOptions &b)
{
    return a.sameSizeAsPlot == b.sameSizeAsPlot && a.useFrameSize == b.useFrameSize && a.axisSize == b.axisSize
        && a.frameSize == b.frameSize && a.scalePercent == b.scalePercent
        && a.minimalWhiteSpace == b.minimalWhiteSpace && a.useColor == b.useColor
        && a.transparent == b.transparent && a.screenScalingChoice == b.screenScalingChoice
        && a.resolutionChoice == b.resolutionChoice && a.quality == b.quality && a.compression == b.compression;
}

} // namespace

void ImageExportOptionsTest::writesTheGoldenBytes_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("otherValues");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("size");
    // The versions differ by 16 bytes: four size values take 32 bytes as doubles and 16 as 4-byte
    // whole numbers.
    QTest::newRow("v2 defaults") << 2 << false << "image_export_v2_defaults.bin" << 59;
    QTest::newRow("v1 defaults") << 1 << false << "image_export_v1_defaults.bin" << 43;
    QTest::newRow("v2 other") << 2 << true << "image_export_v2_other.bin" << 59;
    QTest::newRow("v1 other, sizes rounded") << 1 << true << "image_export_v1_other.bin" << 43;
}

void ImageExportOptionsTest::writesTheGoldenBytes()
{
    QFETCH(int, version);
    QFETCH(bool, otherValues);
    QFETCH(QString, fixture);
    QFETCH(int, size);
    const ImageExportOptions o = otherValues ? other(version == 1) : defaults();
    const QByteArray bytes = written(o, version);
    QCOMPARE(bytes.size(), size);
    QCOMPARE(bytes, fixtureBytes("core", fixture));
}

void ImageExportOptionsTest::readsTheGoldenBytes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("size");
    QTest::newRow("v2 other") << "image_export_v2_other.bin" << 59;
    QTest::newRow("v1 other") << "image_export_v1_other.bin" << 43;
    QTest::newRow("v2 defaults") << "image_export_v2_defaults.bin" << 59;
}

void ImageExportOptionsTest::readsTheGoldenBytes()
{
    QFETCH(QString, fixture);
    QFETCH(int, size);
    const QByteArray bytes = fixtureBytes("core", fixture);
    QBuffer buffer;
    // The four extra bytes make reading too far visible: the position must stop at 59 or 43, not
    // run on towards 63 or 47.
    buffer.setData(bytes + QByteArray("tail"));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QDataStream in(&buffer);
    ImageExportOptions o = defaults();
    // Without this, o would equal the expected result of the defaults row before anything is read.
    // In the other rows 80 must replace it.
    o.quality = 55;
    // The format version is 2 for the version 1 record as well; the number at the start of the
    // record tells the two layouts apart.
    readImageExportOptions(o, in, 2);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(buffer.pos(), qint64(size));

    ImageExportOptions expected;
    if (fixture.contains(QLatin1String("defaults"))) {
        expected = defaults();
    } else {
        expected = other(false);
        if (size == 43) {
            // Version 1 carries whole sizes; they come back as QSizeF.
            expected.axisSize = QSizeF(613, 0);
            expected.frameSize = QSizeF(3, 7200);
        }
    }
    QVERIFY(sameOptions(o, expected));
}

void ImageExportOptionsTest::otherRecordVersionsWriteNothing()
{
    // 256 is 0x0100, a 1 in the wrong byte. An empty result means that not even the version number
    // was written.
    for (int v : {0, 3, -1, 256})
        QVERIFY(written(other(false), v).isEmpty());
}

void ImageExportOptionsTest::badRecordVersionThrowsAndKeepsTheDefaults_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("0") << 0;
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
    QTest::newRow("32767") << 32767;
}

void ImageExportOptionsTest::badRecordVersionThrowsAndKeepsTheDefaults()
{
    QFETCH(int, version);
    // A well-formed version-2 body behind a version number the reader
    // does not know.
    QByteArray bytes = fixtureBytes("core", "image_export_v2_other.bin");
    // The version is stored high byte first: 3 becomes 00 03, -1 becomes FF FF and 32767 becomes
    // 7F FF.
    bytes[0] = char(quint16(version) >> 8);
    bytes[1] = char(quint16(version) & 0xFF);
    QDataStream in(bytes);
    // Starts from the same values the body holds, so the final comparison fails if the reader
    // throws without resetting o, or leaves the body's fields in it.
    ImageExportOptions o = other(false);
    try {
        readImageExportOptions(o, in, 2);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), 10);
        QCOMPARE(e.errorId(), 15);
    }
    QVERIFY(sameOptions(o, defaults()));
    QCOMPARE(o.screenScalingChoice, 3);
}

void ImageExportOptionsTest::otherFormatVersionsReadNothing()
{
    const QByteArray bytes = fixtureBytes("core", "image_export_v2_other.bin");
    // Unlike a bad record version, an unknown format version raises no exception and consumes no
    // bytes. The options are still reset, here from other(false) to the defaults.
    for (int format : {0, 3, -1}) {
        QBuffer buffer;
        buffer.setData(bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDataStream in(&buffer);
        ImageExportOptions o = other(false);
        readImageExportOptions(o, in, format);
        QCOMPARE(buffer.pos(), qint64(0));
        QVERIFY(sameOptions(o, defaults()));
    }
}

void ImageExportOptionsTest::doublesStayDoubleOnASinglePrecisionStream()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // With this setting QDataStream writes a double as a 4-byte float unless the writer
        // overrides it. The four size values would then lose 16 bytes, and the record would no
        // longer match its 59-byte fixture.
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        writeImageExportOptions(out, other(false), 2);
    }
    QCOMPARE(bytes, fixtureBytes("core", "image_export_v2_other.bin"));
    QDataStream in(bytes);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    ImageExportOptions o;
    readImageExportOptions(o, in, 2);
    // 1e-3 has no exact float form: it would come back as about 0.00100000005, outside the
    // tolerance QCOMPARE allows for doubles.
    QCOMPARE(o.frameSize.width(), 1e-3);
}

void ImageExportOptionsTest::recordsFollowEachOtherInStep()
{
    // Two records back to back, as the preferences file holds them.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeImageExportOptions(out, other(false), 2);
        writeImageExportOptions(out, defaults(), 2);
        out << qint32(0x5A5A5A5A);
    }
    QDataStream in(bytes);
    ImageExportOptions a, b;
    readImageExportOptions(a, in, 2);
    readImageExportOptions(b, in, 2);
    // The marker follows 2 x 59 = 118 bytes. If the two reads together took a byte too few or too
    // many, it would not come back as 0x5A5A5A5A.
    qint32 marker = 0;
    in >> marker;
    QVERIFY(sameOptions(a, other(false)));
    QVERIFY(sameOptions(b, defaults()));
    QCOMPARE(marker, qint32(0x5A5A5A5A));
}

QTEST_GUILESS_MAIN(ImageExportOptionsTest)
#include "tst_ImageExportOptions.moc"
