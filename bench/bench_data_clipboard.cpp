// Copy and paste of a 10 x 1,000,000 range of a data window, as the
// clipboard block and as text, beside the plain work underneath them in
// the same run: writing the same arrays to a byte stream, and formatting
// and parsing the same numbers with the number module alone.
//
// Each benchmark reports its seconds per step and the peak resident bytes
// the step added (VmHWM after a reset of the peak, less VmRSS before).
// Text_Copy and Text_Paste report ratio_to_numbers: their time over
// formatting (parsing) the ten million numbers alone.

#include "data/NumberFormatting.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowTextTransfer.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QUndoStack>

#include "BenchMain.h"
#include "BenchMemory.h"
#include "BenchSheets.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace {

// Times copy and paste of one large source window against raw writes and bare number formatting
// and parsing. The test data sits in function-local statics that build on first use and feed each
// other: values() fills source(), and texts() needs both. The copy benchmarks only read the
// source, while each paste goes into a fresh window, so iterations do not disturb one another.
// Figures come from the code's own steady clock and are published as counters.
constexpr int kRows = 1000000;
constexpr int kColumns = 10;

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The peak resident bytes added while f runs; -1 when the peak cannot be
// reset.
template <typename F>
double peakOf(F f)
{
    // Handing free heap pages back to the system makes f fault them in again. Without this, memory
    // kept from an earlier iteration would be reused and its growth would not show.
    malloc_trim(0);
    const bool reset = bench::resetPeakResident();
    // Read after the trim and the reset, so it is the level from which the new peak climbs.
    const qint64 before = bench::statusKilobytes("VmRSS");
    f();
    // f has already run here, so the caller's timings hold even when the memory figure is -1.
    if (!reset || before < 0)
        return -1;
    // The status figures are in kilobytes: a peak of 300000 over 200000 before gives 102400000
    // bytes. Memory that f freed again before returning still counts.
    return double(bench::statusKilobytes("VmHWM") - before) * 1024;
}

const QVector<double> &values()
{
    // The fixed seed repeats the same numbers on each run of a build. Magnitudes spread evenly by
    // exponent from 1e-6 to 1e6 with either sign, so an exponent of 3 gives 1000 or -1000 and the
    // texts vary in length.
    static const QVector<double> v = [] {
        std::mt19937_64 rng(2028);
        std::uniform_real_distribution<double> exponent(-6, 6);
        QVector<double> out(kRows);
        for (double &x : out)
            x = ((rng() & 1) ? -1 : 1) * std::pow(10.0, exponent(rng));
        return out;
    }();
    return v;
}

// Column c, row r holds value (r + 7919 c) mod a million: every column
// the same numbers in another order.
int valueIndex(int r, int c)
{
    // Row 999999 of column 1 gives 1007918 mod 1000000 = 7918. The largest sum, 1071270 in column
    // 9, is far inside the range of int.
    return (r + 7919 * c) % kRows;
}

DataWindow &source()
{
    // The window is held by a plain pointer that is not deleted here, so static teardown does not
    // run its destructor. The lambda may capture v by reference because values() returns a static.
    static DataWindow *w = [] {
        const QVector<double> &v = values();
        return bench::newFilledDataWindow(kColumns, kRows, [&v](int r, int c) { return v.at(valueIndex(r, c)); });
    }();
    return *w;
}

// The texts of the numbers as the column formats them.
const QVector<QString> &texts()
{
    static const QVector<QString> t = [] {
        // Column 0's format stands for all ten columns. The parse baselines read these texts with
        // that same format, so the two must stay in step.
        const NumberFormat format = source().worksheet()->columnNumberFormat(0);
        QVector<QString> out;
        out.reserve(kRows);
        for (double x : values())
            out.append(formatColumnValue(x, format, AbstractDataColumn::DoubleType));
        return out;
    }();
    return t;
}

void Block_Copy(benchmark::State &state)
{
    DataWindow &w = source();
    double time = 0, peak = 0, bytes = 0;
    for (auto _ : state) {
        peak = peakOf([&] {
            const auto t = std::chrono::steady_clock::now();
            // Row and column bounds are inclusive, hence the minus ones. The clock is read while
            // the block is still alive, so freeing it is not timed.
            const QByteArray block = w.writeClipboardBlock(0, 0, kRows - 1, kColumns - 1, false);
            time += seconds(t);
            bytes = block.size();
        });
    }
    state.counters["s_per_copy"] = time / state.iterations();
    state.counters["block_bytes"] = bytes;
    // Time is summed over the iterations, but the peak is overwritten by each one, so this is the
    // last iteration's figure.
    state.counters["peak_rss_bytes"] = peak;
}

// The same arrays written raw to one byte array, values then status words.
void Block_RawArrays(benchmark::State &state)
{
    DataWindow &w = source();
    double time = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        QByteArray bytes;
        // Each cell takes 8 bytes of value and 2 of status, so 10 x 1,000,000 cells need
        // 100,000,000 bytes. Reserving them up front keeps reallocation and copying out of the
        // baseline.
        bytes.reserve(kColumns * kRows * 10 + 1024);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        for (int c = 0; c < kColumns; ++c) {
            const DataColumnPtr col = w.worksheet()->column(c);
            // writeRawData adds no length and swaps no bytes, so this is close to a plain memory
            // copy. It relies on each column holding kRows contiguous 8-byte values.
            out.writeRawData(static_cast<const char *>(col->constData()), kRows * 8);
            out.writeRawData(reinterpret_cast<const char *>(col->statusWords().constData()), kRows * 2);
        }
        time += seconds(t);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["s_per_copy"] = time / state.iterations();
}

