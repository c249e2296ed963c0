// Structure changes of a 10 x 1,000,000 data window of doubles as undo
// steps, beside the same work on plain vectors (one std::vector of doubles
// and one of 16-bit status words per column).
//
// Each undo benchmark reports per run the time of the change (its first
// redo), of its undo, and the heap the recorded step holds
// (glibc's mallinfo2, mapped blocks included, read before and after the
// push): a step that touches a part of the window keeps only that part.
//
// DeleteRow_Undo: delete row 5 of all columns, the rows below moving up,
//   and undo it (the rows move back down, the saved row is written back).
// InsertRows_Undo: 100 rows opened at row 5 of a window holding values in
//   its first 999,800 rows, and undone.
// DeleteColumn_Undo: delete column 3 with its data kept for undo, and undo.
// *_Plain: the same moves and saves on the plain vectors.

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"

#include <QUndoStack>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;
constexpr int kRow = 5;

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Every cell valid, the last `emptyRows` rows empty.
std::unique_ptr<DataWindow> filledWindow(int emptyRows = 0)
{
    auto w = std::make_unique<DataWindow>(kColumns, kRows);
    w->worksheet()->undoRecordingOff = true;
    for (int c = 0; c < kColumns; ++c) {
        (void)w->worksheet()->changeColumnTypeRaw(c, AbstractDataColumn::DoubleType, false);
        AbstractDataColumn &col = *w->worksheet()->column(c);
        for (int r = 0; r < kRows - emptyRows; ++r) {
            col.setValue(r, r * 0.5 + c);
            col.setValidUnmasked(r);
        }
    }
    w->worksheet()->undoRecordingOff = false;
    w->worksheet()->clearUndoStack();
    return w;
}

struct Figures
{
    double change = 0;
    double undo = 0;
    double bytes = 0;

    template <typename Push>
    void measure(DataWindow &w, Push push)
    {
        const double before = heapInUse();
        auto t = std::chrono::steady_clock::now();
        push();
        change += seconds(t);
        bytes += heapInUse() - before;
        t = std::chrono::steady_clock::now();
        w.undoStack()->undo();
        undo += seconds(t);
        w.worksheet()->clearUndoStack();
    }

    void report(benchmark::State &state) const
    {
        const double n = double(state.iterations());
        state.counters["change_ms"] = 1000 * change / n;
        state.counters["undo_ms"] = 1000 * undo / n;
        state.counters["step_bytes"] = bytes / n;
        state.counters["window_bytes"] = double(kColumns) * kRows * (sizeof(double) + sizeof(qint16));
    }
};

void DeleteRow_Undo(benchmark::State &state)
{
    auto w = filledWindow();
    Figures f;
    for (auto _ : state) {
        f.measure(*w, [&] {
            w->pushDeleteRowRange(kRow, kRow, 0, kColumns - 1, BlockOption::ShiftUp | BlockOption::EmitSignal);
        });
        benchmark::DoNotOptimize(w->worksheet()->column(0)->value(kRow));
    }
    f.report(state);
}

void InsertRows_Undo(benchmark::State &state)
{
    auto w = filledWindow(200);
    Figures f;
    for (auto _ : state) {
        f.measure(*w, [&] { w->insertRows(kRow, 100, 0, kColumns - 1); });
        benchmark::DoNotOptimize(w->worksheet()->column(0)->value(kRow));
    }
    f.report(state);
}

void DeleteColumn_Undo(benchmark::State &state)
{
    auto w = filledWindow();
    Figures f;
    for (auto _ : state) {
        f.measure(*w, [&] { w->pushDeleteColumnRange(3, 3, true); });
        benchmark::DoNotOptimize(w->worksheet()->column(3)->value(kRow));
    }
    f.report(state);
}

// Plain vectors ----------------------------------------------------------------------

struct PlainColumns
{
    explicit PlainColumns(int emptyRows = 0) : values(kColumns), status(kColumns)
    {
        for (int c = 0; c < kColumns; ++c) {
            values[size_t(c)].assign(kRows, 0.0);
            status[size_t(c)].assign(kRows, 0);
            for (int r = 0; r < kRows - emptyRows; ++r) {
                values[size_t(c)][size_t(r)] = r * 0.5 + c;
                status[size_t(c)][size_t(r)] = 1;
            }
        }
    }
    // n rows from row `from` to row `to`, as memmove moves them.
    template <typename T>
    static void move(std::vector<T> &v, int from, int to, int n)
    {
        std::memmove(v.data() + to, v.data() + from, size_t(n) * sizeof(T));
    }

    std::vector<std::vector<double>> values;
    std::vector<std::vector<uint16_t>> status;
};

void DeleteRow_Plain(benchmark::State &state)
{
    PlainColumns p;
    for (auto _ : state) {
        // Delete: save the row, move the rows below up, empty the last row.
        std::vector<double> savedValue(kColumns);
        std::vector<uint16_t> savedStatus(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            auto &v = p.values[size_t(c)];
            auto &s = p.status[size_t(c)];
            savedValue[size_t(c)] = v[kRow];
            savedStatus[size_t(c)] = s[kRow];
            PlainColumns::move(v, kRow + 1, kRow, kRows - kRow - 1);
            PlainColumns::move(s, kRow + 1, kRow, kRows - kRow - 1);
            v[kRows - 1] = 0;
            s[kRows - 1] = 0;
        }
        // Undo: move them back down, write the row back.
        for (int c = 0; c < kColumns; ++c) {
            auto &v = p.values[size_t(c)];
            auto &s = p.status[size_t(c)];
            PlainColumns::move(v, kRow, kRow + 1, kRows - kRow - 1);
            PlainColumns::move(s, kRow, kRow + 1, kRows - kRow - 1);
            v[kRow] = savedValue[size_t(c)];
            s[kRow] = savedStatus[size_t(c)];
        }
        benchmark::DoNotOptimize(p.values[0].data());
    }
}

void InsertRows_Plain(benchmark::State &state)
{
    PlainColumns p(200);
    const int moved = kRows - 200 - kRow;
    for (auto _ : state) {
        // Open 100 rows: move the filled rows down, empty the gap.
        for (int c = 0; c < kColumns; ++c) {
            auto &v = p.values[size_t(c)];
            auto &s = p.status[size_t(c)];
            PlainColumns::move(v, kRow, kRow + 100, moved);
            PlainColumns::move(s, kRow, kRow + 100, moved);
            std::memset(v.data() + kRow, 0, 100 * sizeof(double));
            std::memset(s.data() + kRow, 0, 100 * sizeof(uint16_t));
        }
        // Undo: move them back up, empty the rows they leave.
        for (int c = 0; c < kColumns; ++c) {
            auto &v = p.values[size_t(c)];
            auto &s = p.status[size_t(c)];
            PlainColumns::move(v, kRow + 100, kRow, moved);
            PlainColumns::move(s, kRow + 100, kRow, moved);
            std::memset(v.data() + kRow + moved, 0, 100 * sizeof(double));
            std::memset(s.data() + kRow + moved, 0, 100 * sizeof(uint16_t));
        }
        benchmark::DoNotOptimize(p.values[0].data());
    }
}

} // namespace

BENCHMARK(DeleteRow_Undo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DeleteRow_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertRows_Undo)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(InsertRows_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteColumn_Undo)->Unit(benchmark::kMillisecond)->Iterations(20);

ZP_BENCH_MAIN_WITH_APPLICATION()
