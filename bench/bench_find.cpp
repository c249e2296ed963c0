// Find in a 10 x 1,000,000 data window for a text that only its last cell
// holds, beside the plain scan underneath it in the same run: every cell's
// shown text made (numbers formatted by their column) and compared.
//
// Find_Name looks for a name in a window of nine number columns and a text
// column; the number columns cannot show a letter, so it reads the text
// column alone. Find_Number looks for a number in ten number columns, where
// nothing can be ruled out. Each reports ratio_to_scan: its time over the
// plain scan of the same window.

#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Column c, row r: a spread of values over many decades, every cell its own.
double valueAt(int r, int c)
{
    return (r + 1) * std::pow(10.0, (r + 3 * c) % 13 - 6) * (r % 2 ? -1 : 1) + c;
}

// The last column is text (rows "t0", "t1", ... and "needle" at the end)
// or numbers like the others (the last holding a value no other cell has).
DataWindow &window(bool lastColumnText)
{
    const auto make = [](bool text) {
        auto *w = new DataWindow(kColumns, kRows);
        w->worksheet()->undoRecordingOff = true;
        for (int c = 0; c < kColumns; ++c) {
            const bool isText = text && c == kColumns - 1;
            const int type = isText ? AbstractDataColumn::TextType : AbstractDataColumn::DoubleType;
            bench::setColumnType(*w->worksheet(), c, type);
            for (int r = 0; r < kRows; ++r) {
                if (isText)
                    w->worksheet()->setCellText(r, c, QStringLiteral("t%1").arg(r));
                else
                    w->worksheet()->setCellValue(r, c, valueAt(r, c));
            }
        }
        if (text)
            w->worksheet()->setCellText(kRows - 1, kColumns - 1, QStringLiteral("needle"));
        else
            w->worksheet()->setCellValue(kRows - 1, kColumns - 1, -0.000123456789);
        w->worksheet()->undoRecordingOff = false;
        return w;
    };
    static DataWindow *withText = make(true);
    static DataWindow *numbers = make(false);
    return lastColumnText ? *withText : *numbers;
}

QString searchText(bool lastColumnText)
{
    const DataWindow &w = window(lastColumnText);
    const DataColumnPtr last = w.worksheet()->column(kColumns - 1);
    if (lastColumnText)
        return last->text(kRows - 1);
    return formatColumnValue(last->value(kRows - 1), last->info, last->type());
}

// Every cell in the order Find reads them, its shown text compared whole.
double plainScanSeconds(bool lastColumnText)
{
    const DataWindow &w = window(lastColumnText);
    const QString text = searchText(lastColumnText);
    const auto t = std::chrono::steady_clock::now();
    int found = -1;
    for (int r = 0; r < kRows && found < 0; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const AbstractDataColumn &col = *w.worksheet()->columnList().at(c);
            if (!col.hasValue(r))
                continue;
            const QString shown = col.type() == AbstractDataColumn::TextType
                ? col.text(r)
                : formatColumnValue(col.value(r), col.info, col.type());
            if (shown == text) {
                found = r;
                break;
            }
        }
    }
    benchmark::DoNotOptimize(found);
    return seconds(t);
}

void runFind(benchmark::State &state, bool lastColumnText)
{
    DataWindow &w = window(lastColumnText);
    const QString text = searchText(lastColumnText);
    const double scan = plainScanSeconds(lastColumnText);
    double time = 0;
    bool found = false;
    const FindOptions options = FindOption::CaseSensitive | FindOption::WholeWords | FindOption::SkipStart;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        found = w.findInRange(text, 0, 0, options, 0, 0, -1, -1);
        time += seconds(t);
    }
    if (!found)
        state.SkipWithError("the last cell was not found");
    state.counters["s_per_find"] = time / state.iterations();
    state.counters["s_plain_scan"] = scan;
    state.counters["ratio_to_scan"] = time / state.iterations() / scan;
}

void Find_Name(benchmark::State &state)
{
    runFind(state, true);
}

void Find_Number(benchmark::State &state)
{
    runFind(state, false);
}

} // namespace

BENCHMARK(Find_Name)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Find_Number)->Unit(benchmark::kMillisecond)->Iterations(2);

ZP_BENCH_MAIN_WITH_APPLICATION()
