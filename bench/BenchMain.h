#pragma once

#include "app/ZPApplication.h"

#include <benchmark/benchmark.h>

// main() of a benchmark whose code needs the application object (windows,
// the undo group): a headless application on the offscreen platform.
#define ZP_BENCH_MAIN_WITH_APPLICATION()                                              \
    int main(int argc, char **argv)                                                   \
    {                                                                                 \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                           \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                  \
        ZPApplication app(argc, argv, ZPApplication::StartMode::Headless);            \
        benchmark::Initialize(&argc, argv);                                           \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                       \
            return 1;                                                                 \
        benchmark::RunSpecifiedBenchmarks();                                          \
        benchmark::Shutdown();                                                        \
        return 0;                                                                     \
    }
