// The combos that paint a style value into their field and drop down a
// style pop-up: real widgets on the offscreen platform, each pop-up shown
// through the combo's showPopup and chosen from by mouse events.
#include "core/ColorPalette.h"
#include "core/AppServices.h"
#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/ArrowComboBox.h"
#include "plotwindow/pickers/ColorCombo.h"
#include "plotwindow/pickers/ColorCombo2.h"
#include "plotwindow/pickers/LineStyleCombo.h"
#include "plotwindow/pickers/LineWidthCombo.h"
#include "plotwindow/pickers/MarkerTypeCombo.h"
#include "plotwindow/pickers/NotationCombo.h"
#include "plotwindow/pickers/VariablePatternCombo.h"
#include "support/CoreTestMain.h"
#include "support/ImagePixels.h"
#include "support/StylePopupRecorder.h"

#include <QComboBox>
#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const QSize kComboSize(180, 26);

enum Kind { Arrow, Color, Color2, LineStyle, LineWidth, MarkerType, Notation, VarPattern };

std::unique_ptr<StyleComboBox> makeCombo(Kind kind)
{
    switch (kind) {
    case Arrow: return std::make_unique<ArrowComboBox>();
    case Color: return std::make_unique<ColorCombo>();
    case Color2: return std::make_unique<ColorCombo2>();
    case LineStyle: return std::make_unique<LineStyleCombo>();
    case LineWidth: return std::make_unique<LineWidthCombo>();
    case MarkerType: return std::make_unique<MarkerTypeCombo>();
    case Notation: {
        auto combo = std::make_unique<NotationCombo>();
        // The five samples the dialogs append.
        for (int text = 455; text <= 459; ++text)
            combo->appendNotation(appMenuText(text));
        return combo;
    }
    case VarPattern: return std::make_unique<VariablePatternCombo>();
    }
    return nullptr;
}

// Shown at a fixed size, so that the field is where a grab finds it.
void place(QComboBox &combo)
{
    combo.resize(kComboSize);
    combo.move(60, 80);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
}

