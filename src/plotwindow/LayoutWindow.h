#pragma once

#include "plotwindow/PlotWindow.h"

// The one layout window: a page that shows plot windows by their number.
// Closing it only hides it.
class LayoutWindow : public PlotWindow
{
    Q_OBJECT
public:
    explicit LayoutWindow(QWidget *parent = nullptr);
    ~LayoutWindow() override;

    // False keeps the layout: the user cancelled, or a save asked for failed.
    bool confirmDiscardChanges();
    // Back to an empty, unnamed, unmodified layout.
    void resetLayout();

    bool okToClose() override;
    // Asks for a new name when newName is empty.
    void doRename(QString newName = QString()) override;

    // The Layout menu commands. The layout items they act on are not there
    // yet: each says it is not implemented. (PlotWindowCommands.cpp)
    // A selected item is made to show plot window number (newest 0), else a
    // new item shows it; -1 adds an empty position.
    void addPlotToLayout(int plotWindowNumber);
    void arrangePlots();
    void editLayoutBackground();

public slots:
    void paperSizeChanged();
    void adjustWindowPosition(bool restart = false) override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
