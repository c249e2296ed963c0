/*
 * Turns a Gallery command into a finished plot window. Both commands settle the data first,
 * through a prompt or by generating it from a formula, then pick or create the window, give it the
 * data selection and end in finishPlot, which runs the first rebuild and shows or discards the
 * result. Before another plot takes over, the plot that was current gets private copies of its
 * sources. Windows are held in guarded pointers where a rebuild or a formula may close them.
 */
#include "commands/PlotCreation.h"

#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "dialogs/PlotSelectionPrompt.h"
#include "calc/Calculator.h"
#include "calc/FormulaRun.h"
#include "calc/FormulaServices.h"
#include "calc/FunctionPlotDialog.h"
#include "calc/FunctionPlotSettings.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTable.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"
#include "datawindow/DataWindowRecordingOff.h"
#include "datawindow/SmallDialogRunner.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "plotwindow/NewPlotSetup.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"

#include <QMetaObject>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The new window's layout and generated items come from the type.
constexpr int NewPlotMode = 1;
// The plot keeps its items and only renews its titles.
constexpr int RetitleMode = 3;
// As a new plot, keeping the page and window size.
constexpr int NewTypeMode = 4;

// A cell edit still open in the grid is taken into the data before the
// data is plotted.
void finishCellEditing(DataWindow *w)
{
    DataTable *table = w ? w->dataTable() : nullptr;
    if (!table)
        return;
    w->finishHeaderEdit();
    // The table is asked for four views, ids 0 to 3; an edit can be open in one of them, and an id
    // without a view is skipped.
    for (int id = 0; id < 4; ++id) {
        DataTableView *view = table->view(id);
        if (!view || !view->isEditing())
            continue;
        // commitData is a protected slot of the item view, so it is reached by name. The direct
        // connection makes it run before the next line; the commit has to come before the edit is
        // abandoned, or the typed value would be lost.
        if (QWidget *editor = view->indexWidget(view->currentIndex()))
            QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        view->abandonEdit();
    }
}

// ErrorStrings: "Empty Formula!"
constexpr int EmptyFormulaMessage = 93;

// A plot keeps its function with its general options.
FunctionPlotSettings functionOf(const GeneralPlotOptions &o)
{
    FunctionPlotSettings f;
    f.xMin = o.functionXMinimum;
    f.xMax = o.functionXMaximum;
    f.points = o.functionPoints;
    f.kept = o.functionSpareWord;
    f.degrees = o.functionAngleMode;
    f.formula = o.functionText;
    return f;
}

// The counterpart of functionOf: a field added to one has to be added to the other, or it is lost
// between editing a function and storing it.
void setFunctionOf(GeneralPlotOptions &o, const FunctionPlotSettings &f)
{
    o.functionXMinimum = f.xMin;
    o.functionXMaximum = f.xMax;
    o.functionPoints = f.points;
    o.functionSpareWord = f.kept;
    o.functionAngleMode = f.degrees;
    o.functionText = f.formula;
}

// The generated window of a function plot is its alone: closed without a
// question when the plot does not take it.
void closeGeneratedWindow(ZPApplication &app, int windowId)
{
    // An id that finds no window is passed over, so callers may hand in the id of a failed
    // generation.
    if (DataWindow *w = app.dataWindowById(windowId))
        w->doClose(true);
}

} // namespace

bool PlotCreation::isPlotTypeBuilt(int plotType)
{
    using namespace PlotType;
    // newPlotFromData asks this before it prompts. A type missing from the list, or a number that
    // is no type at all, is answered with false.
    switch (plotType) {
    case Line: case Scatter: case DoubleY: case XYProbability: case DoubleX: case DoubleXY: case Step:
    case Function: case Histogram: case Box: case Percentile: case Probability: case Pie:
    case Column: case HorizontalBar: case DoubleYColumn: case DoubleYBar:
    case Polar: case Fill: case HighLow: case Bubble:
    case StackColumn: case StackBar: case FloatingColumn: case FloatingBar:
    case Dot: case SummaryColumn:
        return true;
    default:
        return false;
    }
}