QImage grabOf(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A plain combo with the same items at the same size: what the field holds
// when nothing is painted over it.
QImage baselineOf(const QComboBox &combo)
{
    QComboBox plain;
    for (int i = 0; i < combo.count(); ++i)
        plain.addItem(combo.itemText(i));
    plain.setCurrentIndex(combo.currentIndex());
    place(plain);
    return grabOf(plain);
}

bool sameIn(const QImage &a, const QImage &b, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The rows of the area holding ink.
QVector<int> inkRows(const QImage &image, const QRect &area)
{
    QVector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (darkPixels(image, QRect(area.left(), y, area.width(), 1)) > 0)
            rows.append(y);
    return rows;
}

// The set-up of one combo before its pop-up opens.
using Setup = std::function<void(StyleComboBox &)>;
// What the combo holds after a choice: read from its state or its signal.
using Reading = std::function<int(StyleComboBox &, QSignalSpy *)>;

struct PopupCase
{
    Kind kind;
    Setup setup;
    QString popupClass;
    QString title;
    int marked;
    int cellCount;
    int chosenCell;
    // The signal that reports the choice, or null when the index does.
    const char *signal;
    int expected;
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(PopupCase)

class StyleCombosTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void placeholdersAndWidths_data();
    void placeholdersAndWidths();
    void popupsMarkAndReport_data();
    void popupsMarkAndReport();
    void dismissedPopupChangesNothing();

    void lineStylePositionsAndCodes();
    void colorSettersMapAndStayQuiet();
    void markerCellsBecomeTypes();
    void keyboardAndWheelReadAsValues();

    void fieldsThatStayEmpty_data();
    void fieldsThatStayEmpty();
    void textsLeaveInk_data();
    void textsLeaveInk();
    void whiteSwatchIsOutlined();
    void arrowStyleZeroHasNoHead();
    void lineWidthSampleAndLabel();
    void notationNamesAreRichText();
};

void StyleCombosTest::cleanup()
{
    StylePopupMenu::setRunner({});
}

// Placeholder items give QComboBox its range; the wide samples add to the
// base size hint.
void StyleCombosTest::placeholdersAndWidths_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extraWidth");
    QTest::newRow("arrow") << Arrow << 11 << QString() << 0;
    QTest::newRow("colour") << Color << 0 << QString() << 0;
    QTest::newRow("colour 2") << Color2 << 0 << QString() << 0;
    QTest::newRow("line style") << LineStyle << 11 << QStringLiteral(" ") << 80;
    QTest::newRow("line width") << LineWidth << 10 << QStringLiteral(" ") << 100;
    QTest::newRow("marker type") << MarkerType << 60 << QStringLiteral(" ") << 80;
    QTest::newRow("notation") << Notation << 5 << QString() << 0;
    QTest::newRow("pattern") << VarPattern << 24 << QStringLiteral(" ") << 80;
}

void StyleCombosTest::placeholdersAndWidths()
{
    QFETCH(Kind, kind);
    QFETCH(int, items);
    QFETCH(QString, text);
    QFETCH(int, extraWidth);
    const std::unique_ptr<StyleComboBox> combo = makeCombo(kind);
    QCOMPARE(combo->count(), items);
    QComboBox plain;
    for (int i = 0; i < items; ++i) {
        QCOMPARE(combo->itemText(i), text);
        QVERIFY(combo->itemIcon(i).isNull());
        QVERIFY(!combo->itemData(i).isValid());
        plain.addItem(text);
    }
    QCOMPARE(combo->sizeHint(), plain.sizeHint() + QSize(extraWidth, 0));
}

// Each pop-up opens below the combo's left edge, marks the value (or
// nothing with the flag off), and a cell released on comes back through
// the combo; the action and the menu are gone when showPopup returns.
void StyleCombosTest::popupsMarkAndReport_data()
{
    QTest::addColumn<PopupCase>("c");
    const QString noTitle;
    const auto at = [](int index) { return [index](StyleComboBox &c) { c.setCurrentIndex(index); }; };
    const auto color = [](int index, bool show) {
        return [index, show](StyleComboBox &c) { static_cast<PaletteColorCombo &>(c).setCurrentColor(index, show); };
    };
    const auto marker = [](int type, bool show) {
        return [type, show](StyleComboBox &c) { static_cast<MarkerTypeCombo &>(c).setMarkerValue(type, show); };
    };
    const auto pattern = [](int value, bool show) {
        return [value, show](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(value, show); };
    };
    const int cell21 = transposeMarkerIndex12x5(markerTypeToMenuIndex(21));
    const int cell7 = transposeMarkerIndex12x5(markerTypeToMenuIndex(7));
    const QVector<QPair<const char *, PopupCase>> rows = {
        {"arrow", {Arrow, at(3), "ArrowWidget", noTitle, 3, 11, 6, nullptr, 6}},
        {"colour", {Color, color(20, true), "PlotColorPalette", "Text Color", 20, 64, 33,
                    SIGNAL(currentColorChanged(int)), 33}},
        {"colour, flag off", {Color, color(20, false), "PlotColorPalette", "Text Color", -1, 64, 40,
                              SIGNAL(currentColorChanged(int)), 40}},
        {"colour 2", {Color2, color(30, true), "PlotColorPalette", "Interior Color", 30, 64, 71,
                      SIGNAL(currentColorChanged(int)), 71}},
        {"colour 2, transparent", {Color2, color(-1, true), "PlotColorPalette", "Interior Color", -1, 64, 8,
                                   SIGNAL(currentColorChanged(int)), 8}},
        // The pop-up marks rows; row 8 is code 9 and the last row code 8.
        {"line style", {LineStyle, at(8), "PlotLineStyleWidget", noTitle, 8, 11, 10,
                        SIGNAL(currentStyleChanged(int)), 8}},
        {"line width", {LineWidth, at(4), "PlotLineWidthWidget2", noTitle, 4, 10, 9, nullptr, 9}},
        {"marker", {MarkerType, marker(7, true), "VSMarkerWidget", "Markers", cell7, 60, 59,
                    SIGNAL(currentMarkerChanged(int)), 21}},
        {"marker, bar", {MarkerType, marker(21, true), "VSMarkerWidget", "Markers", cell21, 60, 0,
                         SIGNAL(currentMarkerChanged(int)), 0}},
        {"marker, flag off", {MarkerType, marker(7, false), "VSMarkerWidget", "Markers", -1, 60, 1,
                              SIGNAL(currentMarkerChanged(int)), markerTypeFromMenuIndex(transposeMarkerIndex5x12(1))}},
        {"notation", {Notation, at(2), "NotationWidget", noTitle, 2, 5, 4, nullptr, 4}},
        {"pattern", {VarPattern, pattern(23, true), "VarPatternWidget", "Fill Pattern", 23, 24, 5,
                     SIGNAL(currentPatternChanged(int)), 5}},
        {"pattern, flag off", {VarPattern, pattern(23, false), "VarPatternWidget", "Fill Pattern", -1, 24, 22,
                               SIGNAL(currentPatternChanged(int)), 22}},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << r.second;
}

void StyleCombosTest::popupsMarkAndReport()
{
    QFETCH(PopupCase, c);
    const std::unique_ptr<StyleComboBox> combo = makeCombo(c.kind);
    place(*combo);
    c.setup(*combo);
    std::unique_ptr<QSignalSpy> spy;
    if (c.signal)
        spy = std::make_unique<QSignalSpy>(combo.get(), c.signal);
    StylePopupRecorder recorder;
    recorder.choose = [&](QMenu &, StylePopupWidget *popup) {
        QVERIFY(popup);
        StylePopupRecorder::chooseCell(popup, c.chosenCell);
    };
    combo->showPopup();

    QCOMPARE(recorder.runs.size(), 1);
    const StylePopupRecorder::Run &run = recorder.runs.at(0);
    QCOMPARE(run.globalPos, combo->mapToGlobal(QPoint(-1, combo->height())));
    QCOMPARE(run.popupClass, c.popupClass);
    QCOMPARE(run.title, c.title);
    QCOMPARE(run.marked, c.marked);
    QCOMPARE(run.cellCount, c.cellCount);
    QVERIFY(combo->findChildren<QWidgetAction *>().isEmpty());
    QVERIFY(combo->findChildren<StylePopupWidget *>().isEmpty());
    if (spy) {
        QCOMPARE(spy->size(), 1);
        QCOMPARE(spy->at(0).at(0).toInt(), c.expected);
    } else {
        QCOMPARE(combo->currentIndex(), c.expected);
    }
}

void StyleCombosTest::dismissedPopupChangesNothing()
{
    for (const Kind kind : {Arrow, Color, Color2, LineStyle, LineWidth, MarkerType, Notation, VarPattern}) {
        const std::unique_ptr<StyleComboBox> combo = makeCombo(kind);
        combo->setCurrentIndex(combo->count() > 2 ? 2 : -1);
        const int index = combo->currentIndex();
        QSignalSpy indexChanges(combo.get(), SIGNAL(currentIndexChanged(int)));
        StylePopupRecorder recorder;
        combo->showPopup();
        QCOMPARE(recorder.runs.size(), 1);
        QCOMPARE(combo->currentIndex(), index);
        QCOMPARE(indexChanges.size(), 0);
        QVERIFY(combo->findChildren<QWidgetAction *>().isEmpty());
    }
}

void StyleCombosTest::lineStylePositionsAndCodes()
{
    const QVector<QPair<int, int>> codes = {{-1, -1}, {0, 0}, {3, 3}, {7, 7}, {8, 9}, {9, 10}, {10, 8}, {11, 11}};
    for (const auto &pc : codes)
        QCOMPARE(lineStyleFromComboIndex(pc.first), pc.second);

    LineStyleCombo combo;
    QSignalSpy styles(&combo, &LineStyleCombo::currentStyleChanged);
    // Code to position and back: "None" sits last.
    const QVector<QPair<int, int>> positions = {{8, 10}, {9, 8}, {10, 9}, {0, 0}, {5, 5}};
    for (const auto &cp : positions) {
        styles.clear();
        combo.receiveSelectionChanged(cp.first);
        QCOMPARE(combo.currentIndex(), cp.second);
        QCOMPARE(styles.size(), 1);
        QCOMPARE(styles.at(0).at(0).toInt(), cp.first);
    }
    styles.clear();
    combo.setCurrentIndex(8);
    QCOMPARE(styles.size(), 1);
    QCOMPARE(styles.at(0).at(0).toInt(), 9);
}

void StyleCombosTest::colorSettersMapAndStayQuiet()
{
    ColorCombo combo;
    QSignalSpy colors(&combo, &ColorCombo::currentColorChanged);
    QSignalSpy shows(&combo, &ColorCombo::showValueChanged);
    const QVector<QColor> &palette = combo.colorPalette();
    QCOMPARE(palette, appColorPalette());

    // A basic colour becomes the extended entry nearest to it within 8 on
    // each channel.
    combo.setCurrentColor(2, true);
    const int stored = combo.currentColor();
    const auto distance = [&](int i) {
        const QColor a = palette.at(i), b = palette.at(2);
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    int nearest = 2;
    for (int i = 8; i < 72; ++i)
        if (distance(i) <= 8 && (nearest == 2 || distance(i) < distance(nearest)))
            nearest = i;
    QVERIFY2(nearest != 2, "the default palette has no extended red");
    QCOMPARE(stored, nearest);
    QVERIFY(combo.showValue());
    // Extended and negative indices stay as they are.
    combo.setCurrentColor(40, false);
    QCOMPARE(combo.currentColor(), 40);
    combo.setCurrentColor(-1, true);
    QCOMPARE(combo.currentColor(), -1);
    QCOMPARE(colors.size(), 0);

    // The show flag is announced on a change only.
    combo.setShowValue(true);
    QCOMPARE(shows.size(), 0);
    combo.setShowValue(false);
    combo.setShowValue(false);
    QCOMPARE(shows.size(), 1);
    QCOMPARE(shows.at(0).at(0).toBool(), false);

    // A choice is taken as it comes and leaves the flag alone.
    combo.receiveSelectionChanged(3);
    QCOMPARE(combo.currentColor(), 3);
    QVERIFY(!combo.showValue());
    QCOMPARE(colors.size(), 1);

    // A new palette is taken (and marks what the pop-up offers).
    QVector<QColor> other = palette;
    other[20] = QColor(1, 2, 3);
    combo.setColorPalette(other);
    QCOMPARE(combo.colorPalette().at(20), QColor(1, 2, 3));

    ColorCombo2 interior;
    QSignalSpy interiorColors(&interior, &ColorCombo2::currentColorChanged);
    interior.setCurrentColor(-1, true);
    QCOMPARE(interior.currentColor(), -1);
    QCOMPARE(interior.transparentText(), QStringLiteral("Transparent"));
    QCOMPARE(interiorColors.size(), 0);
}

void StyleCombosTest::markerCellsBecomeTypes()
{
    MarkerTypeCombo combo;
    QSignalSpy markers(&combo, &MarkerTypeCombo::currentMarkerChanged);
    combo.setMarkerValue(4, true);
    QCOMPARE(markers.size(), 0);
    // Cells run down the columns of the 5 x 12 grid, in the menu order.
    for (int cell = 0; cell < 60; ++cell) {
        combo.receiveSelectionChanged(cell);
        QCOMPARE(combo.markerValue(), markerTypeFromMenuIndex(transposeMarkerIndex5x12(cell)));
    }
    QCOMPARE(markers.size(), 60);
    combo.receiveSelectionChanged(59);
    QCOMPARE(combo.markerValue(), 21);
    // The grid's first row holds menu entries 0, 12, 24, 36, 48.
    combo.receiveSelectionChanged(1);
    QCOMPARE(combo.markerValue(), markerTypeFromMenuIndex(12));
}

// A keyboard or wheel change of the placeholder index is a choice too.
void StyleCombosTest::keyboardAndWheelReadAsValues()
{
    MarkerTypeCombo marker;
    place(marker);
    marker.setFocus();
    marker.setCurrentIndex(3);
    QSignalSpy markers(&marker, &MarkerTypeCombo::currentMarkerChanged);
    QTest::keyClick(&marker, Qt::Key_Down);
    QCOMPARE(marker.currentIndex(), 4);
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers.at(0).at(0).toInt(), markerTypeFromMenuIndex(transposeMarkerIndex5x12(4)));

    VariablePatternCombo pattern;
    place(pattern);
    pattern.setCurrentIndex(6);
    QSignalSpy patterns(&pattern, &VariablePatternCombo::currentPatternChanged);
    const QPoint centre = pattern.rect().center();
    QWheelEvent wheel(centre, pattern.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&pattern, &wheel);
    QCOMPARE(pattern.currentIndex(), 7);
    QCOMPARE(pattern.patternValue(), 7);
    QCOMPARE(patterns.size(), 1);
    QCOMPARE(patterns.at(0).at(0).toInt(), 7);
}

// What must leave the field as a plain combo leaves it.
void StyleCombosTest::fieldsThatStayEmpty_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Setup>("setup");
    const auto color = [](int index, bool show) {
        return Setup([index, show](StyleComboBox &c) { static_cast<PaletteColorCombo &>(c).setCurrentColor(index, show); });
    };
    QTest::newRow("colour, flag off") << Color << color(20, false);
    QTest::newRow("colour, none") << Color << color(-1, true);
    QTest::newRow("colour 2, flag off") << Color2 << color(-1, false);
    QTest::newRow("marker none") << MarkerType
                                 << Setup([](StyleComboBox &c) { static_cast<MarkerTypeCombo &>(c).setMarkerValue(-1, true); });
    QTest::newRow("marker past the range")
        << MarkerType << Setup([](StyleComboBox &c) { static_cast<MarkerTypeCombo &>(c).setMarkerValue(60, true); });
    QTest::newRow("pattern none")
        << VarPattern << Setup([](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(-1, true); });
    QTest::newRow("pattern past the range")
        << VarPattern << Setup([](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(24, true); });
    QTest::newRow("line style, no position") << LineStyle << Setup([](StyleComboBox &c) { c.setCurrentIndex(-1); });
    QTest::newRow("line width, no index") << LineWidth << Setup([](StyleComboBox &c) { c.setCurrentIndex(-1); });
    QTest::newRow("notation, no index") << Notation << Setup([](StyleComboBox &c) { c.setCurrentIndex(-1); });
    QTest::newRow("arrow, no index") << Arrow << Setup([](StyleComboBox &c) { c.setCurrentIndex(-1); });
}

void StyleCombosTest::fieldsThatStayEmpty()
{
    QFETCH(Kind, kind);
    QFETCH(Setup, setup);
    const std::unique_ptr<StyleComboBox> combo = makeCombo(kind);
    setup(*combo);
    place(*combo);
    const QImage image = grabOf(*combo);
    QVERIFY(sameIn(image, baselineOf(*combo), combo->valueField()));
}

// The values drawn as texts, and a marker drawn with its flag off.
void StyleCombosTest::textsLeaveInk_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Setup>("setup");
    QTest::newRow("Transparent")
        << Color2 << Setup([](StyleComboBox &c) { static_cast<PaletteColorCombo &>(c).setCurrentColor(-1, true); });
    QTest::newRow("None line") << LineStyle << Setup([](StyleComboBox &c) { c.setCurrentIndex(10); });
    QTest::newRow("None pattern")
        << VarPattern << Setup([](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(22, false); });
    QTest::newRow("Line pattern")
        << VarPattern << Setup([](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(23, false); });
    QTest::newRow("Bar") << MarkerType
                         << Setup([](StyleComboBox &c) { static_cast<MarkerTypeCombo &>(c).setMarkerValue(21, true); });
    QTest::newRow("marker, flag off")
        << MarkerType << Setup([](StyleComboBox &c) { static_cast<MarkerTypeCombo &>(c).setMarkerValue(5, false); });
    QTest::newRow("dashed line") << LineStyle << Setup([](StyleComboBox &c) { c.setCurrentIndex(3); });
    QTest::newRow("solid pattern")
        << VarPattern << Setup([](StyleComboBox &c) { static_cast<VariablePatternCombo &>(c).setPatternValue(0, false); });
}

