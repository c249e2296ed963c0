#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/CoreServices.h"
#include "core/ZPCursors.h"
#include "plot/Plot.h"
#include "plot/PlotDialogPrompt.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"
#include "support/FakeAppShell.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr int kRoot = PlotItemList::kRoot;

struct RebuildCall
{
    int mode;
    PlotRebuildFlags flags;
    int scriptFlags;
};
QVector<RebuildCall> g_rebuilds;
QVector<int> g_timerStarts;
bool g_altHeld = false;

int recordRebuild(Plot &, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    g_rebuilds.append({mode, flags, scriptFlags});
    return 0;
}

// The timer of a pending tool click only notes its interval: a test ends
// the click itself with receiveDblClickTimeout.
void recordTimer(Plot &, int msec)
{
    g_timerStarts.append(msec);
}

int addLabel(Plot &plot)
{
    PlotLabel l;
    l.reset();
    l.setText(QStringLiteral("text"));
    l.position = QPointF(100, 100);
    return plot.items.addNewLabelItem(l, kRoot, -1, -1, false);
}

bool isSelected(const Plot &plot, int item)
{
    return plot.items.order.at(item).flags & PListObject::Selected;
}

// Axis limits that differ from automatic ones in every field the unzoom
// touches.
ALimits fixedLimits(double lo, double hi)
{
    ALimits l;
    l.minimum = lo;
    l.maximum = hi;
    l.workingMinimum = lo - 1;
    l.workingMaximum = hi + 1;
    l.flags = ALimits::MinFixed | ALimits::MaxFixed | ALimits::WorkingMinOverridden | ALimits::WorkingMaxOverridden;
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// The palette's slots and the defaults they leave

namespace {

// A shell that notes what the plot hands the application as its defaults.
class DefaultsShell : public FakeAppShell
{
public:
    void setColorPalette(const QVector<QColor> &colors) override { palettes.append(colors); }
    void setStyleModified(bool modified) override { styleModified.append(modified); }
    int defaultArrowStyle() const override { return arrowStyle; }
    void setDefaultArrowStyle(int style) override { arrowStyle = style; }

    QVector<QVector<QColor>> palettes;
    QVector<bool> styleModified;
    int arrowStyle = -1;
};

// The application's records lent while it lives.
struct LentDefaults
{
    PlotSettings settings{PlotType::Box};
    ObjectAttributes attributes;
    LentDefaults()
    {
        AppRecord<PlotSettings>::lend(&settings);
        AppRecord<ObjectAttributes>::lend(&attributes);
    }
    ~LentDefaults()
    {
        AppRecord<PlotSettings>::lend(nullptr);
        AppRecord<ObjectAttributes>::lend(nullptr);
    }
};

struct SlotCase
{
    const char *name;
    int plotType;
    void (*prepare)(PlotSettings &);   // before the slot; may be null
    void (*slot)(Plot &);
    void (*expect)(PlotSettings &);    // what the slot changes; null: nothing
    bool remembers;
    bool selection;
    bool rebuild;
};

// The axes the palette numbers 0 to 3 reach, in that order.
Axis &axisOf(PlotSettings &s, int which)
{
    Axis *four[4] = {&s.axes.xAxis, &s.axes.yAxis, &s.axes.y2Axis, &s.axes.x2Axis};
    return *four[which];
}

const SlotCase kSlotCases[] = {
    {"interior colour", PlotType::Line, nullptr, [](Plot &p) { p.receivePlotInteriorColor(5); },
     [](PlotSettings &s) { s.generalOptions.interiorColor = 5; }, true, false, true},
    {"background colour", PlotType::Line, nullptr, [](Plot &p) { p.receivePlotBackgroundColor(3); },
     [](PlotSettings &s) { s.generalOptions.backgroundColor = 3; }, true, false, true},
    {"interior hidden", PlotType::Line, nullptr, [](Plot &p) { p.receiveShowInteriorChanged(false); },
     [](PlotSettings &s) { s.generalOptions.interiorColor = -1; }, true, false, true},
    {"interior shown: waits for a colour", PlotType::Line, [](PlotSettings &s) { s.generalOptions.interiorColor = -1; },
     [](Plot &p) { p.receiveShowInteriorChanged(true); }, nullptr, false, false, false},
    {"background hidden", PlotType::Line, nullptr, [](Plot &p) { p.receiveShowBackgroundChanged(false); },
     [](PlotSettings &s) { s.generalOptions.backgroundColor = -1; }, true, false, true},
    {"background shown: waits for a colour", PlotType::Line,
     [](PlotSettings &s) { s.generalOptions.backgroundColor = -1; }, [](Plot &p) { p.receiveShowBackgroundChanged(true); },
     nullptr, false, false, false},
    {"frame toggle off on a Pie plot draws the frame", PlotType::Pie, nullptr,
     [](Plot &p) { p.receiveShowFrameChanged(false); }, [](PlotSettings &s) { s.generalOptions.drawPieFrame = true; },
     true, false, true},
    {"frame toggle on on a Pie plot hides it", PlotType::Pie, [](PlotSettings &s) { s.generalOptions.drawPieFrame = true; },
     [](Plot &p) { p.receiveShowFrameChanged(true); }, [](PlotSettings &s) { s.generalOptions.drawPieFrame = false; },
     true, false, true},
    {"frame toggle on a Line plot", PlotType::Line, nullptr, [](Plot &p) { p.receiveShowFrameChanged(false); },
     nullptr, false, false, false},
    {"swap X and Y", PlotType::Scatter, nullptr, [](Plot &p) { p.receiveSwapXYChanged(true); },
     [](PlotSettings &s) { s.axes.axesSwapped = true; }, true, false, true},
    {"no X axis", PlotType::Line, nullptr, [](Plot &p) { p.receiveNoAxisChanged(true, 0); },
     [](PlotSettings &s) { axisOf(s, 0).setNoAxis(); }, true, true, true},
    {"no second Y axis", PlotType::DoubleY, nullptr, [](Plot &p) { p.receiveNoAxisChanged(true, 2); },
     [](PlotSettings &s) { s.axes.y2Axis.setNoAxis(); }, true, true, true},
    {"no second X axis", PlotType::DoubleX, nullptr, [](Plot &p) { p.receiveNoAxisChanged(true, 3); },
     [](PlotSettings &s) { s.axes.x2Axis.setNoAxis(); }, true, true, true},
    {"Y axis back", PlotType::Line, [](PlotSettings &s) { s.axes.yAxis.setNoAxis(); },
     [](Plot &p) { p.receiveNoAxisChanged(false, 1); }, [](PlotSettings &s) { s.axes.yAxis.clearNoAxis(); }, true,
     true, true},
    {"no axis 4", PlotType::Line, nullptr, [](Plot &p) { p.receiveNoAxisChanged(true, 4); }, nullptr, false, false,
     false},
    {"no axis -1", PlotType::Line, nullptr, [](Plot &p) { p.receiveNoAxisChanged(true, -1); }, nullptr, false, false,
     false},
    {"Y axis colour", PlotType::Line, nullptr, [](Plot &p) { p.receiveAxisColorChanged(1, 4); },
     [](PlotSettings &s) { s.axes.yAxis.position.axisColor = 4; }, true, true, true},
    {"second X axis colour", PlotType::DoubleX, nullptr, [](Plot &p) { p.receiveAxisColorChanged(3, 2); },
     [](PlotSettings &s) { s.axes.x2Axis.position.axisColor = 2; }, true, true, true},
    {"unchanged axis colour", PlotType::Line, [](PlotSettings &s) { s.axes.xAxis.position.axisColor = 6; },
     [](Plot &p) { p.receiveAxisColorChanged(0, 6); }, nullptr, false, false, false},
    {"axis colour of axis 4", PlotType::Line, nullptr, [](Plot &p) { p.receiveAxisColorChanged(4, 2); }, nullptr,
     false, false, false},
    {"axis colour of axis -1", PlotType::Line, nullptr, [](Plot &p) { p.receiveAxisColorChanged(-1, 2); }, nullptr,
     false, false, false},
    {"second Y grid colour, minor grid kept", PlotType::DoubleY, nullptr,
     [](Plot &p) { p.receiveGridColorChanged(2, 6); },
     [](PlotSettings &s) { s.axes.y2Axis.position.majorGridColor = 6; }, true, false, true},
    {"unchanged grid colour", PlotType::Line, [](PlotSettings &s) { s.axes.yAxis.position.majorGridColor = 3; },
     [](Plot &p) { p.receiveGridColorChanged(1, 3); }, nullptr, false, false, false},
    {"grid colour of axis 4", PlotType::Line, nullptr, [](Plot &p) { p.receiveGridColorChanged(4, 6); }, nullptr,
     false, false, false},
    {"remove curve fit without a variable", PlotType::Line, nullptr, [](Plot &p) { p.doRemoveCurveFit(); }, nullptr,
     false, false, false},
    {"remove curve fit of a variable without fits", PlotType::Line, nullptr, [](Plot &p) { p.doRemoveCurveFit(0); },
     nullptr, false, false, false},
};

} // namespace

class PlotToolSlotsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void toolClicks_data();
    void toolClicks();
    void mouseTracking_data();
    void mouseTracking();
    void cursorTable_data();
    void cursorTable();
    void unchangedCursorIdSetsNothing();
    void unzoom_data();
    void unzoom();

    void slotTable_data();
    void slotTable();
    void rememberedDefaults();
    void drawingDefaults();
    void rulers();
    void rulerGridDialog_data();
    void rulerGridDialog();
    void variableSettings();

private:
    CoreServices m_services;
    const CoreServices *m_previousServices = nullptr;
    ZPCursors m_cursors;
};

