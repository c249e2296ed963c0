#include "core/AppServices.h"
#include "core/ColorDialogRunner.h"
#include "core/ColorPalette.h"
#include "core/ColorWell.h"
#include "plotwindow/pickers/ColorPaletteWidget.h"
#include "plotwindow/pickers/PlotColorTool.h"
#include "plotwindow/pickers/PlotColorTool2.h"
#include "plotwindow/pickers/PlotColorWell.h"
#include "support/CoreTestMain.h"
#include "support/StylePopupRecorder.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>

namespace {

const QString kTitle1 = QStringLiteral("First");
const QString kTitle2 = QStringLiteral("Second");

QImage grabOf(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool sameRgb(const QImage &image, const QPoint &p, const QColor &color)
{
    return image.pixelColor(p).rgb() == color.rgb();
}

QImage iconImage(int number)
{
    return appIcon(number).pixmap(QSize(48, 26)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(48, 26)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// 72 colours, each unlike its neighbours and the grey of the window.
QVector<QColor> rainbow()
{
    QVector<QColor> colors;
    for (int i = 0; i < ColorPaletteSize; ++i)
        colors.append(QColor::fromHsv((i * 37) % 360, 255, 128 + (i % 4) * 40));
    return colors;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick)
            ? Qt::LeftButton
            : Qt::NoButton;
    StylePopupRecorder::send(widget, type, pos, button, buttons);
}

QPoint cellCentre(int entry)
{
    return ColorPaletteWidget::cellRect(entry).center();
}

} // namespace

// The colour wells, the two-colour tools and the palette editor's grid,
// as real widgets with their pop-ups shown in real menus.
class ColorToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void wellIconsFollowTheState();
    void wellPopupAndChoices_data();
    void wellPopupAndChoices();
    void wellDialogGoesThroughTheRunner();
    void wellSwatchStaysInThePicture_data();
    void wellSwatchStaysInThePicture();

    void colorToolGeometry();
    void colorToolPresses_data();
    void colorToolPresses();
    void colorToolChoices();
    void colorToolPainting();
    void colorToolPalettes();

    void paletteGridLayout();
    void paletteDrags_data();
    void paletteDrags();
    void paletteDoubleClickEdits();
    void paletteMarksAndShortLists();
};

void ColorToolsTest::cleanup()
{
    ColorDialogRunner::setRunner({});
    StylePopupMenu::setRunner({});
}

void ColorToolsTest::wellIconsFollowTheState()
{
    // No picture until a setter or handler sets one; 46 at rest, 48 while
    // held or while the chooser is open.
    QVERIFY(iconImage(46) != iconImage(48));
    ColorWell well;
    QVERIFY(well.icon().isNull());
    well.setColorAndShow(Qt::red, true);
    QCOMPARE(iconImage(well.icon()), iconImage(46));
    emit well.pressed();
    QCOMPARE(iconImage(well.icon()), iconImage(48));
    emit well.released();
    QCOMPARE(iconImage(well.icon()), iconImage(46));

    PlotColorWell plotWell;
    QVERIFY(plotWell.icon().isNull());
    plotWell.setColorIndex(12, true);
    QCOMPARE(iconImage(plotWell.icon()), iconImage(46));
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *) {
        recorder.runs.last().seen = iconImage(plotWell.icon()) == iconImage(48);
    };
    plotWell.resize(48, 26);
    sendMouse(&plotWell, QEvent::MouseButtonPress, QPoint(10, 10));
    QCOMPARE(recorder.runs.size(), 1);
    QVERIFY(recorder.runs.at(0).seen.toBool());
    QCOMPARE(iconImage(plotWell.icon()), iconImage(46));
    QVERIFY(!plotWell.isDown());
}

void ColorToolsTest::wellPopupAndChoices_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("log");

    // The well holds 12.
    QTest::newRow("the current index") << true << 12 << QStringList{"colour 12"};
    QTest::newRow("another index") << true << 20 << QStringList{"colour 20", "colour 20"};
    QTest::newRow("another index, nothing shown")
        << false << 20 << QStringList{"show true", "colour 20", "colour 20"};
    // The user picked the colour the well held but did not show: it shows
    // it from now on.
    QTest::newRow("the held index, nothing shown") << false << 12 << QStringList{"show true", "colour 12"};
}

