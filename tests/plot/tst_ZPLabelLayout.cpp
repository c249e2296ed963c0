/*
 * Checks how a label is measured and drawn, with and without a painter. Measuring tests rebuild
 * the expected widths and heights from QFontMetricsF for the same fonts. Drawing tests paint on a
 * white image, end the painter, and then look for dark or coloured pixels around the anchor. Both
 * kinds build their labels mostly through one helper, which fixes the script factors and the
 * alternate family that the expected values rely on.
 */
#include "core/ColorPalette.h"
#include "core/LabelInfo.h"
#include "core/ZPLabel.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

const QString Sans = QStringLiteral("DejaVu Sans");
const QString Serif = QStringLiteral("DejaVu Serif");

QFont sans(double size = 20)
{
    QFont f(Sans);
    f.setPointSizeF(size);
    return f;
}

// The script options set here are the numbers used in the expectations below: a shift of 0.44 line
// heights for superscript and subscript, script text at 0.77 of the size, and Serif as the
// alternate family.
ZPLabel labelOf(const QString &text, int color = 7, double size = 20)
{
    ZPLabel label(text, ZPStyleRun(sans(size), color, 0));
    label.setScriptOptions(0.44, 0.44, 0.77, Serif);
    return label;
}

QImage whiteImage()
{
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel that is not near white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // One dark channel is enough, so pure red (255, 0, 0) counts as ink through its green
            // and blue. Pale edge pixels left by smoothing do not count, which keeps the box close
            // to the solid strokes.
            if (qRed(p) < 160 || qGreen(p) < 160 || qBlue(p) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Ink inside the rows top..bottom only.
QRect inkBoxInRows(const QImage &image, int top, int bottom)
{
    QImage part = image.copy(0, top, image.width(), bottom - top);
    return inkBox(part).translated(0, top);
}

QVector<QColor> palette()
{
    QVector<QColor> p;
    initColorPalette(p);
    return p;
}

} // namespace

class ZPLabelLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void plainMetrics();
    void painterMetricsFollowTheDevice();
    void lines_data();
    void lines();
    void scripts();
    void alternateFamily();
    void escapesAcrossRuns();
    void symbolFont();
    void boundsAndSize();
    void alignment();
    void rotations_data();
    void rotations();
    void runColours();
    void scaleIsRestored();
    void emptyLineAdvancesTheBaseline();
};

void ZPLabelLayoutTest::initTestCase()
{
    for (const char *file : {"DejaVuSans.ttf", "DejaVuSerif.ttf"})
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/")
                                                  + QLatin1String(file))
                >= 0);
    // Qt silently picks another font when a family is missing, so this makes sure the metrics used
    // below belong to the family asked for.
    QCOMPARE(QFontInfo(sans()).family(), Sans);
}

void ZPLabelLayoutTest::plainMetrics()
{
    const QFontMetricsF fm(sans());
    LabelInfo info;
    // A null painter means there is no device to take a resolution from, so the plain
    // QFontMetricsF above is the matching reference.
    QCOMPARE(labelOf(QStringLiteral("Hello")).measure(nullptr, &info),
             qRound(fm.horizontalAdvance(QStringLiteral("Hello"))));
    QCOMPARE(info.ascent, fm.ascent());
    QCOMPARE(info.descent, fm.descent());
    QCOMPARE(info.leading, fm.leading());

    // an empty text has no width and the metrics of its font
    LabelInfo empty;
    QCOMPARE(labelOf(QString()).width(&empty), 0);
    QCOMPARE(empty.ascent, fm.ascent());
}

void ZPLabelLayoutTest::painterMetricsFollowTheDevice()
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.setDotsPerMeterX(11811);   // 300 dpi
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    const QFont before(Serif, 7);
    painter.setFont(before);
    LabelInfo info;
    const int w = labelOf(QStringLiteral("Hello")).measure(&painter, &info);
    // Passing the image makes these metrics use its 300 dpi, as the painter does.
    const QFontMetricsF fm(sans(), &image);
    QCOMPARE(w, qRound(fm.horizontalAdvance(QStringLiteral("Hello"))));
    QCOMPARE(info.ascent, fm.ascent());
    // The same point size needs more pixels on a finer device. Against a 96 dpi screen the ratio
    // is about 3.1, so a factor of 2 leaves room for rounding.
    QVERIFY(w > 2 * labelOf(QStringLiteral("Hello")).width(nullptr));
    QCOMPARE(painter.font().family(), Serif);   // the caller's font is kept
}

