/*
 * Checks the functions that write and read numbers, strings, fonts, points, rectangles and colours
 * on a QDataStream, along with the byte and C-string helpers beside them. Writers are compared
 * byte for byte with stored fixtures, and several readers then decode the same fixtures, so both
 * directions are held to one format. Other tests cover the edges: zero and negative counts, short
 * input, oversized counts, coordinates outside 16 bits and damaged colour records. initTestCase
 * must run first, since it installs the application's codec list that the text conversions use.
 */
#include "core/StreamPrimitives.h"
#include "core/ZPException.h"
#include "core/TextCodecList.h"
#include "core/MacPoint.h"
#include "core/MacRect.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Runs a writer on a fresh big-endian stream and returns the bytes.
template <typename F>
QByteArray written(F &&writer, QDataStream::FloatingPointPrecision precision = QDataStream::DoublePrecision)
{
    // Nothing needs closing before the return: the stream writes straight through to the array, so
    // it is complete once the writer is done.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(precision);
    writer(out);
    return bytes;
}

// Chosen for awkward cases: -0.1 has no exact binary form, 1e300 is beyond a float, and -2.5e-310
// is a subnormal that must keep its bits.
const double kDoubles[] = {0.0, 1.5, -0.1, 1e300, -2.5e-310, 3.141592653589793};

} // namespace

class StreamPrimitivesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void goldenWrites_data();
    void goldenWrites();
    void doublesIgnoreStreamPrecision();
    void readsGiveBackWhatWasWritten();
    void integerWidening();
    void fonts();
    void fixedAndShortStrings();
    void shortStringNeverReadsPastBuffer();
    void copyToCString_data();
    void copyToCString();
    void swapBytes();
    void appCodec();
    void countGuard();
    void writeStringsPastEnd();
    void macCoordinatesSaturate_data();
    void macCoordinatesSaturate();
    void colorsAreChecked();
};

void StreamPrimitivesTest::initTestCase()
{
    // Static because setApplicationList receives its address and appCodec fetches the list again
    // later; a local object would be gone by then.
    static TextCodecList list;
    // The single-byte results expected in appCodec, such as 0xe9 for "é", depend on this choice.
    list.setCurrentIndex(list.indexOfName(QStringLiteral("Windows-1252")));
    TextCodecList::setApplicationList(&list);
}

