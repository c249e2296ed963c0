#include "plotwindow/pickers/PlotLineWidthWidget2.h"

PlotLineWidthWidget2::PlotLineWidthWidget2(int widthIndex, const QString &title, QWidget *parent)
    : LineWidthListWidget(10, 9, QSize(101,177), QSize(101,161), widthIndex, title, parent)
{
}

PlotLineWidthWidget2::~PlotLineWidthWidget2() = default;
