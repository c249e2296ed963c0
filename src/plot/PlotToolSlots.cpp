// The slots through which the plot window's tool palette talks to the plot:
// the chosen tool with its double-click actions, the cursor, unzooming, the
// drawing attributes, the plot's colours and axis switches, rulers and grid.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "plot/PlotTools.h"
#include "plot/PlotTypes.h"

#include <QApplication>
#include <QCursor>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

void startSingleShot(Plot &plot, int msec)
{
    // Bound to the plot: a plot closed meanwhile is not called.
    QTimer::singleShot(msec, &plot, &Plot::receiveDblClickTimeout);
}

Plot::ToolClickTimer s_toolClickTimer = startSingleShot;

} // namespace

void Plot::setToolClickTimer(ToolClickTimer timer)
{
    s_toolClickTimer = timer ? timer : startSingleShot;
}

void Plot::receiveCurrentToolChanged(int value)
{
    // The palette has no double-click of its own: a tool chosen again
    // within the interval of the first choice is one.
    bool doubleClick = false;
    if (!toolClickPending) {
        toolClickPending = true;
        s_toolClickTimer(*this, QApplication::doubleClickInterval());
    } else {
        doubleClick = value == currentTool;
    }
    previousTool = currentTool;
    currentTool = value;
    if (currentTool != previousTool) {
        // The shape ends before the tracking is set for the new tool, and
        // the tool chosen stays current.
        {
            const QScopedValueRollback<bool> switching(m_switchingTool, true);
            endShapeInProgress();
        }
        // Zoom follows the mouse for its cursor; only the select tool stops
        // that, the drawing tools track as they need.
        if (value == PlotTool::Zoom)
            setMouseTracking(true);
        else if (value == PlotTool::Select && hasMouseTracking())
            setMouseTracking(false);
    }
    if (!doubleClick) {
        doSetCurrentCursor();
        return;
    }
    switch (value) {
    case PlotTool::Select:
        receiveArrowToolDblClick();
        break;
    case PlotTool::Zoom:
        receiveZoomDblClick();
        break;
    case PlotTool::DataSelection:
        receiveDataSelectionDblClick();
        break;
    default:
        break;
    }
}

void Plot::endShapeInProgress()
{
    switch (mouseState) {
    case PlotMouseState::PolygonInProgress:
        commitPolygonInProgress();
        break;
    case PlotMouseState::BezierInProgress:
        commitBezierInProgress();
        break;
    case PlotMouseState::PointPolygonInProgress:
        cancelShapeInProgress();
        break;
    default:
        break;
    }
}

void Plot::doSetCurrentCursor()
{
    doSetCurrentCursor(currentTool);
}

void Plot::doSetCurrentCursor(int value)
{
    const int id = PlotTool::cursorId(value, isAltKeyHeld());
    if (id == currentCursor)
        return;
    setCursor(appCursor(id));
    currentCursor = id;
}

void Plot::receiveArrowToolDblClick()
{
    selectAll();
}

void Plot::receiveDataSelectionDblClick()
{
    clearDataSelection();
}

void Plot::receiveZoomDblClick()
{
    AxisOptions &axes = settings.axes;
    if (settings.zoomed) {
        // The flag stays: the saved limits are the ones to go back to.
        axes.setLimits(settings.preZoomLimits);
    } else {
        for (Axis *axis : {&axes.xAxis, &axes.yAxis, &axes.x2Axis, &axes.y2Axis}) {
            axis->limits.restoreWorkingLimits();
            axis->limits.setMinMaxAuto();
        }
    }
    emit rebuildThePlot();
}

void Plot::receiveDblClickTimeout()
{
    toolClickPending = false;
}

// ---------------------------------------------------------------------------
// The drawing attributes, the plot's colours and switches, rulers and grid

void Plot::rememberDefaultsAndRebuild()
{
    rememberSettingsAsDefaults();
    emit rebuildThePlot();
}

void Plot::receiveAlignToolSelection(int value)
{
    alignSelection(value);
}

