// Sorting a million rows by one numeric key and by three keys (text,
// double, long), against std::sort of the bare doubles.
#include "data/AbstractDataColumn.h"
#include "data/SortKey.h"
#include "data/SortRowComparator.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Builds one table of random columns on first use and times ways of ordering its rows. The row
// sorts return or fill a list of row numbers and leave the columns alone, so each iteration starts
// from the same unsorted data. Keys are attached to their columns before timing starts.
constexpr int kRows = 1000000;

struct Table
{
    DataColumnPtr doubles;
    DataColumnPtr texts;
    DataColumnPtr longs;
    // The same values as the doubles column, but without its empty cells: each row keeps its
    // number here.
    std::vector<double> bare;
};

const Table &table()
{
    static const Table t = [] {
        Table out;
        std::mt19937_64 rng(77);
        std::uniform_real_distribution<double> uniform(-1000, 1000);
        out.doubles = createUntitledColumn(3, kRows);
        out.texts = createUntitledColumn(1, kRows);
        out.longs = createUntitledColumn(4, kRows);
        // With 1000 labels over a million rows, about 1000 rows share a text, and about 10 of
        // those share one of the 100 long values too, so the third key has ties to decide.
        QVector<QString> labels;
        for (int i = 0; i < 1000; ++i)
            labels.append(QStringLiteral("Sample %1").arg(i));
        out.bare.resize(kRows);
        for (int r = 0; r < kRows; ++r) {
            const double x = uniform(rng);
            out.bare[size_t(r)] = x;
            setCellValue(*out.doubles, r, x);
            setCellText(*out.texts, r, labels[int(rng() % 1000)]);
            setCellValue(*out.longs, r, double(int(rng() % 100)));
        }
        // a few empty cells, as real columns have
        for (int r = 0; r < kRows; r += 97) {
            // Empties the same 10,310 rows in both columns; the longs stay filled.
            out.doubles->clearHasValue(r);
            out.texts->clearHasValue(r);
        }
        return out;
    }();
    return t;
}

// The column enters only through attach(), so the constructor gets the same 0 for each key.
SortKey keyOn(const DataColumnPtr &column, bool ascending)
{
    SortKey key(false, ascending, 0, QString());
    key.attach(*column);
    return key;
}

void BM_StdSortBareDoubles(benchmark::State &state)
{
    const Table &t = table();
    for (auto _ : state) {
        // Copied anew each time because std::sort works in place; a second run would otherwise get
        // sorted input. The copy is timed too.
        std::vector<double> v = t.bare;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_SortRowsOneKey(benchmark::State &state)
{
    const Table &t = table();
    const SortKey keys[] = {keyOn(t.doubles, true)};
    for (auto _ : state) {
        QVector<int> order = sortedRowOrder(keys, 1, kRows, false);
        benchmark::DoNotOptimize(order.data());
    }
}

void BM_SortRowsThreeKeys(benchmark::State &state)
{
    const Table &t = table();
    // The benchmark's argument chooses the text comparison: 0 plain, 1 locale-aware.
    const bool localeAware = state.range(0) != 0;
    const SortKey keys[] = {keyOn(t.texts, true), keyOn(t.longs, false), keyOn(t.doubles, true)};
    for (auto _ : state) {
        QVector<int> order = sortedRowOrder(keys, 3, kRows, localeAware);
        benchmark::DoNotOptimize(order.data());
    }
}

// The plain comparator driving std::sort, for reference.
void BM_ComparatorSortThreeKeys(benchmark::State &state)
{
    const Table &t = table();
    const SortKey keys[] = {keyOn(t.texts, true), keyOn(t.longs, false), keyOn(t.doubles, true)};
    for (auto _ : state) {
        std::vector<int> order(kRows);
        // Row numbers are reset to 0, 1, 2 and so on, so no iteration starts from the previous
        // order.
        std::iota(order.begin(), order.end(), 0);
        // The last argument is false, so this compares with the three-key run whose argument is 0.
        std::sort(order.begin(), order.end(), SortRowComparator(keys, 3, false));
        benchmark::DoNotOptimize(order.data());
    }
}

} // namespace

BENCHMARK(BM_StdSortBareDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRowsOneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRowsThreeKeys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComparatorSortThreeKeys)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
