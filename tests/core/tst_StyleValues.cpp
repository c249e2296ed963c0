/*
 * Checks the lookups in the colour palette and the conversions from line widths, point sizes and
 * scales to pixels. The palette tests start from craftedPalette, overwrite single entries and ask
 * for an index or a colour, so each row decides which entries can match; one test runs on the real
 * start-up palette instead. The conversion tests are plain tables of input and result, and their
 * expected values are mostly written as the formula that yields them.
 */
#include "core/ColorPalette.h"
#include "core/PaletteHelpers.h"
#include "core/StyleValues.h"

#include <QtTest>

namespace {

// Basic colours as the application starts with, and every extended entry
// a grey far from all of them, so that a test can place exactly the
// near colours it needs.
QVector<QColor> craftedPalette()
{
    // Entries from 8 upwards are the extended ones. The grey is at least 127 away from the basic
    // colours in every channel, so it cannot come within the limit of 8 by accident.
    QVector<QColor> p(ColorPaletteSize, QColor(128, 128, 128));
    p[0] = Qt::white;
    p[1] = QColor(0, 0, 255);
    p[2] = QColor(255, 0, 0);
    p[3] = QColor(255, 0, 255);
    p[4] = QColor(0, 255, 0);
    p[5] = QColor(0, 255, 255);
    p[6] = QColor(255, 255, 0);
    p[7] = Qt::black;
    return p;
}

using Overrides = QVector<QPair<int, QColor>>;

QVector<QColor> craftedPalette(const Overrides &overrides)
{
    QVector<QColor> p = craftedPalette();
    // If an index is listed twice, the later pair wins. Each index has to lie within the palette.
    for (const auto &o : overrides)
        p[o.first] = o.second;
    return p;
}

} // namespace

class TestStyleValues : public QObject
{
    Q_OBJECT

private slots:
    void basicToExtended_data();
    void basicToExtended();
    void paletteColor();
    void firstAndLastBasic();
    void findIndex_data();
    void findIndex();
    void applicationPalette();

    void lineWidthPixels_data();
    void lineWidthPixels();
    void scaledWidth_data();
    void scaledWidth();
    void pointsToPixels();
    void scaleIndices_data();
    void scaleIndices();
};

// A basic index, 0 to 7, is mapped to the closest extended entry that differs by at most 8 in
// every channel; without one it comes back unchanged. The limit holds per channel: (247, 8, 8) is
// accepted although the differences add up to 24, while (255, 9, 0) is refused for a single 9.
void TestStyleValues::basicToExtended_data()
{
    QTest::addColumn<Overrides>("overrides");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");

    QTest::newRow("nothing near red") << Overrides{} << 2 << 2;
    QTest::newRow("8 away in one channel")
        << Overrides{{20, QColor(247, 0, 0)}} << 2 << 20;
    QTest::newRow("8 away in every channel")
        << Overrides{{20, QColor(247, 8, 8)}} << 2 << 20;
    QTest::newRow("9 away in one channel only")
        << Overrides{{20, QColor(255, 9, 0)}} << 2 << 2;
    // Both entries are 5 away from red in their largest channel difference, so 12 wins by its
    // lower index although 30 is listed first.
    QTest::newRow("tie goes to the lower index")
        << Overrides{{30, QColor(250, 0, 3)}, {12, QColor(255, 5, 0)}} << 2 << 12;
    QTest::newRow("a nearer entry later wins")
        << Overrides{{12, QColor(250, 0, 0)}, {40, QColor(253, 2, 0)}} << 2 << 40;
    QTest::newRow("exact match in the last entry")
        << Overrides{{71, QColor(255, 255, 255)}} << 0 << 71;
    // The new colour is at most 2 away from the grey in each channel, so the first extended entry,
    // 8, is taken. The search uses the colour the palette holds now, not the one that entry
    // started with.
    QTest::newRow("a replaced basic entry is matched by its colour")
        << Overrides{{1, QColor(130, 126, 128)}} << 1 << 8;
    QTest::newRow("extended index unchanged") << Overrides{{9, QColor(255, 0, 0)}} << 8 << 8;
    QTest::newRow("negative index unchanged") << Overrides{} << -1 << -1;
    QTest::newRow("index past the palette unchanged") << Overrides{} << 72 << 72;
}

void TestStyleValues::basicToExtended()
{
    // The alias is needed here: the comma in QPair<int, QColor> would split the macro's arguments.
    QFETCH(Overrides, overrides);
    QFETCH(int, index);
    QFETCH(int, expected);
    QCOMPARE(paletteIndexForBasicColor(craftedPalette(overrides), index), expected);
}

