/*
 * Checks the document header block, the clipboard header and a few legacy lookup tables against
 * fixture files and literal values. Header tests run both ways: headerBytes collects what the
 * writer puts out, and checkBytes feeds stored or altered bytes to the reader and reports where
 * the body would start and which stream version was left set. Refusal tests take a good fixture,
 * change a few bytes at fixed offsets and expect the check to fail, so those offsets must stay in
 * step with the header layout. The remaining tests cover code, colour and font number conversions,
 * including tables read from damaged streams.
 */
#include "core/ClipboardHeader.h"
#include "core/DocumentHeader.h"
#include "core/LegacyCodes.h"
#include "core/MacFontTable.h"
#include "core/MacRGBColor.h"
#include "core/TextCodecList.h"
#include "core/ZPException.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

// Needed so that DocumentKind can be a test data column, which Qt Test stores in a QVariant and
// QFETCH takes out again.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// Runs the writer into memory. The writer's result is dropped here, so a failed write shows up as
// a wrong size or wrong bytes in the caller's comparison.
QByteArray headerBytes(const DocumentHeader &h)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    writeDocumentHeader(out, h);
    return bytes;
}

// Reads the version, then checks the rest as a reader of the kind does.
bool checkBytes(const QByteArray &bytes, DocumentHeader &h, qint64 *bodyAt = nullptr, int *streamVersion = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    qint16 version = 0;
    in >> version;
    // The kind in h selects what is expected. The check starts behind the two version bytes, which
    // were taken from the stream just above.
    const bool ok = checkDocumentHeader(in, h);
    // QDataStream reads straight from the buffer without reading ahead, so the buffer position is
    // exactly where the header reader stopped.
    if (bodyAt)
        *bodyAt = buffer.pos();
    if (streamVersion)
        *streamVersion = in.version();
    return ok;
}

// Overwrites four bytes in place, high byte first, which is QDataStream's default order. The cast
// to unsigned gives negative values their two's complement bytes: 28 becomes 00 00 00 1c and -1
// becomes ff ff ff ff. The four bytes from at on must lie inside the array.
void putInt32(QByteArray &bytes, int at, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(quint32(v) >> (24 - 8 * i));
}

} // namespace

// Qt Test runs initTestCase once before the tests, and a slot named like a test with _data added
// supplies the rows for that test.
class DocumentHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenBytes_data();
    void writtenBytes();
    void writtenBytesReadBack_data();
    void writtenBytesReadBack();
    void paddedMimeMatches();
    void mismatches_data();
    void mismatches();
    void streamVersionAdopted_data();
    void streamVersionAdopted();
    void plotHeaderWithoutOptionalFields();
    void writeFailureAtVersion();
    void clipboardHeader();
    void clipboardHeaderRefusals_data();
    void clipboardHeaderRefusals();
    void legacyCodeTables();
    void macColours();
    void fontTableLookups();
    void fontTableStreams();
    void fontTableHostileCounts();
};

void DocumentHeaderTest::initTestCase()
{
    // Static, so the list handed over by address stays alive for the whole run and not just for
    // this function.
    static TextCodecList list;
    list.setCurrentIndex(list.indexOfName(QStringLiteral("Windows-1252")));
    TextCodecList::setApplicationList(&list);
}

void DocumentHeaderTest::writtenBytes_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("data") << DocumentKind::Data << "header_data.bin";
    QTest::newRow("plot") << DocumentKind::Plot << "header_plot.bin";
    QTest::newRow("layout") << DocumentKind::Layout << "header_layout.bin";
    QTest::newRow("macro") << DocumentKind::MacroLibrary << "header_macro.bin";
    QTest::newRow("plot script") << DocumentKind::PlotScript << "header_plotscript.bin";
    QTest::newRow("style") << DocumentKind::Style << "header_style.bin";
    QTest::newRow("preferences") << DocumentKind::Preferences << "header_preferences.bin";
    QTest::newRow("palette") << DocumentKind::ColorPalette << "header_palette.bin";
}

void DocumentHeaderTest::writtenBytes()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, file);
    DocumentHeader h(kind);
    // The same values are set whatever the kind. The read-back test later looks for them in the
    // fixtures: note length 5 in data, scale 144 in plot, the flags in preferences and plot
    // script.
    h.noteLength = 5;
    h.scale = 144.0;
    h.hasPlot = true;
    h.dataOnly = true;
    const QByteArray bytes = headerBytes(h);
    QCOMPARE(bytes.size(), DocumentHeader::BlockSize);
    // Compared as hex so that a failure prints readable digits instead of raw bytes.
    QCOMPARE(bytes.toHex(), fixtureBytes("core", file).toHex());
}

