#include "core/ColorPalette.h"
#include "core/GeometryHelpers.h"
#include "core/ZPException.h"
#include "core/LabelInfo.h"
#include "plot/PlotLabel.h"
#include "plot/PlotLabelHost.h"
#include "support/Fixtures.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

const QString Sans = QStringLiteral("DejaVu Sans");
// Ten plot units make one page point on both axes, so the plot position (3000, 3000) used by many
// tests lies at page point (300, 300).
const QRectF Page(0, 0, 600, 600);
const QRectF PlotUnits(0, 0, 6000, 6000);

// A plot whose 600-point page is the plot-unit square, shown at a
// resolution with its page at the widget's origin; it records the legend
// samples' markers and lines.
class FakePlot : public PlotLabelHost
{
public:
    FakePlot()
    {
        initColorPalette(style.palette);
        // Differs from both the white test image and the white interior colour, so green pixels
        // can only come from filling with the background colour.
        style.background = QColor(0, 200, 0);
        style.interiorOrBackground = Qt::white;
        style.alternateFamily = QStringLiteral("DejaVu Serif");
    }

    QPointF mapPlotToPagePoint(const QPointF &p) const override
    {
        return mapPointBetweenRects(p, PlotUnits, Page);
    }
    QPointF mapPageToPlotPoint(const QPointF &p) const override
    {
        return mapPointBetweenRects(p, Page, PlotUnits);
    }
    QPointF mapPlotToTargetPoint(const QPointF &p, const QRectF &target) const override
    {
        return mapPointBetweenRects(p, PlotUnits, target);
    }
    // At 72 dpi one page point is one widget pixel; at 144 dpi the page covers 1200 x 1200 pixels,
    // so a mix-up of page and widget units shows.
    QRectF pageRectInWidget() const override { return scaleRect(Page, dpi / 72); }
    QRectF mapWidgetToPageRect(const QRectF &r) const override
    {
        return mapRectBetweenRects(r, pageRectInWidget(), Page);
    }
    double resolution() const override { return dpi; }
    PlotLabelStyle labelStyle() const override { return style; }
    LegendSampleStyle legendSampleStyle(int variable) const override
    {
        // Logs the variable before returning the one shared sample, so tests can tell which
        // variable the label decoded and whether it asked at all.
        sampledVariables.append(variable);
        return sample;
    }
    // Proportional to the level, so level 2 gives 20; the bubble legend's expected width and
    // height are built on that number.
    double bubbleDiameter(int, int level) const override { return 10.0 * level; }
    double lineWidthForCode(int code, double resolution) const override
    {
        // Code 0 is one point wide: code 1 at 144 dpi gives 2 * 144 / 72 = 4 pixels.
        return (code + 1) * resolution / 72;
    }
    void drawMarkerSymbol(QPainter &painter, int type, int size, const QPointF &centre, int,
                          const QColor &line, const QColor &, const QColor &) const override
    {
        // Only records and paints nothing. The centre goes through the painter's transform, so the
        // stored point is in device coordinates even if the label has translated or rotated the
        // painter.
        markers.append({type, size, painter.transform().map(centre), line});
    }
    void drawDashedLine(QPainter &painter, const QLineF &line, const QPen &pen, int lineStyle,
                        double resolution) const override
    {
        // Stored in device coordinates like the markers, so the two can be compared directly; the
        // base class then really draws the line.
        lines.append({painter.transform().map(line), lineStyle, pen.color()});
        PlotLabelHost::drawDashedLine(painter, line, pen, lineStyle, resolution);
    }

    struct Marker
    {
        int type;
        int size;
        QPointF centre;
        QColor line;
    };
    struct Line
    {
        QLineF line;
        int style;
        QColor color;
    };

    double dpi = 72;
    PlotLabelStyle style;
    LegendSampleStyle sample;
    // The host's overrides are const, so the logs they append to must be mutable. They are not
    // emptied between draws, which is why a second check uses a fresh host.
    mutable QVector<int> sampledVariables;
    mutable QVector<Marker> markers;
    mutable QVector<Line> lines;
};

QFont sans(int size)
{
    return QFont(Sans, size);
}

// Builds an ordinary label: one run of the sans font with colour 7 starting at character 0, and
// kind, rotation and alignment zero after the reset. Tests change single fields from there.
PlotLabel labelAt(const QString &text, const QPointF &plotPosition, int size = 12)
{
    PlotLabel label;
    label.reset();
    label.text = ZPLabel(text, ZPStyleRun(sans(size), 7, 0));
    label.position = plotPosition;
    return label;
}

