/*
 * Checks how a table measures itself and what it paints, down to single pixels. Fixture cases in
 * JSON give the expected cell sizes, bounds and lines; tables built in the tests cover
 * backgrounds, text placement and extreme values. For the size comparison a static hook on ZPTable
 * replaces text measuring with the listed sizes, and cleanup() takes it off after each test so
 * that later ones measure real text. Tests that check pixels draw on a white image, end the
 * painter and then look for the expected colours; the fixture-driven one also refuses coloured
 * pixels outside the predicted areas.
 */
#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "objects/ZPTable.h"
#include "support/Fixtures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

const QString Sans = QStringLiteral("DejaVu Sans");

QVector<int> intsOf(const QJsonValue &v)
{
    QVector<int> out;
    for (const QJsonValue &x : v.toArray())
        out.append(x.toInt());
    return out;
}

QJsonArray fixtureCases()
{
    return QJsonDocument::fromJson(fixtureBytes(QStringLiteral("objects"), QStringLiteral("table_layout.json")))
        .array();
}

// The table a fixture case describes, and the sizes its texts measure at
// 72 dpi.
ZPTable tableOf(const QJsonObject &o, QHash<QString, QSize> &sizes)
{
    ZPTable t;
    t.setSize(o.value("rows").toInt(), o.value("columns").toInt(), true);
    t.frame.style = o.value("frame").toInt();
    t.options.minimumRowSize = o.value("minRow").toInt();
    t.options.minimumColumnSize = o.value("minCol").toInt();
    t.options.packRows = o.value("packRows").toBool();
    t.options.packColumns = o.value("packColumns").toBool();
    t.options.fixedRowSize = o.value("fixedRow").toBool();
    t.options.fixedColumnSize = o.value("fixedCol").toBool();
    const QJsonArray cells = o.value("cells").toArray();
    for (int k = 0; k < cells.size(); ++k) {
        const QJsonObject c = cells.at(k).toObject();
        // Fixture cells are listed in vector order, row by row, and there may be no more of them
        // than rows * columns.
        ZPTableCell &cell = t.cells[k];
        cell.text = c.value("text").toString();
        cell.style.verticalLineStyle = c.value("v").toInt();
        cell.style.horizontalLineStyle = c.value("hs").toInt();
        cell.style.alignment = c.value("align").toInt();
        cell.style.backgroundPattern = c.value("bgp").toInt();
        cell.style.backgroundColor = c.value("bgc").toInt();
        cell.style.horizontalLineColor = c.value("hc").toInt();
        cell.style.verticalLineColor = c.value("vc").toInt();
        if (!cell.text.isEmpty())
            sizes.insert(cell.text, QSize(c.value("w").toInt(), c.value("h").toInt()));
    }
    return t;
}

// Every text measures its listed size scaled to the resolution.
void measureFixed(const QHash<QString, QSize> &sizes)
{
    // The hook is static and outlives this call, so it holds its own copy of sizes. A width of 40
    // listed for 72 dpi measures 40 * 144 / 72 = 80 at 144.
    ZPTable::setCellMeasureHook([sizes](const ZPTableCell &cell, double r) {
        const QSize s = sizes.value(cell.text);
        return QSize(roundToInt(s.width() * r / 72), roundToInt(s.height() * r / 72));
    });
}

// One flag per pixel, row after row. add() includes both corners and clips to the image; at() does
// not check its range.
struct Mask
{
    Mask(int w, int h) : width(w), height(h), on(w * h, false) {}
    void add(int x0, int y0, int x1, int y1)
    {
        for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x)
                on[y * width + x] = true;
    }
    bool at(int x, int y) const { return on[y * width + x]; }
    int width;
    int height;
    QVector<bool> on;
};