void ColorToolsTest::wellPopupAndChoices()
{
    QFETCH(bool, show);
    QFETCH(int, choice);
    QFETCH(QStringList, log);

    PlotColorWell well;
    well.resize(48, 26);
    QStringList seen;
    connect(&well, &PlotColorWell::showValueChanged, [&](bool on) { seen << (on ? "show true" : "show false"); });
    connect(&well, &PlotColorWell::colorValueChanged, [&](int v) { seen << QStringLiteral("colour %1").arg(v); });
    well.setColorIndex(12, show);
    QVERIFY(seen.isEmpty());

    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, choice); };
    sendMouse(&well, QEvent::MouseButtonPress, QPoint(5, 5));
    QCOMPARE(recorder.runs.size(), 1);
    const StylePopupRecorder::Run &run = recorder.runs.at(0);
    QCOMPARE(run.globalPos, well.mapToGlobal(QPoint(0, 26)));
    QCOMPARE(run.popupClass, QStringLiteral("PlotColorPalette"));
    QCOMPARE(run.title, QStringLiteral("Text Color"));
    QCOMPARE(run.marked, show ? 12 : -1);
    QCOMPARE(seen, log);
    QCOMPARE(well.colorIndex(), choice);
    QVERIFY(well.showFlag());

    // The well goes while its pop-up is open.
    QPointer<PlotColorWell> doomed = new PlotColorWell;
    doomed->resize(48, 26);
    recorder.choose = [&](QMenu &, StylePopupWidget *) { delete doomed.data(); };
    sendMouse(doomed.data(), QEvent::MouseButtonPress, QPoint(5, 5));
    QVERIFY(doomed.isNull());

    // Closed without a choice: nothing.
    seen.clear();
    recorder.choose = nullptr;
    well.selectColor();
    QCOMPARE(recorder.runs.size(), 3);
    QVERIFY(seen.isEmpty());
}

void ColorToolsTest::wellDialogGoesThroughTheRunner()
{
    ColorWell well;
    well.resize(48, 26);
    well.setColorAndShow(Qt::red, false);
    QStringList seen;
    connect(&well, &ColorWell::showValueChanged, [&](bool on) { seen << (on ? "show true" : "show false"); });
    connect(&well, &ColorWell::colorValueChanged, [&](const QColor &c) { seen << c.name(); });

    QColor answer;
    QVector<QColor> initials;
    bool pressedPicture = false;
    ColorDialogRunner::setRunner([&](const QColor &initial, QWidget *parent) {
        initials.append(initial);
        pressedPicture = iconImage(well.icon()) == iconImage(48);
        [&] { QVERIFY(!parent); }();
        return answer;
    });
    // Cancelled, then the same colour, then a new one.
    for (const QColor &c : {QColor(), QColor(Qt::red), QColor(Qt::blue)}) {
        answer = c;
        sendMouse(&well, QEvent::MouseButtonPress, QPoint(10, 10));
        sendMouse(&well, QEvent::MouseButtonRelease, QPoint(10, 10));
    }
    QCOMPARE(initials, (QVector<QColor>{Qt::red, Qt::red, Qt::red}));
    QVERIFY(pressedPicture);
    QCOMPARE(seen, (QStringList{"show true", "#0000ff"}));
    QCOMPARE(iconImage(well.icon()), iconImage(46));

    // The palette grid passes itself as the dialog's parent.
    ColorPaletteWidget grid;
    grid.setColors(rainbow());
    QWidget *parentSeen = nullptr;
    ColorDialogRunner::setRunner([&](const QColor &, QWidget *parent) {
        parentSeen = parent;
        return QColor();
    });
    sendMouse(&grid, QEvent::MouseButtonPress, cellCentre(9));
    sendMouse(&grid, QEvent::MouseButtonDblClick, cellCentre(9));
    QCOMPARE(parentSeen, &grid);
}

void ColorToolsTest::wellSwatchStaysInThePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("swatch");

    // The well's picture is 48 x 26, centred; the colour fills it less 7
    // pixels at the sides and 8 at top and bottom.
    QTest::newRow("the picture's own size") << QSize(48, 26) << QRect(7, 8, 34, 10);
    QTest::newRow("larger than the picture") << QSize(60, 40) << QRect(6 + 7, 7 + 8, 34, 10);
    QTest::newRow("much wider") << QSize(100, 26) << QRect(26 + 7, 8, 34, 10);
}

