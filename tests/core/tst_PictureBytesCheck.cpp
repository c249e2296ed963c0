#include "core/ImageStreamBounds.h"
#include "core/PictureBytesCheck.h"
#include "core/ZPException.h"
#include "support/CoreTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QtTest>

#include <functional>

namespace {

constexpr int kPictureVersion = QDataStream::Qt_5_13;

QByteArray bytesOf(const QPicture &picture)
{
    return QByteArray(picture.data(), int(picture.size()));
}

QByteArray recorded(const std::function<void(QPainter &)> &paint)
{
    QPicture picture;
    {
        QPainter p(&picture);
        paint(p);
    }
    return bytesOf(picture);
}

QImage smallImage()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 220));
    image.setPixelColor(1, 1, Qt::red);
    return image;
}

// An SVG with gradients, text, curves, a clip path, a pattern and an
// embedded raster image: Qt's own renderer records most of the commands.
QByteArray richSvg()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    smallImage().save(&buffer, "PNG");
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
               "width='120' height='80'>"
               "<defs><linearGradient id='l'><stop offset='0' stop-color='red'/><stop offset='1' "
               "stop-color='blue'/></linearGradient>"
               "<radialGradient id='r'><stop offset='0' stop-color='yellow'/><stop offset='1' "
               "stop-color='green' stop-opacity='0.5'/></radialGradient>"
               "<clipPath id='c'><circle cx='60' cy='40' r='30'/></clipPath></defs>"
               "<rect width='120' height='80' fill='url(#l)'/>"
               "<ellipse cx='30' cy='30' rx='20' ry='10' fill='url(#r)' stroke='black' "
               "stroke-dasharray='3 2'/>"
               "<g clip-path='url(#c)' transform='rotate(10 60 40)'><path d='M10 70 C 30 10 90 10 110 70 Z' "
               "fill='none' stroke='#336' stroke-width='3' stroke-linejoin='round'/></g>"
               "<polyline points='5,5 20,25 35,5' fill='none' stroke='purple'/>"
               "<text x='10' y='75' font-family='DejaVu Sans' font-size='12'>Hi &#181;</text>"
               "<image x='90' y='5' width='20' height='15' xlink:href='data:image/png;base64,")
        + png.toBase64() + QByteArray("'/></svg>");
}

QByteArray svgPicture()
{
    QSvgRenderer renderer(richSvg());
    return recorded([&](QPainter &p) { renderer.render(&p); });
}

// Brushes of every style, gradients of the three kinds and a texture.
QByteArray brushesPicture()
{
    const QImage image = smallImage();
    return recorded([&](QPainter &p) {
        for (int style = Qt::NoBrush; style <= Qt::DiagCrossPattern; ++style) {
            p.setBrush(QBrush(Qt::darkGreen, Qt::BrushStyle(style)));
            p.drawRect(QRectF(0, 0, 5, 5));
        }
        QLinearGradient linear(0, 0, 10, 10);
        linear.setStops({{0, Qt::red}, {0.5, Qt::white}, {1, Qt::blue}});
        linear.setSpread(QGradient::ReflectSpread);
        QRadialGradient radial(QPointF(5, 5), 4, QPointF(4, 4));
        radial.setColorAt(1, QColor::fromHsv(120, 200, 100));
        radial.setCoordinateMode(QGradient::ObjectBoundingMode);
        QConicalGradient conical(QPointF(5, 5), 30);
        conical.setColorAt(0.3, QColor::fromCmyk(10, 20, 30, 40));
        conical.setInterpolationMode(QGradient::ComponentInterpolation);
        for (const QBrush &b : {QBrush(linear), QBrush(radial), QBrush(conical), QBrush(QPixmap::fromImage(image))}) {
            QBrush transformed = b;
            transformed.setTransform(QTransform().rotate(30));
            p.setBrush(transformed);
            p.drawEllipse(QRectF(0, 0, 10, 10));
        }
    });
}

// A picture of its own commands, with the header and check sum QPicture
// writes.
QByteArray pictureOf(const QByteArray &commands, quint32 count, quint16 major = kPictureVersion)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.writeRawData("QPIC", 4);
    s << quint16(0) << major << quint16(0);
    s << quint8(30) << quint8(4) << qint32(0) << qint32(0) << qint32(10) << qint32(10) << count;
    s.writeRawData(commands.constData(), commands.size());
    const quint16 sum = qChecksum(b.constData() + 6, uint(b.size() - 6));
    b[4] = char(sum >> 8);
    b[5] = char(sum & 0xFF);
    return b;
}

