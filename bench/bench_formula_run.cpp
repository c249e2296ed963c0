// The formula c3 = 2.5 * sin(c1) + 1 over a million rows, run as the
// formula entry runs it (macro expansion, compile, evaluator), with the
// window's undo recording off and on; beside the same arithmetic as a plain
// C++ loop over the column, and beside the program writes alone recorded as
// one undo step, in the same run.
//
// Figures: ns_per_row of each.

#include "core/AppShell.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "datawindow/DataWindow.h"

#include <QUndoStack>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const char *const kFormula = "c3 = 2.5 * sin(c1) + 1";

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

DataWindow *filledWindow()
{
    auto *w = qobject_cast<DataWindow *>(appShell()->newDataWindow(4, kRows, NewWindowFlag::Hidden));
    if (!w)
        return nullptr;
    w->worksheet()->undoRecordingOff = true;
    for (int c = 0; c < 4; ++c)
        bench::setColumnType(*w->worksheet(), c, AbstractDataColumn::DoubleType);
    for (int r = 0; r < kRows; ++r)
        w->worksheet()->setCellValue(r, 1, (r % 3600) * 0.1);
    w->worksheet()->undoRecordingOff = false;
    w->worksheet()->clearUndoStack();
    return w;
}

void closeWindow(DataWindow *w)
{
    w->setModifiedFlag(false);
    w->close();
}

void runFormula(benchmark::State &state, bool recording)
{
    DataWindow *w = filledWindow();
    if (!w) {
        state.SkipWithError("no data window");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        w->worksheet()->undoRecordingOff = !recording;
        const auto t = std::chrono::steady_clock::now();
        const bool failed = runFormulaEntry(w->windowId(), QString::fromLatin1(kFormula), 0,
                                            FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition);
        total += seconds(t);
        w->worksheet()->undoRecordingOff = false;
        const double expected = 2.5 * std::sin(1.0 * Calculator::Pi / 180.0) + 1;
        if (failed || std::fabs(w->worksheet()->column(3)->value(10) - expected) > 1e-12)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        w->worksheet()->clearUndoStack();
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
    closeWindow(w);
}

void Formula_RecordingOff(benchmark::State &state)
{
    runFormula(state, false);
}

void Formula_RecordingOn(benchmark::State &state)
{
    runFormula(state, true);
}

void Formula_PlainLoop(benchmark::State &state)
{
    std::vector<double> in(kRows), out(kRows);
    for (int r = 0; r < kRows; ++r)
        in[r] = (r % 3600) * 0.1;
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        for (int r = 0; r < kRows; ++r)
            out[r] = 2.5 * std::sin(in[r] * (Calculator::Pi / 180.0)) + 1;
        benchmark::DoNotOptimize(out.data());
        total += seconds(t);
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

// What recording alone costs: the same million cell writes as program
// commands in one undo step, values computed beforehand.
void Formula_RecordedWritesAlone(benchmark::State &state)
{
    DataWindow *w = filledWindow();
    if (!w) {
        state.SkipWithError("no data window");
        return;
    }
    std::vector<double> values(kRows);
    for (int r = 0; r < kRows; ++r)
        values[r] = 2.5 * std::sin(w->worksheet()->column(1)->value(r) * (Calculator::Pi / 180.0)) + 1;
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        w->worksheet()->beginUndoMacro(146);
        for (int r = 0; r < kRows; ++r)
            w->pushPgmSetDataValue(r, 3, values[r]);
        w->worksheet()->endUndoMacro();
        total += seconds(t);
        state.PauseTiming();
        w->worksheet()->clearUndoStack();
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
    closeWindow(w);
}

} // namespace

BENCHMARK(Formula_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOff)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordedWritesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOn)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