void ZPLabelLayoutTest::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widest");
    QTest::addColumn<int>("lines");
    QTest::newRow("one") << "ab" << "ab" << 1;
    QTest::newRow("newline") << "ab\nlonger" << "longer" << 2;
    QTest::newRow("backslash r") << "longer\\rab" << "longer" << 2;
    // Breaks at the end add no lines, whichever way they are written, while an empty line between
    // two others does count.
    QTest::newRow("trailing newlines") << "ab\n\n" << "ab" << 1;
    QTest::newRow("trailing mixed breaks") << "ab\\r\n\\r" << "ab" << 1;
    QTest::newRow("empty line between") << "ab\n\ncd" << "ab" << 3;
    // The text holds two backslashes and an "r". The pair yields one visible backslash, so the "r"
    // is an ordinary letter and there is no break.
    QTest::newRow("escaped backslash before r") << "ab\\\\r" << "ab\\r" << 1;
    QTest::newRow("breaks only") << "\n\n" << "" << 1;
    QTest::newRow("trailing backslash dropped") << "ab\\" << "ab" << 1;
}

void ZPLabelLayoutTest::lines()
{
    QFETCH(QString, text);
    QFETCH(QString, widest);
    QFETCH(int, lines);
    const QFontMetricsF fm(sans());
    LabelInfo info;
    QCOMPARE(labelOf(text).measure(nullptr, &info), qRound(fm.horizontalAdvance(widest)));
    QCOMPARE(info.ascent, fm.ascent());
    const double lineHeight = fm.ascent() + fm.descent() + fm.leading();
    // The ascent belongs to the first line alone, and all lower lines are added to the descent.
    // Three lines give the font's descent plus two line heights.
    QCOMPARE(info.descent, fm.descent() + (lines - 1) * lineHeight);
}

void ZPLabelLayoutTest::scripts()
{
    const QFontMetricsF fm(sans());
    QFont script = sans(20 * 0.77);
    const QFontMetricsF sm(script);
    const double a = fm.ascent(), d = fm.descent(), l = fm.leading();

    LabelInfo up;
    const int upWidth = labelOf(QStringLiteral("x\\u2")).measure(nullptr, &up);
    QVERIFY(up.ascent > a);
    // The script's baseline is raised by 0.44 of the line height, and only the part that rises
    // above the normal ascent is added. With an ascent of 20, a line height of 25 and a script
    // ascent of 15, the top is at 11 + 15 = 26, so 6 is added.
    QCOMPARE(up.ascent, a + ((a + d + l) * 0.44 + sm.ascent() - a));
    QCOMPARE(up.descent, d);
    // The piece widths are summed as fractions and rounded once. Rounding each piece first could
    // end a pixel off.
    QCOMPARE(upWidth, qRound(fm.horizontalAdvance(QStringLiteral("x"))
                             + sm.horizontalAdvance(QStringLiteral("2"))));

    LabelInfo down;
    labelOf(QStringLiteral("x\\d2")).measure(nullptr, &down);
    // Mirrors the superscript case: the lowered script adds only what reaches below the normal
    // descent.
    QCOMPARE(down.descent, d + ((a + d + l) * 0.44 + sm.descent() - d));
    QCOMPARE(down.ascent, a);   // a script font no taller than the text lifts nothing

    // backslash n ends the script: "x2" then "y" again in the text size
    QCOMPARE(labelOf(QStringLiteral("x\\u2\\ny")).width(nullptr),
             qRound(fm.horizontalAdvance(QStringLiteral("x")) + sm.horizontalAdvance(QStringLiteral("2"))
                    + fm.horizontalAdvance(QStringLiteral("y"))));
    // superscript and subscript replace each other
    LabelInfo both;
    labelOf(QStringLiteral("x\\u2\\d3")).measure(nullptr, &both);
    // Each script extends its own side of the line, so the "\d" that ends the superscript must not
    // discard the height already reached.
    QVERIFY(both.ascent > a && both.descent > d);
}

