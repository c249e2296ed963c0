#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/FormatNameLists.h"
#include "core/StyleValues.h"
#include "objects/ArrowHeadSpec.h"
#include "plotwindow/pickers/AlignWidgetAction.h"
#include "plotwindow/pickers/ArrowWidget.h"
#include "plotwindow/pickers/ArrowWidgetAction.h"
#include "plotwindow/pickers/NotationWidgetAction.h"
#include "plotwindow/pickers/ObjectWidgetAction.h"
#include "plotwindow/pickers/PlotColorPalette.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/pickers/PlotLineStyleWidgetAction.h"
#include "plotwindow/pickers/PlotLineWidthWidget2Action.h"
#include "plotwindow/pickers/PlotLineWidthWidgetAction.h"
#include "plotwindow/pickers/PlotPatternWidgetAction.h"
#include "plotwindow/pickers/PlotVarMarkerWidget.h"
#include "plotwindow/pickers/PlotVarMarkerWidgetAction.h"
#include "plotwindow/pickers/StylePopupMenu.h"
#include "plotwindow/pickers/VSMarkerWidgetAction.h"
#include "plotwindow/pickers/VarPatternWidgetAction.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

enum Kind {
    Align, Object, Arrow, ArrowNoReverse, Notation, Color, LineStyle, LineWidth, LineWidth2, Pattern,
    VarPattern, VSMarker, VarMarker
};

const QString kTitle = QStringLiteral("Title");

// A pop-up shown the way its owners show it: its action alone in a menu
// without parent, here opened with popup() so that nothing blocks.
struct OpenPopup
{
    std::unique_ptr<QMenu> menu;
    QWidgetAction *action = nullptr;   // owned by the menu here
    StylePopupWidget *widget = nullptr;
};

bool isBlack(const QImage &image, const QPoint &p)
{
    return image.pixelColor(p) == QColor(Qt::black);
}

bool isWhite(const QImage &image, const QPoint &p)
{
    return image.pixelColor(p) == QColor(Qt::white);
}

// The columns holding a dark pixel inside the area, as a span.
QPair<int, int> darkColumns(const QImage &image, const QRect &area)
{
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Moves to the point, presses and releases there: a click as the menu sees it.
void clickAt(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos);
    sendMouse(widget, QEvent::MouseButtonPress, pos);
    sendMouse(widget, QEvent::MouseButtonRelease, pos);
}

class KeyRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    QVector<int> keys;
};

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

Q_DECLARE_METATYPE(Kind)

// The twelve style pop-ups, each in a real menu, driven by mouse and keys.
class StylePopupsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeHintsAndCells_data();
    void sizeHintsAndCells();
    void titleMovesTheGrid();
    void hoverRepaintsAtOnce();

    void keys_data();
    void keys();
    void keysThatPassToTheMenu();
    void returnSendsTheHoveredCell();

    void releaseSendsAndClosesTheMenu();
    void releaseOutsideSendsNothing();
    void lineStyleRows();
    void varMarkerValues();
    void colorMarksAndDefaultValue();
    void basicColorMarkedAtItsMatch();
    void ownerCallingOrder();

    void shortArrowListShowsReverse();
    void shrunkNotationListIsHarmless();

    void backgrounds_data();
    void backgrounds();
    void swatchCentres();
    void gridFrameInsets();
    void listMarks();
    void widthSamples();
    void fillTexts();

private:
    OpenPopup open(Kind kind, int value, const QString &title = QString(), int size = -1, int count = -1);
    QWidgetAction *makeAction(Kind kind, int value, const QString &title, int size, int count);
    static QImage grabOf(QWidget *widget);

    QVector<ArrowHeadSpec> m_arrows;
    QVector<QString> m_names;
    QVector<QColor> m_colors;
};

void StylePopupsTest::init()
{
    m_arrows.clear();
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        m_arrows.append(ArrowHeadSpec(qint16(style)));
    m_names = notationNames();
    m_colors = appColorPalette();
}

void StylePopupsTest::cleanup()
{
    StylePopupMenu::setRunner({});
}

QWidgetAction *StylePopupsTest::makeAction(Kind kind, int value, const QString &title, int size, int count)
{
    switch (kind) {
    case Align: return new AlignWidgetAction(value, title);
    case Object: return new ObjectWidgetAction(value, title);
    case Arrow: return new ArrowWidgetAction(&m_arrows, value, true, title);
    case ArrowNoReverse: return new ArrowWidgetAction(&m_arrows, value, false, title);
    case Notation: return new NotationWidgetAction(&m_names, value);
    case Color: return new PlotColorPaletteAction(m_colors, value, title);
    case LineStyle: return new PlotLineStyleWidgetAction(value, title);
    case LineWidth: return new PlotLineWidthWidgetAction(value, title);
    case LineWidth2: return new PlotLineWidthWidget2Action(value, title);
    case Pattern: return new PlotPatternWidgetAction(value, title);
    case VarPattern: return new VarPatternWidgetAction(value, title);
    case VSMarker: return new VSMarkerWidgetAction(value, title);
    case VarMarker: return new PlotVarMarkerWidgetAction(value, size, count);
    }
    return nullptr;
}