void StreamPrimitivesTest::goldenWrites_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("doubles") << "doubles.bin" << written([](QDataStream &s) { writeDoubles(s, kDoubles, 6); });
    // Only the first three values are used, which a float can hold at least approximately; the
    // fourth, 1e300, is out of its range.
    QTest::newRow("doubles as floats")
        << "doubles_as_floats.bin" << written([](QDataStream &s) { writeDoublesAsFloats(s, kDoubles, 3); });
    const float floats[] = {1.5f, -0.25f, 1e30f};
    QTest::newRow("floats") << "floats.bin" << written([&](QDataStream &s) { writeFloats(s, floats, 3); });
    const qint16 i16[] = {1, -1, 32767};
    QTest::newRow("int16s") << "int16s.bin" << written([&](QDataStream &s) { writeInt16s(s, i16, 3); });
    const qint32 i32[] = {1, -1, 2147483647};
    QTest::newRow("int32s") << "int32s.bin" << written([&](QDataStream &s) { writeInt32s(s, i32, 3); });
    // 70000 and 65536 do not fit into 16 bits, so the fixture pins down what is written for values
    // that are too large.
    const qint32 narrow[] = {70000, -1, 65536};
    QTest::newRow("int32s as int16s")
        << "int32s_as_int16s.bin" << written([&](QDataStream &s) { writeInt32sAsInt16s(s, narrow, 3); });
    QTest::newRow("zero bytes") << "zero_bytes.bin" << written([](QDataStream &s) { writeZeroBytes(s, 5); });
    // The arguments after the text are its length, the width of the field and the fill character:
    // ten bytes of data for a field of four.
    QTest::newRow("fixed field, long data")
        << "fixed_field_long.bin" << written([](QDataStream &s) { writeFixedField(s, "abcdefghij", 10, 4, ' '); });
    QTest::newRow("fixed field, short data")
        << "fixed_field_short.bin" << written([](QDataStream &s) { writeFixedField(s, "ab", 2, 4, '*'); });
    QTest::newRow("strings") << "strings.bin" << written([](QDataStream &s) {
        // Start index 1 and count 2 select "two" and "three".
        writeStrings(s, {"one", "two", "three", "four"}, 1, 2);
    });
    // The vertical coordinate comes first: {-3, 4} is the point x = 4, y = -3, as the reading test
    // shows.
    const MacPoint points[] = {{10, 20}, {-3, 4}};
    QTest::newRow("mac points") << "mac_points.bin" << written([&](QDataStream &s) { writeMacPoints(s, points, 2); });
    // The order is top, left, bottom, right.
    const MacRect rects[] = {MacRect(1, 2, 30, 40)};
    QTest::newRow("mac rects") << "mac_rects.bin" << written([&](QDataStream &s) { writeMacRects(s, rects, 1); });

    QFont bold(QStringLiteral("DejaVu Sans"), 12);
    // 75 is bold on the 0 to 99 weight scale of this QFont.
    bold.setWeight(75);
    bold.setItalic(true);
    QTest::newRow("font") << "font.bin" << written([&](QDataStream &s) { writeFont(s, bold); });
    QFont decorated(QStringLiteral("DejaVu Sans"), 9);
    decorated.setUnderline(true);
    decorated.setOverline(true);
    decorated.setStrikeOut(true);
    QTest::newRow("font full") << "font_full.bin" << written([&](QDataStream &s) { writeFontFull(s, decorated); });
    // Counts of zero and below must write nothing, and with -3 the null array must not be touched.
    // The five zero bytes that follow are then the whole output, so the "zero bytes" fixture fits
    // again.
    QTest::newRow("nothing for count 0") << "zero_bytes.bin" << written([](QDataStream &s) {
        writeDoubles(s, kDoubles, 0);
        writeInt16s(s, nullptr, -3);
        writeZeroBytes(s, 5);
    });
}

void StreamPrimitivesTest::goldenWrites()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, bytes);
    // Hex text keeps a mismatch readable in the test log.
    QCOMPARE(bytes.toHex(' '), fixtureBytes("core", fixture).toHex(' '));
}

void StreamPrimitivesTest::doublesIgnoreStreamPrecision()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A stream set to single precision would write a double in 4 bytes. writeDouble has to write 8
    // regardless and then put the caller's setting back.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    writeDouble(out, 1.5);
    QCOMPARE(bytes.size(), 8);
    QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);
    // The setting must also survive a call that writes no values.
    writeDoubles(out, kDoubles, 0);
    QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);

    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    writeFloat(out, 1.5f);
    // 8 bytes from the double plus 4 from the float, although the stream is now set to double
    // precision.
    QCOMPARE(bytes.size(), 12);
    QCOMPARE(out.floatingPointPrecision(), QDataStream::DoublePrecision);

    QDataStream in(bytes);
    // Each read starts with the opposite precision, so a reader relying on the stream's setting
    // would take the wrong number of bytes.
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    QCOMPARE(readDouble(in), 1.5);
    QCOMPARE(in.floatingPointPrecision(), QDataStream::SinglePrecision);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    QCOMPARE(readFloat(in), 1.5f);
    QCOMPARE(in.floatingPointPrecision(), QDataStream::DoublePrecision);
}