void StyleCombosTest::textsLeaveInk()
{
    QFETCH(Kind, kind);
    QFETCH(Setup, setup);
    const std::unique_ptr<StyleComboBox> combo = makeCombo(kind);
    setup(*combo);
    place(*combo);
    const QRect field = combo->valueField();
    QVERIFY(!field.isEmpty());
    const int ink = darkPixels(grabOf(*combo), field);
    const int before = darkPixels(baselineOf(*combo), field);
    QVERIFY2(ink > before + 10, qPrintable(QStringLiteral("%1 dark pixels, %2 without").arg(ink).arg(before)));
}

// A swatch of palette entry 0's colour gets a black outline; any other
// colour fills the field to its edge.
void StyleCombosTest::whiteSwatchIsOutlined()
{
    const QVector<QColor> &palette = appColorPalette();
    int white = -1, other = -1;
    for (int i = 8; i < 72; ++i) {
        if (white < 0 && palette.at(i) == palette.at(0))
            white = i;
        if (other < 0 && palette.at(i) != palette.at(0) && palette.at(i) != QColor(Qt::black))
            other = i;
    }
    QVERIFY(white >= 0 && other >= 0);
    for (const bool interior : {false, true}) {
        for (const int index : {white, other}) {
            std::unique_ptr<PaletteColorCombo> combo;
            if (interior)
                combo = std::make_unique<ColorCombo2>();
            else
                combo = std::make_unique<ColorCombo>();
            combo->setCurrentColor(index, true);
            place(*combo);
            const QImage image = grabOf(*combo);
            const QRect f = combo->valueField();
            const QRgb edge = index == white ? qRgb(0, 0, 0) : palette.at(index).rgb();
            for (const QPoint &p : {f.topLeft(), f.bottomRight(), QPoint(f.center().x(), f.top()),
                                    QPoint(f.left(), f.center().y())})
                QCOMPARE(image.pixel(p), edge);
            QCOMPARE(image.pixel(f.center()), palette.at(index).rgb());
            // Nothing outside the field.
            QVERIFY(image.pixel(f.topLeft() - QPoint(1, 0)) != edge);
        }
    }
}