void TestStyleValues::paletteColor()
{
    QVector<QColor> p = craftedPalette({{5, QColor(1, 2, 3)}, {71, QColor(9, 9, 9)}, {70, QColor(8, 8, 8)}});
    // An index above 71 reads entry 71, and a negative one reads the entry named by the third
    // argument.
    QCOMPARE(::paletteColor(p, 200, 0), QColor(9, 9, 9));
    QCOMPARE(::paletteColor(p, 72, 0), QColor(9, 9, 9));
    QCOMPARE(::paletteColor(p, 70, 0), QColor(8, 8, 8));
    QCOMPARE(::paletteColor(p, -3, 5), QColor(1, 2, 3));
    QCOMPARE(::paletteColor(p, -1, 71), QColor(9, 9, 9));
    QCOMPARE(::paletteColor(p, 5, 0), QColor(1, 2, 3));
    // A short palette (never the application's) reads invalid colours.
    QCOMPARE(::paletteColor(QVector<QColor>(3, Qt::red), 40, 0), QColor());
}

void TestStyleValues::firstAndLastBasic()
{
    // Both checks compare colours, not indices. The white at 30 therefore counts as the first
    // colour and the black at 71 as the last basic one.
    const QVector<QColor> p = craftedPalette({{71, Qt::black}, {30, Qt::white}});
    QVERIFY(isFirstPaletteColor(p, 0));
    QVERIFY(isFirstPaletteColor(p, 30));
    QVERIFY(!isFirstPaletteColor(p, 1));
    QVERIFY(!isFirstPaletteColor(p, -1));   // tests entry 7
    QVERIFY(!isFirstPaletteColor(p, 500));  // tests entry 71
    QVERIFY(isLastBasicPaletteColor(p, 7));
    QVERIFY(isLastBasicPaletteColor(p, -5));
    QVERIFY(isLastBasicPaletteColor(p, 500));
    QVERIFY(!isLastBasicPaletteColor(p, 30));

    // With black replaced by white the negative index matches entry 0.
    const QVector<QColor> allWhite = craftedPalette({{7, Qt::white}});
    QVERIFY(isFirstPaletteColor(allWhite, -1));
    QVERIFY(isLastBasicPaletteColor(allWhite, 0));
}

// The extended entries are searched before the basic ones, and the lowest index wins within each
// group. The default, 66 here, comes back only when neither group holds the colour.
void TestStyleValues::findIndex_data()
{
    QTest::addColumn<Overrides>("overrides");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("expected");

    const QColor odd(17, 34, 51);
    QTest::newRow("basic and extended: extended wins") << Overrides{{3, odd}, {40, odd}} << odd << 40;
    QTest::newRow("first of two extended") << Overrides{{8, odd}, {71, odd}} << odd << 8;
    QTest::newRow("only basic") << Overrides{{3, odd}, {6, odd}} << odd << 3;
    QTest::newRow("absent gives the default") << Overrides{} << odd << 66;
    QTest::newRow("black in the basic entries") << Overrides{} << QColor(Qt::black) << 7;
    QTest::newRow("same colour, float components")
        << Overrides{{50, QColor(255, 0, 0)}} << QColor::fromRgbF(1, 0, 0) << 50;
    // Equality includes the colour model: an HSV red is not the RGB red.
    QTest::newRow("other colour model") << Overrides{} << QColor::fromHsv(0, 255, 255) << 66;
}

void TestStyleValues::findIndex()
{
    QFETCH(Overrides, overrides);
    QFETCH(QColor, color);
    QFETCH(int, expected);
    QCOMPARE(findPaletteIndex(craftedPalette(overrides), color, 66), expected);
}

void TestStyleValues::applicationPalette()
{
    // Every colour of the start-up palette is found again at an index
    // holding it, and a basic colour maps to an entry within 8 of it.
    QVector<QColor> p;
    initColorPalette(p);
    QCOMPARE(p.size(), 72);
    // The colours are compared rather than the indices, because a colour held by several entries
    // may be found at another index than i.
    for (int i = 0; i < 72; ++i)
        QCOMPARE(p.at(findPaletteIndex(p, p.at(i), -1)), p.at(i));
    for (int i = 0; i < 8; ++i) {
        const int j = paletteIndexForBasicColor(p, i);
        // The result is either the entry itself or an extended one, but not a different basic
        // entry.
        QVERIFY(j == i || j >= 8);
        const QColor a = p.at(i), b = p.at(j);
        QVERIFY(qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8);
    }
}

