/*
 * Puts the application into the state of a given front window kind and compares the menus, their
 * entries and the tool buttons with strings of 1s and 0s or with expected texts. Some tests apply
 * the kind rules directly through setMenusForWindowKind(); others create, raise, hide or close
 * real windows and then read menuKind, so that the path from the window change to the menus is
 * covered too. Opening the File or Edit menu is played by a prepare call, which the matching
 * AboutToHide call ends. The application object lives on from test to test while the main window
 * is rebuilt, so whatever a test changes in the application has to be put back.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "calc/FormulaEntry.h"
#include "calc/MacroCalculator.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>

#include <memory>

// The menus and the tool bar fitted to the kind of the front window, and
// the File and Edit menus while they are open.
class MenuStatesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and around every data row, so
    // the rows of kindRules() each get a fresh main window.
    void init();
    void cleanup();

    void kindRules_data();
    void kindRules();
    void dataUndoFollowsTheUndoGroup();
    void switchingToAPlotAndBack();
    void sameKindIsNotAppliedAgain();
    void menusFollowTheNextWindow_data();
    void menusFollowTheNextWindow();
    void shiftOpensTheTitledEditEntries();
    void plotCopyTextWhileTheEditMenuIsOpen();
    void shiftOpensCloseNoSave();
    void recentFiles();
    void recentFileThatIsGone();
    void binaryModeThroughSetters();
    void listPlaceholdersStayOff();
    void noWindowLeavesOnlyWhatNeedsNone_data();
    void noWindowLeavesOnlyWhatNeedsNone();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    // 1 and 0 for the enabled state of each action, in order.
    QString enabled(const QVector<int> &ids) const;
    // One digit per menu in the order Data, Functions, Macros, Object, Curve Fit, Layout: "000110"
    // means that Object and Curve Fit are shown.
    QString visibleMenus() const;
    // One digit per group in the order edit, find, undo, object: "1011" means that the find group
    // is hidden and the others are shown.
    QString visibleGroups() const;
    // "id" of every enabled entry of a menu and its submenus, "m<number>"
    // for a submenu's own entry, "?" for one without a number.
    QStringList enabledEntries(int menuNumber) const;

    // Owned from init() to cleanup(). It is empty while cleanup() resets the menus, so nothing
    // there may use the main window.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

namespace {

// Probes of every menu: File, Edit, Gallery, Plot, Data, Functions, Macros,
// Object, Curve Fit, Layout, Windows.
const QVector<QVector<int>> kProbes = {
    {5, 7, 10, 11, 15, 17},
    {28, 32, 34, 36, 38, 40, 41, 43, 44, 45, 46, 190},
    {49, 78, 79},
    {80, 83, 84, 88, 93, 96, 187},
    {98, 100},
    {111, 116, 117, 123},
    {126},
    {130, 136, 142, 143},
    {148, 158},
    {159},
    {171, 181},
};

} // namespace

void MenuStatesTest::init()
{
    // The recording service is shared by the tests. Clearing it lets count() and last() speak of
    // the current test alone.
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void MenuStatesTest::cleanup()
{
    // The main window goes first, because the live counts below are meant to be taken without it.
    m_fixture.reset();
    // Back to the state of a program without windows.
    app()->setMenusForWindowKind(WindowKind::Data);
    // Menu 11 is Plot. The Data rules leave entries such as 84 and 93 off, as the "data" row of
    // kindRules_data() shows, so the whole menu is switched on separately.
    app()->setMenuItemsEnabled(app()->menu(11), true);
    // A window that outlived the fixture fails the test that has just run, instead of disturbing
    // the next one.
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

// The string has one digit per id, in the order given, so the place of a wrong digit in a failed
// comparison names the entry. The action is used without a null check: every id passed in must be
// a number the application knows.
QString MenuStatesTest::enabled(const QVector<int> &ids) const
{
    QString out;
    for (int id : ids)
        out += app()->action(id)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Walks the menu in order and goes down into enabled submenus, with a submenu's own "m" entry
// before its contents. Visibility is not looked at. The way down goes by menu number, so an
// enabled submenu has to be kept in the application's menus table.
QStringList MenuStatesTest::enabledEntries(int menuNumber) const
{
    QStringList out;
    const QList<QAction *> entries = app()->menu(menuNumber)->actions();
    for (QAction *a : entries) {
        // A disabled submenu entry is passed over together with everything below it, even if
        // entries inside are still enabled, since the user could not reach them.
        if (a->isSeparator() || !a->isEnabled())
            continue;
        if (QMenu *sub = a->menu()) {
            const int number = app()->menus.key(sub, -1);
            out << QStringLiteral("m%1").arg(number);
            out << enabledEntries(number);
        } else {
            // Zero is a real number, the last entry of Help, so the value for "not found" has to
            // be negative.
            const int id = app()->actions.key(a, -1);
            out << (id >= 0 ? QString::number(id) : QStringLiteral("?"));
        }
    }
    return out;
}

// Asks the menu's action, which is its entry in the menu bar. The QMenu itself counts as visible
// only while it is popped up.
QString MenuStatesTest::visibleMenus() const
{
    QString out;
    for (int m : {12, 13, 14, 15, 17, 19})
        out += app()->menu(m)->menuAction()->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString MenuStatesTest::visibleGroups() const
{
    // One button of each group: edit, find, undo, object.
    QString out;
    for (int b : {6, 10, 13, 16})
        out += m_fixture->window()->toolButton(b)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The strings in "states" pair up with kProbes by position. In the plot row the second string,
// "001100010010", belongs to the Edit ids, so 34, 36, 43 and 46 are on and the other eight are
// off.
void MenuStatesTest::kindRules_data()
{
    QTest::addColumn<int>("before");   // the kind applied first, for the rules that change nothing
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("menus");    // Data, Functions, Macros, Object, Curve Fit, Layout
    QTest::addColumn<QString>("groups");   // edit, find, undo, object
    QTest::addColumn<bool>("titled");      // the w/Titles entries shown
    // Tool-bar Save, Print and Find enabled; a hidden button reads as disabled.
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QStringList>("states");

    // The leading 0 of the Edit string is entry 28. For this kind it follows the undo group, which
    // has nothing to undo here; dataUndoFollowsTheUndoGroup() covers the other case.
    QTest::newRow("data") << 1 << 0 << "Save Data" << "111000" << "1110" << true << "111"
                          << QStringList{"111111", "011111110110", "110", "1100000", "11", "0011", "1",
                                         "1111", "11", "1", "11"};
    // Expects the same as the data row. It starts from the plot kind, so that the rules have
    // something to change.
    QTest::newRow("column format") << 1 << 7 << "Save Data" << "111000" << "1110" << true << "111"
                                   << QStringList{"111111", "011111110110", "110", "1100000", "11", "0011",
                                                  "1", "1111", "11", "1", "11"};
    // In the File string only 7 is off, and in the Plot string only 93. The find group is hidden,
    // which also makes the third button digit 0.
    QTest::newRow("plot") << 0 << 1 << "Save Graph" << "000110" << "1011" << false << "110"
                          << QStringList{"101111", "001100010010", "110", "1111011", "00", "0000", "0",
                                         "1001", "10", "1", "11"};
    // Differs from the plot row in showing Layout in place of Curve Fit, in switching the three
    // Gallery probes off and in leaving 88, 96 and 187 as the only Plot probes that are on.
    QTest::newRow("layout") << 0 << 2 << "Save Layout" << "000101" << "1011" << false << "110"
                            << QStringList{"101111", "001100010010", "000", "0001011", "00", "0000", "0",
                                           "1001", "11", "1", "11"};
    // The Save text is that of a data window, but 10 and 11 are off, and so is the Save button.
    // Rename, 181, is off as well. The macro calculator row expects the same values.
    QTest::newRow("formula entry") << 0 << 3 << "Save Data" << "111000" << "1100" << false << "011"
                                   << QStringList{"100011", "011110110010", "110", "1100000", "00", "0011",
                                                  "1", "1111", "11", "1", "10"};
    QTest::newRow("macro calculator") << 0 << 4 << "Save Data" << "111000" << "1100" << false << "011"
                                      << QStringList{"100011", "011110110010", "110", "1100000", "00", "0011",
                                                     "1", "1111", "11", "1", "10"};
    // The menus shown are those of a data window, yet 46 is the only Edit probe left on and all
    // four button groups are hidden.
    QTest::newRow("plot script") << 0 << 5 << "Save Script" << "111000" << "0000" << false << "100"
                                 << QStringList{"101100", "000000000010", "000", "0000000", "00", "0000",
                                                "1", "1111", "11", "1", "10"};
    // Kind 6 does not choose the visible menus: "000110" is what the plot kind left behind. The
    // Save text does change, and of all the probes only 5 and 171 stay on.
    QTest::newRow("clipboard after plot") << 1 << 6 << "Save Data" << "000110" << "0000" << false << "000"
                                          << QStringList{"100000", "000000000000", "000", "0000000", "00",
                                                         "0000", "0", "0000", "00", "0", "10"};
    // Kind 8 keeps the menus and button groups of the kind before it, so it needs two rows. After
    // a plot, "000110" and "1011" stay, while the Save text turns to "Save Data".
    QTest::newRow("undo history after plot") << 1 << 8 << "Save Data" << "000110" << "1011" << false << "110"
                                             << QStringList{"101111", "001100010010", "110", "1111011", "00",
                                                            "0000", "0", "1111", "11", "1", "11"};
    // Compared with the data row, only entry 7 and the w/Titles entries differ: both are off here.
    QTest::newRow("undo history after data") << 0 << 8 << "Save Data" << "111000" << "1110" << false << "111"
                                             << QStringList{"101111", "011111110110", "110", "1100000", "11",
                                                            "0011", "1", "1111", "11", "1", "11"};
}

void MenuStatesTest::kindRules()
{
    QFETCH(int, before);
    QFETCH(int, kind);
    QFETCH(QString, save);
    QFETCH(QString, menus);
    QFETCH(QString, groups);
    QFETCH(bool, titled);
    QFETCH(QString, buttons);
    QFETCH(QStringList, states);

    // The first call only sets the starting point; the checks look at the result of the second.
    // This matters for kinds 6 and 8, whose visible menus depend on what was applied before.
    app()->setMenusForWindowKind(before);
    app()->setMenusForWindowKind(kind);
    QCOMPARE(app()->action(10)->text(), save);
    QCOMPARE(app()->action(11)->text(), save == QLatin1String("Save Data") ? QStringLiteral("Save Data As...")
                                                                         : save + QStringLiteral(" As..."));
    QCOMPARE(visibleMenus(), menus);
    QCOMPARE(visibleGroups(), groups);
    for (int id : {33, 35, 37, 39})
        QCOMPARE(app()->action(id)->isVisible(), titled);
    QString buttonStates;
    // Button 10 also stands for the find group in visibleGroups(), so the third digit is 0
    // wherever the second digit of "groups" is 0.
    for (int b : {3, 4, 10})
        buttonStates += m_fixture->window()->toolButton(b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(buttonStates, buttons);
    // A row with too few strings stops here, before the loop would read past the end of its list.
    QCOMPARE(states.size(), kProbes.size());
    for (int i = 0; i < kProbes.size(); ++i)
        QCOMPARE(enabled(kProbes.at(i)), states.at(i));
    // Menus that are never hidden, and the Align submenu of the plots.
    for (int m : {2, 6, 7, 11, 21, 1})
        QVERIFY(app()->menu(m)->menuAction()->isVisible());
    if (kind == WindowKind::Plot || kind == WindowKind::Layout)
        QVERIFY(app()->menu(16)->isEnabled());
}

void MenuStatesTest::dataUndoFollowsTheUndoGroup()
{
    QUndoStack stack;
    app()->undoGroup->addStack(&stack);
    app()->undoGroup->setActiveStack(&stack);
    // The stack takes over the command. Afterwards one command can be undone and none redone,
    // which is why 28 is expected on and 29 off for the Data kind.
    stack.push(new QUndoCommand(QStringLiteral("Typing")));
    app()->setMenusForWindowKind(WindowKind::Plot);
    // There is something to undo at this point, but the plot kind switches the entry off
    // regardless.
    QVERIFY(!app()->action(28)->isEnabled());
    app()->setMenusForWindowKind(WindowKind::Data);
    QVERIFY(app()->action(28)->isEnabled());
    QVERIFY(!app()->action(29)->isEnabled());
    // The stack is a local object. Taking out the active stack also leaves the group without an
    // active one, so later tests start with nothing to undo.
    app()->undoGroup->removeStack(&stack);
}

void MenuStatesTest::switchingToAPlotAndBack()
{
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(app()->menuKind, WindowKind::Data);
    QVERIFY(app()->menu(12)->menuAction()->isVisible());
    // The data window stays open behind the plot, so that it can be raised again below.
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    QCOMPARE(app()->menuKind, WindowKind::Plot);
    QCOMPARE(visibleMenus(), QStringLiteral("000110"));
    QCOMPARE(app()->action(10)->text(), QStringLiteral("Save Graph"));
    QCOMPARE(visibleGroups(), QStringLiteral("1011"));
    // Raising an existing window has to switch the menus just as creating one does. No events are
    // processed in between, so the switch must happen within the call.
    app()->raiseDocumentWindow(d);
    QCOMPARE(app()->menuKind, WindowKind::Data);
    QCOMPARE(visibleMenus(), QStringLiteral("111000"));
    QCOMPARE(app()->action(10)->text(), QStringLiteral("Save Data"));
    QCOMPARE(visibleGroups(), QStringLiteral("1110"));
    Q_UNUSED(p);
}

void MenuStatesTest::menusFollowTheNextWindow_data()
{
    QTest::addColumn<int>("front");  // the kind put in front of a data window
    QTest::addColumn<bool>("hide");  // hidden instead of closed
    // Qt Test checks the type of each value against its column, so the enumerator has to be cast
    // to int.
    QTest::newRow("plot closed") << int(WindowKind::Plot) << false;
    QTest::newRow("plot hidden") << int(WindowKind::Plot) << true;
    QTest::newRow("layout closed") << int(WindowKind::Layout) << false;
    QTest::newRow("layout hidden") << int(WindowKind::Layout) << true;
    // Front and next window are of the same kind here: the menus must stay with Data when the
    // front one closes.
    QTest::newRow("data closed") << int(WindowKind::Data) << false;
    QTest::newRow("formula entry closed") << int(WindowKind::FormulaEntry) << false;
    QTest::newRow("macro calculator hidden") << int(WindowKind::MacroCalculator) << true;
    QTest::newRow("plot script closed") << int(WindowKind::PlotScript) << false;
    QTest::newRow("plot script hidden") << int(WindowKind::PlotScript) << true;
}

void MenuStatesTest::menusFollowTheNextWindow()
{
    QFETCH(int, front);
    QFETCH(bool, hide);
    // The menus must not wait for the user to click the next window.
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(app()->menuKind, WindowKind::Data);

    QWidget *window = nullptr;
    if (front == WindowKind::Plot)
        window = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    else if (front == WindowKind::Layout)
        window = app()->createNewLayoutWin(true);
    else if (front == WindowKind::FormulaEntry) {
        app()->showHideFormulaEntry(true);
        window = app()->formulaEntry();
    } else if (front == WindowKind::MacroCalculator) {
        app()->showHideMacroCalculator(true);
        window = app()->macroCalculator();
    } else if (front == WindowKind::PlotScript) {
        app()->createNewPlotScriptWin(false);
        app()->showHidePlotScriptWindow(true);
        window = app()->plotScriptWindow();
    } else
        window = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QVERIFY(window);
    // Makes sure that the menus had left the Data state. Without this, the comparisons at the end
    // could pass although nothing ever switched.
    if (front != WindowKind::Data)
        QVERIFY(app()->menuKind != WindowKind::Data);

    if (hide) {
        app()->hideWindow(qobject_cast<WindowBase *>(window));
    } else {
        // The parent widget is the frame around the document, and it is the frame that gets
        // closed, not the widget inside it.
        QWidget *frame = window->parentWidget();
        QVERIFY(frame);
        frame->close();
    }
    // Lets anything queued by the hide or close run before the checks. The first check then tells
    // whether the data window came to the front, the second whether the menus went along.
    QCoreApplication::processEvents();
    QCOMPARE(app()->activeWindowKind(), WindowKind::Data);
    QCOMPARE(app()->menuKind, WindowKind::Data);
    QCOMPARE(visibleMenus(), QStringLiteral("111000"));
    QCOMPARE(app()->action(10)->text(), QStringLiteral("Save Data"));
    QCOMPARE(visibleGroups(), QStringLiteral("1110"));
}

void MenuStatesTest::sameKindIsNotAppliedAgain()
{
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // A change that only the kind rules would undo.
    app()->action(10)->setText(QStringLiteral("marker"));
    // The front window changes but its kind does not, so the rules must not run and the marker has
    // to survive.
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    QCOMPARE(app()->action(10)->text(), QStringLiteral("marker"));
    // Asks for the rules directly, so that "marker" is not left behind as the text of entry 10.
    app()->setMenusForWindowKind(WindowKind::Data);
}

void MenuStatesTest::shiftOpensTheTitledEditEntries()
{
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // The ids are pairs of a plain entry and its w/Titles twin: 32 and 33, 34 and 35, and so on.
    // "01010101" therefore shows the titled ones and "10101010" the plain ones.
    auto visible = [this] {
        QString out;
        for (int id : {32, 33, 34, 35, 36, 37, 38, 39})
            out += app()->action(id)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    QCOMPARE(visible(), QStringLiteral("11111111"));
    // The argument stands for the Shift key, so no real key press or popup is needed.
    app()->prepareEditMenu(true);
    QCOMPARE(app()->editMenuWindowKind, WindowKind::Data);
    QVERIFY(app()->editMenuShiftHeld);
    QCOMPARE(visible(), QStringLiteral("01010101"));
    // Qt switches a hidden action off along with its shortcut, so the entries hidden for the open
    // menu have to be shown again once it closes.
    app()->Edit_AboutToHide();
    // Closed, both sets keep their keys.
    QCOMPARE(visible(), QStringLiteral("11111111"));
    // The kind is held only while the menu is open; NoKind marks it as closed.
    QCOMPARE(app()->editMenuWindowKind, WindowKind::NoKind);
    app()->prepareEditMenu(false);
    QCOMPARE(visible(), QStringLiteral("10101010"));
    app()->Edit_AboutToHide();
    QCOMPARE(visible(), QStringLiteral("11111111"));
    QVERIFY(app()->action(28)->isVisible());
    QVERIFY(!app()->action(30)->isVisible());
}

void MenuStatesTest::plotCopyTextWhileTheEditMenuIsOpen()
{
    app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    app()->prepareEditMenu(false);
    QCOMPARE(app()->action(34)->text(), QStringLiteral("Copy Graph..."));
    // The titled entries stay out of a plot's Edit menu.
    QVERIFY(!app()->action(35)->isVisible());
    // The longer text belongs to the open menu. Closing it brings back the plain "Copy".
    app()->Edit_AboutToHide();
    QCOMPARE(app()->action(34)->text(), QStringLiteral("Copy"));
    // The flags pick the text: the second gives the selection, the third the layout. With the
    // first one set, the text is the plain "Copy" again, which is also how the last call leaves
    // it.
    app()->Edit_SetCopyPlotText(false, true);
    QCOMPARE(app()->action(34)->text(), QStringLiteral("Copy Selection"));
    app()->Edit_SetCopyPlotText(false, false, true);
    QCOMPARE(app()->action(34)->text(), QStringLiteral("Copy Layout..."));
    app()->Edit_SetCopyPlotText(true);
    QCOMPARE(app()->action(34)->text(), QStringLiteral("Copy"));
}

void MenuStatesTest::shiftOpensCloseNoSave()
{
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // Entry 10 is the control that stays visible throughout. Shift swaps 8 for 9, while 192 and
    // 193 are hidden in both cases as long as the menu is open over a data window.
    auto visible = [this] {
        QString out;
        for (int id : {8, 9, 192, 193, 10})
            out += app()->action(id)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    app()->prepareFileMenu(true);
    QCOMPARE(app()->fileMenuWindowKind, WindowKind::Data);
    QCOMPARE(visible(), QStringLiteral("01001"));
    app()->File_AboutToHide();
    QCOMPARE(visible(), QStringLiteral("11111"));
    QCOMPARE(app()->fileMenuWindowKind, WindowKind::NoKind);
    QVERIFY(!app()->fileMenuShiftHeld);
    app()->prepareFileMenu(false);
    QCOMPARE(visible(), QStringLiteral("10001"));
    app()->File_AboutToHide();
}

void MenuStatesTest::recentFiles()
{
    QMenu *recent = app()->menu(5);
    // The list belongs to the application and may hold entries already, so it is emptied before
    // the first check.
    app()->recentFiles.setEntries(QVector<RecentFile>());
    app()->prepareFileMenu(false);
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(recent->actions().at(0)->text(), QStringLiteral("No Recent Files"));
    QVERIFY(!recent->actions().at(0)->isEnabled());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVector<RecentFile> entries;
    for (const QString &name : {QStringLiteral("first.yda"), QStringLiteral("second.ypc")}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        entries.append(RecentFile{name, dir.path()});
    }
    app()->recentFiles.setEntries(entries);
    // Preparing the menu again must rebuild the submenu: the "No Recent Files" entry has to be
    // gone, which the joined text below would show.
    app()->prepareFileMenu(false);
    QStringList texts;
    for (QAction *a : recent->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(texts.join(QLatin1Char(',')), QStringLiteral("first.yda,second.ypc,|,Clear History"));
    recent->actions().last()->trigger();
    QCOMPARE(app()->recentFiles.count(), 0);
    app()->File_AboutToHide();
}

void MenuStatesTest::recentFileThatIsGone()
{
    app()->recentFiles.setEntries({RecentFile{QStringLiteral("gone.yda"), QStringLiteral("/nonexistent/folder")}});
    // Name and folder are kept apart in the entry; the prompt shows them joined into one path.
    app()->File_OpenRecentFile(0);
    QCOMPARE(prompts()->count(), 1);
    QCOMPARE(prompts()->last().number, 96);
    QCOMPARE(prompts()->last().text, QStringLiteral("Bad File Path: /nonexistent/folder/gone.yda"));
    // Failing to open a file does not drop its entry from the list.
    QCOMPARE(app()->recentFiles.count(), 1);
    // Out of range: only the beep.
    app()->File_OpenRecentFile(1);
    // With one entry, 0 is the only valid index. Both 1 and -1 must leave the prompt count as it
    // was.
    app()->File_OpenRecentFile(-1);
    QCOMPARE(prompts()->count(), 1);
    app()->recentFiles.setEntries(QVector<RecentFile>());
}

void MenuStatesTest::binaryModeThroughSetters()
{
    app()->Edit_SetBinaryMode(false);
    QVERIFY(!app()->binaryClipboardMode);
    QCOMPARE(app()->action(40)->text(), QStringLiteral("Text Mode"));
    // The argument is not the new mode: passing false still flips text to binary. The entry's text
    // names the mode in force, not the one it would switch to.
    app()->Edit_ToggleBinaryTextMode(false);
    QVERIFY(app()->binaryClipboardMode);
    QCOMPARE(app()->action(40)->text(), QStringLiteral("Binary Mode"));
}

void MenuStatesTest::listPlaceholdersStayOff()
{
    // No macros: the Macros menu ends in its one "Empty Menu" entry.
    QAction *empty = app()->menu(14)->actions().last();
    QCOMPARE(empty->text(), QStringLiteral("Empty Menu"));
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // The plot lists as their menus open them: no plot windows.
    app()->Windows_AboutToShow();
    app()->Layout_AboutToShow();
    // Data comes first and last, so the placeholders are also checked when the rules return to a
    // kind from another one.
    for (int kind : {WindowKind::Data, WindowKind::Plot, WindowKind::Layout, WindowKind::FormulaEntry,
                     WindowKind::Data}) {
        app()->setMenusForWindowKind(kind);
        QVERIFY2(!empty->isEnabled(), qPrintable(QString::number(kind)));
        QVERIFY(app()->action(126)->isEnabled());   // the real entries are on
        // The window lists' stand-ins under menus whose entries go on.
        for (int id : {161, 169})
            QVERIFY2(!app()->action(id)->isEnabled(), qPrintable(QStringLiteral("%1 %2").arg(kind).arg(id)));
    }
}

void MenuStatesTest::noWindowLeavesOnlyWhatNeedsNone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hide");   // hidden instead of closed
    QTest::newRow("data closed") << int(WindowKind::Data) << false;
    QTest::newRow("data hidden") << int(WindowKind::Data) << true;
    QTest::newRow("plot closed") << int(WindowKind::Plot) << false;
    QTest::newRow("layout hidden") << int(WindowKind::Layout) << true;
}

void MenuStatesTest::noWindowLeavesOnlyWhatNeedsNone()
{
    QFETCH(int, kind);
    QFETCH(bool, hide);
    WindowBase *w = nullptr;
    if (kind == WindowKind::Data)
        w = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    else if (kind == WindowKind::Plot)
        w = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    else
        w = app()->createNewLayoutWin(true);
    QVERIFY(w);
    // Confirms that the rules of this kind were in force, so that the entries found off below were
    // switched off by losing the window.
    QCOMPARE(app()->menuKind, kind);
    QVERIFY(app()->action(10)->isEnabled());
    if (hide)
        app()->hideWindow(w);
    else
        w->parentWidget()->close();
    QCoreApplication::processEvents();
    // A hidden window must not count as the front one, so the hidden rows have to end in the same
    // state as the closed ones.
    QVERIFY(!app()->frontDocumentWindow());

    // Of the menus of the last kind, File keeps New, Open, Recent Files
    // (its file and Clear History, as the File menu opens them),
    // Preferences and Exit; the others keep nothing.
    app()->recentFiles.setEntries({RecentFile{QStringLiteral("first.yda"), QDir::tempPath()}});
    // Fills the Recent Files submenu. Its file and Clear History have no numbers, which accounts
    // for the two "?" after "m5"; the separator between them is skipped.
    app()->prepareFileMenu(false);
    QCOMPARE(enabledEntries(2), QStringList({"5", "6", "14", "m5", "?", "?", "20"}));
    app()->File_AboutToHide();
    app()->recentFiles.setEntries(QVector<RecentFile>());
    for (int m : {6, 7, 11, 12, 13, 14, 15, 17, 19})
        QVERIFY2(enabledEntries(m).isEmpty(), qPrintable(QString::number(m) + enabledEntries(m).join(' ')));
    // Help and the Windows menu stay on, but for Rename of the front window.
    QCOMPARE(enabledEntries(1), QStringList({"1", "2", "3", "4", "0"}));
    const QStringList windows = enabledEntries(21);
    for (const char *id : {"m22", "m23", "m24", "171", "172", "173", "174", "176", "179"})
        QVERIFY2(windows.contains(QLatin1String(id)), id);
    QVERIFY(!windows.contains(QStringLiteral("181")));
    for (int b : {3, 4, 6, 7, 8, 9})
        QVERIFY2(!m_fixture->window()->toolButton(b)->isEnabled(), qPrintable(QString::number(b)));
    QVERIFY(m_fixture->window()->toolButton(1)->isEnabled());
    // A disabled entry chosen anyway says nothing.
    app()->action(10)->trigger();
    QVERIFY(prompts()->prompts().isEmpty());

    // The next window brings its kind's entries back, whatever kind came
    // last.
    app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    // In the data rows the last kind and the new one are both Data. Skipping the rules for an
    // unchanged kind, as sameKindIsNotAppliedAgain() expects, must not happen here, or the entries
    // would stay off.
    QCOMPARE(app()->menuKind, WindowKind::Data);
    QCOMPARE(enabled({10, 11, 49, 100, 117, 126, 181}), QStringLiteral("1111111"));
    QCOMPARE(enabled({32, 34, 36}), QStringLiteral("111"));
    QVERIFY(m_fixture->window()->toolButton(7)->isEnabled());
}

// The class is declared in a .cpp file, so the code moc generates for it is included right below,
// where the class is known.
ZP_TEST_MAIN(MenuStatesTest)
#include "tst_MenuStates.moc"
