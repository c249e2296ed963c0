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

namespace bench {

// Each iteration opens path into a new data window, which opened() must
// accept, and closes it untimed. Reports s_per_open, ratio_to_plain (over
// plainSeconds, when known), peak_rss_bytes and peak_per_raw_values
// (against rawBytes of values).
template<typename Check>
void measureOpen(benchmark::State &state, const QString &path, double plainSeconds, double rawBytes, Check opened)
{
    double time = 0;
    double peak = -1;
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 before = statusKilobytes("VmRSS");
        const bool peakKnown = resetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        const bool failed = openDocumentFile(path, OpenFlags());
        time += secondsSince(start);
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
    if (plainSeconds > 0)
        state.counters["ratio_to_plain"] = perOpen / plainSeconds;
    state.counters["peak_rss_bytes"] = peak;
    state.counters["peak_per_raw_values"] = peak / rawBytes;
}

} // namespace bench
