#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where plot windows go. They do not cascade: a new plot window takes the
// place of the plot window last placed or moved, brought back inside the
// document area; only the first one after start-up (or after a restart)
// sits at the area's top-left margins.
class PlotWindowPlacement
{
public:
    // First-window margins from the area's top-left, and the distance kept
    // from the left and right edges.
    static constexpr QPoint Margins{20, 10};
    static constexpr int EdgeStep = 20;

    // The frame position of the first window in an area.
    static QPoint firstPosition(const QRect &area);
    // The frame position of a window of that size placed after one that
    // sat at last, within the area at last.
    static QPoint nextPosition(const QPoint &last, const QSize &frame, const QRect &area);
};