void ColorToolsTest::wellSwatchStaysInThePicture()
{
    QFETCH(QSize, size);
    QFETCH(QRect, swatch);

    ColorWell well;
    well.setColorAndShow(Qt::red, true);
    PlotColorWell plotWell;
    plotWell.setColorIndex(2, true);
    const QColor plotRed = appColorPalette().at(2);
    const struct { QWidget *widget; QColor color; } wells[] = {{&well, Qt::red}, {&plotWell, plotRed}};
    for (const auto &w : wells) {
        w.widget->setStyleSheet(QStringLiteral("border: 0"));
        w.widget->setFixedSize(size);
        const QImage image = grabOf(*w.widget);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(sameRgb(image, QPoint(x, y), w.color), swatch.contains(QPoint(x, y)));
    }
    // Without the show flag the well shows its picture alone.
    well.setColorAndShow(Qt::red, false);
    const QImage empty = grabOf(well);
    QVERIFY(!sameRgb(empty, swatch.center(), Qt::red));
}

void ColorToolsTest::colorToolGeometry()
{
    QVector<QColor> palette = appColorPalette();
    PlotColorTool tool(&palette, kTitle1, kTitle2);
    QCOMPARE(tool.sizeHint(), QSize(51, 24));
    QCOMPARE(tool.contentsMargins(), QMargins());
    QCOMPARE(tool.swatch1Rect(), QRect(3, 3, 32, 14));
    QCOMPARE(tool.swatch2Rect(), QRect(16, 7, 32, 14));
    QCOMPARE(tool.color1(), 7);
    QCOMPARE(tool.color2(), 0);
    PlotColorTool2 tool2;
    QCOMPARE(tool2.sizeHint(), QSize(51, 24));
    QVERIFY(tool2.title1().isEmpty() && tool2.title2().isEmpty());
    tool2.setLabelTexts(kTitle1, kTitle2);
    QCOMPARE(tool2.title2(), kTitle2);
}

void ColorToolsTest::colorToolPresses_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("show2");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("marked");

    // Colour 1 holds 20, colour 2 holds 30; an empty title: no pop-up.
    QTest::newRow("where the swatches overlap") << QPoint(20, 10) << true << kTitle1 << 20;
    QTest::newRow("colour 1's top left") << QPoint(3, 3) << true << kTitle1 << 20;
    QTest::newRow("colour 1's bottom right") << QPoint(34, 16) << true << kTitle1 << 20;
    QTest::newRow("colour 2 alone") << QPoint(45, 18) << true << kTitle2 << 30;
    QTest::newRow("colour 2 right of colour 1") << QPoint(35, 10) << true << kTitle2 << 30;
    QTest::newRow("colour 2's bottom right") << QPoint(47, 20) << true << kTitle2 << 30;
    QTest::newRow("colour 2 not shown") << QPoint(45, 18) << false << kTitle2 << -1;
    QTest::newRow("bottom left corner") << QPoint(2, 22) << true << QString() << 0;
    QTest::newRow("above colour 2") << QPoint(40, 5) << true << QString() << 0;
    QTest::newRow("past colour 2") << QPoint(48, 21) << true << QString() << 0;
}

void ColorToolsTest::colorToolPresses()
{
    QFETCH(QPoint, point);
    QFETCH(bool, show2);
    QFETCH(QString, title);
    QFETCH(int, marked);

    QVector<QColor> palette = appColorPalette();
    PlotColorTool tool(&palette, kTitle1, kTitle2);
    tool.resize(tool.sizeHint());
    tool.setColorValues(20, true, 30, show2);
    StylePopupRecorder recorder;
    sendMouse(&tool, QEvent::MouseButtonPress, point);
    if (title.isEmpty()) {
        QVERIFY(recorder.runs.isEmpty());
        return;
    }
    // The menu took the release: the button lets go.
    QVERIFY(!tool.isDown());
    QCOMPARE(recorder.runs.size(), 1);
    const StylePopupRecorder::Run &run = recorder.runs.at(0);
    QCOMPARE(run.globalPos, tool.mapToGlobal(QPoint(54, 0)));
    QCOMPARE(run.popupClass, QStringLiteral("PlotColorPalette"));
    QCOMPARE(run.title, title);
    QCOMPARE(run.marked, marked);
}

