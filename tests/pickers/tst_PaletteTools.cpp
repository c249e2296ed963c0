#include "core/AppServices.h"
#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/PlotInteriorTool.h"
#include "plotwindow/pickers/PlotLineStyleTool.h"
#include "plotwindow/pickers/PlotPatternTool.h"
#include "plotwindow/pickers/PlotVarMarkerFillTool.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/StylePopupRecorder.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

enum Kind { Interior, Line, PlainLine, Pattern, Marker };

const QString kPenTitle = QStringLiteral("Pen Pattern");
const QString kFillTitle = QStringLiteral("Fill Pattern");

// A tool of the kind, sized to its hint, with the values the tables below
// expect: line style 1 at width 2 (its defaults), patterns 3 and 5, marker
// type 22 of size 6 and count 3 with fill 7.
std::unique_ptr<PaletteToolButton> makeTool(Kind kind)
{
    std::unique_ptr<PaletteToolButton> tool;
    switch (kind) {
    case Interior: tool = std::make_unique<PlotInteriorTool>(); break;
    case Line: tool = std::make_unique<PlotLineStyleTool>(); break;
    case PlainLine: {
        auto line = std::make_unique<PlotLineStyleTool>();
        line->setPlainWidths(true);
        tool = std::move(line);
        break;
    }
    case Pattern: {
        auto pattern = std::make_unique<PlotPatternTool>();
        pattern->setPatterns(3, 5);
        pattern->setLabelTexts(kPenTitle, kFillTitle);
        tool = std::move(pattern);
        break;
    }
    case Marker: {
        auto marker = std::make_unique<PlotVarMarkerFillTool>();
        marker->setMarkerValues(22, 6, 3, 7);
        tool = std::move(marker);
        break;
    }
    }
    tool->resize(tool->sizeHint());
    return tool;
}

QImage grabOf(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

void press(QWidget *widget, const QPoint &point)
{
    StylePopupRecorder::send(widget, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
}

// The runs of dark pixels down one column.
int darkRunsInColumn(const QImage &image, int x, int top, int bottom)
{
    int runs = 0;
    bool inRun = false;
    for (int y = top; y <= bottom; ++y) {
        const bool d = dark(image, x, y);
        runs += d && !inRun;
        inRun = d;
    }
    return runs;
}

// The line tool's style box less its outline.
const QRect kStyleInside(3, 5, 37, 15);

} // namespace

Q_DECLARE_METATYPE(Kind)

// The four palette tools as real buttons: what a press opens, what a choice
// sends, and what they paint.
class PaletteToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void sizes();
    void presses_data();
    void presses();
    void choices_data();
    void choices();
    void receiveSlotsIgnoreNoValue_data();
    void receiveSlotsIgnoreNoValue();
    void interiorSwitchMenu();
    void toolClosedWhileItsPopupRuns();

    void interiorPicture();
    void lineSamples();
    void lineGlyph();
    void patternRingAndDottedOutlines();
    void markerAndFillBoxes();
};

void PaletteToolsTest::cleanup()
{
    StylePopupMenu::setRunner({});
}

void PaletteToolsTest::sizes()
{
    for (Kind kind : {Interior, Line, Pattern, Marker}) {
        auto tool = makeTool(kind);
        QCOMPARE(tool->sizeHint(), kind == Interior ? QSize(51, 25) : QSize(51, 24));
        QCOMPARE(tool->contentsMargins(), QMargins());
    }
    // A new line tool holds style 1 at width 2.
    PlotLineStyleTool line;
    QCOMPARE(line.lineStyle(), 1);
    QCOMPARE(line.lineWidth(), 2);
}

