// The steps of the drawing tools, the size bar and the variable fits that
// the mouse handling calls and that other parts of the program supply, and
// the seam the zoom tool's steps are installed through. Until they exist each tells the step hook what it was
// asked and keeps the mouse state as the real step would leave it, so that
// the interactions around them run. The size bar besides fills the read-out
// the window gave the plot.

#include "plot/Plot.h"

#include "core/AppServices.h"
#include "plot/PlotInteractionCodes.h"

#include <QAction>

namespace {

constexpr int kPlotViewAction = 187;

Plot::ToolStepHook &stepHook()
{
    static Plot::ToolStepHook hook;
    return hook;
}

void tell(Plot::ToolStep step, int code, const QRectF &where)
{
    if (stepHook())
        stepHook()(step, code, where);
}

void tell(Plot::ToolStep step, int code, const QPointF &at)
{
    tell(step, code, QRectF(at, QSizeF(0, 0)));
}

} // namespace

void Plot::setToolStepHook(ToolStepHook hook)
{
    stepHook() = std::move(hook);
}

void Plot::startNewShape(int shapeCode, const QPointF &widgetPoint)
{
    newShapeItem = -1;
    if (shapeCode == PlotShapeCode::Polygon)
        mouseState = PlotMouseState::PolygonInProgress;
    else if (shapeCode == PlotShapeCode::Bezier)
        mouseState = PlotMouseState::BezierInProgress;
    else
        mouseState = PlotMouseState::DrawShape;
    tell(ToolStep::StartShape, shapeCode, widgetPoint);
}

void Plot::stepNewShape(int shapeCode, const QPointF &widgetPoint, bool final)
{
    tell(ToolStep::StepShape, final ? -shapeCode : shapeCode, widgetPoint);
}

void Plot::finishShape(int shapeCode, const QPointF &widgetPoint)
{
    mouseState = PlotMouseState::Idle;
    tell(ToolStep::FinishShape, shapeCode, widgetPoint);
}

void Plot::trackPolygonOrBezier(const QPointF &widgetPoint)
{
    tell(ToolStep::TrackShape, mouseState, widgetPoint);
}

void Plot::commitShape()
{
    if (mouseState == PlotMouseState::PolygonInProgress)
        commitPolygonInProgress();
    else if (mouseState == PlotMouseState::BezierInProgress)
        commitBezierInProgress();
    tell(ToolStep::CommitShape, mouseState, QRectF());
    mouseState = PlotMouseState::Idle;
}

void Plot::removeLastShapePoint()
{
    tell(ToolStep::RemoveShapePoint, mouseState, QRectF());
}

void Plot::startClickPolygon(const QPointF &widgetPoint)
{
    mouseState = PlotMouseState::PointPolygonInProgress;
    tell(ToolStep::ClickPolygonVertex, 0, widgetPoint);
}

void Plot::moveClickPolygonVertex(const QPointF &widgetPoint)
{
    tell(ToolStep::ClickPolygonVertex, 1, widgetPoint);
}

void Plot::addClickPolygonVertex(const QPointF &widgetPoint)
{
    tell(ToolStep::ClickPolygonVertex, 2, widgetPoint);
}

void Plot::dropClickPolygon()
{
    cancelShapeInProgress();
    tell(ToolStep::CancelShape, mouseState, QRectF());
    mouseState = PlotMouseState::Idle;
}

void Plot::placeNewLabel(const QPointF &pagePoint)
{
    tell(ToolStep::PlaceLabel, 0, pagePoint);
}

void Plot::placeNewTable(const QPointF &pagePoint)
{
    tell(ToolStep::PlaceTable, 0, pagePoint);
}

void Plot::eraseLabel(int item)
{
    tell(ToolStep::EraseLabel, item, QRectF());
}

void Plot::editLabel(int item)
{
    tell(ToolStep::EditLabel, item, QRectF());
}

void Plot::dragArcHandle(int item, const QRectF &pageRect)
{
    tell(ToolStep::DragArcHandle, item, pageRect);
}

static Plot::ZoomSteps &installedZoomSteps()
{
    static Plot::ZoomSteps steps;
    return steps;
}

void Plot::setZoomSteps(const ZoomSteps &steps)
{
    installedZoomSteps() = steps;
}

Plot::ZoomSteps Plot::zoomSteps()
{
    return installedZoomSteps();
}

bool Plot::zoomAtPoint(const QPointF &pagePoint, const PlotDragGeometry::Keys &keys)
{
    const ZoomSteps steps = installedZoomSteps();
    return steps.atPoint ? steps.atPoint(*this, pagePoint, keys) : true;
}

bool Plot::zoomToRect(const QRectF &pageRect, const PlotDragGeometry::Keys &keys)
{
    const ZoomSteps steps = installedZoomSteps();
    return steps.toRect ? steps.toRect(*this, pageRect, keys) : true;
}

void Plot::plotViewCommand()
{
    // The menu bar's command reaches the front window, which is this one.
    if (QAction *a = appAction(kPlotViewAction))
        a->trigger();
}

void Plot::showSizeBar(const QRectF &pageRect)
{
    tell(ToolStep::SizeBar, 1, pageRect);
    if (!sizeReadout)
        return;
    // A page handle drags the whole page; the other drags move or size an
    // axes frame or an item on the page, measured from the page's corner.
    const bool page = mouseState == PlotMouseState::PageHandle;
    const FrameSizes s = settings.frameSizesInUnits(pageRect, !page, sizeReadout->metricUnits());
    const PlotSizes sizes{QSizeF(s.origin.x(), s.origin.y()), s.axisSize, s.frameSize};
    sizeReadout->receiveOffsetAxisFrame(sizes, false);
    sizeReadout->receiveSetVisible(true);
}

void Plot::hideSizeBar()
{
    tell(ToolStep::SizeBar, 0, QRectF());
    if (sizeReadout)
        sizeReadout->receiveSetVisible(false);
}
