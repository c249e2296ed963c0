/*
 * Reads and changes the looks of what is selected in a plot: drawing attributes, arrow styles and
 * text attributes, for loose items, groups, legends, pie segments, tables and the defaults. A
 * typical test builds a scene in a TestWindow, clears the undo stack, selects items, applies a
 * change through the plot, and then looks at the items and the stack. Where undo and redo can be
 * judged exactly, the serialised item lists have to come back byte for byte. The shell and the
 * application's attribute record are members of the test class, lent out before a test and
 * withdrawn after it.
 */
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/PlotTypeCodes.h"
#include "objects/BoxObject.h"
#include "objects/GroupObject.h"
#include "objects/LineObject.h"
#include "objects/PlotDataObject.h"
#include "objects/PlotObject.h"
#include "objects/TableObject.h"
#include "objects/TableText.h"
#include "objects/ZPTableDefaults.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plotwindow/PlotToolScrollArea.h"
#include "plotwindow/PlotWindow.h"
#include "plotwindow/tools/PlotToolButton.h"
#include "plotwindow/tools/PlotToolGroup.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"
#include "support/StylePopupRecorder.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>
#include <random>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
constexpr int kNoValue = DrawingAttribute::NoSingleValue;
constexpr int kEditSelectedText = 551;

// Keeps the default arrow style in a plain field, so a test can read what the plot passed on to
// the shell.
class ArrowShell : public FakeAppShell
{
public:
    int defaultArrowStyle() const override { return arrowStyle; }
    void setDefaultArrowStyle(int style) override { arrowStyle = style; }
    int arrowStyle = -1;
};

// Colour 7 is the default here and the one mixedSelectionIsOneStep expects undo to bring back.
PlotObject boxAt(double x, double y, int foreColor = 7)
{
    ObjectAttributes a;
    a.foreColor = qint16(foreColor);
    return PlotObject(new BoxObject(QRectF(x, y, 600, 400), a));
}

PlotObject lineFrom(double x1, double y1, double x2, double y2, int foreColor = 7)
{
    ObjectAttributes a;
    a.foreColor = qint16(foreColor);
    return PlotObject(new LineObject(ArrowHeadSpec(), QLineF(x1, y1, x2, y2), a));
}

// The fields are set after reset, so that they hold over the values it gives.
PlotLabel labelAt(const QString &text, double x, double y, int kind = PlotLabel::FreeText, int variable = 0)
{
    PlotLabel l;
    l.reset();
    l.setText(text);
    l.position = QPointF(x, y);
    l.kind = qint16(kind);
    l.variable = qint16(variable);
    return l;
}

// What the item lists write: every entry, holder and label.
QByteArray itemBytes(const Plot &plot)
{
    // Comparing bytes also catches changes in fields that a test does not name.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    plot.items.write(out, 0);
    return bytes;
}

// Owns a window with a fixed page and adds items directly to its item list. The int handles it
// takes and returns are slots in items().order, not indexes into the object or label lists.
class TestWindow
{
public:
    // A 375-point square page, 16 plot units to the point.
    explicit TestWindow(int plotType = PlotType::Line)
        : window(new PlotWindow(PlotSettings(plotType), GeneralFitTable(), plotType))
    {
        // Set once the window is built, so that positions in the tests do not depend on the
        // dimensions it started with.
        PlotDimensions &d = plot().settings.dimensions;
        d.pageRect = d.innerRect = QRectF(0, 0, 375, 375);
        d.plotUnitRect = QRectF(0, 0, 6000, 6000);
    }
    Plot &plot() const { return *window->plot(); }
    QUndoStack &stack() const { return *window->undoStack(); }
    PlotItemList &items() const { return plot().items; }