OpenPopup StylePopupsTest::open(Kind kind, int value, const QString &title, int size, int count)
{
    OpenPopup p;
    p.menu = std::make_unique<QMenu>();
    p.action = makeAction(kind, value, title, size, count);
    p.action->setParent(p.menu.get());
    p.menu->addAction(p.action);
    p.menu->popup(QPoint(200, 200));
    p.widget = p.menu->findChild<StylePopupWidget *>();
    return p;
}

QImage StylePopupsTest::grabOf(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Size hints from the table of members, and every cell where the layout
// puts it: corners in, the neighbour's first pixel out.
void StylePopupsTest::sizeHintsAndCells_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");

    struct Row { const char *name; Kind kind; QSize titled, plain, cell; int columns, first, count; };
    const Row rows[] = {
        {"align", Align, {81, 137}, {81, 121}, {40, 40}, 2, 0, 6},
        {"object", Object, {91, 65}, {91, 49}, {30, 24}, 3, 0, 6},
        {"arrow", Arrow, {81, 233}, {81, 217}, {80, 18}, 1, 0, 12},
        {"arrow without reverse", ArrowNoReverse, {81, 215}, {81, 199}, {80, 18}, 1, 0, 11},
        {"colour", Color, {129, 145}, {129, 129}, {16, 16}, 8, 8, 64},
        {"line style", LineStyle, {81, 193}, {81, 177}, {80, 16}, 1, 0, 11},
        {"line width", LineWidth, {101, 209}, {101, 193}, {100, 16}, 1, 0, 12},
        {"line width 2", LineWidth2, {101, 177}, {101, 161}, {100, 16}, 1, 0, 10},
        {"pattern", Pattern, {161, 77}, {161, 61}, {20, 20}, 8, 0, 24},
        {"var pattern", VarPattern, {181, 257}, {181, 241}, {60, 30}, 3, 0, 24},
        {"vs marker", VSMarker, {181, 305}, {181, 289}, {36, 24}, 5, 0, 60},
    };
    for (const Row &r : rows) {
        const int top = r.kind == Color ? 17 : 15;
        QTest::addRow("%s, titled", r.name) << r.kind << true << r.titled << QPoint(0, top) << r.cell << r.columns
                                            << r.first << r.count;
        QTest::addRow("%s, untitled", r.name) << r.kind << false << r.plain << QPoint(0, 0) << r.cell << r.columns
                                              << r.first << r.count;
    }
    QTest::newRow("var marker") << VarMarker << false << QSize(483, 169) << QPoint(49, 0) << QSize(36, 24) << 12
                                << 0 << 84;
}

void StylePopupsTest::sizeHintsAndCells()
{
    QFETCH(Kind, kind);
    QFETCH(bool, titled);
    QFETCH(QSize, hint);
    QFETCH(QPoint, origin);
    QFETCH(QSize, cell);
    QFETCH(int, columns);
    QFETCH(int, first);
    QFETCH(int, count);

    OpenPopup p = open(kind, -1, titled ? kTitle : QString());
    QVERIFY(p.widget);
    QCOMPARE(p.widget->sizeHint(), hint);
    QCOMPARE(p.widget->contentsMargins(), QMargins());
    QVERIFY(p.widget->hasMouseTracking());
    for (int i = 0; i < count; ++i) {
        const int c = first + i;
        const QRect expected(origin.x() + (i % columns) * cell.width(), origin.y() + (i / columns) * cell.height(),
                             cell.width(), cell.height());
        QCOMPARE(p.widget->cellRect(c), expected);
        QCOMPARE(p.widget->cellAt(expected.topLeft()), c);
        QCOMPARE(p.widget->cellAt(expected.bottomRight()), c);
        // The pixel on the border line right of the cell is the next cell's.
        const int right = p.widget->cellAt(expected.topRight() + QPoint(1, 0));
        QCOMPARE(right, i % columns == columns - 1 ? -1 : c + 1);
    }
    QCOMPARE(p.widget->cellAt(origin - QPoint(0, 1)), -1);
    QCOMPARE(p.widget->cellRect(first - 1), QRect());
    QCOMPARE(p.widget->cellRect(first + count), QRect());
}

void StylePopupsTest::titleMovesTheGrid()
{
    // An empty title: the first cell starts on the top edge.
    OpenPopup plain = open(Pattern, -1);
    QCOMPARE(plain.widget->cellAt(QPoint(0, 0)), 0);
    OpenPopup titled = open(Pattern, -1, kTitle);
    QCOMPARE(titled.widget->cellAt(QPoint(0, 14)), -1);
    QCOMPARE(titled.widget->cellAt(QPoint(0, 15)), 0);
    OpenPopup colour = open(Color, -1, kTitle);
    QCOMPARE(colour.widget->cellAt(QPoint(0, 16)), -1);
    QCOMPARE(colour.widget->cellAt(QPoint(0, 17)), 8);
    // The marker grid starts right of its label column.
    OpenPopup marker = open(VarMarker, -1);
    QCOMPARE(marker.widget->cellAt(QPoint(48, 0)), -1);
    QCOMPARE(marker.widget->cellAt(QPoint(49, 0)), 0);
    QCOMPARE(marker.widget->cellAt(QPoint(49 + 36 * 11, 24 * 6)), 83);
    // A point on no cell leaves the hovered cell.
    QCOMPARE(marker.widget->cellAt(QPoint(60, 30)), 12);
    QCOMPARE(marker.widget->cellAt(QPoint(10, 10)), -1);
    QCOMPARE(marker.widget->hoveredCell(), 12);
}

