#include "app/ZPApplication.h"
#include "calc/CalcEqnList.h"
#include "calc/LibraryDialog.h"
#include "core/AppServices.h"
#include "core/PlotTypeTable.h"
#include "core/editor_area.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/PlotSelectionDialog.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "plot/Plot.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptRun.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "plotscript/ScriptDataCombo.h"
#include "plotscript/ScriptMenuCombo.h"
#include "plotscript/ScriptTemplateCombo.h"
#include "plotwindow/PlotWindow.h"
#include "support/MacroSource.h"
#include "support/ModalDialogDriver.h"
#include "support/WindowFixture.h"
#include "support/ZPTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <memory>

// The plot script form and window over the program's own windows: editing
// the groups through the variable selection step, repeating them, the
// template and data window menus, titles and legends, and the window that
// only hides.
class PlotScriptFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsByName();
    void nextRepeatGroupFollowsTheStep();
    void damagedGroupsStayInBounds();
    void addProposesAndRepeats();
    void groupsStopAtTheDocumentLimit();
    void addWithoutTemplateOpensTheTemplateMenu();
    void changeToNothingRemovesTheGroup();
    void remapByOrderOfFirstUse();
    void remapWaitsForADataWindow();
    void scriptPositionsRunFrontThenBehind();
    void removingLinesRenumbersTheRest();
    void titlesAndLegendsLineByLine();
    void saveComboShowsTheFormat();
    void templateComboMenus();
    void dataComboMenus();
    void groupDataChangedRepointsTheSelection();
    void clearAllAsksFirst();
    void realDialogShowsOkAndRepeat();
    void closeHidesAndKeepsTheScript();
    void controlAAddsAGroup();
    void templateWindowIdFollowsTheWindow();
    void cancelledSaveKeepsTheScript();
    void firstShowPlacement();
    void srunRunsTheScript();
    void noRunInsideARun();

private:
    ZPApplication *app() const { return ZPApplication::instance(); }
    RecordingPromptService *prompts() const { return RecordingPromptService::installed(); }
    PlotScriptWindow *window() const { return app()->plotScriptWindow(); }
    PlotScriptWidget *form() const { return window()->widget(); }
    template <class T>
    T *control(const char *name) const
    {
        return form()->findChild<T *>(QLatin1String(name));
    }
    // A shown data window named so, of that many columns.
    DataWindow *data(int columns, const QString &name = QString());
    static PlotDataSelection group(int windowId, const QVector<int> &columns);
    // A Scatter script of these groups, handed to the form as it stands.
    void setGroups(const QVector<PlotDataSelection> &groups);
    static QStringList lines(const QListWidget *list);
    // The variable selection step answers with the selection and button
    // (0 OK, 1 Repeat), recording what it was asked and shown.
    void answerSelection(const PlotDataSelection &selection, int button);
    // The menu runner records the menu's titles and triggers the action
    // at path (submenu index, action index) when given.
    void menuTriggers(int submenu, int action);

    std::unique_ptr<MainWindowFixture> m_fixture;
    QVector<PlotSelectionRequest> m_requests;
    QVector<PlotDataSelection> m_offered;
    QStringList m_menuTitles;
    QVector<QStringList> m_menuItems;
    QVector<QVector<bool>> m_menuChecks;
    int m_menus = 0;
    int m_beeps = 0;
};

void PlotScriptFormTest::init()
{
    prompts()->clear();
    m_fixture = std::make_unique<MainWindowFixture>();
    app()->createNewPlotScriptWin(false);
    QVERIFY(window());
    m_requests.clear();
    m_offered.clear();
    m_menuTitles.clear();
    m_menuItems.clear();
    m_menuChecks.clear();
    m_menus = 0;
    m_beeps = 0;
    setAppBeepHook([this] { ++m_beeps; });
    plotScriptState().resetScriptOptions();
    ScriptMenuCombo::setMenuRunner([this](QMenu *, const QPoint &) { ++m_menus; });
}

void PlotScriptFormTest::cleanup()
{
    PlotSelectionPrompt::setPrompt(nullptr);
    SmallDialogRunner::setRunner(nullptr);
    ScriptMenuCombo::setMenuRunner(nullptr);
    setAppBeepHook(nullptr);
    m_fixture.reset();
    QCOMPARE(PlotWindow::liveCount, 0);
    QCOMPARE(DataWindow::liveCount, 0);
}

DataWindow *PlotScriptFormTest::data(int columns, const QString &name)
{
    DataWindow *d = app()->createDataWindow(columns, 6, NewWindowFlag::Shown);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < 6; ++r)
            d->worksheet()->setCellValue(r, c, 10 * c + r + 1);
    }
    d->worksheet()->clearUndoStack();
    if (!name.isEmpty())
        d->setWindowName(name);
    return d;
}

PlotDataSelection PlotScriptFormTest::group(int windowId, const QVector<int> &columns)
{
    PlotDataSelection s;
    s.appendEntry(windowId);
    for (int c : columns)
        s.entries[0].appendColumn(c);
    return s;
}

