// Formula scripts beside what they hand their work to, in the same run:
// - the formula c3 = 2.5 * sin(c1) + 1 over a million rows as a one-line
//   script, beside runFormulaEntry on the same text (target: within 1.1x);
// - a #DATA block of a million rows of three columns, beside a new data
//   window of the same size filled by pasteTextString with the same text
//   as the block makes it (target: within 1.2x).
//
// Figures: ms per run (real time); ns_per_row of each.

#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "core/AppShell.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowRecordingOff.h"
#include "plotscript/FormulaScriptRunner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUndoStack>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// Four benchmarks time two pairs of equivalent work, a formula and a text import. Each sums
// steady-clock time around the measured call alone and divides it by iterations and rows for
// ns_per_row, so the checks and cleanup stay out of that figure. The formula pair shares
// runFormula and reuses one filled window across iterations. The import pair shares the text of
// dataLines, gets a new window in each iteration, checks it with pastedWhole and closes it before
// the next one.
constexpr int kRows = 1000000;
constexpr FormulaRunFlags kFlags = FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition;
const char *const kFormula = "c3 = 2.5 * sin(c1) + 1";

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Deferred deletions normally wait for the event loop; delivering them here keeps a window closed
// that way from holding its million rows into the next iteration. The pointer must not be used
// afterwards.
void closeWindow(DataWindow *w)
{
    w->setModifiedFlag(false);
    w->closeWindow(WinSaveOption::CloseWithoutSaving);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DataWindow *filledWindow()
{
    auto *w = qobject_cast<DataWindow *>(appShell()->newDataWindow(4, kRows, NewWindowFlag::Hidden));
    if (!w)
        return nullptr;
    {
        // Recording is off only within this block; clearing the stack after it gives the runs an
        // empty undo history.
        const DataWindowRecordingOff off(w);
        for (int c = 0; c < 4; ++c)
            bench::setColumnType(*w->worksheet(), c, AbstractDataColumn::DoubleType);
        for (int r = 0; r < kRows; ++r)
            w->worksheet()->setCellValue(r, 1, (r % 3600) * 0.1);
    }
    w->worksheet()->clearUndoStack();
    return w;
}

// One formula over the window, as a script or as the formula entry runs it.
void runFormula(benchmark::State &state, bool script)
{
    DataWindow *w = filledWindow();
    if (!w) {
        state.SkipWithError("no data window");
        return;
    }
    const QString formula = QString::fromLatin1(kFormula);
    const QString scriptText = formula + QLatin1Char('\n');
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        // Both calls return true on failure.
        const bool failed =
            script ? runFormulaScript(scriptText, 0, kFlags) : runFormulaEntry(w->windowId(), formula, 0, kFlags);
        total += seconds(t);
        // Row 10 of c1 holds (10 % 3600) * 0.1 = 1.0, read as degrees, so c3 must be 2.5 * sin(1°)
        // + 1, about 1.04363.
        const double expected = 2.5 * std::sin(1.0 * Calculator::Pi / 180.0) + 1;
        if (failed || std::fabs(w->worksheet()->column(3)->value(10) - expected) > 1e-12)
            state.SkipWithError("the run failed");
        // Dropping the undo steps here keeps them from piling up over the iterations, outside the
        // benchmark's own clock too.
        state.PauseTiming();
        w->worksheet()->clearUndoStack();
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
    closeWindow(w);
}

void Script_FormulaEntry(benchmark::State &state)
{
    runFormula(state, false);
}

void Script_FormulaLine(benchmark::State &state)
{
    runFormula(state, true);
}

// A million lines of three numbers, tab-separated.
QString dataLines()
{
    QString text;
    // Only a size hint that saves regrowth: the last line, 999999, 249999.75 and -2999997, takes
    // 26 characters with its separators.
    text.reserve(kRows * 24);
    for (int r = 0; r < kRows; ++r) {
        text += QString::number(r);
        text += QLatin1Char('\t');
        // Ten digits keep every quarter exact; the default six would turn 249999.75 into 250000.
        text += QString::number(r * 0.25, 'g', 10);
        text += QLatin1Char('\t');
        text += QString::number(-3 * r);
        text += QLatin1Char('\n');
    }
    return text;
}

// A script run hands back no window, so its result is looked up as the front data window, null if
// there is none.
DataWindow *frontDataWindow()
{
    return qobject_cast<DataWindow *>(appShell()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
}

// The last row's third number, -2999997, shows that the text arrived to its end. A null window
// counts as not pasted.
bool pastedWhole(const DataWindow *w)
{
    return w && w->worksheet()->rowCount() >= kRows && w->worksheet()->column(2)->value(kRows - 1) == -3.0 * (kRows - 1);
}

void Script_PasteTextString(benchmark::State &state)
{
    const QString text = dataLines();
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        // The window starts with 10 columns and 100 rows, so growing it to a million rows is part
        // of the measured time.
        auto *w = qobject_cast<DataWindow *>(
            appShell()->newDataWindow(10, 100, NewWindowFlag::Shown | NewWindowFlag::ReportLimit));
        bool failed = !w;
        if (w) {
            const DataWindowRecordingOff off(w);
            w->pushSetCurrentCell(DataTableCell(0, 0), true, true);
            failed = w->pasteTextString(text, false);
        }
        total += seconds(t);
        state.PauseTiming();
        if (failed || !pastedWhole(w))
            state.SkipWithError("the paste failed");
        if (w)
            closeWindow(w);
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

void Script_DataBlock(benchmark::State &state)
{
    const QString script = QStringLiteral("#DATA/NOTITLE\n") + dataLines() + QStringLiteral("#END\n");
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        const bool failed = runFormulaScript(script, 0, kFlags);
        total += seconds(t);
        state.PauseTiming();
        // Closing this window in each iteration keeps an earlier result from being taken for the
        // current one.
        DataWindow *w = frontDataWindow();
        if (failed || !pastedWhole(w))
            state.SkipWithError("the script failed");
        if (w)
            closeWindow(w);
        state.ResumeTiming();
    }
    state.counters["ns_per_row"] = total / double(state.iterations()) / kRows * 1e9;
}

} // namespace

// Real time makes wall-clock time, not the main thread's CPU time, set the iteration count.
BENCHMARK(Script_FormulaEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Script_FormulaLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Script_PasteTextString)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Script_DataBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

ZP_BENCH_MAIN_WITH_APPLICATION()