int PlotCreation::recalculate(Plot &plot, int mode, bool fits)
{
    const Plot::Recalculator recalculator = Plot::recalculator();
    // The fit flag of a plot made from a template stands for all three.
    const PlotRebuildFlags flags =
        fits ? PlotRebuildFlag::RecalcFits | PlotRebuildFlag::NoTitle | PlotRebuildFlag::Template : PlotRebuildFlags();
    // Without an installed recalculator the 0 counts as success, and finishPlot goes on to show
    // the window.
    return recalculator ? recalculator(plot, mode, flags, 0) : 0;
}

void PlotCreation::supersedeCurrentPlot(int currentId)
{
    if (PlotWindow *current = m_app.plotWindowById(currentId))
        copyPlotSourceWindows(current, m_app.autoHideOldPlots);
}

void PlotCreation::makeCurrentPlot(PlotWindow *window)
{
    // The mark is set and cleared in one walk over the windows, so the previous holder loses it
    // without being looked up. A null window would clear it everywhere.
    for (int i = 0; i < m_app.plotWindowCount(); ++i) {
        if (PlotWindow *w = m_app.plotWindowFromTop(i))
            w->setCurrentPlot(w == window);
    }
}

void PlotCreation::discardNewPlot(PlotWindow *window)
{
    if (!window)
        return;
    // The plot's data windows are released while the plot still exists; after the close the window
    // and its plot may be gone.
    window->plot()->releaseOwnDataWindows();
    window->closeWindow(WinSaveOption::CloseWithoutSaving);
    m_app.raiseDocumentWindow(m_app.frontDocumentWindow());
}

bool PlotCreation::finishPlot(PlotWindow *window, int mode, bool fits, Outcome outcome)
{
    // The rebuild can lead to the window being closed. The guard then turns null, and the command
    // reports that no plot was made.
    const QPointer<PlotWindow> guard = window;
    const bool failed = recalculate(*window->plot(), mode, fits) != 0;
    if (!guard)
        return true;
    // The answer false after a failed replacement is deliberate in its meaning: the rebuild
    // failed, but the plot was changed.
    if (failed) {
        // A replaced plot keeps its new data; a new one goes again.
        if (outcome != NewPlot)
            return false;
        discardNewPlot(guard);
        return true;
    }
    makeCurrentPlot(guard);
    guard->showTheWindow();
    // In front with the keys, whatever tool window had them before the
    // dialog.
    m_app.activateDocumentWindow(guard);
    if (outcome == ReplacedWithTool)
        emit guard->plot()->changeCurrentTool(0);
    guard->updateGalleryShortcut();
    guard->adjustMenuState();
    // Layouts are told about a window that is new; a replaced plot keeps the window it had.
    if (outcome == NewPlot)
        m_app.updateLayoutForPlot(-1);
    return false;
}