void StylePopupsTest::hoverRepaintsAtOnce()
{
    OpenPopup p = open(VSMarker, -1);
    QVERIFY(QTest::qWaitForWindowExposed(p.menu.get()));
    PaintCounter counter;
    p.widget->installEventFilter(&counter);
    // Each change of the hovered cell paints before any event loop runs.
    sendMouse(p.widget, QEvent::MouseMove, p.widget->cellRect(7).center());
    QCOMPARE(p.widget->hoveredCell(), 7);
    QVERIFY(counter.paints >= 1);
    int before = counter.paints;
    QCOMPARE(p.widget->cellAt(p.widget->cellRect(9).center()), 9);
    QVERIFY(counter.paints > before);
    before = counter.paints;
    sendMouse(p.widget, QEvent::MouseButtonPress, p.widget->cellRect(11).center());
    QCOMPARE(p.widget->hoveredCell(), 11);
    QVERIFY(counter.paints > before);
    // The same cell again: nothing to paint.
    before = counter.paints;
    QCOMPARE(p.widget->cellAt(p.widget->cellRect(11).topLeft()), 11);
    QCOMPARE(counter.paints, before);
    p.widget->removeEventFilter(&counter);
}

void StylePopupsTest::keys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<int>("hovered");

    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down;
    QTest::newRow("colour, none, left") << Color << -1 << QVector<int>{L} << 70;
    QTest::newRow("colour, none, right") << Color << -1 << QVector<int>{R} << 8;
    QTest::newRow("colour, none, up") << Color << -1 << QVector<int>{U} << 63;
    QTest::newRow("colour, 8 left wraps") << Color << 8 << QVector<int>{L} << 71;
    QTest::newRow("colour, 71 right wraps") << Color << 71 << QVector<int>{R} << 8;
    QTest::newRow("colour, top row up") << Color << 10 << QVector<int>{U} << 66;
    QTest::newRow("colour, bottom row down") << Color << 66 << QVector<int>{D} << 10;
    QTest::newRow("colour, basic right") << Color << 2 << QVector<int>{R} << 9;
    QTest::newRow("colour, basic up") << Color << 2 << QVector<int>{U} << 64;
    QTest::newRow("colour, hovered first") << Color << 30 << QVector<int>{R, R, D} << 40;
    QTest::newRow("pattern, none, left") << Pattern << -1 << QVector<int>{L} << 22;
    QTest::newRow("pattern, none, right") << Pattern << -1 << QVector<int>{R} << 0;
    QTest::newRow("pattern, 3 up") << Pattern << 3 << QVector<int>{U} << 19;
    QTest::newRow("pattern, 19 down") << Pattern << 19 << QVector<int>{D} << 3;
    QTest::newRow("pattern, 0 left") << Pattern << 0 << QVector<int>{L} << 23;
    QTest::newRow("var pattern, none, left") << VarPattern << -1 << QVector<int>{L} << 22;
    QTest::newRow("var pattern, none, right") << VarPattern << -1 << QVector<int>{R} << 0;
    QTest::newRow("var pattern, 22 down") << VarPattern << 22 << QVector<int>{D} << 1;
    QTest::newRow("var pattern, 1 up") << VarPattern << 1 << QVector<int>{U} << 22;
    QTest::newRow("vs marker, none, left") << VSMarker << -1 << QVector<int>{L} << 58;
    QTest::newRow("vs marker, none, right") << VSMarker << -1 << QVector<int>{R} << 0;
    QTest::newRow("vs marker, 2 up") << VSMarker << 2 << QVector<int>{U} << 57;
    QTest::newRow("var marker, none, left") << VarMarker << -1 << QVector<int>{L} << 58;
    QTest::newRow("var marker, none, right") << VarMarker << -1 << QVector<int>{R} << 60;
    QTest::newRow("var marker, none, up") << VarMarker << -1 << QVector<int>{U} << 47;
    QTest::newRow("var marker, none, down") << VarMarker << -1 << QVector<int>{D} << 71;
    QTest::newRow("var marker, down round all seven rows") << VarMarker << 5 << QVector<int>{D, D, D, D, D, D, D} << 5;
    QTest::newRow("line style, none, up") << LineStyle << -1 << QVector<int>{U} << 10;
    QTest::newRow("line style, none, down") << LineStyle << -1 << QVector<int>{D} << 0;
    QTest::newRow("line style, 0 up wraps") << LineStyle << 0 << QVector<int>{U} << 10;
    QTest::newRow("line style, none row down wraps") << LineStyle << 8 << QVector<int>{D} << 0;
    QTest::newRow("line style, style 9 is row 8") << LineStyle << 9 << QVector<int>{D} << 9;
    QTest::newRow("line width, none, up") << LineWidth << -1 << QVector<int>{U} << 11;
    QTest::newRow("line width, 11 down") << LineWidth << 11 << QVector<int>{D} << 0;
    QTest::newRow("line width 2, none, up") << LineWidth2 << -1 << QVector<int>{U} << 9;
    QTest::newRow("line width 2, 9 down") << LineWidth2 << 9 << QVector<int>{D} << 0;
    QTest::newRow("line width 2, out of range") << LineWidth2 << 11 << QVector<int>{D} << 0;
    QTest::newRow("notation, none, up") << Notation << -1 << QVector<int>{U} << int(notationNames().size()) - 1;
    QTest::newRow("notation, last down") << Notation << int(notationNames().size()) - 1 << QVector<int>{D} << 0;
    QTest::newRow("notation, 1 up up") << Notation << 1 << QVector<int>{U, U} << int(notationNames().size()) - 1;
}

