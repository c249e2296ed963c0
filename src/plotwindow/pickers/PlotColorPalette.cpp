#include "plotwindow/pickers/PlotColorPalette.h"

#include "core/PaletteHelpers.h"

#include <QPainter>

namespace {

// Below the title: the band, its line on row 15 and one empty row.
constexpr int TitledGridTop = 17;

} // namespace

PlotColorPalette::PlotColorPalette(const QVector<QColor> &colors, int value, const QString &title,
                                   QWidget *parent)
    : StylePopupWidget(title, value, parent), m_colors(colors)
{
    Setup s;
    s.grid = PopupGrid{FirstCell, LastCell - FirstCell + 1, 8, QSize(16, 16),
                       QPoint(0, title.isEmpty() ? 0 : TitledGridTop)};
    s.sizeHint = title.isEmpty() ? QSize(129, 129) : QSize(129, 145);
    s.manner = MarkManner::Grid;
    s.walk = PopupWalk::Grid;
    s.startCell = LastCell;
    s.ownBackground = true;
    s.tightFrames = true;
    setup(s);
}

PlotColorPalette::~PlotColorPalette() = default;

void PlotColorPalette::setDefaultValue(int value)
{
    setCurrent(value);
    setHoveredCell(-1);
}

bool PlotColorPalette::isCurrentCell(int cell) const
{
    return currentValue() >= 0 && cell == paletteIndexForBasicColor(m_colors, currentValue());
}

void PlotColorPalette::paintCell(QPainter &painter, int cell, const QRect &rect)
{
    if (cell < m_colors.size())
        painter.fillRect(rect, m_colors.at(cell));
    painter.setPen(Qt::white);
    painter.drawRect(rect);
}