void PlotScriptFormTest::setGroups(const QVector<PlotDataSelection> &groups)
{
    PlotScriptRecord r = form()->scriptRecord();
    r.templateValue = PlotType::Scatter;
    r.templateIsPlot = false;
    r.templateWindowId = -1;
    r.groups = groups;
    form()->setScriptRecord(r, false);
}

QStringList PlotScriptFormTest::lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

void PlotScriptFormTest::answerSelection(const PlotDataSelection &selection, int button)
{
    PlotSelectionPrompt::setPrompt([this, selection, button](const PlotSelectionRequest &request,
                                                             PlotDataSelection &out, int &choice) {
        m_requests.append(request);
        m_offered.append(out);
        out = selection;
        choice = button;
        return true;
    });
}

void PlotScriptFormTest::menuTriggers(int submenu, int action)
{
    ScriptMenuCombo::setMenuRunner([this, submenu, action](QMenu *menu, const QPoint &) {
        ++m_menus;
        QMenu *chosen = nullptr;
        const QList<QAction *> top = menu->actions();
        for (int i = 0; i < top.size(); ++i) {
            QMenu *sub = top.at(i)->menu();
            if (!sub)
                continue;
            m_menuTitles.append(sub->title());
            QStringList items;
            QVector<bool> checks;
            for (const QAction *a : sub->actions()) {
                items.append(a->text());
                checks.append(a->isChecked());
            }
            m_menuItems.append(items);
            m_menuChecks.append(checks);
            if (i == submenu)
                chosen = sub;
        }
        if (chosen && action >= 0 && action < chosen->actions().size())
            chosen->actions().at(action)->trigger();
    });
}

// The controls by object name, with their texts, the ten save formats in
// order, the group lines, and the tab order.
void PlotScriptFormTest::controlsByName()
{
    QCOMPARE(form()->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(control<QComboBox>("templateCombo")->currentText(), QStringLiteral("Graphic Template"));
    QCOMPARE(control<QComboBox>("dataCombo")->currentText(), QStringLiteral("Data Windows"));
    QVERIFY(!control<QComboBox>("dataCombo")->isEnabled());
    QCOMPARE(control<QCheckBox>("autoPrintCheckBox")->text(), QStringLiteral("Auto Print"));
    QCOMPARE(control<QCheckBox>("autoSaveCheckBox")->text(), QStringLiteral("Auto Save"));
    QCOMPARE(control<QLabel>("prefixLbl")->text(), QStringLiteral("Plot File Prefix:"));
    QCOMPARE(control<QLineEdit>("prefixEditor")->text(), QStringLiteral("Prefix"));
    QCOMPARE(control<QPushButton>("addButton")->text(), QStringLiteral("Add Ctrl+A"));
    QVERIFY(control<QPushButton>("runButton")->isDefault());
    QStringList saves;
    const auto *save = control<QComboBox>("saveCombo");
    for (int i = 0; i < save->count(); ++i)
        saves.append(save->itemText(i));
    QCOMPARE(saves, QStringList({"with data", "without data", "Windows BMP", "JPEG", "TIFF", "PNG",
                                 "Windows Metafile", "Enhanced Metafile", "SVG", "PDF"}));
    const auto *print = control<QComboBox>("printCombo");
    QCOMPARE(print->itemText(0), QStringLiteral("Print Graphics"));
    QCOMPARE(print->itemText(1), QStringLiteral("Print Layout"));
    QCOMPARE(control<QListWidget>("groupList")->selectionMode(), QAbstractItemView::ContiguousSelection);
    for (const char *name : {"changeButton", "removeButton", "clearAllButton", "runButton"})
        QVERIFY2(!control<QPushButton>(name)->isEnabled(), name);

    const QStringList order{"templateCombo", "dataCombo",      "autoPrintCheckBox", "printCombo",
                            "autoSaveCheckBox", "saveCombo",   "prefixEditor",      "addButton",
                            "groupList",     "changeButton",   "removeButton",      "clearAllButton",
                            "setTitlesButton", "setLegendButton", "runButton"};
    QWidget *w = control<QWidget>("templateCombo");
    for (int i = 1; i < order.size(); ++i) {
        w = w->nextInFocusChain();
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        QVERIFY(w);
        QCOMPARE(w->objectName(), order.at(i));
    }

    DataWindow *d = data(4);
    PlotScriptRecord r;
    r.templateValue = PlotType::Scatter;
    r.groups = {group(d->windowId(), {0, 1}), group(d->windowId(), {0, 2})};
    r.titles = {QString(), QStringLiteral("Control")};
    form()->setScriptRecord(r, false);
    QCOMPARE(lines(control<QListWidget>("groupList")), QStringList({"Group 1", "Group 2 \"Control\""}));
}

// Groups (0, 1) and (0, 3) of a 10-column window propose (0, 5); the
// series stops before a column past the window; one group, groups of
// another shape or a window that is gone propose nothing.
void PlotScriptFormTest::nextRepeatGroupFollowsTheStep()
{
    DataWindow *d = data(10);
    const int id = d->windowId();
    setGroups({group(id, {0, 1}), group(id, {0, 3})});
    PlotDataSelection s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), false);
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.entries[0].columns[0], qint16(0));
    QCOMPARE(s.entries[0].columns[1], qint16(5));

    setGroups({group(id, {0, 7}), group(id, {0, 9})});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);   // 11 is past column 9
    QCOMPARE(s.count(), 0);

    setGroups({group(id, {0, 1})});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);
    QCOMPARE(s.count(), 0);

    PlotDataSelection two = group(id, {0, 3});
    two.appendEntry(id);
    two.entries[1].appendColumn(4);
    setGroups({group(id, {0, 1}), two});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);

    setGroups({group(id, {0, 1}), group(id, {0, 1})});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);   // nothing moves

    DataWindow *gone = data(10);
    setGroups({group(gone->windowId(), {0, 1}), group(gone->windowId(), {0, 2})});
    gone->closeWindow(WinSaveOption::CloseWithoutSaving);
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);
}