void PlotToolSlotsTest::initTestCase()
{
    m_previousServices = installedCoreServices();
    if (m_previousServices)
        m_services = *m_previousServices;
    m_services.cursors = &m_cursors;
    installCoreServices(&m_services);
    Plot::setRecalculator(recordRebuild);
    Plot::setToolClickTimer(recordTimer);
    Plot::setAltKeyQuery([] { return g_altHeld; });
    qRegisterMetaType<PlotRebuildFlags>();
}

void PlotToolSlotsTest::cleanupTestCase()
{
    PlotDialogPrompt::setPrompt(nullptr);
    Plot::setAltKeyQuery(nullptr);
    Plot::setToolClickTimer(nullptr);
    Plot::setRecalculator(nullptr);
    installCoreServices(m_previousServices);
}

void PlotToolSlotsTest::init()
{
    g_rebuilds.clear();
    g_timerStarts.clear();
    g_altHeld = false;
}

void PlotToolSlotsTest::toolClicks_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("expired");   // the interval ended between the two
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("rebuilds");
    QTest::addColumn<bool>("labelSelected");
    // Alt is held from the second choice on: a cursor set again by it
    // shows the zoom-out id.
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("timerStarts");

    QTest::newRow("zoom twice inside: unzoom, cursor kept") << 9 << false << 9 << 1 << false << 3 << 1;
    QTest::newRow("zoom twice after: cursor only") << 9 << true << 9 << 0 << false << 4 << 2;
    QTest::newRow("zoom then line inside: no double click") << 9 << false << 2 << 0 << false << 5 << 1;
    QTest::newRow("line then zoom inside: no double click") << 2 << false << 9 << 0 << false << 4 << 1;
    QTest::newRow("select twice inside: all selected") << 0 << false << 0 << 0 << true << -1 << 1;
    QTest::newRow("select twice after: nothing selected") << 0 << true << 0 << 0 << false << -1 << 2;
    QTest::newRow("line twice inside: no action") << 2 << false << 2 << 0 << false << 5 << 1;
}

