/*
 * Drives the window menus of the running application and compares them with short text
 * descriptions. A test creates windows through the application object, asks for a rebuild with
 * rebuildWindowsMenu(), Windows_AboutToShow() or Layout_AboutToShow(), and reads the menu back
 * through entries(). Choosing is done by triggering the menu's own actions, after which window
 * visibility, stacking and the rebuilt menu are checked. Menus and the first entry of a list are
 * addressed by number, and that number must follow the entry through each rebuild. The application
 * object outlives the single test, so init() and cleanup() reset the state that would leak from
 * one test into the next.
 */
#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "calc/FormulaEntry.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"
#include "support/RecordingDocumentKinds.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

// The lists of the Windows menu (Hide Window, Show Data, Show Plot, Show
// Layout), the Layout menu's plot list and what choosing an entry does.
class WindowListsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hideWindowListsTheWindowsThatCanBeHidden();
    void hideWindowWithNothingToHide();
    void choosingAnEntryHidesItsWindow();
    void toolWindowsHideThroughTheirOwnOperation();
    void showDataAndShowPlot();
    void emptyShowLists();
    void choosingAHiddenDataWindowShowsIt();
    void aMaximisedFrontWindowHandsOverItsSize();
    void showLayoutAndRecentLayouts();
    void recentLayoutsOutOfRangeOrGone();
    void dataWindowList();
    void selectPlotList();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    // Creates a visible data window and names it. Tests depend on the order of these calls,
    // because a later window stands in front of an earlier one.
    DataWindow *data(const QString &name);
    // text:data of each entry, "|" for a separator; a disabled entry in
    // brackets.
    QString entries(int menu) const;

    // Owned per test: made in init() and destroyed in cleanup(), so that no window survives into
    // the next test.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

void WindowListsTest::init()
{
    // The prompt recorder is shared between tests, so it is emptied first; a later count() of 0
    // then speaks for the current test alone.
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
}

void WindowListsTest::cleanup()
{
    // The fixture has to go before the live counts are read, since the windows are expected to die
    // with it. A count above zero afterwards means a window leaked.
    m_fixture.reset();
    app()->recentLayouts.setEntries(QVector<RecentFile>());
    QCOMPARE(DataWindow::liveCount, 0);
    QCOMPARE(PlotWindow::liveCount, 0);
}

DataWindow *WindowListsTest::data(const QString &name)
{
    DataWindow *d = app()->createDataWindow(2, 10, NewWindowFlag::Shown);
    d->setWindowName(name);
    return d;
}

// Turns a menu into one line that a single comparison can check. An enabled entry A with data 1
// gives "A:1", a disabled placeholder without data gives "[Hide List]", and an empty menu gives an
// empty string.
QString WindowListsTest::entries(int menu) const
{
    QStringList out;
    for (QAction *a : app()->menu(menu)->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        QString s = a->text();
        // Tests whether data was set at all, not whether it is zero: place 0 is valid data and
        // must appear as ":0".
        if (a->data().isValid())
            s += QLatin1Char(':') + a->data().toString();
        out << (a->isEnabled() ? s : QLatin1Char('[') + s + QLatin1Char(']'));
    }
    return out.join(QLatin1Char(' '));
}

