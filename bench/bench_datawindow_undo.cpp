// One undo step of a formula run that writes a million cells of a data
// window through the program-write wrapper (one "Formula" macro), beside
// the same writes made without undo (recording off) and beside a plain
// std::vector of doubles with one of 16-bit status words.
//
// Undo_Formula reports, per run: the time of the recorded writes, of their
// undo and of their redo, the ratio undo / write, and the heap the undo
// step holds per written cell (glibc's mallinfo2, mapped blocks included,
// read before the writes and after them; the column's own storage exists
// before the writes, so the difference is the undo step).

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"

#include <QUndoStack>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void writeColumn(DataWindow &w)
{
    w.worksheet()->beginUndoMacro(146);
    for (int r = 0; r < kRows; ++r)
        w.pushPgmSetDataValue(r, 0, r * 0.25);
    w.worksheet()->endUndoMacro();
}

void Undo_Formula(benchmark::State &state)
{
    double write = 0, undo = 0, redo = 0, bytes = 0;
    for (auto _ : state) {
        auto w = std::make_unique<DataWindow>(2, kRows);
        const double before = heapInUse();
        auto t = std::chrono::steady_clock::now();
        writeColumn(*w);
        write += seconds(t);
        bytes += heapInUse() - before;
        t = std::chrono::steady_clock::now();
        w->undoStack()->undo();
        undo += seconds(t);
        t = std::chrono::steady_clock::now();
        w->undoStack()->redo();
        redo += seconds(t);
        benchmark::DoNotOptimize(w->worksheet()->column(0)->value(kRows - 1));
    }
    const double n = double(state.iterations());
    state.counters["write_ms"] = 1000 * write / n;
    state.counters["undo_ms"] = 1000 * undo / n;
    state.counters["redo_ms"] = 1000 * redo / n;
    state.counters["undo_per_write"] = undo / write;
    state.counters["bytes_per_cell"] = bytes / n / kRows;
}

// The same writes with recording off: no undo state at all.
void Write_Unrecorded(benchmark::State &state)
{
    auto w = std::make_unique<DataWindow>(2, kRows);
    w->worksheet()->undoRecordingOff = true;
    for (auto _ : state) {
        writeColumn(*w);
        benchmark::DoNotOptimize(w->worksheet()->column(0)->value(kRows - 1));
    }
}

void Write_Plain(benchmark::State &state)
{
    std::vector<double> values(kRows);
    std::vector<uint16_t> status(kRows);
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) {
            status[size_t(r)] = uint16_t((status[size_t(r)] | 1u) & ~2u);
            values[size_t(r)] = r * 0.25;
        }
        benchmark::DoNotOptimize(values.data());
    }
}

} // namespace

BENCHMARK(Undo_Formula)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Write_Unrecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(Write_Plain)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
