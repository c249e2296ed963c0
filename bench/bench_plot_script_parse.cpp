// A script statement as large as a plot script can be: the record's most
// groups, each of 40 entries (an X and a Y column each), parsed with
// parsePlotScript, against the lexer alone over the same text: the parse
// should cost within twice the bare tokens.
#include "BenchQtMain.h"

#include "plotscript/PlotScriptLexer.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptRecord.h"
#include "plotscript/PlotScriptState.h"
#include "plotscript/ScriptTokens.h"

#include <QCoreApplication>
#include <QString>

namespace {

const QString &statement()
{
    static const QString text = [] {
        QString t = QStringLiteral("script plot_type line auto_save no prefix \"run\"\n");
        for (int g = 0; g < PlotScriptRecord::MaxGroups; ++g) {
            t += QStringLiteral("begin_group title \"Group %1\"\n").arg(g);
            for (int e = 0; e < PlotDataSelection::MaxEntries; ++e)
                t += QStringLiteral(" x %1 y %2").arg(e % 7 + 1).arg(e % 90 + 2);
            t += QStringLiteral("\nend_group\n");
        }
        return t;
    }();
    return text;
}

void BM_LexOnly(benchmark::State &state)
{
    const QString &text = statement();
    int errorPosition = 0;
    for (auto _ : state) {
        loadPlotScriptState(text, errorPosition);
        int tokens = 0;
        while (plotScriptLex() != ScriptToken::EndOfInput)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_ParsePlotScript(benchmark::State &state)
{
    const QString &text = statement();
    int errorPosition = 0;
    for (auto _ : state) {
        loadPlotScriptState(text, errorPosition);
        const int result = parsePlotScript();
        if (result != 0 || plotScriptState().scriptRecord.groups.size() != PlotScriptRecord::MaxGroups)
            state.SkipWithError("the statement was not accepted");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

} // namespace

BENCHMARK(BM_LexOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePlotScript)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_QT(QCoreApplication)
