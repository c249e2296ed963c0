#pragma once

#include "plot/PlotSizes.h"

#include <QWidget>

// The read-out of offset, axis and frame sizes that floats over the plot
// while its frame or a layout item is dragged. The plot window makes it
// (PlotSizeWidget) and gives it to its plot, which fills it and shows it.
class PlotSizeReadout : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~PlotSizeReadout() override;

    // The units the sizes are to be given in.
    virtual bool metricUnits() const = 0;

public slots:
    virtual void receiveOffsetAxisFrame(const PlotSizes &sizes, bool updateWindowSize = true) = 0;
    virtual void receiveSetVisible(bool isVisible) = 0;
};
