#include "core/AppServices.h"
#include "core/CoreServices.h"
#include "core/ZPCursors.h"
#include "plot/Plot.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"
#include "support/CoreTestMain.h"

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
}

void PlotToolSlotsTest::cleanupTestCase()
{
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

ZP_CORE_TEST_MAIN(PlotToolSlotsTest)
#include "tst_PlotToolSlots.moc"