// The text's own rectangle, as the rich text measures it at that anchor.
QRectF textBounds(const PlotLabel &label, const FakePlot &plot, const QPointF &anchor, double scale)
{
    // Works on a copy, because setting the script options and scale would otherwise alter the
    // label under test.
    ZPLabel text = label.text;
    text.setScriptOptions(plot.style.superscriptOffset, plot.style.subscriptOffset,
                          plot.style.scriptSize, plot.style.alternateFamily);
    text.setScale(scale);
    LabelInfo info;
    return text.bounds(nullptr, anchor, info, label.alignment);
}

// Serializes anything that has a write(QDataStream &) method. Comparing two such byte arrays also
// covers the stored fields that a test does not check one by one.
template <typename T>
QByteArray written(const T &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.write(out);
    return bytes;
}

// The size equals the page at 72 dpi, so at that resolution page points and image pixels coincide.
QImage whiteImage()
{
    QImage image(600, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Counts exact matches only, so antialiased edge pixels of a blended colour are left out. QRect's
// bottom() and right() are the last row and column inside it, hence the inclusive loops.
int countPixels(const QImage &image, const QColor &color, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row
// added there, so the two have to be renamed together.
class PlotLabelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void freeAndUsedSlots();
    void applyAttributes_data();
    void applyAttributes();
    void setAttribute_data();
    void setAttribute();
    void goldenRecords();
    void badRecordsLeaveTheLabelAlone_data();
    void badRecordsLeaveTheLabelAlone();
    void attributesRecord();
    void moveAndRescale();
    void boundsModes_data();
    void boundsModes();
    void rotatedBounds();
    void legendBounds_data();
    void legendBounds();
    void hitTests_data();
    void hitTests();
    void erasing();
    void legendSamples_data();
    void legendSamples();
    void fillSample();
    void selectionFrame();
};

void PlotLabelTest::initTestCase()
{
    // Text widths and the family names in the fixtures depend on these fonts. addApplicationFont
    // returns -1 on failure, and a failure here makes Qt Test skip the remaining tests instead of
    // letting them fail on a substitute font.
    for (const char *file : {"DejaVuSans.ttf", "DejaVuSerif.ttf"})
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/")
                                                  + QLatin1String(file))
                >= 0);
}

void PlotLabelTest::freeAndUsedSlots()
{
    PlotLabel label;
    // A new label and a cleared one have flags 1 and no text runs; reset() gives flags 0, which
    // marks the slot as taken.
    QCOMPARE(int(label.flags), 1);
    QVERIFY(label.text.isEmpty() && label.text.runCount() == 0);

    // Non-default values go in first, so the checks after reset() show that it really overwrites
    // them.
    label.kind = 7;
    label.rotation = 2;
    label.position = QPointF(5, 6);
    label.text.appendText(QStringLiteral("x"));
    label.reset();
    QCOMPARE(int(label.flags), 0);
    QCOMPARE(int(label.kind), 0);
    QCOMPARE(int(label.rotation), 0);
    QCOMPARE(label.position, QPointF());
    QVERIFY(label.text.isEmpty());

    label.setText(QStringLiteral("abc"));
    QCOMPARE(label.text.text(), QStringLiteral("abc"));
    label.clear();
    QCOMPARE(int(label.flags), 1);
    QCOMPARE(label.text.runCount(), 0);

    for (int kind : {0, 2, 3, 5, 6, 8, 9, 10, 124})
        QVERIFY(!(label.kind = qint16(kind), label.isLegendKind()));
    for (int kind : {1, 4, 7})
        QVERIFY((label.kind = qint16(kind), label.isLegendKind()));
}

void PlotLabelTest::applyAttributes_data()
{
    // Each flag says whether the mode carries that attribute over. Font, style flags and
    // background erasing are expected in all five modes, so they have no column.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("color");
    QTest::addColumn<bool>("rotation");
    QTest::addColumn<bool>("alignment");
    QTest::newRow("0") << 0 << true << false << false;
    QTest::newRow("1") << 1 << false << true << true;
    QTest::newRow("2") << 2 << true << true << true;
    QTest::newRow("3") << 3 << true << true << false;
    QTest::newRow("4") << 4 << false << true << false;
}

