/*
 * Plays PICT pictures into images and compares pixels, the drawing state left at the end, and the
 * decoding helpers for packed rows and colour tables. Most tests go through render(), which paints
 * a fixture on white and can hand back the renderer, so that state() can be read after playing.
 * Colours are counted over areas chosen so that the expected number follows from the geometry. Two
 * tests take outside tools as the reference, and the last ones feed damaged and shortened
 * pictures, where playing has to come to an end without drawing astray.
 */
#include "core/MacColorTable.h"
#include "core/PictImageReader.h"
#include "core/PictPackBits.h"
#include "core/PictRenderer.h"
#include "core/PictStream.h"
#include "support/Fixtures.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// PICT files on disk start with 512 bytes that are not part of the picture. The "im_" fixtures and
// ppmtopict's output have them and are cut with mid(kFileHeader); the other fixtures start
// directly with the picture.
constexpr int kFileHeader = 512;

QByteArray picture(const QString &name)
{
    return fixtureBytes(QStringLiteral("core"), name);
}

// The picture played into a white image of the size given, the target
// the whole image unless given.
QImage render(const QByteArray &pict, const QSize &size, PictRenderer *keep = nullptr, QRectF target = QRectF())
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (target.isNull())
        target = QRectF(QPointF(0, 0), size);
    PictRenderer renderer(pict);
    {
        // The painter has its own scope so that it has finished with the image before the image is
        // converted.
        QPainter painter(&image);
        renderer.renderPict(painter, target, 1.0);
    }
    // Copied only after playing: state(), version() and the resolutions then describe what the
    // picture left behind.
    if (keep)
        *keep = renderer;
    return image.convertToFormat(QImage::Format_RGB32);
}

// Drops the alpha byte, so that the result compares directly with the six-digit constants below.
QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;

// Pixels of the area in the colour.
int count(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += at(image, x, y) == colour;
    return n;
}

// The output of a tool of Debian's packages (tools/deps installs them).
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        qWarning("%s is missing: tools/deps installs it", qPrintable(program));
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Where the two pictures differ, the first pixel.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (at(a, x, y) != at(b, x, y))
                return QStringLiteral("(%1, %2): %3 and %4")
                    .arg(x)
                    .arg(y)
                    .arg(at(a, x, y), 6, 16, QLatin1Char('0'))
                    .arg(at(b, x, y), 6, 16, QLatin1Char('0'));
    return QString();
}

} // namespace

class PictRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void statesAroundRendering();
    void headerRules_data();
    void headerRules();
    void mapping();
    void stateOpcodes();
    void fonts();
    void textLocations();
    void textPixels();
    void shapesAndVerbs();
    void lines();
    void clipStaysInTarget();
    void skipsAndComments();
    void packBits();
    void mapEdgeCases();
    void asImageMagickRendersThem_data();
    void asImageMagickRendersThem();
    void ppmtopictPictures_data();
    void ppmtopictPictures();
    void colourTableWithinItsRecord();
    void damagedPictures_data();
    void damagedPictures();
    void cutAtEveryOffset();
};

void PictRendererTest::construction()
{
    const QByteArray bytes = picture(QStringLiteral("op_scale.pict"));
    const PictRenderer r(bytes);
    QVERIFY(!r.isEmpty());
    QCOMPARE(r.bytes(), bytes);
    // The size comes back as its low 16 bits, so a picture of 65536 bytes or more is expected to
    // give less than its real length.
    QCOMPARE(int(r.pictureSize()), bytes.size() & 0xFFFF);
    // MacRect takes top, left, bottom, right: (0, 0, 50, 100) is 100 wide and 50 high, as the
    // QRectF below says.
    QCOMPARE(r.frame(), MacRect(0, 0, 50, 100));
    QCOMPARE(r.pictureFrame(), QRectF(0, 0, 100, 50));

    // Nine bytes are one short of the smallest header, a two-byte size and a frame of four
    // two-byte numbers. Such input counts as no picture at all, and rendering it returns true.
    for (const QByteArray &tooShort : {QByteArray(), QByteArray("\x00\x0a\x00\x00\x00\x00\x00\x00\x00", 9)}) {
        PictRenderer empty(tooShort);
        QVERIFY(empty.isEmpty());
        QCOMPARE(int(empty.pictureSize()), 0);
        QCOMPARE(empty.frame(), MacRect());
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        QVERIFY(empty.renderPict(painter, QRectF(0, 0, 10, 10), 1.0));
    }
    QVERIFY(PictRenderer().isEmpty());

    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    r.writePictBytes(out);
    QDataStream in(written);
    qint32 n = 0;
    in >> n;
    QCOMPARE(n, bytes.size());
    // Written as a four-byte length and then the bytes unchanged, hence mid(4).
    QCOMPARE(written.mid(4), bytes);
}

