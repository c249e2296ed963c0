// The menus and the main tool bar while a plot or layout window is in front:
// which entries apply to its plot and selection, and which options the plot
// has on.

#include "plotwindow/PlotWindow.h"

#include "core/AppServices.h"
#include "core/AppShell.h"
#include "core/PlotTypeCodes.h"
#include "plotwindow/PlotFitMenu.h"
#include "plotwindow/PlotMenuActions.h"

#include <QAction>
#include <QUndoStack>
#include <QVarLengthArray>

namespace {

// The menus' check of the data selection: rows are brought inside their
// windows and columns checked as ever, but the entry of a window that is
// gone stays, without a beep. A plot left alone by a Shift-close keeps
// naming its source by coming to the front, and its next rebuild says
// what became of it.
void validateLiveEntries(PlotDataSelection &selection)
{
    PlotDataSelection live;
    QVarLengthArray<int, PlotDataSelection::MaxEntries> places;
    for (int i = 0; i < selection.count(); ++i) {
        if (selection.sheetOf(i)) {
            live.entries.append(selection.entries[i]);
            places.append(i);
        }
    }
    if (live.validate(false)) {
        selection.reset();
        return;
    }
    for (int k = 0; k < places.size(); ++k)
        selection.entries[places[k]] = live.entries[k];
}

// When an entry of the table below is enabled.
enum class When { Always, Never, WithOne, WithTwo, Modified };

struct MenuTarget
{
    int id;
    bool toolButton;   // a main tool-bar button, else an action
    When when;
};

// What plot and layout windows set alike, the Undo and Redo buttons and the
// plot tools' entry text aside.
const MenuTarget kSharedTargets[] = {
    {ToolButton::Save, true, When::Modified},
    {ToolButton::Cut, true, When::WithOne},
    {ToolButton::Copy, true, When::Always},
    {ToolButton::Paste, true, When::Always},
    {ToolButton::Clear, true, When::WithOne},
    {ToolButton::Group, true, When::WithTwo},
    {ToolButton::Ungroup, true, When::WithOne},
    {ToolButton::ToFront, true, When::WithOne},
    {ToolButton::ToBack, true, When::WithOne},
    {PlotMenuAction::Cut, false, When::WithOne},
    {PlotMenuAction::Clear, false, When::WithOne},
    {PlotMenuAction::Duplicate, false, When::WithOne},
    {PlotMenuAction::ClearData, false, When::Never},
    {PlotMenuAction::AlignLeft, false, When::WithTwo},
    {PlotMenuAction::AlignTop, false, When::WithTwo},
    {PlotMenuAction::AlignHCenter, false, When::WithTwo},
    {PlotMenuAction::AlignVCenter, false, When::WithTwo},
    {PlotMenuAction::AlignBottom, false, When::WithTwo},
    {PlotMenuAction::AlignRight, false, When::WithTwo},
    {PlotMenuAction::ShiftUp, false, When::WithOne},
    {PlotMenuAction::ShiftToFront, false, When::WithOne},
    {PlotMenuAction::ShiftDown, false, When::WithOne},
    {PlotMenuAction::ShiftToBack, false, When::WithOne},
    {PlotMenuAction::Group, false, When::WithTwo},
    {PlotMenuAction::UnGroup, false, When::WithOne},
    {PlotMenuAction::EditObject, false, When::WithOne},
};

void setActionChecked(int id, bool on)
{
    if (QAction *a = appAction(id))
        a->setChecked(on);
}

void setActionState(int id, bool enabled, bool checked)
{
    if (QAction *a = appAction(id)) {
        a->setEnabled(enabled);
        a->setChecked(checked);
    }
}

} // namespace

bool PlotWindow::isFrontWindow() const
{
    const AppShell *app = appShell();
    return app
        && app->findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools) == this;
}

void PlotWindow::adjustMenuState()
{
    AppShell *app = appShell();
    // The menus are the front window's: a window behind it whose plot
    // reports a change leaves them alone.
    if (!app || !isFrontWindow())
        return;
    // Rows are brought inside their windows and columns checked; a window
    // that is gone is left for the next rebuild to report, so a plot left
    // alone by a Shift-close keeps its source by coming to the front.
    validateLiveEntries(m_plot->dataSelection);

    const int selected = m_plot->countSelectedItems(PlotItemList::kRoot, 2);
    for (const MenuTarget &t : kSharedTargets) {
        bool on = false;
        switch (t.when) {
        case When::Always: on = true; break;
        case When::Never: on = false; break;
        case When::WithOne: on = selected >= 1; break;
        case When::WithTwo: on = selected >= 2; break;
        case When::Modified: on = modified; break;
        }
        if (t.toolButton)
            app->setToolButtonEnabled(t.id, on);
        else
            setAppActionEnabled(t.id, on);
    }
    // The history is out of reach while edits are not recorded.
    app->setToolButtonEnabled(ToolButton::Undo, !undoRecordingOff && m_undoStack->canUndo());
    app->setToolButtonEnabled(ToolButton::Redo, !undoRecordingOff && m_undoStack->canRedo());
    if (QAction *a = appAction(PlotMenuAction::TogglePlotTools))
        a->setText(appMenuText(toolsVisible ? PlotMenuAction::HidePlotToolsText : PlotMenuAction::ShowPlotToolsText));

    if (layoutMode)
        adjustLayoutMenuState();
    else
        adjustPlotMenuState();
}

