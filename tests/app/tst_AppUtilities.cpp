/*
 * Checks the guard that pairs a painter's save and restore, the table that turns Symbol font codes
 * into Unicode, and the settings a new application object starts with. The painter tests use pen
 * colours as markers: the colour found after each step tells which saved state is on top of the
 * painter's stack. The table is tested by single codes and then as a whole.
 */
#include "core/PainterSaver.h"
#include "core/SymbolFontMap.h"
#include "support/ZPTestMain.h"

#include <QImage>
#include <QPainter>

class AppUtilitiesTest : public QObject
{
    Q_OBJECT
private slots:
    void painterSaverRestoresOnce();
    void painterSaverWithoutSave();
    void symbolFontMap_data();
    void symbolFontMap();
    void symbolFontMapCoversTheEncoding();
    void applicationHoldsPageSettingsListsAndMap();
};

// Red lies under the outer save and green under the guard's. A restore too many would bring back
// red early, and one too few would leave the last check with yellow.
void AppUtilitiesTest::painterSaverRestoresOnce()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    painter.save();   // an outer save the guard must leave alone
    painter.setPen(Qt::green);
    {
        PainterSaver saver(&painter, true);
        QVERIFY(saver.isSaved());
        painter.setPen(Qt::blue);
        saver.restore();
        QVERIFY(!saver.isSaved());
        QCOMPARE(painter.pen().color(), QColor(Qt::green));
        painter.setPen(Qt::yellow);
        saver.restore();   // nothing pending: nothing happens
        QCOMPARE(painter.pen().color(), QColor(Qt::yellow));
    }
    // Destroyed after the early restore: no second restore.
    QCOMPARE(painter.pen().color(), QColor(Qt::yellow));
    {
        // Here restore() is not called, so the destructor has to undo the blue pen and return to
        // yellow.
        PainterSaver saver(&painter, true);
        painter.setPen(Qt::blue);
    }
    QCOMPARE(painter.pen().color(), QColor(Qt::yellow));
    painter.restore();
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
}

void AppUtilitiesTest::painterSaverWithoutSave()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    painter.save();
    painter.setPen(Qt::green);
    {
        // With false the guard saves nothing, so neither restore() nor its destructor may pop the
        // outer save. The pen stays blue until the painter's own restore() brings back red.
        PainterSaver saver(&painter, false);
        QVERIFY(!saver.isSaved());
        painter.setPen(Qt::blue);
        saver.restore();
        QCOMPARE(painter.pen().color(), QColor(Qt::blue));
    }
    QCOMPARE(painter.pen().color(), QColor(Qt::blue));
    painter.restore();
    QCOMPARE(painter.pen().color(), QColor(Qt::red));

    // A null painter leaves nothing to save, even though saving was asked for.
    PainterSaver none(nullptr, true);
    QVERIFY(!none.isSaved());
}

void AppUtilitiesTest::symbolFontMap_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unicode");
    QTest::newRow("alpha") << 0x61 << 0x03B1;
    QTest::newRow("radical") << 0xD6 << 0x221A;
    QTest::newRow("Apple logo slot") << 0xF0 << 0xF8FF;
    QTest::newRow("for all") << 0x22 << 0x2200;
    QTest::newRow("minus") << 0x2D << 0x2212;
    QTest::newRow("Omega") << 0x57 << 0x03A9;
    QTest::newRow("final sigma") << 0x56 << 0x03C2;
    QTest::newRow("euro") << 0xA0 << 0x20AC;
    QTest::newRow("degree kept") << 0xB0 << 0xB0;
    QTest::newRow("plus-minus kept") << 0xB1 << 0xB1;
    QTest::newRow("digit kept") << 0x37 << 0x37;
    QTest::newRow("integral") << 0xF2 << 0x222B;
    QTest::newRow("last") << 0xFE << 0x23AD;
    QTest::newRow("unmapped 0x80") << 0x80 << 0x80;
    // Code 0xE9 is a slot of the encoding, so the character U+00E9 maps too.
    QTest::newRow("0xE9 bracket piece") << 0xE9 << 0x23A1;
    QTest::newRow("unmapped 0xFF") << 0xFF << 0xFF;
    QTest::newRow("unmapped control") << 0x0A << 0x0A;
    QTest::newRow("above 0xFF") << 0x3B1 << 0x3B1;
}

void AppUtilitiesTest::symbolFontMap()
{
    QFETCH(int, code);
    QFETCH(int, unicode);
    const SymbolFontMap map = buildSymbolFontMap();
    // A character without an entry comes back unchanged, as the 0x80, 0xFF and 0x3B1 rows show.
    QCOMPARE(int(symbolFontChar(map, QChar(code)).unicode()), unicode);
}

void AppUtilitiesTest::symbolFontMapCoversTheEncoding()
{
    const SymbolFontMap map = buildSymbolFontMap();
    // Two runs of 95 codes each: 0x20 to 0x7E and 0xA0 to 0xFE.
    QCOMPARE(map.size(), 190);
    for (int code = 0; code <= 0xFF; ++code) {
        // Codes that keep their value, such as the digit 0x37, are entries too. An unchanged
        // result therefore does not mean that the code is missing from the map.
        const bool expected = (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFE);
        QVERIFY2(map.contains(QChar(code)) == expected, qPrintable(QString::number(code, 16)));
    }
    // Greek letters run in step with the Latin ones they stand on.
    QCOMPARE(map.value(QLatin1Char('A')), QChar(0x0391));
    QCOMPARE(map.value(QLatin1Char('w')), QChar(0x03C9));
}

void AppUtilitiesTest::applicationHoldsPageSettingsListsAndMap()
{
    ZPApplication *app = ZPApplication::instance();
    QVERIFY(app);
    // Plots and text have separate settings objects, which must start out alike.
    for (const PageSettings *s : {&app->plotPageSettings, &app->textPageSettings}) {
        QCOMPARE(s->pageSizeId(), int(QPageSize::Letter));
        QCOMPARE(s->orientation(), int(QPageLayout::Portrait));
        QCOMPARE(s->margins(), QMargins());
        // Letter is 8.5 by 11 inches, at 72 points to the inch.
        QCOMPARE(s->sizePoints(), QSize(612, 792));
    }
    QCOMPARE(app->recentLayouts.maximum(), 10);
    QCOMPARE(app->recentFiles.maximum(), 20);
    QCOMPARE(app->recentFiles.count(), 0);
    // Compared by content with a newly built map, so the application's copy must be complete and
    // unaltered.
    QCOMPARE(app->symbolFontMap, buildSymbolFontMap());
}

ZP_TEST_MAIN(AppUtilitiesTest)
#include "tst_AppUtilities.moc"
