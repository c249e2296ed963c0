// Saving and reopening a data document of 10 columns of a million doubles,
// beside writing and reading the same doubles and status words with plain
// QDataStream operators. The read benchmarks also report the process's peak
// resident size during the read above what it held before (reset through
// /proc/self/clear_refs, read as VmHWM), and the save reports the file's
// size against the 80 MB of raw values.

#include "datawindow/DataDocument.h"
#include "datawindow/DataWindow.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>

#include "BenchMain.h"
#include "BenchMemory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Writes and reads the same numbers through the document format and through bare stream operators,
// using files in the temporary directory. filledWindow() and plainValues() hold equal data in the
// two forms. Each open benchmark first writes its own input file, so it does not depend on a save
// benchmark having run. Setup, memory readings and teardown inside the open loops happen with the
// timer paused.
constexpr int kColumns = 10;
constexpr int kRows = 1000000;

QString documentPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_data_document.yda"));
}

QString plainPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_data_document.plain"));
}

std::unique_ptr<DataWindow> filledWindow()
{
    auto w = std::make_unique<DataWindow>(kColumns, kRows);
    for (int c = 0; c < kColumns; ++c) {
        const DataColumnPtr col = w->worksheet()->column(c);
        // Row 4 of column 2 holds 4 * 0.25 + 2 = 3. plainValues() must use the same formula, or
        // the two formats would no longer carry the same data.
        for (int r = 0; r < kRows; ++r)
            setCellValue(*col, r, r * 0.25 + c);
    }
    return w;
}

std::vector<std::vector<double>> plainValues()
{
    std::vector<std::vector<double>> values(kColumns, std::vector<double>(kRows));
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            values[c][r] = r * 0.25 + c;
    return values;
}

void Save_Document(benchmark::State &state)
{
    auto w = filledWindow();
    for (auto _ : state) {
        // Zero means success; any other result marks the benchmark as failed.
        if (writeDataFile(w.get(), documentPath(), 14, false) != 0)
            state.SkipWithError("save failed");
    }
    const double size = double(QFileInfo(documentPath()).size());
    state.counters["file_bytes"] = size;
    // The raw values take 10 * 1000000 * 8 = 80000000 bytes, so a file of 100000000 bytes gives
    // 1.25.
    state.counters["file_per_raw_values"] = size / (double(kColumns) * kRows * sizeof(double));
}

void Save_PlainDataStream(benchmark::State &state)
{
    const auto values = plainValues();
    // One status array serves all ten columns. With a 4-byte count, 8-byte values and 2-byte
    // status words, the file comes to 10 * (4 + 10000000) = 100000040 bytes.
    const std::vector<qint16> status(kRows, 1);
    for (auto _ : state) {
        QSaveFile file(plainPath());
        file.open(QIODevice::WriteOnly);
        QDataStream out(&file);
        for (const auto &column : values) {
            out << qint32(column.size());
            for (double x : column)
                out << x;
            for (qint16 s : status)
                out << s;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so the size
        // read below depends on this call. Its cost is part of the timed save.
        file.commit();
    }
    state.counters["file_bytes"] = double(QFileInfo(plainPath()).size());
}

void Open_Document(benchmark::State &state)
{
    {
        // The enclosing braces destroy the filled window before the loop, so it does not sit in
        // memory while the read is measured.
        auto w = filledWindow();
        writeDataFile(w.get(), documentPath(), 14, false);
    }
    double peak = -1;
    for (auto _ : state) {
        state.PauseTiming();
        // Created before the memory readings, so that an empty window's own size is not charged to
        // the read. Loading has to grow it from 2 columns of 100 rows.
        auto w = std::make_unique<DataWindow>(2, 100);
        const bool peakKnown = bench::resetPeakResident();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();
        QFile file(documentPath());
        file.open(QIODevice::ReadOnly);
        bool report = true;
        int version = 0;
        if (readDataFile(&file, w.get(), report, version, false) != 0)
            state.SkipWithError("read failed");
        state.PauseTiming();
        // Taken before the window is released. If the peak could not be reset, the -1 from above
        // stays.
        if (peakKnown)
            peak = double(bench::statusKilobytes("VmHWM") - before) * 1024;
        // Destroying the loaded window while paused keeps its teardown out of the read time.
        w.reset();
        state.ResumeTiming();
    }
    state.counters["peak_bytes"] = peak;
    state.counters["peak_per_raw_values"] = peak / (double(kColumns) * kRows * sizeof(double));
}

void Open_PlainDataStream(benchmark::State &state)
{
    {
        const auto values = plainValues();
        QSaveFile file(plainPath());
        file.open(QIODevice::WriteOnly);
        QDataStream out(&file);
        for (const auto &column : values) {
            out << qint32(column.size());
            for (double x : column)
                out << x;
            for (int r = 0; r < kRows; ++r)
                out << qint16(1);
        }
        file.commit();
    }
    double peak = -1;
    for (auto _ : state) {
        state.PauseTiming();
        const bool peakKnown = bench::resetPeakResident();
        const qint64 before = bench::statusKilobytes("VmRSS");
        state.ResumeTiming();
        std::vector<std::vector<double>> values(kColumns);
        std::vector<std::vector<qint16>> status(kColumns);
        QFile file(plainPath());
        file.open(QIODevice::ReadOnly);
        QDataStream in(&file);
        for (int c = 0; c < kColumns; ++c) {
            // The reading order must mirror the writer above: count, all values, then all status
            // words. The count sizes both arrays before they are filled.
            qint32 n = 0;
            in >> n;
            values[c].resize(size_t(n));
            status[c].resize(size_t(n));
            for (double &x : values[c])
                in >> x;
            for (qint16 &s : status[c])
                in >> s;
        }
        benchmark::DoNotOptimize(values.data());
        state.PauseTiming();
        if (peakKnown)
            peak = double(bench::statusKilobytes("VmHWM") - before) * 1024;
        // Clearing frees the column arrays while the timer is paused, leaving almost nothing for
        // the destructors that run once it resumes.
        values.clear();
        status.clear();
        state.ResumeTiming();
    }
    state.counters["peak_bytes"] = peak;
}

} // namespace

BENCHMARK(Open_Document)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_PlainDataStream)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Save_Document)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Save_PlainDataStream)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