void PictRendererTest::statesAroundRendering()
{
    // The painter comes back as it was; the picture's own state starts
    // afresh at every rendering.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Each value set here differs from a fresh painter's, so that a missing restore cannot go
    // unnoticed.
    painter.translate(3, 4);
    painter.setPen(QPen(Qt::green, 5));
    painter.setBrush(Qt::yellow);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.setClipRect(QRect(0, 0, 150, 90));
    const QTransform transform = painter.worldTransform();
    const QRegion clip = painter.clipRegion();

    PictRenderer r(picture(QStringLiteral("op_font_again.pict")));
    // Played twice with the same renderer: the font names collected in the first round must not
    // add to those of the second, so the count is 1 both times.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!r.renderPict(painter, QRectF(0, 0, 100, 50), 1.0));
        QCOMPARE(painter.worldTransform(), transform);
        QCOMPARE(painter.pen(), QPen(Qt::green, 5));
        QCOMPARE(painter.brush(), QBrush(Qt::yellow));
        QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_Multiply);
        QCOMPARE(painter.clipRegion(), clip);
        QCOMPARE(r.state().fontNames.entries().size(), 1);
    }
    PictRenderer shapes(picture(QStringLiteral("op_shapes.pict")));
    shapes.renderPict(painter, QRectF(0, 0, 100, 50), 1.0);
    // state() shows where the picture ended, here with a blue background. The next picture leaves
    // the values listed below alone, so they are the ones each rendering starts from.
    QCOMPARE(shapes.state().background, QColor(Qt::blue));
    PictRenderer plain(picture(QStringLiteral("op_txmode_3.pict")));
    plain.renderPict(painter, QRectF(0, 0, 100, 50), 1.0);
    const PictDrawingState &s = plain.state();
    QCOMPARE(s.foreground, QColor(Qt::black));
    QCOMPARE(s.background, QColor(Qt::white));
    QCOMPARE(s.pen.widthF(), 1.0);
    QCOMPARE(s.pen.capStyle(), Qt::FlatCap);
    QCOMPARE(s.pen.joinStyle(), Qt::MiterJoin);
    QCOMPARE(s.penPattern, QBrush(Qt::black));
    QCOMPARE(s.fill, QBrush(Qt::black));
    QCOMPARE(s.backgroundBrush, QBrush(Qt::white));
    QCOMPARE(s.penMode, QPainter::CompositionMode_SourceOver);
    QCOMPARE(s.textScale, 1.0);
    QCOMPARE(s.textLocation, QPointF());
    QCOMPARE(s.penLocation, QPointF());
    QCOMPARE(int(s.lastTextWidth), 0);
    QVERIFY(!s.highlightNext);
    QVERIFY(s.lastRect.isNull());
}

// The red area tells which rectangle was mapped to the target. 20000 is all of 200 x 100; 5000 is
// a quarter, the result when the header's rectangle is unusable and the frame, larger than what is
// painted, takes its place.
void PictRendererTest::headerRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("redPixels");   // of the 200 x 100 target
    QTest::newRow("version 1 ends at 0xFF") << "op_v1_end.pict" << 1 << 72.0 << 20000;
    QTest::newRow("version 2 ends at 0x00FF, -1 header maps the frame") << "op_v2_end.pict" << 2 << 72.0 << 20000;
    QTest::newRow("no end opcode") << "op_no_end.pict" << 2 << 72.0 << 20000;
    QTest::newRow("extended header: its rectangle") << "op_ext_header.pict" << 2 << 144.0 << 20000;
    QTest::newRow("extended header, zero resolution: the frame") << "op_ext_zero_res.pict" << 2 << 72.0 << 5000;
    QTest::newRow("extended header, empty rectangle: the frame") << "op_ext_empty_rect.pict" << 2 << 72.0 << 5000;
}

