#include "plot/PlotItemHost.h"

PlotItemHost::~PlotItemHost() = default;

QColor PlotItemHost::paletteColor(int index) const
{
    const PlotLabelStyle style = labelStyle();
    if (index < 0 || index >= style.palette.size())
        return Qt::black;
    return style.palette.at(index);
}