void PlotToolSlotsTest::toolClicks()
{
    QFETCH(int, first);
    QFETCH(bool, expired);
    QFETCH(int, second);
    QFETCH(int, rebuilds);
    QFETCH(bool, labelSelected);
    QFETCH(int, cursor);
    QFETCH(int, timerStarts);

    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    const int label = addLabel(plot);
    QSignalSpy selection(&plot, &Plot::selectionChanged);

    plot.receiveCurrentToolChanged(first);
    QVERIFY(plot.toolClickPending);
    QCOMPARE(g_timerStarts.value(0), QApplication::doubleClickInterval());
    if (expired) {
        plot.receiveDblClickTimeout();
        QVERIFY(!plot.toolClickPending);
    }
    g_altHeld = true;
    plot.receiveCurrentToolChanged(second);

    QCOMPARE(plot.currentTool, second);
    QCOMPARE(plot.previousTool, first);
    QCOMPARE(g_rebuilds.size(), rebuilds);
    for (const RebuildCall &call : qAsConst(g_rebuilds)) {
        QCOMPARE(call.mode, 0);
        QCOMPARE(int(call.flags), 0);
        QCOMPARE(call.scriptFlags, 0);
    }
    QCOMPARE(isSelected(plot, label), labelSelected);
    // Each rebuild reports the selection once; selecting all once more.
    QCOMPARE(selection.count(), rebuilds + (labelSelected ? 1 : 0));
    QCOMPARE(plot.currentCursor, cursor);
    // A second choice inside the interval does not start it again.
    QCOMPARE(g_timerStarts.size(), timerStarts);
}

