// Tukey's comparisons after a one-way analysis of variance of 250 groups of
// 20 values (31,125 pairs), as Calculate runs them: the rows gathered by
// the factor column, the test, the post test, then the report. Beside it
// R's TukeyHSD(aov(y ~ f)) on the same values, timed by R in this run. The
// plain report is what Copy puts on the clipboard; the rich one is what the
// results view shows.
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "data/Worksheet.h"
#include "datawindow/AnovaGathering.h"
#include "datawindow/AnovaReport.h"
#include "datawindow/DataWindow.h"
#include "stats/AnovaEngine.h"
#include "stats/PostTests.h"

#include <QTextCursor>
#include <QTextDocument>

#include <chrono>
#include <random>

namespace {

constexpr int kGroups = 250;
constexpr int kPerGroup = 20;
constexpr int kRows = kGroups * kPerGroup;
constexpr int kFactor = 0;
constexpr int kResponse = 1;
constexpr int kTukey = 1;

DataWindow *window()
{
    // Never deleted: it would outlive the application object.
    static DataWindow *w = [] {
        auto *out = new DataWindow(2, kRows);
        Worksheet &s = *out->worksheet();
        s.undoRecordingOff = true;
        std::mt19937_64 rng(250);
        std::normal_distribution<double> noise(0.0, 2.0);
        for (int r = 0; r < kRows; ++r) {
            const int g = r % kGroups + 1;
            s.setCellValue(r, kFactor, g);
            s.setCellValue(r, kResponse, 10.0 + 0.01 * g + noise(rng));
        }
        return out;
    }();
    return w;
}

const char *const kRScript = R"(
args <- commandArgs(trailingOnly = TRUE)
n <- as.integer(args[2])
con <- file(args[1], "rb")
f <- factor(readBin(con, "double", n, endian = "little"))
y <- readBin(con, "double", n, endian = "little")
close(con)
timed("tukey", 3, function() TukeyHSD(aov(y ~ f)))
)";

double rTukeyMs()
{
    static const double ms = rScriptTimes(kRScript, {QString::number(kRows)}, [](QDataStream &stream) {
                                 const Worksheet &s = *window()->worksheet();
                                 for (int r = 0; r < kRows; ++r)
                                     stream << s.column(kFactor)->value(r);
                                 for (int r = 0; r < kRows; ++r)
                                     stream << s.column(kResponse)->value(r);
                             }).value(QStringLiteral("tukey"));
    return ms;
}

bool runTukey(AnovaEngine &engine)
{
    engine.reset();
    engine.design = AnovaDesign::OneWay;
    engine.postTest = kTukey;
    return !anovaByFactors(engine, {kFactor}, {kResponse}) && engine.postTest == kTukey
            && engine.comparisonCount == kGroups * (kGroups - 1) / 2;
}

void BM_TukeyPlainReport(benchmark::State &state)
{
    AnovaEngine engine(window()->worksheet(), AnovaTestFamily::Variance);
    const double rMs = rTukeyMs(); // timed before ours starts
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runTukey(engine)) {
            state.SkipWithError("the post test did not run");
            break;
        }
        const QString text = AnovaReport(engine, QStringLiteral("Data 1")).anovaReportText();
        benchmark::DoNotOptimize(text.size());
    }
    reportAgainstR(state, start, rMs);
}

void BM_TukeyRichReport(benchmark::State &state)
{
    AnovaEngine engine(window()->worksheet(), AnovaTestFamily::Variance);
    const double rMs = rTukeyMs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runTukey(engine)) {
            state.SkipWithError("the post test did not run");
            break;
        }
        QTextDocument document;
        QTextCursor cursor(&document);
        AnovaReport(engine, QStringLiteral("Data 1")).anovaReport(cursor, Qt::AlignLeft);
        benchmark::DoNotOptimize(document.characterCount());
    }
    reportAgainstR(state, start, rMs);
}

BENCHMARK(BM_TukeyPlainReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TukeyRichReport)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