void PlotLabelTest::applyAttributes()
{
    QFETCH(int, mode);
    QFETCH(bool, color);
    QFETCH(bool, rotation);
    QFETCH(bool, alignment);

    PlotLabel label = labelAt(QStringLiteral("two runs"), QPointF());
    // A second run with its own size and colour, starting at character 4, shows that applying
    // attributes merges the text into a single run.
    label.text.appendRun(ZPStyleRun(sans(30), 4, 4));
    label.kind = 9;
    LAttributes a;
    a.styleFlags = LAttributes::Bold | LAttributes::Underline | LAttributes::StrikeOut;
    a.rotation = 3;
    a.alignment = 2;
    a.fontFamily = Sans;
    a.pointSize = 17;
    a.color = 33;
    // Matches the kind already set on the label, so that the whole-record comparison for mode 2
    // can hold.
    a.labelKind = 9;
    a.eraseBackground = true;
    label.applyAttributes(a, mode);

    QCOMPARE(label.text.runCount(), 1);
    const ZPStyleRun &run = label.text.styleRunAt(0);
    QCOMPARE(run.family(), Sans);
    QCOMPARE(run.pointSize(), 17);
    QVERIFY(run.isBold() && run.isUnderline() && run.isStrikeOut());
    QVERIFY(!run.isItalic() && !run.isOverline());
    QVERIFY(label.eraseBackground);
    // When a mode does not carry the colour, the merged run keeps 7, the first run's colour, and
    // not the second run's 4.
    QCOMPARE(int(run.color), color ? 33 : 7);
    QCOMPARE(int(label.rotation), rotation ? 3 : 0);
    QCOMPARE(int(label.alignment), alignment ? 2 : 0);

    // and back: mode 2 carries everything, so the attributes return whole
    if (mode == 2)
        QCOMPARE(label.attributes(), a);
}

void PlotLabelTest::setAttribute_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("rotation") << 1;
    QTest::newRow("alignment") << 2;
    QTest::newRow("family") << 3;
    QTest::newRow("size") << 4;
    QTest::newRow("style") << 5;
    QTest::newRow("colour") << 6;
    QTest::newRow("erase") << 7;
    // No attribute has code 8, so this row expects the label to stay exactly as it was.
    QTest::newRow("none") << 8;
}

void PlotLabelTest::setAttribute()
{
    QFETCH(int, code);
    PlotLabel label = labelAt(QStringLiteral("two runs"), QPointF());
    label.text.appendRun(ZPStyleRun(QFont(QStringLiteral("DejaVu Serif"), 30), 4, 4));
    // Copied before the call, since the expectations for untouched attributes are read from the
    // old runs.
    const PlotLabel before = label;
    LAttributes a;
    a.rotation = 1;
    a.alignment = 1;
    a.fontFamily = QStringLiteral("Family X");
    a.pointSize = 0;   // becomes 1
    a.styleFlags = LAttributes::Italic | LAttributes::Overline;
    a.color = -1;
    a.eraseBackground = true;
    label.setAttribute(code, a);

    QCOMPARE(int(label.rotation), code == 1 ? 1 : 0);
    QCOMPARE(int(label.alignment), code == 2 ? 1 : 0);
    QCOMPARE(label.eraseBackground, code == 7);
    // Unlike applyAttributes(), a single attribute is written into both runs, which stay separate
    // and keep their start positions.
    QCOMPARE(label.text.runCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const ZPStyleRun &run = label.text.styleRunAt(i);
        const ZPStyleRun &old = before.text.styleRunAt(i);
        QCOMPARE(run.family(), code == 3 ? QStringLiteral("Family X") : old.family());
        QCOMPARE(run.pointSize(), code == 4 ? 1 : old.pointSize());
        QCOMPARE(run.isItalic() && run.isOverline(), code == 5);
        QCOMPARE(int(run.color), code == 6 ? -1 : int(old.color));
        QCOMPARE(run.start, old.start);
    }
}

void PlotLabelTest::goldenRecords()
{
    PlotLabel label;
    label.flags = 0;
    label.rotation = 3;
    label.alignment = 2;
    label.kind = 7;
    label.variable = -4;
    label.secondIndex = 5;
    // The fractional coordinate would expose a position stored as integers.
    label.position = QPointF(1500, 4250.5);
    label.eraseBackground = true;
    label.text = ZPLabel(QStringLiteral("Sample"), ZPStyleRun(sans(12), 7, 0));
    const QByteArray golden = fixtureBytes("plot", "plot_label.bin");
    QCOMPARE(written(label), golden);

    QByteArray bytes = golden;
    QDataStream in(&bytes, QIODevice::ReadOnly);
    PlotLabel back;
    back.read(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    // Reading must consume exactly what was written; a label that read too little would leave the
    // stream misplaced for whatever follows it.
    QVERIFY(in.atEnd());
    QCOMPARE(int(back.kind), 7);
    QCOMPARE(int(back.variable), -4);
    QCOMPARE(back.position, QPointF(1500, 4250.5));
    // Writing the label back covers the fields not compared above.
    QCOMPARE(written(back), golden);
}

void PlotLabelTest::badRecordsLeaveTheLabelAlone_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("bytesRead");
    QTest::newRow("label version 2") << "plot_label_version2.bin" << 6;
    // The label's header takes 6 bytes, its fields 12 + 16 + 1, and the text's own header 6 more,
    // so reading stops after 41 bytes.
    QTest::newRow("text version 2") << "plot_label_bad_text.bin" << 6 + 12 + 16 + 1 + 6;
}