void PlotToolSlotsTest::mouseTracking_data()
{
    QTest::addColumn<bool>("trackingBefore");
    QTest::addColumn<QVector<int>>("tools");
    QTest::addColumn<QVector<bool>>("tracking");   // after each choice

    QTest::newRow("zoom then line keeps it") << false << QVector<int>{9, 2} << QVector<bool>{true, true};
    QTest::newRow("select turns it off") << false << QVector<int>{9, 0} << QVector<bool>{true, false};
    QTest::newRow("drawing tools keep it off") << false << QVector<int>{2, 1, 13} << QVector<bool>{false, false, false};
    QTest::newRow("drawing tools keep it on") << true << QVector<int>{2, 15} << QVector<bool>{true, true};
    QTest::newRow("select again changes nothing") << true << QVector<int>{0} << QVector<bool>{true};
}

void PlotToolSlotsTest::mouseTracking()
{
    QFETCH(bool, trackingBefore);
    QFETCH(QVector<int>, tools);
    QFETCH(QVector<bool>, tracking);

    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.setMouseTracking(trackingBefore);
    for (int i = 0; i < tools.size(); ++i) {
        plot.receiveCurrentToolChanged(tools.at(i));
        plot.receiveDblClickTimeout();
        QCOMPARE(plot.hasMouseTracking(), tracking.at(i));
    }
}

void PlotToolSlotsTest::cursorTable_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("id");

    QTest::newRow("select") << 0 << false << -1;
    QTest::newRow("text") << 1 << false << -2;
    QTest::newRow("eraser") << 5 << false << 1;
    QTest::newRow("identify") << 6 << false << 2;
    QTest::newRow("align") << 7 << false << -1;
    QTest::newRow("data selection") << 8 << false << 6;
    QTest::newRow("zoom") << 9 << false << 3;
    QTest::newRow("zoom with Alt") << 9 << true << 4;
    QTest::newRow("text with Alt") << 1 << true << -2;
    for (int tool : {2, 3, 4, 10, 11, 12, 13, 14, 15})
        QTest::addRow("drawing tool %d", tool) << tool << false << 5;
    QTest::newRow("below the tools") << -1 << false << -1;
    QTest::newRow("above the tools") << 16 << false << -1;
}

void PlotToolSlotsTest::cursorTable()
{
    QFETCH(int, tool);
    QFETCH(bool, alt);
    QFETCH(int, id);

    QCOMPARE(PlotTool::cursorId(tool, alt), id);

    // The widget shows the table's cursor of that id.
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.currentCursor = 99;
    g_altHeld = alt;
    plot.doSetCurrentCursor(tool);
    QCOMPARE(plot.currentCursor, id);
    const QCursor expected = m_cursors.cursor(id);
    QCOMPARE(plot.cursor().shape(), expected.shape());
    QCOMPARE(plot.cursor().hotSpot(), expected.hotSpot());
}

