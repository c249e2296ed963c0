/*
 * Writes pictures to files in the supported formats and judges the results with outside tools: a
 * Python probe, tiffinfo, rsvg-convert and the poppler programs. writePictureFile gives a value
 * that tests true on failure, hence the negation wherever a write should succeed. The look of SVG
 * and PDF files is compared with the raster export of the same picture. Further tests make writing
 * fail in several ways and check that an existing file survives, and try the limits on resolution
 * and size at their edges. Where some tools are missing, a test skips its remaining checks.
 */
#include "core/ImageExportOptions.h"
#include "core/PictureConversion.h"
#include "core/PictureExportLimits.h"
#include "core/PictureFileExport.h"
#include "support/BeepCounter.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/ToolOutput.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

class PictureFileExportTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void jpegQuality_data();
    void jpegQuality();
    void transparentLzwTiff();
    void whiteWhateverTransparent_data();
    void whiteWhateverTransparent();
    void greyRasters_data();
    void greyRasters();
    void svgSizeAndLook();
    void svgDeclaresThePlotsOwnSize_data();
    void svgDeclaresThePlotsOwnSize();
    void pdfPageAndLook();
    void failuresLeaveTheOldFile_data();
    void failuresLeaveTheOldFile();
    void exportBounds_data();
    void exportBounds();
    void renderingBeyondTheBoundsMakesNoImage();
};

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");
const QByteArray OldBytes("the file as it was");

QString probe()
{
    return QStringLiteral(ZP_SOURCE_DIR "/tests/core/tools/picture_probe.py");
}

bool have(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// White ground left untouched in the corners; dark shapes in the middle.
QPicture plotLike(const QRect &bounds = QRect(0, 0, 400, 300))
{
    QPicture picture;
    QPainter p(&picture);
    // One factor serves both axes, so bounds should keep the 4 to 3 shape and start at (0, 0), as
    // the shapes are not moved to its corner. A width of 1152 gives 2.88.
    const double k = bounds.width() / 400.0;
    p.scale(k, k);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(30, 60, 160));
    p.drawRect(QRect(60, 40, 280, 200));
    p.setBrush(QColor(160, 20, 20));
    p.drawEllipse(QRect(120, 80, 100, 100));
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(60, 270, 340, 270);
    p.end();
    // The shapes stop short of the edges, so the rectangle Qt works out from them would be too
    // small. Setting it keeps the white margin part of the picture.
    picture.setBoundingRect(bounds);
    return picture;
}

ImageExportOptions defaults()
{
    ImageExportOptions o;
    initImageExportOptions(o, 3);
    o.scalePercent = 100;
    return o;
}