void PlotLabelTest::badRecordsLeaveTheLabelAlone()
{
    QFETCH(QString, fixture);
    QFETCH(int, bytesRead);
    QByteArray bytes = fixtureBytes("plot", fixture);
    // An explicit buffer lets the test ask how far the reader got before it threw.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    PlotLabel label = labelAt(QStringLiteral("kept"), QPointF(10, 20));
    label.kind = 3;
    // A snapshot in bytes, taken after the last change to the label. It has to match after the
    // failed read, so read() may not leave the label half filled, even when the failure comes as
    // late as the text.
    const QByteArray before = written(label);
    try {
        label.read(in);
        QFAIL("no exception");
    } catch (const ZPException &e) {
        // Both bad records must give the same type and id, whether the label's version or that of
        // its nested text is wrong.
        QCOMPARE(e.type(), 10);
        QCOMPARE(e.errorId(), 15);
    }
    QCOMPARE(written(label), before);
    QCOMPARE(int(buffer.pos()), bytesRead);   // a bad label version stops before its text
}

void PlotLabelTest::attributesRecord()
{
    LAttributes a;
    QCOMPARE(written(a), fixtureBytes("plot", "lattributes_default.bin"));
    a.styleFlags = 0x15;
    a.rotation = 3;
    a.alignment = 1;
    a.fontFamily = Sans;
    a.pointSize = 14;
    a.color = 33;
    a.labelKind = 8;
    a.eraseBackground = true;
    const QByteArray golden = fixtureBytes("plot", "lattributes_label.bin");
    QCOMPARE(written(a), golden);
    QByteArray bytes = golden;
    QDataStream in(&bytes, QIODevice::ReadOnly);
    LAttributes back;
    in >> back;
    QCOMPARE(back, a);

    // Both a wrong version and a wrong tag must throw and leave the target as it was.
    for (const char *bad : {"lattributes_version2.bin", "lattributes_wrong_tag.bin"}) {
        QByteArray b = fixtureBytes("plot", QLatin1String(bad));
        QDataStream badIn(&b, QIODevice::ReadOnly);
        LAttributes kept = a;
        QVERIFY_EXCEPTION_THROWN(badIn >> kept, ZPException);
        QCOMPARE(kept, a);
    }
}

void PlotLabelTest::moveAndRescale()
{
    FakePlot plot;
    PlotLabel label = labelAt(QStringLiteral("m"), QPointF(1000, 2000));
    // The last argument selects an offset or an absolute point. Here 10 and -5 page points are 100
    // and -50 plot units, which turns (1000, 2000) into (1100, 1950).
    label.move(plot, QPointF(10, -5), true);   // page offset
    QCOMPARE(label.position, QPointF(1100, 1950));
    label.move(plot, QPointF(300, 30), false);   // page point
    QCOMPARE(label.position, QPointF(3000, 300));

    // 100 x 100 to 200 x 100: the anchor follows, sizes grow by 1.5
    label = labelAt(QStringLiteral("ab"), QPointF(500, 1000), 10);
    label.text.appendRun(ZPStyleRun(sans(1), 7, 1));
    // The anchor is page point (50, 100); doubling the width moves it to (100, 100), which is
    // (1000, 1000) in plot units. Font sizes grow by the mean of the two side ratios, (2 + 1) / 2
    // = 1.5.
    label.rescale(plot, QRectF(0, 0, 100, 100), QRectF(0, 0, 200, 100));
    QCOMPARE(label.position, QPointF(1000, 1000));
    QCOMPARE(label.text.styleRunAt(0).font.pointSizeF(), 15.0);
    QCOMPARE(label.text.styleRunAt(1).font.pointSizeF(), 1.5);
    // shrinking never goes below one point
    label.rescale(plot, QRectF(0, 0, 100, 100), QRectF(0, 0, 10, 10));
    // Both ratios are 0.1, so 1.5 points would shrink to 0.15 and is held at 1.
    QCOMPARE(label.text.styleRunAt(1).font.pointSizeF(), 1.0);
    // an old side of no extent counts as 1
    label = labelAt(QStringLiteral("ab"), QPointF(500, 1000), 10);
    // The zero width counts as 1, so the ratios are 3 / 1 and 100 / 100, their mean is 2, and 10
    // points become 20.
    label.rescale(plot, QRectF(0, 0, 0, 100), QRectF(0, 0, 3, 100));
    QCOMPARE(label.text.styleRunAt(0).font.pointSizeF(), 20.0);
}

