/*
 * Checks how plot and layout windows set the shared menu entries, check marks and tool-bar
 * buttons, and what the menu commands do to the plot, its undo history and the shell. For the
 * whole run the action lookup of the core services is replaced by a table of plain actions, while
 * each test gets a fresh recording shell and a registered data window. A test puts a window in
 * front, prepares a state, calls adjustMenuState or a command, and then reads the actions, the
 * shell's records and the tool states the plot announced. Dialogs are answered by a prompt
 * function that the test installs and cleanup removes.
 */
#include "core/AppServices.h"
#include "core/CoreServices.h"
#include "data/ColumnCurveFit.h"
#include "datawindow/DataWindow.h"
#include "fit/GeneralFit.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotFitMenu.h"
#include "plotwindow/PlotVBarControls.h"
#include "plotwindow/PlotWindow.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// A shell whose front window a test chooses, and that records what the
// plot window sets on the tool bar and hands to the application.
class MenuShell : public FakeAppShell
{
public:
    // Only place 0 has a window, the one a test stored in front. The other arguments are ignored,
    // so any kind of window can stand there.
    WindowBase *findWindow(int place, int, WindowFilters) const override { return place == 0 ? front : nullptr; }
    WindowBase *frontWindow(int kind, WindowFilters) const override
    {
        return kind == WindowKind::Data ? frontData : nullptr;
    }
    void raiseDocumentWindow(WindowBase *w) override { raised << w; }
    // A later call replaces an earlier one, so the record holds the last state of each button. A
    // button that is not in it was not set since the last reset.
    void setToolButtonEnabled(int button, bool on) override { buttons.insert(button, on); }
    bool isOleWindow(int) const override { return oleItem; }
    void setGalleryShortcutForType(int type) override { galleryTypes << type; }
    void setGeneralFitsEnabled(bool on) override { generalFitsEnabled = on ? 1 : 0; }
    void setGeneralFitChecked(int entry, bool on) override { generalChecks.insert(entry, on); }
    void setColorPalette(const QVector<QColor> &p) override { palettes << p; }
    void setStyleModified(bool m) override { styleModified = m; }
    // Hands out a reference to the shell's own copy, so what a command stores there can be read
    // back by the test.
    ImageExportOptions &oleCopySettings() override { return copySettings; }
    bool isOleItemEmbedded(int) const override { return embedded; }
    void registerOleCopy(int id, const QString &name, const ImageExportOptions &s, bool linked) override
    {
        // Of the settings only the scale is kept, which is enough to tell which settings were
        // handed over.
        registrations << Registration{id, name, s.scalePercent, linked};
    }
    void setOleItemSettings(int id, const ImageExportOptions &s) override { itemSettings << qMakePair(id, s.scalePercent); }

    struct Registration
    {
        int id;
        QString name;
        int scalePercent;
        bool linked;
    };

    // Not owned: the test keeps the window alive, and cleanup sets this back to null.
    WindowBase *front = nullptr;
    WindowBase *frontData = nullptr;
    bool oleItem = false;
    bool embedded = false;
    QHash<int, bool> buttons;
    QVector<WindowBase *> raised;
    QVector<int> galleryTypes;
    // Stays -1 until the plot window sets it to 0 or 1, so a test can tell "turned off" from "left
    // alone".
    int generalFitsEnabled = -1;
    QHash<int, bool> generalChecks;
    QVector<QVector<QColor>> palettes;
    bool styleModified = false;
    ImageExportOptions copySettings;
    QVector<Registration> registrations;
    QVector<QPair<int, int>> itemSettings;
};

// A window closed without a question at the end of the scope; one that
// only hides itself (the layout window) is deleted.
template <class W>
struct Closing
{
    template <class... Args>
    explicit Closing(Args &&...args) : w(new W(std::forward<Args>(args)...))
    {
    }
    ~Closing()
    {
        // Becomes null by itself if closing deletes the window, which makes the delete at the end
        // harmless in that case.
        QPointer<W> alive(w);
        // An unmodified window closes without asking whether to save.
        w->setModifiedFlag(false);
        w->close();
        // Carries out a pending deleteLater now, so the window is gone at the end of the scope and
        // not at some later turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete alive.data();
    }
    W *operator->() const { return w; }
    W *w;
};

PlotLabel labelAt(double x, double y)
{
    PlotLabel l;
    l.reset();
    l.setText(QStringLiteral("a"));
    l.position = QPointF(x, y);
    return l;
}

// The enabled (or checked) states of actions as a string of 0 and 1.
QString states(const QVector<int> &ids, const std::function<bool(QAction *)> &state)
{
    // One character per id, in the order of the list: for {32, 38} with only 32 on, the result is
    // "10". One comparison thus covers a whole set of entries, and a failure shows all of them.
    QString out;
    for (int id : ids)
        out += state(appAction(id)) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString enabledStates(const QVector<int> &ids)
{
    return states(ids, [](QAction *a) { return a->isEnabled(); });
}

QString checkedStates(const QVector<int> &ids)
{
    return states(ids, [](QAction *a) { return a->isChecked(); });
}

// The nine standard fit entries in action order: Linear, Polynomial,
// Exponential, Logarithmic, Power, Smooth, Weighted, Cubic Spline,
// Interpolate.
const QVector<int> kFitActions = {148, 149, 150, 151, 152, 153, 154, 155, 156};

} // namespace

class PlotWindowMenuStateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void sharedEntriesFollowTheSelection_data();
    void sharedEntriesFollowTheSelection();
    void plotEntriesFollowThePlotType_data();
    void plotEntriesFollowThePlotType();
    void checkMarksFollowThePlotOptions();
    void fitMarksAndExportAll_data();
    void fitMarksAndExportAll();
    void fitKindsComeFromThePlottedColumns();
    void undoButtonsStayOffWhileRecordingIsOff();
    void windowBehindChangesNothing();
    void oleCommands();
    void editColors();
    void editArrowHeads();
    void extractData();
    void galleryShortcutFollowsThePlotType();
    void dataSelectionIsCheckedFirst();
    void optionCommandsUpdateTheMenus();

private:
    // A plot window in front with data: X in column 0, Y in column 1 and,
    // for a Bubble plot, sizes in column 2.
    std::unique_ptr<Closing<PlotWindow>> frontPlot(int type, bool withData = true);
    // Every action disabled and unchecked, the tool-bar record emptied.
    void resetActions();
    // Tool states the plot announced since the connection, by tool id.
    void followTools(Plot *plot);

    // Installed by address, so it has to stay in place until cleanupTestCase puts the previous
    // services back.
    CoreServices m_services;
    const CoreServices *m_previous = nullptr;
    QHash<int, QAction *> m_actions;
    std::unique_ptr<MenuShell> m_shell;
    std::unique_ptr<DataWindow> m_data;
    // Filled by followTools. resetActions does not empty it, so a test that needs a clean record
    // clears it itself.
    QHash<int, bool> m_tools;
};

void PlotWindowMenuStateTest::initTestCase()
{
    m_previous = installedCoreServices();
    // A copy of the installed services in which only the action lookup is exchanged. The rest goes
    // on working as before.
    m_services = *m_previous;
    for (int id = 1; id <= 200; ++id) {
        auto *a = new QAction(QString::number(id), this);
        // An action that is not checkable cannot take a check mark, and the tests of the marks
        // would read them all as off.
        a->setCheckable(true);
        m_actions.insert(id, a);
    }
    // value() gives null for an id outside 1 to 200 and adds no entry to the table.
    m_services.action = [this](int id) { return m_actions.value(id); };
    installCoreServices(&m_services);
}

void PlotWindowMenuStateTest::cleanupTestCase()
{
    installCoreServices(m_previous);
}

void PlotWindowMenuStateTest::init()
{
    // The shell comes first, since the data window is registered with it next and resetActions
    // writes to it.
    m_shell = std::make_unique<MenuShell>();
    m_data = std::make_unique<DataWindow>(4, 10);
    // Plot selections name their data window by id, and this registration is what makes the id
    // known to the shell.
    m_shell->add(WindowKind::Data, m_data->windowId(), m_data.get());
    m_shell->frontData = m_data.get();
    m_tools.clear();
    resetActions();
    RecordingPromptService::installed()->clear();
}

