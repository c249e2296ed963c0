/*
 * Checks the order and the safety of a full plot rebuild without any window or drawing. A host
 * made of plain records and a set of rebuild steps write each interesting call into one shared
 * string log, and the tests compare that log with the calls expected for a plot type and rebuild
 * mode. Rig joins a small data window, the host and the steps, and its run() starts one rebuild on
 * an empty log. Failures, exceptions and nested requests are set off through changed selections or
 * hooks, after which the old picture, the chosen first rows and the busy flag must be as before.
 * The last tests look at label clean-up and at the counting of rows.
 */
#include "core/WindowBase.h"
#include "axes/PlotDataGathering.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildSteps.h"
#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "objects/GroupObject.h"
#include "objects/PlotDataObject.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"
#include "support/CoreTestMain.h"
#include "support/DataWindowFixture.h"
#include "support/FakeAppShell.h"
#include "support/FakePlotItemHost.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Appears in the log as updateLayoutForPlot 5, so the expected call lists contain this number.
constexpr int PlotWindowId = 5;

// A plot as plain records; every call the recalculation makes of the plot,
// its window or the application goes into the shared log.
class RecordingHost : public PlotRebuildHost
{
public:
    // Keeps a reference to the log, which therefore has to outlive the host.
    explicit RecordingHost(QStringList &log) : m_log(log)
    {
        // The list is created without a host, so it gets one here before its order list is set up.
        list.setHost(&itemHost);
        list.initOrderList();
        // This page differs in size from the one in layout below, so a test can tell a page that
        // was kept from one replaced by the default of the plot type.
        plotSettings.dimensions.pageRect = QRectF(0, 0, 600, 300);
        plotSettings.dimensions.innerRect = plotSettings.dimensions.pageRect;
        plotSettings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
        layout.pageRect = QRectF(0, 0, 500, 400);
        layout.innerRect = QRectF(50, 40, 400, 300);
    }

    PlotSettings &settings() override { return plotSettings; }
    PlotDataSelection &selection() override { return dataSelection; }
    PlotItemList &items() override { return list; }
    PlotRebuildState &state() override { return rebuildState; }

    void clearLabelLayoutMemory() override { note("clearLabelLayoutMemory"); }
    void markWindowModified(bool) override { note("markWindowModified"); }
    void setUpdatesEnabled(bool on) override
    {
        // The state is kept as well as logged, because tests read it in the middle of a rebuild
        // and after an exception.
        updatesOn = on;
        note(on ? "updates on" : "updates off");
    }
    void clearLinkedColumnFits(bool) override { note("clearLinkedColumnFits"); }
    void recalculateCurveFits(bool) override { note("recalculateCurveFits"); }
    void setFitTablesVisible(bool, int) override { note("setFitTablesVisible"); }
    // Answers that no table was made, and leaves no trace in the log.
    int makeFitResultsTable(ColumnCurveFit &, int) override { return -1; }
    int windowId() const override { return PlotWindowId; }
    void clearUndoStack() override { note("clearUndoStack"); }
    void resetWindowSize() override { note("resetWindowSize"); }
    void clearColumnLinkLists(bool) override { note("clearColumnLinkLists"); }
    void updateLayoutForPlot(int id) override { note(QStringLiteral("updateLayoutForPlot %1").arg(id)); }
    PlotFrameGeometry defaultLayoutForType(int plotType) const override
    {
        // The method is const, but the log is a reference to an outside object and can still be
        // appended to.
        m_log.append(QStringLiteral("defaultLayoutForType %1").arg(plotType));
        return layout;
    }

    void setType(int type)
    {
        // The type is held in two places, the settings and the item host, and both have to agree.
        plotSettings.plotType = type;
        itemHost.type = type;
    }
    // The ready flag of the plot-data item of the main group; false when
    // there is none.
    bool dataItemReady() const
    {
        // Looks for the main group first and then for the plot-data item inside it; a negative
        // index from either search means there is none.
        const int main = list.findMainGroup();
        const int item = main < 0 ? -1 : list.findItemOfKind(main, AbstractPObject::PlotData, -1, 1);
        if (item < 0)
            return false;
        // The cast relies on the search above having asked for items of the plot-data kind.
        return static_cast<PlotDataObject *>(list.objects.at(list.order.at(item).itemIndex).object())->ready;
    }

    PlotSettings plotSettings{2};
    PlotDataSelection dataSelection;
    // Declared before the list that points to it, so it is still there when the list is destroyed.
    FakePlotItemHost itemHost;
    PlotItemList list{nullptr};
    PlotRebuildState rebuildState;
    PlotFrameGeometry layout;
    bool updatesOn = true;

private:
    void note(const QString &call) { m_log.append(call); }
    QStringList &m_log;
};

// The stand-in steps with hooks: a failing extents step and a call made
// from inside the grid step or the builder.
class HookedSteps : public PlotRebuildSteps
{
public:
    explicit HookedSteps(QStringList *log) : PlotRebuildSteps(log) {}

    bool scaleAxesForPlot(PlotRebuildHost &host, PlotRebuildWork &work, int mode, bool isTemplate) override
    {
        // The base class is called first so that the step is logged, and its result is replaced:
        // true stands for a failed step and ends the rebuild.
        PlotRebuildSteps::scaleAxesForPlot(host, work, mode, isTemplate);
        return failScaling;
    }
    bool gatherFillData(PlotRebuildHost &host, PlotRebuildWork &work) override
    {
        PlotRebuildSteps::gatherFillData(host, work);
        // A number that differs from the 0 of other plot types, so that makeLegend 4 in the log
        // shows where the legend got its count.
        work.fill.count = 4;
        return false;
    }
    void recordGrids(PlotRebuildHost &host, PlotRebuildWork &work) override
    {
        PlotRebuildSteps::recordGrids(host, work);
        // Runs after the step has been logged. The test for an empty hook is needed because
        // calling an empty std::function throws.
        if (duringGrids)
            duringGrids();
    }
    void runBuilder(PlotRebuildHost &host, PlotRebuildWork &work, PlotBuilder builder, bool overlay,
                    int mode) override
    {
        PlotRebuildSteps::runBuilder(host, work, builder, overlay, mode);
        // An exception thrown by this hook leaves the rebuild from its middle, while the display
        // list is being recorded.
        if (duringBuilder)
            duringBuilder();
    }