void PlotLabelTest::boundsModes_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("before");   // growth on the left and top
    QTest::addColumn<double>("after");    // growth on the right and bottom
    // at 72 dpi e = 1 (odd, so p = 1); at 300 dpi e = 4.1667 (p = 0)
    QTest::newRow("72 mode 0") << 72.0 << 0 << 0.0 << 1.0;
    QTest::newRow("72 mode 1") << 72.0 << 1 << 1.0 << 1.0;
    // Mode 2 adds 20 to e on each side, so 1 becomes 21 at 72 dpi.
    QTest::newRow("72 mode 2") << 72.0 << 2 << 21.0 << 21.0;
    QTest::newRow("72 mode 3") << 72.0 << 3 << 7.0 << 7.0;
    QTest::newRow("72 mode 4") << 72.0 << 4 << 0.0 << 0.0;
    QTest::newRow("300 mode 0") << 300.0 << 0 << 2.0 << 2.0;
    QTest::newRow("300 mode 1") << 300.0 << 1 << 300.0 / 72 << 300.0 / 72;
    QTest::newRow("300 mode 2") << 300.0 << 2 << 300.0 / 72 + 20 << 300.0 / 72 + 20;
    // Mode 3 adds 6 * 72 / resolution to e: 6 at 72 dpi, 432 / 300 = 1.44 at 300 dpi. This part
    // shrinks as the resolution rises, while e grows.
    QTest::newRow("300 mode 3") << 300.0 << 3 << 300.0 / 72 + 1.44 << 300.0 / 72 + 1.44;
    // The label is free text without a legend sample, so the mode for the sample area adds nothing
    // to the text's rectangle.
    QTest::newRow("300 mode 6 (no sample)") << 300.0 << 6 << 0.0 << 0.0;
}

void PlotLabelTest::boundsModes()
{
    QFETCH(double, resolution);
    QFETCH(int, mode);
    QFETCH(double, before);
    QFETCH(double, after);
    FakePlot plot;
    PlotLabel label = labelAt(QStringLiteral("Bounds\nof two"), QPointF(3000, 1500));
    label.alignment = 1;
    // An offset target shows that its origin is counted: 50 + 3000 / 5 = 650 and 50 + 1500 / 5 =
    // 350, the anchor used below.
    const QRectF target(50, 50, 1200, 1200);
    const double scale = resolution / 72;
    const QRectF text = textBounds(label, plot, QPointF(650, 350), scale);
    QCOMPARE(label.bounds(plot, resolution, scale, target, mode),
             text.adjusted(-before, -before, after, after));
}

void PlotLabelTest::rotatedBounds()
{
    FakePlot plot;
    PlotLabel label = labelAt(QStringLiteral("Turned"), QPointF(3000, 3000));
    const QRectF r = textBounds(label, plot, QPointF(300, 300), 1);
    const QPointF a(300, 300);
    // -270 degrees turns a point (dx, dy) about the anchor into (-dy, dx)
    label.rotation = 3;
    // Mode 4 adds no margin, so only the turn matters. Because (dx, dy) becomes (-dy, dx), the old
    // bottom edge gives the new left and the old left edge gives the new top.
    QCOMPARE(label.bounds(plot, 72, 1, Page, 4),
             QRectF(QPointF(a.x() - (r.bottom() - a.y()), a.y() + (r.left() - a.x())),
                    QPointF(a.x() - (r.top() - a.y()), a.y() + (r.right() - a.x()))));
    label.rotation = 2;
    // A half turn mirrors both axes about the anchor, so the right edge becomes the left and the
    // bottom becomes the top.
    QCOMPARE(label.bounds(plot, 72, 1, Page, 4),
             QRectF(QPointF(2 * a.x() - r.right(), 2 * a.y() - r.bottom()),
                    QPointF(2 * a.x() - r.left(), 2 * a.y() - r.top())));
}

void PlotLabelTest::legendBounds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("markerSize");
    QTest::addColumn<double>("sampleWidth");
    QTest::addColumn<bool>("markerGrows");
    // a 6-point text is short enough for a 30-point marker to stand out:
    // (30 - 1) / 3 - 2 = 7 points against half the text height
    QTest::newRow("legend, big marker") << 1 << 2 << 0 << 30 << 38.0 << true;
    QTest::newRow("legend, small marker") << 1 << 2 << 0 << 12 << 38.0 << false;
    QTest::newRow("fit equation") << 4 << 1 << 3 << 30 << 38.0 << true;
    QTest::newRow("fill sample ignores the marker") << 1 << 10 << -3 << 30 << 38.0 << false;
    // The bubble sets the width here: twice the 20-point diameter plus 4 makes 44 points, whatever
    // the marker size.
    QTest::newRow("bubble legend") << 7 << 29 << 0 << 12 << 2 * 20.0 + 4 << true;
    // An invalid variable still reserves the sample's width but contributes no marker height.
    QTest::newRow("variable out of range") << 1 << 2 << 300 << 30 << 38.0 << false;
}