void PlotWindowMenuStateTest::cleanup()
{
    // The hooks that tests install capture their local variables by reference, so they must not
    // outlive the test.
    PlotDialogPrompt::setPrompt({});
    setAppBeepHook({});
    m_shell->front = nullptr;
    m_data->setModifiedFlag(false);
    // The data window goes before the shell it is registered with.
    m_data.reset();
    m_shell.reset();
    // Deletions that closing put off are done here and do not run into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PlotWindowMenuStateTest::resetActions()
{
    // With everything off at the start, whatever is on afterwards was turned on by the call under
    // test.
    for (QAction *a : qAsConst(m_actions)) {
        a->setEnabled(false);
        a->setChecked(false);
        a->setText(QString());
    }
    m_shell->buttons.clear();
    m_shell->generalChecks.clear();
    m_shell->generalFitsEnabled = -1;
}

void PlotWindowMenuStateTest::followTools(Plot *plot)
{
    // The record is kept by tool id alone. When two plots are followed, both write to the same one
    // and the last announcement counts.
    connect(plot, &Plot::setPlotToolEnableState, this, [this](int which, bool on) { m_tools.insert(which, on); });
}

std::unique_ptr<Closing<PlotWindow>> PlotWindowMenuStateTest::frontPlot(int type, bool withData)
{
    auto w = std::make_unique<Closing<PlotWindow>>(PlotSettings(type), GeneralFitTable(), type);
    if (withData) {
        // Builds the selection by hand, as one entry that names the data window of the fixture.
        PlotDataSelectionEntry e(m_data->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        if (type == 29)
            e.appendColumn(2, 1);
        // The data window has ten rows, so row 9 is the last and the entry covers the whole sheet.
        e.lastRow = 9;
        (*w)->plot()->dataSelection.entries.append(e);
    }
    // The newest plot takes the front place: a second call leaves the first window open but
    // behind.
    m_shell->front = w->w;
    followTools((*w)->plot());
    return w;
}

void PlotWindowMenuStateTest::sharedEntriesFollowTheSelection_data()
{
    QTest::addColumn<bool>("layout");
    QTest::addColumn<int>("selected");
    // Whether the entries that need at least one selected item are on.
    QTest::addColumn<bool>("withOne");
    // Whether the entries that need two are on. One selected item is not enough to align or group.
    QTest::addColumn<bool>("withTwo");
    QTest::newRow("plot, nothing selected") << false << 0 << false << false;
    QTest::newRow("plot, one item") << false << 1 << true << false;
    QTest::newRow("plot, two items") << false << 2 << true << true;
    QTest::newRow("layout, nothing selected") << true << 0 << false << false;
    QTest::newRow("layout, one item") << true << 1 << true << false;
    QTest::newRow("layout, two items") << true << 2 << true << true;
}

void PlotWindowMenuStateTest::sharedEntriesFollowTheSelection()
{
    QFETCH(bool, layout);
    QFETCH(int, selected);
    QFETCH(bool, withOne);
    QFETCH(bool, withTwo);

    std::unique_ptr<Closing<PlotWindow>> plotWindow;
    std::unique_ptr<Closing<LayoutWindow>> layoutWindow;
    // A layout window is used through its plot window base, so both kinds run the same checks
    // below.
    PlotWindow *w = nullptr;
    if (layout) {
        layoutWindow = std::make_unique<Closing<LayoutWindow>>();
        w = layoutWindow->w;
        m_shell->front = w;
        followTools(w->plot());
    } else {
        plotWindow = frontPlot(2);
        w = plotWindow->w;
    }
    // There are three labels in every row, at x = 40, 100 and 160, and only the first ones are
    // selected. The expected states therefore follow the selection and not the number of items.
    for (int i = 0; i < 3; ++i) {
        const int item = w->pushAddLabel(labelAt(40 + 60 * i, 40), PlotItemList::kRoot, -1, false, false);
        if (i < selected)
            w->plot()->selectItem(item, false);
    }
    // Adding the labels modified the window. The flag is cleared because Save is expected to be
    // off below.
    w->setModifiedFlag(false);
    // Done after the preparation, so that states set while the labels were added do not count.
    resetActions();
    w->adjustMenuState();

    // Repeats one state n times: expect(true, 7) gives "1111111", to compare with seven actions.
    const auto expect = [](bool on, int n) { return QString(n, on ? QLatin1Char('1') : QLatin1Char('0')); };
    // Cut, Clear, Duplicate, Up, Bring To Front, Down, Send To Back,
    // UnGroup, Edit Object...
    QCOMPARE(enabledStates({32, 38, 44, 136, 137, 138, 139, 141, 142}), expect(withOne, 9));
    // The six Align commands and Group.
    QCOMPARE(enabledStates({130, 131, 132, 133, 134, 135, 140}), expect(withTwo, 7));
    QVERIFY(!appAction(45)->isEnabled());   // Clear Data
    // The fallback is the opposite of what is expected, so a button that was not set at all fails
    // the check too.
    for (int b : {6, 9, 17, 18, 19})
        QCOMPARE(m_shell->buttons.value(b, !withOne), withOne);
    QCOMPARE(m_shell->buttons.value(16, !withTwo), withTwo);
    QCOMPARE(m_shell->buttons.value(7), true);
    QCOMPARE(m_shell->buttons.value(8), true);
    QCOMPARE(m_shell->buttons.value(3, true), false);   // Save: not modified
    QCOMPARE(appAction(97)->text(), QStringLiteral("Hide Plot Tools"));

    if (layout) {
        // The data tools are off; the plot's own entries are left alone.
        QCOMPARE(m_tools, (QHash<int, bool>{{6, false}, {9, false}, {8, false}}));
        // All of these still have the off state from the reset, and the -1 below shows that the
        // General entries were not touched either.
        QCOMPARE(enabledStates({79, 84, 91, 93, 190, 191}), QStringLiteral("000000"));
        QCOMPARE(m_shell->generalFitsEnabled, -1);
    } else {
        // Copy OLE Object copies the whole plot: only with nothing selected.
        QCOMPARE(appAction(190)->isEnabled(), selected == 0);
        QVERIFY(!appAction(191)->isEnabled());
    }

    // A modified window with its tools hidden.
    w->setPlotToolVisible(false, false);
    w->setModifiedFlag(true);
    w->adjustMenuState();
    QCOMPARE(m_shell->buttons.value(3), true);
    QCOMPARE(appAction(97)->text(), QStringLiteral("Show Plot Tools"));
}

void PlotWindowMenuStateTest::plotEntriesFollowThePlotType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QString>("fits");      // actions 148-156 in action order
    QTest::addColumn<bool>("generalFits");  // the entries of the General menu
    QTest::addColumn<QString>("entries");   // 79 Template, 91 Error Bars, 92 Add Values, 188 Overlay, 84 Update
    QTest::addColumn<QString>("tools");     // identify, zoom, data selection

    // To read a row, match each character with the ids in the column notes. For "probability",
    // fits "101000000" turns on 148 and 150, entries "11001" turns on 79, 91 and 84, and tools
    // "110" leaves only data selection off.
    QTest::newRow("line") << 1 << true << "111111111" << true << "11001" << "111";
    QTest::newRow("scatter") << 2 << true << "111111111" << true << "11001" << "111";
    QTest::newRow("probability") << 5 << true << "101000000" << false << "11001" << "110";
    QTest::newRow("pie") << 6 << true << "000000000" << false << "10101" << "100";
    QTest::newRow("xy probability") << 13 << true << "101000000" << false << "11001" << "111";
    QTest::newRow("text") << 16 << true << "000000000" << false << "00000" << "000";
    QTest::newRow("function") << 21 << true << "111111111" << true << "01001" << "111";
    QTest::newRow("bubble") << 29 << true << "000000000" << false << "11001" << "111";
    QTest::newRow("box") << 4 << true << "000000000" << false << "10011" << "110";
    // The same plot type as the first row but with an empty selection: just Template stays on, as
    // it works from the front data window.
    QTest::newRow("line without data") << 1 << false << "000000000" << false << "10000" << "000";
}

void PlotWindowMenuStateTest::plotEntriesFollowThePlotType()
{
    QFETCH(int, type);
    QFETCH(bool, withData);
    QFETCH(QString, fits);
    QFETCH(bool, generalFits);
    QFETCH(QString, entries);
    QFETCH(QString, tools);

    auto w = frontPlot(type, withData);
    (*w)->adjustMenuState();

    QCOMPARE(enabledStates(kFitActions), fits);
    QVERIFY(appAction(145)->isEnabled());   // the General submenu itself
    // The record starts at -1, so "off" passes only if the window really set it to off.
    QCOMPARE(m_shell->generalFitsEnabled, generalFits ? 1 : 0);
    QCOMPARE(enabledStates({79, 91, 92, 188, 84}), entries);
    QString toolStates;
    // A tool the plot did not announce counts as on, so a 0 in the expected string needs an
    // explicit announcement.
    for (int tool : {6, 9, 8})
        toolStates += m_tools.value(tool, true) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(toolStates, tools);
    QVERIFY(!appAction(93)->isEnabled());   // no private copies to extract
    QVERIFY(!appAction(158)->isEnabled());  // no fits to export

    // Without a data window Template has nothing to plot from.
    m_shell->frontData = nullptr;
    (*w)->adjustMenuState();
    QVERIFY(!appAction(79)->isEnabled());
}

void PlotWindowMenuStateTest::checkMarksFollowThePlotOptions()
{
    auto w = frontPlot(2);
    PlotSettings &s = (*w)->plot()->settings;
    // Legend and title are stored as hidden flags, so their marks are the reverse of the setting:
    // hideLegend false puts a mark on Display Legend.
    s.hideLegend = false;
    s.hideTitle = true;
    s.showFitEquations = true;
    s.showValues = true;
    s.boxShowsPoints = false;
    (*w)->adjustMenuState();
    // Display Legend, Display Title, Display Equation, Error Bars, Add
    // Values, Overlay Markers.
    QCOMPARE(checkedStates({85, 86, 87, 91, 92, 188}), QStringLiteral("101010"));

    // Every setting is turned round, so each of the six marks is seen both on and off. For the
    // error bars, the first one of the first entry is enough for a mark.
    s.hideLegend = true;
    s.hideTitle = false;
    s.showFitEquations = false;
    s.errorBars[0].firstOn = true;
    s.showValues = false;
    s.boxShowsPoints = true;
    (*w)->adjustMenuState();
    QCOMPARE(checkedStates({85, 86, 87, 91, 92, 188}), QStringLiteral("010101"));
}

void PlotWindowMenuStateTest::fitMarksAndExportAll_data()
{
    QTest::addColumn<QVector<int>>("kinds");   // the fits of column 1
    QTest::addColumn<QString>("checks");       // actions 148-156 in action order
    // Export is on as soon as the column has one fit of kind 0 to 4 or the general fit. The kinds
    // 5 to 9 used here do not turn it on by themselves.
    QTest::addColumn<bool>("exportAll");
    QTest::addColumn<bool>("generalChecked");  // the library entry of slot 3

    QTest::newRow("no fits") << QVector<int>{} << "000000000" << false << false;
    QTest::newRow("weighted, spline, smooth, interpolate")
        << QVector<int>{5, 6, 8, 9} << "000001111" << false << false;
    QTest::newRow("linear") << QVector<int>{0} << "100000000" << true << false;
    QTest::newRow("polynomial to power") << QVector<int>{1, 2, 3, 4} << "011110000" << true << false;
    // The kinds are not numbered in action order. Kind 4 marks position 4, action 152, but kind 6
    // marks position 7, action 155.
    QTest::newRow("spline and power") << QVector<int>{6, 4} << "000010010" << true << false;
    QTest::newRow("kind 7") << QVector<int>{7} << "000000000" << false << false;
    QTest::newRow("general fit of slot 3") << QVector<int>{13} << "000000000" << true << true;
}

void PlotWindowMenuStateTest::fitMarksAndExportAll()
{
    QFETCH(QVector<int>, kinds);
    QFETCH(QString, checks);
    QFETCH(bool, exportAll);
    QFETCH(bool, generalChecked);

    auto w = frontPlot(2);
    GeneralFitTable &library = (*w)->plot()->generalFits;
    library.clear();
    library.appendFit(GeneralFit(), 0);
    // Entry number and slot differ on purpose of the check: this is entry 1 but slot 3, and kind
    // 13 in the rows refers to the slot.
    library.appendFit(GeneralFit(), 3);
    for (int kind : kinds)
        m_data->worksheet()->column(1)->curveFits.append(ColumnCurveFit(kind));
    // The X column's fits are not the plot's.
    m_data->worksheet()->column(0)->curveFits.append(ColumnCurveFit(0));

    (*w)->adjustMenuState();
    QCOMPARE(checkedStates(kFitActions), checks);
    QCOMPARE(appAction(158)->isEnabled(), exportAll);
    // Entry 1 of the library sits in slot 3; entry 0 in slot 0 is unused.
    QCOMPARE(m_shell->generalChecks.value(1), generalChecked);
    // The fallback is true, so the entry has to be set to off explicitly. Leaving it out fails.
    QCOMPARE(m_shell->generalChecks.value(0, true), false);
}

void PlotWindowMenuStateTest::fitKindsComeFromThePlottedColumns()
{
    // Each column gets a fit of a different kind, 1, 0, 2 and 3 in column order, so the kinds
    // found tell which columns were read.
    Worksheet *sheet = m_data->worksheet();
    sheet->column(0)->curveFits.append(ColumnCurveFit(1));
    sheet->column(1)->curveFits.append(ColumnCurveFit(0));
    sheet->column(2)->curveFits.append(ColumnCurveFit(2));
    sheet->column(3)->curveFits.append(ColumnCurveFit(3));
    // Turns the set of kinds into a list in ascending order, which is why the expected lists below
    // are sorted.
    auto kinds = [](const PlotDataSelection &selection, int type) {
        QVector<int> out;
        const PlotFitMenu::Kinds used = PlotFitMenu::kindsInUse(selection, type);
        for (int k = 0; k < PlotFitMenu::KindCount; ++k)
            if (used.test(size_t(k)))
                out << k;
        return out;
    };
    // Columns named in flagged are appended with 1 as their second value, as frontPlot does for
    // the size column of a bubble plot.
    auto entry = [](int window, const QVector<int> &columns, const QVector<int> &flagged = {}) {
        PlotDataSelectionEntry e(window);
        for (int c : columns)
            e.appendColumn(c, flagged.contains(c) ? 1 : 0);
        return e;
    };
    const int id = m_data->windowId();

    struct Row
    {
        const char *name;
        int type;
        QVector<PlotDataSelectionEntry> entries;
        QVector<int> kinds;
    };
    DataWindow closed(4, 10);
    // No column of the registered window has kind 4, so a 4 in the result would mean that this
    // window was read.
    closed.worksheet()->column(1)->curveFits.append(ColumnCurveFit(4));
    const int closedId = closed.windowId();   // never registered: gone

    // In the first row, columns 0, 1 and 2 carry kinds 1, 0 and 2; without the X column {0, 2} is
    // left. In the fourth row, column 9 is beyond the four columns and is read as column 3, which
    // gives kind 3.
    const QVector<Row> rows = {
        {"scatter skips its X column", 2, {entry(id, {0, 1, 2})}, {0, 2}},
        {"box takes every column", 4, {entry(id, {0, 1})}, {0, 1}},
        {"bubble skips its size column", 29, {entry(id, {0, 1, 3}, {3})}, {0}},
        {"a column past the end is the last", 2, {entry(id, {0, 9})}, {3}},
        {"a closed window is skipped", 2, {entry(closedId, {0, 1}), entry(id, {0, 2})}, {2}},
    };
    for (const Row &r : rows) {
        PlotDataSelection selection;
        for (const PlotDataSelectionEntry &e : r.entries)
            selection.entries.append(e);
        QVERIFY2(kinds(selection, r.type) == r.kinds, r.name);
    }

    // At most 99 columns count: a 100th variable's fit is not looked at.
    DataWindow wide(101, 2);
    m_shell->add(WindowKind::Data, wide.windowId(), &wide);
    // The only fit in this window sits in its last column, so the result is either empty or {4}.
    wide.worksheet()->column(100)->curveFits.append(ColumnCurveFit(4));
    PlotDataSelectionEntry first(wide.windowId());
    // Columns 0 to 99 are one X column and 99 variables, which uses up the limit before the second
    // entry is reached.
    for (int c = 0; c < 100; ++c)
        first.appendColumn(c);
    PlotDataSelection selection;
    selection.entries.append(first);
    selection.entries.append(entry(wide.windowId(), {0, 100}));
    QCOMPARE(kinds(selection, 2), QVector<int>{});
    selection.entries[0].columnCount = 99;   // 98 variables: the 99th counts
    QCOMPARE(kinds(selection, 2), QVector<int>{4});
    // The window is a local variable, so the shell has to forget it before it goes out of scope.
    m_shell->remove(WindowKind::Data, wide.windowId());
    wide.setModifiedFlag(false);
    closed.setModifiedFlag(false);
}

void PlotWindowMenuStateTest::undoButtonsStayOffWhileRecordingIsOff()
{
    auto w = frontPlot(2);
    PlotWindow *p = w->w;
    p->pushAddLabel(labelAt(40, 40), PlotItemList::kRoot, -1, false, false);
    p->pushAddLabel(labelAt(90, 40), PlotItemList::kRoot, -1, false, false);
    // Two steps and one undo leave one step on each side, so both buttons have a reason to be on.
    p->undoStack()->undo();
    QVERIFY(p->undoStack()->canUndo() && p->undoStack()->canRedo());
    p->adjustMenuState();
    QCOMPARE(m_shell->buttons.value(13), true);
    QCOMPARE(m_shell->buttons.value(14), true);

    // The stack still has steps both ways. From here on the flag alone decides.
    p->undoRecordingOff = true;
    p->adjustMenuState();
    QCOMPARE(m_shell->buttons.value(13), false);
    QCOMPARE(m_shell->buttons.value(14), false);
    // Nor does the stack's own signal bring them back meanwhile.
    p->undoStack()->undo();
    // Calls the handlers of the stack's signals directly with "available", the case in which they
    // would turn the buttons on.
    p->undoAvailChanged(true);
    p->redoAvailChanged(true);
    QCOMPARE(m_shell->buttons.value(13), false);
    QCOMPARE(m_shell->buttons.value(14), false);
    p->undoRecordingOff = false;
}

void PlotWindowMenuStateTest::windowBehindChangesNothing()
{
    auto behind = frontPlot(2);
    auto front = frontPlot(2);
    // Both plots write to the same tool record, so it is emptied once both windows exist and
    // before the one behind is asked to adjust.
    m_tools.clear();
    resetActions();
    (*behind)->adjustMenuState();
    for (QAction *a : qAsConst(m_actions))
        QVERIFY2(!a->isEnabled() && !a->isChecked() && a->text().isEmpty(), qPrintable(a->objectName()));
    QVERIFY(m_shell->buttons.isEmpty());
    QVERIFY(m_tools.isEmpty());
    QCOMPARE(m_shell->generalFitsEnabled, -1);
    // Its undo history does not reach the front window's buttons.
    (*behind)->pushAddLabel(labelAt(40, 40), PlotItemList::kRoot, -1, false, false);
    QVERIFY(m_shell->buttons.isEmpty());

    (*front)->adjustMenuState();
    // The same call on the front window does write, which shows that the empty records above come
    // from the window's place and not from the setup.
    QVERIFY(!m_shell->buttons.isEmpty());
}

void PlotWindowMenuStateTest::oleCommands()
{
    int prompts = 0;
    bool accept = true;
    PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
        // Every request is counted, whatever its kind, so an unexpected dialog shows up in the
        // count as well.
        ++prompts;
        if (request.kind != PlotDialogKind::ImageExportSettings)
            return false;
        // The answer is changed even when the dialog is then cancelled. The stored settings may
        // take the 50 only if accept is true.
        answer.imageExport.scalePercent += 50;
        return accept;
    });
    m_shell->copySettings.scalePercent = 100;

    // The layout window takes part in neither command.
    {
        Closing<LayoutWindow> layout;
        m_shell->front = layout.w;
        // With the shell reporting an OLE item, the settings command has no other reason to hold
        // back than the kind of window.
        m_shell->oleItem = true;
        layout->doCopyOleObject();
        layout->doOleObjectSettings();
        QCOMPARE(prompts, 0);
        QVERIFY(m_shell->registrations.isEmpty());
        QVERIFY(m_shell->itemSettings.isEmpty());
        QVERIFY(!layout->modified);
        m_shell->oleItem = false;
    }

    auto w = frontPlot(2);
    PlotWindow *p = w->w;
    p->setWindowName(QStringLiteral("Calibration"));
    p->setModifiedFlag(false);

    // Cancelled: nothing stored, nothing registered.
    accept = false;
    p->doCopyOleObject();
    QCOMPARE(prompts, 1);
    QVERIFY(m_shell->registrations.isEmpty());
    // The cancelled dialog had already raised its answer to 150, so the stored 100 shows that the
    // answer was thrown away.
    QCOMPARE(m_shell->copySettings.scalePercent, 100);

    // An unsaved plot goes by its name, unlinked; the settings are kept for
    // the next copy.
    accept = true;
    p->doCopyOleObject();
    QCOMPARE(m_shell->registrations.size(), 1);
    QCOMPARE(m_shell->registrations.last().id, int(p->plotWindowId));
    QCOMPARE(m_shell->registrations.last().name, QStringLiteral("Calibration"));
    QCOMPARE(m_shell->registrations.last().linked, false);
    // The stored 100 plus the 50 added by the dialog. The registration and the kept settings both
    // get the new value.
    QCOMPARE(m_shell->registrations.last().scalePercent, 150);
    QCOMPARE(m_shell->copySettings.scalePercent, 150);

    // A plot saved in the current format is linked to its file, unless its
    // item is embedded in another document.
    p->setFileName(QStringLiteral("/tmp/runs/Calibration.ypc"));
    // A file name alone is not enough for a link: this flag has to be set too, as the last of
    // these copies shows.
    p->canSaveInPlace = true;
    p->doCopyOleObject();
    // The name is registered in the form of the platform, which on Windows means backslashes.
    QCOMPARE(m_shell->registrations.last().name, QDir::toNativeSeparators(QStringLiteral("/tmp/runs/Calibration.ypc")));
    QCOMPARE(m_shell->registrations.last().linked, true);
    m_shell->embedded = true;
    p->doCopyOleObject();
    // The file name is still set, but an embedded item goes by the plot's name again.
    QCOMPARE(m_shell->registrations.last().name, p->name);
    QCOMPARE(m_shell->registrations.last().linked, false);
    m_shell->embedded = false;
    // A file of an older format is not linked.
    p->canSaveInPlace = false;
    p->doCopyOleObject();
    QCOMPARE(m_shell->registrations.last().linked, false);

    // OLE Options needs a window that serves an item.
    const int before = prompts;
    p->doOleObjectSettings();
    QCOMPARE(prompts, before);
    QVERIFY(m_shell->itemSettings.isEmpty());
    m_shell->oleItem = true;
    p->setModifiedFlag(false);
    // Read from the plot, so the check does not depend on what the default scale is.
    const int itemPercent = p->oleSettings.scalePercent;
    p->doOleObjectSettings();
    QCOMPARE(p->oleSettings.scalePercent, itemPercent + 50);
    QCOMPARE(m_shell->itemSettings, (QVector<QPair<int, int>>{{int(p->plotWindowId), itemPercent + 50}}));
    QVERIFY(p->modified);
    accept = false;
    p->setModifiedFlag(false);
    p->doOleObjectSettings();
    // A second accepted dialog would have made it 100 more than at the start. Cancelled, it stays
    // at the first 50, with no second record and no modified mark.
    QCOMPARE(p->oleSettings.scalePercent, itemPercent + 50);
    QCOMPARE(m_shell->itemSettings.size(), 1);
    QVERIFY(!p->modified);
    m_shell->oleItem = false;
}

