// A plot script run as a user waits for it: a script of 40 groups over a
// shown 1,000,000-row, 41-column data window, Scatter, column 0 as X and
// column g as Y of group g, no save or print; the run ends with the 40 new
// plot windows shown and events processed until idle.
//
// Baseline in the same run: the same 40 plots made by the Gallery command
// (Gallery_Scatter), its variable selection step scripted to answer the
// same groups, events processed until idle the same way. The two alternate
// within every round, each round starting with no plot window. The
// scripted selection step also takes the current-plot mark off the plot
// made before: a plot script's plots never carry it, and the Gallery would
// otherwise give every superseded plot private copies of the whole
// 41-column window (328 MB each), which measures the copies, not the plots.
//
// Reported: the medians over the rounds of both (scriptSeconds,
// gallerySeconds) and their ratio (vsGallery). Target: within 1.1x.

#include "BenchProgram.h"
#include "BenchSheets.h"

#include "plot/PlotTypes.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/PlotScriptRun.h"
#include "plotscript/PlotScriptState.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 41;
constexpr int Groups = 40;

DataWindow *sourceWindow()
{
    static QPointer<DataWindow> w;
    if (!w) {
        w = ZPApplication::instance()->createDataWindow(Columns, Rows, NewWindowFlag::Shown);
        bench::fillColumns(*w->worksheet(), [](int r, int c) {
            if (c == 0)
                return double(r);
            const double noise = ((quint32(r + 7919 * c) * 2654435761u) >> 8) / double(1 << 24);
            return c + std::sin(r * 2 * M_PI / 250000) + 0.2 * noise;
        });
        w->worksheet()->clearUndoStack();
    }
    return w;
}

PlotDataSelection groupSelection(int windowId, int group)
{
    PlotDataSelection s;
    s.appendEntry(windowId);
    (void)s.entries[0].appendColumn(0);
    (void)s.entries[0].appendColumn(group + 1);
    return s;
}

void processUntilIdle()
{
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double galleryRound(int windowId)
{
    ZPApplication *app = ZPApplication::instance();
    int next = 0;
    PlotSelectionPrompt::setPrompt([&next, windowId, app](const PlotSelectionRequest &, PlotDataSelection &selection,
                                                         int &replaceChoice) {
        if (PlotWindow *current = app->plotWindowById(app->currentPlotWindowId()))
            current->setCurrentPlot(false);
        selection = groupSelection(windowId, next++);
        replaceChoice = 0;
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    for (int g = 0; g < Groups; ++g)
        app->Gallery_Scatter();
    processUntilIdle();
    const double seconds = clock.nsecsElapsed() / 1e9;
    PlotSelectionPrompt::setPrompt(nullptr);
    if (app->plotWindowCount() != Groups)
        std::abort();
    return seconds;
}

double scriptRound(int windowId)
{
    PlotScriptRecord record;
    record.templateValue = PlotType::Scatter;
    for (int g = 0; g < Groups; ++g)
        record.groups.append(groupSelection(windowId, g));
    plotScriptState().resetScriptOptions();
    QElapsedTimer clock;
    clock.start();
    const bool failed = runPlotScript(nullptr, record, false);
    processUntilIdle();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (failed || ZPApplication::instance()->plotWindowCount() != Groups)
        std::abort();
    return seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_ScriptRunVsGallery(benchmark::State &state)
{
    const int windowId = sourceWindow()->windowId();
    sourceWindow()->showTheWindow();
    closePlotWindows();
    std::vector<double> script;
    std::vector<double> gallery;
    int round = 0;
    for (auto _ : state) {
        // Alternating which goes first evens out a machine that drifts.
        for (int step = 0; step < 2; ++step) {
            const bool scriptTurn = (round + step) % 2 == 0;
            closePlotWindows();
            if (scriptTurn)
                script.push_back(scriptRound(windowId));
            else
                gallery.push_back(galleryRound(windowId));
        }
        closePlotWindows();
        state.SetIterationTime(script.back());
        ++round;
    }
    const double s = median(script);
    const double g = median(gallery);
    state.counters["scriptSeconds"] = s;
    state.counters["gallerySeconds"] = g;
    state.counters["vsGallery"] = g > 0 ? s / g : 0;
}

BENCHMARK(BM_ScriptRunVsGallery)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv);
}
