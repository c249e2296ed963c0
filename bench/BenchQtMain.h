#pragma once

#include <benchmark/benchmark.h>

// main() of a benchmark that paints or needs Qt's widgets: an application
// of the given Qt class (QGuiApplication, QApplication) on the offscreen
// platform.
#define ZP_BENCH_MAIN_WITH_QT(QtApplication)                                          \
    int main(int argc, char **argv)                                                   \
    {                                                                                 \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                           \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                  \
        QtApplication app(argc, argv);                                                \
        benchmark::Initialize(&argc, argv);                                           \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                       \
            return 1;                                                                 \
        benchmark::RunSpecifiedBenchmarks();                                          \
        benchmark::Shutdown();                                                        \
        return 0;                                                                     \
    }