// A width is points * dpi / 72 and not less than one pixel. Index 3 is 1.5 points: 1.5 * 300 / 72
// = 6.25. Index 0 is 0.25 points, which would be 0.25 pixels at 72 dpi and is raised to 1. Index
// 10 works out as half a point, 0.5 * 288 / 72 = 2, and index 11 as three points.
void TestStyleValues::lineWidthPixels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");

    QTest::newRow("hairline at 72 dpi raised to one pixel") << 0 << 72.0 << 1.0;
    QTest::newRow("hairline at 600 dpi") << 0 << 600.0 << 0.25 * 600 / 72;
    QTest::newRow("half point at 144 dpi") << 1 << 144.0 << 1.0;
    QTest::newRow("1.5 points at 300 dpi") << 3 << 300.0 << 6.25;
    QTest::newRow("5 points at 144 dpi") << 9 << 144.0 << 10.0;
    QTest::newRow("shadow at 288 dpi") << 10 << 288.0 << 2.0;
    QTest::newRow("double at 72 dpi") << 11 << 72.0 << 3.0;
    QTest::newRow("unknown index is one point") << 12 << 144.0 << 2.0;
    QTest::newRow("negative index is one point") << -1 << 300.0 << 300.0 / 72;
}

void TestStyleValues::lineWidthPixels()
{
    QFETCH(int, index);
    QFETCH(double, dpi);
    QFETCH(double, expected);
    QCOMPARE(::lineWidthPixels(index, dpi), expected);
}

// A scale of 100 % stands for a quarter point, so the width is dpi * scale / 28800, where 28800 is
// 72 * 4 * 100. At 400 % and 144 dpi that is 144 * 400 / 28800 = 2. The floor of one pixel applies
// here too.
void TestStyleValues::scaledWidth_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");

    QTest::newRow("100 % at 600 dpi") << 100 << 600.0 << 600.0 / 288;
    QTest::newRow("100 % at 72 dpi raised to one pixel") << 100 << 72.0 << 1.0;
    QTest::newRow("200 % at 600 dpi") << 200 << 600.0 << 600.0 * 200 / 28800;
    QTest::newRow("400 % at 144 dpi") << 400 << 144.0 << 2.0;
    QTest::newRow("50 % at 1200 dpi") << 50 << 1200.0 << 1200.0 * 50 / 28800;
}

void TestStyleValues::scaledWidth()
{
    QFETCH(int, scale);
    QFETCH(double, dpi);
    QFETCH(double, expected);
    QCOMPARE(scaledWidthAtResolution(scale, dpi), expected);
}

void TestStyleValues::pointsToPixels()
{
    QCOMPARE(::pointsToPixels(12, 300), 50.0);
    QCOMPARE(::pointsToPixels(10, 72), 10.0);
    // Zero and negative sizes are raised to one pixel as well.
    QCOMPARE(::pointsToPixels(0, 600), 1.0);
    QCOMPARE(::pointsToPixels(-4, 72), 1.0);
}

// The steps are uneven, so percent and index do not simply convert into each other. Everything
// below 125 gives index 0, 125 to 199 give index 1, which stands for 150 %, and 900 already gives
// index 9, which stands for 1000 %. In between the hundreds are cut off, not rounded: 899 gives 8,
// or 800 %.
void TestStyleValues::scaleIndices_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("roundTrip");   // scalePercentForIndex(index)

    QTest::newRow("below every scale") << -50 << 0 << 100;
    QTest::newRow("124") << 124 << 0 << 100;
    QTest::newRow("125") << 125 << 1 << 150;
    QTest::newRow("150") << 150 << 1 << 150;
    QTest::newRow("199") << 199 << 1 << 150;
    QTest::newRow("200") << 200 << 2 << 200;
    QTest::newRow("500") << 500 << 5 << 500;
    QTest::newRow("899") << 899 << 8 << 800;
    QTest::newRow("900") << 900 << 9 << 1000;
    QTest::newRow("1000") << 1000 << 9 << 1000;
}

void TestStyleValues::scaleIndices()
{
    QFETCH(int, percent);
    QFETCH(int, index);
    QFETCH(int, roundTrip);
    QCOMPARE(scaleIndexForPercent(percent), index);
    QCOMPARE(scalePercentForIndex(index), roundTrip);
    // An index outside the list is not moved to the nearest scale: 10 gives 100 %, not 1000 %.
    QCOMPARE(scalePercentForIndex(10), 100);
    QCOMPARE(scalePercentForIndex(-1), 100);
}

// Only colours and numbers are handled, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestStyleValues)
#include "tst_StyleValues.moc"
