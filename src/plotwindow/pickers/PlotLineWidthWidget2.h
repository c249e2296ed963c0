#pragma once

#include "plotwindow/pickers/LineWidthListWidget.h"

// The ten plain line widths 0-9; type of 9 points.
class PlotLineWidthWidget2 : public LineWidthListWidget
{
    Q_OBJECT
public:
    PlotLineWidthWidget2(int widthIndex, const QString &title, QWidget *parent = nullptr);
    ~PlotLineWidthWidget2() override;
};
