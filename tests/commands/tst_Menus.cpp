/*
 * Compares the application's menus with fixed tables of titles, parents, entries, shortcuts and
 * styles. describe() turns a menu into one line of text by looking its actions up backwards in the
 * application's tables, so an entry that is missing, moved or filed under another number shows up
 * as a difference between two strings. The tests only read the menus and trigger nothing, so they
 * do not depend on each other's order. They do expect a program without macros and with a single
 * fit in its library.
 */
#include "app/ZPApplication.h"
#include "commands/MenuMnemonics.h"
#include "commands/ZPProxyStyle.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The menu bar: every menu by number with its title and its entries in
// order, the submenu entries and list placeholders kept among the actions,
// and the menus that draw large pictures.
class MenusTest : public QObject
{
    Q_OBJECT

private slots:
    void menuBarOrder();
    void menuContents_data();
    void menuContents();
    void submenuEntriesAreKept();
    void listPlaceholders_data();
    void listPlaceholders();
    void largePictureMenus();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // The entries of a menu as action numbers, "|" for a separator and
    // ">n" for submenu n; "?" for an entry kept under no number.
    QString describe(const QMenu *menu) const;
};

// Gives, for example, "126 127 | ?" for the Macros menu. Hidden and disabled entries are listed
// like the others, since actions() returns them too.
QString MenusTest::describe(const QMenu *menu) const
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        if (QMenu *sub = a->menu()) {
            // A submenu that is missing from the menus table would read ">-1" and so fail the
            // comparison.
            out << QStringLiteral(">%1").arg(app()->menus.key(sub, -1));
            continue;
        }
        // 47 names the same action as 49.
        int id = -1;
        // Searches by hand, because a plain reverse lookup might return 47 for the action that the
        // tables list as 49.
        for (auto it = app()->actions.cbegin(); it != app()->actions.cend(); ++it) {
            if (it.value() == a && it.key() != 47)
                id = it.key();
        }
        // Tested against zero from below, as 0 is itself a valid number: the last entry of Help.
        out << (id < 0 ? QStringLiteral("?") : QString::number(id));
    }
    return out.join(QLatin1Char(' '));
}

void MenusTest::menuBarOrder()
{
    QStringList titles;
    // Compared without mnemonics, so a changed access key does not fail this test.
    for (QAction *a : app()->menuBar->actions())
        titles << MenuMnemonics::plainText(a->text());
    // The order in the bar is not the order of the numbers: Help is menu 1 but stands last.
    QCOMPARE(titles.join(QLatin1Char(',')),
             QStringLiteral("File,Edit,Gallery,Plot,Data,Functions,Macros,Object,Curve Fit,Layout,Windows,Help"));
}

// The entries use the notation of describe(). A parent of 0 stands for the menu bar; any other
// value is the number of the menu that holds the submenu.
void MenusTest::menuContents_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("parent");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("entries");
    QTest::newRow("1") << 1 << 0 << "Help" << "1 2 3 | 4 | 0";
    QTest::newRow("2") << 2 << 0 << "File" << "5 6 7 8 9 192 193 10 11 | >3 >4 | 14 | 15 16 17 | >5 | 20";
    QTest::newRow("3") << 3 << 2 << "Import" << "21 22 | 23 24";
    QTest::newRow("4") << 4 << 2 << "Export" << "25 26 27";
    // Empty at this point, because its entries are put in when the File menu is prepared for
    // opening.
    QTest::newRow("5") << 5 << 2 << "Recent Files" << "";
    // Entry 30 is listed although it is normally hidden, and so are both the plain and the
    // w/Titles entries from 32 to 39.
    QTest::newRow("6") << 6 << 0 << "Edit"
                       << "28 30 29 31 | 32 33 34 35 36 37 38 39 40 | 41 42 43 44 | 45 | 190 191 | 46";
    QTest::newRow("7") << 7 << 0 << "Gallery" << ">8 >9 >10 75 76 77 78 79";
    QTest::newRow("8") << 8 << 7 << "Linear" << "49 50 51 52 53 54 55 56 57";
    QTest::newRow("9") << 9 << 7 << "Stat" << "59 60 61 62 63 64 65";
    QTest::newRow("10") << 10 << 7 << "Bar" << "67 68 69 70 71 72 73 74";
    QTest::newRow("11") << 11 << 0 << "Plot" << "80 81 82 | 83 84 85 86 87 | 88 89 90 | 91 92 188 | 93 94 95 187 96 97";
    QTest::newRow("12") << 12 << 0 << "Data" << "98 99 | 100 101 102 103 104 105 106 107 | 108 109 110";
    QTest::newRow("13") << 13 << 0 << "Functions"
                        << "111 112 | 113 | 114 115 116 117 118 119 120 121 122 | 123 124 125";
    // The macro list adds its items after the fixed ones: with no macros
    // the one disabled "Empty Menu".
    QTest::newRow("14") << 14 << 0 << "Macros" << "126 127 | ?";
    QTest::newRow("15") << 15 << 0 << "Object" << ">16 | 136 137 | 138 139 | 140 141 | 142 143 144";
    QTest::newRow("16") << 16 << 15 << "Align" << "130 131 132 133 134 135";
    QTest::newRow("17") << 17 << 0 << "Curve Fit" << ">18 | 148 149 150 151 152 | 153 154 155 156 | 157 158";
    // Filled from the fit library at start: the default library's one fit.
    QTest::newRow("18") << 18 << 17 << "General" << "146 147 | ?";
    QTest::newRow("19") << 19 << 0 << "Layout" << "159 | >20 | 162 | 163";
    QTest::newRow("20") << 20 << 19 << "Select Plot" << "161";
    QTest::newRow("21") << 21 << 0 << "Windows"
                        << ">22 | >23 | >24 | >25 | 171 172 173 174 175 | 176 177 178 179 | 181";
    QTest::newRow("22") << 22 << 21 << "Hide Window" << "165";
    QTest::newRow("23") << 23 << 21 << "Show Data" << "167";
    QTest::newRow("24") << 24 << 21 << "Show Plot" << "169";
    QTest::newRow("25") << 25 << 21 << "Show Layout" << "170";
}