void PictRendererTest::headerRules()
{
    QFETCH(QString, file);
    QFETCH(int, version);
    QFETCH(double, resolution);
    QFETCH(int, redPixels);
    PictRenderer r;
    const QImage image = render(picture(file), QSize(200, 100), &r);
    QCOMPARE(r.version(), version);
    QCOMPARE(r.horizontalResolution(), resolution);
    QCOMPARE(r.verticalResolution(), resolution);
    QCOMPARE(count(image, image.rect(), kRed), redPixels);
    QCOMPARE(count(image, image.rect(), kBlue), 0);
}

void PictRendererTest::mapping()
{
    // A 100 x 50 frame into 200 x 200: x by 2, y by 4. The rectangle
    // (left 20, top 10, right 40, bottom 20) lands on (40, 40)-(80, 80).
    const QImage image = render(picture(QStringLiteral("op_scale.pict")), QSize(200, 200));
    // Counted over the whole image and again over the expected square: equal numbers mean that the
    // square is full and nothing red lies outside it. The same pair of counts is used further
    // down.
    QCOMPARE(count(image, image.rect(), kRed), 40 * 40);
    QCOMPARE(count(image, QRect(40, 40, 40, 40), kRed), 40 * 40);
    // A frame away from the origin: (left 200, top 100) is the target's corner.
    const QImage moved = render(picture(QStringLiteral("op_origin.pict")), QSize(100, 50));
    QCOMPARE(count(moved, QRect(0, 0, 50, 25), kBlue), 50 * 25);
    QCOMPARE(count(moved, moved.rect(), kBlue), 50 * 25);
    // Into a target inside a larger image, offset.
    const QImage offset = render(picture(QStringLiteral("op_scale.pict")), QSize(300, 300), nullptr,
                                 QRectF(50, 60, 100, 50));
    QCOMPARE(count(offset, QRect(70, 70, 20, 10), kRed), 200);
    QCOMPARE(count(offset, offset.rect(), kRed), 200);
}

void PictRendererTest::stateOpcodes()
{
    const auto stateOf = [](const char *file) {
        PictRenderer r;
        render(picture(QString::fromLatin1(file)), QSize(100, 50), &r);
        return r.state();
    };
    // Text size 12 becomes 9 points, a factor of 3/4. Size 1 would give 0.75 and is held at 1
    // point.
    QCOMPARE(stateOf("op_txsize_12.pict").font.pointSizeF(), 9.0);
    QCOMPARE(stateOf("op_txsize_1.pict").font.pointSizeF(), 1.0);
    QCOMPARE(stateOf("op_pnsize_1_2.pict").pen.width(), 1);
    QCOMPARE(stateOf("op_pnsize_3_4.pict").pen.width(), 3);
    // A foreground colour reaches further than its own field: pen, pen pattern and fill have to
    // follow it, or shapes drawn next would keep the old colour. The background brush follows the
    // background in the same way.
    const PictDrawingState red = stateOf("op_fg_205.pict");
    QCOMPARE(red.foreground, QColor(Qt::red));
    QCOMPARE(red.penPattern.color(), QColor(Qt::red));
    QCOMPARE(red.fill.color(), QColor(Qt::red));
    QCOMPARE(red.pen.color(), QColor(Qt::red));
    QCOMPARE(stateOf("op_fg_0.pict").foreground, QColor(Qt::black));
    QCOMPARE(stateOf("op_bk_0.pict").background, QColor(Qt::white));
    QCOMPARE(stateOf("op_bk_0.pict").backgroundBrush.color(), QColor(Qt::white));
    // Taken from the function itself, so the tests fix which modes share one result (2, 3 and 7)
    // and not which Qt mode that is.
    const QPainter::CompositionMode xorMode = PictRenderer::compositionMode(3);
    QCOMPARE(stateOf("op_txmode_3.pict").textMode, xorMode);
    QCOMPARE(stateOf("op_pnmode_7.pict").penMode, xorMode);
    QCOMPARE(stateOf("op_pnmode_8.pict").penMode, QPainter::CompositionMode_SourceOver);
    // An RGB pattern fills; the background stays.
    const PictDrawingState pattern = stateOf("op_fill_pix_pat_rgb.pict");
    QCOMPARE(pattern.fill, QBrush(QColor(0, 255, 0)));
    QCOMPARE(pattern.backgroundBrush, QBrush(Qt::white));
    const QImage green = render(picture(QStringLiteral("op_fill_pix_pat_rgb.pict")), QSize(100, 50));
    QCOMPARE(count(green, green.rect(), kGreen), 5000);

    // The mode table and the old-style colours.
    const QVector<QPair<int, QPainter::CompositionMode>> modes = {
        {0, QPainter::CompositionMode_SourceOver}, {1, QPainter::CompositionMode_Multiply}, {2, xorMode},
        {3, xorMode}, {7, xorMode}, {4, QPainter::CompositionMode_DestinationOver},
        {5, QPainter::CompositionMode_Screen}, {6, QPainter::CompositionMode_Difference},
        {8, QPainter::CompositionMode_SourceOver}, {-1, QPainter::CompositionMode_SourceOver}};
    for (const auto &m : modes)
        QCOMPARE(PictRenderer::compositionMode(m.first), m.second);
    QCOMPARE(PictRenderer::oldStyleColor(341, Qt::white), QColor(Qt::green));
    QCOMPARE(PictRenderer::oldStyleColor(273, Qt::white), QColor(Qt::cyan));
    QCOMPARE(PictRenderer::oldStyleColor(137, Qt::white), QColor(Qt::magenta));
    QCOMPARE(PictRenderer::oldStyleColor(69, Qt::white), QColor(Qt::yellow));
    // The second argument is the colour for an unknown number. For 30 it is black, so the white
    // result must come from the table; 1 is unknown and gives back the white passed in.
    QCOMPARE(PictRenderer::oldStyleColor(30, Qt::black), QColor(Qt::white));
    QCOMPARE(PictRenderer::oldStyleColor(1, Qt::white), QColor(Qt::white));
}

