// The slots through which the plot window's tool palette talks to the plot:
// the chosen tool with its double-click actions, the cursor, unzooming.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "plot/PlotTools.h"

#include <QApplication>
#include <QCursor>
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
        // Zoom follows the mouse for its cursor; only the select tool stops
        // that, the drawing tools track as they need.
        if (value == PlotTool::Zoom)
            setMouseTracking(true);
        else if (value == PlotTool::Select && hasMouseTracking())
            setMouseTracking(false);
        endShapeInProgress();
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