// Both corners are included and clipped to the image. Colours have to match exactly, so a blended
// edge pixel does not count.
int countColour(const QImage &image, const QColor &colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The rectangle of the pixels of one colour inside an area.
QRect inkOf(const QImage &image, const QColor &colour, const QRect &area)
{
    // A null rectangle united with another gives the other, so the first hit starts it and no hit
    // leaves it null. The area is not clipped and has to lie inside the image.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The rectangle of the dark grey to black pixels (antialiased black text)
// inside an area; red lines are not dark in every channel.
QRect textInkOf(const QImage &image, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class ZPTableLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void unitsAtResolutions_data();
    void unitsAtResolutions();
    void layoutMatchesTranscription();
    void linesFillsAndFramesOnRaster();
    void oneBackgroundAgainstCellFills();
    void paletteWhiteFillsSolid();
    void frameWidthPoints();
    void textBaselineAndAlignment_data();
    void textBaselineAndAlignment();
    void hugeTextsAndSizesStayInRange();
};

void ZPTableLayoutTest::initTestCase()
{
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) >= 0);
    QCOMPARE(QFontInfo(QFont(Sans, 12)).family(), Sans);
    QVERIFY(!fixtureCases().isEmpty());
}

void ZPTableLayoutTest::cleanup()
{
    // The hook is shared by all tables; left set, it would give the next test the sizes of the
    // last fixture case.
    ZPTable::setCellMeasureHook(nullptr);
}

void ZPTableLayoutTest::unitsAtResolutions_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<QVector<int>>("want"); // p1 p2 p3 p4 cp cs
    QTest::newRow("72") << 72.0 << QVector<int>{1, 2, 3, 4, 11, 12};
    QTest::newRow("144") << 144.0 << QVector<int>{2, 4, 6, 8, 22, 24};
    // Scaling the 72 dpi row by 10 / 72 would give 0.14 to 0.56 for the first four and about 1.5
    // and 1.7 for the last two; the expected values are 1 and 3 instead.
    QTest::newRow("10") << 10.0 << QVector<int>{1, 1, 1, 1, 3, 3};
    QTest::newRow("0 as 72") << 0.0 << QVector<int>{1, 2, 3, 4, 11, 12};
}

void ZPTableLayoutTest::unitsAtResolutions()
{
    QFETCH(double, r);
    QFETCH(QVector<int>, want);
    const ZPTable::Units u(r);
    QCOMPARE((QVector<int>{u.p1, u.p2, u.p3, u.p4, u.cp, u.cs}), want);
}

void ZPTableLayoutTest::layoutMatchesTranscription()
{
    QImage device(10, 10, QImage::Format_RGB32);
    int compared = 0;
    for (const QJsonValue &v : fixtureCases()) {
        const QJsonObject o = v.toObject();
        const double r = o.value("resolution").toDouble();
        const QString name = o.value("name").toString() + QLatin1Char('@') + QString::number(r);
        QHash<QString, QSize> sizes;
        ZPTable t = tableOf(o, sizes);
        // Has to come before computeLayout(), since each case brings its own sizes and replaces
        // the hook of the case before.
        measureFixed(sizes);
        const QJsonObject units = o.value("units").toObject();
        const ZPTable::Units u(r);
        QCOMPARE((QVector<int>{u.p1, u.p2, u.p3, u.p4, u.cp, u.cs}),
                 (QVector<int>{units.value("p1").toInt(), units.value("p2").toInt(), units.value("p3").toInt(),
                               units.value("p4").toInt(), units.value("cp").toInt(), units.value("cs").toInt()}));
        QPainter painter(&device);
        const QRectF rect = t.computeLayout(TableLabelOptions(), r, 1.0, &painter);
        const QJsonObject lay = o.value("layout").toObject();
        const QVector<int> bounds = intsOf(lay.value("bounds"));
        QVERIFY2(rect == QRectF(0, 0, bounds[0], bounds[1]) && t.bounds == rect, qPrintable(name));
        QVector<int> widths;
        QVector<int> heights;
        for (const ZPTableCell &c : t.cells) {
            widths.append(c.layoutWidth);
            heights.append(c.layoutHeight);
        }
        QVERIFY2(widths == intsOf(lay.value("layoutWidths")), qPrintable(name));
        QVERIFY2(heights == intsOf(lay.value("layoutHeights")), qPrintable(name));
        ++compared;
    }
    QVERIFY(compared > 50);

    // The cases the rules name, read from the transcription at 72 dpi.
    QHash<QString, QJsonObject> at72;
    // What follows reads the fixture, not a table. The loop above has matched a table to each
    // case, so these numbers hold for both.
    for (const QJsonValue &v : fixtureCases())
        if (v.toObject().value("resolution").toInt() == 72)
            at72.insert(v.toObject().value("name").toString(), v.toObject().value("layout").toObject());
    // layoutWidth counts steps of u.p4, which is 4 pixels at 72 dpi, so 12 is a column 48 pixels
    // wide; layoutHeight counts steps of u.p1.
    QCOMPARE(intsOf(at72["column40"].value("layoutWidths")), QVector<int>{12});
    QCOMPARE(intsOf(at72["spillStopped"].value("layoutWidths")).mid(1, 3), (QVector<int>{0, 0, 6}));
    QCOMPARE(intsOf(at72["noSpill3pt"].value("layoutWidths")).mid(1), (QVector<int>{0, 0}));
    QCOMPARE(intsOf(at72["minColumn10"].value("layoutWidths")).at(1), 2); // 8 points
    QCOMPARE(intsOf(at72["frame5"].value("bounds")), (QVector<int>{48 + 4 + 1, 20 + 4}));
    QCOMPARE(intsOf(at72["frame1"].value("bounds")), (QVector<int>{48 + 1, 20}));
    QCOMPARE(intsOf(at72["emptyRow"].value("layoutHeights")).mid(2, 2), (QVector<int>{0, 0}));
    const QVector<int> fixed = intsOf(at72["fixedColumns"].value("layoutWidths"));
    QCOMPARE(fixed.at(0), 2 * fixed.at(2));
}