void PlotToolSlotsTest::unchangedCursorIdSetsNothing()
{
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.currentTool = PlotTool::Text;
    plot.doSetCurrentCursor();
    QCOMPARE(plot.cursor().shape(), Qt::IBeamCursor);

    // Another tool of the same id: the widget's cursor is not touched.
    plot.setCursor(Qt::WaitCursor);
    plot.currentCursor = 5;
    plot.doSetCurrentCursor(PlotTool::Box);
    QCOMPARE(plot.cursor().shape(), Qt::WaitCursor);
    // The zoom tool's id follows Alt at every call.
    plot.doSetCurrentCursor(PlotTool::Zoom);
    QCOMPARE(plot.currentCursor, 3);
    g_altHeld = true;
    plot.doSetCurrentCursor(PlotTool::Zoom);
    QCOMPARE(plot.currentCursor, 4);
}

void PlotToolSlotsTest::unzoom_data()
{
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("zoomed: the saved limits") << true;
    QTest::newRow("not zoomed: automatic limits") << false;
}

void PlotToolSlotsTest::unzoom()
{
    QFETCH(bool, zoomed);

    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    AxisOptions &axes = plot.settings.axes;
    axes.xAxis.limits = fixedLimits(1, 2);
    axes.yAxis.limits = fixedLimits(3, 4);
    axes.x2Axis.limits = fixedLimits(5, 6);
    axes.y2Axis.limits = fixedLimits(7, 8);
    Limits saved;
    saved.x = fixedLimits(-1, 10);
    saved.y = fixedLimits(-2, 20);
    saved.x2 = fixedLimits(-3, 30);
    saved.y2 = fixedLimits(-4, 40);
    plot.settings.zoomed = zoomed;
    plot.settings.preZoomLimits = saved;

    // Through the tool: the zoom tool chosen twice inside the interval.
    plot.receiveCurrentToolChanged(PlotTool::Zoom);
    plot.receiveCurrentToolChanged(PlotTool::Zoom);

    QCOMPARE(g_rebuilds.size(), 1);
    QCOMPARE(plot.settings.zoomed, zoomed);
    QCOMPARE(plot.settings.preZoomLimits, saved);
    if (zoomed) {
        QCOMPARE(axes.copyLimits(), saved);
        return;
    }
    const double bounds[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    const Axis *four[4] = {&axes.xAxis, &axes.yAxis, &axes.x2Axis, &axes.y2Axis};
    for (int i = 0; i < 4; ++i) {
        const ALimits &l = four[i]->limits;
        QVERIFY(l.isAuto());
        QCOMPARE(l.minimum, bounds[i][0]);
        QCOMPARE(l.maximum, bounds[i][1]);
        QCOMPARE(l.workingMinimum, bounds[i][0]);
        QCOMPARE(l.workingMaximum, bounds[i][1]);
    }
}

void PlotToolSlotsTest::slotTable_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kSlotCases)); ++i)
        QTest::newRow(kSlotCases[i].name) << i;
}

void PlotToolSlotsTest::slotTable()
{
    QFETCH(int, row);
    const SlotCase &c = kSlotCases[row];

    DefaultsShell shell;
    LentDefaults lent;
    Plot plot(PlotSettings(), GeneralFitTable(), c.plotType, nullptr);
    if (c.prepare)
        c.prepare(plot.settings);
    PlotSettings expected = plot.settings;
    if (c.expect)
        c.expect(expected);
    const PlotSettings lentBefore = lent.settings;

    // Only what the slot emits itself: the rebuild reports the selection too.
    QObject::disconnect(&plot, &Plot::rebuildThePlot, &plot, &Plot::receivePlotRebuild);
    QSignalSpy selection(&plot, &Plot::selectionChanged);
    QSignalSpy rebuilds(&plot, &Plot::rebuildThePlot);
    c.slot(plot);

    QVERIFY(plot.settings == expected);
    QCOMPARE(selection.count(), c.selection ? 1 : 0);
    QCOMPARE(rebuilds.count(), c.rebuild ? 1 : 0);
    if (c.rebuild) {
        const QList<QVariant> args = rebuilds.first();
        QCOMPARE(args.at(0).toInt(), 0);
        QCOMPARE(int(args.at(1).value<PlotRebuildFlags>()), 0);
        QCOMPARE(args.at(2).toInt(), 0);
    }
    QCOMPARE(shell.styleModified, c.remembers ? QVector<bool>{true} : QVector<bool>());
    if (!c.remembers) {
        QVERIFY(lent.settings == lentBefore);
        return;
    }
    // The next new plot starts from the changed look.
    QCOMPARE(lent.settings.plotType, 0);
    QVERIFY(lent.settings.generalOptions == expected.generalOptions);
    QCOMPARE(lent.settings.axes.axesSwapped, expected.axes.axesSwapped);
    for (int axis = 0; axis < 4; ++axis)
        QVERIFY(axisOf(lent.settings, axis).position == axisOf(expected, axis).position);
}