void PlotLabelTest::legendBounds()
{
    QFETCH(int, kind);
    QFETCH(int, plotType);
    QFETCH(int, variable);
    QFETCH(int, markerSize);
    QFETCH(double, sampleWidth);
    QFETCH(bool, markerGrows);
    FakePlot plot;
    plot.style.plotType = plotType;
    plot.sample.markerSize = markerSize;
    PlotLabel label = labelAt(QStringLiteral("entry"), QPointF(3000, 3000), 6);
    label.kind = qint16(kind);
    label.variable = qint16(variable);
    label.secondIndex = 2;   // bubble level 2: 20 points

    const double resolution = 144;
    const double scale = 2;
    const QRectF target(0, 0, 1200, 1200);
    const QPointF anchor(600, 600);
    ZPLabel text = label.text;
    text.setScriptOptions(0.44, 0.44, 0.7, plot.style.alternateFamily);
    text.setScale(scale);
    LabelInfo info;
    const QRectF t = text.bounds(nullptr, anchor, info, 0);
    // The text height in pixels; half of it is what a marker or bubble has to exceed before the
    // bounds grow.
    const double f = info.ascentPlusDescent();

    const QRectF b = label.bounds(plot, resolution, scale, target, 4);
    QCOMPARE(b.left(), t.left() - sampleWidth * 2);
    QCOMPARE(b.right(), t.right());
    // The amount by which the marker or bubble stands out past half the text height. A 30-point
    // marker gives 2 * (floor(29 / 3) - 2) = 14 pixels and the bubble 2 * (20 + 4) = 48, each less
    // f / 2.
    double l = 0;
    if (markerGrows)
        l = kind == 7 ? scale * (20 + 4) : scale * (std::floor((markerSize - 1) / 3.0) - 2);
    l -= f / 2;
    // The top has one extra point even when nothing stands out, whereas the bottom grows by the
    // overhang alone.
    QCOMPARE(b.top(), t.top() - (l > 0 ? l + scale : scale));
    QCOMPARE(b.bottom(), t.bottom() + std::max(l, 0.0));
    if (markerGrows)
        QVERIFY(b.bottom() > t.bottom());

    // the sample area alone
    const QRectF sample = label.bounds(plot, resolution, scale, target, PlotLabel::SampleArea);
    QCOMPARE(sample.left(), b.left());
    QCOMPARE(sample.width(), sampleWidth * 2);
}

void PlotLabelTest::hitTests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("offset");   // from the anchor, page points
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("onSample");
    QTest::newRow("on the text") << 0 << QPointF(5, -3) << true << -1 << false;
    QTest::newRow("above") << 0 << QPointF(5, -40) << false << -1 << false;
    QTest::newRow("right of it") << 0 << QPointF(200, -3) << false << -1 << false;
    QTest::newRow("left of free text") << 0 << QPointF(-20, -3) << false << -1 << false;
    QTest::newRow("legend sample") << 1 << QPointF(-20, -3) << true << -1 << true;
    QTest::newRow("Y2 legend sample") << 7 << QPointF(-20, -3) << true << -1 << true;
    // The sample of a fit equation counts as part of the label, yet sampleContains() answers only
    // for the legend kinds 1 and 7.
    QTest::newRow("fit equation sample") << 4 << QPointF(-20, -3) << true << -1 << false;
    QTest::newRow("legend text") << 1 << QPointF(5, -3) << true << -1 << false;
}