// Works in both directions: what the fixture predicts has to show enough of its colour, and each
// coloured pixel has to lie in a predicted area, which the mask collects on the way.
void ZPTableLayoutTest::linesFillsAndFramesOnRaster()
{
    const QVector<QColor> palette = appColorPalette();
    int checked = 0;
    for (const QJsonValue &v : fixtureCases()) {
        const QJsonObject o = v.toObject();
        // No measuring hook is set here and text has no entry in the mask, so visible text in a
        // raster case would count as stray pixels.
        if (!o.value("raster").toBool())
            continue;
        const double r = o.value("resolution").toDouble();
        const QString name = o.value("name").toString() + QLatin1Char('@') + QString::number(r);
        QHash<QString, QSize> sizes;
        ZPTable t = tableOf(o, sizes);
        const QVector<int> bounds = intsOf(o.value("layout").toObject().value("bounds"));
        const ZPTable::Units u(r);
        // The table is drawn at (10, 10), which the fixture's coordinates already include. The
        // extra room to the right and bottom keeps wide pens and the drop shadow inside the image.
        QImage image(bounds[0] + 20 + 4 * u.p4, bounds[1] + 20 + 4 * u.p4, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            t.draw(painter, palette, QPointF(10, 10), TableLabelOptions(), r, 1.0, true);
        }
        Mask allowed(image.width(), image.height());
        const QJsonObject draw = o.value("draw").toObject();
        for (const QJsonValue &lv : draw.value("lines").toArray()) {
            // An entry holds the direction, the fixed coordinate, from, to, the pen width, a
            // palette index and the grey flag. The fixed coordinate is y for a line across and x
            // otherwise.
            const QJsonArray l = lv.toArray();
            const bool across = l.at(0).toString() == QLatin1String("h");
            const int fixedAt = l.at(1).toInt();
            const int from = l.at(2).toInt();
            const int to = l.at(3).toInt();
            const int w = l.at(4).toInt();
            const QColor colour = palette.at(l.at(5).toInt());
            const bool grey = l.at(6).toBool();
            // The band a pen of width w draws about the line, and a pixel's
            // slack for the rasteriser's rounding.
            const int lo = fixedAt - w / 2 - 1 - w % 2;
            // For w = 3 at 20 the band is 17 to 22, for w = 2 it is 18 to 22; an odd width gets
            // its extra pixel on the low side.
            const int hi = fixedAt + w / 2 + 1;
            int seen;
            if (across) {
                allowed.add(from - 1, lo, to + 1, hi);
                seen = countColour(image, colour, from, lo, to, hi);
            } else {
                allowed.add(lo, from - 1, hi, to + 1);
                seen = countColour(image, colour, lo, from, hi, to);
            }
            const int length = to - from;
            // Half of the line's area is enough: 40 long and 2 wide asks for 40 of 80 pixels, and
            // a grey line for a quarter of that, 10.
            QVERIFY2(seen * (grey ? 4 : 1) >= length * w / 2,
                     qPrintable(QStringLiteral("%1: line %2 %3 %4-%5 w %6 shows %7 pixels")
                                    .arg(name, l.at(0).toString())
                                    .arg(fixedAt).arg(from).arg(to).arg(w).arg(seen)));
        }
        for (const QJsonValue &fv : draw.value("fills").toArray()) {
            // f[0] to f[3] are x, y, width and height and f[5] is a palette index, except that 1
            // or 2 in f[4] means white. White fills leave no trace on the white image and are
            // passed over.
            const QVector<int> f = intsOf(fv);
            const QColor fill = f[4] == 2 || f[4] == 1 ? QColor(Qt::white) : palette.at(f[5]);
            if (fill == QColor(Qt::white))
                continue;
            allowed.add(f[0] - 1, f[1] - 1, f[0] + f[2], f[1] + f[3]);
            QVERIFY2(image.pixelColor(f[0] + f[2] / 2, f[1] + f[3] / 2) == fill, qPrintable(name));
        }
        const QVector<int> fr = intsOf(draw.value("frameRect"));
        const QRect F(fr[0], fr[1], fr[2], fr[3]);
        const QColor black = palette.at(7);
        const int fs = t.frame.style;
        // Pen widths for the styles drawn as an outline, in step with the points
        // frameWidthPoints() answers: 1, 2, 3 and 3 for styles 2, 3, 4 and 6. 0 leads to the
        // shadow frame or to no frame check.
        const int pen = fs == 2 ? u.p1 : fs == 3 ? u.p2 : (fs == 4 || fs == 6) ? u.p3 : 0;
        if (pen > 0) {
            // The outline of F moved by half the pen; the white middle line
            // of the double frame is invisible here.
            const int x0 = F.left() + pen / 2;
            const int y0 = F.top() + pen / 2;
            const int x1 = x0 + F.width();
            const int y1 = y0 + F.height();
            // a reaches to the right and down, b to the left and up. With pen = 3 and F.left() =
            // 10, x0 is 11 and the left edge may colour 8 to 13.
            const int a = pen / 2 + 1;
            const int b = pen / 2 + pen % 2 + 1;
            allowed.add(x0 - b, y0 - b, x1 + a, y0 + a);
            allowed.add(x0 - b, y1 - b, x1 + a, y1 + a);
            allowed.add(x0 - b, y0 - b, x0 + a, y1 + a);
            allowed.add(x1 - b, y0 - b, x1 + a, y1 + a);
            QVERIFY2(countColour(image, black, x0, y0 - b, x1, y0 + a) >= F.width() * pen / 2, qPrintable(name));
            QVERIFY2(countColour(image, black, x0 - b, y0, x0 + a, y1) >= F.height() * pen / 2, qPrintable(name));
        } else if (fs == 5) {
            // A ring of p1 with a drop shadow 2 p1 deep to the bottom right.
            const QRect outer = F.adjusted(-u.p1 - 1, -u.p1 - 1, 2 * u.p1 + 2, 2 * u.p1 + 2);
            const QRect inner = F.adjusted(u.p1 + 1, u.p1 + 1, -1, -1);
            for (int y = outer.top(); y <= outer.bottom(); ++y)
                for (int x = outer.left(); x <= outer.right(); ++x)
                    if (!inner.contains(x, y))
                        allowed.add(x, y, x, y);
            // The shadow is looked for below the bottom edge, starting 2 * u.p1 in from the left.
            // With u.p1 = 1 and a width of 50, that is 48 x 3 pixels, of which 50 have to be
            // black.
            QVERIFY2(countColour(image, black, F.left() + 2 * u.p1, F.bottom() + 1, F.right(),
                                 F.bottom() + 2 * u.p1 + 1)
                         >= F.width(),
                     qPrintable(name));
        }
        int stray = 0;
        QPoint first;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::white) && !allowed.at(x, y)) {
                    if (stray++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1: %2 pixels off the predicted lines, first at %3, %4")
                                            .arg(name).arg(stray).arg(first.x()).arg(first.y())));
        ++checked;
    }
    // An exact count, so a fixture case that loses or gains its raster flag has to be matched
    // here.
    QCOMPARE(checked, 14);
}

