#include "plotwindow/pickers/PlotLineWidthWidget.h"

PlotLineWidthWidget::PlotLineWidthWidget(int widthIndex, const QString &title, QWidget *parent)
    : LineWidthListWidget(12, 8, QSize(101,209), QSize(101,193), widthIndex, title, parent)
{
}

PlotLineWidthWidget::~PlotLineWidthWidget() = default;
