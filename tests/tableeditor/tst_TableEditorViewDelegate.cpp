#include "core/ColorPalette.h"
#include "plotwindow/tableeditor/TableEditorViewDelegate.h"
#include "plotwindow/tableeditor/TableStyleRoles.h"
#include "support/CoreTestMain.h"
#include "support/Fixtures.h"
#include "support/ImagePixels.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <map>

namespace {

const QRect kCell(4, 4, 40, 20);   // right 43, bottom 23
const QSize kImage(50, 30);

QVector<QColor> testPalette()
{
    QVector<QColor> palette;
    initColorPalette(palette);
    return palette;
}

// One cell whose item carries the given roles, nothing else.
struct Cell
{
    QStandardItemModel model{1, 1};

    explicit Cell(const std::map<int, QVariant> &roles = {}, const QString &text = QString())
    {
        auto *item = new QStandardItem;
        // A fresh item answers its display role even when unset; only the
        // style roles given here are present.
        if (!text.isEmpty())
            item->setData(text, Qt::DisplayRole);
        for (const auto &[role, value] : roles)
            item->setData(value, role);
        model.setItem(0, 0, item);
    }
    QModelIndex index() const { return model.index(0, 0); }
};

// The styles that draw no lines and no fill, so that a test sees only what
// it sets.
std::map<int, QVariant> bare(std::map<int, QVariant> roles = {})
{
    roles.emplace(HorizontalLineStyleRole, 1);
    roles.emplace(VerticalLineStyleRole, 1);
    roles.emplace(BackgroundPatternRole, 1);
    return roles;
}

QStyleOptionViewItem optionFor(QStyle::State state = QStyle::State_Enabled)
{
    QStyleOptionViewItem option;
    option.rect = kCell;
    option.state = state;
    option.palette.setColor(QPalette::All, QPalette::Highlight, QColor(0, 0, 255));
    option.palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
    return option;
}

QImage paintCell(const TableEditorViewDelegate &delegate, const Cell &cell,
                 QStyle::State state = QStyle::State_Enabled)
{
    QImage image = whiteImage(kImage);
    QPainter painter(&image);
    delegate.paint(&painter, optionFor(state), cell.index());
    painter.end();
    return image;
}

bool inked(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The rows (or columns) of a column x (or row y) that hold ink.
QVector<int> inkedRows(const QImage &image, int x)
{
    QVector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (inked(image, x, y))
            rows << y;
    return rows;
}

QVector<int> inkedColumns(const QImage &image, int y)
{
    QVector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (inked(image, x, y))
            columns << x;
    return columns;
}

// The painted image as the fixture writes it: '#' ink, '.' blank; the grey
// lines' dither ink is '+' in the fixture, so that it is told apart there.
QStringList inkRows(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x)
            row += inked(image, x, y) ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

} // namespace

class TestTableEditorViewDelegate : public QObject
{
    Q_OBJECT

private slots:
    void styleFromIndexTakesThePresentRoles_data();
    void styleFromIndexTakesThePresentRoles();
    void doubleBottomAndThickRightLine();
    void everyLineStylePair();
    void backgrounds_data();
    void backgrounds();
    void colorIndexesOutsideThePalette();
    void selectionAndFocus();
    void textAlignmentAndClipping();
    void sizeHintAllowances_data();
    void sizeHintAllowances();
};

void TestTableEditorViewDelegate::styleFromIndexTakesThePresentRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("family") << int(FontFamilyRole) << QVariant(QStringLiteral("Courier"));
    QTest::newRow("size") << int(FontSizeRole) << QVariant(30);
    QTest::newRow("style bits") << int(StyleBitsRole) << QVariant(0x13);
    QTest::newRow("text colour") << int(TextColorRole) << QVariant(2);
    QTest::newRow("alignment") << int(AlignmentRole) << QVariant(1);
    QTest::newRow("pattern") << int(BackgroundPatternRole) << QVariant(5);
    QTest::newRow("background colour") << int(BackgroundColorRole) << QVariant(3);
    QTest::newRow("bottom style") << int(HorizontalLineStyleRole) << QVariant(8);
    QTest::newRow("bottom colour") << int(HorizontalLineColorRole) << QVariant(4);
    QTest::newRow("right style") << int(VerticalLineStyleRole) << QVariant(6);
    QTest::newRow("right colour") << int(VerticalLineColorRole) << QVariant(5);
}

