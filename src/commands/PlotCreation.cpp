#include "commands/PlotCreation.h"

#include "app/ZPApplication.h"
#include "core/AppServices.h"
#include "commands/PlotSelectionPrompt.h"
#include "data/AbstractDataColumn.h"
#include "data/DataTable.h"
#include "data/DataTableView.h"
#include "datawindow/DataWindow.h"
#include "plot/Plot.h"
#include "plot/PlotDataSelection.h"
#include "plot/PlotTypes.h"
#include "plotwindow/PlotSourceCopies.h"
#include "plotwindow/PlotWindow.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// The new window's layout and generated items come from the type.
constexpr int NewPlotMode = 1;
// The plot keeps its items and only renews its titles.
constexpr int RetitleMode = 3;
// As a new plot, keeping the page and window size.
constexpr int NewTypeMode = 4;

bool hasLiveOwnData(const Plot &plot)
{
    return std::any_of(plot.privateDataWindows.cbegin(), plot.privateDataWindows.cend(),
                       [](const QPointer<DataWindow> &w) { return !w.isNull(); });
}

// A cell edit still open in the grid is taken into the data before the
// data is plotted.
void finishCellEditing(DataWindow *w)
{
    DataTable *table = w ? w->dataTable() : nullptr;
    if (!table)
        return;
    w->finishHeaderEdit();
    for (int id = 0; id < 4; ++id) {
        DataTableView *view = table->view(id);
        if (!view || !view->isEditing())
            continue;
        if (QWidget *editor = view->indexWidget(view->currentIndex()))
            QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        view->abandonEdit();
    }
}

void removeAllErrorBars(Plot &plot)
{
    for (EBar &e : plot.settings.errorBars) {
        e.firstOn = false;
        e.secondOn = false;
    }
}

} // namespace

