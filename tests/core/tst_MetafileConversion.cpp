#include "core/EmfPaintDevice.h"
#include "core/MetafileConversion.h"
#include "core/PictureConversion.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/ToolOutput.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

class MetafileConversionTest : public QObject
{
    Q_OBJECT
private slots:
    void initialBuffer_data();
    void initialBuffer();
    void emptyPictureGivesNothing();
    void emfRecordsAddUp();
    void emfDrawnByOtherReaders_data();
    void emfDrawnByOtherReaders();
    void wmfHeaderAndCarriedEmf();
    void wmfDrawnByLibwmf();
    void wideWmfIsScaledIntoRange();
};

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

QString walker()
{
    return QStringLiteral(ZP_SOURCE_DIR "/tests/core/tools/metafile_walk.py");
}

bool have(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// A picture of the shapes a plot draws, away from the origin so that the
// conversion's translation counts: a thick frame, a filled polygon, a
// polyline, an ellipse, text, rotated text, an image, and a large filled
// rectangle clipped to a small square.
QPicture scene(const QRect &bounds = QRect(10, 20, 300, 200))
{
    QPicture picture;
    QPainter p(&picture);
    const QPoint o = bounds.topLeft();
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(o + QPoint(4, 4), QSize(bounds.width() - 9, bounds.height() - 9)));
    p.setPen(QPen(Qt::darkBlue, 2));
    p.setBrush(QColor(20, 20, 120));
    p.drawPolygon(QPolygon({o + QPoint(20, 150), o + QPoint(80, 60), o + QPoint(140, 150)}));
    p.setPen(QPen(QColor(120, 0, 0), 5, Qt::SolidLine, Qt::FlatCap));
    p.drawPolyline(QPolygon({o + QPoint(150, 40), o + QPoint(200, 90), o + QPoint(250, 40), o + QPoint(280, 90)}));
    p.setPen(QPen(Qt::black, 2, Qt::DashLine));
    p.drawLines(QVector<QLine>{QLine(o + QPoint(20, 30), o + QPoint(90, 30)), QLine(o + QPoint(20, 40), o + QPoint(90, 40))});
    QPainterPath ring;
    ring.addEllipse(QRectF(o + QPointF(240, 150), QSizeF(40, 30)));
    ring.addEllipse(QRectF(o + QPointF(250, 157), QSizeF(20, 16)));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(ring);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0, 90, 0));
    p.drawEllipse(QRect(o + QPoint(170, 110), QSize(60, 40)));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 16, QFont::Bold));
    p.setPen(Qt::black);
    p.drawText(o + QPoint(20, 185), QStringLiteral("Plot 42"));
    p.save();
    p.translate(o + QPoint(290, 180));
    p.rotate(-90);
    p.drawText(QPoint(0, 0), QStringLiteral("Axis"));
    p.restore();
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 40));
    p.drawImage(QRect(o + QPoint(240, 110), QSize(30, 30)), image);
    p.save();
    p.setClipRect(QRect(o + QPoint(100, 20), QSize(30, 30)));
    p.fillRect(QRect(o + QPoint(60, 0), QSize(200, 200)), QColor(60, 0, 60));
    p.restore();
    p.end();
    picture.setBoundingRect(bounds);
    return picture;
}