void DocumentHeaderTest::writtenBytesReadBack_data()
{
    // Both directions share one set of rows, so a kind added to the writing test is read back too.
    writtenBytes_data();
}

void DocumentHeaderTest::writtenBytesReadBack()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, file);
    DocumentHeader h(kind);
    // Start from values the fixtures do not hold, so that the 5 and the 144 checked below can come
    // from the file alone.
    h.noteLength = -1;
    h.scale = 0;
    qint64 bodyAt = 0;
    QVERIFY(checkBytes(fixtureBytes("core", file), h, &bodyAt));
    QCOMPARE(bodyAt, qint64(DocumentHeader::BlockSize));
    QCOMPARE(h.streamVersion, 18);
    if (kind == DocumentKind::Data)
        QCOMPARE(h.noteLength, 5);
    if (kind == DocumentKind::Plot) {
        QCOMPARE(h.scale, 144.0);
        QVERIFY(h.hasToolAttributes);
        QCOMPARE(h.exportOptions.frameSize, QSizeF(500, 0));
    }
    if (kind == DocumentKind::Preferences)
        QVERIFY(h.dataOnly);
    if (kind == DocumentKind::PlotScript)
        QVERIFY(h.hasPlot);
    if (kind == DocumentKind::Style) {
        QVERIFY(h.hasDrawingDefaults && h.frameFlag);
        // The two flag bytes read each for itself.
        QByteArray bytes = fixtureBytes("core", file);
        // Offset of the first flag byte: version 2, magic 4, text length 4, MIME text 30, stream
        // version 4, which makes 44. The 30 is the length for this kind; the data kind has 29.
        const int flags = 2 + 4 + 4 + 30 + 4;
        // With cleared = 0, byte 44 is zeroed, so hasDrawingDefaults reads false and frameFlag
        // stays true. With cleared = 1, byte 45 is zeroed and the outcome is the other way round.
        for (int cleared : {0, 1}) {
            QByteArray one = bytes;
            one[flags + cleared] = 0;
            DocumentHeader back(kind);
            QVERIFY(checkBytes(one, back, &bodyAt));
            QCOMPARE(back.hasDrawingDefaults, cleared != 0);
            QCOMPARE(back.frameFlag, cleared != 1);
            // Written as read.
            QCOMPARE(headerBytes(back), one.left(DocumentHeader::BlockSize));
        }
    }
    if (kind == DocumentKind::MacroLibrary) {
        QVERIFY(!h.hasTextFormat);
        QVERIFY(h.hasProgram && h.hasMacros && h.hasLibraryText && h.hasFormulaLines && h.hasFitLibrary);
        // Each flag is read for itself: clear one, and only that one reads back
        // clear.
        QByteArray bytes = fixtureBytes("core", file);
        // As for the style header, but one more byte stands before the flags, so they begin at 45.
        const int flags = 2 + 4 + 4 + 30 + 4 + 1;
        // Two changes in one read: byte 47 turns hasMacros off and byte 45 turns hasTextFormat on,
        // which was off in the fixture. The flags between and behind them must not move.
        bytes[flags + 2] = 0;
        bytes[flags] = 1;
        DocumentHeader back(kind);
        QVERIFY(checkBytes(bytes, back, &bodyAt));
        QVERIFY(back.hasTextFormat);
        QVERIFY(back.hasProgram && !back.hasMacros && back.hasLibraryText);
    }
}

void DocumentHeaderTest::paddedMimeMatches()
{
    DocumentHeader h(DocumentKind::Data);
    qint64 bodyAt = 0;
    QVERIFY(checkBytes(fixtureBytes("core", "header_data_padded.bin"), h, &bodyAt));
    // The body still begins at 512, as it does for the fixture without padding.
    QCOMPARE(bodyAt, qint64(512));
}

