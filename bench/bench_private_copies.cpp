// What a plot's private copies of its data cost: 100 hidden copies of a
// 10 x 1,000 data window, made the way a plot keeps them when its source
// window closes, then closed again. The time is per batch of 100; the
// counter heapPerCopy is the heap in use per copy (glibc's mallinfo2,
// mapped blocks included) while they live.

#include "BenchMain.h"
#include "BenchSheets.h"

#include "datawindow/DataWindow.h"

#include <QPointer>

#include <malloc.h>

#include <vector>

namespace {

constexpr int Copies = 100;

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

DataWindow *filledSource()
{
    return bench::newFilledDataWindow(10, 1000, [](int r, int c) { return r * 0.5 + c; });
}

void closeAll(std::vector<DataWindow *> &windows)
{
    for (DataWindow *w : windows) {
        QPointer<DataWindow> window(w);
        window->setModifiedFlag(false);
        window->close();
        // Outside an event loop a deferred delete never runs, and the
        // windows would pile up against the limit on open data windows.
        delete window.data();
    }
    windows.clear();
}

void BM_HundredPrivateCopies(benchmark::State &state)
{
    ZPApplication *app = ZPApplication::instance();
    DataWindow *source = filledSource();
    std::vector<DataWindow *> copies;
    double heapPerCopy = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        for (int i = 0; i < Copies; ++i) {
            DataWindow *copy = app->createDataWindowCopy(source, NewWindowFlag::ReportLimit);
            copy->setPlotDataCopy(true);
            copies.push_back(copy);
        }
        heapPerCopy = (heapInUse() - before) / Copies;
        state.PauseTiming();
        closeAll(copies);
        state.ResumeTiming();
    }
    state.counters["heapPerCopy"] = heapPerCopy;
    delete source;
}
BENCHMARK(BM_HundredPrivateCopies)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