QJsonObject walk(const QStringList &arguments)
{
    return QJsonDocument::fromJson(toolOutput(Python, QStringList{walker()} + arguments).toUtf8()).object();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An SVG drawn on white by rsvg-convert (Qt's own renderer has no clip
// paths), at its own size or the one given.
QImage rasterSvg(const QString &path, const QSize &size = QSize())
{
    // libwmf writes its SVG without the SVG and link namespaces, which
    // rsvg needs.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return QImage();
    QByteArray text = file.readAll();
    if (!text.contains("xmlns=\"http://www.w3.org/2000/svg\"")) {
        text.replace("<svg ", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ");
        file.resize(0);
        file.write(text);
    }
    file.close();
    const QString png = path + QStringLiteral(".png");
    QStringList arguments{QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), png, path};
    if (size.isValid())
        arguments << QStringLiteral("-w") << QString::number(size.width()) << QStringLiteral("-h")
                  << QString::number(size.height());
    toolOutput(QStringLiteral("rsvg-convert"), arguments);
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that is not near white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Another reader's drawing laid over ours: its ink cut out and brought to
// the place and size of our ink (readers put a picture on a page of their
// own, or at a size of their own). Null when either has no ink.
QImage alignedTo(const QImage &drawn, const QImage &ours)
{
    const QRect a = inkBox(drawn), b = inkBox(ours);
    if (a.isEmpty() || b.isEmpty())
        return QImage();
    QImage placed = whiteImage(ours.size());
    QPainter p(&placed);
    p.drawImage(b.topLeft(), drawn.copy(a).scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return placed;
}

// libwmf opens the Type 1 files of the standard fonts it names (those of
// fonts-urw-base35, which it only recommends) and draws nothing without
// them. wmf2gd is given them through a Fontmap of its own, in the form
// ghostscript writes, naming the DejaVu files every test has: the same
// text on every machine, and no font package that would change what the
// other tests see.
QStringList libwmfFonts(const QTemporaryDir &dir)
{
    const QString root = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const struct {
        const char *family;
        const char *regular;
        const char *bold;
    } families[] = {{"Times", "DejaVuSerif", "DejaVuSerif-Bold"},
                    {"Helvetica", "DejaVuSans", "DejaVuSans-Bold"},
                    {"Courier", "DejaVuSansMono", "DejaVuSansMono-Bold"}};
    QByteArray map;
    const auto entry = [&map, &root](const QByteArray &name, const char *file) {
        map += "/" + name + " (" + (root + QLatin1String(file) + QLatin1String(".ttf")).toUtf8() + ") ;\n";
    };
    for (const auto &f : families) {
        const QByteArray family(f.family);
        const bool times = family == "Times";
        entry(times ? family + "-Roman" : family, f.regular);
        entry(family + (times ? "-Italic" : "-Oblique"), f.regular);
        entry(family + "-Bold", f.bold);
        entry(family + (times ? "-BoldItalic" : "-BoldOblique"), f.bold);
    }
    entry("Symbol", "DejaVuSans");
    entry("ZapfDingbats", "DejaVuSans");
    const QString path = dir.filePath(QStringLiteral("Fontmap"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(map) != map.size())
        return {};
    return {QStringLiteral("--wmf-gs-fontmap=") + path};
}

// The picture as our own raster export draws it, without the extra pixel.
QImage reference(const QPicture &picture)
{
    const QImage image = pictureToImage(picture, 72, WhiteBackground);
    return image.copy(QRect(QPoint(0, 0), picture.boundingRect().size()));
}

} // namespace

void MetafileConversionTest::initialBuffer_data()
{
    QTest::addColumn<qint64>("pictureBytes");
    QTest::addColumn<qint64>("buffer");
    QTest::newRow("small") << qint64(1000) << qint64(32768);
    QTest::newRow("at the floor") << qint64(32768) << qint64(32768);
    QTest::newRow("just above") << qint64(32769) << qint64(65538);
    QTest::newRow("40,000") << qint64(40000) << qint64(80000);
    QTest::newRow("below the cap") << qint64(1073741822) << qint64(2147483644);
    QTest::newRow("at the cap") << qint64(1073741823) << qint64(2147483647);
}

void MetafileConversionTest::initialBuffer()
{
    QFETCH(qint64, pictureBytes);
    QFETCH(qint64, buffer);
    QCOMPARE(metafileBufferSize(pictureBytes), buffer);
    // The hint is never allocated up front: a device told of 2 GB starts
    // small and still records.
    EmfPaintDevice device(QSize(10, 10), metafileBufferSize(pictureBytes));
    QPainter p(&device);
    p.drawLine(0, 0, 9, 9);
    p.end();
    QVERIFY(device.bytes().size() < 4096);
}

void MetafileConversionTest::emptyPictureGivesNothing()
{
    QVERIFY(pictureToMetafile(QPicture()).isEmpty());
    QPicture flat;
    QPainter p(&flat);
    p.drawLine(0, 0, 100, 0);
    p.end();
    flat.setBoundingRect(QRect(0, 0, 100, 0));
    QVERIFY(pictureToMetafile(flat).isEmpty());
    QVERIFY(pictureToWindowsMetafile(flat).isEmpty());
}

void MetafileConversionTest::emfRecordsAddUp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.emf"));
    const QByteArray emf = pictureToMetafile(scene());
    QVERIFY(writeFile(path, emf));
    const QJsonObject w = walk({QStringLiteral("emf"), path});
    QVERIFY2(!w.isEmpty(), "the walker did not run");
    QCOMPARE(w.value("firstType").toInt(), 1);
    QCOMPARE(w.value("signature").toInt(), 0x464D4520);
    QCOMPARE(w.value("nBytes").toInt(), emf.size());
    QCOMPARE(w.value("walkedBytes").toInt(), emf.size());
    QCOMPARE(w.value("nRecords").toInt(), w.value("walkedRecords").toInt());
    QCOMPARE(w.value("lastType").toInt(), 14);
    QVERIFY(w.value("aligned").toBool());
    QVERIFY(!w.contains("broken"));
    QVERIFY(w.value("largestHandle").toInt() < w.value("nHandles").toInt());
    // 300 x 200 picture points are a 400 x 267 device of 96 dpi, a frame
    // of 400 / 96 inch = 10583 hundredths of a millimetre.
    QCOMPARE(w.value("frame").toVariant().toList(), (QVariantList{0, 0, 10583, 7064}));
    QCOMPARE(w.value("device").toVariant().toList(), (QVariantList{1920, 1440}));
    QCOMPARE(w.value("millimetres").toVariant().toList(), (QVariantList{508, 381}));
    const QVariantList bounds = w.value("bounds").toVariant().toList();
    QVERIFY(bounds[0].toInt() >= 0 && bounds[2].toInt() <= 400 && bounds[2].toInt() > 390);
    // Everything the scene draws shows up as its record.
    const QJsonObject types = w.value("types").toObject();
    for (const char *type : {"3", "4", "8", "42", "81", "82", "84", "95", "39", "33", "34", "30"})
        QVERIFY2(types.contains(type), type);
}

void MetafileConversionTest::emfDrawnByOtherReaders_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("emf2svg") << QStringLiteral("emf2svg-conv");
    QTest::newRow("office") << QStringLiteral("soffice");
}

void MetafileConversionTest::emfDrawnByOtherReaders()
{
    QFETCH(QString, reader);
    if (!have(reader))
        QSKIP("the reader is not installed");
    // The office suite reads drawings only with its drawing program.
    if (reader == QLatin1String("soffice") && !QFile::exists(QStringLiteral("/usr/lib/libreoffice/program/libsdlo.so")))
        QSKIP("LibreOffice Draw is not installed");
    const QPicture picture = scene();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.emf"));
    QVERIFY(writeFile(path, pictureToMetafile(picture)));
    QImage drawn;
    if (reader == QLatin1String("emf2svg-conv")) {
        const QString svg = dir.filePath(QStringLiteral("scene.svg"));
        toolOutput(reader, {QStringLiteral("-i"), path, QStringLiteral("-o"), svg});
        drawn = rasterSvg(svg);
    } else {
        toolOutput(reader, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                            QStringLiteral("--outdir"), dir.path(), path});
        const QImage page(dir.filePath(QStringLiteral("scene.png")));
        if (!page.isNull()) {
            drawn = whiteImage(page.size());
            QPainter p(&drawn);
            p.drawImage(0, 0, page);
        }
    }
    QVERIFY2(!drawn.isNull(), "the reader drew nothing");
    const QImage ours = reference(picture);
    const QImage placed = alignedTo(drawn, ours);
    QVERIFY2(!placed.isNull(), "the reader drew nothing");
    const double match = overlapWithin1(placed, ours);
    QVERIFY2(match > 0.85, qPrintable(QString::number(match)));
    // The clip holds: the large fill shows only inside its square.
    QVERIFY(darkPixels(placed, QRect(105, 25, 20, 20)) > 350);
    QVERIFY(darkPixels(placed, QRect(134, 22, 10, 26)) < 10);
}

void MetafileConversionTest::wmfHeaderAndCarriedEmf()
{
    const QPicture picture = scene();
    const QByteArray emf = pictureToMetafile(picture);
    const QByteArray wmf = pictureToWindowsMetafile(picture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.wmf"));
    const QString carried = dir.filePath(QStringLiteral("carried.emf"));
    QVERIFY(writeFile(path, wmf));
    const QJsonObject w = walk({QStringLiteral("wmf"), path, carried});
    QVERIFY2(!w.isEmpty(), "the walker did not run");
    QCOMPARE(w.value("type").toInt(), 1);
    QCOMPARE(w.value("headerWords").toInt(), 9);
    QCOMPARE(w.value("version").toInt(), 0x0300);
    QCOMPARE(w.value("sizeWords").toInt(), wmf.size() / 2);
    QCOMPARE(w.value("walkedWords").toInt(), wmf.size() / 2);
    QCOMPARE(w.value("maxRecord").toInt(), w.value("largestRecord").toInt());
    QCOMPARE(w.value("lastFunction").toInt(), 0);
    QCOMPARE(w.value("mapMode").toInt(), 8);
    QCOMPARE(w.value("windowOrg").toVariant().toList(), (QVariantList{0, 0}));
    QCOMPARE(w.value("windowExt").toVariant().toList(), (QVariantList{400, 267}));
    QVERIFY(w.value("commentsWellFormed").toBool());
    QCOMPARE(w.value("emfSize").toInt(), emf.size());
    QCOMPARE(w.value("lastRemaining").toInt(), 0);
    QFile file(carried);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == emf);
}

void MetafileConversionTest::wmfDrawnByLibwmf()
{
    // libwmf's own raster (its SVG writer neither clips nor keeps brushes
    // apart), of the file form, whose placeable header gives the size.
    if (!have(QStringLiteral("wmf2gd")))
        QSKIP("wmf2gd (libwmf-bin) is not installed");
    const QPicture picture = scene();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scene.wmf"));
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    QVERIFY(writeFile(path, pictureToWindowsMetafileFile(picture)));
    const QJsonObject w = walk({QStringLiteral("wmf"), path});
    QCOMPARE(w.value("placeableBox").toVariant().toList(), (QVariantList{0, 0, 400, 267}));
    QCOMPARE(w.value("placeableInch").toInt(), 96);
    QVERIFY(w.value("placeableChecksumOk").toBool());
    toolOutput(QStringLiteral("wmf2gd"), libwmfFonts(dir) + QStringList{QStringLiteral("-t"), QStringLiteral("png"),
                                          QStringLiteral("--maxwidth=600"), QStringLiteral("--maxheight=400"),
                                          QStringLiteral("--maxpect"), QStringLiteral("-o"), png, path});
    const QImage ours = reference(picture);
    const QImage placed = alignedTo(QImage(png).convertToFormat(QImage::Format_RGB32), ours);
    QVERIFY2(!placed.isNull(), "wmf2gd drew nothing");
    const double match = overlapWithin1(placed, ours);
    // libwmf draws text in fonts of its own, wider than ours.
    QVERIFY2(match > 0.75, qPrintable(QString::number(match)));
    QVERIFY(darkPixels(placed, QRect(105, 25, 20, 20)) > 350);
    QVERIFY(darkPixels(placed, QRect(134, 22, 10, 26)) < 10);
}

void MetafileConversionTest::wideWmfIsScaledIntoRange()
{
    // 30,000 points wide: 40,000 device pixels, more than 16 bits hold. A
    // block at the far right must land there, not wrap to the left.
    const QRect bounds(0, 0, 30000, 60);
    QPicture picture;
    QPainter p(&picture);
    p.fillRect(QRect(0, 10, 300, 40), Qt::black);
    p.fillRect(QRect(29000, 10, 900, 40), Qt::black);
    p.end();
    picture.setBoundingRect(bounds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.wmf"));
    QVERIFY(writeFile(path, pictureToWindowsMetafileFile(picture)));
    const QJsonObject w = walk({QStringLiteral("wmf"), path});
    QCOMPARE(w.value("windowExt").toVariant().toList(), (QVariantList{20000, 40}));
    QCOMPARE(w.value("placeableInch").toInt(), 48);
    if (!have(QStringLiteral("wmf2gd")))
        QSKIP("wmf2gd (libwmf-bin) is not installed");
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    toolOutput(QStringLiteral("wmf2gd"), libwmfFonts(dir) + QStringList{QStringLiteral("-t"), QStringLiteral("png"),
                                          QStringLiteral("--maxwidth=3000"), QStringLiteral("--maxheight=600"),
                                          QStringLiteral("--maxpect"), QStringLiteral("-o"), png, path});
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!drawn.isNull());
    // libwmf draws the extent of the drawing, from the left block's start
    // to the right one's end (29,900 points): the right block starts at
    // 29,000 / 29,900 of that, past a gap, whatever size it is drawn at.
    const QRect ink = inkBox(drawn);
    QVERIFY(!ink.isEmpty());
    const int row = ink.center().y();
    int start = ink.center().x();
    QVERIFY(qGray(drawn.pixel(start, row)) > 200);
    while (start <= ink.right() && qGray(drawn.pixel(start, row)) > 200)
        ++start;
    const double at = double(start - ink.left()) / ink.width();
    QVERIFY2(qAbs(at - 29000.0 / 29900) < 0.01, qPrintable(QString::number(at)));
}

ZP_CORE_TEST_MAIN(MetafileConversionTest)
#include "tst_MetafileConversion.moc"