// Each role sets its own field and no other; a cell without roles, with a
// null value or with no index reads as the default style.
void TestTableEditorViewDelegate::styleFromIndexTakesThePresentRoles()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    const ZPTableCellStyle defaults;
    QCOMPARE(TableEditorViewDelegate::styleFromIndex(Cell().index()), defaults);
    QCOMPARE(TableEditorViewDelegate::styleFromIndex(QModelIndex()), defaults);
    QCOMPARE(TableEditorViewDelegate::styleFromIndex(Cell({{role, QVariant(value.type())}}).index()), defaults);

    const ZPTableCellStyle s = TableEditorViewDelegate::styleFromIndex(Cell({{role, value}}).index());
    const QVector<QVariant> fields = {s.fontFamily, s.fontSize, s.styleBits, s.textColor, s.alignment,
                                      s.backgroundPattern, s.backgroundColor, s.horizontalLineStyle,
                                      s.horizontalLineColor, s.verticalLineStyle, s.verticalLineColor};
    const QVector<QVariant> expected = {defaults.fontFamily, defaults.fontSize, defaults.styleBits,
                                        defaults.textColor, defaults.alignment, defaults.backgroundPattern,
                                        defaults.backgroundColor, defaults.horizontalLineStyle,
                                        defaults.horizontalLineColor, defaults.verticalLineStyle,
                                        defaults.verticalLineColor};
    for (int i = 0; i < fields.size(); ++i) {
        if (FirstStyleRole + i == role)
            QCOMPARE(fields.at(i), value);
        else
            QCOMPARE(fields.at(i), expected.at(i));
    }
}

// "Double" draws two 1-pixel lines at the bottom; "3pt Solid" on the
// right is 3 pixels wide, and its end stops 4 pixels above the bottom so
// that it meets the upper of the two lines.
void TestTableEditorViewDelegate::doubleBottomAndThickRightLine()
{
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    const QImage image = paintCell(delegate, Cell(bare({{HorizontalLineStyleRole, 8}, {VerticalLineStyleRole, 6}})));
    const int bottom = kCell.bottom(), right = kCell.right();

    QCOMPARE(inkedRows(image, kCell.left() + 10), (QVector<int>{bottom - 2, bottom}));
    QCOMPARE(inkedColumns(image, kCell.top() + 10), (QVector<int>{right - 2, right - 1, right}));
    // Down the right line: solid to bottom - 3 (its end at bottom - 4 plus
    // the pen's square end), then only the double line.
    const QVector<int> column = inkedRows(image, right - 1);
    QVERIFY(column.contains(bottom - 3));
    QVERIFY(!column.contains(bottom - 1));
    QVERIFY(column.contains(bottom - 2) && column.contains(bottom));
    QVERIFY(!inked(image, right + 1, bottom - 2));
}

// All 64 pairs against the line table as a Python script transcribes it.
void TestTableEditorViewDelegate::everyLineStylePair()
{
    const QStringList lines = QString::fromLatin1(fixtureBytes(QStringLiteral("tableeditor"),
                                                               QStringLiteral("cell_lines.txt")))
                                  .split(QLatin1Char('\n'));
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    int pairs = 0;
    for (int i = 0; i + kImage.height() < lines.size(); i += kImage.height() + 1) {
        const QStringList hv = lines.at(i).split(QLatin1Char(' '));
        QCOMPARE(hv.size(), 2);
        const int h = hv.at(0).toInt(), v = hv.at(1).toInt();
        const QImage image = paintCell(delegate, Cell(bare({{HorizontalLineStyleRole, h}, {VerticalLineStyleRole, v}})));
        const QStringList got = inkRows(image);
        for (int y = 0; y < kImage.height(); ++y) {
            QString want = lines.at(i + 1 + y);
            want.replace(QLatin1Char('+'), QLatin1Char('#'));
            if (got.at(y) != want)
                QFAIL(qPrintable(QStringLiteral("bottom %1, right %2, row %3:\n got  %4\n want %5")
                                     .arg(h).arg(v).arg(y).arg(got.at(y), want)));
        }
        ++pairs;
    }
    QCOMPARE(pairs, 64);
}