void PaletteToolsTest::presses_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("popup");   // empty: nothing opens; "menu": the switch menu
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("marked");
    QTest::addColumn<int>("cells");

    const QString none;
    const QString styles = QStringLiteral("PlotLineStyleWidget");
    const QString widths = QStringLiteral("PlotLineWidthWidget");
    const QString plainWidths = QStringLiteral("PlotLineWidthWidget2");
    const QString patterns = QStringLiteral("PlotPatternWidget");
    const QString fills = QStringLiteral("VarPatternWidget");
    const QString markers = QStringLiteral("PlotVarMarkerWidget");
    const QString menu = QStringLiteral("menu");
    struct Row { const char *name; Kind kind; QPoint point; QString popup; QString title; int marked, cells; };
    const Row rows[] = {
        {"line, width box's left column", Line, {40, 10}, none, {}, 0, 0},
        {"line, width box top left", Line, {41, 4}, widths, {}, 2, 12},
        {"line, width box bottom right", Line, {49, 19}, widths, {}, 2, 12},
        {"line, plain widths", PlainLine, {45, 12}, plainWidths, {}, 2, 10},
        {"line, style box top left", Line, {2, 4}, styles, {}, 1, 11},
        {"line, style box bottom right", Line, {39, 19}, styles, {}, 1, 11},
        {"line, left of the style box", Line, {1, 12}, none, {}, 0, 0},
        {"line, above the boxes", Line, {20, 3}, none, {}, 0, 0},
        {"line, below the boxes", Line, {20, 20}, none, {}, 0, 0},
        {"line, right of the width box", Line, {50, 12}, none, {}, 0, 0},
        {"pattern, fill part top left", Pattern, {8, 10}, patterns, kFillTitle, 5, 24},
        {"pattern, fill part bottom right", Pattern, {45, 18}, patterns, kFillTitle, 5, 24},
        {"pattern, left of the fill part", Pattern, {7, 10}, patterns, kPenTitle, 3, 24},
        {"pattern, above the fill part", Pattern, {8, 9}, patterns, kPenTitle, 3, 24},
        {"pattern, right of the fill part", Pattern, {46, 18}, patterns, kPenTitle, 3, 24},
        {"pattern, below the fill part", Pattern, {45, 19}, patterns, kPenTitle, 3, 24},
        {"pattern, outer top left", Pattern, {3, 3}, patterns, kPenTitle, 3, 24},
        {"pattern, widened corner", Pattern, {49, 23}, patterns, kPenTitle, 3, 24},
        {"pattern, left of the box", Pattern, {2, 10}, none, {}, 0, 0},
        {"pattern, right of the widening", Pattern, {50, 10}, none, {}, 0, 0},
        {"pattern, above the box", Pattern, {10, 2}, none, {}, 0, 0},
        // Type 22 is marker menu entry 10.
        {"marker, marker box top left", Marker, {3, 3}, markers, {}, 10, 84},
        {"marker, marker box bottom right", Marker, {21, 19}, markers, {}, 10, 84},
        {"marker, pattern box top left", Marker, {28, 3}, fills, kFillTitle, 7, 24},
        {"marker, pattern box bottom right", Marker, {46, 19}, fills, kFillTitle, 7, 24},
        {"marker, between the boxes", Marker, {24, 10}, none, {}, 0, 0},
        {"marker, right of the marker box", Marker, {22, 10}, none, {}, 0, 0},
        {"marker, right of the pattern box", Marker, {47, 10}, none, {}, 0, 0},
        {"marker, below the marker box", Marker, {12, 20}, none, {}, 0, 0},
        {"interior, top left", Interior, {0, 0}, menu, {}, 0, 0},
        {"interior, bottom right", Interior, {50, 24}, menu, {}, 0, 0},
    };
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.kind << r.point << r.popup << r.title << r.marked << r.cells;
}

void PaletteToolsTest::presses()
{
    QFETCH(Kind, kind);
    QFETCH(QPoint, point);
    QFETCH(QString, popup);
    QFETCH(QString, title);
    QFETCH(int, marked);
    QFETCH(int, cells);

    auto tool = makeTool(kind);
    StylePopupRecorder recorder;
    press(tool.get(), point);
    if (popup.isEmpty()) {
        QVERIFY(recorder.runs.isEmpty());
        return;
    }
    QCOMPARE(recorder.runs.size(), 1);
    const StylePopupRecorder::Run &run = recorder.runs.at(0);
    QCOMPARE(run.globalPos, tool->mapToGlobal(QPoint(54, 0)));
    QVERIFY(!tool->isDown());
    if (popup == QLatin1String("menu")) {
        QVERIFY(run.popupClass.isEmpty());
        QVERIFY(!run.entries.isEmpty());
        return;
    }
    QCOMPARE(run.popupClass, popup);
    QCOMPARE(run.title, title);
    QCOMPARE(run.marked, marked);
    QCOMPARE(run.cellCount, cells);
}