QString probeOf(const QStringList &arguments)
{
    return toolOutput(Python, QStringList{probe()} + arguments).trimmed();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a lost file differs from OldBytes and fails
    // the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage pngExport(const QPicture &picture, int scalePercent)
{
    ImageExportOptions o = defaults();
    o.scalePercent = scalePercent;
    // RGB32 drops the alpha channel, so the image can be compared with tool output converted to
    // the same format.
    return pictureToExportImage(picture, o, WhiteBackground).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void PictureFileExportTest::cleanup()
{
    // Qt Test calls this after each test function and data row, even when a check failed and
    // returned early. Without it the failing write step set in failuresLeaveTheOldFile would stay
    // in force for later exports.
    setPictureFileWriteStep({});
}

void PictureFileExportTest::jpegQuality_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("quality");
    QTest::newRow("0") << 0 << 100;
    QTest::newRow("1") << 1 << 25;
    QTest::newRow("2") << 2 << 50;
    QTest::newRow("3") << 3 << 75;
    QTest::newRow("4") << 4 << 90;
    // A code outside 0 to 4 is not refused; it gives the same quality as code 0.
    QTest::newRow("other") << 9 << 100;
}

void PictureFileExportTest::jpegQuality()
{
    QFETCH(int, code);
    QFETCH(int, quality);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.jpeg"));
    ImageExportOptions o = defaults();
    o.quality = code;
    QVERIFY(!writePictureFile(plotLike(), path, JpegPictureCode, o));
    QCOMPARE(probeOf({QStringLiteral("jpeg"), path, QString::number(quality)}), QStringLiteral("ok"));
}

void PictureFileExportTest::transparentLzwTiff()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.tiff"));
    ImageExportOptions o = defaults();
    o.transparent = true;
    o.compression = 1;
    QVERIFY(!writePictureFile(plotLike(), path, TiffPictureCode, o));
    if (!have(QStringLiteral("tiffinfo")))
        QSKIP("tiffinfo (libtiff-tools) is not installed");
    QVERIFY(toolOutput(QStringLiteral("tiffinfo"), {path}).contains(QStringLiteral("Compression Scheme: LZW")));
    // The pixel is white beneath an alpha of 0. Rendering on a transparent background leaves (0,
    // 0, 0, 0), so the white has to be put in on the way to the file.
    QCOMPARE(probeOf({QStringLiteral("mode"), path}), QStringLiteral("RGBA colour (255, 255, 255, 0)"));
    // Without compression the same picture says so.
    o.compression = 0;
    QVERIFY(!writePictureFile(plotLike(), path, TiffPictureCode, o));
    QVERIFY(toolOutput(QStringLiteral("tiffinfo"), {path}).contains(QStringLiteral("Compression Scheme: None")));
}

void PictureFileExportTest::whiteWhateverTransparent_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bmp") << int(BmpPictureCode) << QStringLiteral("bmp");
    QTest::newRow("jpeg") << int(JpegPictureCode) << QStringLiteral("jpeg");
}

void PictureFileExportTest::whiteWhateverTransparent()
{
    QFETCH(int, code);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.") + suffix);
    ImageExportOptions o = defaults();
    o.transparent = true;
    QVERIFY(!writePictureFile(plotLike(), path, code, o));
    QVERIFY2(probeOf({QStringLiteral("mode"), path}).endsWith(QStringLiteral("(255, 255, 255, 255)")),
             qPrintable(probeOf({QStringLiteral("mode"), path})));
}

void PictureFileExportTest::greyRasters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bmp") << int(BmpPictureCode) << QStringLiteral("bmp");
    QTest::newRow("jpeg") << int(JpegPictureCode) << QStringLiteral("jpeg");
    QTest::newRow("tiff") << int(TiffPictureCode) << QStringLiteral("tiff");
    QTest::newRow("png") << int(PngPictureCode) << QStringLiteral("png");
}

void PictureFileExportTest::greyRasters()
{
    QFETCH(int, code);
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.") + suffix);
    ImageExportOptions o = defaults();
    o.useColor = false;
    o.transparent = true;   // grey has no alpha: the ground turns white
    QVERIFY(!writePictureFile(plotLike(), path, code, o));
    const QString seen = probeOf({QStringLiteral("mode"), path});
    QVERIFY2(seen.startsWith(QStringLiteral("L grey")) || seen.startsWith(QStringLiteral("P grey")), qPrintable(seen));
    QVERIFY2(seen.endsWith(QStringLiteral("(255, 255, 255, 255)")), qPrintable(seen));
    QCOMPARE(QImage(path).depth(), 8);
}