void WindowListsTest::hideWindowListsTheWindowsThatCanBeHidden()
{
    DataWindow *a = data(QStringLiteral("A"));
    DataWindow *b = data(QStringLiteral("B"));
    DataWindow *c = data(QStringLiteral("C"));
    DataWindow *copy = data(QStringLiteral("Copy"));
    copy->setPlotDataCopy(true);
    DataWindow *e = data(QStringLiteral("E"));
    // B is hidden, C minimised and Copy is marked as a plot's copy, which leaves A and E as the
    // windows that can still be hidden.
    app()->hideWindow(b);
    windowFrameWidget(c)->showMinimized();
    app()->rebuildWindowsMenu();
    // Each entry carries its window's place in the window list.
    auto place = [this](DataWindow *w) { return app()->windowList.indexOf(app()->subWindowFor(w)); };
    QCOMPARE(app()->windowList.size(), 5);
    // E was created last and has the higher place, yet the next check expects it first: the menu
    // runs through the window list from its end.
    QVERIFY(place(e) > place(a));
    QCOMPARE(entries(22), QStringLiteral("E:%1 A:%2").arg(place(e)).arg(place(a)));
    QAction *first = app()->menu(22)->actions().at(0);
    // Number 165 has to name whichever entry is now first, because the shortcut belongs to the
    // position and not to a particular window.
    QCOMPARE(app()->action(165), first);
    QCOMPARE(first->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
}

void WindowListsTest::hideWindowWithNothingToHide()
{
    DataWindow *a = data(QStringLiteral("A"));
    app()->hideWindow(a);
    app()->rebuildWindowsMenu();
    // The placeholder is disabled and carries no data, but it still takes over number 165 and the
    // shortcut, so code that looks up the number finds an action here too.
    QCOMPARE(entries(22), QStringLiteral("[Hide List]"));
    QCOMPARE(app()->action(165), app()->menu(22)->actions().at(0));
    QCOMPARE(app()->action(165)->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
}

void WindowListsTest::choosingAnEntryHidesItsWindow()
{
    DataWindow *a = data(QStringLiteral("A"));
    DataWindow *b = data(QStringLiteral("B"));
    app()->rebuildWindowsMenu();
    QCOMPARE(entries(22), QStringLiteral("B:1 A:0"));
    // Through the menu's own signal, as a click or the entry's key delivers it.
    app()->action(165)->trigger();
    // Hiding the front window must also hand activity to the next visible one, so both the
    // application's own search and the main window's active subwindow are asked for A.
    QVERIFY(!app()->isWindowFrameVisible(b));
    QVERIFY(app()->isWindowFrameVisible(a));
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), a);
    QCOMPARE(m_fixture->window()->activeSubWindow(), app()->subWindowFor(a));
    // No rebuild was requested here, so choosing the entry refreshed the menu itself. A moved from
    // place 0 to 1 because the hidden B now lies below it in the window list.
    QCOMPARE(entries(22), QStringLiteral("A:1"));
    // The entries taken out are deleted once control is back in the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(app()->menu(22)->actions().size(), 1);
    QCOMPARE(app()->action(165), app()->menu(22)->actions().at(0));
    QCOMPARE(prompts()->count(), 0);
}

void WindowListsTest::toolWindowsHideThroughTheirOwnOperation()
{
    data(QStringLiteral("A"));
    app()->showHideFormulaEntry(true);
    app()->rebuildWindowsMenu();
    QAction *first = app()->menu(22)->actions().at(0);
    // The formula entry window is listed ahead of A, under its own name, which makes the first
    // entry the one to trigger.
    QCOMPARE(first->text(), app()->formulaEntry()->name);
    first->trigger();
    QVERIFY(!app()->formulaEntryRef->isVisible());
    // A has place 1 although it is the only entry, so the hidden tool window still occupies a
    // place in the window list.
    QCOMPARE(entries(22), QStringLiteral("A:1"));
}

void WindowListsTest::showDataAndShowPlot()
{
    DataWindow *a = data(QStringLiteral("A"));
    DataWindow *b = data(QStringLiteral("B"));
    DataWindow *copy = data(QStringLiteral("Copy"));
    copy->setPlotDataCopy(true);
    app()->hideWindow(a);
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    p->setWindowName(QStringLiteral("P"));
    PlotWindow *q = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 1, NewWindowFlag::Shown);
    q->setWindowName(QStringLiteral("Q"));
    // Q is newer than P but is hidden, which puts it after P in the list below. This list
    // therefore does not follow age.
    app()->hideWindow(q);
    app()->Windows_AboutToShow();
    // Hidden windows carry two minus signs before their names.
    QCOMPARE(entries(23), QStringLiteral("B:%1 --A:%2").arg(b->dataWindowId).arg(a->dataWindowId));
    QCOMPARE(entries(24), QStringLiteral("P:%1 --Q:%2").arg(p->plotWindowId).arg(q->plotWindowId));
    QCOMPARE(app()->action(167), app()->menu(23)->actions().at(0));
    QCOMPARE(app()->action(169), app()->menu(24)->actions().at(0));
}

