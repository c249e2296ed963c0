#include "commands/CommandTargets.h"

#include "app/ZPApplication.h"
#include "datawindow/DataWindow.h"
#include "plotwindow/LayoutWindow.h"
#include "plotwindow/PlotWindow.h"

namespace CommandTargets {

WindowBase *frontWindow(const ZPApplication &app)
{
    return app.findWindow(0, WindowKind::AnyKind, WindowFilter::VisibleOnly | WindowFilter::SkipFloatingTools);
}

WindowBase *frontWindowOfKind(const ZPApplication &app, int kind)
{
    WindowBase *w = frontWindow(app);
    return w && w->kind == kind ? w : nullptr;
}

DataWindow *frontDataWindow(const ZPApplication &app)
{
    return qobject_cast<DataWindow *>(app.frontWindow(WindowKind::Data, WindowFilter::VisibleOnly));
}

PlotWindow *frontPlotWindow(const ZPApplication &app)
{
    return qobject_cast<PlotWindow *>(app.frontWindow(WindowKind::Plot, WindowFilter::VisibleOnly));
}

PlotWindow *frontPlotWindowInFront(const ZPApplication &app)
{
    return qobject_cast<PlotWindow *>(frontWindowOfKind(app, WindowKind::Plot));
}

PlotWindow *plotOrLayout(const ZPApplication &app)
{
    if (frontWindowOfKind(app, WindowKind::Layout))
        return app.layoutWindow();
    return frontPlotWindow(app);
}

PlotWindow *plotOrLayoutInFront(const ZPApplication &app)
{
    const WindowBase *front = frontWindow(app);
    if (!front || (front->kind != WindowKind::Plot && front->kind != WindowKind::Layout))
        return nullptr;
    return plotOrLayout(app);
}

} // namespace CommandTargets