void DocumentHeaderTest::mismatches_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DocumentKind>("kind");
    // Rows alter their own copies. QByteArray shares its data until written to, so data itself
    // keeps the good header for the rows that follow.
    const QByteArray data = fixtureBytes("core", "header_data.bin");
    QTest::newRow("data read as plot") << data << DocumentKind::Plot;
    QTest::newRow("plot read as data") << fixtureBytes("core", "header_plot.bin") << DocumentKind::Data;
    QByteArray badMagic = data;
    // Byte 3 lies in the magic, which fills bytes 2 to 5 behind the version.
    badMagic[3] = 1;
    QTest::newRow("magic") << badMagic << DocumentKind::Data;
    QByteArray shortMime = data;
    // The length field is at offset 6, behind the version (2) and the magic (4). The text stays 29
    // bytes long, so a length of 28 cuts off its last byte.
    putInt32(shortMime, 6, 28);
    QTest::newRow("shorter length") << shortMime << DocumentKind::Data;
    QByteArray negative = data;
    putInt32(negative, 6, -1);
    QTest::newRow("negative length") << negative << DocumentKind::Data;
    QByteArray huge = data;
    putInt32(huge, 6, 0x7FFFFFFF);
    QTest::newRow("huge length") << huge << DocumentKind::Data;
    QByteArray pastBlock = data;
    putInt32(pastBlock, 6, DocumentHeader::MaxMimeLength + 1);
    // The 600 extra bytes keep data available behind the block, so that the row tests the length
    // limit and not the end of the data.
    QTest::newRow("past the block") << pastBlock + QByteArray(600, 0) << DocumentKind::Data;
    // The text runs from byte 10 to 38, so 20 bytes stop inside it. The 100 bytes of the next row
    // hold the whole text but end before the block does.
    QTest::newRow("cut in the MIME text") << data.left(20) << DocumentKind::Data;
    QTest::newRow("cut in the pad") << data.left(100) << DocumentKind::Data;
    QByteArray letter = data;
    letter[20] = 'X';
    QTest::newRow("one letter") << letter << DocumentKind::Data;
}

void DocumentHeaderTest::mismatches()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DocumentKind, kind);
    DocumentHeader h(kind);
    QVERIFY(!checkBytes(bytes, h));
}

void DocumentHeaderTest::streamVersionAdopted_data()
{
    QTest::addColumn<int>("inFile");
    QTest::addColumn<int>("expected");
    QTest::newRow("17 is taken") << 17 << 17;
    QTest::newRow("19 is taken") << 19 << 19;
    // For a version that is not adopted the stream stays at the default of the Qt in use, so the
    // expected value is asked from a fresh stream and not written as a number.
    QTest::newRow("25 is not") << 25 << int(QDataStream().version());
    QTest::newRow("0 is not") << 0 << int(QDataStream().version());
}

void DocumentHeaderTest::streamVersionAdopted()
{
    QFETCH(int, inFile);
    QFETCH(int, expected);
    QByteArray bytes = fixtureBytes("core", "header_data.bin");
    // The stream version follows the text: 10 bytes before it plus its 29 bytes puts it at offset
    // 39.
    putInt32(bytes, 10 + 29, inFile);
    DocumentHeader h(DocumentKind::Data);
    int version = 0;
    QVERIFY(checkBytes(bytes, h, nullptr, &version));
    QCOMPARE(version, expected);
    // The record keeps the number found in the file even when the stream did not take it over, as
    // with 25 and 0.
    QCOMPARE(h.streamVersion, inFile);
}

void DocumentHeaderTest::plotHeaderWithoutOptionalFields()
{
    DocumentHeader w(DocumentKind::Plot);
    w.hasScale = false;
    w.hasExportOptions = false;
    const QByteArray bytes = headerBytes(w);
    QCOMPARE(bytes.size(), 512);
    DocumentHeader r(DocumentKind::Plot);
    // 300 is there to be overwritten: without a scale in the header the reader must set 72 and not
    // leave what the record held before.
    r.scale = 300;
    qint64 bodyAt = 0;
    QVERIFY(checkBytes(bytes, r, &bodyAt));
    QCOMPARE(bodyAt, qint64(512));
    QCOMPARE(r.scale, 72.0);
    QVERIFY(!r.hasExportOptions);
}

void DocumentHeaderTest::writeFailureAtVersion()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);   // every write fails
    QDataStream out(&buffer);
    // The writer must report the failure through its return value, since nothing reaches the
    // read-only buffer.
    QCOMPARE(writeDocumentHeader(out, DocumentHeader(DocumentKind::Data)), int(DocumentResult::WriteFailed));
}

void DocumentHeaderTest::clipboardHeader()
{
    const QString mime = QStringLiteral("corvalumetry/data-window-binary");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Starts at another version to show that write itself switches the stream to 18 and leaves
        // it there for the data that follows.
        out.setVersion(12);
        ClipboardHeader::write(out, mime);
        QCOMPARE(out.version(), 18);
        // A value behind the header. Reading it back as 3 proves that check stops exactly at the
        // end of the header.
        out << qint16(3);
    }
    QCOMPARE(bytes.toHex(), fixtureBytes("core", "clipboard_header.bin").toHex());
    QDataStream in(bytes);
    in.setVersion(12);
    QVERIFY(ClipboardHeader::check(in, mime));
    QCOMPARE(in.version(), 18);
    qint16 next = 0;
    in >> next;
    QCOMPARE(next, qint16(3));
}

