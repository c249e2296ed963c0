// A probability plot of a million rows: a million normal quantiles (and
// distribution values, for identify and the probability axis), against the
// C library's erfc-based normal distribution of the same points.
#include "stats/NormalDistribution.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kCount = 1000000;

// The plotting positions (i - 0.5)/n of a sorted column.
const std::vector<double> &positions()
{
    static const std::vector<double> p = [] {
        std::vector<double> out(kCount);
        for (int i = 0; i < kCount; ++i)
            out[size_t(i)] = (i + 0.5) / kCount;
        return out;
    }();
    return p;
}

const std::vector<double> &scores()
{
    static const std::vector<double> z = [] {
        std::vector<double> out;
        out.reserve(kCount);
        for (double p : positions())
            out.push_back(normalQuantile(p));
        return out;
    }();
    return z;
}

void BM_ErfcDistribution(benchmark::State &state)
{
    const std::vector<double> &z = scores();
    for (auto _ : state) {
        double sum = 0;
        for (double x : z)
            sum += 0.5 * std::erfc(-x * M_SQRT1_2);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_NormalQuantile(benchmark::State &state)
{
    const std::vector<double> &p = positions();
    for (auto _ : state) {
        double sum = 0;
        for (double x : p)
            sum += normalQuantile(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_NormalCdf(benchmark::State &state)
{
    const std::vector<double> &z = scores();
    for (auto _ : state) {
        double sum = 0;
        for (double x : z)
            sum += normalCdf(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(BM_ErfcDistribution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalQuantile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalCdf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