bool PlotCreation::newPlotFromData(int plotType, int frontPlotId, NewPlotFlags flags)
{
    bool mayReuse = flags.testFlag(MayReuse);
    bool fromFrontPlot = flags.testFlag(FromFrontPlot);
    const bool isTemplate = flags.testFlag(Template);
    bool useOwnData = flags.testFlag(UseOwnData);
    if (!isPlotTypeBuilt(plotType)) {
        showNotImplementedMessage();
        return true;
    }
    QPointer<PlotWindow> front = m_app.plotWindowById(frontPlotId);
    PlotSettings settings = m_app.plotSettings;
    PlotDataSelection selection;
    // Own data can be used only while there is a front plot that has some; otherwise the flag
    // drops out and the open data windows are offered.
    useOwnData = useOwnData && front && front->plot()->hasOwnDataWindows();

    QVector<int> offered;
    if (!isTemplate && useOwnData) {
        for (const QPointer<DataWindow> &copy : front->plot()->privateDataWindows) {
            if (copy)
                offered.append(copy->windowId());
        }
        // Data private to the front plot leads to a new plot, not a replacement, and the selection
        // has to start from the one that data belongs to.
        mayReuse = false;
        fromFrontPlot = true;
    } else if (auto *w =
                   qobject_cast<DataWindow *>(m_app.frontWindow(WindowKind::Data, WindowFilter::SkipFloatingTools))) {
        finishCellEditing(w);
        // Starts at the front data window and follows the previous ones until -1, so the prompt
        // gets the front window first.
        for (int id = w->windowId(); id != -1; id = m_app.previousDataWindowId(id, true))
            offered.append(id);
    }

    // With a front plot its settings replace the application's defaults in the prompt. A template
    // keeps the selection empty, since only the plot's look is to be reused.
    if (front) {
        settings = front->settings();
        if (!isTemplate)
            selection = front->plot()->dataSelection;
    } else {
        mayReuse = true;
        fromFrontPlot = false;
    }
    // Reached with no data window open, or when the front plot's private copies are all gone.
    if (offered.isEmpty()) {
        appBeep();
        return true;
    }

    PlotSelectionRequest request;
    request.plotType = plotType;
    request.windowIds = offered;
    request.settings = &settings;
    request.mayReuse = mayReuse;
    request.fromFrontPlot = fromFrontPlot;
    request.templateInUse = isTemplate;
    int replaceChoice = 0;
    // Selection and settings are local copies up to here, so a cancelled prompt or a failed text
    // column check leaves the front plot untouched.
    if (!PlotSelectionPrompt::run(request, selection, replaceChoice) || selection.checkTextColumns(plotType))
        return true;

    const int currentId = m_app.currentPlotWindowId();
    // Done before the selection is copied into a plot below, so that the plot's copy carries the
    // captured ranges.
    selection.captureSourceRanges();

    QPointer<PlotWindow> window;
    int mode = NewPlotMode;
    bool fits = false;
    const bool replacing = front && replaceChoice == 1;
    if (replacing) {
        // The plot being replaced needs no private copies, as its data is about to change. With
        // plot 3 current and plot 5 in front, replacing 5 gives copies to 3; with 5 current, none
        // are made.
        if (currentId != -1 && currentId != frontPlotId)
            supersedeCurrentPlot(currentId);
        Plot *plot = front->plot();
        mode = RetitleMode;
        // The types are compared before the new one is written below. An unchanged type keeps its
        // axis limits and has only its titles renewed; another type gets automatic limits and a
        // setup like a new plot's.
        if (plotType != front->plotType()) {
            plot->settings.resetLimitsToAuto();
            mode = NewTypeMode;
        }
        plot->setOwnDataReleased(true);
        plot->removeAllErrorBars();
        plot->dataSelection = selection;
        plot->settings.plotType = plotType;
        window = front;
    } else if (isTemplate) {
        if (currentId != -1)
            supersedeCurrentPlot(currentId);
        if (front)
            window = m_app.createPlotWindowCopy(front, NewWindowFlag::ReportLimit);
        // A window exists here only if there was a front plot to copy, which makes the use of
        // front valid. Without one, window stays null and the command ends below.
        if (window) {
            setUpTemplatePlot(*window->plot(), *front->plot(), selection);
            mode = RetitleMode;
            fits = true;
        }
    } else {
        if (currentId != -1)
            supersedeCurrentPlot(currentId);
        // A Gallery plot starts from the application's defaults; the front plot's settings served
        // the prompt alone.
        window = m_app.createPlotWindow(m_app.plotSettings, m_app.generalFits, plotType, NewWindowFlag::ReportLimit);
        if (window)
            setUpGalleryPlot(*window->plot(), selection);
    }
    // No window could be made (the window limit was reported): nothing
    // changed.
    if (!window)
        return true;

    // A template copy counts as new, so a failed rebuild discards it.
    return finishPlot(window, mode, fits, replacing ? ReplacedWithTool : NewPlot);
}