void StyleCombosTest::arrowStyleZeroHasNoHead()
{
    ArrowComboBox combo;
    QCOMPARE(combo.arrowHeads().size(), 11);
    for (int style = 0; style < 11; ++style)
        QVERIFY(combo.arrowHeads().at(style) == ArrowHeadSpec(qint16(style)));
    place(combo);
    const QRect f = combo.valueField();

    combo.setCurrentIndex(0);
    QImage image = grabOf(combo);
    // One row of ink from left + 3 to right - 4 (a smoothed end may spill
    // into the pixel before it).
    QCOMPARE(inkRows(image, f).size(), 1);
    const int y = inkRows(image, f).at(0);
    QCOMPARE(darkPixels(image, QRect(f.left(), y, 2, 1)), 0);
    QVERIFY(darkPixels(image, QRect(f.left() + 3, y, 2, 1)) > 0);
    QVERIFY(darkPixels(image, QRect(f.right() - 5, y, 2, 1)) > 0);
    QCOMPARE(darkPixels(image, QRect(f.right() - 1, y, 2, 1)), 0);

    // A head at the start spreads the ink over more rows there only.
    combo.setCurrentIndex(1);
    image = grabOf(combo);
    const QRect start(f.left(), f.top(), 20, f.height());
    const QRect end(f.right() - 20, f.top(), 20, f.height());
    QVERIFY(inkRows(image, start).size() > 3);
    QCOMPARE(inkRows(image, end).size(), 1);
}