// A group as a damaged script document may hold it: a column count beyond
// the slots, columns below 0 or past the window. The proposal fails and
// nothing is read outside the group.
void PlotScriptFormTest::damagedGroupsStayInBounds()
{
    DataWindow *d = data(10);
    const int id = d->windowId();
    PlotDataSelection wide = group(id, {0, 1});
    wide.entries[0].columnCount = 30000;
    PlotDataSelection wider = wide;
    wider.entries[0].columns[1] = 2;
    setGroups({wide, wider});
    PlotDataSelection s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), false);   // the 100 slots, read as they stand
    QCOMPARE(s.entries[0].columns[1], qint16(3));

    PlotDataSelection negative = group(id, {0, -4});
    setGroups({group(id, {0, -6}), negative});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);
    PlotDataSelection far = group(id, {0, 30000});
    setGroups({group(id, {0, 29999}), far});
    s = form()->scriptRecord().groups.last();
    QCOMPARE(form()->nextRepeatGroup(s), true);
}

// Add with two groups proposes the next one, Repeat enabled; Repeat then
// appends (0, 5), (0, 7) and (0, 9) and stops. The step runs in script
// mode over the front visible data window and those behind it.
void PlotScriptFormTest::addProposesAndRepeats()
{
    DataWindow *behind = data(10);
    DataWindow *d = data(10);
    const int id = d->windowId();
    setGroups({group(id, {0, 1}), group(id, {0, 3})});
    QSignalSpy modified(form(), &PlotScriptWidget::scriptModified);
    answerSelection(group(id, {0, 5}), 1);
    form()->doAddGroup();
    QCOMPARE(m_requests.size(), 1);
    const PlotSelectionRequest &request = m_requests.first();
    QVERIFY(request.scriptMode);
    QVERIFY(request.fromFrontPlot);   // Repeat enabled: a proposal was made
    QVERIFY(request.mayReuse);
    QVERIFY(!request.templateInUse);
    QCOMPARE(request.plotType, int(PlotType::Scatter));
    QCOMPARE(request.windowIds, QVector<int>({id, behind->windowId()}));
    QCOMPARE(m_offered.first().entries[0].columns[1], qint16(5));
    const QVector<PlotDataSelection> &groups = form()->scriptRecord().groups;
    QCOMPARE(groups.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(groups.at(i).entries[0].columns[1], qint16(2 * i + 1));
    QCOMPARE(lines(control<QListWidget>("groupList")).size(), 5);
    QCOMPARE(modified.count(), 1);
    QVERIFY(window()->modified);

    // With one group nothing is proposed, and Repeat is off.
    setGroups({group(id, {0, 1})});
    answerSelection(group(id, {0, 2}), 0);
    form()->doAddGroup();
    QVERIFY(!m_requests.last().fromFrontPlot);
    QCOMPARE(m_offered.last().count(), 0);
    QCOMPARE(form()->scriptRecord().groups.size(), 2);

    // A cancelled step changes nothing; no visible data window beeps.
    PlotSelectionPrompt::setPrompt([](const PlotSelectionRequest &, PlotDataSelection &, int &) { return false; });
    form()->doAddGroup();
    QCOMPARE(form()->scriptRecord().groups.size(), 2);
    app()->hideWindow(d);
    app()->hideWindow(behind);
    form()->doAddGroup();
    QCOMPARE(m_beeps, 1);
}

// Add and Repeat make no more groups than a script document holds: the
// repeat stops at the limit with its message, and Add at the limit is
// refused before the columns are asked for.
void PlotScriptFormTest::groupsStopAtTheDocumentLimit()
{
    const int id = data(40)->windowId();
    const int start = PlotScriptRecord::MaxGroups - 5;
    QVector<PlotDataSelection> groups(start - 1, group(id, {0, 1}));
    groups.append(group(id, {0, 3}));
    setGroups(groups);
    answerSelection(group(id, {0, 5}), 1);
    form()->doAddGroup();
    const QVector<PlotDataSelection> &made = form()->scriptRecord().groups;
    QCOMPARE(made.size(), PlotScriptRecord::MaxGroups);
    QCOMPARE(made.last().entries[0].columns[1], qint16(13));
    QCOMPARE(prompts()->numbers(), QVector<int>{171});

    prompts()->clear();
    const int asked = m_requests.size();
    form()->doAddGroup();
    QCOMPARE(m_requests.size(), asked);
    QCOMPARE(prompts()->numbers(), QVector<int>{171});
    QCOMPARE(form()->scriptRecord().groups.size(), PlotScriptRecord::MaxGroups);
}

// No template chosen: Add opens the template menu instead of the step.
void PlotScriptFormTest::addWithoutTemplateOpensTheTemplateMenu()
{
    data(3);
    QCOMPARE(form()->scriptRecord().templateValue, -1);
    answerSelection(PlotDataSelection(), 0);
    form()->doAddGroup();
    QCOMPARE(m_menus, 1);
    QVERIFY(m_requests.isEmpty());

    // A template plot window that closed counts as none.
    PlotWindow *p = qobject_cast<PlotWindow *>(app()->createPlotWindow(PlotType::Line, NewWindowFlag::Shown));
    window()->setTemplateWindowId(p->plotWindowId);
    p->closeWindow(WinSaveOption::CloseWithoutSaving);
    QTRY_VERIFY(!app()->hasPlotWindow(window()->widget()->templateWindowId()));
    form()->doAddGroup();
    QCOMPARE(m_menus, 2);
    QVERIFY(m_requests.isEmpty());
}

// Change with a selection of nothing removes the group.
void PlotScriptFormTest::changeToNothingRemovesTheGroup()
{
    DataWindow *d = data(5);
    setGroups({group(d->windowId(), {0, 1}), group(d->windowId(), {0, 2}), group(d->windowId(), {0, 3})});
    auto *list = control<QListWidget>("groupList");
    list->setCurrentRow(1);
    QVERIFY(control<QPushButton>("changeButton")->isEnabled());
    answerSelection(group(d->windowId(), {0, 4}), 0);
    QTest::mouseClick(control<QPushButton>("changeButton"), Qt::LeftButton);
    QCOMPARE(m_offered.last().entries[0].columns[1], qint16(2));   // the group as it was
    QCOMPARE(form()->scriptRecord().groups.at(1).entries[0].columns[1], qint16(4));
    answerSelection(PlotDataSelection(), 0);
    form()->doChangeCurrentGroup();
    QCOMPARE(form()->scriptRecord().groups.size(), 2);
    QCOMPARE(form()->scriptRecord().groups.at(1).entries[0].columns[1], qint16(3));
    QCOMPARE(lines(list), QStringList({"Group 1", "Group 2"}));
}

// Window ids of another run map by order of first use: the first to the
// front data window, the next to the one behind it, a third to the last
// again when none is left.
void PlotScriptFormTest::remapByOrderOfFirstUse()
{
    DataWindow *w1 = data(4, QStringLiteral("W1"));
    DataWindow *w3 = data(4, QStringLiteral("W3"));
    QCOMPARE(app()->previousDataWindowId(w3->windowId(), true), w1->windowId());
    PlotScriptRecord r;
    r.templateValue = PlotType::Scatter;
    PlotDataSelection twoWindows = group(7, {0, 1});
    twoWindows.appendEntry(9);
    twoWindows.entries[1].appendColumn(2);
    r.groups = {twoWindows, group(9, {0, 2}), group(11, {0, 3})};
    form()->setScriptRecord(r, true);
    const QVector<PlotDataSelection> &g = form()->scriptRecord().groups;
    QCOMPARE(g.at(0).entries[0].dataWindowId, qint32(w3->windowId()));
    QCOMPARE(g.at(0).entries[1].dataWindowId, qint32(w1->windowId()));
    QCOMPARE(g.at(0).entries[1].secondWindowId, qint32(w1->windowId()));
    QCOMPARE(g.at(1).entries[0].dataWindowId, qint32(w1->windowId()));
    QCOMPARE(g.at(2).entries[0].dataWindowId, qint32(w1->windowId()));
    QVERIFY(!form()->needsRemap());
}

// A script handed in while no data window exists is mapped onto the first
// windows that open; the groups a user picks into an empty script keep the
// windows picked.
void PlotScriptFormTest::remapWaitsForADataWindow()
{
    PlotScriptRecord r;
    r.templateValue = PlotType::Scatter;
    r.groups = {group(7, {0, 1})};
    form()->setScriptRecord(r, true);
    QVERIFY(form()->needsRemap());
    QCOMPARE(form()->scriptRecord().groups.at(0).entries[0].dataWindowId, 7);
    DataWindow *d = data(4);
    form()->updateScriptState();
    QVERIFY(!form()->needsRemap());
    QCOMPARE(form()->scriptRecord().groups.at(0).entries[0].dataWindowId, qint32(d->windowId()));

    // An empty script from the start: the picked window stays.
    setGroups({});
    DataWindow *front = data(4);
    answerSelection(group(d->windowId(), {0, 2}), 0);
    form()->doAddGroup();
    QCOMPARE(m_requests.last().windowIds.first(), front->windowId());
    QCOMPARE(form()->scriptRecord().groups.at(0).entries[0].dataWindowId, qint32(d->windowId()));
}

// A script statement naming window positions 2 and then 1 runs its first
// group on the front data window and its second on the one behind it.
void PlotScriptFormTest::scriptPositionsRunFrontThenBehind()
{
    DataWindow *behind = data(4);
    DataWindow *front = data(4);
    int position = 0;
    loadPlotScriptState(QStringLiteral("script plot_type scatter begin_group window 2 x 1 y 2 end_group "
                                       "begin_group window 1 x 1 y 3 end_group"),
                        position);
    QCOMPARE(parsePlotScript(), 0);
    form()->setScriptRecord(plotScriptState().scriptRecord, true);
    QCOMPARE(form()->runScript(false), false);
    QCOMPARE(app()->plotWindowCount(), 2);
    QCOMPARE(app()->plotWindowFromTop(1)->plot()->dataSelection.dataWindowIdAt(0), qint32(front->windowId()));
    QCOMPARE(app()->plotWindowFromTop(0)->plot()->dataSelection.dataWindowIdAt(0), qint32(behind->windowId()));
}

// Removing lines 2 and 4 of five removes those groups; the lines are
// numbered again.
void PlotScriptFormTest::removingLinesRenumbersTheRest()
{
    DataWindow *d = data(6);
    QVector<PlotDataSelection> groups;
    for (int i = 1; i <= 5; ++i)
        groups.append(group(d->windowId(), {0, i}));
    setGroups(groups);
    auto *list = control<QListWidget>("groupList");
    // A contiguous selection list: lines 2 and 4 by the program's own way.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    QVERIFY(control<QPushButton>("removeButton")->isEnabled());
    QVERIFY(!control<QPushButton>("changeButton")->isEnabled());
    QTest::mouseClick(control<QPushButton>("removeButton"), Qt::LeftButton);
    QCOMPARE(lines(list), QStringList({"Group 1", "Group 2", "Group 3"}));
    const QVector<PlotDataSelection> &left = form()->scriptRecord().groups;
    QCOMPARE(left.size(), 3);
    QCOMPARE(left.at(0).entries[0].columns[1], qint16(1));
    QCOMPARE(left.at(1).entries[0].columns[1], qint16(3));
    QCOMPARE(left.at(2).entries[0].columns[1], qint16(5));
}

// The titles editor: one title per line, trimmed, blank lines in the middle
// kept as empty titles; a line with an empty title shows none. Cancel
// changes nothing.
void PlotScriptFormTest::titlesAndLegendsLineByLine()
{
    DataWindow *d = data(5);
    setGroups({group(d->windowId(), {0, 1}), group(d->windowId(), {0, 2}), group(d->windowId(), {0, 3})});
    QString shown;
    QString title;
    SmallDialogRunner::setRunner([&shown, &title](QDialog &dialog) {
        auto &library = dynamic_cast<LibraryDialog &>(dialog);
        shown = library.editor()->plainText();
        title = library.windowTitle();
        library.editor()->setText(QStringLiteral(" A \r\n\r\nC\r\n"), false);
        library.accept();
        return int(library.result());
    });
    QTest::mouseClick(control<QPushButton>("setTitlesButton"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Edit Script Titles"));
    QCOMPARE(shown, QString());
    QCOMPARE(form()->scriptRecord().titles, QVector<QString>({"A", "", "C"}));
    QCOMPARE(lines(control<QListWidget>("groupList")), QStringList({"Group 1 \"A\"", "Group 2", "Group 3 \"C\""}));

    SmallDialogRunner::setRunner([&shown, &title](QDialog &dialog) {
        auto &library = dynamic_cast<LibraryDialog &>(dialog);
        shown = library.editor()->plainText();
        title = library.windowTitle();
        library.editor()->setText(QStringLiteral("x\ty\n\n z"), false);
        library.accept();
        return int(library.result());
    });
    form()->doSetLegends();
    QCOMPARE(title, QStringLiteral("Edit Script Legends"));
    QCOMPARE(form()->scriptRecord().legends, QVector<QString>({"x\ty", "", "z"}));
    form()->doSetTitles();
    QCOMPARE(shown, QStringLiteral("A\n\nC\n"));

    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dynamic_cast<LibraryDialog &>(dialog).editor()->setText(QStringLiteral("gone"), false);
        return int(QDialog::Rejected);
    });
    form()->doSetTitles();
    QCOMPARE(form()->scriptRecord().titles, QVector<QString>({"x\ty", "", "z"}));
}

// The save choice is the item's index; a stored format beyond the list
// shows as its last item and stays until the user chooses.
void PlotScriptFormTest::saveComboShowsTheFormat()
{
    auto *save = control<QComboBox>("saveCombo");
    save->setCurrentIndex(9);
    QCOMPARE(form()->scriptRecord().saveFormat, 9);
    PlotScriptRecord r = form()->scriptRecord();
    r.saveFormat = 15;
    r.printOption = 7;
    form()->setScriptRecord(r, false);
    QCOMPARE(save->currentText(), QStringLiteral("PDF"));
    QCOMPARE(form()->scriptRecord().saveFormat, 15);
    QCOMPARE(control<QComboBox>("printCombo")->currentIndex(), 1);
    save->setCurrentIndex(5);
    QCOMPARE(form()->scriptRecord().saveFormat, 5);
    control<QComboBox>("printCombo")->setCurrentIndex(0);
    QCOMPARE(form()->scriptRecord().printOption, 0);
    control<QLineEdit>("prefixEditor")->setText(QStringLiteral("Run"));
    QCOMPARE(form()->scriptRecord().prefix, QStringLiteral("Run"));
    control<QCheckBox>("autoSaveCheckBox")->setChecked(true);
    control<QCheckBox>("autoPrintCheckBox")->setChecked(true);
    QVERIFY(form()->scriptRecord().autoSave && form()->scriptRecord().autoPrint);
}

// The Gallery submenu of 26 types in their order, the chosen one checked;
// the Plot submenu only with plot windows, newest first, Text plots left
// out; a plot chosen gives its type, one gone since gives the old choice.
void PlotScriptFormTest::templateComboMenus()
{
    auto *combo = control<ScriptTemplateCombo>("templateCombo");
    QSignalSpy changed(combo, &ScriptTemplateCombo::templateChanged);
    menuTriggers(0, 1);   // Gallery > Scatter
    combo->showPopup();
    QCOMPARE(m_menuTitles, QStringList{"Gallery"});
    QStringList expected;
    for (int type : {1, 2, 7, 18, 19, 17, 20, 28, 29, 5, 13, 3, 4, 12, 24, 25, 14, 15, 23, 27, 10, 9, 22, 26, 8, 6})
        expected.append(plotTypeShortName(type));
    QCOMPARE(m_menuItems.first(), expected);
    QCOMPARE(m_menuChecks.first().indexOf(true), -1);   // no template chosen yet
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last(), QVariantList({int(PlotType::Scatter), false, -1}));
    QCOMPARE(form()->scriptRecord().templateValue, int(PlotType::Scatter));

    auto plot = [this](int type, const QString &name) {
        auto *p = qobject_cast<PlotWindow *>(app()->createPlotWindow(type, NewWindowFlag::Shown));
        p->setWindowName(name);
        return p;
    };
    PlotWindow *line = plot(PlotType::Line, QStringLiteral("L"));
    plot(PlotType::Text, QStringLiteral("T"));
    PlotWindow *box = plot(PlotType::Box, QStringLiteral("B"));
    m_menuTitles.clear();
    m_menuItems.clear();
    m_menuChecks.clear();
    menuTriggers(1, 1);   // Plot > L
    combo->showPopup();
    QCOMPARE(m_menuTitles, QStringList({"Gallery", "Plot"}));
    QCOMPARE(m_menuChecks.first().indexOf(true), 1);   // Scatter
    QCOMPARE(m_menuItems.at(1), QStringList({"B", "L"}));
    QCOMPARE(changed.last(), QVariantList({int(PlotType::Line), true, line->plotWindowId}));
    const PlotScriptRecord &r = form()->scriptRecord();
    QVERIFY(r.templateIsPlot);
    QCOMPARE(r.templateWindowId, qint32(line->plotWindowId));
    QCOMPARE(r.templateValue, int(PlotType::Line));

    m_menuChecks.clear();
    ScriptMenuCombo::setMenuRunner([&](QMenu *menu, const QPoint &) {
        QMenu *plots = menu->actions().at(1)->menu();
        QVERIFY(plots->actions().at(1)->isChecked());
        QVERIFY(!menu->actions().at(0)->menu()->actions().at(1)->isChecked());
        box->closeWindow(WinSaveOption::CloseWithoutSaving);
        plots->actions().at(0)->trigger();   // B, closed meanwhile
    });
    combo->showPopup();
    QCOMPARE(changed.last(), QVariantList({int(PlotType::Line), true, line->plotWindowId}));
}