bool PlotCreation::newFunctionPlot(int plotId)
{
    QPointer<PlotWindow> front = m_app.plotWindowById(plotId);
    // An edited plot offers its own function in the dialog, a new one the function stored with the
    // default settings.
    PlotSettings settings = front ? front->settings() : m_app.plotSettings;
    FunctionPlotSettings function = functionOf(settings.generalOptions);
    if (!front) {
        // A new function starts in the angle mode the calculator is in now; an edited one keeps
        // the mode stored with it.
        const Calculator *calculator = formulaCalculator();
        function.degrees = calculator && calculator->degrees ? 1 : 0;
    }
    int choice = FunctionPlotDialog::NewPlotChoice;
    {
        // The block ends the dialog's life before the data is generated.
        FunctionPlotDialog dialog(&function, &choice, front != nullptr, m_app.mainWindowWidget());
        if (SmallDialogRunner::run(dialog) != QDialog::Accepted)
            return true;
    }
    setFunctionOf(settings.generalOptions, function);
    // The user may choose a new plot in the dialog even when editing, and the front plot is then
    // left as it is.
    const bool replot = front && choice != FunctionPlotDialog::NewPlotChoice;

    // The data comes first: a formula that fails changes no plot and
    // leaves no window behind.
    int dataId = -1;
    if (generateFunctionData(function, dataId)) {
        // A failed generation can still have made a window, and dataId then names it; closing it
        // here is the caller's part.
        closeGeneratedWindow(m_app, dataId);
        return true;
    }
    const int currentId = m_app.currentPlotWindowId();
    QPointer<PlotWindow> window;
    int mode = NewPlotMode;
    if (replot) {
        if (currentId != -1 && currentId != plotId)
            supersedeCurrentPlot(currentId);
        settings.plotType = PlotType::Function;
        // Limits fitted to the old function or range would not suit the new one. The whole
        // settings, function included, then go into the plot at once.
        settings.resetLimitsToAuto();
        front->plot()->settings = settings;
        window = front;
        mode = NewTypeMode;
    } else {
        if (currentId != -1)
            supersedeCurrentPlot(currentId);
        window = m_app.createPlotWindow(settings, m_app.generalFits, PlotType::Function, NewWindowFlag::ReportLimit);
        // No plot will own the generated window, so it has to be closed here.
        if (!window) {
            closeGeneratedWindow(m_app, dataId);
            return true;
        }
        // A later edit of this plot reads its function back from these settings.
        setFunctionOf(window->plot()->settings.generalOptions, function);
    }

    Plot *plot = window->plot();
    plot->setOwnDataReleased(true);
    plot->removeAllErrorBars();
    // The data the plot drew before goes; the new window takes its place.
    plot->releaseOwnDataWindows();
    // Looked up and added after the old own windows were released: added earlier, the new window
    // would be released with them.
    DataWindow *data = m_app.dataWindowById(dataId);
    PlotDataSelection &selection = plot->dataSelection;
    selection.clearAll();
    selection.appendEntry(dataId);
    // clearAll has emptied the selection, so the entry just appended is number 0. Its columns go
    // in as X, then Y, before the ranges are captured.
    selection.entries[0].appendColumn(0);
    selection.entries[0].appendColumn(1);
    selection.entries[0].groupWord = 0;
    selection.captureSourceRanges();
    plot->addOwnDataWindow(data);

    // A new plot that fails to rebuild takes its data window with it, because the plot owns that
    // window by now.
    return finishPlot(window, mode, false, replot ? Replaced : NewPlot);
}

