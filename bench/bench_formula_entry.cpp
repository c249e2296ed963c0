// What the user waits for in the formula entry window, beside the fastest
// plain way to the same result in the same run:
// - Run of "c3 = 2.5 * sin(c1) + 1" from the window's Run button over a
//   front data window of a million rows, undo recorded, against the same
//   text handed straight to runFormulaEntry;
// - switching from F1 to a note of 100,000 lines (stored, loaded with a
//   fresh history, all selected, the window resized), against loading the
//   same text into a bare QPlainTextEdit and selecting it.
//
// Figures: ms per run or switch; the ratio of each pair is what counts.

#include "core/AppShell.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"
#include "calc/Calculator.h"
#include "calc/FormulaEntry.h"
#include "calc/FormulaRun.h"
#include "datawindow/DataWindow.h"
#include "data/Worksheet.h"

#include <QPlainTextEdit>
#include <QUndoStack>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int kRows = 1000000;
constexpr int kNoteLines = 100000;
const char *const kFormula = "c3 = 2.5 * sin(c1) + 1";

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Column 1 holds the angles; the others start at 0.
DataWindow *filledWindow()
{
    return bench::newApplicationDataWindow(4, kRows, [](int r, int c) { return c == 1 ? (r % 3600) * 0.1 : 0.0; });
}

void closeWindow(DataWindow *w)
{
    w->setModifiedFlag(false);
    w->close();
}

FormulaEntry *formulaEntry()
{
    auto &app = *ZPApplication::instance();
    app.showHideFormulaEntry(false);
    return app.formulaEntry();
}

bool computed(const DataWindow &w)
{
    const double expected = 2.5 * std::sin(1.0 * Calculator::Pi / 180.0) + 1;
    return std::fabs(w.worksheet()->column(3)->value(10) - expected) <= 1e-12;
}

void runFormula(benchmark::State &state, bool fromWindow)
{
    DataWindow *w = filledWindow();
    FormulaEntry *entry = formulaEntry();
    if (!w || !entry) {
        state.SkipWithError("no window");
        return;
    }
    const QString text = QString::fromLatin1(kFormula);
    entry->doFButton(1);
    entry->editor()->setText(text, true);
    double total = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        if (fromWindow)
            entry->doRunButton();
        else
            runFormulaEntry(w->windowId(), text, 0,
                            FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition);
        total += seconds(t);
        if (!computed(*w) || w->worksheet()->undoStack()->count() != 1)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        w->worksheet()->clearUndoStack();
        w->worksheet()->setCellValue(10, 3, 0);
        state.ResumeTiming();
    }
    state.counters["ms_per_run"] = total / double(state.iterations()) * 1e3;
    closeWindow(w);
}

void FormulaEntry_RunDirect(benchmark::State &state)
{
    runFormula(state, false);
}

void FormulaEntry_RunFromWindow(benchmark::State &state)
{
    runFormula(state, true);
}

QString longNote()
{
    QString text;
    for (int i = 0; i < kNoteLines; ++i)
        text += QStringLiteral("c%1 = sin(c0) * %2 ; line %1 of the note\n").arg(i % 999).arg(i);
    return text;
}

void FormulaEntry_SwitchToLongNote(benchmark::State &state)
{
    FormulaEntry *entry = formulaEntry();
    if (!entry) {
        state.SkipWithError("no window");
        return;
    }
    entry->setFormulaText(0, longNote());
    double total = 0;
    for (auto _ : state) {
        entry->doFButton(1);
        const auto t = std::chrono::steady_clock::now();
        entry->doFButton(0);
        total += seconds(t);
    }
    if (entry->editor()->editor()->blockCount() != kNoteLines + 1)
        state.SkipWithError("the note is not shown");
    state.counters["ms_per_switch"] = total / double(state.iterations()) * 1e3;
    entry->doFButton(1);
}

void FormulaEntry_PlainEditorLoad(benchmark::State &state)
{
    const QString text = longNote();
    QPlainTextEdit edit;
    double total = 0;
    for (auto _ : state) {
        edit.setPlainText(QString());
        const auto t = std::chrono::steady_clock::now();
        edit.setPlainText(text);
        edit.selectAll();
        total += seconds(t);
    }
    state.counters["ms_per_switch"] = total / double(state.iterations()) * 1e3;
}

} // namespace

BENCHMARK(FormulaEntry_RunDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(FormulaEntry_RunFromWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(FormulaEntry_PlainEditorLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(FormulaEntry_SwitchToLongNote)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
