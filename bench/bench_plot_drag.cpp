// Dragging one label across a plot window whose plot shows a 1,000,000-point
// line, frame by frame, as a user waits for it: a Line plot made through the
// Gallery command from a million-row data window, the window shown at
// 800 x 600 under the offscreen platform. Each frame is one mouse move sent
// to the plot (the move step through the window's undo stack, which merges
// the steps) and the repaint it asks for, delivered as the event loop does.
// Beside it, in the same run, one full paint of the same window (the page
// drawn again and the whole widget repainted). Target: a drag frame within
// 1.5x of one full paint (counter vsFullPaint). Counters per frame: the move
// step and the repaint apart, the paint events, the page renders and the
// display-list replays, and the plot rebuilds of the whole drag (0), so that
// a move that rebuilds the plot or paints it twice shows.

#include "BenchProgram.h"
#include "BenchSheets.h"

#include "plot/Plot.h"
#include "plot/PlotLabel.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QUndoStack>

namespace {

constexpr int Rows = 1000000;
const QSize FrameSize(800, 600);
constexpr int kRoot = PlotItemList::kRoot;

int g_rebuilds = 0;
Plot::Recalculator g_recalculator = nullptr;
double g_fullPaintSeconds = 0;

int countingRecalculator(Plot &plot, int mode, PlotRebuildFlags flags, int scriptFlags)
{
    ++g_rebuilds;
    return g_recalculator ? g_recalculator(plot, mode, flags, scriptFlags) : 0;
}

struct Scene
{
    QPointer<PlotWindow> window;
    int label = -1;
};

// The Line plot of the shared million-row source, with one label on its
// page, shown in front with an empty undo history.
Scene &scene()
{
    static Scene s;
    if (s.window)
        return s;
    ZPApplication *app = ZPApplication::instance();
    DataWindow *source = bench::sawToothScatterWindow(Rows);
    source->showTheWindow();
    QCoreApplication::processEvents();
    app->Gallery_Line();
    s.window = app->plotWindowById(app->currentPlotWindowId());
    if (!s.window)
        return s;
    resizeWindowFrame(s.window, FrameSize);
    Plot &plot = *s.window->plot();
    PlotLabel label;
    label.reset();
    label.setText(QStringLiteral("dragged label"));
    const QRectF page = plot.settings.dimensions.pageRect;
    label.position = plot.mapPageToPlotPoint(page.topLeft() + QPointF(page.width() / 4, page.height() / 4));
    s.label = plot.items.addNewLabelItem(label, kRoot, -1, -1, false);
    plot.redrawPage();
    s.window->clearUndoStack();
    s.window->showTheWindow();
    QCoreApplication::processEvents();
    return s;
}

bool sceneReady(benchmark::State &state, const Scene &s)
{
    if (!s.window || s.window->plot()->displayList.bytes().size() < Rows || s.label < 0) {
        state.SkipWithError("the Line plot with its label was not made");
        return false;
    }
    return true;
}

// The repaints asked for so far, as the event loop delivers them.
void deliverRepaints()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void sendMouse(Plot &plot, QEvent::Type type, const QPointF &at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, plot.mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(&plot, &e);
}

void BM_FullPaint(benchmark::State &state)
{
    Scene &s = scene();
    if (!sceneReady(state, s))
        return;
    Plot &plot = *s.window->plot();
    const PlotPaintStatistics before = plot.paintStatistics();
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        plot.redrawPage();
        deliverRepaints();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const PlotPaintStatistics after = plot.paintStatistics();
    const double n = double(state.iterations());
    g_fullPaintSeconds = total / n;
    state.counters["paints"] = (after.paintEvents - before.paintEvents) / n;
    state.counters["pageRenders"] = (after.pageRenders - before.pageRenders) / n;
    state.counters["replays"] = (after.displayListReplays - before.displayListReplays) / n;
}
BENCHMARK(BM_FullPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LabelDragFrame(benchmark::State &state)
{
    Scene &s = scene();
    if (!sceneReady(state, s))
        return;
    Plot &plot = *s.window->plot();
    const QRectF startBounds = plot.itemBounds(s.label, 5, true);
    const QPointF start = startBounds.center();
    sendMouse(plot, QEvent::MouseButtonPress, start);
    deliverRepaints();
    g_recalculator = Plot::recalculator();
    Plot::setRecalculator(&countingRecalculator);
    g_rebuilds = 0;
    const PlotPaintStatistics before = plot.paintStatistics();
    QPointF at = start;
    double step = 2;
    double total = 0, moveTotal = 0;
    for (auto _ : state) {
        // Back and forth across 200 pixels, down a little on the way out.
        if (at.x() + step > start.x() + 200 || at.x() + step < start.x())
            step = -step;
        at += QPointF(step, 0.25 * step);
        QElapsedTimer clock;
        clock.start();
        sendMouse(plot, QEvent::MouseMove, at);
        const double move = clock.nsecsElapsed() / 1e9;
        deliverRepaints();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        moveTotal += move;
    }
    const PlotPaintStatistics after = plot.paintStatistics();
    sendMouse(plot, QEvent::MouseButtonRelease, at);
    deliverRepaints();
    Plot::setRecalculator(g_recalculator);
    const double n = double(state.iterations());
    const QPointF moved = plot.itemBounds(s.label, 5, true).topLeft() - startBounds.topLeft();
    state.counters["moveMs"] = 1000 * moveTotal / n;
    state.counters["repaintMs"] = 1000 * (total - moveTotal) / n;
    state.counters["paints"] = (after.paintEvents - before.paintEvents) / n;
    state.counters["pageRenders"] = (after.pageRenders - before.pageRenders) / n;
    state.counters["replays"] = (after.displayListReplays - before.displayListReplays) / n;
    state.counters["rebuilds"] = g_rebuilds;
    state.counters["undoSteps"] = s.window->undoStack()->count();
    state.counters["movedX"] = moved.x();
    state.counters["movedY"] = moved.y();
    if (g_fullPaintSeconds > 0)
        state.counters["vsFullPaint"] = total / n / g_fullPaintSeconds;
    // The next run starts from the same place.
    s.window->undoStack()->undo();
    s.window->clearUndoStack();
    deliverRepaints();
}
BENCHMARK(BM_LabelDragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    plotFirstTwoColumns();
    return runBenchmarksInProgram(argc, argv);
}