void ZPLabelLayoutTest::alternateFamily()
{
    const QFontMetricsF fm(sans());
    QFont serif(Serif);
    serif.setPointSizeF(20);
    const QFontMetricsF am(serif);
    LabelInfo info;
    const int w = labelOf(QStringLiteral("W\\fW")).measure(nullptr, &info);
    QCOMPARE(w, qRound(fm.horizontalAdvance(QStringLiteral("W")) + am.horizontalAdvance(QStringLiteral("W"))));
    // Ascent and descent are taken as separate maxima, so they may come from different fonts on
    // the same line.
    QCOMPARE(info.ascent, std::max(fm.ascent(), am.ascent()));
    QCOMPARE(info.descent, std::max(fm.descent(), am.descent()));
}

void ZPLabelLayoutTest::escapesAcrossRuns()
{
    // A backslash that ends a run takes its code from the next run, whose
    // piece still begins with that character: "a", then "ub" superscripted.
    ZPLabel label = labelOf(QStringLiteral("a\\ub"));
    // Index 2 is the "u", so the run boundary falls between the backslash at 1 and its code.
    label.appendRun(ZPStyleRun(sans(), 7, 2));
    const QFontMetricsF fm(sans());
    const QFontMetricsF sm(sans(20 * 0.77));
    QCOMPARE(label.width(nullptr),
             qRound(fm.horizontalAdvance(QStringLiteral("a")) + sm.horizontalAdvance(QStringLiteral("ub"))));

    // the superscript lasts into the next run of the same line, not the next line
    ZPLabel two = labelOf(QStringLiteral("\\uab\ncd"));
    // The run starts at the "b", at index 3. Both letters must have script width, while "cd" after
    // the break is measured at full size.
    two.appendRun(ZPStyleRun(sans(), 7, 3));
    QCOMPARE(two.width(nullptr), qRound(std::max(sm.horizontalAdvance(QStringLiteral("ab")),
                                                 fm.horizontalAdvance(QStringLiteral("cd")))));
}

void ZPLabelLayoutTest::symbolFont()
{
    // Text typed for the Symbol font's encoding is measured (and drawn) as
    // the characters it stands for: "a" is alpha, "p" is pi.
    QFont symbol(QStringLiteral("Symbol"));
    symbol.setPointSizeF(20);
    ZPLabel label(QStringLiteral("ap"), ZPStyleRun(symbol, 7, 0));
    const QFontMetricsF fm(symbol);
    // The expected width uses the Greek letters in the same requested font. Measuring the Latin
    // "a" and "p" as typed would give their widths instead.
    QCOMPARE(label.width(nullptr), qRound(fm.horizontalAdvance(QString::fromUtf8("\u03b1\u03c0"))));
}

void ZPLabelLayoutTest::boundsAndSize()
{
    ZPLabel label = labelOf(QStringLiteral("Hello"));
    LabelInfo info;
    const int w = label.measure(nullptr, &info);
    // The two numbers are extra width and extra height. The height is rounded after the extra has
    // been added.
    QCOMPARE(label.boundingSize(nullptr, 4, 2), QSize(w + 4, qRound(info.lineHeight() + 2)));

    const QPointF anchor(100, 50);
    LabelInfo at;
    const QRectF left = label.bounds(nullptr, anchor, at, 0);
    // With a scale of 1 the margin is 1. It moves the left edge from 100 to 99 and widens the box
    // to w + 1, while the top stays at the anchor less the ascent.
    QCOMPARE(left, QRectF(99, 50 - info.ascent, w + 1, 1 + info.descent + info.ascent));
    QCOMPARE(at.descent, info.descent + 1);   // the margin joins the descent
    LabelInfo again;
    // Right alignment moves the box left by the full width and centring by half of it, with the
    // same margin of 1 taken off in both cases.
    QCOMPARE(label.bounds(nullptr, anchor, again, 1).left(), 99.0 - w);
    QCOMPARE(label.bounds(nullptr, anchor, again, 2).left(), 99.0 - w / 2.0);

    // the margin is the scale when that is larger than 1
    LabelInfo scaled = info;
    label.setScale(3);
    // The width of 50 is handed in and not measured. A margin of 3 gives a left edge of 100 - 3 =
    // 97 and a width of 50 + 3 = 53.
    QCOMPARE(label.boundsAt(anchor, scaled, 50, 0), QRectF(97, 50 - info.ascent, 53, 3 + info.descent + info.ascent));
}