// One submenu per data set, "X Set", "X2 Set", "X3 Set", each listing the
// data windows newest first with the set's own checked; an empty group
// beeps and opens nothing.
void PlotScriptFormTest::dataComboMenus()
{
    auto *combo = control<ScriptDataCombo>("dataCombo");
    combo->showPopup();
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_menus, 0);

    DataWindow *a = data(4, QStringLiteral("A"));
    DataWindow *b = data(4, QStringLiteral("B"));
    PlotDataSelection three = group(a->windowId(), {0, 1});
    three.appendEntry(b->windowId());
    three.entries[1].appendColumn(1);
    three.appendEntry(a->windowId());
    three.entries[2].appendColumn(2);
    setGroups({three});
    control<QListWidget>("groupList")->setCurrentRow(0);
    QVERIFY(combo->isEnabled());
    QSignalSpy changed(combo, &ScriptDataCombo::groupChanged);
    menuTriggers(1, 1);   // X2 Set > A
    combo->showPopup();
    QCOMPARE(m_menuTitles, QStringList({"X Set", "X2 Set", "X3 Set"}));
    QCOMPARE(m_menuItems.at(0), QStringList({"B", "A"}));
    QCOMPARE(m_menuChecks.at(0), QVector<bool>({false, true}));
    QCOMPARE(m_menuChecks.at(1), QVector<bool>({true, false}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last(), QVariantList({1, a->windowId()}));
    QCOMPARE(form()->scriptRecord().groups.at(0).entries[1].dataWindowId, qint32(a->windowId()));
    QCOMPARE(combo->group().entries[1].dataWindowId, qint32(a->windowId()));
}