    bool failScaling = false;
    std::function<void()> duringGrids;
    std::function<void()> duringBuilder;
};

// A data window of four columns of ten rows (0-1 numbers; 2 empty; 3 text)
// registered with a shell, and a plot of columns 0 and 1.
struct Rig
{
    // The members are built in the order of their declaration, so the log exists before the host
    // and the steps take hold of it.
    Rig() : data(4, 10), host(log), steps(&log)
    {
        // A selection entry holds just a window id, so the window has to be registered here to be
        // found by the rebuild.
        shell.add(WindowKind::Data, data->windowId(), data.window);
        (void)data->worksheet()->changeColumnTypeRaw(3, AbstractDataColumn::TextType, false);
        for (int r = 0; r < 10; ++r) {
            data->worksheet()->setCellValue(r, 0, r);
            data->worksheet()->setCellValue(r, 1, r * r);
            data->worksheet()->setCellText(r, 3, QStringLiteral("t%1").arg(r));
        }
        select({0, 1});
        // What the plot showed before.
        PlotDisplayList &list = host.state().displayList;
        // Gives the plot a picture with real content, so that a failed rebuild which emptied or
        // replaced it would be noticed.
        list.beginRecording(QRectF(0, 0, 6000, 3000));
        list.recordMoveTo(10, 20);
        list.recordLineTo(300, 400);
        list.endRecording();
        // The prompt service is shared by the whole test program, so messages from earlier tests
        // or from this setup are dropped.
        RecordingPromptService::installed()->clear();
    }

    // Replaces the selection with the given number of equal entries. The first column listed
    // serves as X and the second as Y, and rows 0 to 9 take in the whole window.
    void select(const QVector<int> &columns, int entries = 1)
    {
        host.dataSelection.clearAll();
        for (int e = 0; e < entries; ++e) {
            PlotDataSelectionEntry entry(data->windowId());
            for (int c : columns)
                entry.appendColumn(c);
            entry.lastRow = 9;
            host.dataSelection.entries.append(entry);
        }
    }
    bool run(int mode, bool recalcFits = false, bool noTitle = false, bool isTemplate = false, int flags = 0)
    {
        // The log holds one run at a time. The messages are not cleared, so messages() adds up
        // over the runs of a test.
        log.clear();
        PlotRebuildFlags options;
        options.setFlag(PlotRebuildFlag::RecalcFits, recalcFits);
        options.setFlag(PlotRebuildFlag::NoTitle, noTitle);
        options.setFlag(PlotRebuildFlag::Template, isTemplate);
        // Returns true when the rebuild failed, so the tests expect false for a good run.
        return recalculatePlot(host, steps, mode, options, flags);
    }
    QVector<int> messages() const { return RecordingPromptService::installed()->numbers(); }

    FakeAppShell shell;
    DataWindowFixture data;
    // Has to stay above host and steps, which keep a reference and a pointer to it from their
    // constructors on.
    QStringList log;
    RecordingHost host;
    HookedSteps steps;
};

// A table cell: how a row breaks the rig.
struct RigSetup
{
    // Qt needs a default constructor for a type that is stored in a test table.
    RigSetup() = default;
    // Takes a lambda directly, so a table row can hold the code that changes the rig.
    template <typename F>
    RigSetup(F f) : apply(f) {}
    std::function<void(Rig &)> apply;
};