void PaletteToolsTest::choices_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("markedNext");   // what the next pop-up marks; -2 not checked

    QTest::newRow("marker cell 59 is the bar")
        << Marker << QPoint(10, 10) << 59 << QByteArray(SIGNAL(markerChanged(int))) << 21 << 59;
    QTest::newRow("marker menu entry 11 is type 10")
        << Marker << QPoint(10, 10) << 11 << QByteArray(SIGNAL(markerChanged(int))) << 10 << 11;
    QTest::newRow("count All") << Marker << QPoint(10, 10) << 73 << QByteArray(SIGNAL(markerNumChanged(int)))
                               << -2 << -2;
    QTest::newRow("size 6") << Marker << QPoint(10, 10) << 64 << QByteArray(SIGNAL(markerSizeChanged(int))) << 6
                            << -2;
    QTest::newRow("plot fill") << Marker << QPoint(30, 10) << 22 << QByteArray(SIGNAL(patternChanged(int))) << 22
                               << 22;
    QTest::newRow("line style row 10 is style 8")
        << Line << QPoint(10, 10) << 10 << QByteArray(SIGNAL(lineStyleChanged(int))) << 8 << 10;
    QTest::newRow("double width") << Line << QPoint(45, 10) << 11 << QByteArray(SIGNAL(lineWidthChanged(int)))
                                  << 11 << 11;
    QTest::newRow("pen pattern") << Pattern << QPoint(4, 4) << 4 << QByteArray(SIGNAL(pattern1Changed(int))) << 4
                                 << 4;
    QTest::newRow("fill pattern") << Pattern << QPoint(20, 12) << 13 << QByteArray(SIGNAL(pattern2Changed(int)))
                                  << 13 << 13;
}

void PaletteToolsTest::choices()
{
    QFETCH(Kind, kind);
    QFETCH(QPoint, point);
    QFETCH(int, cell);
    QFETCH(QByteArray, signal);
    QFETCH(int, value);
    QFETCH(int, markedNext);

    auto tool = makeTool(kind);
    QSignalSpy sent(tool.get(), signal.constData());
    StylePopupRecorder recorder;
    recorder.choose = [cell](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, cell); };
    press(tool.get(), point);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), value);
    if (markedNext == -2)
        return;
    // The tool keeps the choice: the next pop-up marks it.
    recorder.choose = nullptr;
    press(tool.get(), point);
    QCOMPARE(recorder.runs.size(), 2);
    QCOMPARE(recorder.runs.at(1).marked, markedNext);
}

void PaletteToolsTest::receiveSlotsIgnoreNoValue_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<bool>("sent");

    QTest::newRow("line style") << Line << QByteArray("receiveLineStyle") << QByteArray(SIGNAL(lineStyleChanged(int)))
                                << false;
    QTest::newRow("line width") << Line << QByteArray("receiveLineWidth") << QByteArray(SIGNAL(lineWidthChanged(int)))
                                << false;
    QTest::newRow("pen pattern") << Pattern << QByteArray("receivePattern1")
                                 << QByteArray(SIGNAL(pattern1Changed(int))) << false;
    QTest::newRow("fill pattern") << Pattern << QByteArray("receivePattern2")
                                  << QByteArray(SIGNAL(pattern2Changed(int))) << false;
    QTest::newRow("marker") << Marker << QByteArray("receiveMarker") << QByteArray(SIGNAL(markerChanged(int)))
                            << false;
    QTest::newRow("plot fill") << Marker << QByteArray("receivePattern") << QByteArray(SIGNAL(patternChanged(int)))
                               << false;
    // The count "N" is -1 and goes on; sizes go on as they come.
    QTest::newRow("marker size") << Marker << QByteArray("receiveMarkerSize")
                                 << QByteArray(SIGNAL(markerSizeChanged(int))) << true;
    QTest::newRow("marker count") << Marker << QByteArray("receiveMarkerNum")
                                  << QByteArray(SIGNAL(markerNumChanged(int))) << true;
}

