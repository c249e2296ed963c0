#pragma once

// Opening a document through the open command as the user does, timed,
// with the peak resident bytes the open added; shared by the import
// benchmarks.

#include "core/AppShell.h"
#include "core/WindowBase.h"
#include "datawindow/DataWindow.h"
#include "files/DocumentFiles.h"

#include "BenchMemory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

// The median of the times.
inline double medianOf(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// Each iteration opens path into a new data window, which opened() must
// accept, and closes it untimed. Reports s_per_open, ratio_to_plain (over
// plainSeconds, when known), peak_rss_bytes and peak_per_raw_values
// (against rawBytes of values). With a baseline round, each iteration
// first runs it untimed, and s_median_open, plain_s_median and
// ratio_to_plain are the medians of the rounds side by side, which a
// machine whose load changes during the run does not tilt.
template<typename Check>
void measureOpen(benchmark::State &state, const QString &path, double plainSeconds, double rawBytes, Check opened,
                 const std::function<double()> &baselineRound = {})
{
    double time = 0;
    double peak = -1;
    std::vector<double> opens;
    std::vector<double> baselines;
    for (auto _ : state) {
        if (baselineRound) {
            state.PauseTiming();
            baselines.push_back(baselineRound());
            state.ResumeTiming();
        }
        malloc_trim(0);
        const qint64 before = statusKilobytes("VmRSS");
        const bool peakKnown = resetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        const bool failed = openDocumentFile(path, OpenFlags());
        const double seconds = secondsSince(start);
        time += seconds;
        opens.push_back(seconds);
        if (peakKnown)
            peak = std::max(peak, double(statusKilobytes("VmHWM") - before) * 1024);
        state.PauseTiming();
        // A headless application shows no window: the newest one is the file's.
        auto *w = qobject_cast<DataWindow *>(appShell()->frontWindow(WindowKind::Data, WindowFilter::AllWindows));
        if (failed || !w || !opened(*w->worksheet())) {
            state.SkipWithError("the file did not open");
            break;
        }
        w->closeWindow(WinSaveOption::CloseWithoutSaving);
        state.ResumeTiming();
    }
    const double perOpen = time / state.iterations();
    state.counters["s_per_open"] = perOpen;
    state.counters["s_median_open"] = medianOf(opens);
    if (baselineRound) {
        plainSeconds = medianOf(baselines);
        state.counters["plain_s_median"] = plainSeconds;
        state.counters["ratio_to_plain"] = medianOf(opens) / plainSeconds;
    } else if (plainSeconds > 0) {
        state.counters["ratio_to_plain"] = perOpen / plainSeconds;
    }
    state.counters["peak_rss_bytes"] = peak;
    state.counters["peak_per_raw_values"] = peak / rawBytes;
}

} // namespace bench
