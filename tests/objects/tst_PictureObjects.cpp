#include "ShapeTestHost.h"

#include "core/ZPException.h"
#include "objects/ImageObject.h"
#include "objects/LegacyPictureRenderer.h"
#include "objects/MacPictObject.h"
#include "objects/PictureObject.h"
#include "objects/PlotObject.h"
#include "support/Fixtures.h"
#include "support/ImagePixels.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

QRectF plotRect(const QRectF &page)
{
    return ShapeTestHost().mapPageToPlotRect(page);
}

// A black outline of width 0 (a point) and no fill.
ObjectAttributes outlined(int fill = 0)
{
    ObjectAttributes a;
    a.fillPattern = qint16(fill);
    a.penPattern = 1;
    a.lineWidth = 0;
    a.lineStyle = 0;
    a.foreColor = 7;
    a.backColor = 0;
    return a;
}

ObjectAttributes bare()
{
    ObjectAttributes a = outlined();
    a.penPattern = 0;
    return a;
}

QImage drawn(AbstractPObject &o, double dpi, int outputMode, const QSize &size = QSize())
{
    ShapeTestHost host;
    host.dpi = dpi;
    QImage image = whiteImage(size.isValid() ? size : host.devicePage().size().toSize());
    QPainter p(&image);
    o.draw(p, host, dpi, dpi / 72, host.devicePage(), 0, false, outputMode, false);
    return image;
}

QPicture svgPicture()
{
    QSvgRenderer renderer(fixturePath(QStringLiteral("objects"), QStringLiteral("picture.svg")));
    QPicture picture;
    QPainter p(&picture);
    renderer.render(&p);
    p.end();
    return picture;
}

// Two colours side by side: red on the left half, blue on the right.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, width / 2, height), Qt::red);
    return image;
}

QByteArray objectBytes(const AbstractPObject &o)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    o.write(out, 0);
    return bytes;
}

// The legacy renderer of these tests: it remembers what it was asked, and
// paints the target black; bytes starting with "throw" make it throw.
struct RendererCall
{
    QByteArray bytes;
    QRectF target;
    double scale = 0;
};
QVector<RendererCall> g_rendererCalls;

void recordingRenderer(QPainter &painter, const QByteArray &bytes, const QRectF &target, double scale)
{
    g_rendererCalls.append({bytes, target, scale});
    if (bytes.startsWith("throw"))
        throw std::runtime_error("damaged picture");
    painter.fillRect(target.adjusted(2, 2, -2, -2), Qt::black);
}

class RendererInstalled
{
public:
    RendererInstalled()
    {
        g_rendererCalls.clear();
        setLegacyPictureRenderer(&recordingRenderer);
    }
    ~RendererInstalled() { setLegacyPictureRenderer(nullptr); }
};

bool nearlySame(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

// The device rectangle (10, 10, 100, 100) at 72 dpi.
const QRectF kBox(10, 10, 100, 100);

} // namespace

class PictureObjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureShowsItsSourceRectangle();
    void imageIsStretchedAndBoundsKeepTheRatio();
    void printingTransformUsesDeviceAndScreenDpi_data();
    void printingTransformUsesDeviceAndScreenDpi();
    void printedPictureMatchesTheScreen();
    void contentWithoutSizeDrawsFillAndOutlineOnly_data();
    void contentWithoutSizeDrawsFillAndOutlineOnly();
    void legacyPicturesDrawThroughTheOneRenderer();
    void recordsKeepRectangleContentKindAndAttributes();
    void hostileRecordsThrowAndKeepTheObject_data();
    void hostileRecordsThrowAndKeepTheObject();
    void damagedContentReadsButDrawsNothing();
};

