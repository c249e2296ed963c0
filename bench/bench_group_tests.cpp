// The t tests and the rank-sum test on two columns of a million rows of a
// data window, as Calculate runs them (the usable cells gathered from the
// columns, then the test), beside R's t.test, var.test and wilcox.test on
// the same values, measured by R itself in this run. Every 101st cell is
// empty; R gets those cells as NA.
//
// The R baselines need Rscript (tools/deps bench installs r-base-core);
// without it they are skipped and the run says so.
#include "BenchMain.h"
#include "data/Worksheet.h"
#include "datawindow/DataWindow.h"
#include "datawindow/GroupTests.h"
#include "stats/GroupTestRecord.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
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
timed <- function(name, runs, f) {
  f()
  ms <- numeric(runs)
  for (i in seq_len(runs)) {
    t0 <- proc.time()[["elapsed"]]
    f()
    ms[i] <- (proc.time()[["elapsed"]] - t0) * 1000
  }
  cat(name, median(ms), "\n")
}
timed("pooled", 15, function() t.test(x, y, var.equal = TRUE))
timed("welch", 15, function() t.test(x, y))
timed("paired", 15, function() t.test(x, y, paired = TRUE))
timed("pooled_f", 15, function() { t.test(x, y, var.equal = TRUE); var.test(x, y) })
timed("ranksum", 3, function() wilcox.test(x, y, exact = FALSE))
)";

// R's milliseconds per call by test name; empty when R is missing or failed.
const QHash<QString, double> &rTimes()
{
    static const QHash<QString, double> times = [] {
        QHash<QString, double> out;
        const QString rscript = QStandardPaths::findExecutable(QStringLiteral("Rscript"));
        if (rscript.isEmpty()) {
            std::fprintf(stderr, "Rscript not found: the R baselines are skipped "
                                 "(tools/deps bench installs r-base-core).\n");
            return out;
        }
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("columns.bin"));
        const QString script = dir.filePath(QStringLiteral("times.R"));
        QFile file(data);
        if (!file.open(QIODevice::WriteOnly))
            return out;
        QDataStream stream(&file);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
        const Worksheet &s = *window()->worksheet();
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < kRows; ++r)
                stream << (s.isValidValue(c, r) ? s.column(c)->value(r) : std::numeric_limits<double>::quiet_NaN());
        }
        file.close();
        QFile scriptFile(script);
        if (!scriptFile.open(QIODevice::WriteOnly))
            return out;
        scriptFile.write(kRScript);
        scriptFile.close();
        std::fprintf(stderr, "Timing R's tests with %s ...\n", qPrintable(rscript));
        QProcess r;
        r.start(rscript, {script, data, QString::number(kRows)});
        if (!r.waitForFinished(-1) || r.exitCode() != 0) {
            std::fprintf(stderr, "Rscript failed: the R baselines are skipped.\n%s\n",
                         r.readAllStandardError().constData());
            return out;
        }
        for (const QByteArray &line : r.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() == 2)
                out.insert(QString::fromLatin1(words.at(0)), words.at(1).toDouble());
        }
        return out;
    }();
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
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        record.resetResults();
        const bool failed = type == TestType::Paired ? pairedGroupTest(sheet, record) : unpairedGroupTest(sheet, record);
        if (failed)
            state.SkipWithError("the test failed");
        benchmark::DoNotOptimize(record.tProbability);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()
                    / double(state.iterations());
    const double r = rTimes().value(QString::fromLatin1(rName));
    if (r > 0) {
        state.counters["R_ms"] = r;
        state.counters["ratio_to_R"] = ms / r;
    }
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
