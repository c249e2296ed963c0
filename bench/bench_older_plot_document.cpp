// A plot document of an earlier release, saved and opened as a user does:
// a Scatter of 2 x 1,000,000 rows whose data is a private copy (the plot
// as a document with its data reopens it), saved as version 19 and opened
// again through the open command until its window has painted; beside
// them, in the same run, the same plot saved and opened as a document of
// today's version. Target: within 1.5x of today's version
// (ratio_to_current); the opens also report the peak resident bytes they
// added (peak_rss_bytes, peak_to_current) and their reading apart
// (read_ms).

#include "BenchMemory.h"
#include "BenchOpen.h"
#include "BenchProgram.h"
#include "BenchSheets.h"

#include "datawindow/DataWindow.h"
#include "files/PlotDocument.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>

namespace {

constexpr int Rows = 1000000;
constexpr int OlderVersion = 19;

struct Figures
{
    double saveSeconds = 0;
    double openSeconds = 0;
    double openPeak = 0;
};
Figures g_current;

QString documentPath(int version)
{
    return QDir::temp().filePath(QStringLiteral("bench_older_plot_document_%1.ypc").arg(version));
}

QPointer<PlotWindow> g_gallery;
QPointer<PlotWindow> g_private;

bool kept(const PlotWindow *w) { return w == g_gallery || w == g_private; }

// The windows an open made, and their private data, go untimed.
void closeOpened()
{
    ZPApplication *app = ZPApplication::instance();
    for (int i = app->plotWindowCount() - 1; i >= 0; --i) {
        PlotWindow *w = app->plotWindowFromTop(i);
        if (w && !kept(w)) {
            w->plot()->releaseOwnDataWindows();
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

PlotWindow *openedWindow()
{
    ZPApplication *app = ZPApplication::instance();
    for (int i = 0; i < app->plotWindowCount(); ++i)
        if (PlotWindow *w = app->plotWindowFromTop(i); w && !kept(w))
            return w;
    return nullptr;
}

// The Scatter through the Gallery, saved with its data and opened again:
// the plot that holds a private copy of its 2 x 1,000,000 rows.
PlotWindow *privatePlot(benchmark::State &state)
{
    if (!g_private) {
        ZPApplication *app = ZPApplication::instance();
        bench::sawToothScatterWindow(Rows)->showTheWindow();
        QCoreApplication::processEvents();
        plotFirstTwoColumns();
        app->Gallery_Scatter();
        g_gallery = app->plotWindowById(app->currentPlotWindowId());
        if (g_gallery && savePlotFile(g_gallery, documentPath(PlotDocument::CurrentVersion), PlotDocument::CurrentVersion,
                                      true, false) == 0
            && !openDocumentFile(documentPath(PlotDocument::CurrentVersion), OpenFlags()))
            g_private = openedWindow();
    }
    if (!g_private || g_private->plot()->ownDataWindowIds().size() != 1 || g_private->plot()->markPoints.size() < Rows) {
        state.SkipWithError("the Scatter with its private data was not made");
        return nullptr;
    }
    return g_private;
}

void save(benchmark::State &state, int version)
{
    PlotWindow *w = privatePlot(state);
    if (!w)
        return;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (savePlotFile(w, documentPath(version), version, true, false) != 0)
            state.SkipWithError("the plot was not saved");
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
    }
    const double perSave = total / double(state.iterations());
    state.counters["file_bytes"] = double(QFileInfo(documentPath(version)).size());
    if (version == PlotDocument::CurrentVersion)
        g_current.saveSeconds = perSave;
    else if (g_current.saveSeconds > 0)
        state.counters["ratio_to_current"] = perSave / g_current.saveSeconds;
}

// From the open command to the end of the opened window's first paint.
void open(benchmark::State &state, int version)
{
    PlotWindow *original = privatePlot(state);
    if (!original)
        return;
    if (savePlotFile(original, documentPath(version), version, true, false) != 0) {
        state.SkipWithError("the plot was not saved");
        return;
    }
    double total = 0, peak = -1, reading = 0;
    for (auto _ : state) {
        closeOpened();
        const qint64 before = bench::statusKilobytes("VmRSS");
        const bool peakKnown = bench::resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        const bool failed = openDocumentFile(documentPath(version), OpenFlags());
        const double read = clock.nsecsElapsed() / 1e9;
        PlotWindow *opened = failed ? nullptr : openedWindow();
        if (opened) {
            opened->showTheWindow();
            opened->repaint();
            QCoreApplication::processEvents();
        }
        const double s = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        total += s;
        reading += read;
        if (peakKnown)
            peak = std::max(peak, double(bench::statusKilobytes("VmHWM") - before) * 1024);
        if (!opened || opened->plot()->markPoints.size() < Rows || opened->plot()->ownDataWindowIds().size() != 1) {
            state.SkipWithError("the plot did not reopen with its points and its data");
            break;
        }
    }
    closeOpened();
    const double perOpen = total / double(state.iterations());
    state.counters["read_ms"] = reading / double(state.iterations()) * 1e3;
    state.counters["peak_rss_bytes"] = peak;
    if (version == PlotDocument::CurrentVersion) {
        g_current.openSeconds = perOpen;
        g_current.openPeak = peak;
        return;
    }
    if (g_current.openSeconds > 0)
        state.counters["ratio_to_current"] = perOpen / g_current.openSeconds;
    if (g_current.openPeak > 0)
        state.counters["peak_to_current"] = peak / g_current.openPeak;
}

void Save_CurrentVersion(benchmark::State &state) { save(state, PlotDocument::CurrentVersion); }
void Save_Version19(benchmark::State &state) { save(state, OlderVersion); }
void Open_CurrentVersion(benchmark::State &state) { open(state, PlotDocument::CurrentVersion); }
void Open_Version19(benchmark::State &state) { open(state, OlderVersion); }

void registerAll()
{
    // Today's version first: the older one's figures are against it.
    benchmark::RegisterBenchmark("Save_CurrentVersion", Save_CurrentVersion)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Save_Version19", Save_Version19)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Open_CurrentVersion", Open_CurrentVersion)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Open_Version19", Open_Version19)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv, registerAll);
}