void PlotWindowMenuStateTest::editColors()
{
    auto w = frontPlot(2);
    PlotWindow *p = w->w;
    const QVector<QColor> original = p->plot()->colorPalette;
    QCOMPARE(original.size(), 72);
    QVector<QColor> edited = original;
    // One colour inside the palette and, at index 71, the last one, so the whole length has to be
    // taken over.
    edited[9] = QColor(12, 34, 56);
    edited[71] = QColor(200, 100, 0);

    struct Row
    {
        const char *name;
        bool accept;
        QVector<QColor> answer;
        // Whether the plot, the modified flag, the style flag and the shell's palette are all
        // expected to take the answer. They change together or not at all.
        bool takes;
    };
    // Accepting is not enough: the palette must also differ from the old one and have exactly 72
    // colours. The third row falls short by one with 71.
    const QVector<Row> rows = {
        {"cancelled", false, edited, false},
        {"unchanged", true, original, false},
        {"not 72 colours", true, edited.mid(0, 71), false},
        {"72 new colours", true, edited, true},
    };
    for (const Row &r : rows) {
        // Starts every row from the same palette and cleared flags, as a row that is taken changes
        // all of them.
        p->plot()->colorPalette = original;
        p->setModifiedFlag(false);
        m_shell->palettes.clear();
        m_shell->styleModified = false;
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            // Refuses if the dialog was not opened with the plot's present palette, and then the
            // row that expects new colours fails.
            if (request.kind != PlotDialogKind::ColorPalette || answer.palette != original)
                return false;
            answer.palette = r.answer;
            return r.accept;
        });
        p->doEditColorPalette();
        QVERIFY2(p->plot()->colorPalette == (r.takes ? edited : original), r.name);
        QVERIFY2(p->modified == r.takes, r.name);
        QVERIFY2(m_shell->styleModified == r.takes, r.name);
        // Taken colours reach the shell exactly once. In the other rows nothing is sent.
        QVERIFY2(m_shell->palettes == (r.takes ? QVector<QVector<QColor>>{edited} : QVector<QVector<QColor>>{}),
                 r.name);
    }
}

