// The formula c3 = 2.5 * sin(c1) + 1 over a million rows, run as the
// formula entry runs it (macro expansion, compile, evaluator), with the
// window's undo recording off and on; beside the same arithmetic as a plain
// C++ loop over the column, and beside the program writes alone recorded as
// one undo step, in the same run.
//
// Figures: ns_per_row of each, and vsPlainLoop of the runs. The runs also
// with the row-at-a-time evaluator (RowPath), and numpy's time for the same
// arithmetic in the same run (/usr/bin/python3 with python3-numpy, from
// tools/deps bench; skipped without it).
//
// Formula_Corpus: the 1,500 formulas of the tests' corpus
// (tests/calc/fixtures/formula_cases.py), two of every three numbers read
// from columns, each over 20,000 rows by both evaluators, the fastest of
// three runs of each: the worst and the median of block time over row
// time, and how many formulas the blocks run slower than 1.1 times the
// rows.

#include "core/AppShell.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "calc/ProgramEvaluator.h"
#include "datawindow/DataWindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUndoStack>

#include "../tests/support/EvaluationPaths.h"
#include "../tests/support/FormulaCorpus.h"
#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1000000;
const char *const kFormula = "c3 = 2.5 * sin(c1) + 1";

double g_plainLoopNs = 0;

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

void runFormula(benchmark::State &state, bool recording, ProgramEvaluator::EvaluationPath path)
{
    const EvaluationPathScope scope(path);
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
    const double ns = total / double(state.iterations()) / kRows * 1e9;
    state.counters["ns_per_row"] = ns;
    if (g_plainLoopNs > 0)
        state.counters["vsPlainLoop"] = ns / g_plainLoopNs;
    closeWindow(w);
}

void Formula_RecordingOff(benchmark::State &state)
{
    runFormula(state, false, ProgramEvaluator::EvaluationPath::Automatic);
}

void Formula_RecordingOn(benchmark::State &state)
{
    runFormula(state, true, ProgramEvaluator::EvaluationPath::Automatic);
}

void Formula_RecordingOff_RowPath(benchmark::State &state)
{
    runFormula(state, false, ProgramEvaluator::EvaluationPath::Rows);
}

void Formula_RecordingOn_RowPath(benchmark::State &state)
{
    runFormula(state, true, ProgramEvaluator::EvaluationPath::Rows);
}

// numpy's median of seven runs over the same values, in ns per row; 0
// when numpy is missing.
double numpyNsPerRow()
{
    const QString script = QStringLiteral(
        "import time\n"
        "import numpy as np\n"
        "x = (np.arange(%1) % 3600) * 0.1\n"
        "f = lambda: 2.5 * np.sin(x * (np.pi / 180)) + 1\n"
        "f()\n"
        "ts = []\n"
        "for i in range(7):\n"
        "    t = time.perf_counter(); y = f(); ts.append(time.perf_counter() - t)\n"
        "print(sorted(ts)[3] * 1e9 / %1)\n").arg(kRows);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        std::fprintf(stderr, "numpy not found: its baseline is skipped (tools/deps bench installs python3-numpy).\n");
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}

void Formula_Numpy(benchmark::State &state)
{
    const double ns = numpyNsPerRow();
    for (auto _ : state) {
        if (ns <= 0) {
            state.SkipWithError("numpy is missing");
            break;
        }
        state.SetIterationTime(ns * kRows / 1e9);
    }
    state.counters["ns_per_row"] = ns;
    if (g_plainLoopNs > 0 && ns > 0)
        state.counters["vsPlainLoop"] = ns / g_plainLoopNs;
}

// The corpus's formulas, from its script run into a temporary folder.
QStringList corpusFormulas()
{
    QStringList formulas;
    QTemporaryDir dir;
    const QString script = QStringLiteral(ZP_SOURCE_DIR "/tests/calc/fixtures/formula_cases.py");
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, dir.path()}) != 0)
        return formulas;
    return formulaCorpus(QDir(dir.path()).filePath(QStringLiteral("formula_cases.tsv")));
}


void Formula_Corpus(benchmark::State &state)
{
    constexpr int Rows = 20000;
    const QStringList formulas = corpusFormulas();
    auto *w = qobject_cast<DataWindow *>(appShell()->newDataWindow(4, Rows, NewWindowFlag::Hidden));
    if (formulas.size() < 1500 || !w) {
        state.SkipWithError("no corpus (/usr/bin/python3) or no window");
        return;
    }
    w->worksheet()->undoRecordingOff = true;
    for (int c = 0; c < 4; ++c)
        bench::setColumnType(*w->worksheet(), c, AbstractDataColumn::DoubleType);
    for (int r = 0; r < Rows; ++r) {
        if (r % 7 != 3)
            w->worksheet()->setCellValue(r, 1, (r % 13) * 0.75 - 3);
        if (r % 5 != 2)
            w->worksheet()->setCellValue(r, 2, (r % 17) * 0.5);
    }
    const auto fastest = [&](const QString &statement, ProgramEvaluator::EvaluationPath path) {
        const EvaluationPathScope scope(path);
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            const auto t = std::chrono::steady_clock::now();
            // Unreported: a message box would wait for an answer.
            runFormulaEntry(w->windowId(), statement, 0, {});
            best = std::min(best, seconds(t));
        }
        return best;
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (int i = 0; i < formulas.size(); ++i) {
            const QString statement = QStringLiteral("c3 = ") + columnFormula(formulas.at(i), i, QStringLiteral("c1"), QStringLiteral("c2"));
            const double rows = fastest(statement, ProgramEvaluator::EvaluationPath::Rows);
            const double blocks = fastest(statement, ProgramEvaluator::EvaluationPath::Automatic);
            ratios.push_back(blocks / rows);
            if (blocks > 1.1 * rows)
                std::fprintf(stderr, "slower in blocks (%.2f): %s\n", blocks / rows, qPrintable(statement));
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["worst"] = ratios.back();
    state.counters["median"] = ratios[ratios.size() / 2];
    state.counters["slowerThan1_1"] = double(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 1.1; }));
    w->worksheet()->undoRecordingOff = false;
    closeWindow(w);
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
    g_plainLoopNs = total / double(state.iterations()) / kRows * 1e9;
    state.counters["ns_per_row"] = g_plainLoopNs;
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
BENCHMARK(Formula_Numpy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOff)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOff_RowPath)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordedWritesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOn)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_RecordingOn_RowPath)->Unit(benchmark::kMillisecond);
BENCHMARK(Formula_Corpus)->Iterations(1)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
