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

#include "BenchProgram.h"
#include "BenchSheets.h"
#include "core/GeometryHelpers.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FunctionPlotDialog.h"
#include "calc/FunctionPlotForm.h"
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

namespace {

constexpr int Rows = 1000000;
constexpr int FunctionPoints = 999999;
const QSize FrameSize(800, 600);

// The mean seconds of the formula and of the existing-window plot.
double g_formulaSeconds = 0;
double g_existingPlotSeconds = 0;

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

void BM_FunctionPlot(benchmark::State &state)
{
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

} // namespace

BENCHMARK(BM_FormulaAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlotOfExistingWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FunctionPlot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    plotFirstTwoColumns();
    return runBenchmarksInProgram(argc, argv);
}
