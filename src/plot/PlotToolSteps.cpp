// The size bar of the mouse handling and the seam the zoom tool's steps are
// installed through. The size bar tells the step hook what it was asked and
// fills the read-out the window gave the plot.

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

} // namespace

void Plot::setToolStepHook(ToolStepHook hook)
{
    stepHook() = std::move(hook);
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