void PictureFileExportTest::svgSizeAndLook()
{
    QTemporaryDir dir;
    // The second dot shows that the title loses just the last suffix: "My plot.v2", not "My plot".
    const QString path = dir.filePath(QStringLiteral("My plot.v2.svg"));
    QVERIFY(!writePictureFile(plotLike(), path, SvgPictureCode, defaults()));
    // The generator gives the size in millimetres at its resolution of 96.
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "ns = '{http://www.w3.org/2000/svg}'\n"
        "mm = lambda v: round(float(v[:-2]) / 25.4 * 96)\n"
        "print(mm(r.get('width')), mm(r.get('height')), r.get('viewBox'), r.find(ns + 'title').text, '|',"
        " r.find(ns + 'desc').text)\n");
    // The picture's units are points, 72 to the inch, at 100 percent. 400 of them make 533.3
    // pixels at 96 dpi, rounded to 533 and enlarged by one to 534; 300 make 400, hence 401. The
    // script turns the millimetres back into pixels, so both forms of the size must agree.
    QCOMPARE(toolOutput(Python, {QStringLiteral("-c"), script, path}).trimmed(),
             QStringLiteral("534 401 0 0 534 401 My plot.v2 | A Corvalumetry Plot"));
    if (!have(QStringLiteral("rsvg-convert")))
        QSKIP("rsvg-convert is not installed");
    const QString png = dir.filePath(QStringLiteral("svg.png"));
    toolOutput(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("401"), QStringLiteral("-h"),
                                                QStringLiteral("301"), QStringLiteral("-b"), QStringLiteral("white"),
                                                QStringLiteral("-o"), png, path});
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), QSize(401, 301));
    const double match = overlapWithin1(drawn, pngExport(plotLike(), 100));
    // Renderers smooth edges differently, so a small share of the pixels may disagree.
    QVERIFY2(match > 0.95, qPrintable(QString::number(match)));
}

void PictureFileExportTest::svgDeclaresThePlotsOwnSize_data()
{
    QTest::addColumn<int>("scalePercent");
    QTest::addColumn<QString>("viewBox");
    // A plot of 400 x 300 points (141.1 x 105.8 mm) drawn at each scale:
    // the view box has the pixels, the size stays the plot's.
    QTest::newRow("1X Screen") << 100 << "0 0 534 401";
    // 800 units make 1066.7 pixels, rounded to 1067 and then enlarged by one; 600 make 800, hence
    // 801.
    QTest::newRow("2X Screen") << 200 << "0 0 1068 801";
    QTest::newRow("4X Screen") << 400 << "0 0 2134 1601";
}

void PictureFileExportTest::svgDeclaresThePlotsOwnSize()
{
    QFETCH(int, scalePercent);
    QFETCH(QString, viewBox);
    const double k = scalePercent / 100.0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.svg"));
    ImageExportOptions o = defaults();
    o.scalePercent = scalePercent;
    // The drawing grows with the scale, as it would for a plot drawn at that setting, so dividing
    // by the scale must bring back the same physical size.
    QVERIFY(!writePictureFile(plotLike(QRect(0, 0, int(400 * k), int(300 * k))), path, SvgPictureCode, o));
    const QString script = QStringLiteral(
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "print(r.get('width'), r.get('height'), '|', r.get('viewBox'))\n");
    const QStringList seen = toolOutput(Python, {QStringLiteral("-c"), script, path}).trimmed().split(" | ");
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1), viewBox);
    const QStringList size = seen.at(0).split(QLatin1Char(' '));
    QCOMPARE(size.size(), 2);
    QVERIFY2(size.at(0).endsWith("mm") && size.at(1).endsWith("mm"), qPrintable(seen.at(0)));
    // Within the one pixel the view box adds.
    const double width = size.at(0).chopped(2).toDouble(), height = size.at(1).chopped(2).toDouble();
    // At 100 percent the added pixel is 25.4 / 96 = 0.26 mm, the largest of the three cases, so
    // 0.3 mm covers it. The lower bound makes sure the plot is not declared smaller than it is.
    QVERIFY2(width >= 400 / 72.0 * 25.4 && width < 400 / 72.0 * 25.4 + 0.3, qPrintable(seen.at(0)));
    QVERIFY2(height >= 300 / 72.0 * 25.4 && height < 300 / 72.0 * 25.4 + 0.3, qPrintable(seen.at(0)));
    if (!have(QStringLiteral("rsvg-convert")))
        QSKIP("rsvg-convert is not installed");
    // Drawn at its own size at 72 dots per inch, it is the plot's 400 x 300
    // points whatever the scale it was saved at.
    const QString png = dir.filePath(QStringLiteral("svg.png"));
    toolOutput(QStringLiteral("rsvg-convert"), {QStringLiteral("--dpi-x"), QStringLiteral("72"),
                                                QStringLiteral("--dpi-y"), QStringLiteral("72"),
                                                QStringLiteral("-o"), png, path});
    // The added pixel makes the size a fraction over 400 by 300, for instance 400.5 by 300.75 at
    // 100 percent, and the drawn image is rounded up to whole pixels.
    QCOMPARE(QImage(png).size(), QSize(401, 301));
}

