#include "plotwindow/pickers/PlotColorTool.h"

#include "core/ColorPalette.h"

PlotColorTool::PlotColorTool(const QVector<QColor> *palette, const QString &title1, const QString &title2,
                             QWidget *parent)
    : TwoColorTool(title1, title2, parent), m_palette(palette)
{
}

PlotColorTool::~PlotColorTool() = default;

const QVector<QColor> &PlotColorTool::colors() const
{
    return m_palette ? *m_palette : appColorPalette();
}