QStringList lines(const char *text)
{
    // Dropping empty parts removes the one after the last line break, so two call lists can be
    // joined without a gap.
    return QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Lets the type be used as a table column. The macro specialises a Qt template and therefore has
// to stand outside the namespace.
Q_DECLARE_METATYPE(RigSetup)

class PlotRecalculationTest : public QObject
{
    Q_OBJECT
private slots:
    void stepOrder_data();
    void stepOrder();
    void dispatchByType();
    void dotOverlay_data();
    void dotOverlay();
    void fillCountBecomesTheVariableCount();
    void failures_data();
    void failures();
    void extentsFailureClearsCategoryData();
    void nestedRebuildDoesNothing();
    void exceptionLeavesThePlotAsItWas();
    void recordsIntoTheDisplayList();
    void resets();
    void modeFourKeepsThePage();
    void swapReseatsTitlesOnce();
    void secondXGroupIsCheckedForDoubleXOnly();
    void staleLabelsArePurged();
    void gathering_data();
    void gathering();
};

void PlotRecalculationTest::stepOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("calls");

    // The calls that end each successful rebuild, whatever its type or mode; updateLayoutForPlot
    // comes last, when updates are on again.
    const char *tail = "setFitTablesVisible\nupdates on\nclearCategoryData\nupdateLayoutForPlot 5\n";
    // Mode 0 redraws axes and data and makes neither titles nor a legend. The undo stack is
    // cleared after the scaling, so a failure before that point leaves it alone.
    QTest::newRow("Scatter, mode 0") << 2 << 0 << lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "clearLabelLayoutMemory\nmarkWindowModified\nupdates off\n"
                                                        "rememberGeneratedLabels\nrecordGrids\nmakeTickLabels\n"
                                                        "buildXYPlot\nrecordAxisLines\n")
                                                      + lines(tail);
    // Mode 1 starts the plot anew: it takes the default layout, resets the window size and drops
    // the column links. It has no rememberGeneratedLabels, since the old items are gone.
    QTest::newRow("Scatter, mode 1") << 2 << 1 << lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "defaultLayoutForType 2\nresetWindowSize\n"
                                                        "clearColumnLinkLists\nclearLabelLayoutMemory\n"
                                                        "markWindowModified\nupdates off\nrecordGrids\n"
                                                        "makeTickLabels\nmakeAxisTitles\nmakePlotTitle\n"
                                                        "buildXYPlot\nmakeLegend 0\nrecordAxisLines\n")
                                                      + lines(tail);
    // Mode 2 differs from mode 0 by the legend.
    QTest::newRow("Scatter, mode 2") << 2 << 2 << lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "clearLabelLayoutMemory\nmarkWindowModified\nupdates off\n"
                                                        "rememberGeneratedLabels\nrecordGrids\nmakeTickLabels\n"
                                                        "buildXYPlot\nmakeLegend 0\nrecordAxisLines\n")
                                                      + lines(tail);
    // Mode 3 makes the titles as well as the legend, but keeps the layout and the existing items,
    // so the generated labels are remembered first.
    QTest::newRow("Scatter, mode 3") << 2 << 3 << lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "clearLabelLayoutMemory\nmarkWindowModified\nupdates off\n"
                                                        "rememberGeneratedLabels\nrecordGrids\nmakeTickLabels\n"
                                                        "makeAxisTitles\nmakePlotTitle\nbuildXYPlot\nmakeLegend 0\n"
                                                        "recordAxisLines\n")
                                                      + lines(tail);
    // The calls of mode 1 without resetWindowSize, because the page stays as it is.
    QTest::newRow("Scatter, mode 4") << 2 << 4 << lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "defaultLayoutForType 2\n"
                                                        "clearColumnLinkLists\nclearLabelLayoutMemory\n"
                                                        "markWindowModified\nupdates off\nrecordGrids\n"
                                                        "makeTickLabels\nmakeAxisTitles\nmakePlotTitle\n"
                                                        "buildXYPlot\nmakeLegend 0\nrecordAxisLines\n")
                                                      + lines(tail);
    // A Pie has no axes: one gathering step replaces extents and scaling, and there are no grids,
    // tick labels or axis lines.
    QTest::newRow("Pie, mode 0") << 6 << 0 << lines("gatherPieData\nclearUndoStack\nclearLabelLayoutMemory\n"
                                                    "markWindowModified\nupdates off\nrememberGeneratedLabels\n"
                                                    "buildPiePlot\n")
                                                  + lines(tail);
    QTest::newRow("Pie, mode 1") << 6 << 1 << lines("gatherPieData\nclearUndoStack\ndefaultLayoutForType 6\n"
                                                    "resetWindowSize\nclearColumnLinkLists\n"
                                                    "clearLabelLayoutMemory\nmarkWindowModified\nupdates off\n"
                                                    "makePieLabel\nmakePlotTitle\nbuildPiePlot\nmakeLegend 0\n")
                                                  + lines(tail);
    QTest::newRow("Pie, mode 3") << 6 << 3 << lines("gatherPieData\nclearUndoStack\nclearLabelLayoutMemory\n"
                                                    "markWindowModified\nupdates off\nrememberGeneratedLabels\n"
                                                    "makePieLabel\nmakePlotTitle\nbuildPiePlot\nmakeLegend 0\n")
                                                  + lines(tail);
    // A Text plot has neither data nor a builder; in mode 1 the plot title is what remains to be
    // made.
    QTest::newRow("Text, mode 1") << 16 << 1 << lines("clearUndoStack\ndefaultLayoutForType 16\nresetWindowSize\n"
                                                      "clearColumnLinkLists\nclearLabelLayoutMemory\n"
                                                      "markWindowModified\nupdates off\nmakePlotTitle\n")
                                                    + lines(tail);
    QTest::newRow("Text, mode 0") << 16 << 0 << lines("clearUndoStack\nclearLabelLayoutMemory\n"
                                                      "markWindowModified\nupdates off\nrememberGeneratedLabels\n")
                                                    + lines(tail);
    // The Bubble legend shows values computed from the data, so it is renewed even in mode 0,
    // after the builder and the computation.
    QTest::newRow("Bubble, mode 0") << 29 << 0 << lines("gatherAxisExtents 3\nscaleAxesForPlot\nclearUndoStack\n"
                                                        "clearLabelLayoutMemory\nmarkWindowModified\nupdates off\n"
                                                        "rememberGeneratedLabels\nrecordGrids\nmakeTickLabels\n"
                                                        "buildBubblePlot\ncomputeBubbleLegendValues\n"
                                                        "makeLegend 0\nrecordAxisLines\n")
                                                      + lines(tail);
}

void PlotRecalculationTest::stepOrder()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QStringList, calls);
    Rig rig;
    rig.host.setType(type);
    if (type == 16)
        rig.host.dataSelection.clearAll();   // a Text plot needs no data
    // The result is checked before the log, so a refused rebuild is reported as such and not as a
    // list of missing calls.
    QVERIFY(!rig.run(mode));
    QCOMPARE(rig.log, calls);
    QCOMPARE(rig.messages(), QVector<int>{});
    QVERIFY(!rig.host.rebuildState.rebuildInProgress);
    QVERIFY(rig.host.updatesOn);
    // A rebuild leaves the plot-data item ready. The Text plot has no data and gives false here.
    QCOMPARE(rig.host.dataItemReady(), type != 16);
}