void PictRendererTest::fonts()
{
    // Asked from the font table and not spelled out, because the default family can differ between
    // machines.
    const QString defaultFamily = MacFontTable().defaultFamily();
    PictRenderer r;
    render(picture(QStringLiteral("op_font_name.pict")), QSize(100, 50), &r);
    QCOMPARE(r.state().font.family(), QStringLiteral("DejaVu Serif"));
    render(picture(QStringLiteral("op_font_unknown.pict")), QSize(100, 50), &r);
    QCOMPARE(r.state().font.family(), defaultFamily);
    render(picture(QStringLiteral("op_font_again.pict")), QSize(100, 50), &r);
    // The picture's font names end up as one entry, and a name that cannot be matched gives the
    // default family.
    QCOMPARE(r.state().fontNames.entries().size(), 1);
    QCOMPARE(r.state().font.family(), defaultFamily);
}

void PictRendererTest::textLocations()
{
    // DHDVText (0, 0) after a text wider than 20 units: the same place.
    PictRenderer r;
    render(picture(QStringLiteral("op_dhdv_text.pict")), QSize(100, 50), &r);
    QVERIFY(r.state().lastTextWidth > 0);
    QCOMPARE(r.state().textLocation, QPointF(10, 30));
    // DHText 80 after a narrower one moves by 80, DVText 12 down by 12.
    render(picture(QStringLiteral("op_dh_text.pict")), QSize(100, 50), &r);
    // From (10, 30): 10 + 80 = 90 and 30 + 12 = 42. The width of the text drawn before is not
    // added on top.
    QCOMPARE(r.state().textLocation, QPointF(90, 42));
}

void PictRendererTest::textPixels()
{
    // "Hello" in black from (4, 30) on its baseline: ink above the
    // baseline and right of the start, none elsewhere.
    const QImage image = render(picture(QStringLiteral("op_text.pict")), QSize(120, 40));
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            // Only pixels darker than mid-grey count as ink, so the pale edges of smoothed letters
            // do not matter. The limits 3 and 31 leave one pixel of room around the start (4, 30).
            const bool dark = qGray(image.pixel(x, y)) < 128;
            (x >= 3 && y <= 31 ? inside : outside) += dark;
        }
    QVERIFY2(inside > 100, qPrintable(QString::number(inside)));
    QCOMPARE(outside, 0);
}

