#pragma once

#include <QRectF>
#include <QString>

#include <functional>

class PObjectHost;
class QPainter;

// A plot window as the layout items see it: the page and axes frame of its
// plot, its name and plot type, and the drawing of its plot's items. The
// windows are found by their id, which no other plot window takes while
// the program runs, through the lookup the application installs.
class LayoutPlotWindow
{
public:
    virtual ~LayoutPlotWindow();

    // The plot's page in points, and its axes frame on that page.
    virtual QRectF layoutPageRect() const = 0;
    virtual QRectF layoutFrameRect() const = 0;
    virtual QString layoutWindowName() const = 0;
    virtual int layoutPlotType() const = 0;
    // The host the plot's items are drawn with: a layout item drawn by that
    // host, or by one that the drawing of the item is already inside, draws
    // the window as a missing one.
    virtual const PObjectHost &layoutItemHost() const = 0;
    // The plot's items from order entry 1 into the target (device pixels
    // that stand for the page), without selection marks, at the output
    // mode. screenShortcuts: the drawing is part of a screen paint, so the
    // plot may take the shortcuts it takes on screen.
    virtual void drawLayoutItems(QPainter &painter, const QRectF &target, double resolution, double textScale,
                                 int outputMode, bool screenShortcuts) = 0;

    // The window with the id, null for none (and for any id without a
    // lookup installed).
    using Lookup = std::function<LayoutPlotWindow *(int id)>;
    static void setLookup(Lookup lookup);
    static LayoutPlotWindow *at(int id);
};
