/*
 * Fills each style menu through its own function and compares the outcome, written as one line of
 * text, with an expected line, so that order, values, check marks and separators are checked
 * together. The data rows carry the function as a number, which build() turns into a call before
 * describe() turns the menu into text. The custom font and marker sizes live in the shared
 * application settings, so the test that changes them puts the saved copy back. The later tests
 * hold the choice tables against the application's text tables, where the number shown and the
 * value stored must agree.
 */
#include "core/AppServices.h"
#include "core/StyleChoices.h"
#include "core/StyleMenus.h"
#include "app/ZPApplication.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

// With the element type declared, Qt registers QVector<StyleChoice> by itself, which the "choices"
// column further down needs.
Q_DECLARE_METATYPE(StyleChoice)

namespace {

// Stored as plain int in the test rows. dataIsAnInt() walks from Scale to Rotation, so a new
// builder belongs between these two and needs a case in build().
enum Builder { Scale, MarkerSize, FontSize, FontStyle, Alignment, Rotation };

// A number outside Builder matches no case and leaves the menu empty, which then shows up as a
// failed comparison.
void build(int builder, QMenu *menu, int current)
{
    switch (builder) {
    case Scale: fillScaleMenu(menu, current); break;
    case MarkerSize: fillMarkerSizeMenu(menu, current); break;
    case FontSize: fillFontSizeMenu(menu, current); break;
    case FontStyle: fillFontStyleMenu(menu, current); break;
    case Alignment: fillAlignmentMenu(menu, current); break;
    case Rotation: fillRotationMenu(menu, current); break;
    }
}

// One word per entry: "|" a separator, otherwise text=data, with "*" in
// front of a checked entry and "!" in front of one that is not checkable.
QString describe(const QMenu &menu)
{
    QStringList words;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator()) {
            words << QStringLiteral("|");
            continue;
        }
        QString prefix;
        if (!a->isCheckable())
            prefix = QStringLiteral("!");
        else if (a->isChecked())
            prefix = QStringLiteral("*");
        // toInt() turns missing data into 0, so this text alone cannot tell an entry without data
        // from one with the value 0. dataIsAnInt() covers that difference.
        words << prefix + a->text() + QLatin1Char('=') + QString::number(a->data().toInt());
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

class TestStyleMenus : public QObject
{
    Q_OBJECT

private slots:
    void menus_data();
    void menus();
    void dataIsAnInt();
    void fontMenus_data();
    void fontMenus();
    void fontMenuShowsFamiliesInTheirOwnFace();
    void numberedChoiceTextsMatchTheirValues_data();
    void numberedChoiceTextsMatchTheirValues();
    void markerNumberChoices();
    void probabilityTicks();

private:
    ZPApplication *app() { return ZPApplication::instance(); }
};

void TestStyleMenus::menus_data()
{
    QTest::addColumn<int>("builder");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("customFont");
    QTest::addColumn<int>("customMarker");
    QTest::addColumn<QString>("expected");

    const QString fontSizes = QStringLiteral("8=8 9=9 10=10 12=12 14=14 18=18 20=20 24=24 28=28 32=32");
    // 11 is not in the list, so the entry after the separator takes the current size and is
    // checked; the stored custom size 36 does not appear.
    QTest::newRow("font size outside the list is the checked custom entry")
        << int(FontSize) << 11 << 36 << 5 << fontSizes + QStringLiteral(" | *11=11 !More...=-1");
    QTest::newRow("font size in the list; the custom entry offers the last custom size")
        << int(FontSize) << 12 << 15 << 5
        << QStringLiteral("8=8 9=9 10=10 *12=12 14=14 18=18 20=20 24=24 28=28 32=32 | 15=15 !More...=-1");
    // Each entry is compared with the current size separately, so 12 is checked in the list and
    // again as the custom entry.
    QTest::newRow("font size in the list equal to the custom size: both checked")
        << int(FontSize) << 12 << 12 << 5
        << QStringLiteral("8=8 9=9 10=10 *12=12 14=14 18=18 20=20 24=24 28=28 32=32 | *12=12 !More...=-1");
    // -1 stands for no current size: it is not offered as a custom entry, which falls back to the
    // stored 15, and nothing is checked.
    QTest::newRow("no font size") << int(FontSize) << -1 << 15 << 5
                                  << fontSizes + QStringLiteral(" | 15=15 !More...=-1");
    // Here the stored size equals the current -1, so the custom entry is checked. "More..." also
    // carries -1 but is not checkable and stays plain.
    QTest::newRow("no font size with custom size -1") << int(FontSize) << -1 << -1 << 5
                                                      << fontSizes + QStringLiteral(" | *-1=-1 !More...=-1");

    const QString markerSizes =
        QStringLiteral("0=0 1=1 2=2 3=3 6=6 9=9 12=12 15=15 18=18 21=21 24=24 27=27 30=30");
    QTest::newRow("marker size outside the list") << int(MarkerSize) << 5 << 36 << 7
                                                  << markerSizes + QStringLiteral(" | *5=5 !Other...=-1");
    // 0 is a real marker size and gets its check mark; only -1 means that there is none.
    QTest::newRow("marker size 0 in the list")
        << int(MarkerSize) << 0 << 36 << 7
        << QStringLiteral("*0=0 1=1 2=2 3=3 6=6 9=9 12=12 15=15 18=18 21=21 24=24 27=27 30=30 | 7=7 !Other...=-1");
    QTest::newRow("no marker size") << int(MarkerSize) << -1 << 36 << 7
                                    << markerSizes + QStringLiteral(" | 7=7 !Other...=-1");

    QTest::newRow("scale 100 %")
        << int(Scale) << 100 << 36 << 5
        << QStringLiteral("800%=800 600%=600 400%=400 300%=300 200%=200 150%=150 125%=125 *100%=100 "
                          "75%=75 50%=50 25%=25");
    // The scale menu has no custom entry, so a scale of 110 is shown nowhere and no entry is
    // checked.
    QTest::newRow("scale not offered")
        << int(Scale) << 110 << 36 << 5
        << QStringLiteral("800%=800 600%=600 400%=400 300%=300 200%=200 150%=150 125%=125 100%=100 "
                          "75%=75 50%=50 25%=25");

    QTest::newRow("plain style") << int(FontStyle) << 0 << 36 << 5
                                 << QStringLiteral("*Plain=0 Bold=1 Italic=2 Underline=4 Overline=8 Strikeout=16");
    // The style is a sum of bits: 5 is 1 + 4, which checks Bold and Underline.
    QTest::newRow("bold and underline") << int(FontStyle) << 5 << 36 << 5
                                        << QStringLiteral("Plain=0 *Bold=1 Italic=2 *Underline=4 Overline=8 Strikeout=16");
    QTest::newRow("every style bit")
        << int(FontStyle) << 31 << 36 << 5
        << QStringLiteral("Plain=0 *Bold=1 *Italic=2 *Underline=4 *Overline=8 *Strikeout=16");
    // 32 contains none of the five listed bits, yet it is not 0 either, so even Plain stays
    // unchecked.
    QTest::newRow("unknown bit only") << int(FontStyle) << 32 << 36 << 5
                                      << QStringLiteral("Plain=0 Bold=1 Italic=2 Underline=4 Overline=8 Strikeout=16");

    QTest::newRow("centred") << int(Alignment) << 2 << 36 << 5 << QStringLiteral("Left=0 Right=1 *Center=2");
    QTest::newRow("unknown alignment") << int(Alignment) << 3 << 36 << 5 << QStringLiteral("Left=0 Right=1 Center=2");
    // The value counts quarter turns while the text shows degrees: 3 belongs to 270.
    QTest::newRow("three quarter turns") << int(Rotation) << 3 << 36 << 5
                                         << QStringLiteral("0=0 90=1 180=2 *270=3");
    QTest::newRow("no rotation") << int(Rotation) << 0 << 36 << 5 << QStringLiteral("*0=0 90=1 180=2 270=3");
}

void TestStyleMenus::menus()
{
    QFETCH(int, builder);
    QFETCH(int, current);
    QFETCH(int, customFont);
    QFETCH(int, customMarker);
    QFETCH(QString, expected);

    const AppSettings saved = app()->appSettings;
    app()->appSettings.customFontSize = customFont;
    app()->appSettings.customMarkerSize = customMarker;
    QMenu menu;
    build(builder, &menu, current);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the changed sizes to the following rows.
    app()->appSettings = saved;

    QCOMPARE(describe(menu), expected);
}

void TestStyleMenus::dataIsAnInt()
{
    // Callers read the chosen value with toInt(); a stored double or string
    // would still convert, so check the type itself.
    for (int builder = Scale; builder <= Rotation; ++builder) {
        QMenu menu;
        build(builder, &menu, 0);
        for (const QAction *a : menu.actions()) {
            if (!a->isSeparator())
                QCOMPARE(a->data().userType(), int(QMetaType::Int));
        }
    }
    QMenu fonts;
    fillFontMenu(&fonts, {QStringLiteral("Arial")}, 0);
    for (const QAction *a : fonts.actions()) {
        if (!a->isSeparator())
            QCOMPARE(a->data().userType(), int(QMetaType::Int));
    }
}

void TestStyleMenus::fontMenus_data()
{
    QTest::addColumn<QString>("current");
    // -2 makes fontMenus() look the font up by name; other numbers, -1 included, are passed to
    // fillFontMenu() as they are.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // The value of "More Fonts..." is the number of families plus one: 4 for three families here,
    // 1 for the empty list tested below.
    const QString none = QStringLiteral("Arial=0 Courier New=1 Symbol=2 | !More Fonts...=4");
    QTest::newRow("name in another case") << QStringLiteral("arial") << -2
                                          << QStringLiteral("*Arial=0 Courier New=1 Symbol=2 | !More Fonts...=4");
    QTest::newRow("name with a space") << QStringLiteral("COURIER new") << -2
                                       << QStringLiteral("Arial=0 *Courier New=1 Symbol=2 | !More Fonts...=4");
    QTest::newRow("empty name") << QString() << -2 << none;
    // Names match in any case but only as a whole: neither a shorter text nor one with a trailing
    // space finds Arial.
    QTest::newRow("prefix of a name") << QStringLiteral("Aria") << -2 << none;
    QTest::newRow("longer than a name") << QStringLiteral("Arial ") << -2 << none;
    QTest::newRow("index") << QString() << 2 << QStringLiteral("Arial=0 Courier New=1 *Symbol=2 | !More Fonts...=4");
    QTest::newRow("index -1") << QString() << -1 << none;
    // The families have the indexes 0 to 2, so 3 is the first one outside and must check nothing,
    // "More Fonts..." included.
    QTest::newRow("index past the end") << QString() << 3 << none;
}

void TestStyleMenus::fontMenus()
{
    QFETCH(QString, current);
    QFETCH(int, index);
    QFETCH(QString, expected);

    const QStringList families = {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Symbol")};
    QMenu menu;
    if (index == -2)
        fillMenuFromList(&menu, families, current);
    else
        fillFontMenu(&menu, families, index);
    QCOMPARE(describe(menu), expected);
}

void TestStyleMenus::fontMenuShowsFamiliesInTheirOwnFace()
{
    QMenu empty;
    fillFontMenu(&empty, {}, -1);
    // Without families the separator and the last entry are still there.
    QCOMPARE(describe(empty), QStringLiteral("| !More Fonts...=1"));

    const QString symbol = app()->appFonts[4].family();
    QMenu menu;
    fillFontMenu(&menu, {QStringLiteral("Courier New"), symbol, QStringLiteral("DejaVu Serif")}, -1);
    const QList<QAction *> entries = menu.actions();
    QCOMPARE(entries.at(0)->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(entries.at(2)->font().family(), QStringLiteral("DejaVu Serif"));
    // The Symbol face would render its own name as Greek letters: that entry
    // keeps the menu's font.
    QVERIFY(entries.at(1)->font().family() != symbol);
    // A new QAction carries the font of an entry that was never given one, so equality shows that
    // no font was set here at all.
    QCOMPARE(entries.at(1)->font(), QAction().font());
}

void TestStyleMenus::numberedChoiceTextsMatchTheirValues_data()
{
    QTest::addColumn<QVector<StyleChoice>>("choices");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("textScale");   // value = text x textScale

    QTest::newRow("marker sizes") << markerSizeChoices() << 13 << 1;
    QTest::newRow("font sizes") << fontSizeChoices() << 10 << 1;
    QTest::newRow("fixed counts") << fixedCountChoices() << 10 << 1;
    QTest::newRow("every nth") << everyNthChoices() << 12 << 1;
    // These values are hundredths of the number shown: a text of 2.5 would need the value 250.
    QTest::newRow("percent of data") << percentOfDataChoices() << 12 << 100;
}

void TestStyleMenus::numberedChoiceTextsMatchTheirValues()
{
    QFETCH(QVector<StyleChoice>, choices);
    QFETCH(int, count);
    QFETCH(int, textScale);

    // Every entry's text, read from the menu text table, names its value;
    // values grow in display order.
    QCOMPARE(choices.size(), count);
    for (int i = 0; i < choices.size(); ++i) {
        const StyleChoice &c = choices.at(i);
        const QString text = app()->menuString(c.textNumber);
        bool ok = false;
        const double shown = text.toDouble(&ok);
        QVERIFY2(ok, qPrintable(QStringLiteral("%1: \"%2\"").arg(c.textNumber).arg(text)));
        // The product of a decimal fraction and 100 may fall slightly beside the whole number,
        // hence the rounding before the exact comparison.
        QCOMPARE(roundToInt(shown * textScale), c.value);
        if (i > 0) {
            QVERIFY(c.value > choices.at(i - 1).value);
            // The texts of one list stand next to each other in the text table, so inserting a
            // text in the middle shifts the numbers after it.
            QCOMPARE(c.textNumber, choices.at(i - 1).textNumber + 1);
        }
    }
}

void TestStyleMenus::markerNumberChoices()
{
    // The leading :: is required: inside the class the plain name finds this test method instead
    // of the function being tested.
    const QVector<StyleChoice> choices = ::markerNumberChoices();
    const QVector<StyleChoice> fixed = fixedCountChoices();
    // Two special entries with negative values come first, followed by the fixed counts unchanged;
    // entry i of that list is therefore entry i + 2 here.
    QCOMPARE(choices.size(), 2 + fixed.size());
    QCOMPARE(app()->menuString(choices.at(0).textNumber), QStringLiteral("N"));
    QCOMPARE(choices.at(0).value, -1);
    QCOMPARE(app()->menuString(choices.at(1).textNumber), QStringLiteral("All"));
    QCOMPARE(choices.at(1).value, -2);
    for (int i = 0; i < fixed.size(); ++i) {
        QCOMPARE(choices.at(i + 2).textNumber, fixed.at(i).textNumber);
        QCOMPARE(choices.at(i + 2).value, fixed.at(i).value);
    }
}

void TestStyleMenus::probabilityTicks()
{
    const QVector<ProbabilityTick> ticks = probabilityTickChoices();
    QCOMPARE(ticks.size(), 17);
    QCOMPARE(ticks.first().textNumber, 691);
    for (int i = 0; i < ticks.size(); ++i) {
        const ProbabilityTick &t = ticks.at(i);
        const QString label = app()->miscString(t.textNumber);
        bool ok = false;
        QCOMPARE(label.toDouble(&ok), t.percent);
        // A label that fails to convert gives 0 and could equal a percent of 0, so the conversion
        // itself is checked as well.
        QVERIFY(ok);
        if (i > 0) {
            QCOMPARE(t.textNumber, ticks.at(i - 1).textNumber + 1);
            QVERIFY(t.percent > ticks.at(i - 1).percent);
        }
        // A probability scale is symmetric about 50 %.
        QVERIFY(qAbs(t.percent + ticks.at(ticks.size() - 1 - i).percent - 100.0) < 1e-9);
    }
}

ZP_TEST_MAIN(TestStyleMenus)
#include "tst_StyleMenus.moc"