void StylePopupsTest::keys()
{
    QFETCH(Kind, kind);
    QFETCH(int, value);
    QFETCH(QVector<int>, keys);
    QFETCH(int, hovered);

    OpenPopup p = open(kind, value);
    QCOMPARE(p.widget->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(p.widget->hoveredCell(), -1);
    for (int key : keys)
        QTest::keyClick(p.widget, Qt::Key(key));
    QCOMPARE(p.widget->hoveredCell(), hovered);
}

// The keys a pop-up does not take reach the menu; the arrows it moves with
// do not.
void StylePopupsTest::keysThatPassToTheMenu()
{
    OpenPopup list = open(LineStyle, 3);
    KeyRecorder recorder;
    list.menu->installEventFilter(&recorder);
    QTest::keyClick(list.widget, Qt::Key_Left);
    QTest::keyClick(list.widget, Qt::Key_Right);
    QTest::keyClick(list.widget, Qt::Key_A);
    QTest::keyClick(list.widget, Qt::Key_Down);
    QCOMPARE(recorder.keys, (QVector<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_A}));
    QCOMPARE(list.widget->hoveredCell(), 4);
    list.menu->removeEventFilter(&recorder);

    // The pop-ups without keys pass even the arrows.
    for (Kind kind : {Align, Object, Arrow}) {
        OpenPopup p = open(kind, 1);
        KeyRecorder r;
        p.menu->installEventFilter(&r);
        QCOMPARE(p.widget->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(p.widget, Qt::Key_Down);
        QCOMPARE(p.widget->hoveredCell(), -1);
        QCOMPARE(r.keys, QVector<int>{Qt::Key_Down});
        p.menu->removeEventFilter(&r);
    }
}

void StylePopupsTest::returnSendsTheHoveredCell()
{
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        OpenPopup p = open(Pattern, 5);
        QSignalSpy sent(static_cast<StylePopupAction *>(p.action), &StylePopupAction::currentValueChanged);
        KeyRecorder recorder;
        p.menu->installEventFilter(&recorder);
        QTest::keyClick(p.widget, Qt::Key(key));
        QCOMPARE(sent.count(), 0);   // nothing hovered: nothing sent
        QTest::keyClick(p.widget, Qt::Key_Right);
        QTest::keyClick(p.widget, Qt::Key(key));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), 6);
        QCOMPARE(recorder.keys, (QVector<int>{key, key}));   // passed on both times
        p.menu->removeEventFilter(&recorder);
    }
}

void StylePopupsTest::releaseSendsAndClosesTheMenu()
{
    OpenPopup p = open(VarPattern, -1, kTitle);
    QVERIFY(QTest::qWaitForWindowExposed(p.menu.get()));
    QSignalSpy sent(static_cast<StylePopupAction *>(p.action), &StylePopupAction::currentValueChanged);
    QSignalSpy triggered(p.action, &QAction::triggered);
    clickAt(p.widget, p.widget->cellRect(13).center());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), 13);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!p.menu->isVisible());
}

void StylePopupsTest::releaseOutsideSendsNothing()
{
    OpenPopup p = open(Color, -1, kTitle);
    QSignalSpy sent(static_cast<StylePopupAction *>(p.action), &StylePopupAction::currentValueChanged);
    const QPoint inCell = p.widget->cellRect(20).center();
    sendMouse(p.widget, QEvent::MouseMove, inCell);
    sendMouse(p.widget, QEvent::MouseButtonPress, inCell);
    sendMouse(p.widget, QEvent::MouseButtonRelease, QPoint(p.widget->width() + 4, inCell.y()));
    sendMouse(p.widget, QEvent::MouseButtonRelease, QPoint(-3, -3));
    // Inside the widget but on the title band: no cell.
    sendMouse(p.widget, QEvent::MouseButtonRelease, QPoint(5, 5));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(p.widget->hoveredCell(), 20);
}

void StylePopupsTest::lineStyleRows()
{
    OpenPopup none = open(LineStyle, 8);
    QCOMPARE(none.widget->currentValue(), 10);
    QCOMPARE(open(LineStyle, 9).widget->currentValue(), 8);
    QCOMPARE(open(LineStyle, 10).widget->currentValue(), 9);
    QCOMPARE(open(LineStyle, 7).widget->currentValue(), 7);
    QCOMPARE(open(LineStyle, 11).widget->currentValue(), -1);   // no such style: no row

    QSignalSpy sent(static_cast<StylePopupAction *>(none.action), &StylePopupAction::currentValueChanged);
    const QVector<int> rowsToSend{8, 10, 9, 0, 7};
    for (int row : rowsToSend) {
        sendMouse(none.widget, QEvent::MouseMove, none.widget->cellRect(row).center());
        sendMouse(none.widget, QEvent::MouseButtonRelease, none.widget->cellRect(row).center());
    }
    QCOMPARE(sent.count(), 5);
    const QVector<int> styles{9, 8, 10, 0, 7};
    for (int i = 0; i < styles.size(); ++i)
        QCOMPARE(sent.at(i).at(0).toInt(), styles.at(i));
}