// A data set re-pointed in every selected group that has it, in both of
// its window words; an index or window that does not exist changes
// nothing.
void PlotScriptFormTest::groupDataChangedRepointsTheSelection()
{
    DataWindow *a = data(4);
    DataWindow *b = data(4);
    PlotDataSelection two = group(a->windowId(), {0, 1});
    two.appendEntry(a->windowId());
    two.entries[1].appendColumn(2);
    setGroups({group(a->windowId(), {0, 1}), two, group(a->windowId(), {0, 3})});
    auto *list = control<QListWidget>("groupList");
    list->setCurrentRow(0);
    list->setCurrentRow(1, QItemSelectionModel::Select);
    QSignalSpy modified(form(), &PlotScriptWidget::scriptModified);
    form()->doGroupDataChanged(1, b->windowId());
    const QVector<PlotDataSelection> &g = form()->scriptRecord().groups;
    QCOMPARE(g.at(1).entries[1].dataWindowId, qint32(b->windowId()));
    QCOMPARE(g.at(1).entries[1].secondWindowId, qint32(b->windowId()));
    QCOMPARE(g.at(1).entries[0].dataWindowId, qint32(a->windowId()));
    QCOMPARE(g.at(0).entries[0].dataWindowId, qint32(a->windowId()));
    form()->doGroupDataChanged(0, 4711);
    form()->doGroupDataChanged(-1, b->windowId());
    QCOMPARE(modified.count(), 1);
    form()->doGroupDataChanged(0, b->windowId());
    QCOMPARE(g.at(0).entries[0].dataWindowId, qint32(b->windowId()));
    QCOMPARE(g.at(2).entries[0].dataWindowId, qint32(a->windowId()));
}

