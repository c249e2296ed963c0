/*
 * Drives the plot tool palette against a live plot and checks both directions of their traffic.
 * Towards the palette, a test changes the plot's settings or selection, emits selectionChanged,
 * and compares which tools show and with what values. Towards the plot, it emits a tool's signal,
 * calls a palette slot or presses a tool to run its menu, then compares the plot's settings and
 * the number of rebuildThePlot signals. Rig holds the plot, palette and signal spies for one test,
 * and AxisMenuRun reads a menu while it is open. The Alt state and the lent default settings are
 * shared between tests, so init and cleanup reset them.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/FormatNameLists.h"
#include "core/PlotTypeCodes.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/PlotDataObject.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotTools.h"
#include "plotwindow/pickers/PlotColorTool.h"
#include "plotwindow/pickers/PlotInteriorTool.h"
#include "plotwindow/pickers/PlotLineStyleTool.h"
#include "plotwindow/pickers/PlotPatternTool.h"
#include "plotwindow/pickers/PlotVarMarkerFillTool.h"
#include "plotwindow/tools/PlotAxisOptionsTool.h"
#include "plotwindow/tools/PlotAxisSwapTool.h"
#include "plotwindow/tools/PlotToolGroup.h"
#include "plotwindow/tools/PlotToolWidget.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/ImagePixels.h"
#include "support/StylePopupRecorder.h"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

// Kept at file scope because the plot takes a plain function as its Alt query, and altQuery has no
// other way to reach the state. init sets it back to false, so a test may leave it true.
bool s_altHeld = false;
bool altQuery()
{
    return s_altHeld;
}

// A plot of the type with its main group and plot data item, and its
// palette on screen; the plot's rebuilds and selection signals recorded.
struct Rig
{
    // The group goes in first because the data item needs it as its parent. Whatever adding the
    // items and showing the palette emitted is dropped from rebuilds at the end, so a test starts
    // counting at 0. The selections spy is not cleared here; a test that counts those signals
    // clears it itself.
    explicit Rig(int type)
        : plot(PlotSettings(type), GeneralFitTable(), type, nullptr)
    {
        main = plot.items.addGroupItem(kRoot, -1, GroupObject::MainGroup, -1);
        data = plot.items.addObjectItem(PlotObject(new PlotDataObject), main, -1, -1, false);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        rebuilds.clear();
    }
    // Goes from the item number through order to itemIndex and from there to the object's holder.
    // The cast is unchecked and relies on data being the item the constructor made with a
    // PlotDataObject.
    PlotDataObject &dataObject()
    {
        return *static_cast<PlotDataObject *>(plot.items.objects.at(plot.items.order.at(data).itemIndex).object());
    }
    // Takes page coordinates and converts them to the plot's own before the box is made. The box
    // hangs under the root, beside the main group, and the result is the item number that select()
    // and order expect.
    int addBox(const QRectF &pageRect, const ObjectAttributes &a)
    {
        return plot.items.addObjectItem(PlotObject(new BoxObject(plot.mapPageToPlotRect(pageRect), a)), kRoot, -1, -1,
                                        false);
    }
    // Replaces the whole selection; an empty list leaves nothing selected.
    void select(const QVector<int> &itemsToSelect)
    {
        plot.deselectAllItems(kRoot, false);
        for (int item : itemsToSelect)
            plot.selectItem(item, false);
        // Emitted by hand after the last item is in, so that the palette reloads from the finished
        // selection.
        emit plot.selectionChanged();
    }
    // The data area (element -1: the whole of it), an axis part (0 X, 1 Y,
    // 2 Y2, 3 X2) or a pie segment.
    void selectPart(int element)
    {
        plot.deselectAllItems(kRoot, false);
        plot.selectItem(data, false);
        // The part flag is what tells the whole area from part 0, as both store element 0. With -1
        // the flag is off and max(-1, 0) gives 0; with 0, the X axis, the flag is on and the
        // element is 0 too.
        plot.items.order[data].setPartSelected(element >= 0);
        dataObject().selectedElement = qint16(std::max(element, 0));
        emit plot.selectionChanged();
    }
    // Which of the palette's tools show, in the layout order after the group.
    QString shown() const
    {
        // The order here fixes the meaning of the digits in the pattern constants, so a tool added
        // or moved means changing them as well. isVisible() is true only while the ancestors are
        // visible too, which is why the constructor shows the palette before anything is compared.
        const QWidget *tools[] = {palette.drawingColorTool(), palette.patternTool(), palette.lineTool(),
                                  palette.plotColorTool(), palette.interiorTool(), palette.axisColorTool(),
                                  palette.axisSwapTool(), palette.axisOptionsTool(), palette.variableColorTool(),
                                  palette.variableMarkerTool(), palette.variableLineTool()};
        QString s;
        for (const QWidget *w : tools)
            s += w->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // The declaration order matters: the palette takes the plot's address and the spies connect to
    // the plot, so the plot has to be built before them. Destruction runs the other way, and the
    // plot outlives the palette and both spies.
    FakeAppShell shell;
    Plot plot;
    PlotToolWidget palette{&plot};
    int main = -1;
    int data = -1;
    QSignalSpy rebuilds{&plot, &Plot::rebuildThePlot};
    QSignalSpy selections{&plot, &Plot::selectionChanged};
};

// Shown-tool patterns of Rig::shown.
const QString kDrawing = QStringLiteral("11100000000");
// Digits 3 and 4, counted from 0: the plot colour and interior tools.
const QString kDataArea = QStringLiteral("00011000000");
// Digits 5 to 7: the axis colour, swap and options tools.
const QString kAxis = QStringLiteral("00000111000");
// Digits 8 to 10: the variable colour, marker and line tools.
const QString kVariable = QStringLiteral("00000000111");

// The arguments come in the order in which values() and drawingToolValues() list them, so
// attributes(2, 3, 1, 4, 1, 1) compares equal to a tool reading of {2, 3, 1, 4, 1, 1}.
ObjectAttributes attributes(int fore, int back, int pen, int fill, int style, int width)
{
    ObjectAttributes a;
    a.foreColor = qint16(fore);
    a.backColor = qint16(back);
    a.penPattern = qint16(pen);
    a.fillPattern = qint16(fill);
    a.lineStyle = qint16(style);
    a.lineWidth = qint16(width);
    return a;
}

// Reads the three drawing tools in the field order of values(), so that one comparison covers all
// six attributes and a failure names the index that differs.
QVector<int> drawingToolValues(const PlotToolWidget &p)
{
    return {p.drawingColorTool()->color1(), p.drawingColorTool()->color2(), p.patternTool()->penPattern(),
            p.patternTool()->fillPattern(), p.lineTool()->lineStyle(), p.lineTool()->lineWidth()};
}

QVector<int> values(const ObjectAttributes &a)
{
    return {a.foreColor, a.backColor, a.penPattern, a.fillPattern, a.lineStyle, a.lineWidth};
}

// Looks at the menu's own entries, not into submenus, and returns the first exact match. A null
// result is a normal answer: AxisMenuRun uses it to find out that an axis has no link submenu.
QAction *findAction(const QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The entry of a submenu (or of the menu itself with an empty submenu
// text), chosen with the mouse on the submenu shown on its own.
void chooseIn(QMenu &menu, const QString &submenu, const QString &entry)
{
    QMenu *target = &menu;
    if (!submenu.isEmpty()) {
        QAction *a = findAction(menu, submenu);
        // A missing submenu fails with its text as the message and leaves before the null action
        // is used.
        QVERIFY2(a && a->menu(), qPrintable(submenu));
        target = a->menu();
        // The submenu is opened where it would unfold, at the top right corner of its entry, and
        // must be exposed before the mouse choice, which needs entries laid out on screen.
        target->popup(menu.mapToGlobal(menu.actionGeometry(a).topRight()));
        QVERIFY(QTest::qWaitForWindowExposed(target));
    }
    StylePopupRecorder::chooseEntry(*target, entry);
}

// The menu's items that are disabled, with the submenus' items among them
// as "submenu/item".
QStringList disabledItems(const QMenu &menu)
{
    // A disabled submenu still has its entries examined, so one submenu can give its own name and
    // some "submenu/item" names as well. The search goes one level down and keeps the menu's
    // order.
    QStringList out;
    for (QAction *a : menu.actions()) {
        if (!a->isEnabled())
            out << a->text();
        if (a->menu())
            for (QAction *s : a->menu()->actions())
                if (!s->isEnabled())
                    out << a->text() + QLatin1Char('/') + s->text();
    }
    return out;
}

// Covers one level and keeps the menu's order; for a submenu's checks the caller passes the
// submenu itself.
QStringList checkedItems(const QMenu &menu)
{
    QStringList out;
    for (QAction *a : menu.actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

// Sends the press alone, without a release. The tool runs its menu while it handles the press, so
// the choice has been made and its effects can be compared once this returns.
void pressTool(QWidget *tool, const QPoint &at)
{
    StylePopupRecorder::send(tool, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

// The options tool's menu for an axis of the plot, read (and a choice made)
// while it runs.
struct AxisMenuRun
{
    StylePopupRecorder recorder;
    // The lists below hold the menu as it stood before the choice, because the callback fills them
    // first and calls choice last. A test can therefore compare the old check marks and the new
    // settings after a single run.
    QStringList disabled;
    QStringList topLevel;
    QStringList formatEntries;
    QStringList formatChecked;
    QStringList linkChecked;

    // The whole run happens inside the constructor: it installs the callback, presses the tool,
    // and returns when the menu has closed. Without a choice the menu is only read. The callback
    // holds this, so the object has to stay where it was built while a menu may still call it.
    AxisMenuRun(PlotAxisOptionsTool &tool, std::function<void(QMenu &)> choice = {})
    {
        recorder.choose = [this, choice](QMenu &menu, StylePopupWidget *) {
            disabled = disabledItems(menu);
            for (QAction *a : menu.actions())
                topLevel << a->text();
            if (QAction *f = findAction(menu, appMenuText(284))) {
                for (QAction *e : f->menu()->actions())
                    formatEntries << e->text();
                formatChecked = checkedItems(*f->menu());
            }
            // The link submenu is there only for an axis that is linked to another; for the others
            // linkChecked stays empty.
            if (QAction *l = findAction(menu, appMenuText(285)))
                linkChecked = checkedItems(*l->menu());
            // Has to come last: a choice changes settings and closes the menu, and the lists above
            // must show the state before that.
            if (choice)
                choice(menu);
        };
        // The point lies inside the 51 by 25 rectangle in which the tool answers a press;
        // swapToolHitRectangle tests its limits.
        pressTool(&tool, QPoint(20, 12));
    }
};

// Uses the numbering of the options tool's axis(): 0 X, 1 Y, 2 Y2, and any other number X2. The
// result refers into the plot's settings, so writing through it changes the plot without a signal;
// the palette shows the change after the next selectionChanged.
Axis &axisOf(Plot &plot, int id)
{
    AxisOptions &a = plot.settings.axes;
    return id == 0 ? a.xAxis : id == 1 ? a.yAxis : id == 2 ? a.y2Axis : a.x2Axis;
}

} // namespace

// A slot with a _data partner runs once for each row, and init and cleanup run around each of
// those rows, so no row sees the defaults or the Alt state another left behind.
class PlotToolPaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariants and needs the type registered for that;
        // scaleSetsTheTickModes reads the flags back out of a recorded rebuild.
        qRegisterMetaType<PlotRebuildFlags>();
        // Replaces the real keyboard state, so that a key held during the run cannot change which
        // tools show.
        Plot::setAltKeyQuery(altQuery);
    }
    void init()
    {
        s_altHeld = false;
        RecordingPromptService::installed()->clear();
        // Reset before it is lent, so that the record begins with default settings. Changes that
        // the plot remembers for new plots land in this member, where the tests read them through
        // AppRecord.
        m_defaults = PlotSettings();
        AppRecord<PlotSettings>::lend(&m_defaults);
    }
    void cleanup()
    {
        // The prompt of customLinkTwice captures that test's local variables by reference.
        // Dropping it here, which happens after a failed test as well, keeps a later dialog
        // request from reaching variables that are gone.
        PlotDialogPrompt::setPrompt({});
        AppRecord<PlotSettings>::lend(nullptr);
    }
    void cleanupTestCase() { Plot::setAltKeyQuery(nullptr); }

    void construction();
    void connectionsReachThePlotOnce_data();
    void connectionsReachThePlotOnce();
    void updateToolValues_data();
    void updateToolValues();
    void oneUnusualItemKeepsTheDrawingTools();
    void axisToolsFollowTheSelectedAxis();
    void interiorSwitches();
    void frameOnlyOnPiePlots();
    void axisSwitchesAndColours();
    void variableSlots_data();
    void variableSlots();
    void painting();

    void axisMenus_data();
    void axisMenus();
    void scaleSetsTheTickModes();
    void autoScaleCannotBeSwitchedOff();
    void tickMenu();
    void customLinkTwice();
    void dateAndTimeFormats();
    void numberFormats();
    void swapToolHitRectangle();

private:
    // The settings for new plots, as the plots remember them.
    PlotSettings m_defaults;
};

void PlotToolPaletteTest::construction()
{
    Rig r(PlotType::Line);
    PlotToolWidget &p = r.palette;
    // Layout order: the group, then the tools in the table's order, then the
    // stretch.
    auto *box = qobject_cast<QBoxLayout *>(p.layout());
    QVERIFY(box);
    QCOMPARE(box->spacing(), 0);
    QCOMPARE(box->contentsMargins(), QMargins());
    const QWidget *order[] = {p.toolGroup(), p.drawingColorTool(), p.patternTool(), p.lineTool(), p.plotColorTool(),
                              p.interiorTool(), p.axisColorTool(), p.axisSwapTool(), p.axisOptionsTool(),
                              p.variableColorTool(), p.variableMarkerTool(), p.variableLineTool()};
    // The comparison goes by layout index: 0 to 11 are the group and the eleven tools, which
    // leaves index 12 for the stretch that keeps them at the top.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(box->itemAt(i)->widget(), order[i]);
    QVERIFY(box->itemAt(12)->spacerItem());
    QCOMPARE(p.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    QCOMPARE(r.shown(), kDrawing);
    QVERIFY(p.toolGroup()->isVisible());
    // With nothing selected the drawing tools show the plot's own drawing attributes, the ones for
    // the next drawn object.
    QCOMPARE(drawingToolValues(p), values(r.plot.drawingAttributes));
    // Menu text numbers of the two titles of each colour tool. The drawing and plot colour tools
    // share 258 as their second title.
    const QVector<QPair<PlotColorTool *, QPair<int, int>>> titles{
        {p.drawingColorTool(), {257, 258}}, {p.plotColorTool(), {269, 258}},
        {p.axisColorTool(), {266, 268}}, {p.variableColorTool(), {271, 272}}};
    for (const auto &t : titles) {
        QCOMPARE(t.first->title1(), appMenuText(t.second.first));
        QCOMPARE(t.first->title2(), appMenuText(t.second.second));
        QVERIFY(t.first->show1() && t.first->show2());
        // Compares addresses, not contents: the tool has to refer to the plot's own palette, so
        // that a later change of the colours reaches it.
        QCOMPARE(&t.first->colors(), &r.plot.colorPalette);
    }
    // The drawing colour tool is left out because it already shows the drawing attributes; these
    // three have had no selection to load from and stand at -1, no colour.
    for (PlotColorTool *t : {p.plotColorTool(), p.axisColorTool(), p.variableColorTool()}) {
        QCOMPARE(t->color1(), -1);
        QCOMPARE(t->color2(), -1);
    }
    QCOMPARE(p.patternTool()->penTitle(), appMenuText(259));
    QCOMPARE(p.patternTool()->fillTitle(), appMenuText(260));
    QVERIFY(p.interiorTool()->noInterior() && p.interiorTool()->noBackground() && p.interiorTool()->noFrame());
    QVERIFY(p.interiorTool()->frameOffered());
    QVERIFY(!p.axisSwapTool()->axesSwapped() && !p.axisSwapTool()->noAxis());
    QCOMPARE(p.axisOptionsTool()->axis(), 0);
    // Of the two line tools, only the one for variables uses plain widths.
    QVERIFY(p.variableLineTool()->plainWidths());
    QVERIFY(!p.lineTool()->plainWidths());
    QCOMPARE(p.variableLineTool()->lineStyle(), -1);
    QCOMPARE(p.variableLineTool()->lineWidth(), -1);
    // No axis is selected, although the options tool's own axis starts at 0, the X axis. The two
    // values are separate and must not be taken for each other.
    QCOMPARE(p.selectedAxis(), -1);
    // Last, tool 0 was made current, and the plot heard it.
    QCOMPARE(p.toolGroup()->currentTool(), 0);
    QCOMPARE(r.plot.currentTool, 0);
}

// Every tool signal of the palette, emitted once, reaches the plot once:
// each plot-wide change rebuilds exactly once.
void PlotToolPaletteTest::connectionsReachThePlotOnce_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("part");   // what is selected first: -2 nothing, else Rig::selectPart
    QTest::addColumn<int>("signal");
    // connectionsReachThePlotOnce switches on these values as bare numbers, 0 for Interior up to 9
    // for VarLine. A new entry belongs at the end, or the cases there have to be renumbered.
    enum { Interior, Background, NoInterior, NoBackground, NoFrame, AxisColor, GridColor, Swap, NoAxis, VarLine };
    QTest::newRow("interior colour") << PlotType::Line << -1 << int(Interior);
    QTest::newRow("background colour") << PlotType::Line << -1 << int(Background);
    QTest::newRow("no interior") << PlotType::Line << -1 << int(NoInterior);
    QTest::newRow("no background") << PlotType::Line << -1 << int(NoBackground);
    // Needs a pie plot: on other types the frame switch changes nothing, and the count would stay
    // 0.
    QTest::newRow("no frame") << PlotType::Pie << -1 << int(NoFrame);
    QTest::newRow("axis colour") << PlotType::Line << 1 << int(AxisColor);
    QTest::newRow("grid colour") << PlotType::Line << 1 << int(GridColor);
    QTest::newRow("swap") << PlotType::Line << 1 << int(Swap);
    QTest::newRow("no axis") << PlotType::Line << 1 << int(NoAxis);
    // On a pie plot part 2 is a segment, so the variable tools apply and not those of an axis.
    QTest::newRow("variable line colour") << PlotType::Pie << 2 << int(VarLine);
}

void PlotToolPaletteTest::connectionsReachThePlotOnce()
{
    QFETCH(int, plotType);
    QFETCH(int, part);
    QFETCH(int, signal);
    Rig r(plotType);
    r.selectPart(part);
    // Cleared after the selection, so that the count covers the tool's signal alone.
    r.rebuilds.clear();
    PlotToolWidget &p = r.palette;
    // The signals are emitted from the tools, not the slots called, because the connections are
    // under test: a missing one gives 0 rebuilds and a doubled one gives 2. The axis and grid
    // colours have to differ from the current ones, since repeating a colour makes no rebuild.
    switch (signal) {
    case 0: emit p.plotColorTool()->color1Changed(20); break;
    case 1: emit p.plotColorTool()->color2Changed(21); break;
    case 2: emit p.interiorTool()->showInteriorChanged(true); break;
    case 3: emit p.interiorTool()->showBackgroundChanged(true); break;
    case 4: emit p.interiorTool()->showFrameChanged(true); break;
    case 5: emit p.axisColorTool()->color1Changed(22); break;
    case 6: emit p.axisColorTool()->color2Changed(23); break;
    case 7: emit p.axisSwapTool()->swapXYChanged(true); break;
    case 8: emit p.axisSwapTool()->noAxisChanged(true); break;
    case 9: emit p.variableColorTool()->color1Changed(24); break;
    }
    QCOMPARE(r.rebuilds.count(), 1);
}

void PlotToolPaletteTest::updateToolValues_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("selection");   // 0 nothing, 1 two boxes, 2 one box, 3 data area
    QTest::addColumn<QString>("shown");
    // Compared for the data area rows alone; the other rows return before the interior tool is
    // looked at.
    QTest::addColumn<bool>("frameOffered");
    QTest::newRow("nothing") << PlotType::Line << 0 << kDrawing << true;
    // With two boxes selected there is no single set of attributes to show, so the tools are
    // expected to fall back to the plot's drawing attributes, as with no selection.
    QTest::newRow("two boxes") << PlotType::Line << 1 << kDrawing << true;
    QTest::newRow("one box") << PlotType::Line << 2 << kDrawing << true;
    QTest::newRow("line data area") << PlotType::Line << 3 << kDataArea << false;
    QTest::newRow("pie data area") << PlotType::Pie << 3 << kDataArea << true;
}

void PlotToolPaletteTest::updateToolValues()
{
    QFETCH(int, plotType);
    QFETCH(int, selection);
    QFETCH(QString, shown);
    QFETCH(bool, frameOffered);
    Rig r(plotType);
    // The defaults and the two boxes differ in all six fields, so a value taken from the wrong
    // source shows up in whichever field it is.
    const ObjectAttributes defaults = attributes(12, 5, 3, 9, 2, 4);
    r.plot.drawingAttributes = defaults;
    const ObjectAttributes red = attributes(2, 3, 1, 4, 1, 1);
    const int a = r.addBox(QRectF(10, 10, 30, 30), red);
    const int b = r.addBox(QRectF(60, 10, 30, 30), attributes(6, 7, 2, 5, 3, 2));
    r.plot.settings.generalOptions.interiorColor = 14;
    // -1 stands for no background, while 14 is a real interior colour, so the two switches of the
    // interior tool must come out differently.
    r.plot.settings.generalOptions.backgroundColor = -1;
    // The palette was showing something else before.
    r.selectPart(1);
    switch (selection) {
    case 0: r.select({}); break;
    case 1: r.select({a, b}); break;
    case 2: r.select({a}); break;
    case 3: r.selectPart(-1); break;
    }
    QCOMPARE(r.shown(), shown);
    // An axis was selected just before; its number has to be gone, or an axis change would still
    // go to Y.
    QCOMPARE(r.palette.selectedAxis(), -1);
    if (selection < 3) {
        // One box shows its own attributes; no box or two boxes show the defaults.
        QCOMPARE(drawingToolValues(r.palette), values(selection == 2 ? red : defaults));
        return;
    }
    PlotToolWidget &p = r.palette;
    QCOMPARE(p.plotColorTool()->color1(), 14);
    QCOMPARE(p.plotColorTool()->color2(), -1);
    QVERIFY(!p.interiorTool()->noInterior());
    QVERIFY(p.interiorTool()->noBackground());
    QCOMPARE(p.interiorTool()->frameOffered(), frameOffered);
    // The switch says "no frame" and the setting says "draw the frame", so one is the negation of
    // the other.
    QCOMPARE(p.interiorTool()->noFrame(), !r.plot.settings.generalOptions.drawPieFrame);
}

void PlotToolPaletteTest::oneUnusualItemKeepsTheDrawingTools()
{
    // One selected entry whose holder is empty is neither ordinary nor any
    // context: the drawing tools stay as they were, shown or hidden.
    Rig r(PlotType::Line);
    const int box = r.addBox(QRectF(10, 10, 30, 30), attributes(2, 3, 1, 4, 1, 1));
    r.select({box});
    // Taken while the box is still whole, so this holds the box's attributes, not the plot's
    // defaults.
    const QVector<int> before = drawingToolValues(r.palette);
    // Empties the holder but keeps the entry in order, so the item stays selected with no object
    // behind it.
    r.plot.items.objects[r.plot.items.order.at(box).itemIndex] = PlotObject();
    // Differs from the box in all six fields: had the palette fallen back to the defaults, the
    // comparison with before would fail.
    r.plot.drawingAttributes = attributes(30, 31, 5, 6, 4, 3);
    emit r.plot.selectionChanged();
    QCOMPARE(r.plot.selectionToolContext(), 1);
    QCOMPARE(r.shown(), kDrawing);
    QCOMPARE(drawingToolValues(r.palette), before);

    // The same entry again, but coming from the data area, where the drawing tools are hidden. The
    // data area tools go, nothing replaces them, and so no tool at all is shown.
    r.selectPart(-1);
    r.plot.deselectAllItems(kRoot, false);
    r.plot.selectItem(box, false);
    emit r.plot.selectionChanged();
    QCOMPARE(r.shown(), QStringLiteral("00000000000"));
}

void PlotToolPaletteTest::axisToolsFollowTheSelectedAxis()
{
    Rig r(PlotType::Line);
    PlotToolWidget &p = r.palette;
    // Parts 0-3 of the data item are X, Y, Y2 and X2.
    const int axisOfPart[4] = {0, 1, 2, 3};
    // Each axis gets its own colours, for example 32 and 42 for Y2, so a tool that loaded another
    // axis would show the wrong number. The colours are written before selectPart because its
    // signal is what makes the palette read them.
    for (int part = 0; part < 4; ++part) {
        Axis &axis = axisOf(r.plot, axisOfPart[part]);
        axis.position.axisColor = qint16(30 + part);
        axis.position.majorGridColor = qint16(40 + part);
        r.selectPart(part);
        QCOMPARE(r.shown(), kAxis);
        QCOMPARE(p.selectedAxis(), axisOfPart[part]);
        QCOMPARE(p.axisOptionsTool()->axis(), axisOfPart[part]);
        QCOMPARE(p.axisColorTool()->color1(), 30 + part);
        QCOMPARE(p.axisColorTool()->color2(), 40 + part);
    }
    // X2 is selected: a colour change goes to it.
    r.plot.settings.axes.axesSwapped = true;
    r.plot.settings.axes.x2Axis.setNoAxis();
    r.selectPart(3);
    // Swapping belongs to the plot as a whole, whereas "no axis" is read from the selected axis,
    // here X2.
    QVERIFY(p.axisSwapTool()->axesSwapped() && p.axisSwapTool()->noAxis());
    emit p.axisColorTool()->color1Changed(50);
    QCOMPARE(r.plot.settings.axes.x2Axis.position.axisColor, 50);
    QCOMPARE(r.plot.settings.axes.xAxis.position.axisColor, 30);
    // The plot's selection signal reloaded the palette with the new colour.
    QCOMPARE(p.axisColorTool()->color1(), 50);

    // With Alt held the X2 part is a variable: the first variable's values.
    VariableSettings &first = r.plot.settings.variables[0];
    // The fields are set through the style but compared below through attribute(), by the same
    // code numbers that variableSlots_data lists: 3 line colour, 4 fill colour, 6 line style, 2
    // line width, 1 fill pattern.
    first.style.lineColor = 9;
    first.style.fillColor = 10;
    first.style.lineStyle = 3;
    first.style.lineWidth = 4;
    first.style.fillPattern = 6;
    // The query is read when the selection is evaluated, so the flag has to be set before
    // selectPart. It turns the same part 3 from an axis into a variable, and selectedAxis falls
    // back to -1.
    s_altHeld = true;
    r.selectPart(3);
    QCOMPARE(r.shown(), kVariable);
    QCOMPARE(p.selectedAxis(), -1);
    QCOMPARE(p.variableColorTool()->color1(), first.attribute(3));
    QCOMPARE(p.variableColorTool()->color2(), first.attribute(4));
    QCOMPARE(p.variableLineTool()->lineStyle(), first.attribute(6));
    QCOMPARE(p.variableLineTool()->lineWidth(), first.attribute(2));
    QCOMPARE(p.variableMarkerTool()->marker(), first.attribute(7));
    QCOMPARE(p.variableMarkerTool()->markerSize(), first.attribute(5));
    QCOMPARE(p.variableMarkerTool()->markerCount(), first.attribute(10));
    QCOMPARE(p.variableMarkerTool()->pattern(), first.attribute(1));
}

void PlotToolPaletteTest::interiorSwitches()
{
    Rig r(PlotType::Line);
    r.plot.settings.generalOptions.interiorColor = 14;
    r.plot.settings.generalOptions.backgroundColor = 15;
    r.selectPart(-1);
    PlotToolWidget &p = r.palette;
    // Copied after the selection, as the reference for "nothing changed" in the whole of the
    // settings.
    const PlotSettings before = r.plot.settings;
    r.rebuilds.clear();
    // Unchecking leaves the switch checked and the plot as it was.
    p.interiorTool()->setNoInterior(false);
    // The two calls copy what a click does: the switch has already lost its check when the slot
    // hears of it. The slot has no colour to bring back, so it sets the check again and leaves the
    // plot alone.
    p.showInteriorChanged(false);
    QVERIFY(p.interiorTool()->noInterior());
    p.interiorTool()->setNoBackground(false);
    p.showBackgroundChanged(false);
    QVERIFY(p.interiorTool()->noBackground());
    QVERIFY(r.plot.settings == before);
    QCOMPARE(r.rebuilds.count(), 0);
    // Checking removes the colour, remembered for new plots.
    p.showInteriorChanged(true);
    QCOMPARE(r.plot.settings.generalOptions.interiorColor, -1);
    // The record is the m_defaults that init lent, so this shows that the change was also kept for
    // new plots.
    QCOMPARE(AppRecord<PlotSettings>::get().generalOptions.interiorColor, -1);
    p.showBackgroundChanged(true);
    QCOMPARE(r.plot.settings.generalOptions.backgroundColor, -1);
    // One rebuild for the interior and one for the background; the two unchecked calls before them
    // added none.
    QCOMPARE(r.rebuilds.count(), 2);
    // The interior comes back by choosing its colour.
    emit p.plotColorTool()->color1Changed(16);
    QCOMPARE(r.plot.settings.generalOptions.interiorColor, 16);
}

void PlotToolPaletteTest::frameOnlyOnPiePlots()
{
    for (int type : {PlotType::Line, PlotType::Pie}) {
        Rig r(type);
        r.plot.settings.generalOptions.drawPieFrame = true;
        r.selectPart(-1);
        r.rebuilds.clear();
        // The argument is the state of the "no frame" switch, so true asks for the frame to go. On
        // the pie plot drawPieFrame turns false with one rebuild; on the line plot it stays true
        // with none.
        r.palette.showFrameChanged(true);
        QCOMPARE(r.plot.settings.generalOptions.drawPieFrame, type != PlotType::Pie);
        QCOMPARE(r.rebuilds.count(), type == PlotType::Pie ? 1 : 0);
    }
}

void PlotToolPaletteTest::axisSwitchesAndColours()
{
    Rig r(PlotType::Line);
    PlotToolWidget &p = r.palette;
    // Without a selected axis the axis switches change nothing.
    r.select({});
    p.noAxisChanged(true);
    p.axisColorChanged(5);
    QCOMPARE(r.rebuilds.count(), 0);
    QVERIFY(!r.plot.settings.axes.yAxis.isNoAxis());

    r.selectPart(1);   // Y
    // selectPart has itself emitted a selection signal, so both spies are emptied to count what
    // the switch causes.
    r.selections.clear();
    r.rebuilds.clear();
    p.noAxisChanged(true);
    QVERIFY(r.plot.settings.axes.yAxis.isNoAxis());
    QVERIFY(!r.plot.settings.axes.xAxis.isNoAxis());
    QVERIFY(AppRecord<PlotSettings>::get().axes.yAxis.isNoAxis());
    // At least one signal is asked for, since a reload may come more than once; the number of
    // rebuilds is exact, because each one redraws the plot.
    QVERIFY(r.selections.count() >= 1);
    // The count runs on from here without clearing: 1 for "no axis", 2 for the axis colour, 3 for
    // the grid colour, 4 for the swap. The repeated colours in between must leave it as it is.
    QCOMPARE(r.rebuilds.count(), 1);
    QVERIFY(p.axisSwapTool()->noAxis());   // reloaded by the selection signal

    // The axis's own colour again: nothing at all.
    const int current = r.plot.settings.axes.yAxis.position.axisColor;
    r.selections.clear();
    p.axisColorChanged(current);
    QCOMPARE(r.selections.count(), 0);
    QCOMPARE(r.rebuilds.count(), 1);
    // Three above the current colour, so it surely differs from it and takes the path that
    // repeating the colour did not.
    p.axisColorChanged(current + 3);
    QCOMPARE(r.plot.settings.axes.yAxis.position.axisColor, current + 3);
    QVERIFY(r.selections.count() >= 1);
    QCOMPARE(r.rebuilds.count(), 2);
    QCOMPARE(p.axisColorTool()->color1(), current + 3);
    // The grid colour: the same colour does nothing, another rebuilds.
    const int grid = r.plot.settings.axes.yAxis.position.majorGridColor;
    p.gridColorChanged(grid);
    QCOMPARE(r.rebuilds.count(), 2);
    p.gridColorChanged(19);
    QCOMPARE(r.plot.settings.axes.yAxis.position.majorGridColor, 19);
    QCOMPARE(r.rebuilds.count(), 3);
    p.swapXYChanged(true);
    QVERIFY(r.plot.settings.axes.axesSwapped);
    QVERIFY(AppRecord<PlotSettings>::get().axes.axesSwapped);
    QCOMPARE(r.rebuilds.count(), 4);
}

void PlotToolPaletteTest::variableSlots_data()
{
    // signal picks the case in variableSlots, code is the number that VariableSettings::attribute
    // takes for the same property, and value is what the tool sends. The codes do not follow the
    // order of the signals: line style, signal 2, has code 6.
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::newRow("line colour") << 0 << 3 << 13;
    QTest::newRow("fill colour") << 1 << 4 << 14;
    QTest::newRow("line style") << 2 << 6 << 3;
    QTest::newRow("line width") << 3 << 2 << 4;
    QTest::newRow("fill pattern") << 4 << 1 << 5;
    QTest::newRow("marker") << 5 << 7 << 6;
    QTest::newRow("marker size") << 6 << 5 << 3;
    QTest::newRow("marker count") << 7 << 10 << 4;
}

void PlotToolPaletteTest::variableSlots()
{
    QFETCH(int, signal);
    QFETCH(int, code);
    QFETCH(int, value);
    Rig r(PlotType::Pie);
    PlotToolWidget &p = r.palette;
    // A copy of variable 0, which is the one to be changed by mistake if the selected segment were
    // ignored.
    const VariableSettings firstBefore = r.plot.settings.variables.at(0);
    VariableSettings &segment = r.plot.settings.variables[2];
    // Not used by any row as a new value, so reading 21 from the colour tool proves that it was
    // loaded from variable 2.
    segment.style.lineColor = 21;
    r.selectPart(2);   // the third segment: variable 2
    QCOMPARE(r.shown(), kVariable);
    QCOMPARE(p.variableColorTool()->color1(), 21);
    r.rebuilds.clear();
    switch (signal) {
    case 0: emit p.variableColorTool()->color1Changed(value); break;
    case 1: emit p.variableColorTool()->color2Changed(value); break;
    case 2: emit p.variableLineTool()->lineStyleChanged(value); break;
    case 3: emit p.variableLineTool()->lineWidthChanged(value); break;
    case 4: emit p.variableMarkerTool()->patternChanged(value); break;
    case 5: emit p.variableMarkerTool()->markerChanged(value); break;
    case 6: emit p.variableMarkerTool()->markerSizeChanged(value); break;
    case 7: emit p.variableMarkerTool()->markerNumChanged(value); break;
    }
    QCOMPARE(r.plot.settings.variables.at(2).attribute(code), value);
    QVERIFY(r.plot.settings.variables.at(0) == firstBefore);
    QCOMPARE(r.rebuilds.count(), 1);
    // The rebuild's first argument names what changed, here variable 2, the selected segment.
    QCOMPARE(r.rebuilds.at(0).at(0).toInt(), 2);
    // With nothing selected there is nothing to change.
    r.select({});
    r.rebuilds.clear();
    // The slot is called directly because the variable tools are hidden now. value + 1 differs
    // from the colours in use, so a change made in spite of the empty selection would count as a
    // rebuild.
    p.doVarLineColorChange(value + 1);
    QCOMPARE(r.rebuilds.count(), 0);
}

void PlotToolPaletteTest::painting()
{
    Rig r(PlotType::Line);
    // Converted to a format without alpha, so that a pixel can be compared with qRgb black
    // directly.
    const QImage image = r.palette.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // The samples below are taken in the last two rows and need an image tall enough to have free
    // space under the tools.
    QVERIFY(h > 100);
    const QRgb black = qRgb(0, 0, 0);
    // Below the tools: the left and right edges of the rectangle one pixel
    // narrower than the palette, whose bottom edge falls outside.
    QCOMPARE(image.pixel(0, h - 2), black);
    QCOMPARE(image.pixel(w - 1, h - 2), black);
    QVERIFY(image.pixel(w / 2, h - 1) != black);
    // Row h - 2 is black at its two ends and not in the middle or next to the right end: the sides
    // are one pixel wide, and no bottom edge is drawn in this row either.
    QVERIFY(image.pixel(w / 2, h - 2) != black);
    QVERIFY(image.pixel(w - 2, h - 2) != black);
}

// ---------------------------------------------------------------------------
// The axis options tool

void PlotToolPaletteTest::axisMenus_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("linkMode");   // of the axis's link, -1 as it is
    QTest::addColumn<int>("probability");
    // Whether the axis follows another one; it decides both linkApplies() and whether the menu has
    // a link submenu.
    QTest::addColumn<bool>("hasLink");
    QTest::addColumn<QStringList>("disabled");
    const QString scale = appMenuText(279), reverse = appMenuText(280), autoScale = appMenuText(281);
    const QString major = appMenuText(282), minor = appMenuText(283);
    // Written as disabledItems() writes a submenu's entry, "submenu/item".
    const QString custom = appMenuText(285) + QLatin1Char('/') + appText(584);
    // What a linked axis has disabled when its link is not custom: scale, direction, limits and
    // ticks then come from the other axis.
    const QStringList linked{scale, reverse, autoScale, major, minor};
    // Transcribed from the lists of types, not from the code.
    QTest::newRow("line X") << PlotType::Line << 0 << -1 << 0 << false << QStringList();
    QTest::newRow("line Y") << PlotType::Line << 1 << -1 << 0 << false << QStringList();
    QTest::newRow("histogram X") << PlotType::Histogram << 0 << -1 << 0 << false << QStringList{scale};
    QTest::newRow("histogram Y") << PlotType::Histogram << 1 << -1 << 0 << false << QStringList{scale};
    QTest::newRow("box X") << PlotType::Box << 0 << -1 << 0 << false << QStringList{scale, autoScale};
    QTest::newRow("box Y") << PlotType::Box << 1 << -1 << 0 << false << QStringList();
    QTest::newRow("polar X") << PlotType::Polar << 0 << -1 << 0 << false << QStringList{scale, reverse};
    QTest::newRow("polar Y") << PlotType::Polar << 1 << -1 << 0 << false << QStringList{reverse};
    QTest::newRow("stack column Y") << PlotType::StackColumn << 1 << -1 << 0 << false << QStringList{scale};
    QTest::newRow("stack bar Y") << PlotType::StackBar << 1 << -1 << 0 << false << QStringList{scale};
    QTest::newRow("column Y") << PlotType::Column << 1 << -1 << 0 << false << QStringList();
    QTest::newRow("bubble X") << PlotType::Bubble << 0 << -1 << 0 << false << QStringList();
    QTest::newRow("dot X") << PlotType::Dot << 0 << -1 << 0 << false << QStringList{scale, autoScale};
    QTest::newRow("line Y2") << PlotType::Line << 2 << 1 << 0 << true << linked;
    // Link mode 3 is the custom link. The axis then has ticks of its own, so both tick submenus
    // are enabled, while scale, reverse and autoscale still follow the other axis.
    QTest::newRow("line Y2 custom") << PlotType::Line << 2 << 3 << 0 << true
                                    << QStringList{scale, reverse, autoScale};
    QTest::newRow("line X2") << PlotType::Line << 3 << 2 << 0 << true << linked;
    // This type has a Y2 axis of its own, so Y2 has no link and nothing is disabled; X2 of the
    // same type, further down, is linked.
    QTest::newRow("double Y Y2") << PlotType::DoubleY << 2 << -1 << 0 << false << QStringList();
    QTest::newRow("double XY Y2") << PlotType::DoubleXY << 2 << -1 << 0 << false << QStringList();
    QTest::newRow("double Y column Y2") << PlotType::DoubleYColumn << 2 << -1 << 0 << false << QStringList();
    QTest::newRow("double Y bar Y2") << PlotType::DoubleYBar << 2 << -1 << 0 << false << QStringList();
    QTest::newRow("bubble Y2") << PlotType::Bubble << 2 << -1 << 0 << false << QStringList();
    QTest::newRow("double X X2") << PlotType::DoubleX << 3 << -1 << 0 << false << QStringList();
    // The counterpart: here X2 is the axis with its own scale and Y2 the linked one.
    QTest::newRow("double X Y2") << PlotType::DoubleX << 2 << 1 << 0 << true << linked;
    QTest::newRow("double Y X2") << PlotType::DoubleY << 3 << 1 << 0 << true << linked;
    QTest::newRow("polar Y2") << PlotType::Polar << 2 << 1 << 0 << true << linked + QStringList{custom};
    QTest::newRow("column X2") << PlotType::Column << 3 << 1 << 0 << true << linked + QStringList{custom};
    QTest::newRow("column Y2") << PlotType::Column << 2 << 1 << 0 << true << linked;
    QTest::newRow("floating bar X2") << PlotType::FloatingBar << 3 << 1 << 0 << true << linked + QStringList{custom};
    QTest::newRow("probability X2 linear") << PlotType::Probability << 3 << 1 << 0 << true << linked;
    // The same type and axis as the row above; the probability scale alone, 1 in place of 0,
    // disables the custom link.
    QTest::newRow("probability X2 normal") << PlotType::Probability << 3 << 1 << 1 << true
                                           << linked + QStringList{custom};
    QTest::newRow("XY probability X2 normal") << PlotType::XYProbability << 3 << 1 << 1 << true
                                              << linked + QStringList{custom};
    // The probability scale is 1 here too, but on a scatter plot it must not touch the custom
    // link.
    QTest::newRow("scatter X2") << PlotType::Scatter << 3 << 1 << 1 << true << linked;
}

void PlotToolPaletteTest::axisMenus()
{
    QFETCH(int, plotType);
    QFETCH(int, axis);
    QFETCH(int, linkMode);
    QFETCH(int, probability);
    QFETCH(bool, hasLink);
    QFETCH(QStringList, disabled);
    Rig r(plotType);
    r.plot.settings.generalOptions.probabilityScale = qint16(probability);
    // Y2 is linked through yLink and X2 through xLink. For X and Y the choice has no effect, as
    // their rows leave the link mode as it is and expect no link.
    ALink &link = axis == 2 ? r.plot.settings.axes.yLink : r.plot.settings.axes.xLink;
    if (linkMode >= 0)
        link.linkMode = qint16(linkMode);
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    // The axis is given to the tool directly, so no part of the plot has to be selected to open
    // its menu.
    tool.setAxis(axis);
    // Menu parts that are not about linking nor type lists stay enabled.
    const AxisMenuRun run(tool);
    QCOMPARE(run.recorder.runs.size(), 1);
    // The menu opens at a fixed point beside the tool, (54, 0) in its coordinates, and not at the
    // press at (20, 12).
    QCOMPARE(run.recorder.runs.at(0).globalPos, tool.mapToGlobal(QPoint(54, 0)));
    QCOMPARE(tool.linkApplies(), hasLink);
    QStringList expectedTop{appMenuText(279), appMenuText(280), appMenuText(281), appMenuText(282), appMenuText(283),
                            appMenuText(284)};
    if (hasLink)
        expectedTop << appMenuText(285);
    QCOMPARE(run.topLevel, expectedTop);
    // Submenu items that are disabled for other reasons (log axes, polar
    // grids) do not arise here.
    QStringList got = run.disabled;
    // Sorted on both sides because the rows list the custom entry last, while the menu may yield
    // it elsewhere.
    got.sort();
    disabled.sort();
    QCOMPARE(got, disabled);
    // The list is indexed by link mode: mode 1 expects text 580, mode 3 the custom text 584. One
    // entry is checked, and the rest are not.
    if (hasLink)
        QCOMPARE(run.linkChecked, QStringList{appText(QVector<int>{579, 580, 582, 584}.at(link.linkMode))});
    // Opening the menu and leaving it without a choice must not touch the plot.
    QCOMPARE(r.rebuilds.count(), 0);
}

void PlotToolPaletteTest::scaleSetsTheTickModes()
{
    Rig r(PlotType::Line);
    Axis &x = r.plot.settings.axes.xAxis;
    // The starting point matters: the change to FixedCount below means something only if the ticks
    // were automatic before.
    QCOMPARE(x.majorTics.tickMode, ATics::AutomaticTicks);
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    tool.setAxis(0);
    AxisMenuRun(tool, [](QMenu &m) { chooseIn(m, appMenuText(279), appMenuText(287)); });
    QCOMPARE(x.position.scaleType, 1);
    // Automatic ticks do not go with the log scale, so choosing it moves the major and minor ticks
    // to a fixed count; going back to the linear scale makes them automatic again.
    QCOMPARE(x.majorTics.tickMode, ATics::FixedCount);
    QCOMPARE(x.minorTics.tickMode, ATics::FixedCount);
    QCOMPARE(AppRecord<PlotSettings>::get().axes.xAxis.position.scaleType, 1);
    QCOMPARE(r.rebuilds.count(), 1);
    // The X axis asks for the fits again.
    QCOMPARE(r.rebuilds.at(0).at(0).toInt(), 0);
    QVERIFY(r.rebuilds.at(0).at(1).value<PlotRebuildFlags>() & PlotRebuildFlag::RecalcFits);
    // The menu shows the log scale checked and "Auto" of the ticks disabled.
    AxisMenuRun again(tool, [](QMenu &m) { chooseIn(m, appMenuText(279), appMenuText(286)); });
    // The lists were read before the choice, so they show the menu of the log scale, while the
    // settings compared below are already those of the linear scale chosen in the same run.
    QVERIFY(again.disabled.contains(appMenuText(282) + QLatin1Char('/') + appMenuText(290)));
    QVERIFY(again.disabled.contains(appMenuText(283) + QLatin1Char('/') + appMenuText(290)));
    QCOMPARE(x.position.scaleType, 0);
    QCOMPARE(x.majorTics.tickMode, ATics::AutomaticTicks);
    QCOMPARE(x.minorTics.tickMode, ATics::AutomaticTicks);

    // A Y axis rebuilds without the fits.
    tool.setAxis(1);
    // Drops the rebuilds of the two X axis choices, so that the entry at index 0 is the one for Y.
    r.rebuilds.clear();
    AxisMenuRun(tool, [](QMenu &m) { chooseIn(m, appMenuText(279), appMenuText(288)); });
    QCOMPARE(r.plot.settings.axes.yAxis.position.scaleType, 2);
    QCOMPARE(r.rebuilds.count(), 1);
    QVERIFY(!(r.rebuilds.at(0).at(1).value<PlotRebuildFlags>() & PlotRebuildFlag::RecalcFits));
    QCOMPARE(r.plot.settings.axes.xAxis.position.scaleType, 0);
}

void PlotToolPaletteTest::autoScaleCannotBeSwitchedOff()
{
    Rig r(PlotType::Line);
    Axis &y = r.plot.settings.axes.yAxis;
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    tool.setAxis(1);
    // The menu entry is checked because the limits are automatic, which the first run below
    // depends on.
    QVERIFY(y.limits.isAuto());
    // Checked: choosing it unchecks it, which is ignored.
    AxisMenuRun(tool, [](QMenu &m) { chooseIn(m, QString(), appMenuText(281)); });
    QVERIFY(y.limits.isAuto());
    QCOMPARE(r.rebuilds.count(), 0);
    // A fixed maximum and a working override: choosing it makes both
    // automatic again.
    y.limits.setMaxFixed();
    // The maximum and the working maximum are set apart, 50 and 80, with the flag that marks 80 as
    // an override. Choosing the entry must drop the override, and the working value then returns
    // to 50.
    y.limits.maximum = 50;
    y.limits.workingMaximum = 80;
    y.limits.flags = qint16(y.limits.flags | ALimits::WorkingMaxOverridden);
    AxisMenuRun(tool, [](QMenu &m) { chooseIn(m, QString(), appMenuText(281)); });
    QVERIFY(y.limits.isAuto());
    QCOMPARE(y.limits.workingMaximum, 50.0);
    // Counts the second run alone; the ignored one before it left the count at 0.
    QCOMPARE(r.rebuilds.count(), 1);
    // Reverse follows its check.
    AxisMenuRun(tool, [](QMenu &m) { chooseIn(m, QString(), appMenuText(280)); });
    QVERIFY(y.position.reverseDirection);
    QCOMPARE(r.rebuilds.count(), 2);
}

void PlotToolPaletteTest::tickMenu()
{
    Rig r(PlotType::Line);
    Axis &x = r.plot.settings.axes.xAxis;
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    const QString major = appMenuText(282);
    // A known start for the steps below, which build on one another: no grid, ticks inside, none
    // outside.
    x.majorTics.grid = ATics::NoGrid;
    x.majorTics.insideTicks = true;
    x.majorTics.outsideTicks = false;
    // Unchecking "Auto" does nothing at all.
    AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, major, appMenuText(290)); });
    QCOMPARE(x.majorTics.tickMode, ATics::AutomaticTicks);
    QCOMPARE(r.rebuilds.count(), 0);
    // One menu entry to choose and the state expected after it. The fields that an entry does not
    // concern are listed too, so a side effect on them fails the step.
    struct Step { int item; qint16 grid; bool inside, outside; };
    // Grey and solid are values of one setting, not two switches: "Solid" replaces the grey grid,
    // and switching "Solid" off leads to no grid, not back to grey.
    const Step steps[] = {
        {291, ATics::GreyGrid, true, false},   // "Grid" on
        {292, ATics::SolidGrid, true, false},  // "Solid" on
        {292, ATics::NoGrid, true, false},     // "Solid" off
        {293, ATics::NoGrid, false, false},    // "Inside" off
        {294, ATics::NoGrid, false, true},     // "Outside" on
    };
    int rebuilds = 0;
    for (const Step &s : steps) {
        // A new menu is opened for each step, so its check marks come from the settings the
        // previous step left; that is why choosing 292 twice switches it on and then off.
        AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, major, appMenuText(s.item)); });
        QCOMPARE(x.majorTics.grid, s.grid);
        QCOMPARE(x.majorTics.insideTicks, s.inside);
        QCOMPARE(x.majorTics.outsideTicks, s.outside);
        // The expected count grows by one before it is compared, so each step must rebuild exactly
        // once.
        QCOMPARE(r.rebuilds.count(), ++rebuilds);
    }
    // Fixed ticks: "Auto" makes them automatic again; the minor ticks are
    // left alone.
    x.majorTics.tickMode = ATics::FixedInterval;
    // Differs from automatic, so it would show if "Auto" of the major ticks reached the minor
    // ticks too.
    x.minorTics.tickMode = ATics::FixedCount;
    AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, major, appMenuText(290)); });
    QCOMPARE(x.majorTics.tickMode, ATics::AutomaticTicks);
    QCOMPARE(x.minorTics.tickMode, ATics::FixedCount);

    // A polar plot with the circular grid: no grey grid, and a grey grid
    // shows as solid.
    Rig polar(PlotType::Polar);
    polar.plot.settings.generalOptions.polarGridType = GeneralPlotOptions::CircularPolarGrid;
    polar.plot.settings.axes.xAxis.majorTics.grid = ATics::GreyGrid;
    QStringList checked;
    // No setAxis is needed: the options tool starts at axis 0, the X axis whose grid was set
    // above. The checks of the tick submenu are read in the choice callback, since AxisMenuRun
    // keeps only those of the format and link submenus.
    const AxisMenuRun run(*polar.palette.axisOptionsTool(), [&](QMenu &m) {
        checked = checkedItems(*findAction(m, major)->menu());
    });
    QVERIFY(run.disabled.contains(major + QLatin1Char('/') + appMenuText(291)));
    QVERIFY(checked.contains(appMenuText(292)));
}

void PlotToolPaletteTest::customLinkTwice()
{
    Rig r(PlotType::Line);
    Axis &y2 = r.plot.settings.axes.y2Axis;
    ALink &link = r.plot.settings.axes.yLink;
    // Starts from a mode other than custom, with the labels off, so that the first choice of the
    // custom link has both to change.
    link.linkMode = ALink::TicksAndLabels;
    y2.position.labelPlacement = AxisPosition::NoLabels;
    int dialogs = 0;
    bool accept = false;
    PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
        // Answers requests for the formula dialog alone; false leaves others unhandled.
        if (request.kind != PlotDialogKind::AxisFormula)
            return false;
        ++dialogs;
        // The dialog sees the link as set on its way in.
        [&] {
            // A failing QCOMPARE leaves with a plain return, which a callback returning bool
            // cannot contain; hence the inner function, called on the spot.
            QCOMPARE(request.page, 2);
            QCOMPARE(answer.settings.axes.yLink.linkMode, ALink::CustomTicksAndLabels);
        }();
        // Written into the answer whether or not the dialog is accepted. Only the return value
        // decides if it reaches the plot: linearA stays 0 after the first dialog and becomes 7
        // after the second.
        answer.settings.axes.yLink.linearA = 7;
        return accept;
    });
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    tool.setAxis(2);
    const QString custom = appText(584);
    AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, appMenuText(285), custom); });
    QCOMPARE(dialogs, 1);
    QCOMPARE(link.linkMode, ALink::CustomTicksAndLabels);
    // Turning the link custom also switches the labels on again, and cancelling the dialog undoes
    // neither of the two changes.
    QCOMPARE(y2.position.labelPlacement, AxisPosition::AutomaticLabels);
    QCOMPARE(link.linearA, 0.0);   // cancelled
    // The new mode counts as one change and is rebuilt once, although the dialog was cancelled.
    QCOMPARE(r.rebuilds.count(), 1);
    // The second time the dialog opens again, the word is left as it is.
    y2.position.labelPlacement = AxisPosition::NoLabels;
    accept = true;
    AxisMenuRun second(tool, [&](QMenu &m) { chooseIn(m, appMenuText(285), custom); });
    QCOMPARE(second.linkChecked, QStringList{custom});
    QCOMPARE(dialogs, 2);
    // The mode was custom already, so the labels are not switched on a second time and a user's
    // choice to hide them survives.
    QCOMPARE(y2.position.labelPlacement, AxisPosition::NoLabels);
    QCOMPARE(link.linearA, 7.0);
    QCOMPARE(r.rebuilds.count(), 2);
    // Back to plain ticks.
    AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, appMenuText(285), appText(579)); });
    QCOMPARE(link.linkMode, ALink::NoTicksNoLabels);
    // A plain link mode needs no formula, so the dialog count stays at 2 while the plot is rebuilt
    // once more.
    QCOMPARE(dialogs, 2);
    QCOMPARE(r.rebuilds.count(), 3);
}

void PlotToolPaletteTest::dateAndTimeFormats()
{
    for (bool elapsed : {false, true}) {
        Rig r(PlotType::Line);
        DataWindowFixture data(2, 4);
        // The plot's data selection names its window by id, so the shell has to know the window
        // under that id before the menu looks up the column's type.
        r.shell.add(WindowKind::Data, data->windowId(), data.window);
        Worksheet &sheet = *data->worksheet();
        (void)sheet.changeColumnTypeRaw(0, AbstractDataColumn::TimeType, false);
        auto &format = sheet.column(0)->info;
        // The date and time formats differ, 3 and 2, so that a mix-up of the two lists shows in
        // the entry that is checked.
        format.setDateFormat(3);
        format.setTimeFormat(2);
        // The flag makes the same column show times instead of dates, and with that the format
        // submenu offers the other list of names.
        if (elapsed)
            format.setFlags(NumberFormat::UseTimeFormat);
        // Names columns 0 and 1 up to row 3 of the data window; the X axis takes its dates from
        // column 0, the first one appended.
        PlotDataSelectionEntry e(data->windowId());
        e.appendColumn(0);
        e.appendColumn(1);
        e.lastRow = 3;
        r.plot.dataSelection.entries.append(e);
        LabelFormat &label = r.plot.settings.axes.xAxis.labelFormat;
        label.dateFormat = 3;
        label.timeFormat = 2;

        PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
        tool.setAxis(0);
        const QVector<QString> names = elapsed ? timeFormatNames() : dateFormatNames();
        // Entry 1 is neither of the formats set above, 3 and 2, so the choice is a real change in
        // both rounds.
        const QString choice = names.at(1);
        const AxisMenuRun run(tool, [&](QMenu &m) { chooseIn(m, appMenuText(284), choice); });
        QCOMPARE(tool.showsDates(), !elapsed);
        QCOMPARE(tool.showsTimes(), elapsed);
        QCOMPARE(run.formatEntries, QStringList(names.toList()));
        // Read before the choice, so this is the old format: entry 3 of the dates or entry 2 of
        // the times.
        QCOMPARE(run.formatChecked, QStringList{names.at(elapsed ? 2 : 3)});
        // Only the format on offer changes. With dates, 3 becomes 1 and the time format stays 2;
        // with times, the date format stays 3 and 2 becomes 1.
        QCOMPARE(label.dateFormat, elapsed ? 3 : 1);
        QCOMPARE(label.timeFormat, elapsed ? 1 : 2);
        QCOMPARE(r.rebuilds.count(), 1);

        // A linked X2 reads the dates of X.
        tool.setAxis(3);
        AxisMenuRun x2(tool);
        QCOMPARE(tool.showsDates(), !elapsed);
    }
}

void PlotToolPaletteTest::numberFormats()
{
    Rig r(PlotType::Line);
    LabelFormat &f = r.plot.settings.axes.yAxis.labelFormat;
    f.notation = 2;
    // A copy of the X axis's format, to prove at the end that the choices for Y stayed with Y.
    const LabelFormat xBefore = r.plot.settings.axes.xAxis.labelFormat;
    PlotAxisOptionsTool &tool = *r.palette.axisOptionsTool();
    tool.setAxis(1);
    const QString format = appMenuText(284);
    // "General" is checked; unchecking it still sets general.
    AxisMenuRun first(tool, [&](QMenu &m) { chooseIn(m, format, appMenuText(295)); });
    QCOMPARE(first.formatChecked, QStringList{appMenuText(295)});
    QCOMPARE(f.notation, 2);
    // The notation is the same as before, yet the choice counts as one and rebuilds the plot.
    QCOMPARE(r.rebuilds.count(), 1);
    // The notation numbers do not follow the order of the entries: 296 gives 1, but 297 gives 0.
    // 295 comes last so that "General" is set again for the check marks compared at the end.
    const struct { int item, notation; } notations[] = {{296, 1}, {297, 0}, {298, 3}, {295, 2}};
    for (const auto &n : notations) {
        AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, format, appMenuText(n.item)); });
        QCOMPARE(f.notation, n.notation);
    }
    // The four entries are independent switches, unlike the notations above. All start off, so one
    // choice of each turns them on.
    for (int item = 299; item <= 302; ++item)
        AxisMenuRun(tool, [&](QMenu &m) { chooseIn(m, format, appMenuText(item)); });
    QVERIFY(f.showTrailingZeros() && f.showThousands() && f.showPrefix() && f.showSuffix());
    AxisMenuRun last(tool, [&](QMenu &m) { chooseIn(m, format, appMenuText(300)); });
    // Entry 300 is still in the list because the checks were read before this run switched it off;
    // the settings below show it off.
    QCOMPARE(last.formatChecked, (QStringList{appMenuText(295), appMenuText(299), appMenuText(300),
                                              appMenuText(301), appMenuText(302)}));
    QVERIFY(f.showTrailingZeros() && !f.showThousands());
    QVERIFY(r.plot.settings.axes.xAxis.labelFormat == xBefore);
}

void PlotToolPaletteTest::swapToolHitRectangle()
{
    Rig r(PlotType::Line);
    PlotAxisSwapTool &tool = *r.palette.axisSwapTool();
    QCOMPARE(tool.sizeHint(), QSize(51, 25));
    // Set on the tool alone, so the check marks compared below must come from the tool's own
    // values, not from the plot's settings.
    tool.setSwapValues(true, false);
    QSignalSpy swaps(&tool, &PlotAxisSwapTool::swapXYChanged);
    QSignalSpy noAxis(&tool, &PlotAxisSwapTool::noAxisChanged);
    {
        // A tool stretched beyond its rectangle: a press outside opens nothing.
        StylePopupRecorder recorder;
        // The tool is now larger than its 51 by 25 rectangle, which covers x from 0 to 50 and y
        // from 0 to 24. The press at x 60 misses it on the right, the one at y 30 below, and (50,
        // 24) is its last pixel.
        tool.setFixedSize(70, 40);
        pressTool(&tool, QPoint(60, 10));
        pressTool(&tool, QPoint(20, 30));
        QCOMPARE(recorder.runs.size(), 0);
        recorder.choose = [](QMenu &m, StylePopupWidget *) { StylePopupRecorder::chooseEntry(m, appMenuText(278)); };
        pressTool(&tool, QPoint(50, 24));
        QCOMPARE(recorder.runs.size(), 1);
        QCOMPARE(recorder.runs.at(0).entries, (QStringList{appMenuText(277), appMenuText(278)}));
        QCOMPARE(recorder.runs.at(0).checked, (QVector<bool>{true, false}));
        QCOMPARE(recorder.runs.at(0).globalPos, tool.mapToGlobal(QPoint(54, 0)));
    }
    QCOMPARE(swaps.count(), 0);
    QCOMPARE(noAxis.count(), 1);
    // The signal carries the new state, the opposite of the check the entry had when the menu
    // opened.
    QCOMPARE(noAxis.at(0).at(0).toBool(), true);
    // The tool only tells; the values stay until the palette sets them.
    QVERIFY(!tool.noAxis());

    // The options tool has the same rectangle.
    StylePopupRecorder recorder;
    // The recorder of the block above is gone by now, so this one records alone; it has no choice
    // set because no menu is expected to open.
    PlotAxisOptionsTool &options = *r.palette.axisOptionsTool();
    options.setFixedSize(70, 40);
    pressTool(&options, QPoint(55, 5));
    QCOMPARE(recorder.runs.size(), 0);
}

// Supplies the program's main function for this test class. The class with Q_OBJECT is declared in
// a source file, so its moc output has to be included after it.
ZP_CORE_TEST_MAIN(PlotToolPaletteTest)
#include "tst_PlotToolPalette.moc"
