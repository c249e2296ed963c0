#pragma once

#include <QWidget>

class QAction;
class QMenu;
class QFrame;
class QHBoxLayout;
class QSpinBox;
class TogglePlotTools;

// The bar at the left end of a plot window's horizontal scroll bar: the
// button that shows or hides the tool palette and the scale spin box
// (25 to 1000 percent) with its menu of preset scales on a right click.
class PlotHBarControls : public QWidget
{
    Q_OBJECT
public:
    explicit PlotHBarControls(QWidget *parent = nullptr);
    ~PlotHBarControls() override;

    void setScaleValue(int percent);
    int scaleValue() const;
    void setToolsShown(bool shown);

    QSpinBox *scaleSpinBox() const;
    TogglePlotTools *toggleButton() const;
    // The preset menu as a right click would show it, not yet shown; the
    // caller owns it. Its actions reach menuTriggered.
    QMenu *makeScaleMenu();

signals:
    void togglePlotToolsClicked();
    void plotScaleChanged(int value);

public slots:
    void receivePlotScaleChanged(int value);
    void doContextMenu(QPoint pos);
    void menuTriggered(QAction *action);

private:
    struct Form;
    Form *m_form = nullptr;   // owned
};
