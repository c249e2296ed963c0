#include "core/StyleMenus.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

// The menus on a plain QApplication, as a tool or a test without the
// program's application object builds them: texts from the menu table and
// the start-up custom sizes.
class TestStyleMenusWithoutApplication : public QObject
{
    Q_OBJECT

private slots:
    void customEntriesUseTheStartupSizes()
    {
        QMenu fonts;
        fillFontSizeMenu(&fonts, -1);
        const QList<QAction *> f = fonts.actions();
        QCOMPARE(f.size(), 13);
        QCOMPARE(f.at(0)->text(), QStringLiteral("8"));
        QCOMPARE(f.at(11)->text(), QStringLiteral("36"));
        QCOMPARE(f.at(12)->text(), QStringLiteral("More..."));

        QMenu markers;
        fillMarkerSizeMenu(&markers, 3);
        const QList<QAction *> m = markers.actions();
        QCOMPARE(m.at(m.size() - 2)->text(), QStringLiteral("5"));
        QCOMPARE(m.last()->text(), QStringLiteral("Other..."));
    }

    void symbolFamilyKeepsTheMenuFont()
    {
        QMenu menu;
        fillFontMenu(&menu, {QStringLiteral("Symbol"), QStringLiteral("Courier New")}, 0);
        QVERIFY(menu.actions().at(0)->font().family() != QStringLiteral("Symbol"));
        QCOMPARE(menu.actions().at(1)->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(menu.actions().last()->text(), QStringLiteral("More Fonts..."));
    }
};

QTEST_MAIN(TestStyleMenusWithoutApplication)
#include "tst_StyleMenusWithoutApplication.moc"
