// A macro program run over a million rows of a data window, computing
// c3 = c1 x 2 + sin(c2) (the calculator in degrees), as one undo step and
// without undo, beside the same arithmetic as a plain C++ loop over vectors
// in the same run; and a counting loop of ISG and GTO steps, whose every
// jump polls the abort check.
//
// Two more row loops look at the whole table on every row: the mean of a
// column and a table lookup; they must stay linear in the rows.
//
// Figures: ns_per_row for the row loops, steps_per_s for the loop.

#include "core/AbortCheck.h"
#include "calc/CProgramData.h"
#include "calc/Calculator.h"
#include "calc/MacroCompiler.h"
#include "datawindow/DataWindow.h"

#include <QUndoStack>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kLoops = 10000000;

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

CProgramData compiled(const char *source)
{
    CProgramData program(Calculator::ProgramSteps, Calculator::ProgramStrings);
    QString errorLine;
    compileMacroProgram(QString::fromLatin1(source), errorLine, program);
    return program;
}

std::unique_ptr<DataWindow> filledWindow()
{
    auto w = std::make_unique<DataWindow>(3, kRows);
    w->worksheet()->undoRecordingOff = true;
    for (int c = 0; c < 3; ++c)
        bench::setColumnType(*w->worksheet(), c, AbstractDataColumn::DoubleType);
    for (int r = 0; r < kRows; ++r) {
        w->worksheet()->setCellValue(r, 0, r * 0.5);
        w->worksheet()->setCellValue(r, 1, r % 360);
    }
    w->worksheet()->undoRecordingOff = false;
    w->worksheet()->clearUndoStack();
    return w;
}

void runFormula(benchmark::State &state, int runKind)
{
    auto w = filledWindow();
    const CProgramData program = compiled("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2\n");
    Calculator calc;
    double total = 0;
    for (auto _ : state) {
        AbortCheck abort(500);
        abort.begin();
        const auto t = std::chrono::steady_clock::now();
        const bool failed = calc.runProgram(w.get(), program, &abort, 0, runKind);
        total += seconds(t);
        abort.end();
        if (failed)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        w->worksheet()->clearUndoStack();
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

void Program_FormulaUndo(benchmark::State &state)
{
    runFormula(state, 1);
}

// Per-row steps that look at the whole table: the mean of column 1 written
// beside every row, and a table lookup of each c2 in the pairs (c1, c2).
void runWholeTable(benchmark::State &state, const char *source)
{
    auto w = filledWindow();
    const CProgramData program = compiled(source);
    Calculator calc;
    double total = 0;
    for (auto _ : state) {
        AbortCheck abort(500);
        abort.begin();
        const auto t = std::chrono::steady_clock::now();
        if (calc.runProgram(w.get(), program, &abort, 0, 2))
            state.SkipWithError("the run failed");
        total += seconds(t);
        abort.end();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

void Program_ColumnMean(benchmark::State &state)
{
    runWholeTable(state, "-1000000\n1000000\n0\n0\nmean\nstov 2\n");
}

void Program_TableLookup(benchmark::State &state)
{
    runWholeTable(state, "rclv 1\n1\n0\ntbl\nstov 2\n");
}

void Program_FormulaNoUndo(benchmark::State &state)
{
    runFormula(state, 2);
}

void Program_PlainLoop(benchmark::State &state)
{
    std::vector<double> a(kRows), b(kRows), out(kRows);
    std::vector<short> status(kRows, 1);
    for (int r = 0; r < kRows; ++r) {
        a[r] = r * 0.5;
        b[r] = r % 360;
    }
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        for (int r = 0; r < kRows; ++r) {
            if (status[r] & 1)
                out[r] = a[r] * 2.0 + std::sin(b[r] * (Calculator::Pi / 180.0));
        }
        benchmark::DoNotOptimize(out.data());
        total += seconds(t);
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

// withAbortCheck 0 runs without any abort check: the cost of the polls.
void Program_IsgLoop(benchmark::State &state)
{
    DataWindow w(2, 10);
    const CProgramData program = compiled("0\nsto 1\n10000000\nlbl 1\nisg 1\ngto 1\n");
    Calculator calc;
    double total = 0;
    for (auto _ : state) {
        AbortCheck abort(500);
        abort.begin();
        const auto t = std::chrono::steady_clock::now();
        calc.runProgram(&w, program, state.range(0) ? &abort : nullptr, 0, 2);
        total += seconds(t);
        abort.end();
        if (calc.registers[1] != kLoops + 1)
            state.SkipWithError("the loop did not count to the end");
    }
    // Two steps per pass: ISG and GTO.
    state.counters["steps_per_s"] = 2.0 * kLoops * double(state.iterations()) / total;
}

} // namespace

BENCHMARK(Program_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Program_FormulaNoUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(Program_FormulaUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(Program_ColumnMean)->Unit(benchmark::kMillisecond);
BENCHMARK(Program_TableLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(Program_IsgLoop)->ArgName("withAbortCheck")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