void PlotWindowMenuStateTest::editArrowHeads()
{
    auto w = frontPlot(2);
    PlotWindow *p = w->w;
    // The dialog is expected to open on the style chosen for the arrow tool, and this same style
    // is the one edited below.
    p->setArrowToolStyle(4);
    const QVector<ArrowHeadSpec> original = p->plot()->settings.arrowHeads;
    QCOMPARE(original.size(), ArrowHeadSpec::TableSize);
    QVector<ArrowHeadSpec> edited = original;
    edited[4].length = 60;

    // The pass without a change has to run first. The prompt compares with the original table,
    // which the second pass replaces in the plot.
    for (const bool change : {false, true}) {
        p->setModifiedFlag(false);
        // Keeps -1 if the prompt is not reached or refuses, and the check for style 4 then fails.
        int startStyle = -1;
        PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
            if (request.kind != PlotDialogKind::ArrowHeads || answer.arrowHeads != original)
                return false;
            startStyle = answer.arrowStyle;
            if (change)
                answer.arrowHeads = edited;
            return true;
        });
        p->doEditArrowHeads();
        QCOMPARE(startStyle, 4);
        QCOMPARE(p->plot()->settings.arrowHeads == edited, change);
        // Accepting the dialog with the table as it was does not mark the plot as modified.
        QCOMPARE(p->modified, change);
    }
}