void StreamPrimitivesTest::readsGiveBackWhatWasWritten()
{
    QDataStream in(fixtureBytes("core", "doubles.bin"));
    double d[6];
    readDoubles(in, d, 6);
    // Compared as raw bytes because QCOMPARE on doubles allows a small tolerance.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(std::memcmp(&d[i], &kDoubles[i], sizeof(double)), 0);

    QDataStream inf(fixtureBytes("core", "floats.bin"));
    double widened[3];
    readFloatsAsDoubles(inf, widened, 3);
    QCOMPARE(widened[0], 1.5);   // exactly, not merely close
    QCOMPARE(widened[1], -0.25);
    // 1e30 is not exact as a float, so the expected value is the float widened, not the double
    // 1e30.
    QCOMPARE(widened[2], double(1e30f));

    QDataStream inp(fixtureBytes("core", "mac_points.bin"));
    MacPoint pts[2];
    readMacPoints(inp, pts, 2);
    QCOMPARE(pts[0], (MacPoint{10, 20}));
    QCOMPARE(pts[1].toPointF(), QPointF(4, -3));

    QDataStream inr(fixtureBytes("core", "mac_rects.bin"));
    MacRect r;
    readMacRects(inr, &r, 1);
    QCOMPARE(r, MacRect(1, 2, 30, 40));
    // Width is 40 - 2 = 38 and height 30 - 1 = 29.
    QCOMPARE(r.toRectF(), QRectF(2, 1, 38, 29));
    // QRect counts its last row as inside, so the height is 30 - 1 + 1 = 30, one more than in the
    // QRectF.
    QCOMPARE(r.toRect().height(), 30);

    // A stream that ends early yields zeros, never garbage.
    QDataStream shortIn(QByteArray("\x3f\xf8", 2));
    // Filled with 7 so that an element the reader skips would show. The two bytes given are the
    // start of 1.5, yet not even a partial value may come through.
    double cut[2] = {7, 7};
    readDoubles(shortIn, cut, 2);
    QCOMPARE(cut[0], 0.0);
    QCOMPARE(cut[1], 0.0);
}

void StreamPrimitivesTest::integerWidening()
{
    // Seven bytes: ffff is read signed as -1, the next ffff unsigned as 65535, then 7f, one byte
    // skipped, and 80, which must read as 128 and not as a negative number.
    QDataStream in(QByteArray::fromHex("ffff ffff 7f ff80"));
    qint32 v = 0;
    readInt16sAsInt32s(in, &v, 1);
    QCOMPARE(v, -1);
    QCOMPARE(readUInt16(in), 65535);
    QCOMPARE(readUInt8(in), 0x7f);
    skipBytes(in, 1);
    QCOMPARE(readUInt8(in), 0x80);
    QVERIFY(in.atEnd());
}