void PaletteToolsTest::receiveSlotsIgnoreNoValue()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, signal);
    QFETCH(bool, sent);

    auto tool = makeTool(kind);
    QSignalSpy spy(tool.get(), signal.constData());
    QVERIFY(QMetaObject::invokeMethod(tool.get(), slot.constData(), Q_ARG(int, -1)));
    QCOMPARE(spy.count(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(spy.at(0).at(0).toInt(), -1);
}

void PaletteToolsTest::interiorSwitchMenu()
{
    PlotInteriorTool tool;
    tool.resize(tool.sizeHint());
    QSignalSpy interior(&tool, &PlotInteriorTool::showInteriorChanged);
    QSignalSpy background(&tool, &PlotInteriorTool::showBackgroundChanged);
    QSignalSpy frame(&tool, &PlotInteriorTool::showFrameChanged);
    StylePopupRecorder recorder;

    // Not offered: two entries.
    tool.setNoInterior(true);
    press(&tool, QPoint(20, 10));
    QCOMPARE(recorder.runs.at(0).entries, (QStringList{"No Interior", "No Background"}));
    QCOMPARE(recorder.runs.at(0).checked, (QVector<bool>{true, false}));

    // Offered by setChecks; each choice sends the toggled check and leaves
    // the switches as they were.
    tool.setChecks(true, false, true);
    QString entry;
    recorder.choose = [&](QMenu &menu, StylePopupWidget *) { StylePopupRecorder::chooseEntry(menu, entry); };
    for (const char *text : {"No Interior", "No Background", "No Frame"}) {
        entry = QString::fromLatin1(text);
        press(&tool, QPoint(20, 10));
    }
    QCOMPARE(recorder.runs.at(1).entries, (QStringList{"No Interior", "No Background", "No Frame"}));
    QCOMPARE(recorder.runs.at(1).checked, (QVector<bool>{true, false, true}));
    QCOMPARE(interior.count(), 1);
    QCOMPARE(interior.at(0).at(0).toBool(), false);
    QCOMPARE(background.count(), 1);
    QCOMPARE(background.at(0).at(0).toBool(), true);
    QCOMPARE(frame.count(), 1);
    QCOMPARE(frame.at(0).at(0).toBool(), false);
    QVERIFY(tool.noInterior() && !tool.noBackground() && tool.noFrame());
    QCOMPARE(recorder.runs.at(3).checked, (QVector<bool>{true, false, true}));

    tool.setNoFrame(false, false);
    recorder.choose = nullptr;
    press(&tool, QPoint(20, 10));
    QCOMPARE(recorder.runs.last().entries.size(), 2);
}

void PaletteToolsTest::toolClosedWhileItsPopupRuns()
{
    // The window goes while the menu is open: the tool and the action it
    // parents go with it, and nothing touches them afterwards.
    const struct { Kind kind; QPoint point; } rows[] = {
        {Interior, {20, 10}}, {Line, {45, 10}}, {Pattern, {20, 12}}, {Marker, {10, 10}}};
    for (const auto &r : rows) {
        QPointer<PaletteToolButton> tool = makeTool(r.kind).release();
        StylePopupRecorder recorder;
        recorder.choose = [&](QMenu &, StylePopupWidget *) { delete tool.data(); };
        press(tool.data(), r.point);
        QCOMPARE(recorder.runs.size(), 1);
        QVERIFY(tool.isNull());
    }
}

void PaletteToolsTest::interiorPicture()
{
    // Icon 184 (30 x 17) centred in (10, 3)-(41, 21) on white, whatever the
    // switches.
    PlotInteriorTool tool;
    tool.resize(tool.sizeHint());
    QImage expected(30, 17, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, appIcon(184).pixmap(QSize(30, 17)));
    }
    for (bool on : {false, true}) {
        tool.setChecks(on, on, on);
        const QImage image = grabOf(tool);
        QCOMPARE(image.copy(11, 4, 30, 17), expected);
        QCOMPARE(image.pixelColor(10, 3), QColor(Qt::white));
        QCOMPARE(image.pixelColor(41, 21), QColor(Qt::white));
    }
}