// The picture is played at 1:1, so the points are picture units. Filled shapes are probed inside
// and, where the outline is curved or slanted, also at a spot within reach of the bounding box
// that must stay white; that tells an oval or a triangle from a plain rectangle.
void PictRendererTest::shapesAndVerbs()
{
    const QImage image = render(picture(QStringLiteral("op_shapes.pict")), QSize(100, 50));
    // Paint rect, oval, rounded rect: filled in red; the arc's lower half.
    QCOMPARE(at(image, 10, 10), kRed);
    QCOMPARE(at(image, 35, 10), kRed);
    QCOMPARE(at(image, 26, 1), kWhite);   // outside the oval's curve
    QCOMPARE(at(image, 60, 10), kRed);
    QCOMPARE(at(image, 85, 15), kRed);
    QCOMPARE(at(image, 85, 4), kWhite);
    // Framed rectangle: an outline only.
    QCOMPARE(at(image, 10, 25), kRed);
    QCOMPARE(at(image, 10, 35), kWhite);
    // Erased in the background colour, filled with the fill pattern.
    QCOMPARE(at(image, 35, 35), kBlue);
    QCOMPARE(at(image, 60, 35), kRed);
    // The painted triangle.
    QCOMPARE(at(image, 78, 42), kRed);
    QCOMPARE(at(image, 92, 28), kWhite);
}

void PictRendererTest::lines()
{
    PictRenderer r;
    const QImage image = render(picture(QStringLiteral("op_lines.pict")), QSize(100, 50), &r);
    // Each strip is a little thicker than the line it holds, and only a lower limit is set,
    // slightly below the line's length. The exact rows and the end pixels may therefore vary with
    // the rasteriser without failing the test.
    QVERIFY(count(image, QRect(0, 9, 100, 3), kRed) >= 95);
    QVERIFY(count(image, QRect(98, 12, 2, 26), kRed) >= 25);
    QVERIFY(count(image, QRect(0, 44, 60, 3), kRed) >= 48);
    // The pen rests at the end of the last line, where a following line without a start of its own
    // would begin.
    QCOMPARE(r.state().penLocation, QPointF(50, 45));
}

void PictRendererTest::clipStaysInTarget()
{
    // However large the clip and the rectangle, nothing outside the target;
    // nor outside a clip the painter had.
    const QRectF target(50, 50, 100, 50);
    const QImage image = render(picture(QStringLiteral("op_clip_big.pict")), QSize(200, 200), nullptr, target);
    QCOMPARE(count(image, image.rect(), kRed), 5000);
    QCOMPARE(count(image, target.toRect(), kRed), 5000);

    QImage clipped(200, 200, QImage::Format_RGB32);
    clipped.fill(Qt::white);
    {
        QPainter painter(&clipped);
        painter.setClipRect(QRect(0, 0, 75, 200));
        PictRenderer(picture(QStringLiteral("op_clip_big.pict"))).renderPict(painter, target, 1.0);
    }
    // The painter's clip ends at x = 75 and the target begins at x = 50, which leaves 25 columns
    // of 50 rows. The picture's own clip may narrow the painter's clip but never replace it.
    QCOMPARE(count(clipped, clipped.rect(), kRed), 25 * 50);

    // A clip of the left half of the frame.
    const QImage half = render(picture(QStringLiteral("op_clip_half.pict")), QSize(100, 50));
    QCOMPARE(count(half, half.rect(), kRed), 50 * 50);
    QCOMPARE(count(half, QRect(0, 0, 50, 50), kRed), 50 * 50);
}

// The closing rectangle is the proof: an opcode skipped by a wrong length would leave the reader
// in the middle of data, and the 5000 red pixels would not come out. The second file does the same
// for version 1.
void PictRendererTest::skipsAndComments()
{
    // Comments, reserved opcodes of every size rule, regions and a pad byte
    // after TxFace, then the red rectangle over the whole frame.
    for (const char *file : {"op_skips.pict", "op_skips_v1.pict"}) {
        const QImage image = render(picture(QString::fromLatin1(file)), QSize(100, 50));
        QVERIFY2(count(image, image.rect(), kRed) == 5000, file);
    }
}