void WindowListsTest::emptyShowLists()
{
    // The only data window is a plot's copy. It must not count, so the list is treated as empty
    // and shows its placeholder.
    DataWindow *copy = data(QStringLiteral("Copy"));
    copy->setPlotDataCopy(true);
    app()->Windows_AboutToShow();
    QCOMPARE(entries(23), QStringLiteral("[No Data Windows]"));
    QCOMPARE(entries(24), QStringLiteral("[No Plot Windows]"));
    QCOMPARE(app()->action(167), app()->menu(23)->actions().at(0));
    QCOMPARE(app()->action(169), app()->menu(24)->actions().at(0));
    // Without layout window Show Layout stays empty.
    QCOMPARE(entries(25), QString());
    // Two outcomes are accepted: number 170 has no action, or it has one that is not in this menu.
    QVERIFY(!app()->action(170) || !app()->menu(25)->actions().contains(app()->action(170)));
}

void WindowListsTest::choosingAHiddenDataWindowShowsIt()
{
    DataWindow *a = data(QStringLiteral("A"));
    data(QStringLiteral("B"));
    app()->hideWindow(a);
    app()->Windows_AboutToShow();
    // Index 1 is the hidden A, since the visible B comes first.
    app()->menu(23)->actions().at(1)->trigger();
    QVERIFY(app()->isWindowFrameVisible(a));
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), a);
    // Placeholders and stale entries do nothing.
    QAction stale(QStringLiteral("gone"));
    // The number must match no window for this check to mean anything. The action belongs to no
    // menu either, so the handlers have only its data to go by.
    stale.setData(9999);
    app()->Windows_SelectDataWindowFromList(&stale);
    app()->Windows_SelectPlotWindowFromList(&stale);
    app()->Windows_SelectHideWindowFromList(&stale);
    // A null action has to be tolerated as well.
    app()->Windows_SelectHideWindowFromList(nullptr);
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), a);
}

void WindowListsTest::aMaximisedFrontWindowHandsOverItsSize()
{
    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    PlotWindow *q = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    // Only q is maximised, so the state seen on p later can only have been passed on by the
    // choice.
    maximizeWindowFrame(q);
    QVERIFY(isWindowMaximized(q));
    app()->Windows_AboutToShow();
    // Confirms that the second entry is p before it is triggered; otherwise a changed order would
    // make the test choose the wrong window.
    QCOMPARE(app()->menu(24)->actions().at(1)->data().toInt(), int(p->plotWindowId));
    app()->menu(24)->actions().at(1)->trigger();
    QVERIFY(isWindowMaximized(p));
    QVERIFY(!isWindowMaximized(q));
    QCOMPARE(app()->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools), p);
}