void PlotRecalculationTest::dispatchByType()
{
    // Extents step and builder of every type code, in mode 0.
    const QStringList expected = {
        "0: gatherAxisExtents 1, scaleAxesForPlot",
        "1: gatherAxisExtents 2, scaleAxesForPlot, buildXYPlot",
        "2: gatherAxisExtents 2, scaleAxesForPlot, buildXYPlot",
        "3: gatherAxisExtents 1, scaleAxesForPlot, buildHistogramPlot",
        "4: gatherAxisExtents 1, scaleAxesForPlot, buildBoxPlot",
        "5: gatherAxisExtents 1, scaleAxesForPlot, buildProbabilityPlot",
        "6: gatherPieData, buildPiePlot",
        "7: gatherAxisExtents 3, scaleAxesForPlot, buildXYPlot",
        "8: gatherAxisExtents 2, scaleAxesForPlot, buildPolarPlot",
        "9: scaleCategoryAxes, buildStackPlot",
        "10: scaleCategoryAxes, buildColumnPlot",
        "11: gatherAxisExtents 1, scaleAxesForPlot",
        "12: gatherAxisExtents 1, scaleAxesForPlot, buildPercentilePlot",
        "13: gatherAxisExtents 2, scaleAxesForPlot, buildXYPlot",
        "14: scaleCategoryAxes, buildColumnPlot",
        "15: scaleCategoryAxes, buildStackPlot",
        "16: ",
        "17: gatherAxisExtents 2, scaleAxesForPlot, buildHighLowPlot",
        "18: gatherAxisExtents 4, scaleAxesForPlot, buildXYPlot",
        "19: gatherAxisExtents 5, scaleAxesForPlot, buildXYPlot",
        "20: gatherAxisExtents 2, scaleAxesForPlot, buildXYPlot",
        "21: gatherAxisExtents 2, scaleAxesForPlot, buildXYPlot",
        "22: scaleCategoryAxes, buildColumnPlot",
        "23: scaleCategoryAxes, buildColumnPlot",
        "24: gatherAxisExtents 1, scaleAxesForPlot, buildDotPlot",
        "25: gatherAxisExtents 1, scaleAxesForPlot, buildSummaryColumnPlot",
        "26: scaleCategoryAxes, buildFloatingPlot",
        "27: scaleCategoryAxes, buildFloatingPlot",
        "28: gatherFillData, scaleAxesForPlot, buildFillPlot",
        "29: gatherAxisExtents 3, scaleAxesForPlot, buildBubblePlot",
    };
    // The log is cut down to calls with these beginnings; the last one matches every builder name.
    const QStringList extentsAndBuilders = {"gatherAxisExtents", "scaleAxesForPlot", "scaleCategoryAxes",
                                            "gatherPieData", "gatherFillData", "build"};
    // One rig goes through all type codes, so each rebuild also starts from what the type before
    // it left behind.
    Rig rig;
    QStringList got;
    for (int type = 0; type <= 29; ++type) {
        rig.host.setType(type);
        QVERIFY2(!rig.run(0), qPrintable(QString::number(type)));
        QStringList calls;
        for (const QString &call : qAsConst(rig.log))
            for (const QString &prefix : extentsAndBuilders)
                if (call.startsWith(prefix))
                    calls << call;
        got << QStringLiteral("%1: %2").arg(type).arg(calls.join(QStringLiteral(", ")));
    }
    QCOMPARE(got, expected);
}

void PlotRecalculationTest::dotOverlay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("overlayMarkers");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<QStringList>("builders");
    QTest::newRow("Box") << 4 << true << false << QStringList{"buildBoxPlot", "buildDotPlot overlay"};
    // A set flag on a column turns the overlay off for Box and Percentile plots; the Summary
    // Column row below shows that it has no effect there.
    QTest::newRow("Box, flagged column") << 4 << true << true << QStringList{"buildBoxPlot"};
    QTest::newRow("Box, no overlay markers") << 4 << false << false << QStringList{"buildBoxPlot"};
    QTest::newRow("Percentile") << 12 << true << false
                                << QStringList{"buildPercentilePlot", "buildDotPlot overlay"};
    QTest::newRow("Percentile, flagged column") << 12 << true << true << QStringList{"buildPercentilePlot"};
    QTest::newRow("Summary Column, flagged column")
        << 25 << true << true << QStringList{"buildSummaryColumnPlot", "buildDotPlot overlay"};
    // For a Dot plot the dots are the plot itself, so its builder runs once and not as an overlay.
    QTest::newRow("Dot alone") << 24 << true << false << QStringList{"buildDotPlot"};
}

void PlotRecalculationTest::dotOverlay()
{
    QFETCH(int, type);
    QFETCH(bool, overlayMarkers);
    QFETCH(bool, flagged);
    QFETCH(QStringList, builders);
    Rig rig;
    rig.host.setType(type);
    rig.host.plotSettings.boxShowsPoints = overlayMarkers;
    // Sets the flag of the second column of the entry, column 1 of the data window.
    rig.host.dataSelection.entries[0].columnFlags[1] = flagged ? 1 : 0;
    QVERIFY(!rig.run(0));
    QStringList got;
    for (const QString &call : qAsConst(rig.log))
        if (call.startsWith(QLatin1String("build")))
            got << call;
    QCOMPARE(got, builders);
}

void PlotRecalculationTest::fillCountBecomesTheVariableCount()
{
    Rig rig;
    rig.host.setType(28);
    // Mode 1 is used because it makes a legend, and the legend call is where the count can be
    // seen.
    QVERIFY(!rig.run(1));
    QVERIFY(rig.log.contains(QStringLiteral("makeLegend 4")));
}