void StylePopupsTest::varMarkerValues()
{
    OpenPopup p = open(VarMarker, 12, QString(), 30, 5);
    auto *widget = qobject_cast<PlotVarMarkerWidget *>(p.widget);
    QVERIFY(widget);
    QVERIFY(widget->hasLabelColumn());
    const QImage image = grabOf(widget);
    // Marked: marker 12 and count 5 (cell 72 + 5); size 30 has no cell.
    auto marked = [&](int cell) { return isBlack(image, widget->cellRect(cell).topLeft() + QPoint(3, 12)); };
    QVERIFY(marked(12));
    QVERIFY(marked(77));
    for (int cell = 60; cell < 72; ++cell)
        QVERIFY2(!marked(cell), qPrintable(QString::number(cell)));

    auto *action = static_cast<PlotVarMarkerWidgetAction *>(p.action);
    QSignalSpy markers(action, &PlotVarMarkerWidgetAction::markerValueChanged);
    QSignalSpy sizes(action, &PlotVarMarkerWidgetAction::markerSizeChanged);
    QSignalSpy counts(action, &PlotVarMarkerWidgetAction::markerNumChanged);
    for (int cell : {73, 59, 71, 60, 72, 83, 0}) {
        sendMouse(widget, QEvent::MouseMove, widget->cellRect(cell).center());
        sendMouse(widget, QEvent::MouseButtonRelease, widget->cellRect(cell).center());
    }
    QCOMPARE(counts.count(), 3);
    QCOMPARE(counts.at(0).at(0).toInt(), -2);   // "All"
    QCOMPARE(counts.at(1).at(0).toInt(), -1);   // "N"
    QCOMPARE(counts.at(2).at(0).toInt(), 50);
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(sizes.at(0).at(0).toInt(), 27);
    QCOMPARE(sizes.at(1).at(0).toInt(), 0);
    QCOMPARE(markers.count(), 2);
    QCOMPARE(markers.at(0).at(0).toInt(), 59);
    QCOMPARE(markers.at(1).at(0).toInt(), 0);
}

void StylePopupsTest::colorMarksAndDefaultValue()
{
    OpenPopup p = open(Color, 20, kTitle);
    auto *action = static_cast<PlotColorPaletteAction *>(p.action);
    auto marked = [&](const QImage &image, int cell) {
        return isBlack(image, p.widget->cellRect(cell).topLeft() + QPoint(2, 8));
    };
    QTest::keyClick(p.widget, Qt::Key_Down);
    QCOMPARE(p.widget->hoveredCell(), 28);
    QImage image = grabOf(p.widget);
    QVERIFY(marked(image, 20));
    QVERIFY(marked(image, 28));

    QSignalSpy told(action, &PlotColorPaletteAction::defaultValueChanged);
    action->setDefaultValue(41);
    QCOMPARE(told.count(), 1);
    QCOMPARE(action->defaultValue(), 41);
    QCOMPARE(p.widget->currentValue(), 41);
    QCOMPARE(p.widget->hoveredCell(), -1);
    image = grabOf(p.widget);
    QVERIFY(marked(image, 41));
    QVERIFY(!marked(image, 20));
    QVERIFY(!marked(image, 28));

    // A pop-up made later marks the new value.
    OpenPopup later;
    later.menu = std::make_unique<QMenu>();
    later.menu->addAction(action);
    later.menu->popup(QPoint(10, 10));
    auto *second = later.menu->findChild<StylePopupWidget *>();
    QVERIFY(second);
    QCOMPARE(second->currentValue(), 41);
    later.menu->removeAction(action);
}

void StylePopupsTest::basicColorMarkedAtItsMatch()
{
    QVector<QColor> colors(72, QColor(200, 200, 200));
    colors[2] = QColor(255, 0, 0);
    colors[30] = QColor(249, 4, 0);    // within 6
    colors[45] = QColor(252, 2, 1);    // nearer, within 3
    colors[50] = QColor(240, 0, 0);    // too far
    for (bool withMatch : {true, false}) {
        if (!withMatch)
            colors[30] = colors[45] = QColor(200, 200, 200);
        PlotColorPalette palette(colors, 2, QString());
        palette.resize(palette.sizeHint());
        const QImage image = grabOf(&palette);
        int markedCells = 0;
        for (int cell = 8; cell <= 71; ++cell)
            if (isBlack(image, palette.cellRect(cell).topLeft() + QPoint(2, 8)))
                ++markedCells;
        QCOMPARE(markedCells, withMatch ? 1 : 0);
        if (withMatch)
            QVERIFY(isBlack(image, palette.cellRect(45).topLeft() + QPoint(2, 8)));
    }
    // A list shorter than the palette: the cells without a colour stay
    // empty, the others show theirs.
    const QVector<QColor> shortList(12, QColor(Qt::blue));
    PlotColorPalette partial(shortList, 2, kTitle);
    partial.resize(partial.sizeHint());
    const QImage image = grabOf(&partial);
    QCOMPARE(image.pixel(partial.cellRect(11).center()), QColor(Qt::blue).rgb());
    QVERIFY(image.pixel(partial.cellRect(12).center()) != QColor(Qt::blue).rgb());
}