void PlotWindow::adjustLayoutMenuState()
{
    // A layout shows plots but has no data of its own to read or zoom.
    emit m_plot->setPlotToolEnableState(PlotMenuTool::Identify, false);
    emit m_plot->setPlotToolEnableState(PlotMenuTool::Zoom, false);
    emit m_plot->setPlotToolEnableState(PlotMenuTool::DataSelection, false);
}

void PlotWindow::adjustPlotMenuState()
{
    AppShell *app = appShell();
    if (!app)
        return;
    const Plot &plot = *m_plot;
    const PlotSettings &s = plot.settings;
    const int type = s.plotType;

    setAppActionEnabled(PlotMenuAction::CopyOleObject, !plot.hasSelectedItems(1));
    setAppActionEnabled(PlotMenuAction::OleOptions, app->isOleWindow(plotWindowId));
    setAppActionEnabled(PlotMenuAction::GalleryTemplate, app->frontWindow(WindowKind::Data, WindowFilter::AllWindows)
                                                             && type != PlotType::Text && type != PlotType::Function);
    setActionState(PlotMenuAction::ErrorBars, plot.errorBarsApply(), plot.hasErrorBars());
    setActionState(PlotMenuAction::AddValues, plot.addValuesApplies(), s.showValues);
    setActionState(PlotMenuAction::OverlayMarkers, plot.overlayMarkersApplies(), s.boxShowsPoints);
    setAppActionEnabled(PlotMenuAction::ExtractData, plot.hasOwnDataWindows());
    setAppActionEnabled(PlotMenuAction::UpdatePlot, plot.identifyToolApplies());
    setActionChecked(PlotMenuAction::DisplayLegend, !s.hideLegend);
    setActionChecked(PlotMenuAction::DisplayTitle, !s.hideTitle);
    setActionChecked(PlotMenuAction::DisplayEquation, s.showFitEquations);

    emit m_plot->setPlotToolEnableState(PlotMenuTool::Identify, plot.identifyToolApplies());
    emit m_plot->setPlotToolEnableState(PlotMenuTool::Zoom, plot.zoomToolApplies());
    emit m_plot->setPlotToolEnableState(PlotMenuTool::DataSelection, plot.pointPolygonToolApplies());

    enableCurveFitMenu();
    const PlotFitMenu::Kinds used = PlotFitMenu::kindsInUse(plot.dataSelection, type);
    bool exportable = false;
    for (int kind = 0; kind < PlotFitMenu::KindCount; ++kind) {
        const bool inUse = used.test(size_t(kind));
        setFitMenuCheck(kind, inUse);
        exportable = exportable || (inUse && PlotFitMenu::countsForExportAll(kind));
    }
    setAppActionEnabled(PlotMenuAction::ExportAllFits, exportable);
}

void PlotWindow::enableCurveFitMenu()
{
    const PlotFitMenu::Fitting fitting = PlotFitMenu::fittingFor(plotType(), !m_plot->dataSelection.isEmpty());
    for (int i = 0; i < PlotFitMenu::standardKindCount(); ++i) {
        const PlotFitMenu::StandardKind &e = PlotFitMenu::standardKinds()[i];
        setAppActionEnabled(e.action, PlotFitMenu::isEnabled(e, fitting));
    }
    // The submenu stays open to the library commands whatever the plot.
    setAppActionEnabled(PlotMenuAction::GeneralFitMenu, true);
    if (AppShell *app = appShell())
        app->setGeneralFitsEnabled(fitting == PlotFitMenu::Fitting::Full);
}

void PlotWindow::setFitMenuCheck(int kind, bool inUse)
{
    if (kind >= PlotFitMenu::FirstGeneralKind && kind < PlotFitMenu::KindCount) {
        const int entry = m_plot->generalFits.slotValue(kind - PlotFitMenu::FirstGeneralKind);
        AppShell *app = appShell();
        if (app && entry >= 0)
            app->setGeneralFitChecked(entry, inUse);
        return;
    }
    if (const PlotFitMenu::StandardKind *e = PlotFitMenu::standardKind(kind))
        setActionChecked(e->action, inUse);
}