void ZPLabelLayoutTest::alignment()
{
    struct Case
    {
        int alignment;
        const char *name;
    };
    for (const Case c : {Case{0, "left"}, Case{1, "right"}, Case{2, "centre"}}) {
        QImage image = whiteImage();
        QPainter painter(&image);
        // The two lines differ in length so that aligning the block as a whole, and not each line
        // by itself, would put the second line in the wrong place.
        ZPLabel label = labelOf(QStringLiteral("HHHH\nHH"));
        label.draw(painter, palette(), QPointF(200, 100), c.alignment, 0, 1.0);
        // Painting must be finished before the image is read.
        painter.end();

        const QFontMetricsF fm(sans(), &image);
        // The anchor is the baseline of the first line. The next baseline lies lower by the
        // descent, the leading and the ascent.
        const double line2 = 100 + fm.descent() + fm.leading() + fm.ascent();
        // "H" has nothing below its baseline, so cutting just under row 100 separates the lines
        // without splitting a letter.
        const QRect first = inkBoxInRows(image, 0, 101);
        const QRect second = inkBoxInRows(image, 102, qCeil(line2) + 1);
        QVERIFY2(!first.isEmpty() && !second.isEmpty(), c.name);
        QVERIFY2(second.bottom() <= line2 + 1 && second.bottom() >= line2 - 2, c.name);
        // Two letters take about half the width of four, so 0.7 shows that the lower rows hold the
        // short line.
        QVERIFY2(second.width() < first.width() * 0.7, c.name);
        // "H" has side bearings of about two pixels at this size
        for (const QRect &line : {first, second}) {
            if (c.alignment == 0)
                QVERIFY2(line.left() >= 200 && line.left() <= 204, c.name);
            else if (c.alignment == 1)
                QVERIFY2(line.right() <= 200 && line.right() >= 196, c.name);
            else
                QVERIFY2(std::abs(line.center().x() - 200) <= 1, c.name);
        }
    }
}

void ZPLabelLayoutTest::rotations_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("none") << 0;
    QTest::newRow("-90") << 1;
    QTest::newRow("-180") << 2;
    QTest::newRow("-270") << 3;
}