void ColorToolsTest::colorToolChoices()
{
    QVector<QColor> palette = appColorPalette();
    PlotColorTool tool(&palette, kTitle1, kTitle2);
    tool.resize(tool.sizeHint());
    tool.setColorValues(20, false, 30, false);
    QSignalSpy first(&tool, &TwoColorTool::color1Changed);
    QSignalSpy second(&tool, &TwoColorTool::color2Changed);

    StylePopupRecorder recorder;
    recorder.choose = [](QMenu &, StylePopupWidget *popup) { StylePopupRecorder::chooseCell(popup, 44); };
    sendMouse(&tool, QEvent::MouseButtonPress, QPoint(45, 18));
    QCOMPARE(second.count(), 1);
    QCOMPARE(second.at(0).at(0).toInt(), 44);
    QCOMPARE(tool.color2(), 44);
    QVERIFY(tool.show2());
    QVERIFY(first.isEmpty());
    QVERIFY(!tool.show1());

    // -1 is no choice.
    tool.receiveColor1Changed(-1);
    tool.receiveColor2Changed(-1);
    QCOMPARE(first.count() + second.count(), 1);
    QCOMPARE(tool.color1(), 20);
    QCOMPARE(tool.color2(), 44);
    // The same index again still goes out.
    tool.receiveColor1Changed(20);
    QCOMPARE(first.count(), 1);
    QVERIFY(tool.show1());
}

void ColorToolsTest::colorToolPainting()
{
    QVector<QColor> palette = appColorPalette();
    PlotColorTool tool(&palette, kTitle1, kTitle2);
    tool.resize(tool.sizeHint());
    struct Row { int color1, color2; bool show1, show2; int expected1, expected2; };
    // Negative indices: colour 0 behind, colour 7 in front. The show flags
    // are not consulted.
    const Row rows[] = {
        {20, 30, true, true, 20, 30},
        {20, 30, false, false, 20, 30},
        {-1, -1, true, true, 7, 0},
        {12, 99, true, true, 12, 71},
    };
    for (const Row &r : rows) {
        tool.setColorValues(r.color1, r.show1, r.color2, r.show2);
        const QImage image = grabOf(tool);
        const QColor c1 = palette.at(r.expected1), c2 = palette.at(r.expected2);
        QVERIFY(sameRgb(image, QPoint(20, 10), c1));   // the overlap
        QVERIFY(sameRgb(image, QPoint(5, 5), c1));
        QVERIFY(sameRgb(image, QPoint(45, 18), c2));
        QVERIFY(sameRgb(image, QPoint(20, 18), c2));   // below colour 1
        // Black outlines: colour 1's over colour 2, colour 2's right edge.
        QVERIFY(sameRgb(image, QPoint(35, 10), Qt::black));
        QVERIFY(sameRgb(image, QPoint(48, 12), Qt::black));
        QVERIFY(sameRgb(image, QPoint(3, 10), Qt::black));
        // Nothing painted outside the swatches.
        QVERIFY(!sameRgb(image, QPoint(1, 22), c1) && !sameRgb(image, QPoint(1, 22), Qt::black));
    }
}

void ColorToolsTest::colorToolPalettes()
{
    // PlotColorTool shows its creator's palette as it is now; PlotColorTool2
    // the application's as it was when it was made.
    QVector<QColor> palette = appColorPalette();
    PlotColorTool tool(&palette, kTitle1, kTitle2);
    tool.resize(tool.sizeHint());
    PlotColorTool2 tool2;
    tool2.resize(tool2.sizeHint());
    const QVector<QColor> original = appColorPalette();

    palette[20] = palette[21] = QColor(10, 200, 30);
    QVector<QColor> lent = original;
    lent[20] = lent[21] = QColor(200, 10, 30);
    lendColorPalette(&lent);
    tool.setColorValues(20, true, 0, true);
    tool2.setColorValues(20, true, 0, true);
    QVERIFY(sameRgb(grabOf(tool), QPoint(5, 5), QColor(10, 200, 30)));
    QVERIFY(sameRgb(grabOf(tool2), QPoint(5, 5), original.at(20)));

    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *popup) {
        recorder.runs.last().seen = popup->grab().toImage().pixelColor(popup->cellRect(21).center());
    };
    tool.selectColor(0);
    tool2.selectColor(0);
    lendColorPalette(nullptr);
    QCOMPARE(recorder.runs.size(), 2);
    QCOMPARE(recorder.runs.at(0).seen.value<QColor>().rgb(), palette.at(21).rgb());
    QCOMPARE(recorder.runs.at(1).seen.value<QColor>().rgb(), original.at(21).rgb());
}

