// The data window's raw operations on a 10-column window of a million
// rows, each beside the same work on a plain model of one std::vector of
// doubles and one of 16-bit status words per column: growing the row
// count, inserting a column, clearing rows with the rows below shifted up,
// shifting rows down. The memory benchmarks report what a 10 x 1,000,000
// window of doubles takes against its raw values and status words.
//
// Memory is measured two ways around building the window: the heap in use
// (glibc's mallinfo2, mapped blocks included) after it is built, and the
// process's peak resident size while it is built (the peak is reset
// through /proc/self/clear_refs, then read as VmHWM from /proc/self/status).

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"

#include <QByteArray>
#include <QFile>

#include "BenchMain.h"
#include "BenchMemory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 1000000;
constexpr int kHalf = kRows / 2;

// The plain model of one column.
struct Plain
{
    std::vector<double> values;
    std::vector<uint16_t> status;

    void resize(size_t n)
    {
        values.resize(n);
        status.resize(n);
    }
};

std::vector<Plain> plainSheet(int rows)
{
    std::vector<Plain> sheet(kColumns);
    for (Plain &p : sheet)
        p.resize(size_t(rows));
    return sheet;
}

void fill(DataWindow &w)
{
    for (int c = 0; c < w.worksheet()->columnCount(); ++c) {
        const DataColumnPtr col = w.worksheet()->column(c);
        for (int r = 0; r < w.worksheet()->rowCount(); r += 7)
            setCellValue(*col, r, r * 0.5);
    }
}

void fill(std::vector<Plain> &sheet)
{
    for (Plain &p : sheet) {
        for (size_t r = 0; r < p.values.size(); r += 7) {
            p.values[r] = double(r) * 0.5;
            p.status[r] = 1;
        }
    }
}

// --- growing the row count ---------------------------------------------------

