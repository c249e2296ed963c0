// Undoable edits of a plot's items as the user waits for them, through the
// real plot window and its undo stack: on a plot of 500 labels and 499 boxes
// (the object list full with the root group), Select All and Clear (one
// undo step), its undo and its redo; and Duplicate of 249 boxes (as many
// as the object list then still takes). Baselines in the same run: the
// same deletions and adds made directly on the item lists, without
// selection, commands or copies kept for undo. Target: each within 3x its
// baseline (counter vsBaseline).

#include "objects/BoxObject.h"
#include "plot/Plot.h"
#include "plotwindow/PlotWindow.h"

#include "BenchQtMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRoot = PlotItemList::kRoot;
constexpr int Labels = 500;

PlotLabel labelNumber(int i)
{
    PlotLabel l;
    l.reset();
    l.setText(QString::number(i));
    l.position = QPointF(10 * (i % 50), 10 * (i / 50));
    return l;
}

PlotObject boxNumber(int i)
{
    return PlotObject(new BoxObject(QRectF(10 * (i % 40), 10 * (i / 40), 30, 20), ObjectAttributes()));
}

// A window whose plot holds the labels and as many boxes as given, with no
// undo history.
std::unique_ptr<PlotWindow> filledWindow(int boxes)
{
    auto w = std::make_unique<PlotWindow>(PlotSettings(1), GeneralFitTable(), 1);
    Plot &plot = *w->plot();
    for (int i = 0; i < Labels; ++i)
        plot.items.addNewLabelItem(labelNumber(i), kRoot, -1, -1, false);
    for (int i = 0; i < boxes; ++i)
        plot.items.addObjectItem(boxNumber(i), kRoot, -1, -1, false);
    w->undoStack()->clear();
    return w;
}

int usedItems(const Plot &plot)
{
    int n = 0;
    for (int i = 2; i < plot.items.order.size(); ++i)
        n += plot.items.isOrderSlotUsed(i) ? 1 : 0;
    return n;
}

double g_clearBaseline = 0, g_addBaseline = 0, g_duplicateBaseline = 0;

void setRatio(benchmark::State &state, double seconds, double baseline)
{
    state.counters["vsBaseline"] = baseline > 0 ? seconds / baseline : 0;
}

// Baselines: every item deleted directly, then the same items added back.
void BM_DirectDeleteAndAdd(benchmark::State &state)
{
    double deleting = 0, adding = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = filledWindow(499);
        Plot &plot = *w->plot();
        QVector<int> items;
        for (int c : plot.items.children(kRoot))
            items.append(c);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (int c : qAsConst(items))
            plot.items.deleteOrderListItem(c);
        deleting += t.nsecsElapsed() * 1e-9;
        t.restart();
        for (int i = 0; i < Labels; ++i)
            plot.items.addNewLabelItem(labelNumber(i), kRoot, -1, -1, false);
        for (int i = 0; i < 499; ++i)
            plot.items.addObjectItem(boxNumber(i), kRoot, -1, -1, false);
        adding += t.nsecsElapsed() * 1e-9;
        if (usedItems(plot) != 999)
            state.SkipWithError("the lists did not take every item");
    }
    g_clearBaseline = deleting / state.iterations();
    g_addBaseline = adding / state.iterations();
}
BENCHMARK(BM_DirectDeleteAndAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

// Times one step of the window's commands on a fresh window made ready by
// prepare; failed names what the step did wrong, or is null.
template <typename Prepare, typename Step, typename Failed>
void timeWindowStep(benchmark::State &state, int boxes, Prepare prepare, Step step, Failed failed,
                    const double &baseline)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = filledWindow(boxes);
        prepare(*w);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        step(*w);
        total += t.nsecsElapsed() * 1e-9;
        if (const char *error = failed(*w)) {
            state.SkipWithError(error);
            break;
        }
    }
    setRatio(state, total / std::max<double>(state.iterations(), 1), baseline);
}

void selectAllAndClear(PlotWindow &w)
{
    w.doSelectAll();
    w.doClear();
}

void BM_SelectAllAndClear(benchmark::State &state)
{
    timeWindowStep(
        state, 499, [](PlotWindow &) {}, selectAllAndClear,
        [](PlotWindow &w) {
            return usedItems(*w.plot()) != 0 || w.undoStack()->count() != 1
                ? "Clear left items or made more than one step" : nullptr;
        },
        g_clearBaseline);
}
BENCHMARK(BM_SelectAllAndClear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoClear(benchmark::State &state)
{
    timeWindowStep(
        state, 499, selectAllAndClear, [](PlotWindow &w) { w.doUndo(); },
        [](PlotWindow &w) { return usedItems(*w.plot()) != 999 ? "undo did not bring every item back" : nullptr; },
        g_addBaseline);
}
BENCHMARK(BM_UndoClear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RedoClear(benchmark::State &state)
{
    timeWindowStep(
        state, 499,
        [](PlotWindow &w) {
            selectAllAndClear(w);
            w.doUndo();
        },
        [](PlotWindow &w) { w.doRedo(); },
        [](PlotWindow &w) { return usedItems(*w.plot()) != 0 ? "redo left items" : nullptr; }, g_clearBaseline);
}
BENCHMARK(BM_RedoClear)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline of Duplicate: copies of the boxes added directly, moved by
// (20, 20).
void BM_DirectDuplicate(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = filledWindow(249);
        Plot &plot = *w->plot();
        QVector<int> boxes;
        for (int c : plot.items.children(kRoot))
            if (!plot.items.order.at(c).isLabel())
                boxes.append(c);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (int c : qAsConst(boxes)) {
            const int copy = plot.items.addObjectItem(plot.items.objects.at(plot.items.order.at(c).itemIndex), kRoot,
                                                      -1, -1, false);
            plot.items.objects.at(plot.items.order.at(copy).itemIndex).object()->moveTo(plot.items, QPointF(20, 20),
                                                                                       true);
        }
        total += t.nsecsElapsed() * 1e-9;
        if (usedItems(plot) != Labels + 498)
            state.SkipWithError("the copies were not all made");
    }
    g_duplicateBaseline = total / state.iterations();
}
BENCHMARK(BM_DirectDuplicate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DuplicateBoxes(benchmark::State &state)
{
    timeWindowStep(
        state, 249,
        [](PlotWindow &w) {
            Plot &plot = *w.plot();
            for (int c : plot.items.children(kRoot))
                if (!plot.items.order.at(c).isLabel())
                    plot.selectItem(c, false);
        },
        [](PlotWindow &w) { w.doDuplicateSelection(); },
        [](PlotWindow &w) {
            return usedItems(*w.plot()) != Labels + 498 || w.undoStack()->count() != 1
                ? "Duplicate did not make its copies in one step" : nullptr;
        },
        g_duplicateBaseline);
}
BENCHMARK(BM_DuplicateBoxes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

ZP_BENCH_MAIN_WITH_QT(QApplication)