// The SVG read into a QPicture by Qt and shown with the source rectangle
// (10, 10, 100, 50) at 144 dpi, against librsvg's rendering of the same
// drawing with that viewBox; the same object placed inside a larger page
// inks nothing outside its rectangle.
void PictureObjectsTest::pictureShowsItsSourceRectangle()
{
    const QImage reference(fixturePath(QStringLiteral("objects"), QStringLiteral("picture_crop.png")));
    QVERIFY(!reference.isNull());
    PictureObject o(plotRect(QRectF(0, 0, 200, 100)), svgPicture(), QRectF(10, 10, 100, 50), bare());
    QVERIFY(o.isPlayable());
    const QImage ours = drawn(o, 144, AbstractPObject::Widget, reference.size());
    QVERIFY(darkPixels(ours) > 2000);
    const double near = overlapWithin1(ours, reference);
    const double exact = overlap(ours, reference);
    QVERIFY2(near >= 0.97 && exact >= 0.85, qPrintable(QStringLiteral("within a pixel %1, exact %2").arg(near).arg(exact)));

    // Device rectangle (100, 100, 200, 100) of a 400 x 300 page.
    o.rect = plotRect(QRectF(50, 50, 100, 50));
    const QImage placed = drawn(o, 144, AbstractPObject::Widget);
    const QRect inside(100, 100, 200, 100);
    QCOMPARE(darkPixels(placed) - darkPixels(placed, inside), 0);
    QVERIFY(darkPixels(placed, inside) > 500);
}

void PictureObjectsTest::imageIsStretchedAndBoundsKeepTheRatio()
{
    // 200 x 100 pixels into 100 x 100: squeezed to half its width.
    ImageObject image(plotRect(kBox), halves(200, 100), bare());
    const QImage out = drawn(image, 72, AbstractPObject::Widget);
    for (int y : {12, 60, 108}) {
        QCOMPARE(out.pixelColor(11, y), QColor(Qt::red));
        QCOMPARE(out.pixelColor(59, y), QColor(Qt::red));
        QCOMPARE(out.pixelColor(60, y), QColor(Qt::blue));
        QCOMPARE(out.pixelColor(109, y), QColor(Qt::blue));
    }
    QCOMPARE(out.pixelColor(110, 60), QColor(Qt::white));
    ShapeTestHost host;
    QCOMPARE(image.bounds(host, AbstractPObject::Bare), kBox);
    QCOMPARE(image.bounds(host, AbstractPObject::KeepsAspect), QRectF(10, 10, 100, 50));
    image.image = halves(100, 200);
    QCOMPARE(image.bounds(host, AbstractPObject::KeepsAspect), QRectF(10, 10, 50, 100));
    image.image = QImage();
    QCOMPARE(image.bounds(host, AbstractPObject::KeepsAspect), kBox);

    // The source rectangle and the picture frame rounded to whole units.
    struct Case { QRectF content; QRectF bounds; };
    const Case cases[] = {
        {QRectF(10, 10, 100, 50), QRectF(10, 10, 100, 50)},
        {QRectF(0, 0, 10.4, 4.6), QRectF(10, 10, 100, 50)},     // 10 x 5
        {QRectF(0, 0, 72, 144), QRectF(10, 10, 50, 100)},
        {QRectF(0, 0, 50, 0.4), kBox},                         // no height: 1
        {QRectF(0, 0, qQNaN(), 10), kBox},
        {QRectF(0, 0, 1e300, 10), kBox},
    };
    for (const Case &c : cases) {
        const PictureObject picture(plotRect(kBox), QPicture(), c.content, bare());
        const MacPictObject pict(plotRect(kBox), QByteArray("x"), c.content, bare());
        QCOMPARE(picture.bounds(host, AbstractPObject::KeepsAspect), c.bounds);
        QCOMPARE(pict.bounds(host, AbstractPObject::KeepsAspect), c.bounds);
    }
}

void PictureObjectsTest::printingTransformUsesDeviceAndScreenDpi_data()
{
    QTest::addColumn<QPointF>("device");
    QTest::addColumn<QPointF>("screen");
    QTest::newRow("printer 300, screen 96") << QPointF(300, 300) << QPointF(96, 96);
    QTest::newRow("printer 600 x 300, screen 144 x 120") << QPointF(600, 300) << QPointF(144, 120);
    QTest::newRow("printer 72, screen 100") << QPointF(72, 72) << QPointF(100, 100);
}

