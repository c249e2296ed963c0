// Formatting and parsing a million doubles in general notation with 6
// digits, against std::to_chars / std::from_chars of the same values.
#include "data/NumberFormatting.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Each timed iteration walks this many values, and every benchmark multiplies its iterations by
// it, so changing it resizes the data and the item counts together.
constexpr int kCount = 1000000;

// Built once, on the first call. The benchmarks call it before their timing loop, so generation is
// never measured.
const std::vector<double> &values()
{
    static const std::vector<double> v = [] {
        // The fixed seed gives a build the same numbers on every run, so timings stay comparable.
        std::mt19937_64 rng(2024);
        // Drawing the exponent rather than the value spreads magnitudes evenly over the decades
        // from 1e-8 to 1e8. With 6 digits, general notation then takes both forms: 1234.5 stays
        // fixed, while 0.00001234 becomes 1.234e-05.
        std::uniform_real_distribution<double> exponent(-8, 8);
        std::vector<double> out(kCount);
        for (double &x : out)
            x = ((rng() & 1) ? -1 : 1) * std::pow(10.0, exponent(rng));
        return out;
    }();
    return v;
}

const QVector<QString> &ourTexts()
{
    static const QVector<QString> t = [] {
        QVector<QString> out;
        out.reserve(kCount);
        for (double x : values())
            out.append(formatNumber(x, 6, NumberFormat::General, false));
        return out;
    }();
    return t;
}

// Holds the same values in the same order as ourTexts(), so both parsing sides read matching
// numbers.
const std::vector<std::string> &libraryTexts()
{
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out;
        out.reserve(kCount);
        char buffer[64];
        for (double x : values()) {
            // to_chars writes no terminating zero, so the text's length comes from r.ptr. The
            // longest result here has 12 characters, as in -1.23457e-05, well within the buffer.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
            out.emplace_back(buffer, r.ptr);
        }
        return out;
    }();
    return t;
}

void BM_ToChars(benchmark::State &state)
{
    const std::vector<double> &v = values();
    char buffer[64];
    for (auto _ : state) {
        // Summing the lengths makes each result count, so the compiler can't drop the conversions.
        size_t total = 0;
        for (double x : v) {
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
            total += size_t(r.ptr - buffer);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormatDouble(benchmark::State &state)
{
    const std::vector<double> &v = values();
    for (auto _ : state) {
        size_t total = 0;
        for (double x : v)
            total += size_t(formatDouble(x, 6, NumberFormat::General).size());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// With the trailing zeros stripped, as %g writes them.
void BM_FormatNumber(benchmark::State &state)
{
    const std::vector<double> &v = values();
    for (auto _ : state) {
        size_t total = 0;
        for (double x : v)
            total += size_t(formatNumber(x, 6, NumberFormat::General, false).size());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FromChars(benchmark::State &state)
{
    const std::vector<std::string> &t = libraryTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string &s : t) {
            // from_chars leaves its output untouched on failure, so starting from zero keeps a
            // previous number out of the sum.
            double x = 0;
            std::from_chars(s.data(), s.data() + s.size(), x);
            sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ParseGeneralNumber(benchmark::State &state)
{
    // Fetched before the loop because the first call formats all the texts.
    const QVector<QString> &t = ourTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const QString &s : t)
            sum += parseGeneralNumber(s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Reads the same texts as BM_ParseGeneralNumber, so the two times can be compared directly.
void BM_ParseColumnValue(benchmark::State &state)
{
    const QVector<QString> &t = ourTexts();
    const NumberFormat format(NumberFormat::General, 0, 0, 6, 0);
    for (auto _ : state) {
        double sum = 0;
        for (const QString &s : t)
            sum += parseColumnValue(s, format, 3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

// One iteration converts a million numbers, so a time of 50 ms means 50 ns per number.
BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGeneralNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseColumnValue)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
