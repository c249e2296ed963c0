#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "commands/MenuMnemonics.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// Keyboard access to the menus: the letters chosen, their uniqueness in
// every menu as the program builds them, and Alt with the letters reaching
// a command.
class MenuMnemonicsTest : public QObject
{
    Q_OBJECT

private slots:
    void marked_data();
    void marked();
    void everyTitleAndEntryHasItsOwnLetter();
    void changedTextsAreMarkedAgainBeforeTheMenuShows();
    void altAndLettersReachACommand();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    // The failure, empty when every entry of the menu has a letter of its own.
    static QString lettersOf(const QMenu *menu);
};

void MenuMnemonicsTest::marked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("takenAfter");
    QTest::newRow("first letter") << "Open..." << "" << "" << "&Open..." << "o";
    QTest::newRow("next word's first letter") << "Save As..." << "s" << "" << "Save &As..." << "sa";
    QTest::newRow("then any letter") << "Save" << "s" << "" << "S&ave" << "sa";
    QTest::newRow("case does not count") << "Select All" << "SA" << "" << "S&elect All" << "SAe";
    QTest::newRow("a digit") << "2D Plot" << "dp" << "" << "&2D Plot" << "dp2";
    QTest::newRow("a literal pair stays") << "Swap X && Y" << "s" << "" << "Swap &X && Y" << "sx";
    QTest::newRow("a lone ampersand shown as written") << "Rulers & Grids..." << "" << ""
                                                         << "&Rulers && Grids..." << "r";
    QTest::newRow("a letter of its own is kept") << "E&xit" << "" << "" << "E&xit" << "x";
    QTest::newRow("the preferred letter first") << "Save Plot As..." << "" << "p" << "Save &Plot As..." << "p";
    QTest::newRow("a preferred letter the text lacks") << "Undo" << "" << "z" << "&Undo" << "u";
    QTest::newRow("nothing left: no mark") << "Go" << "go" << "" << "Go" << "go";
}

void MenuMnemonicsTest::marked()
{
    QFETCH(QString, text);
    QFETCH(QString, taken);
    QFETCH(QString, preferred);
    const QChar prefer = preferred.isEmpty() ? QChar() : preferred.at(0);
    QTEST(MenuMnemonics::marked(text, taken, prefer), "expected");
    QTEST(taken, "takenAfter");
    QCOMPARE(MenuMnemonics::plainText(MenuMnemonics::marked(text, taken, prefer)),
             QString(text).replace(QLatin1String("&&"), QLatin1String("&")).remove(QRegularExpression("&(?=\\w)")));
}

QString MenuMnemonicsTest::lettersOf(const QMenu *menu)
{
    QString seen;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        const QChar c = MenuMnemonics::letterOf(a->text());
        if (c.isNull())
            return QStringLiteral("no letter: ") + a->text();
        if (seen.contains(c))
            return QStringLiteral("letter used twice: ") + a->text();
        seen += c;
    }
    return QString();
}

void MenuMnemonicsTest::everyTitleAndEntryHasItsOwnLetter()
{
    QString titles;
    for (const QAction *a : app()->menuBar->actions()) {
        const QChar c = MenuMnemonics::letterOf(a->text());
        QVERIFY2(!c.isNull() && !titles.contains(c), qPrintable(a->text()));
        titles += c;
    }
    // The lists are rebuilt at run time from names; their entries stay as
    // the names are, but every other menu is marked through.
    const QVector<int> lists = {5, 14, 18, 20, 22, 23, 24, 25};
    for (int number = 1; number <= 25; ++number) {
        const QMenu *m = app()->menu(number);
        QVERIFY(m);
        QVERIFY2(!MenuMnemonics::letterOf(m->title()).isNull(), qPrintable(m->title()));
        if (!lists.contains(number)) {
            const QString fault = lettersOf(m);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("menu %1: %2").arg(number).arg(fault)));
        }
    }
    // The table's texts are not touched.
    QCOMPARE(app()->menuString(44), QStringLiteral("Edit"));
    QCOMPARE(MenuMnemonics::plainText(app()->menu(6)->title()), QStringLiteral("Edit"));
}

void MenuMnemonicsTest::changedTextsAreMarkedAgainBeforeTheMenuShows()
{
    QMenu *file = app()->menu(2);
    QAction *save = app()->action(10);
    QVERIFY(file && save);
    const QString before = save->text();
    const QChar letter = MenuMnemonics::letterOf(before);
    save->setText(app()->menuString(18));   // as a plot window's Save
    QVERIFY(MenuMnemonics::letterOf(save->text()).isNull());
    emit file->aboutToShow();
    QVERIFY2(lettersOf(file).isEmpty(), qPrintable(lettersOf(file)));
    // The letter it had stays where the new text has it.
    if (app()->menuString(18).contains(letter, Qt::CaseInsensitive))
        QCOMPARE(MenuMnemonics::letterOf(save->text()), letter);
    save->setText(app()->menuString(17));
    emit file->aboutToShow();
    QCOMPARE(save->text(), before);
}

void MenuMnemonicsTest::altAndLettersReachACommand()
{
    MainWindow window;
    window.setMenuBar(app()->menuBar);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // An entry of the Windows menu through Alt and two letters.
    QMenu *windows = app()->menu(21);
    QAction *target = nullptr;
    for (QAction *a : windows->actions())
        if (!a->isSeparator() && !a->menu() && a->isEnabled()) {
            target = a;
            break;
        }
    QVERIFY(target);
    // The entry is triggered; the command itself is held back (only its
    // connection to the application goes).
    QObject::disconnect(target, &QAction::triggered, app(), nullptr);
    const QSignalSpy triggered(target, &QAction::triggered);
    const QChar title = MenuMnemonics::letterOf(windows->title());
    const QChar entry = MenuMnemonics::letterOf(target->text());
    QTest::keyClick(&window, title.toLatin1(), Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(windows->isVisible(), 5000);
    QTest::keyClick(windows, entry.toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(triggered.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!windows->isVisible(), 5000);
    window.setMenuBar(nullptr);
}

ZP_TEST_MAIN(MenuMnemonicsTest)
#include "tst_MenuMnemonics.moc"