QByteArray command(quint8 c, const QByteArray &parameters)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << c;
    if (parameters.size() < 255)
        s << quint8(parameters.size());
    else
        s << quint8(255) << qint32(parameters.size());
    s.writeRawData(parameters.constData(), parameters.size());
    return b;
}

// Parameters written as the picture's stream writes them.
template <typename... T>
QByteArray params(const T &...values)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setVersion(kPictureVersion);
    (void)(s << ... << values);
    return b;
}

QByteArray raw(std::initializer_list<quint32> words)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    for (quint32 w : words)
        s << w;
    return b;
}

QByteArray end()
{
    return command(31, QByteArray());
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The PNG with its header chunk claiming another size (its check sum left
// as it was: the size is refused before anything reads further).
QByteArray withDeclaredSize(QByteArray png, quint32 width, quint32 height)
{
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    return png;
}

void playInto(const QByteArray &bytes)
{
    QPicture picture;
    picture.setData(bytes.constData(), uint(bytes.size()));
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPicture(0, 0, picture);
}

QImage readImageFrom(const QByteArray &bytes, int version = QDataStream::Qt_5_12)
{
    QDataStream in(bytes);
    in.setVersion(version);
    return ImageStreamBounds::readImage(in);
}

} // namespace

class PictureBytesCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void picturesQtRecordsArePlayable_data();
    void picturesQtRecordsArePlayable();
    void damagedHeadersAndFlippedBitsAreRefused();
    void hostileCommandsAreRefused_data();
    void hostileCommandsAreRefused();
    void acceptedMutationsPlayWithoutHarm();
    void pngLengthAndDeclaredSizes();
    void imagesReadFromStreams();
    void hostileImagesInStreamsThrow_data();
    void hostileImagesInStreamsThrow();
};

void PictureBytesCheckTest::picturesQtRecordsArePlayable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage image = smallImage();
    QTest::newRow("empty picture") << recorded([](QPainter &) {});
    QTest::newRow("lines, rectangles, ellipses") << recorded([](QPainter &p) {
        p.drawLine(QPointF(0, 0), QPointF(10, 20));
        p.drawRect(QRectF(1, 2, 30, 40));
        p.drawEllipse(QRectF(5, 5, 20, 10));
        p.drawRoundedRect(QRectF(0, 0, 20, 20), 3, 3);
        p.drawPoint(QPointF(3, 3));
        p.drawPoints(QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(2, 2)}));
    });
    QTest::newRow("arcs, pies, chords") << recorded([](QPainter &p) {
        p.drawArc(QRectF(0, 0, 40, 30), 16 * 10, 16 * 90);
        p.drawPie(QRectF(0, 0, 40, 30), 0, 16 * 45);
        p.drawChord(QRectF(0, 0, 40, 30), 16 * 90, 16 * 120);
    });
    QTest::newRow("polylines and polygons") << recorded([](QPainter &p) {
        p.drawPolyline(QPolygonF({QPointF(0, 0), QPointF(5, 9), QPointF(9, 1)}));
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(5, 9), QPointF(9, 1)}), Qt::WindingFill);
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(5, 9), QPoint(9, 1)}));
        p.drawLines(QVector<QLineF>{QLineF(0, 0, 3, 3), QLineF(4, 4, 8, 1)});
    });
    QTest::newRow("paths and clip paths") << recorded([](QPainter &p) {
        QPainterPath path;
        path.moveTo(0, 0);
        path.cubicTo(10, 0, 10, 10, 0, 10);
        path.lineTo(5, 5);
        path.closeSubpath();
        path.addEllipse(QRectF(20, 20, 10, 5));
        p.setClipPath(path);
        p.drawPath(path);
        p.setClipRegion(QRegion(0, 0, 20, 20) + QRegion(30, 30, 5, 5), Qt::IntersectClip);
        p.setClipping(false);
    });
    QTest::newRow("pens of every kind") << recorded([](QPainter &p) {
        for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotDotLine, Qt::NoPen}) {
            p.setPen(QPen(QBrush(Qt::red), 2.5, style, Qt::RoundCap, Qt::BevelJoin));
            p.drawLine(0, 0, 9, 9);
        }
        QPen custom(Qt::blue);
        custom.setDashPattern({1, 2, 3, 4});
        custom.setDashOffset(1.5);
        custom.setCosmetic(true);
        custom.setJoinStyle(Qt::SvgMiterJoin);
        p.setPen(custom);
        p.drawLine(0, 0, 9, 9);
        QLinearGradient g(0, 0, 10, 0);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::green);
        p.setPen(QPen(QBrush(g), 4));
        p.drawLine(0, 5, 10, 5);
    });
    QTest::newRow("brushes of every kind") << brushesPicture();
    QTest::newRow("texts and fonts") << recorded([](QPainter &p) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(11.5);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        font.setCapitalization(QFont::SmallCaps);
        p.setFont(font);
        p.drawText(QPointF(5, 20), QStringLiteral("Text \u00b5"));
        font.setPixelSize(14);
        font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")});
        p.setFont(font);
        p.drawText(QRectF(0, 0, 80, 30), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("two words"));
    });
    QTest::newRow("images and pixmaps") << recorded([&](QPainter &p) {
        p.drawImage(QRectF(0, 0, 8, 6), image);
        p.drawImage(QPointF(10, 10), image, QRectF(1, 1, 2, 2));
        p.drawPixmap(QRectF(0, 0, 8, 6), QPixmap::fromImage(image), QRectF(0, 0, 4, 3));
        p.drawTiledPixmap(QRectF(0, 0, 20, 20), QPixmap::fromImage(image), QPointF(1, 1));
    });
    QTest::newRow("state: transforms, opacity, modes, hints") << recorded([](QPainter &p) {
        p.setTransform(QTransform().translate(3, 4).scale(2, 0.5).shear(0.1, 0));
        p.setOpacity(0.4);
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBackground(QColor(1, 2, 3, 4));
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBrushOrigin(QPointF(2, 3));
        p.setWindow(0, 0, 50, 50);
        p.setViewport(0, 0, 100, 100);
        p.drawRect(QRectF(1, 1, 5, 5));
    });
    QTest::newRow("an SVG rendered by Qt") << svgPicture();
}