void ZPLabelLayoutTest::rotations()
{
    QFETCH(int, code);
    QImage image = whiteImage();
    QPainter painter(&image);
    labelOf(QStringLiteral("HHHHH")).draw(painter, palette(), QPointF(200, 200), 0, code, 1.0);
    painter.end();

    const QFontMetricsF fm(sans(), &image);
    const double w = fm.horizontalAdvance(QStringLiteral("HHHHH"));
    // Capitals without descenders fill the height from the baseline to the cap height, which makes
    // that the expected thickness of the ink.
    const double cap = fm.capHeight();
    // where the text's box lies about the anchor, turned clockwise on
    // screen by 90 degrees for each code step of -90 degrees
    QRectF expected;
    switch (code) {
    case 0: expected = QRectF(200, 200 - cap, w, cap); break;
    // The text runs upwards from the anchor with the tops of the letters to its left, so width and
    // height change places.
    case 1: expected = QRectF(200 - cap, 200 - w, cap, w); break;
    case 2: expected = QRectF(200 - w, 200, w, cap); break;
    // The text runs downwards with the tops of the letters to the right of the anchor.
    case 3: expected = QRectF(200, 200, cap, w); break;
    }
    const QRect ink = inkBox(image);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(expected.adjusted(-3, -3, 3, 3).contains(QRectF(ink)),
             qPrintable(QStringLiteral("ink (%1, %2) %3 x %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    // Lying inside the expected box is not enough, since a small mark would pass too. The ink's
    // own box must also cover most of that area.
    QVERIFY(QRectF(ink).width() * QRectF(ink).height() > 0.7 * expected.width() * expected.height());
}

void ZPLabelLayoutTest::runColours()
{
    // colour -1 keeps the painter's pen; a palette colour replaces it
    QImage image = whiteImage();
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    ZPLabel label = labelOf(QStringLiteral("HHH"), -1);
    label.appendStyledText(QStringLiteral("HHH"), ZPStyleRun(sans(), 1, 0));
    label.draw(painter, palette(), QPointF(20, 100), 0, 0, 1.0);
    painter.end();

    const QFontMetricsF fm(sans(), &image);
    // The second run begins where the advance of the first ends, so this column parts the two
    // colours.
    const int split = 20 + qRound(fm.horizontalAdvance(QStringLiteral("HHH")));
    int red = 0, blue = 0, wrong = 0;
    const QColor paletteBlue = palette().at(1);
    for (int y = 70; y < 110; ++y) {
        for (int x = 15; x < split + 80; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only exact colours are counted. Smoothed edge pixels are mixtures that match
            // neither, so they cannot raise the count of wrong ones.
            if (c == QColor(255, 0, 0))
                (x < split ? red : wrong)++;
            else if (c == paletteBlue)
                (x >= split ? blue : wrong)++;
        }
    }
    QVERIFY(red > 50);
    QVERIFY(blue > 50);
    QCOMPARE(wrong, 0);
}

void ZPLabelLayoutTest::scaleIsRestored()
{
    QImage one = whiteImage();
    QImage two = whiteImage();
    ZPLabel label = labelOf(QStringLiteral("HHH"), 7, 12);
    {
        // The block ends this painter, because an image can have only one active painter and
        // another is opened on it below.
        QPainter painter(&one);
        label.draw(painter, palette(), QPointF(20, 100), 0, 0, 1.0);
    }
    const int widthBefore = label.width(nullptr);
    {
        QPainter painter(&two);
        label.setScale(5);   // any scale set before is replaced by the drawing's
        label.draw(painter, palette(), QPointF(20, 100), 0, 0, 2.0);
        QCOMPARE(painter.font(), QPainter(&one).font());   // the painter's state is back
    }
    // Drawing leaves the scale at 1.0, neither the 5 set before nor the 2.0 it was given. Width
    // and point size must also be unscaled, or repeated drawing would make the text grow.
    QCOMPARE(label.scale(), 1.0);
    QCOMPARE(label.width(nullptr), widthBefore);
    QCOMPARE(label.styleRunAt(0).pointSize(), 12);

    const QRect small = inkBox(one);
    const QRect large = inkBox(two);
    // Pixel edges are rounded separately in the two images, so the doubled size is checked within
    // 3 pixels.
    QVERIFY(std::abs(large.width() - 2 * small.width()) <= 3);
    QVERIFY(std::abs(large.height() - 2 * small.height()) <= 3);
    // The text must grow from its anchor. If the anchor were scaled as well, the baseline would
    // move from row 100 to row 200.
    QCOMPARE(large.bottom(), small.bottom());   // both on the anchor's baseline
}

void ZPLabelLayoutTest::emptyLineAdvancesTheBaseline()
{
    QImage image = whiteImage();
    QPainter painter(&image);
    // The first baseline is at 60 and the third line's is two line heights lower, although the
    // middle line has nothing to draw.
    labelOf(QStringLiteral("H\n\nH")).draw(painter, palette(), QPointF(20, 60), 0, 0, 1.0);
    painter.end();
    const QFontMetricsF fm(sans(), &image);
    const double lineHeight = fm.ascent() + fm.descent() + fm.leading();
    const QRect first = inkBoxInRows(image, 0, 61);
    const QRect third = inkBoxInRows(image, 62, 400);
    QVERIFY(std::abs(third.bottom() - (first.bottom() + 2 * lineHeight)) <= 1);
    // nothing in the empty line between
    QVERIFY(inkBoxInRows(image, 62, qFloor(60 + 2 * lineHeight - fm.capHeight()) - 2).isEmpty());
}

QTEST_MAIN(ZPLabelLayoutTest)
#include "tst_ZPLabelLayout.moc"