void Grow_Window(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<DataWindow>(kColumns, 100);
        state.ResumeTiming();
        w->worksheet()->setRowCount(kRows);
        benchmark::DoNotOptimize(w->worksheet()->rowCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void Grow_Plain(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Plain> sheet = plainSheet(100);
        state.ResumeTiming();
        for (Plain &p : sheet)
            p.resize(kRows);
        benchmark::DoNotOptimize(sheet.data());
        state.PauseTiming();
        sheet.clear();
        state.ResumeTiming();
    }
}

// Grown 100 rows at a time, as typing at the bottom of a table does.
void GrowByBlocks_Window(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<DataWindow>(kColumns, 100);
        state.ResumeTiming();
        while (w->worksheet()->rowCount() < kRows)
            w->worksheet()->setRowCount(w->worksheet()->rowCount() + Worksheet::rowsForRequest(1));
        benchmark::DoNotOptimize(w->worksheet()->rowCount());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void GrowByBlocks_Plain(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Plain> sheet = plainSheet(100);
        state.ResumeTiming();
        for (size_t rows = 100; rows < size_t(kRows);) {
            rows += 100;
            for (Plain &p : sheet)
                p.resize(rows);
        }
        benchmark::DoNotOptimize(sheet.data());
        state.PauseTiming();
        sheet.clear();
        state.ResumeTiming();
    }
}

// --- inserting a column --------------------------------------------------------

void InsertColumn_Window(benchmark::State &state)
{
    DataWindow w(kColumns, kRows);
    fill(w);
    for (auto _ : state) {
        w.worksheet()->insertColumnsRaw(5, 1);
        benchmark::DoNotOptimize(w.worksheet()->columnCount());
        state.PauseTiming();
        (void)w.worksheet()->deleteColumnsRaw(5, 5);
        state.ResumeTiming();
    }
}

void InsertColumn_Plain(benchmark::State &state)
{
    std::vector<Plain> sheet = plainSheet(kRows);
    fill(sheet);
    for (auto _ : state) {
        Plain column;
        column.resize(kRows);
        sheet.insert(sheet.begin() + 5, std::move(column));
        benchmark::DoNotOptimize(sheet.data());
        state.PauseTiming();
        sheet.erase(sheet.begin() + 5);
        state.ResumeTiming();
    }
}

// --- clearing and shifting half the rows ------------------------------------

// Rows 0 .. 499,999 of every column emptied, the rows below moved up.
void ClearShiftUp_Window(benchmark::State &state)
{
    DataWindow w(kColumns, kRows);
    fill(w);
    for (auto _ : state) {
        (void)w.worksheet()->clearRowRangeRaw(0, kHalf - 1, 0, kColumns - 1,
                                              BlockOption::ShiftUp | BlockOption::EmitSignal);
        benchmark::DoNotOptimize(w.worksheet()->column(0)->constData());
    }
}

void ClearShiftUp_Plain(benchmark::State &state)
{
    std::vector<Plain> sheet = plainSheet(kRows);
    fill(sheet);
    for (auto _ : state) {
        for (Plain &p : sheet) {
            std::memmove(p.values.data(), p.values.data() + kHalf, sizeof(double) * kHalf);
            std::memmove(p.status.data(), p.status.data() + kHalf, sizeof(uint16_t) * kHalf);
            std::memset(p.values.data() + kHalf, 0, sizeof(double) * kHalf);
            std::memset(p.status.data() + kHalf, 0, sizeof(uint16_t) * kHalf);
        }
        benchmark::DoNotOptimize(sheet.data());
    }
}

// Rows 0 .. 499,999 of every column moved 500,000 rows down.
void ShiftDown_Window(benchmark::State &state)
{
    DataWindow w(kColumns, kRows);
    fill(w);
    for (auto _ : state) {
        w.worksheet()->shiftRowsDownRaw(0, kHalf - 1, kHalf, 0, kColumns - 1, true);
        benchmark::DoNotOptimize(w.worksheet()->column(0)->constData());
    }
}

void ShiftDown_Plain(benchmark::State &state)
{
    std::vector<Plain> sheet = plainSheet(kRows);
    fill(sheet);
    for (auto _ : state) {
        for (Plain &p : sheet) {
            std::memmove(p.values.data() + kHalf, p.values.data(), sizeof(double) * kHalf);
            std::memmove(p.status.data() + kHalf, p.status.data(), sizeof(uint16_t) * kHalf);
            std::memset(p.values.data(), 0, sizeof(double) * kHalf);
            std::memset(p.status.data(), 0, sizeof(uint16_t) * kHalf);
        }
        benchmark::DoNotOptimize(sheet.data());
    }
}

// --- memory ----------------------------------------------------------------------

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct MemoryFigures
{
    double heapBytes = 0;
    double peakBytes = -1;
};

template <typename Build>
MemoryFigures measure(Build build)
{
    MemoryFigures figures;
    malloc_trim(0);
    const bool peakKnown = bench::resetPeakResident();
    const qint64 residentBefore = bench::statusKilobytes("VmRSS");
    const size_t heapBefore = heapInUse();
    auto built = build();
    figures.heapBytes = double(heapInUse() - heapBefore);
    if (peakKnown && residentBefore >= 0)
        figures.peakBytes = double(bench::statusKilobytes("VmHWM") - residentBefore) * 1024;
    benchmark::DoNotOptimize(built.get());
    return figures;
}

void report(benchmark::State &state, const MemoryFigures &f)
{
    const double raw = double(kColumns) * kRows * (sizeof(double) + sizeof(uint16_t));
    state.counters["raw_bytes"] = raw;
    state.counters["heap_bytes"] = f.heapBytes;
    state.counters["heap_over_raw_pct"] = (f.heapBytes / raw - 1) * 100;
    state.counters["peak_rss_bytes"] = f.peakBytes;
    state.counters["peak_over_raw_pct"] = f.peakBytes < 0 ? -1 : (f.peakBytes / raw - 1) * 100;
}

void Memory_Window(benchmark::State &state)
{
    MemoryFigures f;
    for (auto _ : state)
        f = measure([] { return std::make_unique<DataWindow>(kColumns, kRows); });
    report(state, f);
}

void Memory_WindowGrown(benchmark::State &state)
{
    MemoryFigures f;
    for (auto _ : state) {
        f = measure([] {
            auto w = std::make_unique<DataWindow>(kColumns, 100);
            w->worksheet()->setRowCount(kRows);
            return w;
        });
    }
    report(state, f);
}

void Memory_Plain(benchmark::State &state)
{
    MemoryFigures f;
    for (auto _ : state)
        f = measure([] { return std::make_unique<std::vector<Plain>>(plainSheet(kRows)); });
    report(state, f);
}

} // namespace

// The memory figures first, before the timing runs have left freed memory
// resident.
BENCHMARK(Memory_Window)->Iterations(1);
BENCHMARK(Memory_WindowGrown)->Iterations(1);
BENCHMARK(Memory_Plain)->Iterations(1);
BENCHMARK(Grow_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(Grow_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowByBlocks_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(GrowByBlocks_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertColumn_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertColumn_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearShiftUp_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearShiftUp_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(ShiftDown_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(ShiftDown_Plain)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
