// Axis scaling over a million random data extents, one call per extent.
// Each iteration runs the whole million, so milliseconds per iteration
// read as nanoseconds per call. The baseline rounds each extent out to
// powers of ten in closed form, the least any scaling does.
#include "axes/LinearScale.h"
#include "axes/TimeScale.h"
#include "plot/ALimits.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kCount = 1000000;

struct Extent
{
    double lo;
    double hi;
};

const std::vector<Extent> &numberExtents()
{
    static const std::vector<Extent> v = [] {
        std::mt19937_64 rng(36);
        std::uniform_real_distribution<double> power(-6, 6);
        std::uniform_real_distribution<double> spanPower(-4, 7);
        std::vector<Extent> out(kCount);
        for (Extent &e : out) {
            e.lo = ((rng() & 1) ? -1 : 1) * std::pow(10.0, power(rng));
            e.hi = e.lo + std::pow(10.0, spanPower(rng));
        }
        return out;
    }();
    return v;
}

const std::vector<Extent> &dateExtents()
{
    static const std::vector<Extent> v = [] {
        std::mt19937_64 rng(1904);
        std::uniform_real_distribution<double> start(3.0e9, 3.8e9);  // 1999 .. 2024
        std::uniform_real_distribution<double> spanPower(1, 9.5);    // 10 s .. a century
        std::vector<Extent> out(kCount);
        for (Extent &e : out) {
            e.lo = std::trunc(start(rng));
            e.hi = e.lo + std::trunc(std::pow(10.0, spanPower(rng)));
        }
        return out;
    }();
    return v;
}

void BM_PowerOfTenBaseline(benchmark::State &state)
{
    const std::vector<Extent> &v = numberExtents();
    for (auto _ : state) {
        double sum = 0;
        for (const Extent &e : v) {
            const double unit = std::pow(10.0, std::floor(std::log10(e.hi - e.lo)));
            sum += std::floor(e.lo / unit) * unit + std::ceil(e.hi / unit) * unit;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void scaleLinear(benchmark::State &state, int tickMode)
{
    const std::vector<Extent> &v = numberExtents();
    for (auto _ : state) {
        double sum = 0;
        for (const Extent &e : v) {
            ALimits l;
            l.minimum = e.lo;
            l.maximum = e.hi;
            l.intervalCount = 6;
            autoScaleLinear(l, 0, tickMode, true);
            sum += l.majorStep;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AutoScaleLinearAutomatic(benchmark::State &state)
{
    scaleLinear(state, 1);
}

void BM_AutoScaleLinearByCount(benchmark::State &state)
{
    scaleLinear(state, 0);
}

void BM_AutoScaleTimeAutomatic(benchmark::State &state)
{
    const std::vector<Extent> &v = dateExtents();
    for (auto _ : state) {
        double sum = 0;
        for (const Extent &e : v) {
            ALimits l;
            l.minimum = e.lo;
            l.maximum = e.hi;
            autoScaleTime(l, 0, 1, true);
            sum += l.majorStep;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(BM_PowerOfTenBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScaleLinearAutomatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScaleLinearByCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoScaleTimeAutomatic)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