void PictRendererTest::packBits()
{
    // The output starts as 0x55 throughout, so a byte the unpacker leaves alone differs from the
    // zeros expected after the end of the packed data.
    const auto unpack = [](const QByteArray &in, int size, bool words = false) {
        QByteArray out(size, '\x55');
        const auto *p = reinterpret_cast<const uchar *>(in.constData());
        auto *o = reinterpret_cast<uchar *>(out.data());
        if (words)
            PictPackBits::unpackWords(p, in.size(), o, size);
        else
            PictPackBits::unpackBytes(p, in.size(), o, size);
        return out;
    };
    // -128 repeats 129 times, cut at the size.
    QCOMPARE(unpack(QByteArray::fromHex("8007"), 200), QByteArray(129, '\x07') + QByteArray(71, '\0'));
    QCOMPARE(unpack(QByteArray::fromHex("8007"), 10), QByteArray(10, '\x07'));
    // 02 copies three bytes, "abc"; fe is -2 and repeats the "x" three times.
    QCOMPARE(unpack(QByteArray::fromHex("02616263fe78"), 6), QByteArray("abcxxx"));
    // A literal running past the packed bytes ends the row.
    QCOMPARE(unpack(QByteArray::fromHex("01616205616263"), 8), QByteArray("ab\0\0\0\0\0\0", 8));
    QCOMPARE(unpack(QByteArray::fromHex("ff"), 4), QByteArray(4, '\0'));
    // Words: -1 repeats a word twice; 1 copies two words.
    QCOMPARE(unpack(QByteArray::fromHex("ff1234010102 0304"), 8, true), QByteArray::fromHex("1234123401020304"));
    // fd is -3, four times the word 1234, or eight bytes. The output holds five, so the third word
    // is cut in half.
    QCOMPARE(unpack(QByteArray::fromHex("fd1234"), 5, true), QByteArray::fromHex("1234123412"));
}

void PictRendererTest::mapEdgeCases()
{
    // 16-bit pixels 0x7FFF and 0x001F: white and blue.
    const QImage px16 = render(picture(QStringLiteral("op_px16.pict")), QSize(8, 1));
    QCOMPARE(at(px16, 0, 0), kWhite);
    QCOMPARE(at(px16, 1, 0), kBlue);
    QCOMPARE(at(px16, 7, 0), kBlue);
    // A count of -128 fills the 10-pixel row with colour 2.
    const QImage runs = render(picture(QStringLiteral("op_count_m128.pict")), QSize(10, 1));
    // The count stands for 129 pixels, but the row ends after 10, and the surplus must not spill
    // over.
    QCOMPARE(count(runs, runs.rect(), kRed), 10);
    // Colour-table values outside 1 to 255 take their positions.
    const QImage table = render(picture(QStringLiteral("op_ctable_values.pict")), QSize(4, 1));
    QCOMPARE(at(table, 0, 0), kBlue);
    QCOMPARE(at(table, 1, 0), kRed);
    QCOMPARE(at(table, 2, 0), kGreen);
    QCOMPARE(at(table, 3, 0), kBlack);
    // Unpacked and packed 8-bit maps give the same pixels.
    const QByteArray packed = picture(QStringLiteral("im_pix8.pict")).mid(kFileHeader);
    const QByteArray unpacked = picture(QStringLiteral("im_pix8_unpacked.pict")).mid(kFileHeader);
    QCOMPARE(firstDifference(render(packed, QSize(21, 9)), render(unpacked, QSize(21, 9))), QString());
}

