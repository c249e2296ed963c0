/*
 * Checks the conversion of a QPicture to and from clipboard records, and to images, TIFF bytes and
 * PDF bytes. Pictures come from makePicture in two flat colours, so a few pixels tell whether
 * offset, size and background are right. Records are compared with a stored header, or written
 * field by field by handMadeRecord, so that reading is also tested on bytes the converter did not
 * write. An image is one pixel wider and higher than the picture's bounding rectangle, while a PDF
 * page has exactly its size. The PDF test needs the programs pdfinfo and pdftoppm.
 */
#include "core/ImageExportOptions.h"
#include "core/PictureConversion.h"
#include "support/Fixtures.h"
#include "support/CoreTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

// Qt Test runs the private slots in turn and calls a test once for each row its _data slot adds.
// As the class with Q_OBJECT stands in a .cpp file, its moc output must be included at the end.
class PictureConversionTest : public QObject
{
    Q_OBJECT
private slots:
    void recordRoundTrip();
    void recordsThatAreRefused_data();
    void recordsThatAreRefused();
    void recordStreamVersions_data();
    void recordStreamVersions();
    void imageOfAPicture_data();
    void imageOfAPicture();
    void exportImage_data();
    void exportImage();
    void tiffReadsBack_data();
    void tiffReadsBack();
    void pdfPageIsThePicture();
};

namespace {

const QColor Fill(200, 30, 40);
const QColor Corner(20, 40, 220);

// A picture filling its bounding rectangle, with a square of another colour
// in its top-left corner.
QPicture makePicture(const QRect &bounds, int cornerSize = 10)
{
    QPicture picture;
    QPainter p(&picture);
    p.fillRect(bounds, Fill);
    p.fillRect(QRect(bounds.topLeft(), QSize(cornerSize, cornerSize)), Corner);
    p.end();
    // Overrides the rectangle Qt worked out from the drawing, so it has to follow the end of
    // painting. The sizes the tests expect rest on this value.
    picture.setBoundingRect(bounds);
    return picture;
}

QByteArray pictureField(const QPicture &picture)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The length goes out here because writeRawData adds none of its own; the reader needs it to
    // know how many bytes follow.
    out << quint32(picture.size());
    out.writeRawData(picture.data(), int(picture.size()));
    return bytes;
}

// A record built field by field: magic, name and version at the stream's
// default version, then the rectangle as 16- or 32-bit values.
QByteArray handMadeRecord(const QPicture &picture, qint32 version, bool shortRect)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QRect's right and bottom are inclusive: QRect(10, 20, 100, 50) is written as 10, 20, 109,
    // 69.
    const QRect r = picture.boundingRect();
    // QDataStream is big-endian by default, so the magic becomes the bytes AB 00 EF 00, and the
    // string a four-byte length with two bytes per character. The version is just a value here;
    // the stream is not switched to it, which is why the caller has to choose the rectangle's
    // width.
    out << qint32(0xAB00EF00u) << QStringLiteral("corvalumetry/qpicture") << version;
    if (shortRect)
        out << qint16(r.left()) << qint16(r.top()) << qint16(r.right()) << qint16(r.bottom());
    else
        out << qint32(r.left()) << qint32(r.top()) << qint32(r.right()) << qint32(r.bottom());
    return bytes + pictureField(picture);
}

QImage rendered(const QPicture &picture)
{
    return pictureToImage(picture, 72, WhiteBackground);
}

QColor pixel(const QImage &image, int x, int y)
{
    // fromRgba keeps the alpha value, which the QColor constructor taking a QRgb ignores; without
    // it a transparent pixel could not be told from a black one.
    return QColor::fromRgba(image.pixel(x, y));
}

} // namespace

void PictureConversionTest::recordRoundTrip()
{
    const QPicture picture = makePicture(QRect(10, 20, 100, 50));
    const QByteArray bytes = pictureToClipboardBytes(picture);
    QVERIFY(bytes.startsWith(QByteArray::fromHex("AB00EF00")));
    // The stored header ends just before the picture's length, so it fixes the stream version and
    // this very rectangle. Changing either in the test or the converter makes the comparison fail.
    QCOMPARE(bytes, fixtureBytes("core", "picture_record_header.bin") + pictureField(picture));

    const QPicture back = pictureFromClipboardBytes(bytes);
    QVERIFY(!back.isNull());
    QCOMPARE(back.boundingRect(), QRect(10, 20, 100, 50));
    const QImage image = rendered(back);
    QCOMPARE(image, rendered(picture));
    QCOMPARE(pixel(image, 0, 0), Corner);
    QCOMPARE(pixel(image, 50, 30), Fill);

    QVERIFY(pictureToClipboardBytes(QPicture()).isEmpty());
}