void StreamPrimitivesTest::fonts()
{
    QFont w57(QStringLiteral("DejaVu Sans"), 10);
    w57.setWeight(57);
    QFont w58 = w57;
    w58.setWeight(58);
    QFont oblique = w57;
    oblique.setStyle(QFont::StyleOblique);
    // The bold and italic flags are picked out by fixed offsets, 28 and 29. These work because the
    // three fonts share one family and size, so what precedes the flags does not move.
    auto boldByte = [](const QFont &f) { return written([&](QDataStream &s) { writeFont(s, f); }).at(28); };
    auto italicByte = [](const QFont &f) { return written([&](QDataStream &s) { writeFont(s, f); }).at(29); };
    // The limit lies between 57 and 58: the stored flag is one byte, not the weight itself.
    QCOMPARE(int(boldByte(w57)), 0);
    QCOMPARE(int(boldByte(w58)), 1);
    // The record has no separate value for oblique, which counts as italic.
    QCOMPARE(int(italicByte(oblique)), 1);

    QDataStream in(fixtureBytes("core", "font.bin"));
    QFont f;
    // Pixel size and letter spacing are set beforehand to show that readFont replaces the whole
    // font and leaves nothing of the old one.
    f.setPixelSize(30);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    readFont(in, f);
    QCOMPARE(f.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(f.pointSize(), 12);
    // The weight comes back as 75 because a set bold flag reads as bold, whatever heavier or
    // lighter bold was written.
    QCOMPARE(f.weight(), 75);
    QCOMPARE(f.style(), QFont::StyleItalic);
    QVERIFY(!f.underline());
    QCOMPARE(f.letterSpacing(), 0.0);   // not stored, back at its default

    QDataStream inFull(fixtureBytes("core", "font_full.bin"));
    // f still holds the bold italic font from above, so normal weight and style prove that these
    // are reset too.
    readFontFull(inFull, f);
    QCOMPARE(f.weight(), 50);
    QCOMPARE(f.style(), QFont::StyleNormal);
    QVERIFY(f.underline() && f.overline() && f.strikeOut());
    QVERIFY(inFull.atEnd());
}

void StreamPrimitivesTest::fixedAndShortStrings()
{
    // The size includes the closing zero byte: 3 leaves room for two characters. With size 6
    // below, "abc" is followed by two fill characters and the zero.
    QCOMPARE(toFixedCString("abc", 3, 0), QByteArray("ab\0", 3));
    QCOMPARE(toFixedCString("abc", 6, ' '), QByteArray("abc  \0", 6));
    QCOMPARE(toFixedCString("", 2, 'x'), QByteArray("x\0", 2));
    // Size 0 has no room even for the closing zero, so the result is empty.
    QCOMPARE(toFixedCString("abc", 0, 0), QByteArray());

    const QByteArray big(300, 'q');
    const QByteArray s = toShortString(big);
    // One length byte plus at most 255 characters, the largest length a byte can hold; the other
    // 45 of the 300 are dropped.
    QCOMPARE(s.size(), 256);
    // The cast matters where char is signed, as 255 would otherwise read as -1.
    QCOMPARE(quint8(s.at(0)), quint8(255));
    QCOMPARE(fromShortString(s.constData(), s.size()), big.left(255));
    // An empty string still has its length byte, a single zero.
    QCOMPARE(toShortString(QByteArray()), QByteArray(1, 0));
    QCOMPARE(fromShortString(nullptr, 10), QByteArray());
}

void StreamPrimitivesTest::shortStringNeverReadsPastBuffer()
{
    // The length byte claims 200 bytes; only 3 follow it. Under the address
    // sanitizer an overread would stop the test.
    const char *data = static_cast<const char *>(std::malloc(4));
    char *w = const_cast<char *>(data);
    w[0] = char(200);
    w[1] = 'a';
    w[2] = 'b';
    w[3] = 'c';
    // The buffer size wins over the length byte: of the 200 claimed, 4 - 1 = 3 can be there.
    QCOMPARE(fromShortString(data, 4), QByteArray("abc"));
    QCOMPARE(fromShortString(data, 1), QByteArray());
    QCOMPARE(fromShortString(data, 0), QByteArray());
    std::free(w);
}

void StreamPrimitivesTest::copyToCString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QByteArray>("expected");   // buffer contents, '#' untouched

    // The lengths are given explicitly because the expected bytes contain a zero, where a plain
    // literal would end. Nine characters and the zero fill the 10 bytes, and two "#" stay.
    QTest::newRow("10 into 10") << QByteArray("0123456789") << 10 << QByteArray("012345678\0##", 12);
    QTest::newRow("3 into 10") << QByteArray("abc") << 10 << QByteArray("abc\0########", 12);
    // Room for the closing zero only.
    QTest::newRow("into 1") << QByteArray("abc") << 1 << QByteArray("\0###########", 12);
    QTest::newRow("into 0") << QByteArray("abc") << 0 << QByteArray("############");
    // A size of zero or below must leave the buffer untouched, without even a closing zero.
    QTest::newRow("into -5") << QByteArray("abc") << -5 << QByteArray("############");
}