void PaletteToolsTest::lineSamples()
{
    PlotLineStyleTool tool;
    tool.resize(tool.sizeHint());

    // Style 1 at width 2: a dashed line along row 12.
    QImage image = grabOf(tool);
    QVERIFY(dark(image, 6, 12));
    const int inked = darkPixels(image, QRect(5, 12, 33, 1));
    QVERIFY2(inked > 5 && inked < 33, qPrintable(QString::number(inked)));
    QCOMPARE(darkPixels(image, QRect(3, 5, 37, 6)), 0);

    // No value: the box stays empty apart from its outline.
    for (QPoint values : {QPoint(-1, 2), QPoint(1, -1), QPoint(8, -1)}) {
        tool.setLineValues(values.x(), values.y());
        QCOMPARE(darkPixels(grabOf(tool), kStyleInside), 0);
    }

    // Style 8: "None", whatever the width.
    for (int width : {0, 5, 10, 11}) {
        tool.setLineValues(8, width);
        QVERIFY(darkPixels(grabOf(tool), kStyleInside) > 10);
    }
    tool.setLineValues(8, 5);
    const QImage none = grabOf(tool);
    tool.setLineValues(8, 10);
    QCOMPARE(grabOf(tool), none);

    // Width 11: two strokes, solid for style 0, broken for a dashed style.
    tool.setLineValues(0, 11);
    image = grabOf(tool);
    QCOMPARE(darkRunsInColumn(image, 20, 5, 19), 2);
    QCOMPARE(darkPixels(image, QRect(6, 11, 30, 1)), 30);
    tool.setLineValues(2, 11);
    image = grabOf(tool);
    QCOMPARE(darkRunsInColumn(image, 6, 5, 19), 2);
    QVERIFY(darkPixels(image, QRect(6, 11, 30, 1)) < 30);

    // Width 10: the shadow box, the same for every style.
    tool.setLineValues(0, 10);
    const QImage shadow = grabOf(tool);
    QVERIFY(darkPixels(shadow, kStyleInside) > 40);
    QCOMPARE(darkPixels(shadow, QRect(3, 5, 37, 3)), 0);   // the ring lies 4 pixels in
    tool.setLineValues(3, 10);
    QCOMPARE(grabOf(tool), shadow);
}

