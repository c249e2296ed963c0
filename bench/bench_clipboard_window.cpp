// Edit > Copy of a 1,000,000-point Scatter (the plot window of
// bench_plot_copy, made through the Gallery command and shown at 800 x 600,
// nothing selected, copy settings at 100 %) with the clipboard window
// (Windows > Clipboard) shown, beside the same copy with it hidden, in the
// same run. Each copy is timed to the end of the repaints it asks for, the
// clipboard window's among them: the window follows the change, reads the
// picture record and draws the picture in its display.
//
// Target: the copy with the window shown within 1.5x of the copy with it
// hidden (counter vsHidden). The display draws so large a picture away
// from the GUI thread; counters give the window's refresh alone
// (refreshMs: reading what the clipboard holds) and, for one more copy
// after the timed ones, the time until its preview is on screen
// (previewMs, from the start of the copy).

#include "BenchProgram.h"
#include "BenchSheets.h"

#include "core/AppRecord.h"
#include "core/ImageExportOptions.h"
#include "datawindow/SmallDialogRunner.h"
#include "exchange/ClipboardDisplay.h"
#include "exchange/ClipboardWindow.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <malloc.h>

namespace {

constexpr int Rows = 1000000;
const QSize FrameSize(800, 600);
constexpr int kRoot = PlotItemList::kRoot;

QPointer<PlotWindow> g_window;
double g_hiddenSeconds = 0;

PlotWindow *scatterWindow(benchmark::State &state)
{
    if (!g_window) {
        ZPApplication *app = ZPApplication::instance();
        DataWindow *source = bench::sawToothScatterWindow(Rows);
        source->showTheWindow();
        QCoreApplication::processEvents();
        app->Gallery_Scatter();
        g_window = app->plotWindowById(app->currentPlotWindowId());
        if (g_window) {
            resizeWindowFrame(g_window, FrameSize);
            QCoreApplication::processEvents();
        }
    }
    if (!g_window || g_window->plot()->markPoints.size() < Rows) {
        state.SkipWithError("the Scatter plot was not made");
        return nullptr;
    }
    return g_window;
}

void prepare(Plot &plot)
{
    ImageExportOptions &stored = AppRecord<ImageExportOptions>::get();
    stored = ImageExportOptions();
    stored.screenScalingChoice = 0;
    stored.scalePercent = imageExportScalePercent(stored.screenScalingChoice, stored.resolutionChoice);
    plot.deselectAllItems(kRoot, false);
    plot.redrawPage();
    QCoreApplication::processEvents();
}

void clearClipboard()
{
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    malloc_trim(0);
}

// The copy, timed to the end of its repaints; the plot window in front.
double timedCopy(PlotWindow *window)
{
    QElapsedTimer clock;
    clock.start();
    window->doCopy(false);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e9;
}

void BM_CopyClipboardWindow(benchmark::State &state, bool shown)
{
    PlotWindow *window = scatterWindow(state);
    if (!window)
        return;
    ZPApplication *app = ZPApplication::instance();
    app->showHideClipboardWindow(shown);
    window->showTheWindow();
    QCoreApplication::processEvents();
    ClipboardWindow *clip = app->clipboardWindow();
    if (shown && (!clip || !clip->isVisible())) {
        state.SkipWithError("the clipboard window is not shown");
        return;
    }
    prepare(*window->plot());
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearClipboard();
        state.ResumeTiming();
        const double seconds = timedCopy(window);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / double(state.iterations());
    if (!shown) {
        g_hiddenSeconds = mean;
    } else {
        state.counters["vsHidden"] = g_hiddenSeconds > 0 ? mean / g_hiddenSeconds : 0;
        if (clip->display()->showing() != ClipboardDisplay::Showing::Picture)
            state.SkipWithError("the clipboard window shows no picture");
        ClipboardDisplay *display = clip->display();
        // Let a drawing of the last round end first.
        if (display->isDrawingPicture()) {
            QEventLoop loop;
            QObject::connect(display, &ClipboardDisplay::pictureDrawn, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QElapsedTimer clock;
        clock.start();
        clip->refreshFromClipboard();
        state.counters["refreshMs"] = clock.nsecsElapsed() / 1e6;
        clearClipboard();
        QEventLoop loop;
        QObject::connect(display, &ClipboardDisplay::pictureDrawn, &loop, &QEventLoop::quit);
        clock.restart();
        window->doCopy(false);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        loop.exec();
        state.counters["previewMs"] = clock.nsecsElapsed() / 1e6;
        state.counters["displayWidth"] = display->width();
        state.counters["displayHeight"] = display->height();
    }
    state.counters["copyMs"] = 1000 * mean;
    clearClipboard();
    app->showHideClipboardWindow(false);
}

void registerAll()
{
    // Copying the whole plot shows the Export Settings dialog: the user
    // presses OK on the prepared settings.
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        dialog.accept();
        return dialog.result();
    });
    plotFirstTwoColumns();
    // Hidden first: the shown case divides by it. Rounds alternate so that
    // a change in the machine's load falls on both.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark("BM_Copy/ClipboardWindowHidden",
                                     [](benchmark::State &s) { BM_CopyClipboardWindow(s, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_Copy/ClipboardWindowShown",
                                     [](benchmark::State &s) { BM_CopyClipboardWindow(s, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInProgram(argc, argv, registerAll);
}