// Whatever Qt records passes, so the walk reads each command as the
// player does: every command takes exactly the bytes its length says.
void PictureBytesCheckTest::picturesQtRecordsArePlayable()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(PictureBytesCheck::isPlayable(bytes));
}

void PictureBytesCheckTest::damagedHeadersAndFlippedBitsAreRefused()
{
    const QByteArray good = recorded([](QPainter &p) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(0, 0, 20, 10);
        p.drawText(QPointF(2, 12), QStringLiteral("x"));
    });
    QVERIFY(PictureBytesCheck::isPlayable(good));
    QVERIFY(!PictureBytesCheck::isPlayable(QByteArray()));
    QVERIFY(!PictureBytesCheck::isPlayable(QPicture()));
    QVERIFY(!PictureBytesCheck::isPlayable(nullptr, 12));
    // Every single flipped bit, in the header, the check sum or the
    // commands, is refused.
    for (int i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray bad = good;
            bad[i] = char(bad[i] ^ (1 << bit));
            QVERIFY2(!PictureBytesCheck::isPlayable(bad), qPrintable(QStringLiteral("byte %1 bit %2").arg(i).arg(bit)));
        }
    }
    // Cut anywhere.
    for (int n = 0; n < good.size(); ++n)
        QVERIFY(!PictureBytesCheck::isPlayable(good.left(n)));
    // Formats other than those of stream versions 17-19.
    QVERIFY(PictureBytesCheck::isPlayable(pictureOf(end(), 1, 17)));
    QVERIFY(!PictureBytesCheck::isPlayable(pictureOf(end(), 1, 16)));
    QVERIFY(!PictureBytesCheck::isPlayable(pictureOf(end(), 1, 20)));
}

