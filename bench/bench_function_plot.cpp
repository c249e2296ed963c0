// A function plot of sin(X) over 999,999 points (the most the Function Plot
// dialog takes) made through the Gallery command as the user waits for it:
// the dialog filled in and left through New Plot, the data generated, the
// plot built, its window brought to 800 x 600 and events processed until
// the first paint is done. Beside it in the same run: the formula alone
// (c1 = sin(c0) over a 1,000,000-row window, undo recording off as the
// generation runs it) and a Line plot of an existing 1,000,000-row window
// of the same values through the Gallery command, to its first paint.
//
// Figures: ms of each; the function plot's counter vsParts is its time over
// the sum of the two others (what the command adds of its own).
//
// The function plot's data alone (its hidden window made and filled as the
// command makes it: X over the range, the formula run over the rows) beside
// the plain loop that computes the same points into two arrays (counter
// vsPlainLoop); both the data and the whole command also with the formula
// run by the row-at-a-time evaluator (RowPath), in the same run.

#include "../tests/support/EvaluationPaths.h"
#include "BenchProgram.h"
#include "BenchSheets.h"
#include "core/GeometryHelpers.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FunctionPlotDialog.h"
#include "calc/FunctionPlotForm.h"
#include "calc/FunctionPlotSettings.h"
#include "calc/ProgramEvaluator.h"
#include "commands/PlotCreation.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include <cmath>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int FunctionPoints = 999999;
const QSize FrameSize(800, 600);

// The mean seconds of the formula and of the existing-window plot, and of
// the plain loop of the function's points.
double g_formulaSeconds = 0;
double g_existingPlotSeconds = 0;
double g_plainLoopSeconds = 0;

// X over 0 .. 6.28 in column 0, as the function plot's generation lays it.
void fillX(Worksheet &sheet)
{
    bench::setColumnType(sheet, 0, AbstractDataColumn::DoubleType);
    bench::setColumnType(sheet, 1, AbstractDataColumn::DoubleType);
    const double step = 6.28 / (Rows - 1);
    for (int r = 0; r < Rows; ++r)
        setCellValue(*sheet.column(0), r, step * r);
}

// The plot window, brought to the frame size, until its plot has painted
// and three passes in a row paint nothing more.
bool paintUntilIdle(PlotWindow *w)
{
    if (!w)
        return false;
    resizeWindowFrame(w, FrameSize);
    int quiet = 0;
    int paints = -1;
    for (int pass = 0; pass < 200 && quiet < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int now = w->plot()->paintStatistics().paintEvents;
        quiet = now == paints && now > 0 ? quiet + 1 : 0;
        paints = now;
    }
    return paints > 0;
}

void BM_FormulaAlone(benchmark::State &state)
{
    ZPApplication *app = ZPApplication::instance();
    QPointer<DataWindow> w = app->createDataWindow(2, Rows, NewWindowFlag::Hidden);
    fillX(*w->worksheet());
    // The function plot runs in radians; so does this run, to compare alike.
    if (app->calculator)
        app->calculator->setDegreeMode(false);
    double total = 0;
    for (auto _ : state) {
        w->worksheet()->undoRecordingOff = true;
        QElapsedTimer clock;
        clock.start();
        const bool failed = runFormulaEntry(w->windowId(), QStringLiteral("c1 = sin(c0)"), 0, FormulaRunFlag::ReportErrors);
        const double seconds = clock.nsecsElapsed() / 1e9;
        w->worksheet()->undoRecordingOff = false;
        state.SetIterationTime(seconds);
        total += seconds;
        if (failed || std::abs(w->worksheet()->column(1)->value(Rows / 2) - std::sin(w->worksheet()->column(0)->value(Rows / 2))) > 1e-15)
            state.SkipWithError("the formula failed");
    }
    g_formulaSeconds = total / double(state.iterations());
    w->setModifiedFlag(false);
    w->doClose(true);
}

void BM_PlotOfExistingWindow(benchmark::State &state)
{
    ZPApplication *app = ZPApplication::instance();
    QPointer<DataWindow> w = app->createDataWindow(2, Rows, NewWindowFlag::Shown);
    fillX(*w->worksheet());
    for (int r = 0; r < Rows; ++r)
        setCellValue(*w->worksheet()->column(1), r, std::sin(w->worksheet()->column(0)->value(r)));
    w->worksheet()->clearUndoStack();
    double total = 0;
    for (auto _ : state) {
        closePlotWindows();
        w->showTheWindow();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        app->Gallery_Line();
        const bool painted = paintUntilIdle(app->plotWindowById(app->currentPlotWindowId()));
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!painted)
            state.SkipWithError("no plot");
    }
    g_existingPlotSeconds = total / double(state.iterations());
    closePlotWindows();
    w->setModifiedFlag(false);
    w->doClose(true);
}