void ZPTableLayoutTest::oneBackgroundAgainstCellFills()
{
    const QVector<QColor> palette = appColorPalette();
    const QColor red = palette.at(2);
    for (double r : {72.0, 300.0}) {
        const ZPTable::Units u(r);
        ZPTable t;
        t.setSize(2, 3, true);
        t.options.minimumRowSize = 20;
        t.options.minimumColumnSize = 36;
        for (ZPTableCell &c : t.cells) {
            c.style.backgroundPattern = 7;
            c.style.backgroundColor = 2;
            c.style.horizontalLineStyle = 1;
            c.style.verticalLineStyle = 1;
        }
        t.frame.style = 1;
        QImage one(400 * r / 72, 200 * r / 72, QImage::Format_RGB32);
        one.fill(Qt::white);
        {
            QPainter p(&one);
            t.draw(p, palette, QPointF(10, 10), TableLabelOptions(), r, 1.0, true);
        }
        // One rectangle: inside the frame inset at the left and top, to the
        // table's right and bottom edges.
        const QRect T(10, 10, int(t.bounds.width()), int(t.bounds.height()));
        // T is built after draw(), because setSize() leaves the bounds null and draw() lays the
        // table out.
        QCOMPARE(inkOf(one, red, one.rect()), T.adjusted(u.p1, u.p1, 0, 0));
        // One differing cell: every cell its own rectangle, the last row p1
        // shorter, the width to the cells' right edge.
        t.cells[4].style.backgroundColor = 4;
        QImage own(one.size(), QImage::Format_RGB32);
        own.fill(Qt::white);
        {
            QPainter p(&own);
            t.draw(p, palette, QPointF(10, 10), TableLabelOptions(), r, 1.0, true);
        }
        const int cw = t.cells.at(0).layoutWidth * u.p4;
        const int rh = t.cells.at(0).layoutHeight * u.p1;
        // Measured back from the right edge, because the cells end there. QRect's right() is the
        // last pixel inside, so + 1 gives the edge: T at 10 and 109 wide has right() 118 and its
        // edge at 119.
        const QRect cells(T.right() + 1 - 3 * cw, T.top() + u.p1, 3 * cw, 2 * rh - u.p1);
        QCOMPARE(inkOf(own, red, own.rect()) | inkOf(own, palette.at(4), own.rect()), cells);
        // Index 4 of three columns is row 1, column 1, hence one cell width to the right and one
        // row down; being in the last row it loses u.p1 of height.
        QCOMPARE(inkOf(own, palette.at(4), own.rect()),
                 QRect(cells.left() + cw, cells.top() + rh, cw, rh - u.p1));
    }
}