// Clear All asks; No keeps the groups, Yes removes them and nothing else.
void PlotScriptFormTest::clearAllAsksFirst()
{
    DataWindow *d = data(4);
    setGroups({group(d->windowId(), {0, 1}), group(d->windowId(), {0, 2})});
    PlotScriptRecord r = form()->scriptRecord();
    r.titles = {QStringLiteral("t")};
    form()->setScriptRecord(r, false);
    prompts()->answerWith(QMessageBox::No);
    QTest::mouseClick(control<QPushButton>("clearAllButton"), Qt::LeftButton);
    QCOMPARE(form()->scriptRecord().groups.size(), 2);
    QCOMPARE(prompts()->last().text, appText(864));
    prompts()->answerWith(QMessageBox::Yes);
    form()->doClearAll();
    QCOMPARE(form()->scriptRecord().groups.size(), 0);
    QCOMPARE(form()->scriptRecord().titles, QVector<QString>{"t"});
    QCOMPARE(control<QListWidget>("groupList")->count(), 0);
    QVERIFY(!control<QPushButton>("runButton")->isEnabled());
}

// Without a test step the real dialog opens, in script mode: OK and
// Repeat, Repeat enabled for a proposal.
void PlotScriptFormTest::realDialogShowsOkAndRepeat()
{
    DataWindow *d = data(10);
    setGroups({group(d->windowId(), {0, 1}), group(d->windowId(), {0, 3})});
    QStringList texts;
    bool repeatEnabled = false;
    whenModalShown<PlotSelectionDialog>([&](PlotSelectionDialog *dialog) {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->isVisible())
                texts.append(b->text().remove(QLatin1Char('&')));
            if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Repeat"))
                repeatEnabled = b->isEnabled();
        }
        dialog->reject();
    });
    form()->doAddGroup();
    QVERIFY2(texts.contains(QStringLiteral("OK")), qPrintable(texts.join(',')));
    QVERIFY(texts.contains(QStringLiteral("Repeat")));
    QVERIFY(repeatEnabled);
    QCOMPARE(form()->scriptRecord().groups.size(), 2);
}