void StyleCombosTest::lineWidthSampleAndLabel()
{
    LineWidthCombo combo;
    place(combo);
    const QRect f = combo.valueField();
    const QRect leftHalf(f.left() + 1, f.top(), f.width() / 2, f.height());
    const QRect rightHalf(f.left() + 1 + f.width() / 2, f.top(), f.width() - f.width() / 2, f.height());
    // The sample thickens with the index; the label stays in its half.
    int previous = 0;
    for (const int index : {0, 4, 9}) {
        combo.setCurrentIndex(index);
        const QImage image = grabOf(combo);
        const int rows = inkRows(image, leftHalf).size();
        QVERIFY(rows >= previous);
        previous = rows;
        QVERIFY(darkPixels(image, rightHalf) > 5);
    }
    QVERIFY(previous >= 4);
}

// The names are label markup: a raised 3 rises above the digits.
void StyleCombosTest::notationNamesAreRichText()
{
    const std::unique_ptr<StyleComboBox> combo = makeCombo(Notation);
    place(*combo);
    const QRect f = combo->valueField();
    QVector<int> tops;
    for (int i = 0; i < 5; ++i) {
        combo->setCurrentIndex(i);
        const QImage image = grabOf(*combo);
        const QVector<int> rows = inkRows(image, f);
        QVERIFY(!rows.isEmpty());
        tops.append(rows.first());
        // The name starts three pixels into the field.
        QCOMPARE(darkPixels(image, QRect(f.left(), f.top(), 3, f.height())), 0);
    }
    // The three raised forms against "1e+3".
    for (int i = 0; i < 3; ++i)
        QVERIFY(tops.at(i) < tops.at(3));
}

ZP_CORE_TEST_MAIN(StyleCombosTest)
#include "tst_StyleCombos.moc"