void PictureConversionTest::recordsThatAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QPicture picture = makePicture(QRect(10, 20, 100, 50));
    const QByteArray good = pictureToClipboardBytes(picture);
    const int headerSize = fixtureBytes("core", "picture_record_header.bin").size();

    QByteArray magic = good;
    magic[3] = '\x01';
    QByteArray name = handMadeRecord(picture, 18, false);
    // Four bytes of magic and four of string length come first, then the high byte of the first
    // UTF-16 character; its low byte is at offset 9.
    name[4 + 4 + 1] = 'C';   // "Corvalumetry/qpicture"
    QByteArray claimsTooMuch = good;
    QDataStream patch(&claimsTooMuch, QIODevice::WriteOnly);
    // Opening the array WriteOnly without Truncate keeps its bytes, so after the seek just the
    // four length bytes are replaced. The length then claims 2147483632 bytes, far more than the
    // record holds, yet still fits a signed 32-bit integer.
    patch.device()->seek(headerSize);
    patch << quint32(0x7ffffff0u);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("magic differs in its last byte") << magic;
    QTest::newRow("format name differs in case") << name;
    QTest::newRow("stream version 0") << handMadeRecord(picture, 0, false);
    QTest::newRow("negative stream version") << handMadeRecord(picture, -18, false);
    QTest::newRow("cut in the header") << good.left(headerSize - 3);
    QTest::newRow("cut before the picture") << good.left(headerSize);
    QTest::newRow("cut in the picture") << good.left(good.size() - 1);
    QTest::newRow("picture longer than the record") << claimsTooMuch;
    QTest::newRow("text") << QByteArray("corvalumetry/qpicture");
}

void PictureConversionTest::recordsThatAreRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(pictureFromClipboardBytes(bytes).isNull());
}

void PictureConversionTest::recordStreamVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("shortRect");
    // Only the oldest stream version writes rectangles as 16-bit values, so
    // it shows that the stream is switched to the record's version.
    QTest::newRow("1: switched") << 1 << true;
    QTest::newRow("17: switched") << 17 << false;
    QTest::newRow("19: the newest read") << 19 << false;
    QTest::newRow("25: read at the newest") << 25 << false;
}

void PictureConversionTest::recordStreamVersions()
{
    QFETCH(int, version);
    QFETCH(bool, shortRect);
    // The negative left edge also tests the sign. At version 1 the edges are the 16-bit values -5,
    // 7, 294 and 46; a reader still taking 32 bits would join the first two, FFFB and 0007, into
    // one wrong number.
    const QPicture picture = makePicture(QRect(-5, 7, 300, 40));
    const QPicture back = pictureFromClipboardBytes(handMadeRecord(picture, version, shortRect));
    QVERIFY(!back.isNull());
    QCOMPARE(back.boundingRect(), QRect(-5, 7, 300, 40));
    QCOMPARE(rendered(back), rendered(picture));
}

void PictureConversionTest::imageOfAPicture_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<QColor>("outside");
    QTest::newRow("transparent") << int(TransparentBackground) << QColor(0, 0, 0, 0);
    QTest::newRow("white") << int(WhiteBackground) << QColor(Qt::white);
}

void PictureConversionTest::imageOfAPicture()
{
    QFETCH(int, background);
    QFETCH(QColor, outside);

    const QImage image = pictureToImage(makePicture(QRect(5, 5, 100, 50)), 144, background);
    // One more than 100 by 50 each way. Picture point (5, 5) lands on pixel (0, 0), so the corner
    // square covers pixels 0 to 9 and the fill ends at (99, 49). The resolution is 144 / 0.0254 =
    // 5669.3 dots per metre, rounded to 5669.
    QCOMPARE(image.size(), QSize(101, 51));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.dotsPerMeterX(), 5669);
    QCOMPARE(image.dotsPerMeterY(), 5669);
    QCOMPARE(pixel(image, 0, 0), Corner);
    QCOMPARE(pixel(image, 9, 9), Corner);
    QCOMPARE(pixel(image, 10, 10), Fill);
    QCOMPARE(pixel(image, 99, 49), Fill);
    // The extra column and row lie outside the drawing.
    QCOMPARE(QColor::fromRgba(image.pixel(100, 50)), outside);

    const QImage empty = pictureToImage(QPicture(), 72, background);
    QCOMPARE(empty.size(), QSize(1, 1));
    QCOMPARE(empty.dotsPerMeterX(), 2835);
}

void PictureConversionTest::exportImage_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("dotsPerMetre");
    QTest::newRow("100 percent") << 100 << true << int(WhiteBackground) << 2835;
    QTest::newRow("400 percent") << 400 << true << int(TransparentBackground) << 11339;
    // 100 percent stands for 72 dpi, so 417 percent is 300.24 dpi, or 11820.5 dots per metre
    // before rounding.
    QTest::newRow("417 percent, grey") << 417 << false << int(WhiteBackground) << 11820;
    QTest::newRow("grey, transparent is white") << 100 << false << int(TransparentBackground) << 2835;
}