void PaletteToolsTest::lineGlyph()
{
    PlotLineStyleTool tool;
    tool.resize(tool.sizeHint());
    tool.setLineValues(-1, -1);
    const QImage image = grabOf(tool);
    // Width box (40, 4)-(49, 19): its right column 49, top row 4, bottom 19.
    const QVector<QPoint> ink{{45, 17}, {44, 16}, {46, 16}, {43, 15}, {47, 15},
                              {45, 7},  {44, 8},  {46, 8},  {43, 9},  {47, 9}};
    for (const QPoint &p : ink)
        QVERIFY2(dark(image, p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Each triangle is rows of 1, 3 and 5 pixels, and nothing else inks the box.
    QCOMPARE(darkPixels(image, QRect(41, 5, 9, 15)), 2 * (1 + 3 + 5));
    // Both boxes outlined; the shared line at x = 40.
    for (int y = 4; y <= 20; ++y)
        QVERIFY(dark(image, 2, y) && dark(image, 40, y) && dark(image, 50, y));
}

void PaletteToolsTest::patternRingAndDottedOutlines()
{
    PlotPatternTool tool;
    tool.resize(tool.sizeHint());

    // Solid pen pattern, no fill: a 3-pixel ring inside the outer edge,
    // the inner outline, then white down to the dotted fill box.
    tool.setPatterns(1, 0);
    QImage image = grabOf(tool);
    for (int x = 3; x <= 6; ++x)
        QVERIFY2(dark(image, x, 12), qPrintable(QString::number(x)));
    QVERIFY(!dark(image, 7, 12));
    for (int x = 45; x <= 48; ++x)
        QVERIFY2(dark(image, x, 12), qPrintable(QString::number(x)));
    QVERIFY(!dark(image, 44, 12));
    for (int y = 3; y <= 6; ++y)
        QVERIFY(dark(image, 20, y));
    QVERIFY(!dark(image, 20, 7));
    // The fill box (8, 8)-(42, 15) outlined with dots: every other pixel.
    const int dots = darkPixels(image, QRect(8, 8, 35, 1));
    QVERIFY2(dots >= 16 && dots <= 19, qPrintable(QString::number(dots)));
    QCOMPARE(darkPixels(image, QRect(10, 10, 30, 4)), 0);

    // Both 0: two dotted outlines and nothing between them.
    tool.setPatterns(0, 0);
    image = grabOf(tool);
    const int outerDots = darkPixels(image, QRect(3, 3, 46, 1));
    QVERIFY2(outerDots >= 22 && outerDots <= 24, qPrintable(QString::number(outerDots)));
    QCOMPARE(darkPixels(image, QRect(4, 4, 2, 15)), 0);
    QCOMPARE(darkPixels(image, QRect(8, 8, 35, 1)), dots);

    // A fill pattern fills its box and outlines it in black.
    tool.setPatterns(0, 1);
    image = grabOf(tool);
    QCOMPARE(darkPixels(image, QRect(8, 8, 36, 9)), 36 * 9);
    QVERIFY(!dark(image, 7, 12));
}

void PaletteToolsTest::markerAndFillBoxes()
{
    PlotVarMarkerFillTool tool;
    tool.resize(tool.sizeHint());
    const QRect markerInside(4, 4, 18, 16);
    const QRect patternInside(29, 4, 18, 16);
    auto inkIn = [&](int marker, int pattern, const QRect &area) {
        tool.setMarkerValues(marker, 0, 0, pattern);
        return darkPixels(grabOf(tool), area);
    };
    // A symbol, "Bar" for type 21, nothing outside 0-59.
    QVERIFY(inkIn(0, 3, markerInside) > 10);
    QVERIFY(inkIn(21, 3, markerInside) > 10);
    QCOMPARE(inkIn(60, 3, markerInside), 0);
    QCOMPARE(inkIn(-1, 3, markerInside), 0);
    tool.setMarkerValues(21, 0, 0, 3);
    const QImage bar = grabOf(tool);
    tool.setMarkerValues(0, 0, 0, 3);
    QVERIFY(grabOf(tool).copy(markerInside) != bar.copy(markerInside));

    // Plot fill kinds: 9 solid, 3 solid in the (white) background; 22 "N"
    // and 23 "L".
    QCOMPARE(inkIn(0, 9, patternInside), patternInside.width() * patternInside.height());
    QCOMPARE(inkIn(0, 3, patternInside), 0);
    const int n = inkIn(0, 22, patternInside);
    QVERIFY(n > 5);
    tool.setMarkerValues(0, 0, 0, 22);
    const QImage noFill = grabOf(tool);
    tool.setMarkerValues(0, 0, 0, 23);
    const QImage lineFill = grabOf(tool);
    QVERIFY(darkPixels(lineFill, patternInside) > 5);
    QVERIFY(noFill.copy(patternInside) != lineFill.copy(patternInside));
    // Both boxes outlined.
    QVERIFY(dark(lineFill, 3, 10) && dark(lineFill, 28, 10) && dark(lineFill, 47, 10));
}

ZP_CORE_TEST_MAIN(PaletteToolsTest)
#include "tst_PaletteTools.moc"