// Printing maps the source onto the device rectangle by the device's and
// the screen's dots per inch, never the resolution argument: with the
// picture's own scaling by device / screen inside it, a printed picture
// lands where the screen's mapping puts it. The screen's resolution comes
// through the seam.
void PictureObjectsTest::printingTransformUsesDeviceAndScreenDpi()
{
    QFETCH(QPointF, device);
    QFETCH(QPointF, screen);
    PictureObject::setScreenDpiSource([screen] { return screen; });
    QCOMPARE(PictureObject::screenDpi(), screen);
    const QRectF d(30, 40, 600, 300);
    const QRectF s(10, 10, 100, 50);
    const QTransform print = PictureObject::pictureTransform(d, s, AbstractPObject::Print, device, PictureObject::screenDpi());
    const QTransform plain = PictureObject::pictureTransform(d, s, AbstractPObject::Widget, device, screen);
    // Worked by hand: x' = 30 + 6 (x - 10), y' = 40 + 6 (y - 10) on screen.
    QVERIFY(nearlySame(plain.map(QPointF(10, 10)), QPointF(30, 40)));
    QVERIFY(nearlySame(plain.map(QPointF(110, 60)), QPointF(630, 340)));
    QVERIFY(nearlySame(PictureObject::pictureTransform(d, s, AbstractPObject::Copy, device, screen).map(QPointF(60, 35)),
                       QPointF(330, 190)));
    // m11 = R.width / S.width / (dx / 72) x (screen x / 72).
    QCOMPARE(print.m11(), 600.0 / 100 / (device.x() / 72) * (screen.x() / 72));
    QCOMPARE(print.m22(), 300.0 / 50 / (device.y() / 72) * (screen.y() / 72));
    for (const QPointF &p : {QPointF(10, 10), QPointF(110, 60), QPointF(37.5, 12.25)}) {
        const QPointF scaledByPicture(p.x() * device.x() / screen.x(), p.y() * device.y() / screen.y());
        QVERIFY2(nearlySame(print.map(scaledByPicture), plain.map(p)), qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
    }
    PictureObject::setScreenDpiSource(nullptr);
    QVERIFY(PictureObject::screenDpi() != screen || screen == QPointF(96, 96));
}

// The picture printed to PDF at 300 dpi and rasterised by pdftoppm against
// the screen's drawing at 300 dpi.
void PictureObjectsTest::printedPictureMatchesTheScreen()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    PictureObject o(plotRect(QRectF(20, 20, 150, 75)), svgPicture(), QRectF(10, 10, 100, 50), outlined());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("picture.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QSizeF(200, 150), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter p(&writer);
        ShapeTestHost host;
        host.dpi = 300;
        o.draw(p, host, 300, 4.0 / 3, host.devicePage(), 0, false, AbstractPObject::Print, false);
    }
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"), QStringLiteral("no"),
                  QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-singlefile"), pdf,
                  dir.filePath(QStringLiteral("picture"))});
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QImage printed(dir.filePath(QStringLiteral("picture.png")));
    QVERIFY(!printed.isNull());
    const QImage shown = drawn(o, 300, AbstractPObject::Widget, printed.size());
    QVERIFY(darkPixels(shown) > 5000);
    const double near = overlapWithin1(shown, printed);
    const double exact = overlap(shown, printed);
    QVERIFY2(near >= 0.97 && exact >= 0.85, qPrintable(QStringLiteral("within a pixel %1, exact %2").arg(near).arg(exact)));
}