void PictureConversionTest::exportImage()
{
    QFETCH(int, scale);
    QFETCH(bool, colour);
    QFETCH(int, background);
    QFETCH(int, dotsPerMetre);

    ImageExportOptions options;
    initImageExportOptions(options, 3);
    options.scalePercent = scale;
    options.useColor = colour;
    const QImage image = pictureToExportImage(makePicture(QRect(5, 5, 100, 50)), options, background);
    QCOMPARE(image.size(), QSize(101, 51));
    QCOMPARE(image.dotsPerMeterX(), dotsPerMetre);
    QCOMPARE(image.dotsPerMeterY(), dotsPerMetre);
    if (colour) {
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(pixel(image, 20, 20), Fill);
    } else {
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        // qGray weighs the channels 11, 16 and 5 out of 32, so the fill (200, 30, 40) becomes 2880
        // / 32 = 90 and the corner 61. The two stay distinct in grey.
        QCOMPARE(qGray(image.pixel(20, 20)), qGray(Fill.rgb()));
        QCOMPARE(qGray(image.pixel(0, 0)), qGray(Corner.rgb()));
        QCOMPARE(qGray(image.pixel(100, 50)), 255);
    }
}

void PictureConversionTest::tiffReadsBack_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<bool>("grey");
    QTest::newRow("white") << int(WhiteBackground) << false;
    QTest::newRow("transparent") << int(TransparentBackground) << false;
    QTest::newRow("grey") << int(WhiteBackground) << true;
}

void PictureConversionTest::tiffReadsBack()
{
    QFETCH(int, background);
    QFETCH(bool, grey);

    const QPicture picture = makePicture(QRect(0, 0, 400, 300), 40);
    QImage image = pictureToImage(picture, 300, background);
    if (grey)
        image = image.convertToFormat(QImage::Format_Grayscale8);

    const QByteArray compressed = imageToTiffBytes(image, true);
    const QByteArray plain = imageToTiffBytes(image, false);
    QVERIFY(compressed.startsWith("II*") || compressed.startsWith("MM"));
    QVERIFY2(compressed.size() < plain.size() / 4,
             qPrintable(QStringLiteral("%1 against %2").arg(compressed.size()).arg(plain.size())));

    for (const QByteArray &bytes : {compressed, plain}) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "tiff");
        QImage back = reader.read();
        QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(back.size(), QSize(401, 301));
        QCOMPARE(back.dotsPerMeterX(), 11811);
        QCOMPARE(back.dotsPerMeterY(), 11811);
        if (grey) {
            QVERIFY(back.isGrayscale());
            QCOMPARE(qGray(back.pixel(100, 100)), qGray(Fill.rgb()));
            QCOMPARE(qGray(back.pixel(5, 5)), qGray(Corner.rgb()));
        } else {
            // An exact match is possible even with the transparent background: pixels are either
            // opaque or fully transparent, so changing between plain and premultiplied alpha loses
            // nothing.
            QCOMPARE(back.convertToFormat(image.format()), image);
        }
    }

    // The one-step call must render and compress just as the two steps above do. It has no
    // argument for grey, so that row is left out.
    if (!grey)
        QCOMPARE(pictureToTiffBytes(picture, 300, background), compressed);
    QVERIFY(imageToTiffBytes(QImage(), true).isEmpty());
}

void PictureConversionTest::pdfPageIsThePicture()
{
    // 720 by 360 at 144 dpi: 5 by 2.5 inches.
    const QPicture picture = makePicture(QRect(30, 40, 720, 360), 144);
    const QByteArray pdf = pictureToPdfBytes(picture, 144);
    QVERIFY(pdf.startsWith("%PDF-"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished returns false both when the program could not be started and when it runs
    // past 30 seconds.
    QVERIFY2(info.waitForFinished(30000), "pdfinfo did not run (poppler-utils)");
    QCOMPARE(info.exitCode(), 0);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto field = [&text](const QString &name) {
        // With MultilineOption ^ and $ match at each line of the output. A field that is missing
        // gives an empty string, which fails the comparison below.
        const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(name), QRegularExpression::MultilineOption);
        return re.match(text).captured(1).trimmed();
    };
    QCOMPARE(field(QStringLiteral("Title")), QStringLiteral("A Corvalumetry Plot"));
    QCOMPARE(field(QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(field(QStringLiteral("Page size")), QStringLiteral("360 x 180 pts"));

    // The drawing fills the page without margins: the corner square (1 inch)
    // at the top left, the fill reaching the far corner.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                  path, dir.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    QCOMPARE(page.size(), QSize(360, 180));
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
    };
    QVERIFY(near(pixel(page, 2, 2), Corner));
    // At 72 dpi the one-inch square covers pixels 0 to 71. The probes at 69 and 75 keep clear of
    // its edge, where the renderer may blend the colours, and still show a shift of a few pixels.
    QVERIFY(near(pixel(page, 69, 69), Corner));
    QVERIFY(near(pixel(page, 75, 75), Fill));
    QVERIFY(near(pixel(page, 357, 177), Fill));

    QVERIFY(pictureToPdfBytes(picture, 0).isEmpty());
}

ZP_CORE_TEST_MAIN(PictureConversionTest)
#include "tst_PictureConversion.moc"