void PlotWindowMenuStateTest::extractData()
{
    auto w = frontPlot(2);
    Plot *plot = (*w)->plot();
    DataWindow *copies[] = {new DataWindow(2, 5), new DataWindow(2, 5)};
    for (DataWindow *c : copies) {
        c->setPlotDataCopy(true);
        // Cleared here, so that the modified flag seen after the command comes from the
        // extraction.
        c->setModifiedFlag(false);
        plot->addOwnDataWindow(c);
    }
    (*w)->adjustMenuState();
    QVERIFY(appAction(93)->isEnabled());

    (*w)->doExtractData();
    for (DataWindow *c : copies) {
        QVERIFY(!c->isPlotDataCopy());
        QVERIFY(c->modified);
        QVERIFY(m_shell->raised.contains(c));
    }
    QVERIFY(!plot->hasOwnDataWindows());
    QVERIFY(plot->privateDataWindows.isEmpty());
    // Nothing called adjustMenuState after the command, so the command itself has turned the entry
    // off.
    QVERIFY(!appAction(93)->isEnabled());
    // The plot has let go of the windows, so the test deletes them.
    for (DataWindow *c : copies) {
        c->setModifiedFlag(false);
        delete c;
    }

    // The extract button of a plot without data only beeps.
    int beeps = 0;
    setAppBeepHook([&] { ++beeps; });
    auto empty = frontPlot(2, false);
    m_shell->raised.clear();
    // Emitting the signal of the bar stands for a click on its button.
    emit (*empty)->extractBar()->extractDataClicked();
    QCOMPARE(beeps, 1);
    QVERIFY(m_shell->raised.isEmpty());
    // With data it shows the source window.
    emit (*w)->extractBar()->extractDataClicked();
    QCOMPARE(beeps, 1);
    // The record was emptied before the clicks, so this is the one window raised by the click with
    // data.
    QCOMPARE(m_shell->raised, QVector<WindowBase *>{m_data.get()});
}

