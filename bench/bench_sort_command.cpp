// Ascending Sort of a data window of 10 columns and a million rows, as the
// user runs it (the dialog answered at once, every column moving with its
// row, then Undo), by one double key and by three keys (text, long,
// double), beside std::stable_sort of the bare key doubles in the same run.

#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "core/TextSyntaxChars.h"
#include "data/DataTable.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SortCommand.h"
#include "datawindow/SortDialog.h"

#include <QUndoStack>

#include "BenchMain.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;

struct Sheet
{
    std::unique_ptr<DataWindow> window;
    std::vector<double> keyDoubles;
};

// Column 0 the double key, 1 texts (200 labels), 2 longs (100 values),
// the others doubles; every 97th key cell empty, as real columns have.
Sheet &sheet()
{
    static Sheet s = [] {
        Sheet out;
        out.window = std::make_unique<DataWindow>(kColumns, kRows);
        DataWindow &w = *out.window;
        w.worksheet()->undoRecordingOff = true;
        bench::setColumnType(*w.worksheet(), 1, AbstractDataColumn::TextType);
        bench::setColumnType(*w.worksheet(), 2, AbstractDataColumn::LongType);
        std::mt19937_64 rng(2024);
        std::uniform_real_distribution<double> uniform(-1000, 1000);
        QVector<QString> labels;
        for (int i = 0; i < 200; ++i)
            labels.append(QStringLiteral("Group %1").arg(i));
        out.keyDoubles.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            const double x = uniform(rng);
            out.keyDoubles[size_t(r)] = x;
            w.worksheet()->setCellValue(r, 0, x);
            w.worksheet()->setCellText(r, 1, labels[int(rng() % 200)]);
            w.worksheet()->setCellValue(r, 2, double(rng() % 100));
            for (int c = 3; c < kColumns; ++c)
                w.worksheet()->setCellValue(r, c, uniform(rng));
        }
        for (int r = 0; r < kRows; r += 97) {
            w.worksheet()->column(0)->clearHasValue(r);
            w.worksheet()->column(1)->clearHasValue(r);
        }
        w.worksheet()->undoRecordingOff = false;
        w.worksheet()->clearUndoStack();
        w.dataTable()->setSelectionRange(DataTableCellRange(0, 0, kRows - 1, kColumns - 1), DataTableCell(0, 0),
                                         false);
        return out;
    }();
    return s;
}

void answerWithKeys(QVector<SortKey> chosen)
{
    SortDialog::setPrompt([chosen](QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *) {
        for (ColumnSelectionInfo &info : columns)
            info.setSelected(true);
        keys = chosen;
        return true;
    });
}

void BM_StableSortBareKeyDoubles(benchmark::State &state)
{
    const Sheet &s = sheet();
    for (auto _ : state) {
        std::vector<double> v = s.keyDoubles;
        std::stable_sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}

void runSortAndUndo(benchmark::State &state)
{
    DataWindow &w = *sheet().window;
    for (auto _ : state) {
        sortCommand(&w, true);
        w.undoStack()->undo();
    }
    if (w.undoStack()->count() != 1)
        state.SkipWithError("the sort made no undo step");
}

void BM_SortCommandOneDoubleKey(benchmark::State &state)
{
    answerWithKeys({SortKey(false, true, 0, QString())});
    runSortAndUndo(state);
}

void BM_SortCommandThreeKeys(benchmark::State &state)
{
    textSyntaxChars()->localeAwareSorting = state.range(0) != 0;
    answerWithKeys({SortKey(false, true, 1, QString()), SortKey(false, false, 2, QString()),
                    SortKey(false, true, 0, QString())});
    runSortAndUndo(state);
}

} // namespace

BENCHMARK(BM_StableSortBareKeyDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCommandOneDoubleKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCommandThreeKeys)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

ZP_BENCH_MAIN_WITH_APPLICATION()
