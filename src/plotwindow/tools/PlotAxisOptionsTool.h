#pragma once

#include "plot/ALink.h"
#include "plot/Axis.h"
#include "plotwindow/pickers/PaletteToolButton.h"

#include <QIcon>
#include <QPointer>

class ATics;
class Plot;
class QAction;
class QMenu;

// The palette's menu of the selected axis: scale, direction, automatic
// limits, ticks and grid, the label format and, for a second axis that
// follows its primary axis, the kind of link. The choices go straight into
// the plot's axis records, become the defaults of new plots and rebuild the
// plot; they are not undoable.
class PlotAxisOptionsTool : public PaletteToolButton
{
    Q_OBJECT
public:
    PlotAxisOptionsTool(Plot *plot, QWidget *parent = nullptr);
    ~PlotAxisOptionsTool() override;

    int axis() const { return m_axisId; }
    // 0 X, 1 Y, 2 Y2, 3 X2.
    void setAxis(int axisId);

    // What the last opened menu found (read when the menu opens).
    bool linkApplies() const { return m_linkApplies; }
    bool showsDates() const { return m_dates; }
    bool showsTimes() const { return m_times; }

    // Whether the second axis of that id follows its primary axis through a
    // link on a plot of the type (false for the primary axes).
    static bool axisIsLinked(int axisId, int plotType);

public slots:
    void doAutoScale(bool value);
    void doReverseAxis(bool value);
    void doScaleMenu(QAction *action);
    void doMajorTicMenu(QAction *action);
    void doMinorTicMenu(QAction *action);
    void doTicMenu(QAction *action, ATics &tics);
    void doNumFormatMenu(QAction *action);
    void doDateFormatMenu(QAction *action);
    void doTimeFormatMenu(QAction *action);
    void doLinkMenu(QAction *action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void readAxis();
    void buildMenu(QMenu &menu);
    QMenu *addTicMenu(QMenu &menu, int text, const ATics &tics, void (PlotAxisOptionsTool::*slot)(QAction *));
    void addFormatMenu(QMenu &menu);
    // The plot's axis of the tool's id, or null without a plot.
    Axis *plotAxis() const;
    ALink *plotLink() const;
    void rememberAndRebuild(bool recalcFits = false);

    QPointer<Plot> m_plot;
    int m_axisId = 0;
    Axis m_axis;
    ALink m_link;
    bool m_linkApplies = false;
    bool m_dates = false;
    bool m_times = false;
    QIcon m_icon;
};