void ColorToolsTest::paletteGridLayout()
{
    ColorPaletteWidget grid;
    QCOMPARE(grid.sizeHint(), QSize(193, 193));
    QVERIFY(!grid.hasMouseTracking());
    QCOMPARE(ColorPaletteWidget::cellRect(8), QRect(0, 0, 24, 24));
    QCOMPARE(ColorPaletteWidget::cellRect(17), QRect(24, 24, 24, 24));
    QCOMPARE(ColorPaletteWidget::cellRect(71), QRect(168, 168, 24, 24));
    QCOMPARE(ColorPaletteWidget::cellRect(7), QRect());
    QCOMPARE(ColorPaletteWidget::cellRect(72), QRect());
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(0, 0)), 8);
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(23, 23)), 8);
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(24, 0)), 9);
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(191, 191)), 71);
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(192, 10)), -1);
    QCOMPARE(ColorPaletteWidget::entryAt(QPoint(-1, 10)), -1);
}

void ColorToolsTest::paletteDrags_data()
{
    QTest::addColumn<int>("listSize");
    QTest::addColumn<QVector<QPoint>>("path");   // press, moves, release
    QTest::addColumn<int>("into");               // the entry that takes the copy, -1 none
    QTest::addColumn<int>("from");

    const QPoint outside(300, 300);
    const QPoint offCells(220, 100);   // inside the widget, on no cell
    QTest::newRow("press on 10, release on 20") << 72 << QVector<QPoint>{cellCentre(10), cellCentre(20)} << 20 << 10;
    QTest::newRow("press and release on 10") << 72 << QVector<QPoint>{cellCentre(10), cellCentre(10)} << -1 << 10;
    QTest::newRow("over 20 and back to 10")
        << 72 << QVector<QPoint>{cellCentre(10), cellCentre(20), cellCentre(10)} << 20 << 10;
    QTest::newRow("over 20, released on 30")
        << 72 << QVector<QPoint>{cellCentre(10), cellCentre(20), cellCentre(30)} << 30 << 10;
    QTest::newRow("over 20, released outside")
        << 72 << QVector<QPoint>{cellCentre(10), cellCentre(20), outside} << -1 << 10;
    QTest::newRow("over 20, released off the cells")
        << 72 << QVector<QPoint>{cellCentre(10), cellCentre(20), offCells} << 20 << 10;
    QTest::newRow("selected past the list")
        << 40 << QVector<QPoint>{cellCentre(50), cellCentre(20)} << -1 << 50;
    QTest::newRow("target past the list")
        << 40 << QVector<QPoint>{cellCentre(20), cellCentre(50)} << -1 << 20;
    QTest::newRow("press off the cells") << 72 << QVector<QPoint>{offCells, cellCentre(20)} << -1 << -1;
}

void ColorToolsTest::paletteDrags()
{
    QFETCH(int, listSize);
    QFETCH(QVector<QPoint>, path);
    QFETCH(int, into);
    QFETCH(int, from);

    ColorPaletteWidget grid;
    grid.resize(250, 250);
    const QVector<QColor> colors = rainbow().mid(0, listSize);
    grid.setColors(colors);
    sendMouse(&grid, QEvent::MouseButtonPress, path.first());
    QCOMPARE(grid.selectedCell(), from);
    for (int i = 1; i + 1 < path.size(); ++i)
        sendMouse(&grid, QEvent::MouseMove, path.at(i));
    sendMouse(&grid, QEvent::MouseButtonRelease, path.last());
    QCOMPARE(grid.targetCell(), -1);
    QCOMPARE(grid.selectedCell(), from);
    QVector<QColor> expected = colors;
    if (into >= 0)
        expected[into] = colors.at(from);
    QCOMPARE(grid.colors(), expected);
}