void PlotLabelTest::hitTests()
{
    QFETCH(int, kind);
    QFETCH(QPointF, offset);
    QFETCH(bool, inside);
    QFETCH(int, handle);
    QFETCH(bool, onSample);
    // Hit points are given in page points, so the same offsets must give the same answers at both
    // resolutions.
    for (double dpi : {72.0, 144.0}) {
        FakePlot plot;
        plot.dpi = dpi;
        plot.style.plotType = 2;
        PlotLabel label = labelAt(QStringLiteral("Hit me"), QPointF(3000, 3000), 12);
        label.kind = qint16(kind);
        const QPointF anchor(300, 300);
        QCOMPARE(label.contains(plot, anchor + offset), inside);
        QCOMPARE(label.handleAt(plot, anchor + offset), handle);
        QCOMPARE(label.sampleContains(plot, anchor + offset), onSample);

        // the corners of the page bounds are the handles, in order
        const QRectF b = plot.mapWidgetToPageRect(
            label.bounds(plot, dpi, dpi / 72, plot.pageRectInWidget(), 0));
        const QPointF corners[] = {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
        // A handle reaches 4 widget pixels from its corner, which is 4 page points at 72 dpi but
        // only 2 at 144. The 0.01 keeps the probe just inside.
        const double reach = 4 * 72 / dpi - 0.01;
        for (int i = 0; i < 4; ++i) {
            // The diagonal probe shows that the hit area is a square: its distance from the corner
            // is larger than the reach along either axis.
            QCOMPARE(label.handleAt(plot, corners[i] + QPointF(reach, -reach)), i);
            // At 72 dpi this lands 8.08 points below the corner. A text shorter than about 12
            // points would bring the lower handle within reach of the probe and break the check.
            QCOMPARE(label.handleAt(plot, corners[i] + QPointF(0, 2 * reach + 0.1)), -1);
        }
    }
}

void PlotLabelTest::erasing()
{
    FakePlot plot;
    const QColor green = plot.style.background;
    struct Case
    {
        const char *name;
        const char *text;
        int kind;
        bool erased;
    };
    for (const Case c : {Case{"text", "Erase", 0, true}, Case{"empty text", "", 0, false},
                         Case{"empty legend entry", "", 1, true}}) {
        PlotLabel label = labelAt(QString::fromLatin1(c.text), QPointF(3000, 3000), 20);
        label.kind = qint16(c.kind);
        label.variable = -1;   // a fill sample, which stays within the bounds
        plot.sample.fillPattern = 23;
        plot.style.plotType = 10;
        label.eraseBackground = true;
        QImage image = whiteImage();
        QPainter painter(&image);
        label.draw(painter, plot, 72, 1, Page, false, false);
        painter.end();
        // Rounded outwards to whole pixels, so a partly covered edge pixel still counts as inside.
        const QRect box = label.bounds(plot, 72, 1, Page, 0).toAlignedRect();
        const int green_ = countPixels(image, green, image.rect());
        QCOMPARE(green_ > 0, c.erased);
        if (c.erased) {
            // The count inside the box equals the count over the whole image, so no green lies
            // outside the bounds.
            QVERIFY2(countPixels(image, green, box) == green_, c.name);   // nothing outside
            // The text covers part of the fill, so the check asks for more than half of the box
            // and not all of it.
            QVERIFY2(green_ > box.width() * box.height() / 2, c.name);
        }
    }
}

void PlotLabelTest::legendSamples_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("lineStyle");
    QTest::addColumn<bool>("hasFits");
    QTest::addColumn<int>("lineStyleDrawn");   // -1 none
    QTest::addColumn<bool>("marker");
    // fit style 5, line style as given, marker mode 2 (all)
    QTest::newRow("scatter, no fit") << 1 << 2 << 0 << false << -1 << true;
    QTest::newRow("scatter with a fit") << 1 << 2 << 0 << true << 5 << true;
    QTest::newRow("line plot") << 1 << 1 << 3 << false << 3 << true;
    QTest::newRow("line plot without line, fitted") << 1 << 1 << 8 << true << 5 << true;
    QTest::newRow("line plot with line, fitted") << 1 << 1 << 3 << true << 3 << true;
    QTest::newRow("step plot has no marker") << 1 << 20 << 3 << false << 3 << false;
    // This kind draws the fit line even though hasFits is false, and never a marker.
    QTest::newRow("fit equation: fit line only") << 4 << 2 << 0 << false << 5 << false;
    QTest::newRow("Y2 legend") << 7 << 2 << 0 << true << 5 << true;
}

