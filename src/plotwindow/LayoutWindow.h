#pragma once

#include "plot/PlotArrangment.h"
#include "plotwindow/PlotWindow.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The one layout window: a page as large as the printer page on which
// layout items show other plot windows. Closing it only hides it; New
// Layout empties it again.
class LayoutWindow : public PlotWindow
{
    Q_OBJECT
public:
    explicit LayoutWindow(QWidget *parent = nullptr);
    ~LayoutWindow() override;

    // False keeps the layout: the user cancelled, or a save asked for failed.
    // Asks, discards or saves by the window's close option.
    bool confirmDiscardChanges();
    // Back to an empty, unnamed, unmodified layout with the default
    // background and an empty undo history.
    void resetLayout();

    // Hides the window: the close box never destroys the layout.
    bool okToClose() override;
    // Asks for a new name when newName is empty.
    void doRename(QString newName = QString()) override;

    // The grid Arrange Layout places the layout items in.
    const PlotArrangment &arrangement() const { return m_arrangement; }
    void setArrangement(const PlotArrangment &arrangement) { m_arrangement = arrangement; }
    bool maintainAspectRatio() const { return m_arrangement.keepProportions; }
    void setMaintainAspectRatio(bool on) { m_arrangement.keepProportions = on; }

    // The layout document is written with the plot windows its items show.
    bool savePlotsWithLayout = false;

    // Where the frame goes: with no remembered position (x or y below 0)
    // the area's top-left plus the first-window margins; a remembered one
    // that is on screen as it is; else moved inside areaAt (the area at the
    // remembered position), never left of its left edge.
    static QPoint framePosition(const QPoint &remembered, const QSize &frame, const QRect &area,
                                const QRect &areaAt, bool onScreen);

public slots:
    void adjustWindowPosition(bool restart = false) override;
    // Moving the window does not change its remembered position.
    void receiveWindowPositionMove() override;
    bool doClose(bool modifier = false) override;
    // The page rectangles become the printer page in whole points; the
    // window is fitted to it.
    void paperSizeChanged();
    // The Layout menu commands (PlotWindowCommands.cpp). The place counts
    // the plot windows from the newest (0); -1 adds an empty position. A
    // selected layout item is made to show the window, else a new item
    // shows it.
    void addPlotToLayout(int place = -1);
    void arrangePlots();
    void editLayoutBackground();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PlotArrangment m_arrangement;
};
