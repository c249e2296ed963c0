// The t tests and the rank-sum test on two columns of a million rows of a
// data window, as Calculate runs them (the usable cells gathered from the
// columns, then the test), beside R's t.test, var.test and wilcox.test on
// the same values, measured by R itself in this run. Every 101st cell is
// empty; R gets those cells as NA.
//
// The R baselines need Rscript (tools/deps bench installs r-base-core);
// without it they are skipped and the run says so.
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/GroupTests.h"
#include "stats/GroupTestRecord.h"

#include <QHash>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr int kRows = 1000000;

DataWindow *window()
{
    // Never deleted: it would outlive the application object.
    static DataWindow *w = [] {
        auto *out = new DataWindow(2, kRows);
        Worksheet &s = *out->worksheet();
        s.undoRecordingOff = true;
        std::mt19937_64 rng(2097);
        std::normal_distribution<double> a(50.0, 12.0);
        std::normal_distribution<double> b(50.03, 12.5);
        for (int r = 0; r < kRows; ++r) {
            if (r % 101 != 100)
                s.setCellValue(r, 0, a(rng));
            if (r % 101 != 37)
                s.setCellValue(r, 1, b(rng));
        }
        return out;
    }();
    return w;
}

// The R script: reads the two columns, then times each test and writes
// "<name> <milliseconds per call>", the median of its runs.
const char *const kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
n <- as.integer(args[2])
con <- file(args[1], "rb")
x <- readBin(con, "double", n, endian = "little")
y <- readBin(con, "double", n, endian = "little")
close(con)
timed("pooled", 15, function() t.test(x, y, var.equal = TRUE))
timed("welch", 15, function() t.test(x, y))
timed("paired", 15, function() t.test(x, y, paired = TRUE))
timed("pooled_f", 15, function() { t.test(x, y, var.equal = TRUE); var.test(x, y) })
timed("ranksum", 3, function() wilcox.test(x, y, exact = FALSE))
)";

// R's milliseconds per call by test name; empty when R is missing or failed.
const QHash<QString, double> &rTimes()
{
    static const QHash<QString, double> times =
        rScriptTimes(kRScript, {QString::number(kRows)}, [](QDataStream &stream) {
            const Worksheet &s = *window()->worksheet();
            for (int c = 0; c < 2; ++c) {
                for (int r = 0; r < kRows; ++r)
                    stream << (s.isValidValue(c, r) ? s.column(c)->value(r)
                                                    : std::numeric_limits<double>::quiet_NaN());
            }
        });
    return times;
}

// Runs the test on the window's two columns; beside R's time for the same
// work, the ratio of ours to it.
void runGroupTest(benchmark::State &state, bool rank, TestType type, bool fTest, const char *rName)
{
    const Worksheet *sheet = window()->worksheet();
    GroupTestRecord record(rank, type);
    record.group1Column = 0;
    record.group2Column = 1;
    record.fTest = fTest;
    const double rMs = rTimes().value(QString::fromLatin1(rName)); // timed before ours starts
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        record.resetResults();
        const bool failed = type == TestType::Paired ? pairedGroupTest(sheet, record) : unpairedGroupTest(sheet, record);
        if (failed)
            state.SkipWithError("the test failed");
        benchmark::DoNotOptimize(record.tProbability);
    }
    reportAgainstR(state, start, rMs);
}

void BM_PooledTTest(benchmark::State &state)
{
    runGroupTest(state, false, TestType::Unpaired, false, "pooled");
}

void BM_WelchTTest(benchmark::State &state)
{
    runGroupTest(state, false, TestType::UnequalVariance, false, "welch");
}

void BM_PairedTTest(benchmark::State &state)
{
    runGroupTest(state, false, TestType::Paired, false, "paired");
}

void BM_PooledTTestWithFTest(benchmark::State &state)
{
    runGroupTest(state, false, TestType::Unpaired, true, "pooled_f");
}

void BM_RankSumTest(benchmark::State &state)
{
    runGroupTest(state, true, TestType::Unpaired, false, "ranksum");
}

BENCHMARK(BM_PooledTTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WelchTTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedTTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PooledTTestWithFTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankSumTest)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
