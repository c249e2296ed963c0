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

public slots:
    void paperSizeChanged();
    void adjustWindowPosition(bool restart = false) override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