void PictureBytesCheckTest::hostileCommandsAreRefused_data()
{
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<bool>("playable");
    const QByteArray polygon = params(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(5, 5)}));
    QTest::newRow("a plain polygon") << command(13, polygon + params(qint8(0))) + end() << true;
    QTest::newRow("polygon of 2^31 points") << command(13, raw({0x7FFFFFFFu}) + polygon.mid(4) + params(qint8(0)))
                                            << false;
    QTest::newRow("polygon count past its command")
        << command(13, raw({3}) + polygon.mid(4) + params(qint8(0))) << false;
    QTest::newRow("polygon at NaN") << command(12, params(QPolygonF(QVector<QPointF>{QPointF(qQNaN(), 0)}))) << false;
    QTest::newRow("polygon at 1e300") << command(12, params(QPolygonF(QVector<QPointF>{QPointF(1e300, 0)}))) << false;
    QTest::newRow("length longer than the parameters") << command(12, polygon + QByteArray(3, '\0')) << false;
    {
        QByteArray shortened = command(12, polygon);
        shortened[1] = char(polygon.size() - 8);
        QTest::newRow("length shorter than the parameters") << shortened << false;
    }
    QPainterPath curve;
    curve.moveTo(0, 0);
    curve.cubicTo(1, 1, 2, 2, 3, 3);
    const QByteArray path = params(curve);
    QTest::newRow("a plain path") << command(25, path) << true;
    QTest::newRow("path of 2^31 - 1 elements") << command(25, raw({0x7FFFFFFFu}) + path.mid(4)) << false;
    QTest::newRow("path cut after its curve element")
        << command(25, raw({2}) + path.mid(4, 40) + raw({0, 1})) << false;
    QTest::newRow("path starting with a line") << command(25, raw({1, 1}) + params(0.0, 0.0) + raw({0, 1})) << false;
    QTest::newRow("path element type 7") << command(25, raw({2, 0}) + params(0.0, 0.0) + raw({7}) + params(1.0, 1.0) + raw({0, 1}))
                                         << false;
    QTest::newRow("path fill rule 5") << command(25, raw({1, 0}) + params(0.0, 0.0) + raw({0, 5})) << false;
    QTest::newRow("cubic bezier of 3 points") << command(14, params(QPolygon({QPoint(0, 0), QPoint(1, 1), QPoint(2, 2)})))
                                              << false;
    QTest::newRow("nested picture") << command(30, raw({1})) + end() << false;
    QTest::newRow("points command the player skips") << command(22, raw({0})) << false;
    QTest::newRow("unknown command") << command(77, QByteArray()) << false;
    QTest::newRow("negative length") << QByteArray("\x0c\xff\xff\xff\xff\xf0", 6) + polygon << false;
    QTest::newRow("clip region of a million rectangles")
        << command(61, raw({8 + 16, 10, 1000000}) + raw({0, 0, 5, 5}) + params(qint8(1))) << false;
    QTest::newRow("clip region of ellipses") << command(61, raw({4 + 16, 2}) + raw({0, 0, 5, 5}) + params(qint8(1)))
                                             << false;
    QTest::newRow("clip operation 9") << command(61, params(QRegion(0, 0, 5, 5), qint8(9))) << false;
    QTest::newRow("composition mode 1000") << command(64, raw({1000})) << false;
    QTest::newRow("composition mode multiply") << command(64, raw({QPainter::CompositionMode_Multiply})) << true;
    QTest::newRow("brush style 200") << command(47, params(quint8(200), QColor(Qt::red), QTransform())) << false;
    QTest::newRow("gradient of 2^30 stops")
        << command(47, params(quint8(15), QColor(Qt::red), qint32(0), qint32(0), qint32(0), qint32(0)) + raw({1u << 30}))
        << false;
    QTest::newRow("colour model 9") << command(40, params(qint8(9), quint16(0), quint16(0), quint16(0), quint16(0), quint16(0)))
                                   << false;
    QPen dashed(Qt::red);
    dashed.setDashPattern({2, 3});
    const QByteArray pen = params(dashed);
    QTest::newRow("a plain dashed pen") << command(46, pen) << true;
    {
        // The dash count sits after style, cosmetic, width, brush and
        // miter limit.
        const QByteArray brush = params(dashed.brush());
        const int at = 2 + 1 + 8 + brush.size() + 8;
        QByteArray many = pen;
        many.replace(at, 4, raw({0x40000000u}));
        QTest::newRow("pen of 2^30 dashes") << command(46, many) << false;
        QByteArray style = pen;
        style[1] = char(0x0F);
        QTest::newRow("pen style 15") << command(46, style) << false;
    }
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        const QByteArray good = params(font);
        QTest::newRow("a plain font") << command(45, good) << true;
        // The point size follows the family and style name.
        const int at = 4 + 2 * font.family().size() + 4 + 2 * font.styleName().size();
        QByteArray nan = good;
        nan.replace(at, 8, params(qQNaN()));
        QTest::newRow("font of NaN points") << command(45, nan) << false;
        QByteArray other = good;
        other.replace(at, 8, params(36.0));
        QTest::newRow("font of 36 points in the same place") << command(45, other) << true;
        QByteArray huge = good;
        huge.replace(at, 8, params(1e9));
        QTest::newRow("font of 1e9 points") << command(45, huge) << false;
        QByteArray families = good;
        families.replace(families.size() - 4, 4, raw({0xFFFFFFF0u}));
        QTest::newRow("font of 2^32 families") << command(45, families) << false;
        const QByteArray item = params(QPointF(1, 1), QStringLiteral("x")) + good + raw({0});
        QTest::newRow("a plain text item") << command(21, item + params(1.0, 0.0)) << true;
        QTest::newRow("text item at scale 0") << command(21, item + params(0.0, 0.0)) << false;
        QTest::newRow("text item at scale 1e300") << command(21, item + params(1e300, 0.0)) << false;
    }
    QTest::newRow("text of odd length") << command(19, params(QPointF(1, 1)) + raw({3}) + QByteArray(3, 'a')) << false;
    QTest::newRow("window of 1e20") << command(52, params(QRectF(0, 0, 1e20, 10))) << false;
    QTest::newRow("infinite transform") << command(55, params(QTransform(qInf(), 0, 0, 1, 0, 0), qint8(0))) << false;
    QTest::newRow("background mode 4") << command(41, params(qint8(4))) << false;
    const QByteArray png = pngOf(smallImage());
    const QByteArray image = params(QRectF(0, 0, 4, 3), qint32(1));
    const QByteArray imageTail = params(QRectF(0, 0, 4, 3), quint32(0));
    QTest::newRow("a plain image") << command(18, image + png + imageTail) << true;
    QTest::newRow("image of 2^31 x 2^31 pixels")
        << command(18, image + withDeclaredSize(png, 0x7FFFFFFF, 0x7FFFFFFF) + imageTail) << false;
    QTest::newRow("image of 40000 x 40000 pixels")
        << command(18, image + withDeclaredSize(png, 40000, 40000) + imageTail) << false;
    QTest::newRow("image cut short") << command(18, image + png.left(png.size() - 20) + imageTail) << false;
    QTest::newRow("texture of 2^31 x 2 pixels")
        << command(47, params(quint8(Qt::TexturePattern), QColor(Qt::red), qint32(1)) + withDeclaredSize(png, 0x7FFFFFFF, 2)
                           + params(QTransform()))
        << false;
    QTest::newRow("saves balanced") << command(32, QByteArray()) + command(33, QByteArray()) << true;
    QTest::newRow("save without restore") << command(32, QByteArray()) << false;
    QTest::newRow("restore before save") << command(33, QByteArray()) + command(32, QByteArray()) << false;
    QByteArray deep;
    for (int i = 0; i < 65; ++i)
        deep += command(32, QByteArray());
    for (int i = 0; i < 65; ++i)
        deep += command(33, QByteArray());
    QTest::newRow("65 saves deep") << deep << false;
    QTest::newRow("end with parameters") << command(31, QByteArray(4, '\0')) << false;
}