void ZPTableLayoutTest::paletteWhiteFillsSolid()
{
    // A palette whose first entry is not pure white, and a cell colour
    // equal to it: solid whatever the pattern.
    QVector<QColor> palette = appColorPalette();
    palette[0] = QColor(255, 250, 200);
    palette[9] = palette[0];
    palette[10] = QColor(0, 0, 255);
    ZPTable t;
    t.setSize(1, 1, true);
    t.options.minimumRowSize = 30;
    t.options.minimumColumnSize = 40;
    t.frame.style = 1;
    t.cells[0].style.horizontalLineStyle = 1;
    t.cells[0].style.verticalLineStyle = 1;
    // Entry 9 has another index but the same colour as entry 0, so the match is made by colour,
    // not by index. Entry 10 is the contrast and only has to show some blue.
    for (int colour : {9, 10}) {
        t.cells[0].style.backgroundPattern = 3;
        t.cells[0].style.backgroundColor = colour;
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            t.draw(p, palette, QPointF(5, 5), TableLabelOptions(), 72, 1.0, true);
        }
        const QRect area(8, 8, 30, 20);
        const int solid = countColour(image, palette[0], area.left(), area.top(), area.right(), area.bottom());
        if (colour == 9)
            QCOMPARE(solid, area.width() * area.height());
        else
            QVERIFY(countColour(image, palette[10], area.left(), area.top(), area.right(), area.bottom()) > 0);
    }
}

