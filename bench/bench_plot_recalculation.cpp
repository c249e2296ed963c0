// The recalculation spine on a 1,000,000-row Scatter plot: the gathering
// step alone (Scatter and Box selections) and the whole of recalculatePlot
// in modes 0 and 1 with the steps still to come standing in. The baseline
// is one pass over the X column reading every value, the least any
// extents step will do; the spine itself should cost a small fraction of
// it. The counter heapAtBuilder is the heap the recalculation holds when
// the builder is reached (glibc's mallinfo2): its work data, and no copy of
// the 16 MB of columns.

#include "BenchMain.h"
#include "BenchSheets.h"

#include "axes/PlotDataGathering.h"
#include "axes/PlotRebuildHost.h"
#include "axes/PlotRebuildSteps.h"
#include "axes/PlotRebuildWork.h"
#include "axes/PlotRecalculation.h"
#include "data/AbstractDataColumn.h"
#include "datawindow/DataWindow.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotItemList.h"
#include "plot/PlotRebuildState.h"
#include "plot/PlotSettings.h"

#include <QPointer>

#include <malloc.h>

namespace {

constexpr int Rows = 1000000;

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// Two columns of a million values with a few empty rows at each end.
DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        w = bench::newApplicationDataWindow(
            2, Rows, [](int r, int c) { return c == 0 ? r * 0.001 : (r % 977) * 0.5; }, 5, Rows - 5);
    }
    return w;
}

PlotDataSelection selectionOf(DataWindow *w)
{
    PlotDataSelection s;
    s.entries.append(bench::columnsEntry(*w, {0, 1}, w->worksheet()->rowCount() - 1));
    return s;
}

// A plot of plain records whose window and application effects do nothing.
class BenchHost : public PlotRebuildHost
{
public:
    explicit BenchHost(DataWindow *w) : plotSettings(2), dataSelection(selectionOf(w))
    {
        list.initOrderList();
        plotSettings.dimensions.pageRect = QRectF(0, 0, 600, 400);
        plotSettings.dimensions.innerRect = QRectF(50, 40, 500, 320);
        plotSettings.dimensions.plotUnitRect = QRectF(0, 0, 6000, 6000);
        layout.pageRect = plotSettings.dimensions.pageRect;
        layout.innerRect = plotSettings.dimensions.innerRect;
    }
    PlotSettings &settings() override { return plotSettings; }
    PlotDataSelection &selection() override { return dataSelection; }
    PlotItemList &items() override { return list; }
    PlotRebuildState &state() override { return rebuildState; }
    void clearLabelLayoutMemory() override {}
    void markWindowModified(bool) override {}
    void setUpdatesEnabled(bool) override {}
    void clearLinkedColumnFits(bool) override {}
    void recalculateCurveFits(bool) override {}
    void setFitTablesVisible(bool, int) override {}
    int makeFitResultsTable(ColumnCurveFit &, int) override { return -1; }
    int windowId() const override { return 1; }
    void clearUndoStack() override {}
    void resetWindowSize() override {}
    void clearColumnLinkLists(bool) override {}
    void updateLayoutForPlot(int) override {}
    PlotFrameGeometry defaultLayoutForType(int) const override { return layout; }

    PlotSettings plotSettings;
    PlotDataSelection dataSelection;
    PlotItemList list{nullptr};
    PlotRebuildState rebuildState;
    PlotFrameGeometry layout;
};

class MeasuringSteps : public PlotRebuildSteps
{
public:
    void runBuilder(PlotRebuildHost &, PlotRebuildWork &, PlotBuilder, bool, int) override
    {
        heapAtBuilder = heapInUse();
    }
    double heapAtBuilder = 0;
};

void BM_Baseline_ReadXColumn(benchmark::State &state)
{
    const AbstractDataColumn &x = *sourceWindow()->worksheet()->column(0);
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < Rows; ++r)
            if (x.isValidValue(r))
                sum += x.value(r);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_ReadXColumn)->Unit(benchmark::kMicrosecond);

void gather(benchmark::State &state, int plotType)
{
    PlotDataSelection selection = selectionOf(sourceWindow());
    for (auto _ : state) {
        PlotRebuildWork work(selection.count());
        const QVector<int> rows = selection.saveFirstRows();
        gatherPlotData(plotType, selection, work.rowCounts);
        benchmark::DoNotOptimize(work.rowCounts[0][0]);
        selection.restoreFirstRows(rows);
    }
}

void BM_GatherScatter(benchmark::State &state)
{
    gather(state, 2);
}
BENCHMARK(BM_GatherScatter)->Unit(benchmark::kMicrosecond);

void BM_GatherBox(benchmark::State &state)
{
    gather(state, 4);
}
BENCHMARK(BM_GatherBox)->Unit(benchmark::kMicrosecond);

void recalculate(benchmark::State &state, int mode)
{
    BenchHost host(sourceWindow());
    MeasuringSteps steps;
    double held = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        if (recalculatePlot(host, steps, mode))
            state.SkipWithError("recalculation failed");
        held = steps.heapAtBuilder - before;
    }
    state.counters["heapAtBuilder"] = held;
}

void BM_RecalculateScatterMode0(benchmark::State &state)
{
    recalculate(state, 0);
}
BENCHMARK(BM_RecalculateScatterMode0)->Unit(benchmark::kMicrosecond);

void BM_RecalculateScatterMode1(benchmark::State &state)
{
    recalculate(state, 1);
}
BENCHMARK(BM_RecalculateScatterMode1)->Unit(benchmark::kMicrosecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