void PlotRecalculationTest::failures_data()
{
    QTest::addColumn<RigSetup>("setup");
    QTest::addColumn<QVector<int>>("messages");

    using Setup = RigSetup;
    // An empty selection and an X column without usable values end with the same message, 128.
    QTest::newRow("nothing selected") << Setup([](Rig &r) { r.host.dataSelection.reset(); }) << QVector<int>{128};
    // No window with this id is registered, so the lookup fails.
    QTest::newRow("window gone") << Setup([](Rig &r) { r.host.dataSelection.entries[0].setWindow(9999); })
                                 << QVector<int>{131};
    QTest::newRow("column beyond the window") << Setup([](Rig &r) { r.select({0, 9}); }) << QVector<int>{130};
    // Column 3 holds text and stands second, as Y. The next row puts it first, as X, where it is
    // refused for two entries with another message.
    QTest::newRow("text Y column") << Setup([](Rig &r) { r.select({0, 3}); }) << QVector<int>{125};
    QTest::newRow("two entries with text X") << Setup([](Rig &r) { r.select({3, 1}, 2); }) << QVector<int>{126};
    QTest::newRow("text X in a Histogram") << Setup([](Rig &r) {
        r.host.setType(3);
        r.select({3});
    }) << QVector<int>{127};
    QTest::newRow("X column without values") << Setup([](Rig &r) { r.select({2, 1}); }) << QVector<int>{128};
    // The cells still hold numbers; the mask alone makes them count as missing.
    QTest::newRow("every X value masked") << Setup([](Rig &r) {
        for (int row = 0; row < 10; ++row)
            r.data->worksheet()->column(1)->setMasked(row);
        r.select({1, 0});
    }) << QVector<int>{128};
}

void PlotRecalculationTest::failures()
{
    QFETCH(RigSetup, setup);
    QFETCH(QVector<int>, messages);
    Rig rig;
    setup.apply(rig);
    // A first row other than the default 0, so that a rebuild that moved it or reset it would be
    // noticed below.
    for (PlotDataSelectionEntry &e : rig.host.dataSelection.entries)
        e.firstRow = 1;
    const QByteArray before = rig.host.rebuildState.displayList.commands();

    QVERIFY(rig.run(0));
    QCOMPARE(rig.messages(), messages);
    QCOMPARE(rig.host.rebuildState.displayList.commands(), before);
    // These faults are found before the first step, so not one call may have reached the plot, its
    // window or the steps.
    QCOMPARE(rig.log, QStringList{});
    QVERIFY(!rig.host.rebuildState.rebuildInProgress);
    for (const PlotDataSelectionEntry &e : rig.host.dataSelection.entries)
        QCOMPARE(e.firstRow, 1);

    // Not left busy: the next request runs once the data is right.
    rig.select({0, 1});
    // The busy flag must have been released by the failure, otherwise this call would return at
    // once. For the Histogram row the type is still 3 here, which accepts numeric columns as well.
    QVERIFY(!rig.run(0));
}

void PlotRecalculationTest::extentsFailureClearsCategoryData()
{
    Rig rig;
    rig.data->worksheet()->column(0)->setMasked(0);   // gathering moves the first row to 1
    // Lets the selection pass its checks and then fails the scaling, the last point at which the
    // plot is still unchanged.
    rig.steps.failScaling = true;
    const QByteArray before = rig.host.rebuildState.displayList.commands();
    QVERIFY(rig.run(0));
    // The list stops before clearUndoStack, but the category data is still cleared because
    // gathering had begun.
    QCOMPARE(rig.log, lines("gatherAxisExtents 2\nscaleAxesForPlot\nclearCategoryData\n"));
    // Gathering had moved the first row past the masked cell; the failure has to put back what the
    // user chose.
    QCOMPARE(rig.host.dataSelection.entries[0].firstRow, 0);
    QCOMPARE(rig.host.rebuildState.displayList.commands(), before);
    QVERIFY(!rig.host.rebuildState.rebuildInProgress);
}

void PlotRecalculationTest::nestedRebuildDoesNothing()
{
    Rig rig;
    // The flags start with the value the checks reject, so a hook that was never called fails the
    // test.
    bool nestedResult = true;
    bool readyInside = true;
    bool updatesInside = true;
    int callsBefore = 0;
    rig.steps.duringGrids = [&] {
        readyInside = rig.host.dataItemReady();
        updatesInside = rig.host.updatesOn;
        callsBefore = rig.log.size();
        // Asks for a rebuild with the same host while the outer one is at its grid step. It must
        // return false without logging anything, since it is not an error.
        nestedResult = recalculatePlot(rig.host, rig.steps, 1);
        QCOMPARE(rig.log.size(), callsBefore);
    };
    QVERIFY(!rig.run(0));
    QVERIFY(!nestedResult);
    // While the rebuild runs, the data item is not ready and the window does not update, so
    // nothing can draw a half-built plot.
    QVERIFY(!readyInside);
    QVERIFY(!updatesInside);
    QVERIFY(rig.host.dataItemReady());
    // Had the inner request been carried out, it would have reached the grid step and its hook a
    // second time.
    QCOMPARE(rig.log.count(QStringLiteral("recordGrids")), 1);
}