bool PlotCreation::isPlotTypeBuilt(int plotType)
{
    using namespace PlotType;
    switch (plotType) {
    case Line: case Scatter: case DoubleY: case XYProbability: case DoubleX: case DoubleXY: case Step:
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
    return recalculator ? recalculator(plot, mode, flags, 0) : 0;
}

void PlotCreation::supersedeCurrentPlot(int currentId)
{
    if (PlotWindow *current = m_app.plotWindowById(currentId))
        copyPlotSourceWindows(current, m_app.autoHideOldPlots);
}

void PlotCreation::makeCurrentPlot(PlotWindow *window)
{
    for (int i = 0; i < m_app.plotWindowCount(); ++i) {
        if (PlotWindow *w = m_app.plotWindowFromTop(i))
            w->setCurrentPlot(w == window);
    }
}

void PlotCreation::discardNewPlot(PlotWindow *window)
{
    if (!window)
        return;
    window->plot()->releaseOwnDataWindows();
    window->closeWindow(WinSaveOption::CloseWithoutSaving);
    m_app.raiseDocumentWindow(m_app.frontDocumentWindow());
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
    useOwnData = useOwnData && front && hasLiveOwnData(*front->plot());

    QVector<int> offered;
    if (!isTemplate && useOwnData) {
        for (const QPointer<DataWindow> &copy : front->plot()->privateDataWindows) {
            if (copy)
                offered.append(copy->windowId());
        }
        mayReuse = false;
        fromFrontPlot = true;
    } else if (auto *w =
                   qobject_cast<DataWindow *>(m_app.frontWindow(WindowKind::Data, WindowFilter::SkipFloatingTools))) {
        finishCellEditing(w);
        for (int id = w->windowId(); id != -1; id = m_app.previousDataWindowId(id, true))
            offered.append(id);
    }

    if (front) {
        settings = front->settings();
        if (!isTemplate)
            selection = front->plot()->dataSelection;
    } else {
        mayReuse = true;
        fromFrontPlot = false;
    }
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
    if (!PlotSelectionPrompt::run(request, selection, replaceChoice) || selection.checkTextColumns(plotType))
        return true;

    const int currentId = m_app.currentPlotWindowId();
    selection.captureSourceRanges();

    QPointer<PlotWindow> window;
    int mode = NewPlotMode;
    bool fits = false;
    const bool replacing = front && replaceChoice == 1;
    if (replacing) {
        if (currentId != -1 && currentId != frontPlotId)
            supersedeCurrentPlot(currentId);
        Plot *plot = front->plot();
        mode = RetitleMode;
        if (plotType != front->plotType()) {
            plot->settings.resetLimitsToAuto();
            mode = NewTypeMode;
        }
        plot->ownDataReleased = true;
        removeAllErrorBars(*plot);
        plot->dataSelection = selection;
        plot->settings.plotType = plotType;
        window = front;
    } else if (isTemplate) {
        if (currentId != -1)
            supersedeCurrentPlot(currentId);
        if (front)
            window = m_app.createPlotWindowCopy(front, NewWindowFlag::ReportLimit);
        if (window) {
            window->plot()->dataSelection = selection;
            copyTemplateFits(*front->plot(), *window->plot());
            window->plot()->ownDataReleased = true;
            mode = RetitleMode;
            fits = true;
        }
    } else {
        if (currentId != -1)
            supersedeCurrentPlot(currentId);
        window = m_app.createPlotWindow(m_app.plotSettings, m_app.generalFits, plotType, NewWindowFlag::ReportLimit);
        if (window) {
            Plot *plot = window->plot();
            plot->dataSelection = selection;
            plot->settings.resetLimitsToAuto();
            plot->ownDataReleased = true;
            removeAllErrorBars(*plot);
        }
    }
    // No window could be made (the window limit was reported): nothing
    // changed.
    if (!window)
        return true;

    const bool failed = recalculate(*window->plot(), mode, fits) != 0;
    if (!window)
        return true;
    if (failed) {
        // A replaced plot keeps its new selection; a new one goes again.
        if (replacing)
            return false;
        discardNewPlot(window);
        return true;
    }
    makeCurrentPlot(window);
    window->showTheWindow();
    m_app.raiseDocumentWindow(window);
    if (replacing)
        emit window->plot()->changeCurrentTool(0);
    window->updateGalleryShortcut();
    window->adjustMenuState();
    if (!replacing)
        m_app.updateLayoutForPlot(-1);
    return false;
}

bool PlotCreation::newFunctionPlot(int)
{
    // Function plots need the formula language.
    showNotImplementedMessage();
    return true;
}

bool PlotCreation::copyTemplateFits(const Plot &templatePlot, const Plot &newPlot)
{
    const QVector<PlotVariableSlot> from = templatePlot.dataSelection.plottedVariables(templatePlot.plotType());
    const QVector<PlotVariableSlot> to = newPlot.dataSelection.plottedVariables(newPlot.plotType());
    auto columnAt = [](const PlotDataSelection &s, const PlotVariableSlot &v, bool clamp, bool &missing) {
        missing = false;
        const Worksheet *w = s.sheetOf(v.entry);
        if (!w) {
            missing = true;
            return DataColumnPtr();
        }
        int c = s.entries[v.entry].columns[size_t(v.slot)];
        if (c < 0 || c >= w->columnCount()) {
            if (!clamp)
                return DataColumnPtr();
            c = std::clamp(c, 0, std::max(0, w->columnCount() - 1));
        }
        return w->column(c);
    };
    for (int i = 0; i < from.size(); ++i) {
        bool missing = false;
        const DataColumnPtr source = columnAt(templatePlot.dataSelection, from.at(i), true, missing);
        if (missing)
            return true;
        if (!source || source->curveFits.isEmpty() || i >= to.size())
            continue;
        const DataColumnPtr target = columnAt(newPlot.dataSelection, to.at(i), false, missing);
        if (missing)
            return true;
        if (target)
            target->curveFits = source->curveFits;
    }
    return false;
}