void PlotToolSlotsTest::rememberedDefaults()
{
    DefaultsShell shell;
    LentDefaults lent;
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::DoubleY, nullptr);
    PlotSettings &s = plot.settings;
    s.axes.xAxis.limits = fixedLimits(1, 2);
    s.axes.yAxis.limits = fixedLimits(3, 4);
    s.axes.x2Axis.limits = fixedLimits(5, 6);
    s.axes.y2Axis.limits = fixedLimits(7, 8);
    s.zoomed = true;
    s.preZoomLimits.x = fixedLimits(0, 10);
    s.axes.yAxis.breakInfo.breakOn = true;
    s.axes.y2Axis.breakInfo.breakOn = true;
    s.errorBars[0].firstOn = true;
    s.errorBars[0].first.upperColumn = 2;
    s.errorBars[98].secondOn = true;
    s.errorBars[98].second.lowerColumn = 3;
    s.axes.axesSwapped = true;
    s.axes.secondSwapFlag = false;
    s.perPlotFlag = true;
    s.notYetCalculated = true;
    s.generalOptions.backgroundColor = 5;
    s.generalOptions.interiorColor = -1;
    s.axes.yAxis.position.axisColor = 2;
    s.labelKindAttributes[3].color = 4;
    plot.colorPalette[9] = QColor(1, 2, 3);
    const PlotSettings before = s;

    plot.rememberSettingsAsDefaults();

    // The plot itself keeps everything.
    QVERIFY(plot.settings == before);
    const PlotSettings &d = lent.settings;
    QCOMPARE(d.plotType, 0);
    for (const Axis *axis : {&d.axes.xAxis, &d.axes.yAxis, &d.axes.x2Axis, &d.axes.y2Axis}) {
        QVERIFY(axis->limits.isAuto());
        QVERIFY(!axis->breakInfo.breakOn);
    }
    QVERIFY(!d.zoomed);
    for (const EBar &e : d.errorBars) {
        QVERIFY(!e.firstOn && !e.secondOn);
        for (const EBar::Bar *b : {&e.first, &e.second}) {
            QCOMPARE(b->upperColumn, -1);
            QCOMPARE(b->lowerColumn, -1);
        }
    }
    // Prepared as a template.
    QVERIFY(d.axes.secondSwapFlag);
    QVERIFY(d.templateLabelAttributes == before.labelKindAttributes);
    QVERIFY(!d.perPlotFlag);
    QVERIFY(!d.notYetCalculated);
    // The look stays.
    QCOMPARE(d.generalOptions.backgroundColor, qint16(5));
    QCOMPARE(d.generalOptions.interiorColor, qint16(-1));
    QVERIFY(d.axes.axesSwapped);
    QCOMPARE(d.axes.yAxis.position.axisColor, qint16(2));
    QVERIFY(d.labelKindAttributes == before.labelKindAttributes);
    QVERIFY(d.dimensions == before.dimensions);

    QCOMPARE(shell.palettes.size(), 1);
    QCOMPARE(shell.palettes.first().size(), ColorPaletteSize);
    QCOMPARE(shell.palettes.first(), plot.colorPalette);
    QCOMPARE(shell.styleModified, QVector<bool>{true});
}

