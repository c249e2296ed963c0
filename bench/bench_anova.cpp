// One-way analysis of variance and the Kruskal-Wallis test in the factor
// layout, as Calculate runs them (rows checked, sorted by the factor,
// gathered into the table of cells, then the test): a million rows of a
// data window with a ten-level factor column, numeric and then text,
// beside R's aov(y ~ f) and kruskal.test(y, f) on the same values, timed
// by R itself in this run. Every 101st response is empty (NA for R).
#include "BenchMain.h"
#include "BenchRTimes.h"
#include "data/Worksheet.h"
#include "datawindow/AnovaGathering.h"
#include "datawindow/DataWindow.h"
#include "stats/AnovaEngine.h"

#include <chrono>
#include <limits>
#include <random>

namespace {

constexpr int kRows = 1000000;
constexpr int kLevels = 10;
constexpr int kNumericFactor = 0;
constexpr int kTextFactor = 1;
constexpr int kResponse = 2;

DataWindow *window()
{
    // Never deleted: it would outlive the application object.
    static DataWindow *w = [] {
        auto *out = new DataWindow(3, kRows);
        Worksheet &s = *out->worksheet();
        s.undoRecordingOff = true;
        (void)s.changeColumnTypeRaw(kTextFactor, AbstractDataColumn::TextType, false);
        std::mt19937_64 rng(98);
        std::uniform_int_distribution<int> level(1, kLevels);
        std::normal_distribution<double> noise(0.0, 4.0);
        for (int r = 0; r < kRows; ++r) {
            const int f = level(rng);
            s.setCellValue(r, kNumericFactor, f);
            s.setCellText(r, kTextFactor, QStringLiteral("dose %1").arg(f));
            if (r % 101 != 100)
                s.setCellValue(r, kResponse, 50.0 + 0.05 * f + noise(rng));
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
timed("aov", 5, function() summary(aov(y ~ f)))
timed("kruskal", 5, function() kruskal.test(y, f))
)";

const QHash<QString, double> &rTimes()
{
    static const QHash<QString, double> times =
        rScriptTimes(kRScript, {QString::number(kRows)}, [](QDataStream &stream) {
            const Worksheet &s = *window()->worksheet();
            for (int r = 0; r < kRows; ++r)
                stream << s.column(kNumericFactor)->value(r);
            for (int r = 0; r < kRows; ++r)
                stream << (s.isValidValue(kResponse, r) ? s.column(kResponse)->value(r)
                                                       : std::numeric_limits<double>::quiet_NaN());
        });
    return times;
}

void runAnova(benchmark::State &state, int factorColumn, AnovaTestFamily family, const char *rName)
{
    AnovaEngine engine(window()->worksheet(), family);
    const double rMs = rTimes().value(QString::fromLatin1(rName)); // timed before ours starts
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.reset();
        engine.design = family == AnovaTestFamily::Variance ? AnovaDesign::OneWay : AnovaDesign::KruskalWallis;
        if (anovaByFactors(engine, {factorColumn}, {kResponse}) || engine.levelsA != kLevels)
            state.SkipWithError("the analysis stopped");
        benchmark::DoNotOptimize(engine.sources[SourceA].p);
    }
    reportAgainstR(state, start, rMs);
}

void BM_OneWayNumericFactor(benchmark::State &state)
{
    runAnova(state, kNumericFactor, AnovaTestFamily::Variance, "aov");
}

void BM_OneWayTextFactor(benchmark::State &state)
{
    runAnova(state, kTextFactor, AnovaTestFamily::Variance, "aov");
}

void BM_KruskalWallisNumericFactor(benchmark::State &state)
{
    runAnova(state, kNumericFactor, AnovaTestFamily::KruskalWallis, "kruskal");
}

void BM_KruskalWallisTextFactor(benchmark::State &state)
{
    runAnova(state, kTextFactor, AnovaTestFamily::KruskalWallis, "kruskal");
}

BENCHMARK(BM_OneWayNumericFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWayTextFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KruskalWallisNumericFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KruskalWallisTextFactor)->Unit(benchmark::kMillisecond);

} // namespace

ZP_BENCH_MAIN_WITH_APPLICATION()