void Plot::receiveArrowToolSelection(int value)
{
    applyArrowStyle(value);
}

void Plot::receiveAttribForeColor(int value)
{
    applyDrawingAttribute(DrawingAttribute::ForeColor, value);
}

void Plot::receiveAttribBackColor(int value)
{
    applyDrawingAttribute(DrawingAttribute::BackColor, value);
}

void Plot::receiveAttribPenPattern(int value)
{
    applyDrawingAttribute(DrawingAttribute::PenPattern, value);
}

void Plot::receiveAttribFillPattern(int value)
{
    applyDrawingAttribute(DrawingAttribute::FillPattern, value);
}

void Plot::receiveAttribLineStyle(int value)
{
    applyDrawingAttribute(DrawingAttribute::LineStyle, value);
}

void Plot::receiveAttribLineWidth(int value)
{
    applyDrawingAttribute(DrawingAttribute::LineWidth, value);
}

void Plot::receivePlotInteriorColor(int value)
{
    settings.generalOptions.interiorColor = qint16(value);
    rememberDefaultsAndRebuild();
}

void Plot::receivePlotBackgroundColor(int value)
{
    settings.generalOptions.backgroundColor = qint16(value);
    rememberDefaultsAndRebuild();
}

void Plot::receiveShowInteriorChanged(bool value)
{
    // Showing it again waits for a colour from the colour slot.
    if (value)
        return;
    settings.generalOptions.interiorColor = -1;
    rememberDefaultsAndRebuild();
}

void Plot::receiveShowBackgroundChanged(bool value)
{
    if (value)
        return;
    settings.generalOptions.backgroundColor = -1;
    rememberDefaultsAndRebuild();
}

void Plot::receiveShowFrameChanged(bool value)
{
    if (settings.plotType != PlotType::Pie)
        return;
    // The palette's toggle is on while the frame is hidden.
    settings.generalOptions.drawPieFrame = !value;
    rememberDefaultsAndRebuild();
}

void Plot::receiveSwapXYChanged(bool value)
{
    settings.axes.axesSwapped = value;
    rememberDefaultsAndRebuild();
}

void Plot::receiveNoAxisChanged(bool value, int whichAxis)
{
    Axis *axis = settings.axes.axisById(whichAxis);
    if (!axis)
        return;
    if (value)
        axis->setNoAxis();
    else
        axis->clearNoAxis();
    rememberSettingsAsDefaults();
    // The axis items come and go with the bit.
    emit selectionChanged();
    emit rebuildThePlot();
}

void Plot::receiveAxisColorChanged(int whichAxis, int value)
{
    Axis *axis = settings.axes.axisById(whichAxis);
    if (!axis || axis->position.axisColor == value)
        return;
    axis->position.axisColor = qint16(value);
    rememberSettingsAsDefaults();
    emit selectionChanged();
    emit rebuildThePlot();
}

void Plot::receiveGridColorChanged(int whichAxis, int value)
{
    // The minor grid keeps its own colour.
    Axis *axis = settings.axes.axisById(whichAxis);
    if (!axis || axis->position.majorGridColor == value)
        return;
    axis->position.majorGridColor = qint16(value);
    rememberDefaultsAndRebuild();
}

void Plot::toggleShowRulers()
{
    showRulers = !showRulers;
    emit showRulersChanged(showRulers);
}

void Plot::setShowRulers(bool value)
{
    if (showRulers == value)
        return;
    showRulers = value;
    emit showRulersChanged(value);
}

void Plot::setShowGrid(bool value)
{
    showGrid = value;
}

void Plot::showRulerGridDialog()
{
    rulersAndGridsCommand();
}

void Plot::doRemoveCurveFit(int varId)
{
    if (varId == -1 || !variableHasFits(varId))
        return;
    removeVariableFits(varId, true);
    emit rebuildThePlot();
}

void Plot::doVariableSettings(int varId)
{
    variableSettingsCommand(varId);
}
