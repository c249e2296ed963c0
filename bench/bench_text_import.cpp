// Opening a generated 1,000,000-row by 10-column numeric CSV file into a
// new data window through the open command (no format dialog), beside a
// plain loop that reads the same file, splits each line at the commas and
// converts each field with std::from_chars into ten vectors. Open_TextFile
// runs a round of the plain loop before each open and reports the medians
// (s_median_open, plain_s_median) and ratio_to_plain, their ratio, with the
// peak resident bytes the open added against the 80 MB of raw values.
// Open_SpecialFormat opens the same file read by the special format
// strings "u,10(a)" and "u,10(v)". R's data.table fread(nThread = 1)
// reads the same file in the same run (fread_ms, ratio_to_fread; skipped
// without R or data.table, which tools/deps bench installs). Read_Lines
// counts the file's lines and fields as the import does, from the bytes
// and from the decoded text, without and with quoted fields, for the cost
// of knowing quotes on a file without any. Open_TextWithUnits opens the
// file with a unit beyond ASCII on every line, whose lines are all
// decoded, without and with the byte reader.

#include "core/AppShell.h"
#include "core/TextImportFormat.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "files/DelimitedTextImport.h"
#include "files/DocumentFiles.h"
#include "files/ImportByteReader.h"
#include "files/ImportLineReader.h"
#include "files/TextFileImport.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

#include "BenchMain.h"
#include "BenchOpen.h"
#include "BenchRTimes.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;
double g_plainSeconds = 0;

QString csvPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_text_import.csv"));
}

// The same numbers with a unit beyond ASCII ending every line.
QString unitsPath()
{
    return QDir::temp().filePath(QStringLiteral("bench_text_import_units.csv"));
}

// Titles c0..c9, then values with up to three decimals; with units, an
// eleventh field of UTF-8 text on every line.
void writeCsvTo(const QString &path, bool units)
{
    if (QFile::exists(path))
        return;
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return;
    for (int c = 0; c < kColumns; ++c)
        std::fprintf(f, c ? ",c%d" : "c%d", c);
    std::fputs(units ? ",unit\r\n" : "\r\n", f);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            std::fprintf(f, c ? ",%.3f" : "%.3f", r * 0.125 + c * 7.5 - 1000);
        std::fputs(units ? ",\xc2\xb5m\r\n" : "\r\n", f);
    }
    std::fclose(f);
}

void writeCsv()
{
    writeCsvTo(csvPath(), false);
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

// One round of the plain loop; its seconds.
double plainRound()
{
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
    return bench::secondsSince(start);
}

void Plain_FromChars(benchmark::State &state)
{
    writeCsv();
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(plainRound());
    g_plainSeconds = bench::medianOf(times);
    state.counters["s_per_read"] = g_plainSeconds;
}

// Opens the file through the open command as the user does; with
// sideBySide, a round of the plain loop before each open.
void openFile(benchmark::State &state, bool sideBySide)
{
    writeCsv();
    bench::measureOpen(
        state, csvPath(), g_plainSeconds, double(kColumns) * kRows * sizeof(double),
        [](const Worksheet &sheet) { return sheet.rowCount() >= kRows && sheet.columnCount() >= kColumns; },
        sideBySide ? std::function<double()>(plainRound) : std::function<double()>());
}

void Open_TextFile(benchmark::State &state)
{
    const double rMs = freadMs();
    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 4;
    format.readTitles = true;
    openFile(state, true);
    if (rMs > 0) {
        state.counters["fread_ms"] = rMs;
        state.counters["ratio_to_fread"] = state.counters["s_median_open"] * 1000 / rMs;
    }
}

// The lines and fields of the file as the import counts them, from the
// bytes (range 0 = 0) or from the decoded text (1), quoting off (range
// 1 = 0) or on (1).
void Read_Lines(benchmark::State &state)
{
    writeCsv();
    const bool text = state.range(0) != 0;
    const bool quoting = state.range(1) != 0;
    const QChar comma(QLatin1Char(','));
    qint64 fields = 0;
    for (auto _ : state) {
        QFile file(csvPath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no file");
            break;
        }
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        fields = 0;
        if (text) {
            QTextStream in(&file);
            in.setCodec(codec);
            ImportLineReader reader;
            if (quoting)
                reader.setQuoting(comma, 0);
            QString line;
            while (reader.readImportLine(in, line))
                fields += countImportFields(line, comma, 0, quoting);
        } else {
            ImportByteReader reader(file, codec);
            if (quoting)
                reader.setQuoting(comma, 0);
            reader.reset();
            while (reader.readLine()) {
                if (reader.isBytes())
                    fields += 1 + std::count(reader.bytes(), reader.bytes() + reader.size(), ',');
                else
                    fields += countImportFields(reader.text(), comma, 0, quoting);
            }
        }
    }
    benchmark::DoNotOptimize(fields);
    state.counters["fields"] = double(fields);
}

// The file with a unit on every line, each of which is decoded, read with
// the shortcuts off (range 0 = 0) or on (1).
void Open_TextWithUnits(benchmark::State &state)
{
    writeCsvTo(unitsPath(), true);
    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 4;
    format.readTitles = true;
    TextFileImport::setShortcuts(state.range(0) != 0);
    bench::measureOpen(
        state, unitsPath(), 0, double(kColumns) * kRows * sizeof(double),
        [](const Worksheet &sheet) { return sheet.rowCount() >= kRows && sheet.columnCount() > kColumns; });
    TextFileImport::setShortcuts(true);
}

void Open_SpecialFormat(benchmark::State &state)
{
    TextImportFormat &format = appTextImportFormat();
    format.delimiterKind = 2;
    format.readTitles = true;
    format.titleFormat = QStringLiteral("u,10(a)");
    format.dataFormat = QStringLiteral("u,10(v)");
    openFile(state, false);
}

} // namespace

BENCHMARK(Plain_FromChars)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Open_TextFile)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Read_Lines)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Open_TextWithUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Open_SpecialFormat)->Unit(benchmark::kMillisecond)->Iterations(3);

ZP_BENCH_MAIN_WITH_APPLICATION()