void PictureObjectsTest::contentWithoutSizeDrawsFillAndOutlineOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRectF>("content");
    QTest::newRow("null image") << "image" << QRectF();
    QTest::newRow("source of no width") << "picture" << QRectF(10, 10, 0, 50);
    QTest::newRow("source of no height") << "picture" << QRectF(10, 10, 100, 0);
    QTest::newRow("source of NaN width") << "picture" << QRectF(10, 10, qQNaN(), 50);
    QTest::newRow("source of infinite height") << "picture" << QRectF(10, 10, 100, qInf());
    QTest::newRow("source of 1e-300 width") << "picture" << QRectF(10, 10, 1e-300, 50);
    QTest::newRow("legacy frame of no width") << "pict" << QRectF(0, 0, 0, 72);
    QTest::newRow("legacy frame of NaN height") << "pict" << QRectF(0, 0, 72, qQNaN());
    QTest::newRow("legacy picture without a renderer") << "pict, no renderer" << QRectF(0, 0, 72, 72);
}

// Outlined, not filled: the outline is there and the inside stays white;
// filled black: the fill is there.
void PictureObjectsTest::contentWithoutSizeDrawsFillAndOutlineOnly()
{
    QFETCH(QString, kind);
    QFETCH(QRectF, content);
    std::unique_ptr<RendererInstalled> renderer;
    if (kind == QLatin1String("pict"))
        renderer = std::make_unique<RendererInstalled>();
    for (int fill : {0, 1}) {
        std::unique_ptr<AbstractPObject> o;
        if (kind == QLatin1String("image"))
            o = std::make_unique<ImageObject>(plotRect(kBox), QImage(), outlined(fill));
        else if (kind == QLatin1String("picture"))
            o = std::make_unique<PictureObject>(plotRect(kBox), svgPicture(), content, outlined(fill));
        else
            o = std::make_unique<MacPictObject>(plotRect(kBox), QByteArray("bytes"), content, outlined(fill));
        const QImage out = drawn(*o, 72, AbstractPObject::Widget);
        const QRect inner(12, 12, 96, 96);
        QCOMPARE(darkPixels(out, inner), fill ? inner.width() * inner.height() : 0);
        QVERIFY(darkPixels(out, QRect(10, 9, 100, 3)) >= 99);
        QVERIFY(darkPixels(out, QRect(9, 10, 3, 100)) >= 99);
    }
    if (renderer)
        QVERIFY(g_rendererCalls.isEmpty());
}

void PictureObjectsTest::legacyPicturesDrawThroughTheOneRenderer()
{
    const RendererInstalled installed;
    MacPictObject pict(plotRect(kBox), QByteArray("\x00\x11\x02\xff", 4), QRectF(0, 0, 72, 72), outlined());
    ShapeTestHost host;
    host.dpi = 144;
    QImage image = whiteImage(host.devicePage().size().toSize());
    QPainter p(&image);
    pict.draw(p, host, 144, 2, host.devicePage(), 0, false, AbstractPObject::Widget, false);
    pict.draw(p, host, 144, 2, host.devicePage(), 0, false, AbstractPObject::Copy, false);
    pict.draw(p, host, 144, 2, host.devicePage(), 0, false, AbstractPObject::Print, false);
    QCOMPARE(g_rendererCalls.size(), 3);
    for (const RendererCall &c : qAsConst(g_rendererCalls)) {
        QCOMPARE(c.bytes, pict.pictBytes);
        QCOMPARE(c.target, QRectF(20, 20, 200, 200));
    }
    QCOMPARE(g_rendererCalls.at(0).scale, 1.0);
    QCOMPARE(g_rendererCalls.at(1).scale, 1.0);
    QCOMPARE(g_rendererCalls.at(2).scale, 0.5);
    QVERIFY(darkPixels(image, QRect(30, 30, 180, 180)) == 180 * 180);

    // A renderer that gives up by throwing ends the picture, not the page:
    // the outline is still drawn.
    g_rendererCalls.clear();
    MacPictObject damaged(plotRect(kBox), QByteArray("throw me"), QRectF(0, 0, 72, 72), outlined());
    const QImage out = drawn(damaged, 72, AbstractPObject::Widget);
    QCOMPARE(g_rendererCalls.size(), 1);
    QVERIFY(darkPixels(out, QRect(10, 9, 100, 3)) >= 99);
    QCOMPARE(darkPixels(out, QRect(12, 12, 96, 96)), 0);
}

