// A statement of one megabyte without blanks (a pasted data line, a
// generated script) shown in the editors the user types into, until the
// window is painted:
// - the formula entry window's script page (the note) and its formula box
//   (F1), switched to from another text;
// - the editor of the program text (an editor_area with line numbers, as
//   the macro calculator's program editor and the library dialog use it),
//   given the text.
// Each is timed beside the fastest plain way to the same pixels in the same
// run: a bare QPlainTextEdit, shown at the same size, given the same
// characters already cut into lines. Figures: ms per show for both, and
// their ratio.

#include "calc/FormulaEntry.h"
#include "core/editor_area.h"
#include "core/simple_editor.h"

#include <QApplication>
#include <QPlainTextEdit>

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr int kLineCharacters = 1000000;
const QSize kEditorSize(620, 360);

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Formula-like characters without a blank or a line feed.
QString longLine()
{
    static const QString line = [] {
        const QString unit = QStringLiteral("c1=c2*2.5+sin(c3);");
        QString text;
        text.reserve(kLineCharacters + unit.size());
        while (text.size() < kLineCharacters)
            text += unit;
        text.truncate(kLineCharacters);
        return text;
    }();
    return line;
}

// The same characters in lines of the editor's piece length.
QString cutLines()
{
    const QString line = longLine();
    QString text;
    for (int i = 0; i < line.size(); i += simple_editor::PieceLength) {
        text += line.mid(i, simple_editor::PieceLength);
        text += QLatin1Char('\n');
    }
    return text;
}

void paint(QWidget *w)
{
    QApplication::processEvents();
    w->repaint();
    QApplication::processEvents();
}

double baselineShow()
{
    static const QString text = cutLines();
    QPlainTextEdit edit;
    edit.resize(kEditorSize);
    edit.show();
    paint(&edit);
    const auto t = std::chrono::steady_clock::now();
    edit.setPlainText(text);
    paint(&edit);
    return seconds(t);
}

void report(benchmark::State &state, double shown, double baseline)
{
    const double n = double(state.iterations());
    state.counters["ms_per_show"] = shown / n * 1e3;
    state.counters["ms_baseline"] = baseline / n * 1e3;
    state.counters["ratio"] = baseline > 0 ? shown / baseline : 0;
}

FormulaEntry *shownEntry()
{
    auto &app = *ZPApplication::instance();
    app.showHideFormulaEntry(true);
    FormulaEntry *entry = app.formulaEntry();
    if (entry) {
        entry->resize(FormulaEntry::NoteSize);
        paint(entry);
    }
    return entry;
}

// Switching to the text index that holds the line, from the other one.
void showInFormulaEntry(benchmark::State &state, int index, int other)
{
    FormulaEntry *entry = shownEntry();
    if (!entry) {
        state.SkipWithError("no window");
        return;
    }
    entry->setFormulaText(index, longLine());
    entry->setFormulaText(other, QStringLiteral("c1 = 1"));
    double shown = 0;
    double baseline = 0;
    for (auto _ : state) {
        entry->doFButton(other);
        paint(entry);
        const auto t = std::chrono::steady_clock::now();
        entry->doFButton(index);
        paint(entry);
        shown += seconds(t);
        baseline += baselineShow();
    }
    if (entry->editor()->plainText() != longLine())
        state.SkipWithError("the text shown is not the text");
    report(state, shown, baseline);
    entry->setFormulaText(index, QString());
    entry->doFButton(other);
}

void LongLine_ScriptPage(benchmark::State &state)
{
    showInFormulaEntry(state, FormulaEntry::NoteIndex, 1);
}

void LongLine_FormulaBox(benchmark::State &state)
{
    showInFormulaEntry(state, 1, 2);
}

void LongLine_ProgramEditor(benchmark::State &state)
{
    editor_area area(editor_area::LineNumbers | editor_area::PrintButton | editor_area::CustomContextMenu);
    area.resize(kEditorSize);
    area.show();
    paint(&area);
    double shown = 0;
    double baseline = 0;
    for (auto _ : state) {
        area.setText(QString(), true);
        paint(&area);
        const auto t = std::chrono::steady_clock::now();
        area.setText(longLine(), true);
        paint(&area);
        shown += seconds(t);
        baseline += baselineShow();
    }
    if (area.plainText() != longLine())
        state.SkipWithError("the text shown is not the text");
    report(state, shown, baseline);
}

} // namespace

BENCHMARK(LongLine_ScriptPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongLine_FormulaBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongLine_ProgramEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
