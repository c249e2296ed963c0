#pragma once

#include "plotwindow/pickers/PaletteToolButton.h"

#include <QIcon>

// The palette's axis switches while an axis is selected: a press opens a
// menu of "Swap X && Y" for the whole plot and "No Axis" for the selected
// axis. A choice only sends the entry's new checked state; the palette
// applies it and sets the values again.
class PlotAxisSwapTool : public PaletteToolButton
{
    Q_OBJECT
public:
    explicit PlotAxisSwapTool(QWidget *parent = nullptr);
    ~PlotAxisSwapTool() override;

    bool axesSwapped() const { return m_swapped; }
    bool noAxis() const { return m_noAxis; }
    // Stores without repainting: the owner repaints.
    void setSwapValues(bool axesSwapped, bool noAxis);

signals:
    void swapXYChanged(bool value);
    void noAxisChanged(bool value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    bool m_swapped = false;
    bool m_noAxis = false;
};