void PlotRecalculationTest::exceptionLeavesThePlotAsItWas()
{
    Rig rig;
    // Makes gathering move the first row, so that putting it back can be seen after the exception.
    rig.data->worksheet()->column(0)->setMasked(0);
    rig.host.dataSelection.entries[0].firstRow = 0;
    QVERIFY(!rig.run(0));   // a first rebuild makes the plot-data item
    const QByteArray before = rig.host.rebuildState.displayList.commands();
    // The builder comes after recording has started, so the rebuild has to drop an unfinished
    // picture.
    rig.steps.duringBuilder = [] { throw std::runtime_error("out of room"); };

    QVERIFY_EXCEPTION_THROWN(rig.run(0), std::runtime_error);
    // The new picture may replace the old one when it is complete, not before.
    QCOMPARE(rig.host.rebuildState.displayList.commands(), before);
    // A write position of 0 shows that no recording is left open.
    QCOMPARE(rig.host.rebuildState.displayList.writePosition(), 0);
    QVERIFY(!rig.host.rebuildState.rebuildInProgress);
    QVERIFY(rig.host.dataItemReady());
    QVERIFY(rig.host.updatesOn);
    QCOMPARE(rig.host.dataSelection.entries[0].firstRow, 0);
    // The category data is cleared on the way out, and the closing layout update is not reached.
    QVERIFY(rig.log.endsWith(QStringLiteral("clearCategoryData")));

    // Empties the hook; the next run then proves that the plot can still be rebuilt after the
    // exception.
    rig.steps.duringBuilder = nullptr;
    QVERIFY(!rig.run(0));
    QVERIFY(rig.log.contains(QStringLiteral("updateLayoutForPlot 5")));
}

void PlotRecalculationTest::recordsIntoTheDisplayList()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    const PlotDisplayList &list = rig.host.rebuildState.displayList;
    QCOMPARE(list.writePosition(), 0);
    // A list recorded the same way by hand: the frame is the internal
    // rectangle of the type's 500 x 400 page (12 units to a point).
    PlotDisplayList expected;
    // The page of the type is 500 x 400 points, so the frame is 500 * 12 = 6000 by 400 * 12 = 4800
    // units.
    expected.beginRecording(QRectF(0, 0, 6000, 4800));
    // The pen and the colour are what the recalculation records by itself; the steps used here add
    // nothing to the list.
    expected.recordPenNormal();
    expected.recordForeColorOnWhite(7);
    expected.endRecording();
    QCOMPARE(list.commands(), expected.commands());
}

void PlotRecalculationTest::resets()
{
    Rig rig;
    RecordingHost &h = rig.host;
    // Items, marker lists and old pictures from before.
    PlotLabel label;
    label.setText(QStringLiteral("old"));
    // Puts a label directly under the root, outside the main group, to show that a rebuild in mode
    // 1 removes such items too.
    QVERIFY(h.list.addNewLabelItem(label, PlotItemList::kRoot, -1, -1, false) > 0);
    h.rebuildState.markPoints.append(PlotMarkPoint(1, 2, 0));
    h.rebuildState.points.entries.resize(3);
    h.rebuildState.legacyPicture = QByteArray("PICT");
    h.plotSettings.axes.xAxis.breakInfo.breakOn = true;
    h.plotSettings.errorBars[3].firstOn = true;
    h.plotSettings.pie.sliceCount = 4;
    // Set on purpose before a mode 1 rebuild, which empties the list and so must not report it as
    // full.
    h.list.labelsFull = true;

    QVERIFY(!rig.run(1));
    // The old pictures make the fits be computed again.
    QVERIFY(rig.log.contains(QStringLiteral("recalculateCurveFits")));
    // Old pictures are dropped once the plot has been rebuilt. That is also why the next run no
    // longer recalculates the fits.
    QVERIFY(h.rebuildState.legacyPicture.isEmpty());
    QVERIFY(h.rebuildState.markPoints.isEmpty());
    QVERIFY(h.rebuildState.points.entries.isEmpty());
    QVERIFY(!h.plotSettings.axes.xAxis.breakInfo.breakOn);
    QVERIFY(!h.plotSettings.errorBars[3].firstOn);
    QCOMPARE(h.plotSettings.pie.sliceCount, qint16(0));
    QVERIFY(!h.rebuildState.fresh);
    // Only the main group with its plot-data item is left under the root.
    QCOMPARE(h.list.countChildren(PlotItemList::kRoot), 1);
    QCOMPARE(h.list.countChildren(h.list.findMainGroup()), 1);
    // Cleared before the rebuild: nothing to report afterwards.
    QCOMPARE(rig.messages(), QVector<int>{});

    // Script flags keep the breaks (1) and the column link lists (2).
    h.plotSettings.axes.yAxis.breakInfo.breakOn = true;
    // The value 3 joins both script flags, 1 for the breaks and 2 for the link lists.
    QVERIFY(!rig.run(1, false, false, false, 3));
    QVERIFY(h.plotSettings.axes.yAxis.breakInfo.breakOn);
    QVERIFY(!rig.log.contains(QStringLiteral("clearColumnLinkLists")));
    QVERIFY(!rig.log.contains(QStringLiteral("recalculateCurveFits")));
    // Mode 0 keeps them anyway.
    QVERIFY(!rig.run(0));
    QVERIFY(h.plotSettings.axes.yAxis.breakInfo.breakOn);

    // A full label list is reported once, after the rebuild.
    h.list.labelsFull = true;
    QVERIFY(!rig.run(0));
    // The messages were empty up to here, so 134 comes from this run.
    QCOMPARE(rig.messages(), QVector<int>{134});
    QVERIFY(!rig.run(0));
    // The messages of both runs add up, so an unchanged list shows that the full mark was reset
    // after it was reported.
    QCOMPARE(rig.messages(), QVector<int>{134});

    // A histogram binned by size scales its X axis again.
    h.setType(3);
    rig.select({0});
    h.plotSettings.generalOptions.optionWord = GeneralPlotOptions::BinsBySize;
    // Both limits are fixed by hand; bins chosen by size can change the extent, so the rebuild has
    // to release them.
    h.plotSettings.axes.xAxis.limits.setMinMaxFixed();
    QVERIFY(!rig.run(0));
    QVERIFY(!h.plotSettings.axes.xAxis.limits.isMinFixed());
    QVERIFY(!h.plotSettings.axes.xAxis.limits.isMaxFixed());

    // Emptied for an older document to be read in.
    h.rebuildState.legacyInnerPicture = QByteArray("PICT");
    h.rebuildState.markPoints.append(PlotMarkPoint(3, 4, 1));
    h.plotSettings.axes.x2Axis.breakInfo.breakOn = true;
    // clearPlotForReload() is called directly and not through run(), which would have emptied the
    // log.
    rig.log.clear();
    clearPlotForReload(h);
    QCOMPARE(rig.log, lines("clearLinkedColumnFits\nmarkWindowModified\n"));
    QVERIFY(h.rebuildState.legacyInnerPicture.isEmpty() && h.rebuildState.markPoints.isEmpty());
    // The break on the Y axis is still on from the script flag test above, so this covers a break
    // that several rebuilds have kept.
    QVERIFY(!h.plotSettings.axes.x2Axis.breakInfo.breakOn && !h.plotSettings.axes.yAxis.breakInfo.breakOn);
    // Unlike a rebuild, which ends with a new main group, this leaves nothing under the root.
    QCOMPARE(h.list.countChildren(PlotItemList::kRoot), 0);
}

