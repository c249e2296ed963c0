// Summary Statistics of 10 columns of a million rows (gathering the valid
// cells and computing all twelve statistics of each column), beside plain
// loops that compute only the mean and the standard deviation of the same
// values held in bare vectors.
#include "BenchMain.h"
#include "BenchSheets.h"
#include "datawindow/ColumnBlockStatistics.h"
#include "datawindow/DataWindow.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kColumns = 10;
constexpr int kRows = 1000000;

struct Sheet
{
    // Never deleted: it would outlive the application object.
    DataWindow *window = nullptr;
    std::vector<std::vector<double>> bare;
};

const Sheet &sheet()
{
    static const Sheet s = [] {
        Sheet out;
        out.window = new DataWindow(kColumns, kRows);
        DataWindow &w = *out.window;
        w.worksheet()->undoRecordingOff = true;
        std::mt19937_64 rng(2026);
        std::normal_distribution<double> normal(50.0, 12.0);
        out.bare.resize(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            bench::setColumnType(*w.worksheet(), c, AbstractDataColumn::DoubleType);
            for (int r = 0; r < kRows; ++r) {
                // Every 101st cell empty, as real columns have gaps.
                if (r % 101 == 100)
                    continue;
                const double x = normal(rng);
                w.worksheet()->setCellValue(r, c, x);
                out.bare[size_t(c)].push_back(x);
            }
        }
        return out;
    }();
    return s;
}

void BM_PlainMeanAndStdDev(benchmark::State &state)
{
    const Sheet &s = sheet();
    for (auto _ : state) {
        for (const std::vector<double> &v : s.bare) {
            double sum = 0.0;
            for (double x : v)
                sum += x;
            const double mean = sum / double(v.size());
            double squares = 0.0;
            for (double x : v)
                squares += (x - mean) * (x - mean);
            const double sd = std::sqrt(squares / double(v.size() - 1));
            benchmark::DoNotOptimize(mean);
            benchmark::DoNotOptimize(sd);
        }
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void BM_SummaryStatistics(benchmark::State &state)
{
    const Sheet &s = sheet();
    const DataTableCellRange range(0, 0, kRows - 1, kColumns - 1);
    for (auto _ : state) {
        const QVector<QVector<double>> values = summaryStatisticsOfRange(*s.window->worksheet(), range);
        benchmark::DoNotOptimize(values.constData());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

BENCHMARK(BM_PlainMeanAndStdDev)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryStatistics)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