void StreamPrimitivesTest::copyToCString()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, bufferSize);
    QFETCH(QByteArray, expected);
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    // The leading :: reaches the free function, which the test slot of the same name hides. The
    // casts make QCOMPARE compare addresses; given char pointers it would compare the strings.
    QCOMPARE(static_cast<void *>(::copyToCString(buffer, bytes, bufferSize)), static_cast<void *>(buffer));
    QCOMPARE(QByteArray(buffer, 12), expected);
}

void StreamPrimitivesTest::swapBytes()
{
    QByteArray b = QByteArray::fromHex("0102030405060708");
    // The arguments are the start offset and the number of values: two 4-byte values, each
    // reversed in place.
    swapBytes32(b.data(), 0, 2);
    QCOMPARE(b, QByteArray::fromHex("0403020108070605"));
    b = QByteArray::fromHex("0102030405060708");
    swapBytes64(b.data(), 0, 1);
    QCOMPARE(b, QByteArray::fromHex("0807060504030201"));
    b = QByteArray::fromHex("0102030405060708");
    // The offset counts bytes: starting at byte 2, the pairs 03 04 and 05 06 are swapped while the
    // first and last pair stay.
    swapBytes16(b.data(), 2, 2);
    QCOMPARE(b, QByteArray::fromHex("0102040306050708"));
    // Zero and negative counts change nothing, so the previous result is expected again.
    swapBytes16(b.data(), 0, 0);
    swapBytes64(b.data(), 0, -1);
    QCOMPARE(b, QByteArray::fromHex("0102040306050708"));
}

void StreamPrimitivesTest::appCodec()
{
    const QString text = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac");
    QCOMPARE(encodeWithAppCodec(text), QByteArray("caf\xe9 \x80"));   // Windows-1252
    QCOMPARE(encodeWithAppCodec(text, 3), QByteArray("caf"));
    // A limit of 0 means no limit, not an empty result.
    QCOMPARE(encodeWithAppCodec(text, 0), QByteArray("caf\xe9 \x80"));
    QCOMPARE(decodeWithAppCodec(QByteArray("caf\xe9 \x80")), text);
    QVERIFY(decodeWithAppCodec(QByteArray()).isNull());

    // The primitives follow the current choice on every call.
    TextCodecList *list = TextCodecList::applicationList();
    // The choice is shared through the application list, so it is put back at the end for the
    // tests that follow.
    const int saved = list->currentIndex();
    list->setCurrentIndex(list->utf8Index());
    QCOMPARE(encodeWithAppCodec(text), text.toUtf8());
    // The limit counts bytes, not characters: in UTF-8 "é" takes two bytes, and four bytes end
    // after its first.
    QCOMPARE(encodeWithAppCodec(text, 4), text.toUtf8().left(4));   // may cut a character
    list->setCurrentIndex(saved);
}

