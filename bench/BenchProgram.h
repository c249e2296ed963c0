#pragma once

#include "app/MainWindow.h"
#include "app/ZPApplication.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "plot/PlotDataSelection.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

// For benchmarks that measure the program's own windows: the program started
// headless, its main window shown, and its plot windows closed between rounds.

// Closes every plot window without asking and deletes it at once, so each
// round starts alike and a plot's generated data is freed before the next.
inline void closePlotWindows()
{
    ZPApplication *app = ZPApplication::instance();
    for (int i = app->plotWindowCount() - 1; i >= 0; --i)
        if (PlotWindow *w = app->plotWindowFromTop(i))
            w->closeWindow(WinSaveOption::CloseWithoutSaving);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Gallery commands plot column 0 as X and column 1 as Y of the first
// data window they offer, as the user ticks them in the variable selection
// dialog; what is timed is what follows Plot.
inline void plotFirstTwoColumns()
{
    PlotSelectionPrompt::setPrompt([](const PlotSelectionRequest &request, PlotDataSelection &selection,
                                      int &replaceChoice) {
        replaceChoice = 0;
        selection.clearAll();
        if (request.windowIds.isEmpty() || !selection.appendEntry(request.windowIds.first()))
            return false;
        (void)selection.entries[0].appendColumn(0);
        (void)selection.entries[0].appendColumn(1);
        return true;
    });
}

// Runs the benchmarks inside the program: on the offscreen platform unless
// another is set, with the main window shown at 1600 x 1000 so that new
// windows get the placement a user sees. registerMore, when given, registers
// benchmarks made at run time once the application exists.
inline int runBenchmarksInProgram(int argc, char **argv, void (*registerMore)() = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZPApplication app(argc, argv, ZPApplication::StartMode::Headless);
    auto *main = new MainWindow;
    app.mainWindow = main;
    main->resize(1600, 1000);
    main->show();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (registerMore)
        registerMore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closePlotWindows();
    return 0;
}
