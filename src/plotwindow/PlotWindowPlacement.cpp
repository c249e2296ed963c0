#include "plotwindow/PlotWindowPlacement.h"

QPoint PlotWindowPlacement::firstPosition(const QRect &area)
{
    return area.topLeft() + Margins;
}

QPoint PlotWindowPlacement::nextPosition(const QPoint &last, const QSize &frame, const QRect &area)
{
    int x = last.x();
    int y = last.y();
    if (y + frame.height() > area.bottom() || y < area.top())
        y = area.top() + Margins.y();
    // A window pushed against the left edge comes back at the right one,
    // one that runs off the right edge at the left one.
    if (x <= area.left())
        x = area.right() - EdgeStep - frame.width();
    else if (x + frame.width() > area.right() - EdgeStep)
        x = area.left() + EdgeStep;
    if (x < area.left())
        x = area.left();
    return QPoint(x, y);
}