void WindowListsTest::showLayoutAndRecentLayouts()
{
    LayoutWindow *layout = app()->createNewLayoutWin(false);
    QVERIFY(layout);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVector<RecentFile> recent;
    // Empty files are enough, because only their names and paths matter to the checks that follow.
    for (const QString &name : {QStringLiteral("one.ypl"), QStringLiteral("two.ypl")}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        recent.append(RecentFile{name, dir.path()});
    }
    app()->recentLayouts.setEntries(recent);
    app()->Windows_AboutToShow();
    // Recent files appear without their suffix and without data. Counting separators, the indexes
    // are 0 for the layout, 1 for a separator, 2 for "one", 3 for "two", 4 for a separator and 5
    // for the clearing entry.
    QCOMPARE(entries(25), QStringLiteral("Untitled Layout:0 | one two | Clear History"));
    QAction *show = app()->action(170);
    QCOMPARE(show, app()->menu(25)->actions().at(0));
    QCOMPARE(show->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    show->trigger();
    QVERIFY(layout->isVisible());
    // An opened layout is no longer recent (read by a recording reader).
    RecordingDocumentKinds &readers = RecordingDocumentKinds::instance();
    app()->menu(25)->actions().at(2)->trigger();
    QCOMPARE(readers.paths("openLayoutFile"), QStringList{dir.filePath("one.ypl")});
    // Handlers are set globally and would outlast this test, so they are reset once the recorded
    // path has been checked.
    setDocumentKindHandlers(nullptr);
    QCOMPARE(app()->recentLayouts.count(), 1);
    QCOMPARE(app()->recentLayouts.entries().at(0).fileName, QStringLiteral("two.ypl"));
    // Opening "one" shortened the recent list, so the menu is rebuilt and the clearing entry is
    // taken as the last one instead of by a fixed index.
    app()->Windows_AboutToShow();
    app()->menu(25)->actions().last()->trigger();
    QCOMPARE(app()->recentLayouts.count(), 0);
}

void WindowListsTest::recentLayoutsOutOfRangeOrGone()
{
    app()->recentLayouts.setEntries({RecentFile{QStringLiteral("gone.ypl"), QStringLiteral("/nonexistent")}});
    // Index 0 is valid but its file does not exist, 1 equals the count and -1 lies below the
    // range. None of them may drop the entry or raise a prompt.
    app()->Windows_OpenRecentLayout(0);
    app()->Windows_OpenRecentLayout(1);
    app()->Windows_OpenRecentLayout(-1);
    QCOMPARE(app()->recentLayouts.count(), 1);
    QCOMPARE(prompts()->count(), 0);
}

// Newest first, whatever stands in front; hidden ones counted, plots'
// private copies not.
void WindowListsTest::dataWindowList()
{
    DataWindow *a = data(QStringLiteral("A"));
    DataWindow *copy = data(QStringLiteral("Copy"));
    copy->setPlotDataCopy(true);
    DataWindow *b = data(QStringLiteral("B"));
    DataWindow *c = data(QStringLiteral("C"));
    app()->hideWindow(b);
    // Hiding B and raising A both change the stacking, so an order taken from the window list
    // would differ from the expected C, B, A.
    app()->raiseDocumentWindow(a);
    const QVector<QPair<QString, int>> expected = {{QStringLiteral("C"), int(c->dataWindowId)},
                                                   {QStringLiteral("B"), int(b->dataWindowId)},
                                                   {QStringLiteral("A"), int(a->dataWindowId)}};
    QCOMPARE(app()->dataWindowList(), expected);
}

void WindowListsTest::selectPlotList()
{
    // Without plots the placeholder already holds number 161 and the shortcut, which the first
    // real entry must take over after the next rebuild.
    app()->Layout_AboutToShow();
    QCOMPARE(entries(20), QStringLiteral("[No Plot Windows]"));
    QCOMPARE(app()->action(161), app()->menu(20)->actions().at(0));
    QCOMPARE(app()->action(161)->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));

    PlotWindow *p = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    p->setWindowName(QStringLiteral("P"));
    PlotWindow *q = app()->createPlotWindow(app()->plotSettings, app()->generalFits, 2, NewWindowFlag::Shown);
    q->setWindowName(QStringLiteral("Q"));
    app()->Layout_AboutToShow();
    // The data is the position within this list, newest plot first, and not the window id used by
    // Show Plot.
    QCOMPARE(entries(20), QStringLiteral("Q:0 P:1"));
    QCOMPARE(app()->action(161), app()->menu(20)->actions().at(0));
    QCOMPARE(app()->action(161)->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // Delivers pending deletions from the rebuild, including any for the old placeholder, to show
    // that number 161 no longer depends on it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(app()->action(161), app()->menu(20)->actions().at(0));
}

ZP_TEST_MAIN(WindowListsTest)
#include "tst_WindowLists.moc"