void PictureBytesCheckTest::hostileCommandsAreRefused()
{
    QFETCH(QByteArray, commands);
    QFETCH(bool, playable);
    const QByteArray bytes = pictureOf(commands, 0xFFFFFFFFu);
    QCOMPARE(PictureBytesCheck::isPlayable(bytes), playable);
    if (playable)
        playInto(bytes);
}

namespace {

// The player's complaints about commands it does not know: a sign that it
// reads the bytes otherwise than the walk did.
int g_unknownCommands = 0;

void countUnknownCommands(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("Invalid command")))
        ++g_unknownCommands;
}

} // namespace

// Random damage with the check sum made good again: whatever the walk
// accepts, the player reads as the walk did (it meets no command it does
// not know) and plays without harm (the sanitizers watch).
void PictureBytesCheckTest::acceptedMutationsPlayWithoutHarm()
{
    g_unknownCommands = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countUnknownCommands);
    QRandomGenerator random(75);
    int accepted = 0;
    const QByteArray bases[] = {svgPicture(), brushesPicture()};
    for (int round = 0; round < 1500; ++round) {
        QByteArray bad = bases[round % 2];
        const int changes = 1 + random.bounded(3);
        for (int c = 0; c < changes; ++c) {
            const int at = 10 + random.bounded(bad.size() - 10);
            switch (random.bounded(3)) {
            case 0: bad[at] = char(random.bounded(256)); break;
            case 1: bad[at] = char(0xFF); break;
            default: bad.remove(at, 1 + random.bounded(8)); break;
            }
        }
        const quint16 sum = qChecksum(bad.constData() + 6, uint(bad.size() - 6));
        bad[4] = char(sum >> 8);
        bad[5] = char(sum & 0xFF);
        if (PictureBytesCheck::isPlayable(bad)) {
            ++accepted;
            playInto(bad);
        }
    }
    // Changes inside colours, coordinates and texts keep a picture
    // playable: the walk does not refuse everything.
    qInstallMessageHandler(previous);
    QCOMPARE(g_unknownCommands, 0);
    QVERIFY(accepted > 50);
}