void PictureObjectsTest::recordsKeepRectangleContentKindAndAttributes()
{
    ObjectAttributes a;
    for (int n = 1; n <= 6; ++n)
        a.setByIndex(n, n + 1);
    QVector<AbstractPObject *> all;
    all << new ImageObject(QRectF(1.5, 2, 300, 400), halves(6, 3), a);
    all << new PictureObject(QRectF(3, 4, 500, 600), svgPicture(), QRectF(10, 10, 100, 50), a);
    all << new MacPictObject(QRectF(5, 6, 700, 800), QByteArray("\x00\x11\x02\xff pict", 9), QRectF(0, 0, 144, 72), a);
    for (AbstractPObject *o : qAsConst(all)) {
        const std::unique_ptr<AbstractPObject> owned(o);
        const QByteArray bytes = objectBytes(*o);
        std::unique_ptr<AbstractPObject> back(PlotObject::makeObject(o->kind));
        QDataStream in(bytes);
        back->read(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(back->kind, o->kind);
        QCOMPARE(back->attributes, a);
        QCOMPARE(static_cast<RectPObject *>(back.get())->rect, static_cast<RectPObject *>(o)->rect);
        QCOMPARE(objectBytes(*back), bytes);
        if (auto *image = dynamic_cast<ImageObject *>(back.get()))
            QCOMPARE(image->image.convertToFormat(QImage::Format_RGB32), halves(6, 3));
        if (auto *picture = dynamic_cast<PictureObject *>(back.get())) {
            QCOMPARE(picture->sourceRect(), QRectF(10, 10, 100, 50));
            QVERIFY(picture->isPlayable());
            QCOMPARE(QByteArray(picture->picture().data(), int(picture->picture().size())),
                     QByteArray(svgPicture().data(), int(svgPicture().size())));
        }
        if (auto *pict = dynamic_cast<MacPictObject *>(back.get())) {
            QCOMPARE(pict->pictBytes, QByteArray("\x00\x11\x02\xff pict", 9));
            QCOMPARE(pict->pictureFrame, QRectF(0, 0, 144, 72));
        }
        // A clone is the same object.
        const std::unique_ptr<AbstractPObject> copy(o->clone());
        QCOMPARE(objectBytes(*copy), bytes);
    }
}

void PictureObjectsTest::hostileRecordsThrowAndKeepTheObject_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    // Tag and version (6 bytes), the rectangle (32), then for pictures the
    // source rectangle or frame (32) and the length.
    const auto withLength = [](const AbstractPObject &o, quint32 length) {
        QByteArray b = objectBytes(o);
        const char word[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
        b.replace(6 + 32 + 32, 4, QByteArray(word, 4));
        return b;
    };
    const PictureObject picture(QRectF(0, 0, 10, 10), svgPicture(), QRectF(0, 0, 200, 100), ObjectAttributes());
    const MacPictObject pict(QRectF(0, 0, 10, 10), QByteArray(64, 'p'), QRectF(0, 0, 72, 72), ObjectAttributes());
    for (quint32 length : {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFEu, (1u << 28) + 1}) {
        QTest::newRow(qPrintable(QStringLiteral("picture of %1 bytes").arg(length))) << 17 << withLength(picture, length);
        QTest::newRow(qPrintable(QStringLiteral("legacy picture of %1 bytes").arg(length))) << 9 << withLength(pict, length);
    }
    const QByteArray p = objectBytes(picture);
    QTest::newRow("picture one byte longer than the record") << 17 << withLength(picture, quint32(p.size() - 6 - 64 - 4 + 1));
    // The image's PNG header chunk begins after the rectangle and the null
    // marker: its size at 8 (signature) + 8 (length and type).
    const ImageObject image(QRectF(0, 0, 10, 10), halves(6, 3), ObjectAttributes());
    const QByteArray good = objectBytes(image);
    const int ihdr = 6 + 32 + 4 + 16;
    const auto sized = [&](quint32 w, quint32 h) {
        QByteArray b = good;
        const char word[8] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w), char(h >> 24), char(h >> 16), char(h >> 8), char(h)};
        b.replace(ihdr, 8, QByteArray(word, 8));
        return b;
    };
    QTest::newRow("image of 2^31 - 1 x 2^31 - 1 pixels") << 16 << sized(0x7FFFFFFF, 0x7FFFFFFF);
    QTest::newRow("image of 65536 x 65536 pixels") << 16 << sized(65536, 65536);
    QTest::newRow("image of 0 x 3 pixels") << 16 << sized(0, 3);
    QByteArray flipped = good;
    flipped[good.size() - 40] = char(flipped[good.size() - 40] ^ 0x04);
    QTest::newRow("image with a flipped bit") << 16 << flipped;
}