void PlotToolSlotsTest::drawingDefaults()
{
    DefaultsShell shell;
    LentDefaults lent;
    shell.arrowStyle = 2;
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    QCOMPARE(plot.arrowStyle, 2);

    plot.drawingAttributes.setByIndex(DrawingAttribute::ForeColor, 4);
    plot.drawingAttributes.setByIndex(DrawingAttribute::LineStyle, 3);
    plot.arrowStyle = 7;
    plot.storeDrawingDefaults();
    QVERIFY(lent.attributes == plot.drawingAttributes);
    QCOMPARE(shell.arrowStyle, 7);
    // Storing them is not a change of the style's plot settings.
    QVERIFY(shell.styleModified.isEmpty());

    // New plots and copies draw with them.
    const Plot next(PlotSettings(), GeneralFitTable(), PlotType::Scatter, nullptr);
    QVERIFY(next.drawingAttributes == plot.drawingAttributes);
    QCOMPARE(next.arrowStyle, 7);
    shell.arrowStyle = 1;
    const Plot copy(plot, nullptr);
    QCOMPARE(copy.arrowStyle, 1);
}

void PlotToolSlotsTest::rulers()
{
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    QSignalSpy changed(&plot, &Plot::showRulersChanged);
    auto signalled = [&changed] {
        QVector<bool> values;
        for (const QList<QVariant> &args : qAsConst(changed))
            values.append(args.at(0).toBool());
        return values;
    };

    plot.toggleShowRulers();
    plot.toggleShowRulers();
    QCOMPARE(signalled(), (QVector<bool>{true, false}));
    QVERIFY(!plot.showRulers);

    plot.setShowRulers(false);
    QCOMPARE(changed.count(), 2);
    plot.setShowRulers(true);
    plot.setShowRulers(true);
    QCOMPARE(signalled(), (QVector<bool>{true, false, true}));
    QVERIFY(plot.showRulers);

    plot.setShowGrid(true);
    QVERIFY(plot.showGrid);
    QCOMPARE(changed.count(), 3);
}

void PlotToolSlotsTest::rulerGridDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("rulersBefore");
    QTest::addColumn<bool>("rulers");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("signalCount");

    QTest::newRow("rulers and grid on") << true << false << true << true << 1;
    QTest::newRow("rulers kept, grid on") << true << true << true << true << 0;
    QTest::newRow("rulers off") << true << true << false << false << 1;
    QTest::newRow("cancelled") << false << false << true << true << 0;
}

void PlotToolSlotsTest::rulerGridDialog()
{
    QFETCH(bool, accept);
    QFETCH(bool, rulersBefore);
    QFETCH(bool, rulers);
    QFETCH(bool, grid);
    QFETCH(int, signalCount);

    DefaultsShell shell;
    LentDefaults lent;
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    plot.showRulers = rulersBefore;
    QVector<PlotDialogRequest> asked;
    QVector<bool> shownRulers;   // what the dialog opened with
    PlotDialogPrompt::setPrompt([&](const PlotDialogRequest &request, PlotDialogAnswer &answer) {
        asked.append(request);
        shownRulers.append(answer.showRulers);
        answer.showRulers = rulers;
        answer.showGrid = grid;
        return accept;
    });
    QSignalSpy changed(&plot, &Plot::showRulersChanged);

    plot.showRulerGridDialog();
    PlotDialogPrompt::setPrompt(nullptr);

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, PlotDialogKind::RulersAndGrids);
    QCOMPARE(shownRulers, QVector<bool>{rulersBefore});
    QCOMPARE(changed.count(), signalCount);
    QCOMPARE(plot.showRulers, accept ? rulers : rulersBefore);
    QCOMPARE(plot.showGrid, accept && grid);
    QCOMPARE(shell.styleModified.size(), accept ? 1 : 0);
}

void PlotToolSlotsTest::variableSettings()
{
    // The dialog opens at the variable asked for, -1 by default.
    Plot plot(PlotSettings(), GeneralFitTable(), PlotType::Line, nullptr);
    QVector<int> pages;
    PlotDialogPrompt::setPrompt([&pages](const PlotDialogRequest &request, PlotDialogAnswer &) {
        if (request.kind == PlotDialogKind::VariableSettings)
            pages.append(request.page);
        return false;
    });
    plot.doVariableSettings();
    plot.doVariableSettings(3);
    PlotDialogPrompt::setPrompt(nullptr);
    QCOMPARE(pages, (QVector<int>{-1, 3}));
}

ZP_CORE_TEST_MAIN(PlotToolSlotsTest)
#include "tst_PlotToolSlots.moc"