void PictRendererTest::asImageMagickRendersThem_data()
{
    // Ours, and the picture ImageMagick renders from the same or an
    // equivalent file: it draws bit maps black throughout, so those are
    // compared with the same bits as a two-colour pixel map; it widens
    // 5-bit components by a shift alone, so 16-bit pixels are compared on
    // their top five bits.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QRgb>("mask");
    const QRgb all = 0xFFFFFF;
    QTest::newRow("bit map") << "im_bits.pict" << "im_bits_pix1.pict" << all;
    QTest::newRow("packed bit map, rowBytes 2") << "im_packbits_rb2.pict" << "im_packbits_rb2_pix1.pict" << all;
    QTest::newRow("packed bit map, rowBytes 300")
        << "im_packbits_rb300.pict" << "im_packbits_rb300_pix1.pict" << all;
    for (const char *f : {"im_pix8.pict", "im_pix4.pict", "im_pix2.pict", "im_pix1.pict", "im_bits_pix1.pict",
                          "im_packbits_rb2_pix1.pict", "im_packbits_rb300_pix1.pict", "im_direct32.pict",
                          "im_direct32_argb.pict"})
        QTest::newRow(f) << f << f << all;
    // A full component of 31 becomes 0xF8 by a shift alone and 0xFF when its bits are repeated.
    // Masked with 0xF8, both are 0xF8.
    QTest::newRow("im_direct16.pict") << "im_direct16.pict" << "im_direct16.pict" << QRgb(0xF8F8F8);
}

void PictRendererTest::asImageMagickRendersThem()
{
    QFETCH(QString, file);
    QFETCH(QString, outside);
    QFETCH(QRgb, mask);
    const QString path = fixturePath(QStringLiteral("core"), outside);
    // The tool gets the file as it is on disk, header included; only our own input is cut by
    // kFileHeader below.
    const QByteArray ppm = runTool(QStringLiteral("convert"), {path, QStringLiteral("ppm:-")});
    QVERIFY2(!ppm.isEmpty(), "convert gave no picture");
    QImage theirs = QImage::fromData(ppm, "PPM").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!theirs.isNull());
    const QByteArray pict = picture(file).mid(kFileHeader);
    // Rendered at the size of the picture's frame, so pixels map one to one. A different size on
    // the other side is reported by firstDifference.
    QImage ours = render(pict, PictRenderer(pict).pictureFrame().size().toSize());
    // Both pictures are masked alike. The alpha byte is added to the mask so that the pixels stay
    // opaque.
    for (QImage *image : {&ours, &theirs})
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                image->setPixel(x, y, image->pixel(x, y) & (mask | 0xFF000000));
    QCOMPARE(firstDifference(ours, theirs), QString());
}

