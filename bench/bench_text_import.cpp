// Opening a generated 1,000,000-row by 10-column numeric CSV file into a
// new data window through the open command (no format dialog), beside a
// plain loop in the same run that reads the same file, splits each line at
// the commas and converts each field with std::from_chars into ten
// vectors. Open_TextFile reports ratio_to_plain (its time over the plain
// loop's, measured first) and the peak resident bytes the open added
// against the 80 MB of raw values. Open_SpecialFormat opens the same file
// read by the special format strings "u,10(a)" and "u,10(v)". R's
// data.table fread(nThread = 1) reads the same file in the same run
// (fread_ms, ratio_to_fread; skipped without R or data.table, which
// tools/deps bench installs). Read_Lines reads the file's lines and fields
// as the import does, without and with quoted fields, for the cost of
// knowing quotes on a file without any.

#include "core/AppShell.h"
#include "core/TextImportFormat.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "files/DelimitedTextImport.h"
#include "files/DocumentFiles.h"
#include "files/ImportLineReader.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include "BenchMain.h"
#include "BenchOpen.h"
#include "BenchRTimes.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;
double g_plainSeconds = 0;

QString csvPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_text_import.csv"));
}

// Titles c0..c9, then values with up to three decimals.
void writeCsv()
{
    if (QFile::exists(csvPath()))
        return;
    FILE *f = std::fopen(csvPath().toLocal8Bit().constData(), "wb");
    if (!f)
        return;
    for (int c = 0; c < kColumns; ++c)
        std::fprintf(f, c ? ",c%d" : "c%d", c);
    std::fputs("\r\n", f);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            std::fprintf(f, c ? ",%.3f" : "%.3f", r * 0.125 + c * 7.5 - 1000);
        std::fputs("\r\n", f);
    }
    std::fclose(f);
}

const char *const kRScript = R"(
if (!requireNamespace("data.table", quietly = TRUE)) {
  message("data.table not installed: the fread baseline is skipped")
  quit(status = 0)
}
args <- commandArgs(trailingOnly = TRUE)
timed("fread", 3, function() data.table::fread(args[2], nThread = 1))
)";

// fread's median milliseconds, timed before ours start; 0 when not run.
double freadMs()
{
    static const double ms = [] {
        writeCsv();
        return rScriptTimes(kRScript, {csvPath()}, [](QDataStream &) {}).value(QStringLiteral("fread"));
    }();
    return ms;
}

void Plain_FromChars(benchmark::State &state)
{
    writeCsv();
    double time = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE *f = std::fopen(csvPath().toLocal8Bit().constData(), "rb");
        std::vector<char> bytes;
        if (f) {
            std::fseek(f, 0, SEEK_END);
            bytes.resize(size_t(std::ftell(f)));
            std::fseek(f, 0, SEEK_SET);
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        }
        std::vector<std::vector<double>> values(kColumns);
        const char *p = bytes.data();
        const char *const end = p + bytes.size();
        bool title = true;
        while (p < end) {
            const char *lineEnd = p;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
                ++lineEnd;
            if (!title) {
                int c = 0;
                for (const char *q = p; q <= lineEnd && c < kColumns; ++c) {
                    const char *fieldEnd = q;
                    while (fieldEnd < lineEnd && *fieldEnd != ',')
                        ++fieldEnd;
                    double x = 0;
                    std::from_chars(q, fieldEnd, x);
                    values[c].push_back(x);
                    q = fieldEnd + 1;
                }
            }
            title = false;
            p = lineEnd;
            while (p < end && (*p == '\n' || *p == '\r'))
                ++p;
        }
        benchmark::DoNotOptimize(values);
        time += bench::secondsSince(start);
    }
    g_plainSeconds = time / state.iterations();
    state.counters["s_per_read"] = g_plainSeconds;
}

// Opens the file through the open command as the user does.
void openFile(benchmark::State &state)
{
    writeCsv();
    bench::measureOpen(state, csvPath(), g_plainSeconds, double(kColumns) * kRows * sizeof(double),
                       [](const Worksheet &sheet) {
                           return sheet.rowCount() >= kRows && sheet.columnCount() >= kColumns;
                       });
}

void Open_TextFile(benchmark::State &state)
{
    const double rMs = freadMs();
    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 4;
    format.readTitles = true;
    openFile(state);
    if (rMs > 0) {
        state.counters["fread_ms"] = rMs;
        state.counters["ratio_to_fread"] = state.counters["s_per_open"] * 1000 / rMs;
    }
}

// The lines and fields of the file, quoting off (0) or on (1).
void Read_Lines(benchmark::State &state)
{
    writeCsv();
    const bool quoting = state.range(0) != 0;
    const QChar comma(QLatin1Char(','));
    qint64 fields = 0;
    for (auto _ : state) {
        QFile file(csvPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no file");
            break;
        }
        QTextStream in(&file);
        in.setCodec(QTextCodec::codecForName("UTF-8"));
        ImportLineReader reader;
        if (quoting)
            reader.setQuoting(comma, 0);
        QString line;
        QString unquoted;
        QVector<QStringView> split;
        fields = 0;
        while (reader.readImportLine(in, line)) {
            if (quoting)
                splitImportFields(line, comma, 0, split, unquoted);
            else
                splitImportFields(line, comma, 0, split);
            fields += split.size();
        }
    }
    benchmark::DoNotOptimize(fields);
    state.counters["fields"] = double(fields);
}

void Open_SpecialFormat(benchmark::State &state)
{
    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 2;
    format.readTitles = true;
    format.titleFormat = QStringLiteral("u,10(a)");
    format.dataFormat = QStringLiteral("u,10(v)");
    openFile(state);
}

} // namespace

BENCHMARK(Plain_FromChars)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_TextFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Read_Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Open_SpecialFormat)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
