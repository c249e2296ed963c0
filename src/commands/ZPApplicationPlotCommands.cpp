// The Plot menu with its Object and Align submenus, and the Layout menu:
// each finds its plot, layout or data window and calls one operation.

#include "app/ZPApplication.h"

#include "app/AppPlotDialogs.h"
#include "core/AppRecord.h"
#include "core/AppServices.h"
#include "commands/CommandTargets.h"
#include "datawindow/DataWindow.h"
#include "datawindow/SmallDialogRunner.h"
#include "dialogs/VariableSettingsDialog.h"
#include "plotwindow/LayoutWindow.h"
#include "plot/PlotDialogPrompt.h"
#include "plotwindow/PlotWindow.h"

#include <QAction>

namespace {

// A checkable entry whose command found nothing to act on keeps the mark
// it had, so that it never shows a state no plot has.
void keepCheckMark(const ZPApplication &app, int id, bool checked)
{
    // Qt has already flipped the mark when the command runs, so the opposite of checked is the old
    // state: a click on an unmarked entry arrives as true and is set back to false. setChecked
    // emits toggled but not triggered.
    if (QAction *a = app.action(id))
        a->setChecked(!checked);
}

// Axis Options with no plot in front edits the settings for new plots; the
// style then counts as modified.
void editDefaultAxisOptions(ZPApplication &app)
{
    // A reference to the shared record, so the assignment at the end changes the defaults
    // themselves.
    PlotSettings &defaults = AppRecord<PlotSettings>::get();
    PlotDialogRequest request;
    request.kind = PlotDialogKind::AxisOptions;
    request.plotType = defaults.plotType;
    PlotDialogAnswer answer;
    // The dialog works on a copy; when it is cancelled, the record is left as it was and the style
    // is not marked modified.
    answer.settings = defaults;
    if (!PlotDialogPrompt::run(request, answer))
        return;
    defaults = answer.settings;
    app.setStyleModified(true);
}

// Without a plot in front the dialog edits the settings new plots start
// from, in the application's colours; there is nothing to preview.
void editDefaultVariableSettings(ZPApplication &app)
{
    // Declared before the dialog, which receives its address, so that it outlives the dialog.
    int result = 0;
    // Unlike the axis options above, this dialog is handed the address of the live plotSettings
    // and not a copy.
    VariableSettingsDialog dialog(&app.plotSettings, &result, 0, nullptr, app.mainWindowWidget(), app.colorPalette);
    if (SmallDialogRunner::run(dialog) == QDialog::Accepted)
        app.setStyleModified(true);
}

// The Layout menu acts on the layout window only while it is in front.
LayoutWindow *layoutInFront(const ZPApplication &app)
{
    LayoutWindow *layout = app.layoutWindow();
    // Null both when there is no layout window and when another window is in front, so the Layout
    // commands need only one check.
    return layout && CommandTargets::frontWindow(app) == layout ? layout : nullptr;
}

} // namespace

// Dialogs: on the plot in front, else on the defaults of new plots --------------

void ZPApplication::Plot_AxisOptions()
{
    // This lookup wants the plot window itself in front. With a data window above it the defaults
    // are edited, even though a plot is open.
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doAxisOptions();
    else
        editDefaultAxisOptions(*this);
}

void ZPApplication::Plot_PlotOptions()
{
    // The style is marked modified only when the defaults dialog reports a change by returning
    // true; options of a plot in front do not touch it here.
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doPlotOptions();
    else if (AppPlotDialogs::runDefaultPlotOptions(plotSettings))
        setStyleModified(true);
}

void ZPApplication::Plot_VariableSettings()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doVariableSettings();
    else
        editDefaultVariableSettings(*this);
}

void ZPApplication::Plot_AutoLink(bool checked)
{
    // Auto link is set on the application, so no plot has to be in front.
    setAutoLink(checked);
}

void ZPApplication::Plot_UpdatePlot()
{
    // What is updated depends on the window in front: a plot window updates itself, a data window
    // refreshes the current plot, and other kinds do nothing.
    WindowBase *front = CommandTargets::frontWindow(*this);
    if (!front)
        return;
    if (front->kind == WindowKind::Plot) {
        if (auto *w = qobject_cast<PlotWindow *>(front))
            w->doUpdatePlotNow();
    } else if (front->kind == WindowKind::Data) {
        if (auto *data = qobject_cast<DataWindow *>(front)) {
            // Filled by queryModifierKeys; only the first and last places are read. With neither
            // key held the last argument below is 0, with either or both it is 1.
            bool keys[4] = {false, false, false, false};
            queryModifierKeys(keys);
            // Shift or Alt also takes the data window's selection anew.
            autoRefreshCurrentPlot(data->windowId(), 1, keys[0] || keys[3] ? 1 : 0);
        }
    }
}

// Options of the plot in front ------------------------------------------------------

void ZPApplication::Plot_DisplayLegend(bool checked)
{
    // The number in the else branch must be the id of this same menu entry, or the wrong mark
    // would be put back. The commands below follow the same pattern with their own ids.
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetDisplayLegend(checked);
    else
        keepCheckMark(*this, 85, checked);
}