void PictRendererTest::ppmtopictPictures_data()
{
    QTest::addColumn<QString>("file");
    for (const char *f : {"ppm_stripes.ppm", "ppm_narrow.ppm", "ppm_word_counts.ppm", "ppm_wide.ppm", "ppm_runs.ppm"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void PictRendererTest::ppmtopictPictures()
{
    // netpbm's ppmtopict writes 8-bit PackBitsRect pixel maps; played at
    // 1:1 they are the PPM again.
    QFETCH(QString, file);
    const QString path = fixturePath(QStringLiteral("core"), file);
    const QByteArray pict = runTool(QStringLiteral("ppmtopict"), {path});
    QVERIFY2(pict.size() > kFileHeader, "ppmtopict gave no picture");
    const QImage ppm = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage ours = render(pict.mid(kFileHeader), ppm.size());
    QCOMPARE(firstDifference(ours, ppm), QString());
}

void PictRendererTest::colourTableWithinItsRecord()
{
    // Builds a table by hand: a header of seed, flags and size, then one record of index and
    // colour per entry. Size and entry count are given separately so that they can contradict each
    // other.
    const auto tableBytes = [](qint16 size, int entries) {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        out << qint32(7) << qint16(0x4000) << size;
        for (int i = 0; i < entries; ++i)
            out << qint16(i) << MacRGBColor(quint16(i << 8), 0, 0xFFFF);
        return b;
    };
    {
        QDataStream in(tableBytes(2, 3));
        MacColorTable t;
        QVERIFY(t.read(in));
        QCOMPARE(t.seed, 7);
        // The size field is the last index and not the count: size 2 means three entries.
        QCOMPARE(int(t.size), 2);
        QCOMPARE(t.entries.size(), 3);
        QCOMPARE(t.entries.at(2).rgb, MacRGBColor(0x200, 0, 0xFFFF));
        QByteArray again;
        QDataStream out(&again, QIODevice::WriteOnly);
        t.write(out);
        QCOMPARE(again, tableBytes(2, 3));
    }
    {
        // Size -1: no entries, nothing more read.
        QByteArray b = tableBytes(-1, 0) + "rest";
        QDataStream in(b);
        MacColorTable t;
        QVERIFY(t.read(in));
        QVERIFY(t.entries.isEmpty());
        // Size -1 means zero entries by the same rule. The trailing "rest" must stay unread, since
        // in a picture the next field follows there.
        QCOMPARE(in.device()->pos(), qint64(MacColorTable::HeaderBytes));
    }
    // Size 3 asks for four entries where three exist, the smallest possible shortfall; 32767 asks
    // for 32768. In both cases reading fails and the entries already read are dropped too.
    for (qint16 size : {qint16(3), qint16(32767)}) {
        // More entries than the bytes hold: nothing kept.
        QDataStream in(tableBytes(size, 3));
        MacColorTable t;
        QVERIFY(!t.read(in));
        QVERIFY(t.entries.isEmpty());
        QVERIFY(in.status() != QDataStream::Ok);
    }
}

// With true, the reader has to get past the damaged record and still draw the red corner that
// follows. With false, playing cannot reach the corner: the frame has no area, the header is too
// short, or the colour table claims more than the picture holds.
void PictRendererTest::damagedPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cornerDrawn");   // the red corner after the damage
    QTest::newRow("zero-height frame") << "bad_zero_frame.pict" << false;
    QTest::newRow("zero-width frame") << "bad_zero_width.pict" << false;
    for (int size : {0, 3, 7, 24, 64})
        QTest::addRow("pixel size %d", size) << QStringLiteral("bad_pixel_size_%1.pict").arg(size) << true;
    QTest::newRow("bounds 0 x 0") << "bad_bounds_0x0.pict" << true;
    QTest::newRow("bounds -5") << "bad_bounds_minus5.pict" << true;
    QTest::newRow("bounds 30000 x 30000") << "bad_bounds_30000.pict" << true;
    QTest::newRow("components 0") << "bad_components_0.pict" << true;
    QTest::newRow("components 200") << "bad_components_200.pict" << true;
    QTest::newRow("colour table size -1") << "bad_ctable_minus1.pict" << true;
    QTest::newRow("colour table size 32767") << "bad_ctable_32767.pict" << false;
    QTest::newRow("polygon size 9") << "bad_polygon_9.pict" << true;
    QTest::newRow("int32 skip of 2^31") << "bad_skip_2g.pict" << true;
    QTest::newRow("long skip past the end") << "bad_skip_d0.pict" << true;
    QTest::newRow("region of 1 byte") << "bad_region.pict" << true;
    QTest::newRow("too short") << "bad_short.pict" << false;
}

void PictRendererTest::damagedPictures()
{
    QFETCH(QString, file);
    QFETCH(bool, cornerDrawn);
    const QImage image = render(picture(file), QSize(100, 50));
    // The corner is (0, 0)-(4, 4) of the 100 x 50 frame.
    QCOMPARE(count(image, QRect(0, 0, 4, 4), kRed), cornerDrawn ? 16 : 0);
    QCOMPARE(count(image, QRect(4, 4, 96, 46), kRed), 0);
}

void PictRendererTest::cutAtEveryOffset()
{
    // Every fixture cut short anywhere plays what it has and stops.
    const QDir dir(fixturePath(QStringLiteral("core"), QString()));
    const QStringList files = dir.entryList({QStringLiteral("*.pict")}, QDir::Files);
    // Without this, a wrong fixture directory would give an empty list and the test would pass
    // without playing a picture.
    QVERIFY(files.size() > 40);
    QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const QString &file : files) {
        QByteArray whole = picture(file);
        if (file.startsWith(QLatin1String("im_")))
            whole = whole.mid(kFileHeader);
        // The long pictures are cut at a stride.
        const int step = qMax(1, whole.size() / 400);
        // Starts with zero bytes. No pixels are compared; the test passes when each call returns.
        // One painter serves all cuts, so every call must also leave it usable, even when playing
        // stops midway.
        for (int n = 0; n < whole.size(); n += step)
            PictRenderer(whole.left(n)).renderPict(painter, QRectF(0, 0, 64, 32), 1.0);
    }
}

// Painting text needs fonts, so this program runs with a GUI application object.
QTEST_MAIN(PictRendererTest)
#include "tst_PictRenderer.moc"
