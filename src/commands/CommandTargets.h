#pragma once

class DataWindow;
class PlotWindow;
class WindowBase;
class ZPApplication;

// The one rule by which a menu command finds the window it acts on. Each
// lookup answers null when there is no such window, and the command then
// does nothing.
namespace CommandTargets {

// The front-most visible document window, the column format and undo
// history windows passed over.
WindowBase *frontWindow(const ZPApplication &app);
// The front window, only when it is of that kind.
WindowBase *frontWindowOfKind(const ZPApplication &app, int kind);
// The front-most visible data window, whatever lies above it; plots'
// private data copies never count.
DataWindow *frontDataWindow(const ZPApplication &app);
// The front-most visible plot window, whatever lies above it.
PlotWindow *frontPlotWindow(const ZPApplication &app);
// The front window when it is a plot window (the checkable plot options
// act only then).
PlotWindow *frontPlotWindowInFront(const ZPApplication &app);
// The layout window when it is the front window, else the front plot
// window: the object commands serve both.
PlotWindow *plotOrLayout(const ZPApplication &app);
// The same, but only when a plot or the layout is itself in front.
PlotWindow *plotOrLayoutInFront(const ZPApplication &app);

} // namespace CommandTargets