void PlotLabelTest::legendSamples()
{
    QFETCH(int, kind);
    QFETCH(int, plotType);
    QFETCH(int, lineStyle);
    QFETCH(bool, hasFits);
    QFETCH(int, lineStyleDrawn);
    QFETCH(bool, marker);
    FakePlot plot;
    plot.style.plotType = plotType;
    plot.sample.lineStyle = lineStyle;
    plot.sample.fitLineStyle = 5;
    plot.sample.fitLineColor = 2;
    plot.sample.lineColor = 1;
    plot.sample.markerType = 4;
    plot.sample.markerSize = 9;
    plot.sample.hasFits = hasFits;
    PlotLabel label = labelAt(QStringLiteral("Entry"), QPointF(3000, 3000), 12);
    label.kind = qint16(kind);
    label.variable = 5;

    QImage image = whiteImage();
    QPainter painter(&image);
    // The target is twice the image's size, so part of the drawing is clipped; the checks below
    // therefore use the recorded calls and not pixels.
    label.draw(painter, plot, 144, 2, QRectF(0, 0, 1200, 1200), false, false);
    painter.end();

    // The label may look up its sample more than once, but each time for its own variable.
    QVERIFY(!plot.sampledVariables.isEmpty());
    for (int v : plot.sampledVariables)
        QCOMPARE(v, 5);
    QCOMPARE(plot.lines.size(), lineStyleDrawn >= 0 ? 1 : 0);
    QCOMPARE(plot.markers.size(), marker ? 1 : 0);
    // at 144 dpi: gap 4, sample 72 wide; the sample ends a gap left of the anchor
    const QPointF anchor(600, 600);
    if (lineStyleDrawn >= 0) {
        const FakePlot::Line &line = plot.lines.first();
        QCOMPARE(line.style, lineStyleDrawn);
        // The fit line and the plot's own line have different colours, so this catches a right
        // style drawn in the wrong colour.
        QCOMPARE(line.color, lineStyleDrawn == 5 ? plot.style.palette.at(2) : plot.style.palette.at(1));
        // The centre is 600 - 36 - 4 = 560. The line starts at 524 and stops one gap short of the
        // sample's right end, at 592.
        QCOMPARE(line.line.x1(), anchor.x() - 36 - 4 - 36);
        QCOMPARE(line.line.x2(), anchor.x() - 36 - 4 + 36 - 4);
        // The anchor lies on the text's baseline, so a level line through the middle of the text
        // has a smaller y.
        QVERIFY(line.line.y1() < anchor.y() && line.line.y1() == line.line.y2());
    }
    if (marker) {
        const FakePlot::Marker &m = plot.markers.first();
        QCOMPARE(m.type, 4);
        QCOMPARE(m.size, 9);
        QCOMPARE(m.centre.x(), anchor.x() - 36 - 4);
        QCOMPARE(m.line, plot.style.palette.at(1));
        if (lineStyleDrawn >= 0)
            QCOMPARE(m.centre.y(), plot.lines.first().line.y1());   // the line runs through it
    }
}

void PlotLabelTest::fillSample()
{
    FakePlot plot;
    plot.style.plotType = 10;
    plot.sample.fillPattern = 9;   // solid
    plot.sample.fillColor = 2;
    plot.style.blackColumnFrame = true;
    PlotLabel label = labelAt(QStringLiteral("Column"), QPointF(3000, 3000), 12);
    label.kind = 1;
    label.alignment = 1;
    // Fill samples are stored as the variable minus 99, so -95 stands for variable 4, the number
    // the host must be asked for.
    label.variable = -99 + 4;   // variable 4's fill

    QImage image = whiteImage();
    QPainter painter(&image);
    label.draw(painter, plot, 72, 1, Page, false, false);
    painter.end();
    QCOMPARE(plot.sampledVariables, QVector<int>{4});
    QVERIFY(plot.lines.isEmpty() && plot.markers.isEmpty());

    // the swatch sits left of the right-aligned text's start
    LabelInfo info;
    const int w = label.text.measure(nullptr, &info);
    // The text ends at the anchor, x = 300, and so starts at 300 - w. The area stops just before
    // that, which leaves the swatch as the only thing that can colour it.
    const QRect left(0, 250, 300 - w - 1, 60);
    const int red = countPixels(image, plot.style.palette.at(2), left);
    QVERIFY(red > 20);
    QVERIFY(countPixels(image, Qt::black, left) > 0);   // the black frame

    // an out-of-range variable from a damaged document draws no sample
    FakePlot other;
    other.style.plotType = 10;
    label.variable = 150;
    QPainter again(&image);
    label.draw(again, other, 72, 1, Page, false, false);
    QVERIFY(other.sampledVariables.isEmpty());
}

void PlotLabelTest::selectionFrame()
{
    FakePlot plot;
    PlotLabel label = labelAt(QStringLiteral("Sel"), QPointF(3000, 3000), 20);
    QImage plain = whiteImage();
    QImage framed = whiteImage();
    {
        QPainter painter(&plain);
        label.draw(painter, plot, 72, 1, Page, true, false);   // selected, no frame asked
    }
    {
        QPainter painter(&framed);
        label.draw(painter, plot, 72, 1, Page, true, true);
    }
    const QRectF b = label.bounds(plot, 72, 1, Page, 0);
    // white inverted is black: the corner squares are solid black
    for (const QPointF &corner : {b.topLeft(), b.bottomRight()}) {
        // Steps outwards from the bounds into the corner square, up and left at the first corner
        // and down and right at the last, where the label's text does not reach.
        const QPoint inside = (corner + QPointF(corner == b.topLeft() ? -2 : 1, corner == b.topLeft() ? -2 : 1)).toPoint();
        QCOMPARE(framed.pixelColor(inside), QColor(Qt::black));
        QCOMPARE(plain.pixelColor(inside), QColor(Qt::white));
    }
    QVERIFY(plain != framed);
}

// Creates the application object that fonts and painting need, then runs the test slots. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(PlotLabelTest)
#include "tst_PlotLabel.moc"