void PlotWindowMenuStateTest::galleryShortcutFollowsThePlotType()
{
    auto w = frontPlot(13);
    (*w)->updateGalleryShortcut();
    QCOMPARE(m_shell->galleryTypes, QVector<int>{13});
    Closing<LayoutWindow> layout;   // a plot of no type
    layout->updateGalleryShortcut();
    // Still the single entry from the plot window: the layout window sent nothing to the gallery.
    QCOMPARE(m_shell->galleryTypes, QVector<int>{13});
}

// Coming to the front checks the plot's data selection: rows into their
// window, columns within it; the entry of a window that is gone (a
// Shift-close left the plot alone) stays, without a beep.
void PlotWindowMenuStateTest::dataSelectionIsCheckedFirst()
{
    int beeps = 0;
    setAppBeepHook([&] { ++beeps; });
    auto w = frontPlot(2);
    PlotDataSelection &s = (*w)->plot()->dataSelection;
    // An id under which nothing is registered, so looking it up finds no window.
    const qint32 gone = m_data->windowId() + 1000;
    PlotDataSelectionEntry e(gone);
    e.appendColumn(0);
    e.appendColumn(1);
    QVERIFY(s.entries.append(e));
    // Far beyond the ten rows of the window. The check brings it down to 9, the last row.
    s.entries[0].lastRow = 900;
    (*w)->adjustMenuState();
    QCOMPARE(s.count(), 2);
    QCOMPARE(s.entries[0].lastRow, 9);
    QCOMPARE(s.entriesNaming(gone), 1);
    QCOMPARE(beeps, 0);

    // A column beyond a live window empties the selection, with a beep.
    s.entries[0].columns[1] = 7;
    (*w)->adjustMenuState();
    QCOMPARE(s.count(), 0);
    QCOMPARE(beeps, 1);
    // The beep is the only sign to the user. No message appears.
    QVERIFY(RecordingPromptService::installed()->numbers().isEmpty());
}