void PictureFileExportTest::pdfPageAndLook()
{
    // Drawn at 400 %: 1,152 x 864 pixels are 4 x 3 inches.
    const QPicture picture = plotLike(QRect(0, 0, 1152, 864));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    ImageExportOptions o = defaults();
    o.scalePercent = 400;
    QVERIFY(!writePictureFile(picture, path, PdfPictureCode, o));
    if (!have(QStringLiteral("pdfinfo")))
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString info = toolOutput(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+288 x 216 pts"))), qPrintable(info));
    // The line break in the pattern ends the title right after "plot", so a title that kept the
    // suffix would not match.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+plot\\n"))));
    toolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("288"),
                                            QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    const QImage page = QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(page.size(), QSize(1152, 864));
    // The raster export is 1153 by 865; its extra column and row are cut off to match the page,
    // which has none.
    const QImage ours = pngExport(picture, 400).copy(0, 0, 1152, 864);
    const double match = overlapWithin1(page, ours);
    QVERIFY2(match > 0.97, qPrintable(QString::number(match)));
}

void PictureFileExportTest::failuresLeaveTheOldFile_data()
{
    QTest::addColumn<QString>("target");   // below the folder; "old" exists
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("scalePercent");
    QTest::addColumn<bool>("emptyPicture");
    QTest::addColumn<bool>("failMidway");
    const int png = PngPictureCode;
    // Here "old" is a file, so nothing can be created below it. The export must fail without
    // removing it to make room for a folder.
    QTest::newRow("under a regular file") << QStringLiteral("old/plot.png") << png << 100 << false << false;
    QTest::newRow("missing folder") << QStringLiteral("none/plot.png") << png << 100 << false << false;
    QTest::newRow("scale 0") << QStringLiteral("old") << png << 0 << false << false;
    QTest::newRow("scale -5 pdf") << QStringLiteral("old") << int(PdfPictureCode) << -5 << false << false;
    QTest::newRow("empty picture") << QStringLiteral("old") << png << 100 << true << false;
    QTest::newRow("empty picture emf") << QStringLiteral("old") << int(EmfPictureCode) << 100 << true << false;
    QTest::newRow("code 22 jpg") << QStringLiteral("old") << 22 << 100 << false << false;
    QTest::newRow("code 24 tif") << QStringLiteral("old") << 24 << 100 << false << false;
    for (int code : {int(BmpPictureCode), png, int(WmfPictureCode), int(EmfPictureCode), int(SvgPictureCode),
                     int(PdfPictureCode)})
        QTest::addRow("midway %d", code) << QStringLiteral("old") << code << 100 << false << true;
}

void PictureFileExportTest::failuresLeaveTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(int, code);
    QFETCH(int, scalePercent);
    QFETCH(bool, emptyPicture);
    QFETCH(bool, failMidway);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    {
        // The inner scope closes the file, so its bytes are on disk before the export tries to
        // replace it.
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(OldBytes);
    }
    if (failMidway)
        setPictureFileWriteStep([](QSaveFile &file, const QByteArray &bytes) {
            // Half the bytes are really written before the step reports failure. QSaveFile
            // collects them in a temporary file and replaces the target on commit, so the old file
            // survives as long as the export does not commit.
            file.write(bytes.left(bytes.size() / 2));
            return false;
        });
    ImageExportOptions o = defaults();
    o.scalePercent = scalePercent;
    const QPicture picture = emptyPicture ? QPicture() : plotLike();
    QVERIFY(writePictureFile(picture, dir.filePath(target), code, o));
    QCOMPARE(contents(old), OldBytes);
    // Besides the old file nothing may remain, neither a new target nor a visible temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("old")});
}