void ZPApplication::Plot_DisplayTitle(bool checked)
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetDisplayTitle(checked);
    else
        keepCheckMark(*this, 86, checked);
}

void ZPApplication::Plot_DisplayEqn(bool checked)
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetDisplayEqn(checked);
    else
        keepCheckMark(*this, 87, checked);
}

void ZPApplication::Plot_ErrorBar(bool checked)
{
    // The window is not told the new state here, unlike in the neighbouring commands; checked
    // serves only to put the mark back when no plot is in front.
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetErrorBars();
    else
        keepCheckMark(*this, 91, checked);
}

void ZPApplication::Plot_AddValues(bool checked)
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetAddValues(checked);
    else
        keepCheckMark(*this, 92, checked);
}

void ZPApplication::Plot_OverlayMarkers(bool checked)
{
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doSetOverlayMarkers(checked);
    else
        keepCheckMark(*this, 188, checked);
}

void ZPApplication::Plot_ExtractData()
{
    // Not a checkable entry, so with no plot in front there is nothing to put back.
    if (PlotWindow *w = CommandTargets::frontPlotWindowInFront(*this))
        w->doExtractData();
}

// The front plot window, whatever lies above it ---------------------------------------

void ZPApplication::Plot_EditValueLabelFormat()
{
    // Reaches the front plot window even when a data or tool window lies above it, so these
    // commands work where the options above would find no plot.
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doEditValueLabelFormat();
}

void ZPApplication::Plot_EditEqnLabelFormat()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doEditEqnLabelFormat();
}

void ZPApplication::Plot_SavePlotLayout()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doSavePlotLayout();
}

void ZPApplication::Plot_ShowPlotSizeDialog()
{
    if (PlotWindow *w = CommandTargets::frontPlotWindow(*this))
        w->doPlotSizeDialog();
}

// The layout in front, else the front plot window ------------------------------------

void ZPApplication::Plot_TextOptions()
{
    // A layout comes back as a PlotWindow too, so one call serves both kinds of window in all
    // commands of this section.
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doTextOptions();
}

void ZPApplication::Plot_ShowRulerGridDialog()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doRulerGridDialog();
}

void ZPApplication::Plot_ShowHidePlotTools()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doTogglePlotTools();
}

void ZPApplication::Plot_ShowPlotViewDialog()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doPlotViewDialog();
}

void ZPApplication::Plot_AlignLeft()
{
    // The argument picks the alignment: 0 left, 1 right, 2 top, 3 bottom, 4 vertical centre, 5
    // horizontal centre. The six Align commands differ in nothing else.
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(0);
}

void ZPApplication::Plot_AlignRight()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(1);
}

void ZPApplication::Plot_AlignTop()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(2);
}

void ZPApplication::Plot_AlignBottom()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(3);
}

void ZPApplication::Plot_AlignVCenter()
{
    // The vertical centre comes before the horizontal one in the numbering, so 4 and 5 must not be
    // swapped.
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(4);
}

void ZPApplication::Plot_AlignHCenter()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doAlignObjects(5);
}

void ZPApplication::Plot_ShiftLevelUp()
{
    // The four shift commands come in pairs: one level at a time, or all the way to the front or
    // back.
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doShiftLevelUp();
}

void ZPApplication::Plot_ShiftToFront()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doShiftToFront();
}

void ZPApplication::Plot_ShiftLevelDown()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doShiftLevelDown();
}

void ZPApplication::Plot_ShiftToBack()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doShiftToBack();
}

void ZPApplication::Plot_GroupSelection()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doGroupSelection();
}

void ZPApplication::Plot_UnGroupSelection()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doUnGroupSelection();
}

void ZPApplication::Plot_EditSelectedObject()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doEditSelectedObject();
}

void ZPApplication::Plot_EditColorPalette()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doEditColorPalette();
}

void ZPApplication::Plot_EditArrowHeads()
{
    if (PlotWindow *w = CommandTargets::plotOrLayout(*this))
        w->doEditArrowHeads();
}

// Layout menu: the layout window, in front or not -----------------------------------

void ZPApplication::Layout_NewPosition()
{
    // -1 asks for a new position without naming a plot. If the layout is open but not in front,
    // nothing happens.
    if (LayoutWindow *layout = layoutInFront(*this))
        layout->addPlotToLayout(-1);
}

void ZPApplication::Layout_SelectPlot(QAction *entry)
{
    // Stays false when there is no entry, so one test below rejects a missing entry as well as
    // data that is not a number.
    bool ok = false;
    const int number = entry ? entry->data().toInt(&ok) : -1;
    // Negative numbers are refused so that a list entry cannot pass the -1 that Layout_NewPosition
    // uses. Zero is accepted, and an entry holding 3 calls addPlotToLayout(3).
    if (!ok || number < 0)
        return;
    if (LayoutWindow *layout = layoutInFront(*this))
        layout->addPlotToLayout(number);
}

void ZPApplication::Layout_ArrangePlots()
{
    // Uses the same front-window check, so a layout behind another window is not rearranged.
    if (LayoutWindow *layout = layoutInFront(*this))
        layout->arrangePlots();
}

void ZPApplication::Layout_SetBackground()
{
    if (LayoutWindow *layout = layoutInFront(*this))
        layout->editLayoutBackground();
}