void BM_FunctionDataPlainLoop(benchmark::State &state)
{
    std::vector<double> x(FunctionPoints), y(FunctionPoints);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double step = 6.28 / (FunctionPoints - 1);
        for (int i = 0; i < FunctionPoints; ++i)
            x[size_t(i)] = step * i;
        for (int i = 0; i < FunctionPoints; ++i)
            y[size_t(i)] = std::sin(x[size_t(i)]);
        benchmark::DoNotOptimize(y.data());
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_plainLoopSeconds = total / double(state.iterations());
}

void functionData(benchmark::State &state, ProgramEvaluator::EvaluationPath path)
{
    const EvaluationPathScope scope(path);
    ZPApplication *app = ZPApplication::instance();
    FunctionPlotSettings settings;
    settings.xMin = 0;
    settings.xMax = 6.28;
    settings.points = FunctionPoints;
    settings.formula = QStringLiteral("sin(X)");
    double total = 0;
    for (auto _ : state) {
        int windowId = -1;
        QElapsedTimer clock;
        clock.start();
        const bool failed = PlotCreation(*app).generateFunctionData(settings, windowId);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        QPointer<DataWindow> w = app->dataWindowById(windowId);
        if (failed || !w || w->worksheet()->rowCount() < FunctionPoints
            || w->worksheet()->column(1)->value(1000) != std::sin(w->worksheet()->column(0)->value(1000)))
            state.SkipWithError("no function data");
        if (w) {
            w->setModifiedFlag(false);
            w->doClose(true);
        }
    }
    if (g_plainLoopSeconds > 0)
        state.counters["vsPlainLoop"] = total / double(state.iterations()) / g_plainLoopSeconds;
}

void BM_FunctionData(benchmark::State &state)
{
    functionData(state, ProgramEvaluator::EvaluationPath::Automatic);
}

void BM_FunctionDataRowPath(benchmark::State &state)
{
    functionData(state, ProgramEvaluator::EvaluationPath::Rows);
}

void functionPlot(benchmark::State &state, ProgramEvaluator::EvaluationPath path)
{
    const EvaluationPathScope scope(path);
    ZPApplication *app = ZPApplication::instance();
    SmallDialogRunner::setRunner([](QDialog &dialog) {
        auto *function = qobject_cast<FunctionPlotDialog *>(&dialog);
        if (!function)
            return int(QDialog::Rejected);
        const FunctionPlotForm &form = function->form();
        form.functionEdit->setPlainText(QStringLiteral("sin(X)"));
        form.xMinEdit->setText(QStringLiteral("0"));
        form.xMaxEdit->setText(QStringLiteral("6.28"));
        form.numPointsEdit->setText(QString::number(FunctionPoints));
        form.radianButton->setChecked(true);
        function->doNewPlot();
        return dialog.result();
    });
    double total = 0;
    for (auto _ : state) {
        closePlotWindows();
        QElapsedTimer clock;
        clock.start();
        app->Gallery_Function();
        PlotWindow *w = app->plotWindowById(app->currentPlotWindowId());
        const bool painted = paintUntilIdle(w);
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!painted || w->plotType() != PlotType::Function || w->plot()->privateDataWindows.size() != 1)
            state.SkipWithError("no function plot");
        else if (DataWindow *data = w->plot()->privateDataWindows.first())
            if (data->worksheet()->rowCount() < FunctionPoints)
                state.SkipWithError("points missing");
    }
    SmallDialogRunner::setRunner(nullptr);
    closePlotWindows();
    const double parts = g_formulaSeconds + g_existingPlotSeconds;
    if (parts > 0)
        state.counters["vsParts"] = total / double(state.iterations()) / parts;
}

void BM_FunctionPlot(benchmark::State &state)
{
    functionPlot(state, ProgramEvaluator::EvaluationPath::Automatic);
}

void BM_FunctionPlotRowPath(benchmark::State &state)
{
    functionPlot(state, ProgramEvaluator::EvaluationPath::Rows);
}

} // namespace

BENCHMARK(BM_FormulaAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlotOfExistingWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionPlot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionPlotRowPath)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionDataPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionDataRowPath)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    plotFirstTwoColumns();
    return runBenchmarksInProgram(argc, argv);
}