void DocumentHeaderTest::clipboardHeaderRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = fixtureBytes("core", "clipboard_header.bin");
    // The length field stands at offset 4, behind the four magic bytes. QDataStream counts a
    // QString in bytes of UTF-16, so the 31 characters of the text give 62.
    auto withLength = [&](quint32 n) {
        QByteArray b = good;
        putInt32(b, 4, qint32(n));
        return b;
    };
    QByteArray magic = good;
    magic[0] = 0;
    QTest::newRow("magic") << magic;
    QTest::newRow("odd length") << withLength(61);
    // 0xFFFFFFFF is the length QDataStream writes for a null QString, so it has to be told apart
    // from a very large length.
    QTest::newRow("null text") << withLength(0xFFFFFFFFu);
    QTest::newRow("huge length") << withLength(0x7FFFFFF0u);
    QTest::newRow("past the data") << withLength(1000);
    // 60 is even and within the data, but it gives 30 characters instead of 31.
    QTest::newRow("shorter text") << withLength(60);
    QTest::newRow("cut") << good.left(30);
    QByteArray letter = good;
    // The text starts at byte 8 with two bytes a character, so byte 12 is the high byte of the
    // third one.
    letter[12] = 'x';
    QTest::newRow("other text") << letter;
}

void DocumentHeaderTest::clipboardHeaderRefusals()
{
    QFETCH(QByteArray, bytes);
    QDataStream in(bytes);
    QVERIFY(!ClipboardHeader::check(in, QStringLiteral("corvalumetry/data-window-binary")));
}

void DocumentHeaderTest::legacyCodeTables()
{
    // The three arrays run in parallel: constant 30 has palette index 0 and fill pattern 11,
    // constant 69 has 6 and 7, and so on.
    const int constants[] = {30, 69, 137, 205, 273, 341, 409, 33};
    const int palette[] = {0, 6, 3, 2, 5, 4, 1, 7};
    const int patterns[] = {11, 7, 8, 15, 4, 3, 12, 1};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(quickDrawColorToPaletteIndex(constants[i]), palette[i]);
        QCOMPARE(quickDrawColorToFillPattern(constants[i]), patterns[i]);
    }
    // Indexed by the code itself. Codes 0 and 8 lie at the two ends and share a result: colour 7
    // and style 0.
    const int colours[] = {7, 2, 1, 4, 0, 3, 5, 6, 7};
    const int styles[] = {0, 3, 6, 8, 2, 4, 5, 7, 0};
    for (int code = 0; code <= 8; ++code) {
        QCOMPARE(legacyColorToPaletteIndex(code), colours[code]);
        QCOMPARE(legacyStyleCodeToCurrent(code), styles[code]);
    }
    // The zero-based form gives what the other one gives for the next code: 0 here matches code 1
    // above, which is 2.
    QCOMPARE(legacyColorToPaletteIndexZeroBased(0), 2);
    QCOMPARE(legacyColorToPaletteIndexZeroBased(6), 6);
    QCOMPARE(legacyColorToPaletteIndexZeroBased(7), 7);
    // The largest int must fall back to 7 as well; adding 1 to it first would overflow.
    QCOMPARE(legacyColorToPaletteIndexZeroBased(std::numeric_limits<int>::max()), 7);
    QCOMPARE(toLegacyFontSize(12), 16);
    QCOMPARE(fromLegacyFontSize(16), 12);
    // The sizes are in the ratio 3 to 4, and 13 * 3 / 4 = 9.75 comes out as 10.
    QCOMPARE(fromLegacyFontSize(13), 10);
}

void DocumentHeaderTest::macColours()
{
    const MacRGBColor c = MacRGBColor::fromColor(QColor(0x12, 0x80, 0xFF));
    // The eight bits of a channel go into the high byte and the low byte is zero: 0x12 becomes
    // 0x1200.
    QCOMPARE(c, MacRGBColor(0x1200, 0x8000, 0xFF00));
    QCOMPARE(c.toRgb(), 0x1280FFu);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << c;
    }
    QCOMPARE(bytes.toHex(), QByteArray("12008000ff00"));
    // Low bytes that are not zero are dropped, not rounded: 0x12ff gives 0x12 and 0x80aa gives
    // 0x80.
    QDataStream in(QByteArray::fromHex("12ff80aaffff"));
    MacRGBColor back;
    back.read(in);
    QCOMPARE(back.toColor(), QColor(0x12, 0x80, 0xFF));
}