void Block_Paste(benchmark::State &state)
{
    // The block is made once, before the loop, so neither its cost nor its memory enters the paste
    // figures.
    const QByteArray block = source().writeClipboardBlock(0, 0, kRows - 1, kColumns - 1, false);
    double time = 0, undo = 0, peak = 0;
    for (auto _ : state) {
        // The target starts with 100 rows, so the time and peak of the paste include growing it to
        // a million.
        auto target = std::make_unique<DataWindow>(kColumns, 100);
        peak = peakOf([&] {
            const auto t = std::chrono::steady_clock::now();
            target->readClipboardBlock(block, false);
            time += seconds(t);
        });
        const auto t = std::chrono::steady_clock::now();
        // Timed on its own clock outside peakOf, so the undo adds nothing to the paste's time or
        // peak.
        target->undoStack()->undo();
        undo += seconds(t);
    }
    state.counters["s_per_paste"] = time / state.iterations();
    state.counters["s_per_undo"] = undo / state.iterations();
    state.counters["peak_rss_bytes"] = peak;
}

void Numbers_Format(benchmark::State &state)
{
    // Values and format are fetched before the clock starts, because the first call may have to
    // build the whole source window.
    const QVector<double> &v = values();
    const NumberFormat format = source().worksheet()->columnNumberFormat(0);
    double time = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        qint64 total = 0;
        for (int c = 0; c < kColumns; ++c) {
            // Summing the text lengths uses each result, so the formatting cannot be optimised
            // away.
            for (int r = 0; r < kRows; ++r)
                total += formatColumnValue(v.at(valueIndex(r, c)), format, AbstractDataColumn::DoubleType).size();
        }
        time += seconds(t);
        benchmark::DoNotOptimize(total);
    }
    state.counters["s_per_run"] = time / state.iterations();
}

void Numbers_Parse(benchmark::State &state)
{
    // Builds the million texts, if they do not exist yet, before any timing. The sum below serves
    // only to keep the parsing alive.
    const QVector<QString> &t0 = texts();
    const NumberFormat format = source().worksheet()->columnNumberFormat(0);
    double time = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        double total = 0;
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r)
                total += parseColumnValue(t0.at(valueIndex(r, c)), format, AbstractDataColumn::DoubleType);
        }
        time += seconds(t);
        benchmark::DoNotOptimize(total);
    }
    state.counters["s_per_run"] = time / state.iterations();
}

double formatSeconds()
{
    // One pass over all ten million numbers, measured at the first call and then cached. Text_Copy
    // calls it after its loop, so the pass does not fall into the copy time, and the ratio works
    // even when Numbers_Format is not run.
    static const double s = [] {
        const QVector<double> &v = values();
        const NumberFormat format = source().worksheet()->columnNumberFormat(0);
        const auto t = std::chrono::steady_clock::now();
        qint64 total = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                total += formatColumnValue(v.at(valueIndex(r, c)), format, AbstractDataColumn::DoubleType).size();
        benchmark::DoNotOptimize(total);
        return seconds(t);
    }();
    return s;
}

double parseSeconds()
{
    static const double s = [] {
        // Must come before the clock starts, or formatting the texts would be counted as parsing.
        const QVector<QString> &t0 = texts();
        const NumberFormat format = source().worksheet()->columnNumberFormat(0);
        const auto t = std::chrono::steady_clock::now();
        double total = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                total += parseColumnValue(t0.at(valueIndex(r, c)), format, AbstractDataColumn::DoubleType);
        benchmark::DoNotOptimize(total);
        return seconds(t);
    }();
    return s;
}

void Text_Copy(benchmark::State &state)
{
    DataWindow &w = source();
    double time = 0, peak = 0, chars = 0;
    for (auto _ : state) {
        peak = peakOf([&] {
            const auto t = std::chrono::steady_clock::now();
            const QString text = cellRangeText(w, 0, 0, kRows - 1, kColumns - 1, false);
            time += seconds(t);
            // Counts UTF-16 units, so the text's bytes in memory are twice this number.
            chars = text.size();
        });
    }
    state.counters["s_per_copy"] = time / state.iterations();
    state.counters["text_chars"] = chars;
    state.counters["peak_rss_bytes"] = peak;
    // With 6 s over 2 iterations and 1.5 s for the numbers alone, this gives 6 / 2 / 1.5 = 2.
    state.counters["ratio_to_numbers"] = time / state.iterations() / formatSeconds();
}

void Text_Paste(benchmark::State &state)
{
    const QString text = cellRangeText(source(), 0, 0, kRows - 1, kColumns - 1, false);
    double time = 0, undo = 0, peak = 0;
    for (auto _ : state) {
        auto target = std::make_unique<DataWindow>(kColumns, 100);
        peak = peakOf([&] {
            const auto t = std::chrono::steady_clock::now();
            // The macro gathers the paste into one step, so that the single undo() below takes
            // back all of it. It must be closed before that undo.
            target->worksheet()->beginUndoMacro(124);
            target->pasteTextString(text, false);
            target->worksheet()->endUndoMacro();
            time += seconds(t);
        });
        const auto t = std::chrono::steady_clock::now();
        target->undoStack()->undo();
        undo += seconds(t);
    }
    state.counters["s_per_paste"] = time / state.iterations();
    state.counters["s_per_undo"] = undo / state.iterations();
    state.counters["peak_rss_bytes"] = peak;
    state.counters["ratio_to_numbers"] = time / state.iterations() / parseSeconds();
}

} // namespace

// Fixed iteration counts keep these long steps from being repeated until the library finds its
// timing stable.
BENCHMARK(Block_Copy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Block_RawArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Block_Paste)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Numbers_Format)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Text_Copy)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Numbers_Parse)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Text_Paste)->Unit(benchmark::kMillisecond)->Iterations(2);

ZP_BENCH_MAIN_WITH_APPLICATION()