void TestTableEditorViewDelegate::backgrounds_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("brushStyle");   // what the fill must look like; NoBrush for none
    QTest::newRow("none") << 1 << 7 << int(Qt::NoBrush);
    QTest::newRow("erase") << 2 << 7 << int(Qt::NoBrush);
    QTest::newRow("100% in white") << 7 << 0 << int(Qt::NoBrush);
    QTest::newRow("out of range pattern") << 9 << 7 << int(Qt::NoBrush);
    QTest::newRow("10%") << 3 << 7 << int(Qt::Dense7Pattern);
    QTest::newRow("25%") << 4 << 7 << int(Qt::Dense6Pattern);
    QTest::newRow("50%") << 5 << 7 << int(Qt::Dense4Pattern);
    QTest::newRow("75%") << 6 << 7 << int(Qt::Dense3Pattern);
    QTest::newRow("100%") << 7 << 7 << int(Qt::SolidPattern);
}

// The fill is Qt's own pattern of that shade, dot for dot, over the cell
// and nowhere else.
void TestTableEditorViewDelegate::backgrounds()
{
    QFETCH(int, pattern);
    QFETCH(int, color);
    QFETCH(int, brushStyle);
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    const QImage image = paintCell(delegate, Cell({{HorizontalLineStyleRole, 1}, {VerticalLineStyleRole, 1},
                                                   {BackgroundPatternRole, pattern},
                                                   {BackgroundColorRole, color}}));
    QImage want = whiteImage(kImage);
    if (brushStyle != Qt::NoBrush) {
        QPainter p(&want);
        p.fillRect(kCell, QBrush(Qt::black, Qt::BrushStyle(brushStyle)));
    }
    QCOMPARE(inkRows(image), inkRows(want));
    if (pattern == 3) {
        // Sparse: one dot in eight or fewer.
        const int dots = darkPixels(image);
        QVERIFY(dots > 0);
        QVERIFY(dots * 8 <= kCell.width() * kCell.height());
    }
}

// A negative colour index is black (7), one above 71 the last colour.
void TestTableEditorViewDelegate::colorIndexesOutsideThePalette()
{
    QVector<QColor> palette = testPalette();
    palette[71] = QColor(10, 200, 30);
    TableEditorViewDelegate delegate(palette, TableLabelOptions());
    const auto fillOf = [&](int index) {
        const QImage image = paintCell(delegate, Cell(bare({{BackgroundPatternRole, 7}, {BackgroundColorRole, index},
                                                            {HorizontalLineStyleRole, 3},
                                                            {HorizontalLineColorRole, index}})));
        return QPair<QColor, QColor>(image.pixelColor(kCell.center()),
                                     image.pixelColor(kCell.left() + 5, kCell.bottom()));
    };
    QCOMPARE(fillOf(-3).first, palette[7]);
    QCOMPARE(fillOf(-3).second, palette[7]);
    QCOMPARE(fillOf(500).first, palette[71]);
    QCOMPARE(fillOf(72).second, palette[71]);
}

// A selected cell is filled with the highlight over its background; the
// focused one carries a 2-pixel frame of the highlight inside its edge.
void TestTableEditorViewDelegate::selectionAndFocus()
{
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    const Cell cell(bare({{BackgroundPatternRole, 7}, {BackgroundColorRole, 2}}));
    const QColor blue(0, 0, 255);

    const QImage selected = paintCell(delegate, cell, QStyle::State_Enabled | QStyle::State_Selected);
    QCOMPARE(selected.pixelColor(kCell.center()), blue);
    QCOMPARE(selected.pixelColor(kCell.topLeft()), blue);
    QCOMPARE(selected.pixelColor(kCell.bottomRight() + QPoint(1, 1)), QColor(Qt::white));

    const QImage focused = paintCell(delegate, cell, QStyle::State_Enabled | QStyle::State_HasFocus);
    QCOMPARE(focused.pixelColor(kCell.center()), testPalette().at(2));
    QCOMPARE(focused.pixelColor(kCell.left() + 1, kCell.center().y()), blue);
    QCOMPARE(focused.pixelColor(kCell.center().x(), kCell.top() + 1), blue);
    QCOMPARE(focused.pixelColor(kCell.left() + 4, kCell.center().y()), testPalette().at(2));
}