void DocumentHeaderTest::fontTableLookups()
{
    MacFontTable t;
    t.setDefaultFamily(QStringLiteral("Fallback"));
    // An empty family must not replace the default that was set before.
    t.setDefaultFamily(QString());
    QCOMPARE(t.defaultFamily(), QStringLiteral("Fallback"));
    // The repeated name is dropped, and numbers are given out from 40 in order of adding: Courier
    // 40, Times 41.
    t.addFamilies({QStringLiteral("Courier"), QStringLiteral("Times"), QStringLiteral("Courier")});
    QCOMPARE(t.families(), QStringList({"Courier", "Times"}));
    QCOMPARE(t.numberForFamily(QStringLiteral("Times")), qint16(41));
    // Names are matched with their case, so this one is unknown and yields 1.
    QCOMPARE(t.numberForFamily(QStringLiteral("courier")), qint16(1));
    QCOMPARE(t.familyForNumber(40), QStringLiteral("Courier"));
    QCOMPARE(t.familyForNumber(7), QStringLiteral("Fallback"));

    MacFontTable other;
    other.setDefaultFamily(QStringLiteral("Mine"));
    // Assignment takes over the entries but leaves the target's own default family.
    other = t;
    QCOMPARE(other.defaultFamily(), QStringLiteral("Mine"));
    QCOMPARE(other.families(), t.families());
}

void DocumentHeaderTest::fontTableStreams()
{
    // An entry whose two numbers differ, as files from elsewhere hold them.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint16(3);
        // An entry is a 256-byte name field, with the length in its first byte and the characters
        // behind it, then two 16-bit numbers and a 32-bit value: 264 bytes together.
        QByteArray field(256, 0);
        field[0] = 5;
        field.replace(1, 5, "Arial");
        out.writeRawData(field.constData(), 256);
        out << qint16(5) << qint16(9) << qint32(0);
        out.writeRawData(QByteArray(256, 0).constData(), 256);   // empty name: dropped
        out << qint16(6) << qint16(6) << qint32(0);
        field[0] = char(200);   // longer than the name: cut to the field
        out.writeRawData(field.constData(), 256);
        out << qint16(7) << qint16(7) << qint32(0);
    }
    QDataStream in(bytes);
    MacFontTable t;
    t.setDefaultFamily(QStringLiteral("Fallback"));
    readMacFontTable(in, t);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(t.entries().size(), 2);
    // Lookup by number goes by the second number (9), lookup by name returns the first (5). Mixing
    // them up would go unnoticed in entries where both are equal.
    QCOMPARE(t.familyForNumber(9), QStringLiteral("Arial"));
    QCOMPARE(t.familyForNumber(5), QStringLiteral("Fallback"));
    QCOMPARE(t.numberForFamily(QStringLiteral("Arial")), qint16(5));
    t.addFamily(QStringLiteral("Helvetica"));
    // A new family gets 40 although the table read holds lower numbers, so numbering does not go
    // on from the entries read.
    QCOMPARE(t.numberForFamily(QStringLiteral("Helvetica")), qint16(40));

    // Written and read back, the entries keep their numbers and names.
    QByteArray again;
    {
        QDataStream out(&again, QIODevice::WriteOnly);
        writeMacFontTable(out, t);
    }
    QCOMPARE(again.size(), 2 + 3 * 264);
    QDataStream in2(again);
    MacFontTable u;
    readMacFontTable(in2, u);
    QCOMPARE(u.families(), t.families());
    QCOMPARE(u.familyForNumber(40), QStringLiteral("Helvetica"));
}

void DocumentHeaderTest::fontTableHostileCounts()
{
    MacFontTable t;
    t.addFamily(QStringLiteral("Kept"));
    {
        // The count reads as -2: no entries are read, nothing is thrown and the table keeps what
        // it had.
        QDataStream in(QByteArray::fromHex("fffe"));
        readMacFontTable(in, t);
        QCOMPARE(t.families(), QStringList({"Kept"}));
    }
    {
        // 32767 entries announced, one byte follows: refused before reading.
        QDataStream in(QByteArray::fromHex("7fff00"));
        QVERIFY_EXCEPTION_THROWN(readMacFontTable(in, t), ZPException);
        QCOMPARE(t.families(), QStringList({"Kept"}));
    }
}

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file, where the
// linker would otherwise miss its meta-object code.
QTEST_MAIN(DocumentHeaderTest)
#include "tst_DocumentHeader.moc"