// What every owner does: create, connect, a menu of the one action, run,
// delete. The run here drives the menu instead of blocking in exec.
void StylePopupsTest::ownerCallingOrder()
{
    QVector<int> chosen;
    QPointer<QWidget> popup;
    QPointer<QWidgetAction> held;
    StylePopupMenu::setRunner([&](QMenu &menu, const QPoint &pos) {
        QCOMPARE(menu.parent(), nullptr);
        QCOMPARE(menu.actions().size(), 1);
        menu.popup(pos);
        auto *widget = menu.findChild<StylePopupWidget *>();
        QVERIFY(widget);
        popup = widget;
        clickAt(widget, widget->cellRect(4).center());
    });
    auto *action = new ObjectWidgetAction(1, kTitle);
    held = action;
    QObject::connect(action, &ObjectWidgetAction::currentValueChanged, [&](int v) { chosen.append(v); });
    StylePopupMenu::run(action, QPoint(300, 300));
    QCOMPARE(chosen, QVector<int>{4});
    QVERIFY(held.isNull());
    QVERIFY(popup.isNull());

    // The marker action relays its three signals the same way.
    QVector<int> counts;
    StylePopupMenu::setRunner([&](QMenu &menu, const QPoint &pos) {
        menu.popup(pos);
        auto *widget = menu.findChild<StylePopupWidget *>();
        QVERIFY(widget);
        clickAt(widget, widget->cellRect(80).center());
    });
    auto *markers = new PlotVarMarkerWidgetAction(3, 6, -1);
    QObject::connect(markers, &PlotVarMarkerWidgetAction::markerNumChanged, [&](int v) { counts.append(v); });
    StylePopupMenu::run(markers, QPoint(300, 300));
    QCOMPARE(counts, QVector<int>{15});
}

// Rows past the end of the owner's arrowhead table show "Reverse" and send
// their index; nothing reads past the table.
void StylePopupsTest::shortArrowListShowsReverse()
{
    m_arrows.resize(4);
    OpenPopup p = open(Arrow, 2, kTitle);
    const QImage image = grabOf(p.widget);
    QSignalSpy sent(static_cast<StylePopupAction *>(p.action), &StylePopupAction::currentValueChanged);
    for (int row : {7, 11, 3}) {
        sendMouse(p.widget, QEvent::MouseMove, p.widget->cellRect(row).center());
        sendMouse(p.widget, QEvent::MouseButtonRelease, p.widget->cellRect(row).center());
    }
    QCOMPARE(sent.count(), 3);
    QCOMPARE(sent.at(0).at(0).toInt(), 7);
    QCOMPARE(sent.at(1).at(0).toInt(), 11);
    QCOMPARE(sent.at(2).at(0).toInt(), 3);
    // Row 7 holds the same text as the reverse row, row 3 an arrow.
    const QImage row7 = image.copy(p.widget->cellRect(7));
    const QImage row11 = image.copy(p.widget->cellRect(11));
    QCOMPARE(row7, row11);
    QVERIFY(darkPixels(image, p.widget->cellRect(3)) > 0);

    // The shaft runs from 7 pixels inside the left edge to 8 inside the
    // right one; a head widens the row at the left end only, where a line
    // drawn with the line tool gets it (its first point, the drag's start).
    const QRect plain = p.widget->cellRect(0).adjusted(0, 1, 0, 0);   // below the title line
    const QPair<int, int> shaft = darkColumns(image, plain);
    QVERIFY(std::abs(shaft.first - (plain.left() + 7)) <= 1);
    QVERIFY(std::abs(shaft.second - (plain.right() - 8)) <= 1);
    const QRect headed = p.widget->cellRect(1);
    const int y = headed.center().y();
    auto darkRows = [&](int x) { return darkPixels(image, QRect(x, headed.top(), 1, headed.height())); };
    QVERIFY(darkRows(headed.left() + 12) >= 3);
    QVERIFY(darkRows(headed.right() - 12) <= 2);
    QVERIFY(darkPixels(image, QRect(headed.left() + 10, y, 40, 1)) > 0);

    ArrowWidget orphan(nullptr, 0, false, QString());
    orphan.resize(orphan.sizeHint());
    QVERIFY(darkPixels(grabOf(&orphan), orphan.cellRect(0)) > 0);
}

void StylePopupsTest::shrunkNotationListIsHarmless()
{
    m_names = {QStringLiteral("Decimal"), QStringLiteral("Scientific"), QStringLiteral("Engineering"),
               QStringLiteral("Percent")};
    OpenPopup p = open(Notation, 3);
    QCOMPARE(p.widget->grid().cellCount, 4);
    QSignalSpy sent(static_cast<StylePopupAction *>(p.action), &StylePopupAction::currentValueChanged);
    m_names.resize(2);
    const QImage image = grabOf(p.widget);
    const QRect row3 = p.widget->cellRect(3);
    QCOMPARE(darkPixels(image, row3.adjusted(3, 3, -3, -3)), 0);
    QVERIFY(darkPixels(image, p.widget->cellRect(1)) > 0);
    for (int row : {3, 2, 1}) {
        sendMouse(p.widget, QEvent::MouseMove, p.widget->cellRect(row).center());
        sendMouse(p.widget, QEvent::MouseButtonRelease, p.widget->cellRect(row).center());
    }
    QTest::keyClick(p.widget, Qt::Key_Down);   // from row 1 to row 2, past the names now
    QCOMPARE(p.widget->hoveredCell(), 2);
    QTest::keyClick(p.widget, Qt::Key_Return);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), 1);
}

