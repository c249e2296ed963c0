#include "plotwindow/pickers/PlotColorTool2.h"

#include "core/ColorPalette.h"

PlotColorTool2::PlotColorTool2(QWidget *parent)
    : TwoColorTool(QString(), QString(), parent), m_colors(appColorPalette())
{
}

PlotColorTool2::~PlotColorTool2() = default;