void PlotRecalculationTest::modeFourKeepsThePage()
{
    Rig rig;
    RecordingHost &h = rig.host;
    QVERIFY(!rig.run(4));
    // The page keeps its 600 x 300 points while the inner rectangle comes from the type's layout,
    // so mode 4 takes over one part of the default and not the other.
    QCOMPARE(h.plotSettings.dimensions.pageRect, QRectF(0, 0, 600, 300));
    QCOMPARE(h.plotSettings.dimensions.innerRect, h.layout.innerRect);
    QVERIFY(!rig.log.contains(QStringLiteral("resetWindowSize")));
    QVERIFY(!rig.run(1));
    QCOMPARE(h.plotSettings.dimensions.pageRect, h.layout.pageRect);
    QCOMPARE(h.rebuildState.frameGeometry, h.layout);
    // The frame values follow the new page: 6000 / 500 = 12 units a point.
    QCOMPARE(h.plotSettings.dimensions.frameLeft, std::round(50 * 12 + 400 * 12 * 0.2));
}

void PlotRecalculationTest::swapReseatsTitlesOnce()
{
    Rig rig;
    QVERIFY(!rig.run(1));
    // Changes the setting behind the back of the rebuild, which has to notice the difference from
    // the last time by itself.
    rig.host.plotSettings.axes.axesSwapped = true;
    QVERIFY(!rig.run(0));
    QCOMPARE(rig.log.count(QStringLiteral("reseatAxisTitles")), 1);
    QVERIFY(!rig.run(0));
    // The first rebuild has taken note of the swap. Moving the titles again would exchange them
    // back.
    QCOMPARE(rig.log.count(QStringLiteral("reseatAxisTitles")), 0);
}

void PlotRecalculationTest::secondXGroupIsCheckedForDoubleXOnly()
{
    Rig rig;
    rig.select({3, 1}, 2);
    for (PlotDataSelectionEntry &e : rig.host.dataSelection.entries)
        e.groupWord = -1;
    // The same selection fails with 126 in the failures test. With the group word set to -1, types
    // 2 and 7 accept it.
    QVERIFY(!rig.host.dataSelection.checkTextColumns(2));
    QVERIFY(!rig.host.dataSelection.checkTextColumns(7));
    QCOMPARE(rig.messages(), QVector<int>{});
    QVERIFY(rig.host.dataSelection.checkTextColumns(18));
    QVERIFY(rig.host.dataSelection.checkTextColumns(19));
    // The extra parentheses keep the comma inside the list from splitting the macro's arguments.
    QCOMPARE(rig.messages(), (QVector<int>{126, 126}));
}

void PlotRecalculationTest::staleLabelsArePurged()
{
    Rig rig;
    PlotItemList &items = rig.host.list;
    QVERIFY(!rig.run(1));
    // Fetched after the first rebuild, because mode 1 replaces the main group.
    const int main = items.findMainGroup();
    PlotLabel label;
    label.setText(QStringLiteral("1.5"));
    // Value labels no step re-used, and fit equations the user keeps.
    const int values = items.addGroupItem(main, -1, GroupObject::BuilderLabels, -1);
    QVERIFY(items.addNewLabelItem(label, values, -1, -1, false) > 0);
    // Marks the labels as generated. A rebuild step that still needs one takes it over, and those
    // left marked at the end are swept.
    items.markGroupLabels(values);
    const int fits = items.addGroupItem(PlotItemList::kRoot, -1, GroupObject::FitEquations, -1);
    const int equation = items.addNewLabelItem(label, fits, -1, -1, false);
    QVERIFY(equation > 0);
    // Selected so that the test can see whether hiding the group also takes it out of the
    // selection.
    items.order[fits].setSelected(true);
    rig.host.plotSettings.showFitEquations = false;

    QVERIFY(!rig.run(0));
    // An index of -1 means that the emptied group was removed together with its labels.
    QCOMPARE(items.findItemOfKind(main, AbstractPObject::Group, GroupObject::BuilderLabels, 1), -1);
    QCOMPARE(items.findItemOfKind(PlotItemList::kRoot, AbstractPObject::Group, GroupObject::FitEquations, 1), fits);
    // Hiding the equations keeps the group and its labels. It must not stay selected, or commands
    // could act on something the user cannot see.
    QVERIFY(!(items.order.at(fits).flags & PListObject::Visible));
    QVERIFY(!(items.order.at(fits).flags & PListObject::Selected));

    rig.host.plotSettings.showFitEquations = true;
    QVERIFY(!rig.run(0));
    QVERIFY(items.order.at(fits).flags & PListObject::Visible);

    // A template rebuild renews the equations: the old ones are marked and,
    // with no fit step making them again, swept with their group.
    QVERIFY(!rig.run(0, true, false, true));
    // The steps used here make no new fit equations, so the marked ones stay unused and the group
    // goes with them.
    QCOMPARE(items.findItemOfKind(PlotItemList::kRoot, AbstractPObject::Group, GroupObject::FitEquations, 1), -1);
    QVERIFY(rig.log.contains(QStringLiteral("recalculateCurveFits")));
}