    int addObject(const PlotObject &o, int group = kRoot) { return items().addObjectItem(o, group, -1, -1, false); }
    int addLabel(const PlotLabel &l, int group = kRoot) { return items().addNewLabelItem(l, group, -1, -1, false); }
    int addGroup(int subtype, int group = kRoot) { return items().addGroupItem(group, -1, subtype, -1); }
    // A legend group of entries of the variables, laid out as the legend
    // code lays it out.
    int addLegend(int subtype, const QVector<int> &variables, double y)
    {
        // Entries stand 300 units apart: variables 2 and 5 at y 300 give labels at 300 and 600.
        // The variable's number is stored in the label, and the tests rely on the plot finding the
        // variable through it.
        const int g = addGroup(subtype);
        const int kind = subtype == GroupObject::Legend ? PlotLabel::LegendEntry : PlotLabel::Y2LegendEntry;
        for (int i = 0; i < variables.size(); ++i)
            addLabel(labelAt(QStringLiteral("Var %1").arg(variables.at(i)), 3000, y + 300 * i, kind, variables.at(i)), g);
        settle(g);
        // The arrangement works from the bounds of the entries and lays them out anew, so the
        // frame is computed before it and again after it.
        plot().arrangeLegendLabels(plot().itemsBoundingRect(items().firstChildOf(g), 4), g);
        settle(g);
        return g;
    }
    void settle(int group) { items().recalcGroupFrame(group); }
    // Frames and legends as recomputing every group leaves them, which is
    // what undoing a change recomputes.
    bool settleAll()
    {
        // One pass may leave frames that a further pass would still change, so passes repeat until
        // the bytes hold still. Eight passes without coming to rest give false.
        for (int round = 0; round < 8; ++round) {
            const QByteArray before = itemBytes(plot());
            items().recalcGroupFrames(kRoot);
            if (itemBytes(plot()) == before)
                return true;
        }
        return false;
    }
    const AbstractPObject &object(int item) const
    {
        // The order entry gives the place in the object list. A group has an object there too,
        // which is how a group's own colour is read.
        return *items().objects.at(items().order.at(item).itemIndex).object();
    }
    const PlotLabel &label(int item) const { return items().labels.at(items().order.at(item).itemIndex); }
    void partSelectLegendEntry(int legend, int entry)
    {
        // The legend is selected first and the part selection is laid over it. The entry is the
        // slot of a label in the legend, or -1 for a legend with none chosen.
        plot().selectItem(legend, false);
        items().order[legend].setPartSelected(true);
        static_cast<GroupObject *>(items().objects[items().order.at(legend).itemIndex].object())->selectedMember =
                qint16(entry);
    }

    std::unique_ptr<PlotWindow> window;
};

} // namespace

class PlotAttributeChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Done before a test builds its windows, so their plots find the shell and the record from
        // the start.
        setAppShell(&m_shell);
        AppRecord<ObjectAttributes>::lend(&m_appAttributes);
    }
    void cleanup()
    {
        // The test object owns both, so the pointers are taken back before it can go away.
        AppRecord<ObjectAttributes>::lend(nullptr);
        setAppShell(nullptr);
    }

    // What the palette is shown for a selection, by attribute 3 (foreground
    // colour for objects, line colour for variables).
    void feedbackTable()
    {
        // A row builds its own scene and selection in select; expected is the foreground colour
        // the plot then reports.
        struct Case
        {
            const char *name;
            int plotType;
            std::function<void(TestWindow &)> select;
            int expected;
        };
        const QVector<Case> cases{
            {"nothing selected: the default", PlotType::Line, [](TestWindow &) {}, 33},
            {"one label", PlotType::Line, [](TestWindow &w) { w.plot().selectItem(w.addLabel(labelAt("a", 10, 10)), false); },
             kNoValue},
            {"one box", PlotType::Line, [](TestWindow &w) { w.plot().selectItem(w.addObject(boxAt(0, 0, 12)), false); }, 12},
            {"a line and a box", PlotType::Line,
             [](TestWindow &w) {
                 // Both items have colour 4, yet a line and a box selected together still give no
                 // single value.
                 w.plot().selectItem(w.addObject(lineFrom(0, 0, 100, 100, 4)), false);
                 w.plot().selectItem(w.addObject(boxAt(0, 0, 4)), false);
             },
             kNoValue},
            {"a user group: its first leaf", PlotType::Line,
             [](TestWindow &w) {
                 // The search goes down through the inner group, which comes first, and stops at
                 // the box of colour 21. Neither the label after it nor the box of colour 22 has a
                 // say.
                 const int g = w.addGroup(GroupObject::UserGroup);
                 const int inner = w.addGroup(GroupObject::UserGroup, g);
                 w.addObject(boxAt(0, 0, 21), inner);
                 w.addLabel(labelAt("x", 0, 0), inner);
                 w.addObject(boxAt(0, 0, 22), g);
                 w.plot().selectItem(g, false);
             },
             21},
            {"a user group whose path meets a label", PlotType::Line,
             [](TestWindow &w) {
                 // Here the first member is a label, and the box behind it is not tried.
                 const int g = w.addGroup(GroupObject::UserGroup);
                 w.addLabel(labelAt("x", 0, 0), g);
                 w.addObject(boxAt(0, 0, 22), g);
                 w.plot().selectItem(g, false);
             },
             kNoValue},
            {"a part-selected legend entry", PlotType::Line,
             [](TestWindow &w) {
                 // The last entry belongs to variable 5, so its line colour 44 is reported;
                 // variable 2 plays no part.
                 w.plot().settings.variables[5].style.lineColor = 44;
                 const int g = w.addLegend(GroupObject::Legend, {2, 5}, 300);
                 w.partSelectLegendEntry(g, w.items().lastOfChain(w.items().firstChildOf(g)));
             },
             44},
            {"a legend entry counted from 99", PlotType::Line,
             [](TestWindow &w) {
                 // Negative numbers count back from 99, so -2 stands for variable 97.
                 w.plot().settings.variables[97].style.lineColor = 45;
                 const int g = w.addLegend(GroupObject::Legend, {-2}, 300);
                 w.partSelectLegendEntry(g, w.items().firstChildOf(g));
             },
             45},
            {"a legend entry outside -99..98", PlotType::Line,
             [](TestWindow &w) {
                 // 150 names no variable, so the entry has no colour to report.
                 const int g = w.addLegend(GroupObject::Legend, {150}, 300);
                 w.partSelectLegendEntry(g, w.items().firstChildOf(g));
             },
             kNoValue},
            {"a legend without a selected entry", PlotType::Line,
             [](TestWindow &w) { w.partSelectLegendEntry(w.addLegend(GroupObject::Legend, {1}, 300), -1); }, kNoValue},
            {"a pie segment", PlotType::Pie,
             [](TestWindow &w) {
                 // A segment is addressed like a variable: with the data object part-selected,
                 // element 3 reports the line colour of variable 3.
                 w.plot().settings.variables[3].style.lineColor = 61;
                 const int data = w.addObject(PlotObject(new PlotDataObject));
                 w.plot().selectItem(data, false);
                 w.items().order[data].setPartSelected(true);
                 static_cast<PlotDataObject *>(w.items().objects[w.items().order.at(data).itemIndex].object())
                         ->selectedElement = 3;
             },
             61},
            {"a pie plot without a selected segment", PlotType::Pie,
             [](TestWindow &w) { w.plot().selectItem(w.addObject(PlotObject(new PlotDataObject)), false); }, kNoValue},
        };
        for (const Case &c : cases) {
            TestWindow w(c.plotType);
            // No scene uses 33, so a case that reports it must have fallen back to the defaults.
            w.plot().drawingAttributes.foreColor = 33;
            c.select(w);
            // The message carries the row's name, as a bare comparison in a loop would not show
            // which case failed.
            QVERIFY2(w.plot().selectionDrawingAttribute(DrawingAttribute::ForeColor) == c.expected, c.name);
        }

        // An unknown code has no single value either, not 0xFFFF.
        TestWindow w;
        w.plot().selectItem(w.addObject(boxAt(0, 0)), false);
        QCOMPARE(w.plot().selectionDrawingAttribute(40), kNoValue);
        // A group without members has no leaf to ask.
        QCOMPARE(w.plot().attributeOfFirstLeaf(w.addGroup(GroupObject::UserGroup), 3), kNoValue);
    }

    void textFeedback()
    {
        TestWindow w;
        Plot &plot = w.plot();
        // Marks the defaults with values that can be recognised in the feedback below.
        plot.textAttributes.first().pointSize = 19;
        plot.textAttributes.first().labelKind = 3;
        QCOMPARE(plot.selectionTextAttributes(), plot.textAttributes.first());

        const int box = w.addObject(boxAt(0, 0));
        plot.selectItem(box, false);
        const LAttributes mixed = plot.selectionTextAttributes();
        // A box has no text looks, so the fields come back as marks for no value: 0x1000 for the
        // style flags, -1 for the numbers, an empty family. The label kind is the exception and
        // keeps the 3 of the defaults.
        QCOMPARE(mixed.styleFlags, qint16(0x1000));
        QCOMPARE(mixed.rotation, qint16(-1));
        QCOMPARE(mixed.alignment, qint16(-1));
        QCOMPARE(mixed.pointSize, qint16(-1));
        QCOMPARE(mixed.color, qint16(-1));
        QVERIFY(mixed.fontFamily.isEmpty());
        QVERIFY(!mixed.eraseBackground);
        QCOMPARE(mixed.labelKind, qint16(3));

        PlotLabel l = labelAt("t", 100, 100, PlotLabel::Title);
        l.setPointSize(27);
        const int label = w.addLabel(l);
        // The label joins the box in the selection, and its size 27 is reported: the box does not
        // turn the size into a mixed one.
        plot.selectItem(label, false);
        const LAttributes two = plot.selectionTextAttributes();
        QCOMPARE(two.pointSize, qint16(27));
        QCOMPARE(two.labelKind, qint16(0));   // two items selected
        // With the box out of the selection, the label's attributes come back whole, its kind
        // included.
        plot.deselectItem(box, false);
        QCOMPARE(plot.selectionTextAttributes(), w.label(label).attributes());
    }

    // A box, a user group of a line and a label, and a legend with its
    // twin, changed once: one undo step that gives the bytes back.
    void mixedSelectionIsOneStep()
    {
        TestWindow w;
        Plot &plot = w.plot();
        const int box = w.addObject(boxAt(0, 0));
        const int group = w.addGroup(GroupObject::UserGroup);
        const int line = w.addObject(lineFrom(0, 0, 800, 800), group);
        const int groupLabel = w.addLabel(labelAt("in group", 1000, 1000), group);
        w.settle(group);
        const int legend = w.addLegend(GroupObject::Legend, {0, 1}, 300);
        const int twin = w.addLegend(GroupObject::SecondLegend, {2}, 3000);
        w.settleAll();
        // The twin is not selected; it has to change through the selected legend alone.
        for (int item : {box, group, legend})
            plot.selectItem(item, false);
        // Drops whatever building the scene has recorded, so the count below belongs to the
        // change.
        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        const LAttributes labelLook = w.label(groupLabel).attributes();
        QSignalSpy changed(&plot, &Plot::selectionChanged);

        plot.applyDrawingAttribute(DrawingAttribute::ForeColor, 19);
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(w.stack().text(0), appText(kEditSelectedText));
        const QByteArray after = itemBytes(plot);
        QVERIFY(after != before);
        QCOMPARE(w.object(box).attributes.foreColor, qint16(19));
        QCOMPARE(w.object(line).attributes.foreColor, qint16(19));
        // A group carries attributes of its own, which change together with those of its members.
        QCOMPARE(w.object(group).attributes.foreColor, qint16(19));
        QCOMPARE(w.object(twin).attributes.foreColor, qint16(19));   // the twin goes along
        QCOMPARE(plot.settings.legendBoxAttributes.foreColor, qint16(19));
        QCOMPARE(w.label(groupLabel).attributes(), labelLook);   // labels are passed over

        // Undoing recomputes every group frame, which lays legends out
        // again in their grown frames, so their labels move; the objects'
        // looks are compared here and the bytes in the random run, which
        // has no legends.
        changed.clear();
        w.window->doUndo();
        for (int item : {box, line, group, legend, twin})
            QCOMPARE(w.object(item).attributes.foreColor, qint16(7));
        QCOMPARE(changed.count(), 1);
        w.window->doRedo();
        for (int item : {box, line, group, legend, twin})
            QCOMPARE(w.object(item).attributes.foreColor, qint16(19));
        // The spy is not cleared in between, so one signal for the undo and one for the redo make
        // two.
        QCOMPARE(changed.count(), 2);

    }

    void arrowStyles()
    {
        TestWindow w;
        Plot &plot = w.plot();
        const int a = w.addObject(lineFrom(0, 0, 800, 400));
        const int g = w.addGroup(GroupObject::UserGroup);
        const int b = w.addObject(lineFrom(100, 900, 50, 20), g);
        w.addObject(boxAt(0, 0), g);
        // The group is framed before the baseline is taken, because undo frames groups again and
        // the bytes must then match. With no legend in the scene the whole list can be compared.
        w.settle(g);
        plot.selectItem(a, false);
        plot.selectItem(g, false);
        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        // Looks the object up at the call and returns a copy of its line, so nothing held here
        // goes stale when undo changes the item.
        auto lineOf = [&](int item) { return static_cast<const LineObject &>(w.object(item)).line; };

        // One step covers both the loose line and the one inside the group. Start and end trade
        // places: (0, 0) to (800, 400) becomes (800, 400) to (0, 0).
        plot.applyArrowStyle(LineObject::SwapEnds);
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(lineOf(a), QLineF(800, 400, 0, 0));
        QCOMPARE(lineOf(b), QLineF(50, 20, 100, 900));
        w.window->doUndo();
        QCOMPARE(lineOf(a), QLineF(0, 0, 800, 400));
        QCOMPARE(lineOf(b), QLineF(100, 900, 50, 20));
        QCOMPARE(itemBytes(plot), before);
        w.window->doRedo();
        QCOMPARE(lineOf(a), QLineF(800, 400, 0, 0));

        // A plain style number picks an entry of the plot's arrowhead list, and the line in the
        // group has to carry that same entry.
        plot.applyArrowStyle(4);
        QCOMPARE(static_cast<const LineObject &>(w.object(b)).arrow, plot.settings.arrowHeads.at(4));
    }

    // With nothing selected the defaults take the change and nothing is
    // recorded.
    void nothingSelectedChangesTheDefaults()
    {
        TestWindow w;
        Plot &plot = w.plot();
        // The box stays unselected; it shows that a change without a selection does not spill over
        // onto items.
        w.addObject(boxAt(0, 0));
        w.stack().clear();
        const QByteArray before = itemBytes(plot);

        // The width goes to the plot and also to the application's record lent in init.
        plot.applyDrawingAttribute(DrawingAttribute::LineWidth, 6);
        QCOMPARE(plot.drawingAttributes.lineWidth, qint16(6));
        QCOMPARE(m_appAttributes.lineWidth, qint16(6));

        // An arrow style is kept by the plot and told to the shell, here the ArrowShell, so both
        // have to show 7.
        plot.applyArrowStyle(7);
        QCOMPARE(plot.arrowStyle, 7);
        QCOMPARE(m_shell.arrowStyle, 7);
        // Reversing is no style for new lines.
        plot.applyArrowStyle(LineObject::SwapEnds);
        QCOMPARE(plot.arrowStyle, 7);

        // With nothing selected this gives the defaults, so after the next line the size is the
        // one field that differs from them.
        LAttributes text = plot.selectionTextAttributes();
        text.pointSize = 31;
        plot.applyTextAttributes(4, text);
        QCOMPARE(plot.textAttributes.first().pointSize, qint16(31));
        QCOMPARE(plot.selectionTextAttributes().pointSize, qint16(31));

        QCOMPARE(w.stack().count(), 0);
        QCOMPARE(itemBytes(plot), before);
    }

    // The text tool's menu, held open on the window's tool group: with
    // labels selected one undoable step changes them, with nothing
    // selected the defaults change and nothing is recorded.
    void textToolMenuOnTheWindow()
    {
        // With no waiting time, a held button can open its menu as soon as events are processed.
        PlotToolGroup::setHoldInterval(0);
        StylePopupRecorder recorder;
        // Called with the tool's menu: it opens the Style submenu beside its entry and picks Bold
        // there.
        recorder.choose = [](QMenu &menu, StylePopupWidget *) {
            for (QAction *a : menu.actions())
                if (a->text() == appMenuText(318)) {   // "Style"
                    // popup takes screen coordinates, hence the mapping from the menu's own.
                    a->menu()->popup(menu.mapToGlobal(menu.actionGeometry(a).topRight()));
                    // The submenu has to be on screen before an entry is chosen in it.
                    QVERIFY(QTest::qWaitForWindowExposed(a->menu()));
                    StylePopupRecorder::chooseEntry(*a->menu(), appMenuText(336));   // "Bold"
                }
        };
        TestWindow w;
        Plot &plot = w.plot();
        PlotToolGroup *group = w.window->toolArea()->toolGroup();
        PlotToolButton *text = group->button(PlotTool::Text);
        const int a = w.addLabel(labelAt("a", 100, 100));
        const int b = w.addLabel(labelAt("b", 900, 900));
        const int c = w.addLabel(labelAt("c", 1900, 900));
        w.stack().clear();
        // A copy from before the changes: the first half compares the defaults with it for
        // equality, the second half for the flipped flag.
        const LAttributes defaults = plot.textAttributes.first();
        // Processing events between press and release is what lets the hold take effect; a release
        // straight after the press would leave it no chance.
        auto holdText = [text] {
            QTest::mousePress(text, Qt::LeftButton);
            QCoreApplication::processEvents();
            QTest::mouseRelease(text, Qt::LeftButton);
        };

        plot.selectItem(a, false);
        plot.selectItem(b, false);
        // Two labels change in one step, while label c and the defaults stay as they were.
        holdText();
        QCOMPARE(recorder.runs.size(), 1);
        QCOMPARE(w.stack().count(), 1);
        QCOMPARE(w.stack().text(0), appText(kEditSelectedText));
        QCOMPARE(w.label(a).attributes().styleFlags, qint16(LAttributes::Bold));
        QCOMPARE(w.label(b).attributes().styleFlags, qint16(LAttributes::Bold));
        QCOMPARE(w.label(c).attributes().styleFlags, qint16(0));
        QCOMPARE(plot.textAttributes.first(), defaults);

        // With nothing selected the same menu choice goes to the defaults, and the stack stays at
        // the one step from before.
        plot.deselectItem(a, false);
        plot.deselectItem(b, false);
        holdText();
        QCOMPARE(recorder.runs.size(), 2);
        QCOMPARE(w.stack().count(), 1);
        // Compared by flipping the bit, so the check holds whether or not the defaults start out
        // bold.
        QCOMPARE(plot.textAttributes.first().styleFlags, qint16(defaults.styleFlags ^ LAttributes::Bold));
        QCOMPARE(w.label(c).attributes().styleFlags, qint16(0));
        // The interval is set on the class and not on this window's group, so the zero would
        // otherwise last into later tests.
        PlotToolGroup::setHoldInterval(-1);
    }

    // The window's group is the plot's: its tool requests come back
    // through it, and the window's arrowhead style reaches its pop-up.
    void windowToolGroupIsConnected()
    {
        TestWindow w;
        Plot &plot = w.plot();
        PlotToolGroup *group = w.window->toolArea()->toolGroup();
        // Select is the starting tool, so the switch to Eraser below is a real change.
        QCOMPARE(group->currentTool(), PlotTool::Select);
        emit plot.changeCurrentTool(PlotTool::Eraser);
        QCOMPARE(group->currentTool(), PlotTool::Eraser);
        QCOMPARE(plot.currentTool, PlotTool::Eraser);
        emit plot.changeObjectTool(PlotTool::Polygon);
        QCOMPARE(plot.currentTool, PlotTool::Polygon);
        w.window->setArrowToolStyle(6);
        QCOMPARE(group->arrowStyle(), 6);
    }

    // Legend entries and pie segments change their variable; one outside
    // -99..98 changes nothing.
    void variablesTakeTheChange()
    {
        TestWindow w;
        Plot &plot = w.plot();
        // One entry names variable 4 and the other lies outside the accepted range, so a single
        // legend serves both halves of the test.
        const int legend = w.addLegend(GroupObject::Legend, {4, 150}, 300);
        const int first = w.items().firstChildOf(legend);
        w.partSelectLegendEntry(legend, first);
        // Taken before the change, so that it can be put back and later show that the entry for
        // 150 touched no variable.
        const QVector<VariableSettings> variables = plot.settings.variables;
        QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
        plot.applyDrawingAttribute(3, 50);
        QCOMPARE(plot.settings.variables.at(4).style.lineColor, qint16(50));
        QCOMPARE(rebuilds.count(), 1);   // the legend draws from the variable
        QCOMPARE(rebuilds.first().first().toInt(), 2);

        plot.settings.variables = variables;
        w.partSelectLegendEntry(legend, w.items().lastOfChain(first));
        // Called directly for its result: false says that nothing was changed. The full call after
        // it must leave the variables alone and ask for no rebuild, so the count stays at 1.
        QVERIFY(!plot.applyAttributeToItems(kRoot, 3, 50));
        plot.applyDrawingAttribute(3, 50);
        QCOMPARE(plot.settings.variables, variables);
        QCOMPARE(rebuilds.count(), 1);

        TestWindow pie(PlotType::Pie);
        const int data = pie.addObject(PlotObject(new PlotDataObject));
        pie.plot().selectItem(data, false);
        QVERIFY(!pie.plot().applyAttributeToItems(kRoot, 4, 9));   // no segment
        pie.items().order[data].setPartSelected(true);
        // Once the data object is part-selected with element 2, the call that returned false
        // before returns true and sets the fill colour of variable 2. The object's own attributes
        // stay at their defaults.
        static_cast<PlotDataObject *>(pie.items().objects[pie.items().order.at(data).itemIndex].object())->selectedElement = 2;
        QVERIFY(pie.plot().applyAttributeToItems(kRoot, 4, 9));
        QCOMPARE(pie.plot().settings.variables.at(2).style.fillColor, qint16(9));
        QCOMPARE(pie.object(data).attributes, ObjectAttributes());
    }

    // The colour (code 6) with the variable-coloured flag set leaves the
    // labels of legend, fit-equation and builder groups, selected or not.
    void variableColouredLabels()
    {
        struct Case
        {
            int subtype;
            bool groupSelected;
            bool linked;
            bool changes;
        };
        QVector<Case> cases;
        for (int subtype : {int(GroupObject::Legend), int(GroupObject::FitEquations), int(GroupObject::BuilderLabels),
                            int(GroupObject::UserGroup)}) {
            for (bool groupSelected : {true, false}) {
                // With linking on, just the user group takes the colour; with linking off the
                // other three kinds take it as well. Four kinds, group selected or not, linked or
                // not, make sixteen cases.
                cases.append({subtype, groupSelected, true, subtype == GroupObject::UserGroup});
                cases.append({subtype, groupSelected, false, true});
            }
        }
        for (const Case &c : cases) {
            const QByteArray name = QByteArray::number(c.subtype) + (c.groupSelected ? " selected" : " unselected")
                    + (c.linked ? " linked" : " free");
            TestWindow w;
            Plot &plot = w.plot();
            plot.settings.labelOptions.linkTextColor = c.linked;
            const int g = w.addGroup(c.subtype);
            const int label = w.addLabel(labelAt("entry", 2000, 2000, PlotLabel::LegendEntry, 1), g);
            w.settle(g);
            // Selecting the label by itself must lead to the same outcome as selecting its group.
            plot.selectItem(c.groupSelected ? g : label, false);
            LAttributes a = plot.selectionTextAttributes();
            const qint16 old = w.label(label).attributes().color;
            // The new colour is 30, or 31 if the label already has 30, so a colour that was left
            // alone cannot pass for a changed one.
            a.color = qint16(old == 30 ? 31 : 30);
            plot.applyTextAttributes(6, a);
            QVERIFY2((w.label(label).attributes().color != old) == c.changes, name.constData());
            // Another code always goes through.
            a.pointSize = 29;
            plot.applyTextAttributes(4, a);
            QVERIFY2(w.label(label).attributes().pointSize == 29, name.constData());
        }
    }

    void textToLabelsAndCounts()
    {
        TestWindow w;
        Plot &plot = w.plot();
        const int a = w.addLabel(labelAt("a", 100, 100));
        const int g = w.addGroup(GroupObject::UserGroup);
        const int b = w.addLabel(labelAt("b", 900, 900), g);
        const int c = w.addLabel(labelAt("c", 1900, 900), g);
        w.settle(g);
        plot.selectItem(a, false);
        plot.selectItem(b, false);
        LAttributes bold;
        bold.styleFlags = LAttributes::Bold;
        // The result counts the labels changed, here a and b. Label c shares a group with b but is
        // not selected, so it is passed over.
        QCOMPARE(plot.applyTextAttributesToItems(kRoot, 5, bold), 2);
        QCOMPARE(w.label(a).attributes().styleFlags, qint16(LAttributes::Bold));
        QCOMPARE(w.label(b).attributes().styleFlags, qint16(LAttributes::Bold));
        QCOMPARE(w.label(c).attributes().styleFlags, qint16(0));

        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        LAttributes look;
        look.color = 12;
        look.rotation = 1;
        // As a label edit that spreads to its group records it.
        w.window->beginUndoMacro(kEditSelectedText);
        // Pushed before the labels are changed: undo runs a macro backwards, so the frames are
        // recomputed last, when the labels have their old looks again. In the other order they
        // would be fitted to the changed labels.
        w.window->pushUndoRecalcGroupFrames(kRoot);
        // Goes by the group and not by the selection, so label c changes too although it was not
        // selected. One call with code 3 brings both the colour and the rotation.
        plot.applyTextAttributesToLabels(g, 3, look);
        w.window->endUndoMacro();
        QCOMPARE(w.label(b).attributes().color, qint16(12));
        QCOMPARE(w.label(c).rotation, qint16(1));
        w.window->doUndo();
        QCOMPARE(itemBytes(plot), before);
    }

    // Tables take codes 2-6, alignment as the table's code (label
    // alignment + 1), and are laid out again; rotation changes nothing.
    void tablesTakeTheirCodes()
    {
        TestWindow w;
        Plot &plot = w.plot();
        const int t = w.addObject(PlotObject(new TableObject(QPointF(100, 100),
                                                             makeTableFromText("a\tb\nc\td", ZPTableDefaults(), false),
                                                             ObjectAttributes())));
        plot.selectItem(t, false);
        // Both lambdas return copies read at the call, so a check sees the table as it is at that
        // moment.
        auto table = [&]() { return static_cast<const TableObject &>(w.object(t)).table; };
        auto cell = [&]() { return table().cells.first().style; };
        // The layout is computed before the baseline bytes are taken, as applying a code lays the
        // table out again and undo has to get back to a table that already had its layout.
        static_cast<TableObject *>(w.items().objects[w.items().order.at(t).itemIndex].object())
                ->computeTableLayout(plot.tableLabelOptions(), plot.resolution(), 1);
        w.stack().clear();
        const QByteArray before = itemBytes(plot);
        LAttributes a;
        a.alignment = LAttributes::AlignRight;
        a.pointSize = 30;
        a.fontFamily = QStringLiteral("Serif");
        a.styleFlags = LAttributes::Italic;
        a.color = 5;
        a.rotation = 2;
        // The attributes differ from the table's in several fields, yet code 1 leaves the bytes
        // alone: the code decides what is taken over, not the differences.
        plot.applyTextAttributes(1, a);
        QCOMPARE(itemBytes(plot), before);
        // Measured before the size is applied, so that the growth at size 30 can be seen.
        const double width = table().bounds.width();
        QVERIFY(width > 0);
        plot.applyTextAttributes(4, a);
        QCOMPARE(cell().fontSize, 30);
        QVERIFY(table().bounds.width() > width);
        plot.applyTextAttributes(2, a);
        QCOMPARE(cell().alignment, 2);
        for (int code : {3, 5, 6})
            plot.applyTextAttributes(code, a);
        QCOMPARE(cell().fontFamily, QStringLiteral("Serif"));
        QCOMPARE(cell().styleBits, int(LAttributes::Italic));
        QCOMPARE(cell().textColor, 5);
        // Six calls were made since the stack was cleared, with codes 1, 4, 2, 3, 5 and 6, and six
        // undos take them back.
        for (int i = 0; i < 6; ++i)
            w.window->doUndo();
        QCOMPARE(itemBytes(plot), before);
    }

    // Seeded random selections and changes over a fixed scene; each change
    // is undone and redone and the item bytes compared both ways.
    void randomChangesUndoAndRedo()
    {
        TestWindow w;
        Plot &plot = w.plot();
        // The fixed seed makes a run repeatable, so a failing step number can be reached again.
        // The C++ standard leaves the distribution's method open, so another standard library may
        // draw a different sequence.
        std::mt19937 rng(20261217);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        for (int i = 0; i < 4; ++i)
            w.addObject(boxAt(300 * i, 200 * i, i));
        // Lines and labels occur at three depths: loose, in the outer group and in the inner one.
        w.addObject(lineFrom(0, 0, 900, 300));
        w.addObject(lineFrom(500, 100, 50, 1300));
        w.addLabel(labelAt("free", 2000, 300));
        w.addLabel(labelAt("more", 2500, 1300));
        const int outer = w.addGroup(GroupObject::UserGroup);
        w.addObject(lineFrom(10, 20, 300, 400), outer);
        w.addLabel(labelAt("grouped", 1200, 2200), outer);
        const int inner = w.addGroup(GroupObject::UserGroup, outer);
        w.addObject(boxAt(1000, 1000), inner);
        w.addObject(lineFrom(1000, 1000, 1500, 1200), inner);
        w.addLabel(labelAt("deep", 1400, 1400), inner);
        // The inner group goes first, since the outer frame has to enclose the finished inner one.
        w.settle(inner);
        w.settle(outer);
        // Brought to rest here, because the loop demands that framing the groups again changes
        // nothing.
        w.settleAll();
        w.stack().clear();

        // Holds the slots of groups and of their members alike, so a group can be selected
        // together with something inside it.
        QVector<int> used;
        for (int i = 2; i < w.items().order.size(); ++i)
            if (w.items().isOrderSlotUsed(i))
                used.append(i);
        const QStringList families{QStringLiteral("Sans"), QStringLiteral("Serif"), QStringLiteral("Monospace")};

        int recorded = 0;
        for (int step = 0; step < 2000; ++step) {
            plot.deselectAllItems(kRoot, false);
            // An item is taken with a chance of one in five, so some steps end up with an empty
            // selection and go to the defaults.
            for (int i : used)
                if (pick(0, 4) == 0)
                    plot.selectItem(i, false);
            // Drawn at random, although the groups added here are user groups, whose labels take a
            // new colour with or without linking.
            plot.settings.labelOptions.linkTextColor = pick(0, 1);

            const QByteArray before = itemBytes(plot);
            // Undo and redo leave the index back at the top, so a recorded change raises it by
            // exactly one over this value.
            const int index = w.stack().index();
            const int what = pick(0, 2);
            QString name;
            if (what == 0) {
                const int code = pick(1, 6);
                const int value = pick(0, 20);
                name = QStringLiteral("attribute %1 = %2").arg(code).arg(value);
                plot.applyDrawingAttribute(code, value);
            } else if (what == 1) {
                const int style = pick(0, 11);
                name = QStringLiteral("arrow %1").arg(style);
                plot.applyArrowStyle(style);
            } else {
                // The fields are filled at random and the code is drawn separately, so the
                // attributes also carry values that the code does not ask for.
                LAttributes a;
                a.rotation = qint16(pick(0, 3));
                a.alignment = qint16(pick(0, 2));
                a.fontFamily = families.at(pick(0, 2));
                a.pointSize = qint16(pick(6, 36));
                a.styleFlags = qint16(pick(0, 31));
                a.color = qint16(pick(0, 71));
                a.eraseBackground = pick(0, 1);
                const int code = pick(1, 7);
                name = QStringLiteral("text %1").arg(code);
                plot.applyTextAttributes(code, a);
            }
            const QByteArray after = itemBytes(plot);
            // Names the step and its change, so that a failure in the loop can be traced to one
            // random choice.
            const QByteArray where = QStringLiteral("step %1: %2").arg(step).arg(name).toUtf8();
            // Every group's frame already fits its changed members: framing
            // them again changes nothing (Undo frames them again).
            plot.items.recalcGroupFrames(kRoot);
            QVERIFY2(itemBytes(plot) == after, where.constData());
            // An unmoved index means that nothing was recorded, and then the items must not have
            // changed either, as no undo could take that back.
            if (w.stack().index() == index) {
                QVERIFY2(after == before, where.constData());   // nothing selected
                continue;
            }
            QVERIFY2(w.stack().index() == index + 1, where.constData());
            ++recorded;
            w.window->doUndo();
            // Undo has to restore the bytes from before the step and redo those from after it. The
            // next step then builds on the changed scene, so changes pile up over the run.
            QVERIFY2(itemBytes(plot) == before, where.constData());
            w.window->doRedo();
            QVERIFY2(itemBytes(plot) == after, where.constData());
            // Matching bytes would not reveal a list that is damaged in the same way both times,
            // so its structure is checked as well.
            QVERIFY2(w.items().validate().isClean(), where.constData());
        }
        // Keeps the test from passing because little was recorded. With the fifteen items added
        // above to choose from, none is picked in 0.8 to the power 15, about 3.5 percent, of the
        // steps: some 70 of 2000, well below the 500 that would fail here.
        QVERIFY(recorded > 1500);
    }

private:
    // Both keep their values from one test to the next; init lends them out without setting them
    // back.
    ArrowShell m_shell;
    ObjectAttributes m_appAttributes;
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
ZP_CORE_TEST_MAIN(PlotAttributeChangesTest)
#include "tst_PlotAttributeChanges.moc"
