#pragma once

#include "plotwindow/pickers/LineWidthListWidget.h"

// The twelve line widths: the plain widths 0-9 and the two special ones,
// 10 "Shadow" and 11 "Double"; type of 8 points.
class PlotLineWidthWidget : public LineWidthListWidget
{
    Q_OBJECT
public:
    PlotLineWidthWidget(int widthIndex, const QString &title, QWidget *parent = nullptr);
    ~PlotLineWidthWidget() override;
};