// The close box hides the window; showing it again brings the same script.
void PlotScriptFormTest::closeHidesAndKeepsTheScript()
{
    DataWindow *d = data(4);
    app()->showHidePlotScriptWindow(true);
    QVERIFY(window()->isVisible());
    setGroups({group(d->windowId(), {0, 1})});
    PlotScriptWindow *before = window();
    QVERIFY(!app()->plotScriptRef->close());
    QVERIFY(!window()->isVisible());
    QCOMPARE(window(), before);
    QVERIFY(window()->doClose(false));
    app()->showHidePlotScriptWindow(true);
    QVERIFY(window()->isVisible());
    QCOMPARE(form()->scriptRecord().groups.size(), 1);
    QCOMPARE(window()->kind, int(WindowKind::PlotScript));
    QCOMPARE(window()->name, QStringLiteral("Plot Script"));
}

// Ctrl+A that reaches the window adds a group as Add does; in another
// window it adds nothing here.
void PlotScriptFormTest::controlAAddsAGroup()
{
    DataWindow *d = data(6);
    setGroups({group(d->windowId(), {0, 1})});
    app()->showHidePlotScriptWindow(true);
    answerSelection(group(d->windowId(), {0, 2}), 0);
    QTest::keyClick(control<QPushButton>("runButton"), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(form()->scriptRecord().groups.size(), 2);
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form()->scriptRecord().groups.size(), 3);
    QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_requests.size(), 2);
    QTest::keyClick(window(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(m_requests.size(), 2);
}

// templateWindowId names the template plot only while it exists.
void PlotScriptFormTest::templateWindowIdFollowsTheWindow()
{
    auto *p = qobject_cast<PlotWindow *>(app()->createPlotWindow(PlotType::Scatter, NewWindowFlag::Shown));
    const int id = p->plotWindowId;
    window()->setTemplateWindowId(id);
    QCOMPARE(window()->templateWindowId(), id);
    QVERIFY(window()->usesTemplateWindow(id));
    QVERIFY(window()->hasValidTemplate());
    p->closeWindow(WinSaveOption::CloseWithoutSaving);
    QTRY_VERIFY(!app()->hasPlotWindow(id));
    QCOMPARE(window()->templateWindowId(), -1);
    QVERIFY(!window()->usesTemplateWindow(id));
    QVERIFY(!window()->hasValidTemplate());
}

// A modified script whose Save As is cancelled is not replaced; an
// unmodified one, or Discard, lets the replacement go on.
void PlotScriptFormTest::cancelledSaveKeepsTheScript()
{
    QVERIFY(window()->confirmReplace());
    control<QLineEdit>("prefixEditor")->setText(QStringLiteral("changed"));
    QVERIFY(window()->modified);
    prompts()->answerWith(QMessageBox::Save);
    QVERIFY(!window()->confirmReplace());   // the Save As dialog is cancelled
    QCOMPARE(prompts()->last().kind, RecordingPromptService::Kind::SaveDiscardCancel);
    prompts()->answerWith(QMessageBox::Cancel);
    QVERIFY(!window()->confirmReplace());
    prompts()->answerWith(QMessageBox::Discard);
    QVERIFY(window()->confirmReplace());
    window()->closeOption = WinSaveOption::CloseWithoutSaving;
    const int asked = prompts()->count();
    QVERIFY(window()->confirmReplace());
    QCOMPARE(prompts()->count(), asked);
    window()->resetScript();
    QCOMPARE(form()->scriptRecord().prefix, QStringLiteral("Prefix"));
    QCOMPARE(control<QLineEdit>("prefixEditor")->text(), QStringLiteral("Prefix"));
}

// The first show with no remembered place and a main window: 20 pixels
// from the right of the document area, 300 + 30 above its bottom.
void PlotScriptFormTest::firstShowPlacement()
{
    app()->showHidePlotScriptWindow(true);
    QWidget *frame = app()->plotScriptRef;
    QVERIFY(frame && frame->isVisible());
    const QRect area = app()->availableGeometry();
    const QSize size = frame->frameGeometry().size();
    QCOMPARE(frame->pos(), QPoint(area.right() - 20 - size.width(), area.bottom() - 300 - 30 - size.height()));
}

// "srun" of a macro runs the window's script: three groups make three
// plots; without groups the macro fails.
void PlotScriptFormTest::srunRunsTheScript()
{
    DataWindow *d = data(5);
    setGroups({group(d->windowId(), {0, 1}), group(d->windowId(), {0, 2}), group(d->windowId(), {0, 3})});
    app()->calcEqnList->setMacros({namedMacro(QStringLiteral("Run"), QStringLiteral("srun"))});
    QVERIFY(!app()->doRunAMacro(0));
    QCOMPARE(app()->plotWindowCount(), 3);
    setGroups({});
    QVERIFY(app()->doRunAMacro(0));
    QCOMPARE(app()->plotWindowCount(), 3);
    app()->calcEqnList->setMacros({});
}

// A run asked for while one is under way (from a dialog of the run, here
// its folder question) starts nothing.
void PlotScriptFormTest::noRunInsideARun()
{
    DataWindow *d = data(5);
    setGroups({group(d->windowId(), {0, 1})});
    PlotScriptRecord r = form()->scriptRecord();
    r.autoSave = true;
    r.saveFormat = ScriptSaveFormat::WithoutData;
    form()->setScriptRecord(r, false);
    bool inner = false;
    int innerPlots = -1;
    class NestedDialogs : public ScriptedDocumentDialogs
    {
    public:
        std::function<void()> during;
        QString existingFolder(QWidget *, const QString &, const QString &) override
        {
            during();
            return QString();
        }
    };
    auto dialogs = std::make_unique<NestedDialogs>();
    dialogs->during = [&] {
        QVERIFY(isPlotScriptRunning());
        inner = form()->runScript(true);
        QTest::mouseClick(control<QPushButton>("runButton"), Qt::LeftButton);
        innerPlots = app()->plotWindowCount();
    };
    setDocumentDialogs(std::move(dialogs));
    const bool stopped = form()->runScript(true);
    setDocumentDialogs(std::make_unique<ScriptedDocumentDialogs>());
    QVERIFY(stopped);   // no folder chosen
    QVERIFY(inner);
    QCOMPARE(innerPlots, 0);
    QVERIFY(!isPlotScriptRunning());
}

ZP_TEST_MAIN(PlotScriptFormTest)
#include "tst_PlotScriptForm.moc"