void ColorToolsTest::paletteDoubleClickEdits()
{
    ColorPaletteWidget grid;
    grid.resize(grid.sizeHint());
    const QVector<QColor> colors = rainbow();
    grid.setColors(colors);
    QVector<QColor> initials;
    QColor answer(1, 2, 3);
    ColorDialogRunner::setRunner([&](const QColor &initial, QWidget *) {
        initials.append(initial);
        return answer;
    });

    // The order Qt sends a double-click in.
    sendMouse(&grid, QEvent::MouseButtonPress, cellCentre(10));
    sendMouse(&grid, QEvent::MouseButtonRelease, cellCentre(10));
    sendMouse(&grid, QEvent::MouseButtonDblClick, cellCentre(10));
    sendMouse(&grid, QEvent::MouseButtonRelease, cellCentre(10));
    QCOMPARE(initials, QVector<QColor>{colors.at(10)});
    QVector<QColor> expected = colors;
    expected[10] = answer;
    QCOMPARE(grid.colors(), expected);

    // A double-click on a cell that is not the selected one edits nothing
    // (Qt's own handling then selects it, as a press does); a cancelled
    // dialog changes nothing.
    sendMouse(&grid, QEvent::MouseButtonDblClick, cellCentre(11));
    QCOMPARE(initials.size(), 1);
    QCOMPARE(grid.selectedCell(), 11);
    answer = QColor();
    sendMouse(&grid, QEvent::MouseButtonDblClick, cellCentre(11));
    QCOMPARE(initials.size(), 2);
    QCOMPARE(initials.last(), colors.at(11));
    QCOMPARE(grid.colors(), expected);

    // Selected past the end of a short list: no dialog.
    grid.setColors(colors.mid(0, 40));
    sendMouse(&grid, QEvent::MouseButtonPress, cellCentre(50));
    sendMouse(&grid, QEvent::MouseButtonDblClick, cellCentre(50));
    QCOMPARE(initials.size(), 2);
}

void ColorToolsTest::paletteMarksAndShortLists()
{
    ColorPaletteWidget grid;
    grid.resize(grid.sizeHint());
    const QVector<QColor> colors = rainbow();
    grid.setColors(colors);
    const QColor ground = grid.palette().color(grid.backgroundRole());

    // Select 10 and drag over 12: both marked, a ring of the ground round an
    // outlined swatch; 11 plain.
    sendMouse(&grid, QEvent::MouseButtonPress, cellCentre(10));
    sendMouse(&grid, QEvent::MouseMove, cellCentre(12));
    QImage image = grabOf(grid);
    for (int entry : {10, 11, 12}) {
        const QRect cell = ColorPaletteWidget::cellRect(entry);
        const bool marked = entry != 11;
        const QColor &c = colors.at(entry);
        QVERIFY(sameRgb(image, cell.topLeft(), Qt::black));
        QCOMPARE(sameRgb(image, cell.topLeft() + QPoint(2, 2), ground), marked);
        QCOMPARE(sameRgb(image, cell.topLeft() + QPoint(3, 12), Qt::black), marked);
        QVERIFY(sameRgb(image, cell.center(), c));
        QCOMPARE(sameRgb(image, cell.topLeft() + QPoint(2, 2), c), !marked);
    }
    sendMouse(&grid, QEvent::MouseButtonRelease, QPoint(400, 400));

    // A list of 40 paints the 32 cells of entries 8-39 and no others.
    grid.setColors(colors.mid(0, 40));
    image = grabOf(grid);
    int painted = 0;
    for (int entry = 8; entry <= 71; ++entry) {
        const QPoint centre = cellCentre(entry);
        if (!sameRgb(image, centre, ground)) {
            ++painted;
            QVERIFY(sameRgb(image, centre, colors.at(entry)));
        }
    }
    QCOMPARE(painted, 32);
    QVERIFY(sameRgb(image, cellCentre(39), colors.at(39)));
}

ZP_CORE_TEST_MAIN(ColorToolsTest)
#include "tst_ColorTools.moc"