bool PlotCreation::generateFunctionData(const FunctionPlotSettings &function, int &windowId)
{
    constexpr int FirstRows = 100;
    windowId = -1;
    // The plot's own data stays hidden: a grid made now would take in every
    // row appended below.
    DataWindow *w = m_app.createDataWindow(2, FirstRows, NewWindowFlag::ReportLimit | NewWindowFlag::WidgetsWhenShown);
    if (!w)
        return true;
    w->setPlotDataCopy(true);
    // Set before anything can fail, so the caller can close the window after an error in a later
    // step.
    windowId = w->windowId();
    const QPointer<DataWindow> guard = w;
    Worksheet &sheet = *w->worksheet();
    // The window's history is dropped at the end: nothing is recorded on
    // the way (a million-point run would keep every cell twice). The guard
    // outlives a window the formulas closed.
    std::optional<DataWindowRecordingOff> recordingOff(std::in_place, w);
    // The steps below are chained by this flag: after the first failure the rest are skipped, and
    // control still reaches the clean-up at the end.
    bool failed = false;
    for (int c = 0; c < 2 && !failed; ++c)
        failed = w->changeColumnType(c, AbstractDataColumn::DoubleType, false);
    const int points = function.points;
    // For 1000 points 900 rows are added to the first 100. For 50 points nothing is added, and the
    // rows beyond the range stay empty.
    if (!failed && sheet.rowCount() < points)
        failed = w->appendRows(points - sheet.rowCount()) != 0;
    if (!failed) {
        const double a = function.xMin;
        // Both ends are included, so 11 points from 0 to 10 have 10 gaps and a step of 1. A single
        // point gets step 0, which avoids a division by zero, and lies at the minimum.
        const double step = points > 1 ? (function.xMax - a) / (points - 1) : 0.0;
        const int rows = std::min(points, sheet.rowCount());
        // A block of rows at a time: cell by cell, a million points would
        // mark the sheet modified a million times.
        constexpr int Block = 4096;
        std::vector<double> x(size_t(std::min(rows, Block)));
        // With 10000 points the blocks start at 0, 4096 and 8192, the last holding 1808 rows.
        for (int first = 0; first < rows; first += Block) {
            const int count = std::min(Block, rows - first);
            // X is worked out from the row number, not by adding the step again and again, so
            // rounding errors do not pile up over a long range.
            for (int i = 0; i < count; ++i)
                x[size_t(i)] = a + step * (first + i);
            sheet.setCellValues(0, first, count, x.data());
        }
        // One announcement covers the whole X column, after the last block is in.
        if (rows > 0)
            sheet.announceDataChange(0, 0, rows - 1, 0);
    }
    if (!failed) {
        bool expansionFailed = false;
        // The formula becomes an assignment to the Y column: " 2*3 " turns into "c1 = 2*3". It
        // runs after X is filled, since it may depend on it.
        const QVector<QString> statements =
            functionFormulaStatements(QStringLiteral("c1 = ") + function.formula.trimmed(), &expansionFailed);
        if (expansionFailed) {
            failed = true;
        } else if (statements.isEmpty()) {
            showErrorMessage(EmptyFormulaMessage);
            failed = true;
        } else {
            Calculator *calculator = formulaCalculator();
            // The calculator is shared, so its angle mode is saved here, switched to the
            // function's and put back after the loop, whether or not a statement failed.
            const bool degrees = calculator && calculator->degrees;
            if (calculator)
                calculator->setDegreeMode(function.degrees != 0);
            // The statements run from the last to the first.
            for (int i = statements.size() - 1; i >= 0 && !failed && guard; --i)
                failed = runFormulaStatement(w, statements.at(i),
                                             FormulaRunFlag::ReportErrors | FormulaRunFlag::ShowErrorPosition);
            if (calculator)
                calculator->setDegreeMode(degrees);
        }
    }
    // A statement closed the window: neither w nor sheet may be touched any more.
    if (!guard)
        return true;
    // Recording comes back on before the refresh, and the undo stack is cleared last, so whatever
    // the refresh records goes too. A failed run passes through here as well, which leaves its
    // window usable until the caller closes it.
    recordingOff.reset();
    w->callAutoRefresh();
    sheet.clearUndoStack();
    return failed;
}
