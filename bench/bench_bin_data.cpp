// Bin Data over 10 columns of a million rows: the dialog opened (gathering,
// the scan of the data range, the first automatic binning and the table,
// shown and painted) and Recalculate pressed once, beside a plain loop that
// finds the range of the same values held in bare vectors and counts them
// into the same bins.
#include "BenchMain.h"
#include "BenchSheets.h"
#include "binning/BinData.h"
#include "binning/BinDataForm.h"
#include "core/BinSettings.h"
#include "datawindow/DataWindow.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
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
    // The bins the dialog chooses for the values.
    double minimum = 0;
    double maximum = 0;
    int count = 0;
};

const Sheet &sheet()
{
    static const Sheet s = [] {
        Sheet out;
        out.window = new DataWindow(kColumns, kRows);
        Worksheet &w = *out.window->worksheet();
        w.undoRecordingOff = true;
        std::mt19937_64 rng(124);
        std::normal_distribution<double> normal(50.0, 12.0);
        out.bare.resize(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            bench::setColumnType(w, c, AbstractDataColumn::DoubleType);
            for (int r = 0; r < kRows; ++r) {
                // Every 101st cell empty, as real columns have gaps.
                if (r % 101 == 100)
                    continue;
                const double x = normal(rng);
                w.setCellValue(r, c, x);
                out.bare[size_t(c)].push_back(x);
            }
        }
        BinSettings settings;
        BinData dialog(out.window, &settings, nullptr);
        out.minimum = dialog.binning().rangeMinimum();
        out.maximum = dialog.binning().rangeMaximum();
        out.count = dialog.binning().binCount();
        return out;
    }();
    return s;
}

void BM_PlainRangeAndCounts(benchmark::State &state)
{
    const Sheet &s = sheet();
    std::vector<qint32> counts(size_t(s.count) * kColumns);
    for (auto _ : state) {
        double low = 1.79e308, high = -1.79e308;
        for (const std::vector<double> &v : s.bare) {
            for (double x : v) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
        std::fill(counts.begin(), counts.end(), 0);
        const double width = (s.maximum - s.minimum) / s.count;
        for (int c = 0; c < kColumns; ++c) {
            qint32 *bins = counts.data() + size_t(c) * s.count;
            for (double x : s.bare[size_t(c)]) {
                if (s.minimum <= x && x < s.maximum)
                    ++bins[std::min(int((x - s.minimum) / width), s.count - 1)];
            }
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void BM_BinDataDialog(benchmark::State &state)
{
    const Sheet &s = sheet();
    BinSettings settings;
    for (auto _ : state) {
        BinData dialog(s.window, &settings, nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.form().RecalculateButton->click();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.binning().results().totals.constData());
        dialog.hide();
    }
    state.counters["bins"] = s.count;
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

BENCHMARK(BM_PlainRangeAndCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinDataDialog)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