// Only the icon and colour pop-ups paint a background of their own.
void StylePopupsTest::backgrounds_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("own");
    QTest::newRow("align") << Align << true;
    QTest::newRow("object") << Object << true;
    QTest::newRow("colour") << Color << true;
    QTest::newRow("arrow") << Arrow << false;
    QTest::newRow("notation") << Notation << false;
    QTest::newRow("line style") << LineStyle << false;
    QTest::newRow("line width") << LineWidth << false;
    QTest::newRow("line width 2") << LineWidth2 << false;
    QTest::newRow("pattern") << Pattern << false;
    QTest::newRow("var pattern") << VarPattern << false;
    QTest::newRow("vs marker") << VSMarker << false;
    QTest::newRow("var marker") << VarMarker << false;
}

void StylePopupsTest::backgrounds()
{
    QFETCH(Kind, kind);
    QFETCH(bool, own);
    OpenPopup p = open(kind, -1, kind == Notation || kind == VarMarker ? QString() : kTitle);
    QImage image(p.widget->size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    p.widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    QCOMPARE(red == 0, own);
    // A title: bold black text in the band and a line on row 15.
    if (kind != Notation && kind != VarMarker) {
        QVERIFY(darkPixels(image, QRect(0, 0, image.width(), 15)) > 0);
        QVERIFY(isBlack(image, QPoint(image.width() / 2, 15)));
        QVERIFY(isBlack(image, QPoint(1, 15)));
    }
}

void StylePopupsTest::swatchCentres()
{
    for (const QString &title : {QString(), kTitle}) {
        OpenPopup p = open(Color, -1, title);
        const QImage image = grabOf(p.widget);
        for (int cell = 8; cell <= 71; ++cell) {
            const QRect r = p.widget->cellRect(cell);
            QCOMPARE(image.pixel(r.center()), m_colors.at(cell).rgb());
            QVERIFY(isWhite(image, r.topLeft()));   // the white lines between swatches
        }
    }
}

// The grid manner: a 2-pixel white frame with a 1-pixel black one inside,
// one pixel further in for the cells other than colour swatches.
void StylePopupsTest::gridFrameInsets()
{
    OpenPopup colour = open(Color, 36);
    QImage image = grabOf(colour.widget);
    QRect r = colour.widget->cellRect(36);
    const int y = r.center().y();
    QVERIFY(isWhite(image, QPoint(r.left(), y)));
    QVERIFY(isWhite(image, QPoint(r.left() + 1, y)));
    QVERIFY(isBlack(image, QPoint(r.left() + 2, y)));
    QCOMPARE(image.pixel(r.left() + 3, y), m_colors.at(36).rgb());
    QVERIFY(isBlack(image, QPoint(r.right() - 1, y)));
    QVERIFY(isWhite(image, QPoint(r.right(), y)));

    for (Kind kind : {Pattern, VarPattern, VSMarker, VarMarker}) {
        OpenPopup p = open(kind, 1);
        image = grabOf(p.widget);
        r = p.widget->cellRect(1);
        const int cy = r.center().y();
        const int cx = r.center().x();
        QVERIFY(isBlack(image, QPoint(r.left(), cy)));        // the cell's outline
        QVERIFY(isWhite(image, QPoint(r.left() + 1, cy)));
        QVERIFY(isWhite(image, QPoint(r.left() + 2, cy)));
        QVERIFY(isBlack(image, QPoint(r.left() + 3, cy)));
        QVERIFY(isWhite(image, QPoint(cx, r.top() + 1)));
        QVERIFY(isWhite(image, QPoint(cx, r.top() + 2)));
        QVERIFY(isBlack(image, QPoint(cx, r.top() + 3)));
        QVERIFY(isBlack(image, QPoint(r.right() - 2, cy)));
        QVERIFY(isWhite(image, QPoint(r.right() - 1, cy)));
        QVERIFY(isWhite(image, QPoint(r.right(), cy)));
        QVERIFY(isBlack(image, QPoint(cx, r.bottom() - 2)));
        QVERIFY(isWhite(image, QPoint(cx, r.bottom())));
        // An unmarked neighbour has no frame.
        const QRect n = p.widget->cellRect(2);
        QVERIFY(!isBlack(image, QPoint(n.left() + 3, n.top() + 3)) || kind == Pattern);
    }
}

// The list manner: a dotted frame two pixels inside the current row, the
// highlight over the hovered one; the icon manner: the highlight under the
// icon of both.
void StylePopupsTest::listMarks()
{
    OpenPopup p = open(LineWidth2, 4);
    QImage image = grabOf(p.widget);
    const QRect current = p.widget->cellRect(4);
    int dots = 0;
    for (int x = current.left() + 2; x <= current.right() - 2; ++x)
        dots += isBlack(image, QPoint(x, current.top() + 2)) ? 1 : 0;
    const int span = current.width() - 3;
    QVERIFY2(dots > span / 3 && dots < span * 2 / 3, qPrintable(QString::number(dots)));

    const QColor highlight = QApplication::palette().highlight().color();
    sendMouse(p.widget, QEvent::MouseMove, p.widget->cellRect(6).center());
    image = grabOf(p.widget);
    QCOMPARE(image.pixelColor(p.widget->cellRect(6).topLeft() + QPoint(1, 1)), highlight);
    QVERIFY(image.pixelColor(current.topLeft() + QPoint(1, 1)) != highlight);

    // A hovered notation name is drawn in the highlighted-text colour.
    OpenPopup names = open(Notation, -1);
    sendMouse(names.widget, QEvent::MouseMove, names.widget->cellRect(1).center());
    image = grabOf(names.widget);
    const QColor text = QApplication::palette().highlightedText().color();
    int textPixels = 0;
    const QRect hovered = names.widget->cellRect(1);
    for (int y = hovered.top(); y <= hovered.bottom(); ++y)
        for (int x = hovered.left(); x <= hovered.right(); ++x) {
            textPixels += image.pixelColor(x, y) == text ? 1 : 0;
            QVERIFY(!isBlack(image, QPoint(x, y)));
        }
    QVERIFY(textPixels > 10);
    QVERIFY(darkPixels(image, names.widget->cellRect(2)) > 10);   // the others in black

    OpenPopup icons = open(Align, 2, kTitle);
    sendMouse(icons.widget, QEvent::MouseMove, icons.widget->cellRect(5).center());
    image = grabOf(icons.widget);
    for (int cell = 0; cell < 6; ++cell) {
        const QRect r = icons.widget->cellRect(cell);
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(1, 1)) == highlight, cell == 2 || cell == 5);
        QVERIFY(isBlack(image, r.topLeft()));
        QVERIFY(isBlack(image, r.bottomRight() + QPoint(1, 1)));
    }
}