void ZPTableLayoutTest::frameWidthPoints()
{
    ZPTable t;
    // The index is the style. 5 answers 0 although it is drawn as a ring with a shadow, so callers
    // cannot take 0 to mean that there is no frame.
    const QVector<int> want{0, 0, 1, 2, 3, 0, 3, 0};
    for (int style = 0; style < want.size(); ++style) {
        t.frame.style = style;
        QCOMPARE(t.frameWidthPoints(), want.at(style));
    }
}

void ZPTableLayoutTest::textBaselineAndAlignment_data()
{
    QTest::addColumn<double>("r");
    QTest::newRow("50") << 50.0;
    QTest::newRow("51") << 51.0;
    QTest::newRow("72") << 72.0;
    QTest::newRow("300") << 300.0;
}

void ZPTableLayoutTest::textBaselineAndAlignment()
{
    QFETCH(double, r);
    const ZPTable::Units u(r);
    const QVector<QColor> palette = appColorPalette();
    // Row 0: left, right and centred texts; row 1 the same centred text
    // over a 1-point and a 3-point bottom line. Lines and frame in red, so
    // only the texts are black.
    ZPTable t;
    t.setSize(2, 3, true);
    t.frame.color = 2;
    // Cells 3 to 5 form the second row; cell 4 alone has bottom line style 6, so cells 3 and 4
    // differ in nothing but that line.
    const int aligns[6] = {1, 2, 3, 3, 3, 3};
    const int bottoms[6] = {3, 3, 3, 3, 6, 3};
    for (int k = 0; k < 6; ++k) {
        ZPTableCellStyle &s = t.cells[k].style;
        s.fontFamily = Sans;
        s.alignment = aligns[k];
        s.horizontalLineStyle = bottoms[k];
        s.horizontalLineColor = 2;
        s.verticalLineColor = 2;
        t.cells[k].text = QStringLiteral("H");
    }
    QImage image(int(300 * r / 72), int(120 * r / 72), QImage::Format_RGB32);
    // A QFont size in points is turned into pixels by the resolution of the device. The image gets
    // r as its own, 72 dpi being 2835 dots per metre, so text is painted at the scale the table is
    // laid out for.
    image.setDotsPerMeterX(qRound(r / 0.0254));
    image.setDotsPerMeterY(qRound(r / 0.0254));
    image.fill(Qt::white);
    {
        QPainter p(&image);
        t.draw(p, palette, QPointF(10, 10), TableLabelOptions(), r, 1.0, true);
    }
    const QFontMetricsF fm(t.cells.at(0).style.font(), &image);
    const double top = 10 + u.p1;
    QVector<QRectF> rects;
    double x = 10;
    double y = top;
    for (int k = 0; k < 6; ++k) {
        const ZPTableCell &c = t.cells.at(k);
        if (k == 3) {
            x = 10;
            y += t.cells.at(0).layoutHeight * u.p1;
        }
        rects.append(QRectF(x + u.p1, y, c.layoutWidth * u.p4, c.layoutHeight * u.p1));
        x += c.layoutWidth * u.p4;
    }
    QVector<QRect> ink;
    for (const QRectF &rect : rects)
        ink.append(textInkOf(image, rect.toRect().adjusted(1, 1, -1, -1)));
    // A null rectangle has its bottom at -1, so without this check a missing text would enter the
    // sums below as a position.
    for (const QRect &i : ink)
        QVERIFY(!i.isEmpty());
    const double lineHeight = fm.ascent() + fm.descent() + fm.leading();
    // The line is centred in the height left after u.p2 is taken off at the bottom. With a height
    // of 20, a line height of 14 and u.p2 = 2, the text starts (20 - 14 - 2) / 2 = 2 down, and an
    // ascent of 11.6, cut to 11, puts the baseline 13 below the top.
    const double baseline = rects[0].top() + std::trunc(fm.ascent())
                            + (rects[0].height() - lineHeight - u.p2) * 0.5;
    // The H stands on the baseline, to the pixel.
    QVERIFY2(std::abs(ink[0].bottom() + 1 - baseline) <= 1.0,
             qPrintable(QStringLiteral("%1 %2").arg(ink[0].bottom()).arg(baseline)));
    const double leftAnchor = rects[0].left() + u.p3;
    QVERIFY(std::abs(ink[0].left() - (leftAnchor + fm.leftBearing(QLatin1Char('H')))) <= 1.0);
    const double rightAnchor = rects[1].right() - u.p4 - u.p2;
    QVERIFY(std::abs(ink[1].right() + 1 - (rightAnchor - fm.rightBearing(QLatin1Char('H')))) <= 1.0);
    const double centre = rects[2].left() + rects[2].width() * 0.5;
    QVERIFY(std::abs((ink[2].left() + ink[2].right() + 1) * 0.5 - centre) <= 1.0);
    // Over a 3-point bottom line the text rises by p1 above 50 dpi only.
    QCOMPARE(ink[3].bottom() - ink[4].bottom(), r > 50 ? u.p1 : 0);
    // With the distance between the two cells taken off, the left edges agree: the thick line
    // moves the text up but not sideways.
    QCOMPARE(ink[3].left(), ink[4].left() - int(rects[4].left() - rects[3].left()));
}

