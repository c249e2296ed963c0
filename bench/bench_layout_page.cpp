// The layout page as a user waits for it: four layout items on an 800 x 600
// page, each showing a 1,000,000-point Scatter plot window at 400 x 300,
// the shown layout window repainted (its page drawn again, the plots
// replayed inside their items). Beside it, in the same run, the four plot
// windows each repainted alone at that size (their resolution set so that
// the page is 400 x 300 pixels); the baseline is the sum of the four.
// Target: the layout within 1.5x of the sum (counter vsAlone). Drawing the
// layout rebuilds no plot (counter rebuilds, 0) and replays each plot once
// (counter plotsReplayed, 4).

#include "BenchProgram.h"
#include "BenchSheets.h"

#include "objects/LayoutObject.h"
#include "objects/PlotObject.h"
#include "plot/Plot.h"
#include "plotwindow/LayoutWindow.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPointer>

#include <array>

namespace {

constexpr int Rows = 1000000;
constexpr int Plots = 4;
const QSizeF ItemSize(400, 300);
const QRectF LayoutPage(0, 0, 800, 600);

struct Scene
{
    std::array<QPointer<PlotWindow>, Plots> windows;
    QPointer<LayoutWindow> layout;
};

int g_rebuilds = 0;
Plot::Recalculator g_recalculator = nullptr;
double g_aloneSeconds = 0;

int countingRecalculator(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    ++g_rebuilds;
    return g_recalculator ? g_recalculator(plot, mode, flags, scriptFlags) : 0;
}

// Four Scatter plots of the shared million-row source through the Gallery,
// and the layout page showing them two by two.
Scene &scene()
{
    static Scene s;
    if (s.layout)
        return s;
    ZPApplication *app = ZPApplication::instance();
    // All four windows stay shown.
    app->autoHideOldPlots = false;
    DataWindow *source = bench::sawToothScatterWindow(Rows);
    for (int i = 0; i < Plots; ++i) {
        source->showTheWindow();
        QCoreApplication::processEvents();
        app->Gallery_Scatter();
        s.windows[size_t(i)] = app->plotWindowById(app->currentPlotWindowId());
        resizeWindowFrame(s.windows[size_t(i)], QSize(800, 600));
    }
    s.layout = app->createNewLayoutWin(true);
    Plot &page = *s.layout->plot();
    page.settings.dimensions.pageRect = LayoutPage;
    page.setPageGeometry(page.settings.dimensions, false);
    resizeWindowFrame(s.layout, QSize(900, 700));
    for (int i = 0; i < Plots; ++i) {
        LayoutGeometry g;
        g.naturalSize = false;
        g.anchorIsPage = true;
        g.offset = QSizeF((i % 2) * ItemSize.width(), (i / 2) * ItemSize.height()) * (100.0 / 72);
        g.pageSize = QSizeF(ItemSize.width() * 100 / 72, 0);
        // Place 0 is the newest window.
        auto *item = new LayoutObject(QRectF(), Plots - 1 - i, g, ObjectAttributes());
        item->setPlotWindow(page.items, Plots - 1 - i);
        page.items.addObjectItem(PlotObject(item), PlotItemList::kRoot, -1, -1, false);
    }
    s.layout->showTheWindow();
    QCoreApplication::processEvents();
    return s;
}

bool sceneReady(benchmark::State &state, const Scene &s)
{
    for (const auto &w : s.windows)
        if (!w || w->plot()->markPoints.size() < Rows) {
            state.SkipWithError("the Scatter plots were not made");
            return false;
        }
    if (!s.layout) {
        state.SkipWithError("no layout window");
        return false;
    }
    return true;
}

// The display-list replays of the four plots so far.
int replays(const Scene &s)
{
    int n = 0;
    for (const auto &w : s.windows)
        n += w->plot()->paintStatistics().displayListReplays;
    return n;
}

// The widget painted again as after an edit: the page image dropped, then
// a synchronous repaint.
double repaintSeconds(Plot &plot)
{
    QElapsedTimer clock;
    clock.start();
    plot.redrawPage();
    plot.repaint();
    return clock.nsecsElapsed() / 1e9;
}

void BM_Baseline_FourPlotsAlone(benchmark::State &state)
{
    Scene &s = scene();
    if (!sceneReady(state, s))
        return;
    for (auto &w : s.windows) {
        Plot &plot = *w->plot();
        plot.ChangePlotResolution(72 * ItemSize.width() / plot.settings.dimensions.pageRect.width());
    }
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (auto &w : s.windows) {
            // Brought to the front first, so that nothing covers it.
            state.PauseTiming();
            w->showTheWindow();
            QCoreApplication::processEvents();
            state.ResumeTiming();
            seconds += repaintSeconds(*w->plot());
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_aloneSeconds = total / double(state.iterations());
    for (auto &w : s.windows)
        w->plot()->ChangePlotResolution(72);
}
BENCHMARK(BM_Baseline_FourPlotsAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayoutOfFourPlots(benchmark::State &state)
{
    Scene &s = scene();
    if (!sceneReady(state, s))
        return;
    Plot &page = *s.layout->plot();
    s.layout->showTheWindow();
    QCoreApplication::processEvents();
    g_recalculator = Plot::recalculator();
    Plot::setRecalculator(&countingRecalculator);
    g_rebuilds = 0;
    const int replaysBefore = replays(s);
    double total = 0;
    for (auto _ : state) {
        const double seconds = repaintSeconds(page);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Plot::setRecalculator(g_recalculator);
    const double mean = total / double(state.iterations());
    state.counters["rebuilds"] = g_rebuilds;
    state.counters["plotsReplayed"] = double(replays(s) - replaysBefore) / double(state.iterations());
    if (g_aloneSeconds > 0)
        state.counters["vsAlone"] = mean / g_aloneSeconds;
}
BENCHMARK(BM_LayoutOfFourPlots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv);
}