// Left text starts 3 pixels in, right text ends about 6 pixels before the
// edge, centred text sits about the middle; a long text never inks outside
// its cell.
void TestTableEditorViewDelegate::textAlignmentAndClipping()
{
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    const auto extent = [&](int alignment, const QString &text) {
        const QImage image = paintCell(delegate, Cell(bare({{AlignmentRole, alignment}, {FontSizeRole, 10}}), text));
        int lo = kImage.width(), hi = -1;
        for (int x = 0; x < kImage.width(); ++x)
            for (int y = 0; y < kImage.height(); ++y)
                if (inked(image, x, y)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return QPair<int, int>(lo, hi);
    };
    const auto left = extent(1, QStringLiteral("II"));
    QVERIFY2(left.first >= kCell.left() + 3 && left.first <= kCell.left() + 5, qPrintable(QString::number(left.first)));
    const auto right = extent(2, QStringLiteral("II"));
    QVERIFY2(right.second <= kCell.right() - 5 && right.second >= kCell.right() - 9,
             qPrintable(QString::number(right.second)));
    const auto centre = extent(3, QStringLiteral("II"));
    QVERIFY(std::abs((centre.first + centre.second) / 2 - (kCell.left() + kCell.width() / 2)) <= 2);
    const auto clipped = extent(1, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"));
    QVERIFY(clipped.first >= kCell.left());
    // Cut at the edge: ink up to it (the last column may fall between two
    // glyphs, as the font the system gives for the family decides).
    QVERIFY2(clipped.second <= kCell.right() && clipped.second >= kCell.right() - 2,
             qPrintable(QString::number(clipped.second)));
}

void TestTableEditorViewDelegate::sizeHintAllowances_data()
{
    QTest::addColumn<QVariant>("bottom");
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<QSize>("allowance");
    QTest::newRow("no line roles") << QVariant() << QVariant() << QSize(0, 0);
    QTest::newRow("bottom role only") << QVariant(6) << QVariant() << QSize(0, 0);
    QTest::newRow("right role only") << QVariant() << QVariant(6) << QSize(0, 0);
    QTest::newRow("none, none") << QVariant(1) << QVariant(1) << QSize(2, 2);
    QTest::newRow("hairline, 1pt") << QVariant(2) << QVariant(3) << QSize(2, 2);
    QTest::newRow("2pt, 2pt grey") << QVariant(4) << QVariant(5) << QSize(4, 4);
    QTest::newRow("3pt, double") << QVariant(6) << QVariant(8) << QSize(6, 6);
    QTest::newRow("3pt grey bottom, 2pt right") << QVariant(7) << QVariant(4) << QSize(4, 6);
    QTest::newRow("double bottom, hairline right") << QVariant(8) << QVariant(2) << QSize(2, 6);
    QTest::newRow("out of range") << QVariant(99) << QVariant(-1) << QSize(2, 2);
}

// The label's size, plus the line allowances only when the index holds both
// line styles, plus 10 by 4; an empty cell is never below 25 x 15.
void TestTableEditorViewDelegate::sizeHintAllowances()
{
    QFETCH(QVariant, bottom);
    QFETCH(QVariant, right);
    QFETCH(QSize, allowance);
    TableEditorViewDelegate delegate(testPalette(), TableLabelOptions());
    const auto cellWith = [&](const QString &text) {
        std::map<int, QVariant> roles{{FontSizeRole, 24}};
        if (bottom.isValid())
            roles.emplace(HorizontalLineStyleRole, bottom);
        if (right.isValid())
            roles.emplace(VerticalLineStyleRole, right);
        return std::make_unique<Cell>(roles, text);
    };
    const QStyleOptionViewItem option = optionFor();
    QCOMPARE(delegate.sizeHint(option, cellWith(QString())->index()), QSize(25, 15));

    const QString text = QStringLiteral("Wide text");
    const QSize plain = delegate.sizeHint(option, Cell({{FontSizeRole, 24}}, text).index());
    QVERIFY(plain.width() > 25 && plain.height() > 15);
    QCOMPARE(delegate.sizeHint(option, cellWith(text)->index()), plain + allowance);
}

ZP_CORE_TEST_MAIN(TestTableEditorViewDelegate)
#include "tst_TableEditorViewDelegate.moc"