void PictureBytesCheckTest::pngLengthAndDeclaredSizes()
{
    const QByteArray png = pngOf(smallImage());
    QCOMPARE(ImageStreamBounds::pngLength(png.constData(), png.size()), qint64(png.size()));
    // What follows the end chunk is not the PNG's.
    const QByteArray more = png + QByteArray("tail");
    QCOMPARE(ImageStreamBounds::pngLength(more.constData(), more.size()), qint64(png.size()));
    QCOMPARE(ImageStreamBounds::pngLength(png.constData(), png.size() - 1), qint64(-1));
    QCOMPARE(ImageStreamBounds::pngLength(png.constData() + 1, png.size() - 1), qint64(-1));
    struct Case { quint32 width, height; qint64 limit; bool fits; };
    const Case cases[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, ImageStreamBounds::kPixelByteLimit, false},
        {0x80000000u, 1, ImageStreamBounds::kPixelByteLimit, false},
        {0, 10, ImageStreamBounds::kPixelByteLimit, false},
        {16384, 16384, ImageStreamBounds::kPixelByteLimit, true},     // 2^30 bytes at 4 a pixel
        {16384, 16385, ImageStreamBounds::kPixelByteLimit, false},
        {100, 100, 40000, true},
        {100, 101, 40000, false},
    };
    for (const Case &c : cases) {
        const QByteArray declared = withDeclaredSize(png, c.width, c.height);
        QCOMPARE(ImageStreamBounds::pngLength(declared.constData(), declared.size(), c.limit) > 0, c.fits);
    }
    // A 16-bit PNG decodes to 8 bytes a pixel.
    QByteArray deep = withDeclaredSize(png, 16384, 16384);
    deep[24] = 16;
    QCOMPARE(ImageStreamBounds::pngLength(deep.constData(), deep.size()), qint64(-1));
}

void PictureBytesCheckTest::imagesReadFromStreams()
{
    const QImage image = smallImage();
    for (int version : {int(QDataStream::Qt_4_0), int(QDataStream::Qt_5_12), int(QDataStream::Qt_5_13), 3}) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(version);
            out << image;
            if (version >= 5)
                out << QImage();
            out << qint32(0x5A5A5A5A);
        }
        QDataStream in(bytes);
        in.setVersion(version);
        const QImage back = ImageStreamBounds::readImage(in);
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image);
        if (version >= 5)
            QVERIFY(ImageStreamBounds::readImage(in).isNull());
        qint32 marker = 0;
        in >> marker;
        QCOMPARE(marker, qint32(0x5A5A5A5A));
    }
}

void PictureBytesCheckTest::hostileImagesInStreamsThrow_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    const QByteArray png = pngOf(smallImage());
    const QByteArray marker = raw({1});
    QTest::newRow("2^31 x 2^31 pixels") << marker + withDeclaredSize(png, 0x7FFFFFFF, 0x7FFFFFFF) << 18;
    QTest::newRow("40000 x 40000 pixels") << marker + withDeclaredSize(png, 40000, 40000) << 18;
    QTest::newRow("a size the check sum denies") << marker + withDeclaredSize(png, 5, 3) << 18;
    QTest::newRow("cut") << marker + png.left(png.size() - 5) << 18;
    QTest::newRow("cut in the signature") << marker + png.left(5) << 18;
    QTest::newRow("marker alone") << marker << 18;
    QByteArray longChunk = png;
    longChunk.replace(33, 4, raw({0x7FFFFFF0u}));
    QTest::newRow("chunk longer than the stream") << marker + longChunk << 18;
    QByteArray flipped = png;
    flipped[png.size() - 20] = char(flipped[png.size() - 20] ^ 0x10);
    QTest::newRow("flipped bit in the pixels") << marker + flipped << 18;
    QTest::newRow("not a PNG") << marker + QByteArray("GIF89a.......................") << 18;
    QTest::newRow("version 1 BMP") << png << 1;
}

void PictureBytesCheckTest::hostileImagesInStreamsThrow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QVERIFY_EXCEPTION_THROWN(readImageFrom(bytes, version), ZPException);
}

ZP_CORE_TEST_MAIN(PictureBytesCheckTest)
#include "tst_PictureBytesCheck.moc"