// The bound admits a poster figure at 1200 dpi and every choice of the
// export settings; a side or a pixel count beyond it is refused for
// rasters only (an image is one pixel larger than its picture).
void PictureFileExportTest::exportBounds_data()
{
    using Fit = PictureExportLimits::Fit;
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSizeF>("pixels");
    QTest::addColumn<bool>("raster");
    QTest::addColumn<int>("fit");
    QTest::newRow("16 x 12 in at 1200 dpi") << 1200.0 << QSizeF(19199, 14399) << true << int(Fit::Fits);
    QTest::newRow("2400 dpi") << 2400.0 << QSizeF(100, 100) << true << int(Fit::Fits);
    QTest::newRow("past 2400 dpi") << 2400.5 << QSizeF(100, 100) << true << int(Fit::ResolutionTooHigh);
    QTest::newRow("vector past 2400 dpi") << 100000.0 << QSizeF(100, 100) << false << int(Fit::ResolutionTooHigh);
    // Comparisons with NaN are false, so a plain test for a resolution above the limit would let
    // it pass.
    QTest::newRow("no resolution") << qQNaN() << QSizeF(100, 100) << true << int(Fit::ResolutionTooHigh);
    QTest::newRow("longest side") << 72.0 << QSizeF(32766, 10) << true << int(Fit::Fits);
    // With the added pixel the side would be 32768; the row before comes to 32767 and still fits.
    QTest::newRow("a side too long") << 72.0 << QSizeF(32767, 10) << true << int(Fit::TooManyPixels);
    // The image would be 20000 by 20001, or 400,020,000 pixels. The next row makes exactly
    // 400,000,000, the largest count accepted.
    QTest::newRow("too many pixels") << 72.0 << QSizeF(19999, 20000) << true << int(Fit::TooManyPixels);
    QTest::newRow("just enough pixels") << 72.0 << QSizeF(19999, 19999) << true << int(Fit::Fits);
    QTest::newRow("vector of many pixels") << 72.0 << QSizeF(1e9, 1e9) << false << int(Fit::Fits);
    QTest::newRow("infinite size") << 72.0 << QSizeF(qInf(), 10) << true << int(Fit::TooManyPixels);
}

void PictureFileExportTest::exportBounds()
{
    QFETCH(double, dpi);
    QFETCH(QSizeF, pixels);
    QFETCH(bool, raster);
    QFETCH(int, fit);
    const PictureExportLimits::Fit got = PictureExportLimits::fit(dpi, pixels, raster);
    QCOMPARE(int(got), fit);
    // The refusal text must be empty exactly when the export fits, so each refusal has something
    // to tell the user.
    QCOMPARE(PictureExportLimits::refusalText(got, dpi, pixels).isEmpty(), got == PictureExportLimits::Fit::Fits);
}

void PictureFileExportTest::renderingBeyondTheBoundsMakesNoImage()
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.drawRect(0, 0, 10, 10);
    }
    // The rectangle alone makes the picture too wide, whatever is drawn in it. The test thus
    // reaches the limit without drawing anything large.
    picture.setBoundingRect(QRect(0, 0, 40000, 10));
    QVERIFY(pictureToImage(picture, 72, WhiteBackground).isNull());
    ImageExportOptions options;
    QVERIFY(pictureFileBytes(picture, QString(), PngPictureCode, options).isEmpty());
    picture.setBoundingRect(QRect(0, 0, 40, 10));
    // The same drawing gives an image again once the rectangle is small, which shows that the
    // width was the reason for the refusal.
    QCOMPARE(pictureToImage(picture, 72, WhiteBackground).width(), 41);
}

ZP_CORE_TEST_MAIN(PictureFileExportTest)
#include "tst_PictureFileExport.moc"