void StreamPrimitivesTest::countGuard()
{
    QByteArray bytes(16, 0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // 16 bytes are left, so two items of 8 bytes just fit, while three would need 24.
    checkStreamCount(in, 2, 8);
    checkStreamCount(in, 0, 8);
    QVERIFY_EXCEPTION_THROWN(checkStreamCount(in, 3, 8), ZPException);
    QVERIFY_EXCEPTION_THROWN(checkStreamCount(in, -1, 1), ZPException);
    // Five bytes are available, so it is the fourth argument, an upper limit of 4 on the count,
    // that makes this throw.
    QVERIFY_EXCEPTION_THROWN(checkStreamCount(in, 5, 1, 4), ZPException);
    // The check goes by what is left from the current position, not by the size of the device.
    buffer.seek(12);
    QCOMPARE(streamBytesLeft(in), qint64(4));
    QVERIFY_EXCEPTION_THROWN(checkStreamCount(in, 1, 8), ZPException);
    try {
        // The product is 8,000,000,000, too large for 32 bits. Wrapped to an int it would be
        // negative and seem to fit into the 4 bytes left.
        checkStreamCount(in, 1'000'000'000, 8);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        QCOMPARE(e.type(), 8);
        QCOMPARE(e.errorId(), 16);
    }
}

void StreamPrimitivesTest::writeStringsPastEnd()
{
    // Three strings are asked for from a list of one. The missing two are written as empty
    // strings, so a reader expecting three stays in step.
    const QByteArray b = written([](QDataStream &s) { writeStrings(s, {"a"}, 0, 3); });
    QDataStream in(b);
    QString a, x, y;
    in >> a >> x >> y;
    QCOMPARE(a, QStringLiteral("a"));
    QVERIFY(x.isEmpty() && y.isEmpty());
    QVERIFY(in.atEnd());
}

void StreamPrimitivesTest::macCoordinatesSaturate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("stored");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // qRound: halves upwards.
    QTest::newRow("2.5") << 2.5 << 3;
    // Halves go up towards positive infinity, so -2.5 becomes -2 and not -3.
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-2.6") << -2.6 << -3;
    QTest::newRow("32767") << 32767.0 << 32767;
    // Rounding gives 32768, one above the largest 16-bit value, so the limit must hold after
    // rounding as well.
    QTest::newRow("32767.6 stays at the top") << 32767.6 << 32767;
    QTest::newRow("32768 no wrap") << 32768.0 << 32767;
    QTest::newRow("-32768") << -32768.0 << -32768;
    QTest::newRow("-40000 no wrap") << -40000.0 << -32768;
    // The limit has to apply before the conversion to int, as 1e10 does not fit there either.
    QTest::newRow("1e10 beyond int") << 1e10 << 32767;
    QTest::newRow("-1e10") << -1e10 << -32768;
    QTest::newRow("infinity") << inf << 32767;
    QTest::newRow("-infinity") << -inf << -32768;
    QTest::newRow("NaN") << nan << 0;
}

void StreamPrimitivesTest::macCoordinatesSaturate()
{
    QFETCH(double, value);
    QFETCH(int, stored);
    const qint16 s = qint16(stored);
    QCOMPARE(MacPoint::coordinate(value), s);
    // x ends up in the second member and y in the first, so the fixed -1 shows a mix-up of the
    // two.
    QCOMPARE(MacPoint::fromPointF(QPointF(value, -1)), (MacPoint{-1, s}));
    QCOMPARE(MacPoint::fromPointF(QPointF(1, value)), (MacPoint{s, 1}));
    QCOMPARE(MacPoint::fromSizeF(QSizeF(value, value)), (MacPoint{s, s}));
    QCOMPARE(MacPoint::fromXYF(value, 0), (MacPoint{0, s}));
    QCOMPARE(MacRect::fromRectF(QRectF(value, value, 0, 0)), MacRect(s, s, s, s));
    // Left is the value, top is 1, bottom is 1 + 2 = 3, and with width 0 right equals left.
    QCOMPARE(MacRect::fromRectF(QRectF(value, 1, 0, 2)), MacRect(1, s, 3, s));
    // Converting NaN, an infinity or 1e10 to int is undefined, so those rows skip the integer
    // overloads.
    if (std::isfinite(value) && std::fabs(value) < 1e9) {
        // The cast cuts the fraction, -2.6 to -2, while s holds the rounded -3; hence the expected
        // values are computed from i.
        const int i = int(value);
        QCOMPARE(MacPoint::fromSize(QSize(i, i)), (MacPoint{MacPoint::coordinate(i), MacPoint::coordinate(i)}));
        QCOMPARE(MacPoint::fromXY(i, 0).h, MacPoint::coordinate(i));
    }
}

// Every colour Qt writes reads back equal; colour models Qt does not know
// and components a model cannot hold are damage, not a colour whose copy
// is undefined.
void StreamPrimitivesTest::colorsAreChecked()
{
    QColor hsv = QColor::fromHsv(300, 10, 20, 30);
    // Covers an invalid colour, 8-bit and 16-bit RGB, a hue of a full circle, a grey without hue
    // (-1), HSL, CMYK, and extended RGB with components outside 0 to 1.
    const QColor written_[] = {QColor(), QColor(1, 2, 3, 4), QColor::fromRgba64(0x1234, 0x5678, 0x9abc, 0xdef0),
                               hsv, QColor::fromHsvF(1.0, 0.5, 0.5), QColor::fromHsv(-1, 0, 90),
                               QColor::fromHsl(120, 40, 50), QColor::fromCmyk(1, 2, 3, 4, 5),
                               QColor(Qt::red).convertTo(QColor::ExtendedRgb), QColor::fromRgbF(1.5, -0.25, 0.5, 1)};
    for (const QColor &c : written_) {
        // The trailing 7 is a marker: it reads back correctly only if readColor took exactly the
        // bytes of the colour.
        const QByteArray b = written([&c](QDataStream &s) { s << c << qint8(7); });
        QDataStream in(b);
        const QColor read = readColor(in);
        QCOMPARE(read, c);
        // The same colour model too: it is the first byte written.
        QCOMPARE(written([&read](QDataStream &s) { s << read; }), written([&c](QDataStream &s) { s << c; }));
        qint8 after = 0;
        in >> after;
        QCOMPARE(after, qint8(7));
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    // Colour model byte, then alpha and three components as Qt stores them.
    const struct {
        // Qt's models run from 0, invalid, to 5, extended RGB, so 6 is the first unknown value
        // above and -1 the first below.
        qint8 model;
        // Meaning depends on the model: a hue is stored in hundredths of a degree, so 36000 is the
        // full circle, and extended RGB stores half-precision floats, where 0x3c00 is 1.0.
        quint16 alpha, c1, c2, c3;
    } damaged[] = {
        {-127, 0xffff, 0, 0, 0}, {-1, 0xffff, 0, 0, 0}, {6, 0xffff, 0, 0, 0}, {66, 0xffff, 0, 0, 0},
        {127, 0xffff, 0, 0, 0},
        {2, 0xffff, 36001, 0, 0},     // a hue past 360 degrees
        {4, 0xffff, 0xfffe, 0, 0},
        {5, 0x7c00, 0x3c00, 0x3c00, 0x3c00},   // an infinite alpha
        {5, 0x3c00, 0x7e00, 0x3c00, 0x3c00},   // a NaN red
        {5, 0x3c00, 0x3c00, 0x7bff, 0x3c00},   // 65504, beyond what Qt can round
        {5, 0xbc00, 0x3c00, 0x3c00, 0x3c00},   // alpha -1
    };
    for (const auto &d : damaged) {
        // The closing zero word completes the record to the length Qt writes, so the exception
        // comes from the values and not from missing bytes.
        const QByteArray b = written([&d](QDataStream &s) { s << d.model << d.alpha << d.c1 << d.c2 << d.c3 << quint16(0); });
        QDataStream in(b);
        QVERIFY_EXCEPTION_THROWN(readColor(in), ZPException);
    }

    // A record cut short is the caller's to report.
    QDataStream cut(QByteArray("\x01\x00", 2));
    QVERIFY(!readColor(cut).isValid());
    QCOMPARE(cut.status(), QDataStream::ReadPastEnd);

    // The streams of Qt 3 hold a plain RGB word.
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        out << QColor(10, 20, 30);
    }
    QDataStream in(old);
    // The version is not stored in the bytes, so the reading stream must be set to the same one;
    // readColor then has to expect a record without a model byte.
    in.setVersion(QDataStream::Qt_3_3);
    QCOMPARE(readColor(in), QColor(10, 20, 30));
}

QTEST_MAIN(StreamPrimitivesTest)
#include "tst_StreamPrimitives.moc"