// Each width row's sample is as thick as the width's pixel width at 72 dpi.
void StylePopupsTest::widthSamples()
{
    OpenPopup p = open(LineWidth, -1);
    const QImage image = grabOf(p.widget);
    for (int row = 0; row <= 9; ++row) {
        const QRect r = p.widget->cellRect(row);
        const int x = r.left() + 1 + r.width() / 4;   // the middle of the left half
        int thick = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            thick += isBlack(image, QPoint(x, y)) ? 1 : 0;
        const double w = lineWidthPixels(row, 72.0);
        QVERIFY2(thick >= int(std::floor(w)) && thick <= int(std::ceil(w)),
                 qPrintable(QStringLiteral("row %1: %2 pixels for %3").arg(row).arg(thick).arg(w)));
        if (w == std::floor(w)) {
            QCOMPARE(double(thick), w);
        }
        // The sample's ends: 7 pixels into the half that starts one right.
        const QPair<int, int> ends = darkColumns(image, QRect(r.left(), r.top() + 1, r.width() / 2, r.height() - 2));
        QCOMPARE(ends.first, r.left() + 1 + 7);
    }
    // Shadow and double rows have their samples and labels; the labels are
    // the width names.
    for (int row : {10, 11})
        QVERIFY(darkPixels(image, p.widget->cellRect(row).adjusted(1, 1, -50, -1)) > 0);
    QCOMPARE(appMenuText(313), QStringLiteral("Shadow"));
    QCOMPARE(appMenuText(314), QStringLiteral("Double"));
}

// Cells 22 and 23 of the plot fills fill nothing and carry their names; the
// first object fill carries "N".
void StylePopupsTest::fillTexts()
{
    OpenPopup p = open(VarPattern, -1);
    const QImage image = grabOf(p.widget);
    QFont bold = appFont(0);
    bold.setPointSize(10);
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(bold);
    const QVector<QPair<int, QString>> texts{{22, QStringLiteral("None")}, {23, QStringLiteral("Line")}};
    for (const auto &t : texts) {
        const QRect inside = p.widget->cellRect(t.first).adjusted(1, 1, -1, -1);
        const QPair<int, int> span = darkColumns(image, inside);
        QVERIFY(span.first > inside.left());
        const int width = span.second - span.first + 1;
        const int expected = metrics.boundingRect(t.second).width();
        QVERIFY2(std::abs(width - expected) <= 2, qPrintable(QStringLiteral("%1: %2 against %3")
                                                                  .arg(t.second).arg(width).arg(expected)));
        // Centred in the cell.
        QVERIFY(std::abs((span.first + span.second) / 2 - inside.center().x()) <= 2);
    }
    OpenPopup objects = open(Pattern, -1);
    const QImage fills = grabOf(objects.widget);
    QVERIFY(darkPixels(fills, objects.widget->cellRect(0).adjusted(2, 2, -2, -2)) > 0);
    // Pattern 1 is solid: its inside is black all over.
    const QRect solid = objects.widget->cellRect(1).adjusted(1, 1, -1, -1);
    QCOMPARE(darkPixels(fills, solid), solid.width() * solid.height());
}

ZP_CORE_TEST_MAIN(StylePopupsTest)
#include "tst_StylePopups.moc"