void PlotWindowMenuStateTest::optionCommandsUpdateTheMenus()
{
    // Display Legend, Title and Equation are undoable steps.
    auto w = frontPlot(6);
    PlotWindow *p = w->w;
    PlotSettings &s = p->plot()->settings;
    const int steps = p->undoStack()->count();
    p->doSetDisplayLegend(false);
    p->doSetDisplayTitle(false);
    p->doSetDisplayEqn(false);
    QVERIFY(s.hideLegend && s.hideTitle && !s.showFitEquations);
    QCOMPARE(p->undoStack()->count(), steps + 3);
    // One undo for each command. Afterwards each option has the value opposite to the one just
    // set.
    for (int i = 0; i < 3; ++i)
        p->undoStack()->undo();
    QVERIFY(!s.hideLegend && !s.hideTitle && s.showFitEquations);

    // Add Values and Overlay Markers show at once in the menu.
    resetActions();
    // Everything was reset just before, so the mark can only come from the command bringing the
    // menu up to date.
    p->doSetAddValues(true);
    QVERIFY(s.showValues);
    QVERIFY(appAction(92)->isChecked());
    resetActions();
    p->doSetAddValues(false);
    // Enabled but not checked tells a refreshed entry from one still in its reset state, which
    // would be off in both.
    QVERIFY(appAction(92)->isEnabled() && !appAction(92)->isChecked());

    // A box plot is needed here: of the plot types in the table above, only this one has Overlay
    // enabled.
    auto box = frontPlot(4);
    resetActions();
    (*box)->doSetOverlayMarkers(true);
    QVERIFY((*box)->plot()->settings.boxShowsPoints);
    QVERIFY(appAction(188)->isEnabled() && appAction(188)->isChecked());
}

// As the Q_OBJECT class is declared in this source file, its moc output is included after it.
ZP_CORE_TEST_MAIN(PlotWindowMenuStateTest)
#include "tst_PlotWindowMenuState.moc"