void MenusTest::menuContents()
{
    QFETCH(int, number);
    QFETCH(int, parent);
    QFETCH(QString, title);
    QFETCH(QString, entries);
    QMenu *m = app()->menu(number);
    // Stops the row here if the number is unknown, before the menu is used below.
    QVERIFY(m);
    QCOMPARE(MenuMnemonics::plainText(m->title()), title);
    QCOMPARE(describe(m), entries);
    // This is the QObject parent, so it also settles ownership: a submenu is deleted together with
    // the menu that holds it.
    if (parent == 0)
        QCOMPARE(m->parent(), app()->menuBar.data());
    else
        QCOMPARE(m->parent(), app()->menu(parent));
}

void MenusTest::submenuEntriesAreKept()
{
    // Pairs of action number and menu number: 12 is the entry that opens menu 3, Import. This is
    // why 12 does not appear in the File row above, where describe() writes ">3" instead.
    const QVector<QPair<int, int>> kept = {{12, 3},   {13, 4},   {18, 5},   {48, 8},   {58, 9},   {66, 10},
                                           {129, 16}, {145, 18}, {160, 20}, {164, 22}, {166, 23}, {168, 24}};
    for (const auto &k : kept)
        QCOMPARE(app()->action(k.first), app()->menu(k.second)->menuAction());
    // Menus are numbered from 1 to 25, so the numbers just outside that range must be free.
    QVERIFY(!app()->menus.contains(0));
    QVERIFY(!app()->menus.contains(26));
    // Show Layout's own entry is kept under no number.
    QVERIFY(!app()->actions.key(app()->menu(25)->menuAction(), 0));
    // The gallery group entries carry the group pictures.
    for (int id : {48, 58, 66})
        QVERIFY(!app()->action(id)->icon().isNull());
}

void MenusTest::listPlaceholders_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("key");
    QTest::newRow("Select Plot") << 161 << "Empty Plot List" << false << "Ctrl+1";
    QTest::newRow("Hide Window") << 165 << "Hide List" << false << "Ctrl+U";
    QTest::newRow("Show Data") << 167 << "No Data Windows" << false << "";
    QTest::newRow("Show Plot") << 169 << "No Plot Windows" << false << "";
    // Unlike the other four, this entry is enabled and has to stay usable with its shortcut.
    QTest::newRow("Show Layout") << 170 << "Show Layout" << true << "Ctrl+L";
}

void MenusTest::listPlaceholders()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(QString, key);
    QAction *a = app()->action(id);
    QVERIFY(a);
    QCOMPARE(MenuMnemonics::plainText(a->text()), text);
    QCOMPARE(a->isEnabled(), enabled);
    // The portable form reads the same on every platform and in every language. An empty string
    // means that the entry has no shortcut.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), key);
}

void MenusTest::largePictureMenus()
{
    for (int number = 1; number <= 25; ++number) {
        QMenu *m = app()->menu(number);
        // Gallery with its three submenus, 8 to 10, and the Align submenu.
        const bool large = number == 7 || number == 8 || number == 9 || number == 10 || number == 16;
        // The cast gives null for any other style, so one comparison covers both directions: the
        // large menus must have the proxy style and the rest must not.
        QCOMPARE(qobject_cast<ZPProxyStyle *>(m->style()) != nullptr, large);
        if (large) {
            // The proxy may change the small icon size only. The tool-bar icon size has to match
            // what the menu bar's style reports.
            QCOMPARE(m->style()->pixelMetric(QStyle::PM_SmallIconSize), 32);
            QCOMPARE(m->style()->pixelMetric(QStyle::PM_ToolBarIconSize),
                     app()->menuBar->style()->pixelMetric(QStyle::PM_ToolBarIconSize));
        }
    }
    // Also keeps the size comparison above meaningful: with the proxy on the menu bar too, it
    // would compare the proxy style with itself.
    QVERIFY(!qobject_cast<ZPProxyStyle *>(app()->menuBar->style()));
}

ZP_TEST_MAIN(MenusTest)
#include "tst_Menus.moc"