void PlotRecalculationTest::gathering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("column0");   // one character per row: v value, . empty, m masked
    QTest::addColumn<QString>("column1");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    // Where the first row stands after gathering. The two counts below are row counts for the
    // first and second column of the entry.
    QTest::addColumn<int>("movedFirstRow");
    QTest::addColumn<int>("count0");
    QTest::addColumn<int>("count1");

    QTest::newRow("Scatter, all valid") << 2 << "vvvvvvvvvv" << "vvvvvvvvvv" << 0 << 9 << 0 << 10 << 0;
    // The first value is in row 2 and the last in row 7, so the start moves to 2 and the count is
    // 6; the gap in row 5 still counts. The second column has no count of its own in a Scatter
    // plot.
    QTest::newRow("Scatter, empty ends") << 2 << "..vvv.vv.." << "vvvvvvvvvv" << 0 << 9 << 2 << 6 << 0;
    QTest::newRow("Scatter, masked start") << 2 << "mmvvvvvvvv" << "vvvvvvvvvv" << 0 << 9 << 2 << 8 << 0;
    // The values in rows 0 and 9 lie outside the chosen range 1 to 8. Inside it, values run from
    // row 3 to row 7, which makes 5.
    QTest::newRow("Scatter, inside a chosen range") << 2 << "v..vvvvv.v" << "vvvvvvvvvv" << 1 << 8 << 3 << 5 << 0;
    // Without a value the search for the start runs on to the last row, 9, and the count is 0.
    QTest::newRow("Scatter, no X value") << 2 << ".........." << "vvvvvvvvvv" << 0 << 9 << 9 << 0 << 0;
    // Each column of a Box plot has its own length, counted up to its last value: row 4 gives 5.
    QTest::newRow("Box, own lengths") << 4 << "vvvvvvvvvv" << "vv.vv....." << 0 << 9 << 0 << 10 << 5;
    // The start stays at row 0, so leading empty or masked cells are part of the count: the last
    // value in row 7 gives 8, and the one in row 3 gives 4.
    QTest::newRow("Box, start not moved") << 4 << "..vvvvvv.." << "mvvv......" << 0 << 9 << 0 << 8 << 4;
    QTest::newRow("Box, nothing") << 4 << ".........." << "m........." << 0 << 9 << 0 << 0 << 0;
}

void PlotRecalculationTest::gathering()
{
    QFETCH(int, type);
    QFETCH(QString, column0);
    QFETCH(QString, column1);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, movedFirstRow);
    QFETCH(int, count0);
    QFETCH(int, count1);
    FakeAppShell shell;
    DataWindowFixture data(2, 10);
    shell.add(WindowKind::Data, data->windowId(), data.window);
    const QString cells[] = {column0, column1};
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 10; ++r) {
            // Masked cells get a value too, so that the mask and not an empty cell is what makes
            // them count as missing.
            if (cells[c].at(r) != QLatin1Char('.'))
                data->worksheet()->setCellValue(r, c, r + 0.5);
            if (cells[c].at(r) == QLatin1Char('m'))
                data->worksheet()->column(c)->setMasked(r);
        }
    }
    PlotDataSelection selection;
    PlotDataSelectionEntry entry(data->windowId());
    entry.appendColumn(0);
    entry.appendColumn(1);
    entry.firstRow = firstRow;
    entry.lastRow = lastRow;
    selection.entries.append(entry);
    // An entry of a window that is gone counts nothing.
    PlotDataSelectionEntry gone(9999);
    gone.appendColumn(0);
    gone.lastRow = 9;
    selection.entries.append(gone);

    // The row counts are sized by the number of entries, so the entry whose window is gone has a
    // row of its own.
    PlotRebuildWork work(selection.count());
    gatherPlotData(type, selection, work.rowCounts);
    QCOMPARE(selection.entries[0].firstRow, movedFirstRow);
    QCOMPARE(work.rowCount(0, 0), count0);
    QCOMPARE(work.rowCount(0, 1), count1);
    // The missing window must neither stop the gathering nor leave anything but zeros in its row.
    QCOMPARE(work.rowCounts.at(1), QVector<int>(PlotRebuildWork::RowCountColumns, 0));

    // A recalculation puts the first row back as the user chose it.
    selection.entries[0].firstRow = firstRow;
    selection.saveFirstRows();
    const QVector<int> saved = selection.saveFirstRows();
    // Stands for the move that gathering makes during a rebuild; restoring has to overwrite it
    // with the saved row.
    selection.entries[0].firstRow = 7;
    selection.restoreFirstRows(saved);
    QCOMPARE(selection.entries[0].firstRow, firstRow);
}

ZP_CORE_TEST_MAIN(PlotRecalculationTest)
#include "tst_PlotRecalculation.moc"