void PictureObjectsTest::hostileRecordsThrowAndKeepTheObject()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    std::unique_ptr<AbstractPObject> target(PlotObject::makeObject(kind));
    const QByteArray before = objectBytes(*target);
    QDataStream in(bytes);
    QVERIFY_EXCEPTION_THROWN(target->read(in), ZPException);
    QCOMPARE(objectBytes(*target), before);
}

// Picture bytes cut inside, or with bits flipped, still read (the record's
// length is right) but are not played: the frame is drawn, the content is
// not, and nothing breaks. A record cut anywhere throws.
void PictureObjectsTest::damagedContentReadsButDrawsNothing()
{
    const QPicture good = svgPicture();
    const QByteArray bytes(good.data(), int(good.size()));
    for (const QByteArray &damaged : {QByteArray(bytes).replace(40, 1, "\x7f"), bytes.left(bytes.size() / 2),
                                      QByteArray(bytes).replace(5, 1, "\x01")}) {
        QPicture picture;
        picture.setData(damaged.constData(), uint(damaged.size()));
        const PictureObject o(plotRect(kBox), picture, QRectF(10, 10, 100, 50), outlined());
        PictureObject back;
        QDataStream in(objectBytes(o));
        back.read(in);
        QVERIFY(!back.isPlayable());
        const QImage out = drawn(back, 72, AbstractPObject::Widget);
        QCOMPARE(darkPixels(out, QRect(12, 12, 96, 96)), 0);
        QVERIFY(darkPixels(out, QRect(10, 9, 100, 3)) >= 99);
    }
    // A damaged rectangle draws nothing at all.
    PictureObject nan(QRectF(0, 0, qQNaN(), 10), good, QRectF(10, 10, 100, 50), outlined(1));
    QCOMPARE(darkPixels(drawn(nan, 72, AbstractPObject::Widget)), 0);
    QVERIFY(nan.bounds(ShapeTestHost(), AbstractPObject::KeepsAspect).isEmpty());

    for (AbstractPObject *o : {static_cast<AbstractPObject *>(new ImageObject(plotRect(kBox), halves(6, 3), outlined())),
                               static_cast<AbstractPObject *>(new PictureObject(plotRect(kBox), good, QRectF(0, 0, 1, 1), outlined())),
                               static_cast<AbstractPObject *>(new MacPictObject(plotRect(kBox), QByteArray(20, 'x'), QRectF(), outlined()))}) {
        const std::unique_ptr<AbstractPObject> owned(o);
        const QByteArray record = objectBytes(*o);
        for (int cut = 6; cut < record.size(); cut += std::max(1, record.size() / 97)) {
            std::unique_ptr<AbstractPObject> target(PlotObject::makeObject(o->kind));
            const QByteArray before = objectBytes(*target);
            QDataStream in(record.left(cut));
            QVERIFY_EXCEPTION_THROWN(target->read(in), ZPException);
            QCOMPARE(objectBytes(*target), before);
        }
    }
}

QTEST_MAIN(PictureObjectsTest)
#include "tst_PictureObjects.moc"