void ZPTableLayoutTest::hugeTextsAndSizesStayInRange()
{
    ZPTable t;
    t.setSize(ZPTable::kMaxRows, ZPTable::kMaxColumns, true);
    const QString wide(20000, QLatin1Char('W'));
    for (ZPTableCell &c : t.cells) {
        c.text = wide;
        c.style.fontSize = INT_MAX;
        c.style.verticalLineStyle = 1;
    }
    t.options.minimumColumnSize = INT_MAX;
    t.options.minimumRowSize = INT_MAX;
    // Adding up even two such sizes passes the range of int, so the layout has to limit them; a
    // wrapped sum could show as a negative size below.
    ZPTable::setCellMeasureHook([](const ZPTableCell &, double) { return QSize(INT_MAX, INT_MAX); });
    const QRectF rect = t.computeLayout(TableLabelOptions(), 300, 1.0, nullptr);
    QVERIFY(rect.width() > 0 && rect.height() > 0 && std::isfinite(rect.width()));
    for (const ZPTableCell &c : t.cells)
        QVERIFY(c.layoutWidth >= 0 && c.layoutHeight >= 0);
    // And through the label itself, on a painter, a size of 999 points.
    ZPTable::setCellMeasureHook(nullptr);
    ZPTable small;
    small.setSize(1, 2, true);
    small.cells[0].text = wide;
    // font() keeps point sizes between 1 and 999, so -40 becomes 1 and 5000 becomes 999.
    small.cells[0].style.fontSize = -40;
    small.cells[1].text = QStringLiteral("x");
    small.cells[1].style.fontSize = 5000;
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter p(&image);
    const QRectF r2 = small.computeLayout(TableLabelOptions(), 300, 1.0, &p);
    QVERIFY(r2.width() > 0 && r2.height() > 0);
    QVERIFY(small.cells.at(0).layoutWidth > 0 && small.cells.at(1).layoutHeight > 0);
    // No pixel is compared; drawing only has to come through with a table far larger than the
    // image.
    small.draw(p, appColorPalette(), QPointF(0, 0), TableLabelOptions(), 300, 1.0, false);
}

QTEST_MAIN(ZPTableLayoutTest)
#include "tst_ZPTableLayout.moc"
