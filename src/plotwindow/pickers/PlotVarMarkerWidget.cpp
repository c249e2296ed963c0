#include "plotwindow/pickers/PlotVarMarkerWidget.h"

#include "core/AppServices.h"
#include "plotwindow/pickers/MarkerCellPainting.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int LabelColumnWidth = 49;

// The bands of the cells: markers, sizes (the size list's last entry, 30,
// has no cell) and counts.
const MarkerBand &sizeBand()
{
    return markerBands().at(1);
}

const MarkerBand &countBand()
{
    return markerBands().at(2);
}

int firstPosition(const QVector<StyleChoice> &list, int value)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).value == value)
            return i;
    return -1;
}

bool hasAnyLabel()
{
    for (const MarkerBand &band : markerBands())
        if (!appText(band.labelText).isEmpty())
            return true;
    return false;
}

// The value of a list entry, its position held to the list.
int clampedValue(const QVector<StyleChoice> &list, int position)
{
    if (list.isEmpty())
        return -1;
    return list.at(std::clamp(position, 0, int(list.size()) - 1)).value;
}

} // namespace

PlotVarMarkerWidget::PlotVarMarkerWidget(int markerIndex, int markerSize, int markerCount, QWidget *parent)
    : StylePopupWidget(QString(), markerIndex, parent),
      m_sizes(markerSizeChoices()),
      m_counts(markerNumberChoices()),
      m_labelColumn(hasAnyLabel())
{
    m_sizePosition = firstPosition(m_sizes, markerSize);
    m_countPosition = firstPosition(m_counts, markerCount);
    Setup s;
    s.grid = PopupGrid{0, countBand().firstCell + countBand().cellCount, 12, QSize(36, 24), QPoint(m_labelColumn ? LabelColumnWidth : 0, 0)};
    s.sizeHint = m_labelColumn ? QSize(483, 169) : QSize(433, 169);
    s.manner = MarkManner::Grid;
    s.walk = PopupWalk::Grid;
    s.startCell = MarkerMenuCount - 1;
    setup(s);
}

PlotVarMarkerWidget::~PlotVarMarkerWidget() = default;

bool PlotVarMarkerWidget::isCurrentCell(int cell) const
{
    if (cell < sizeBand().firstCell)
        return cell == currentValue();
    if (cell < countBand().firstCell)
        return m_sizePosition >= 0 && cell - sizeBand().firstCell == m_sizePosition;
    return m_countPosition >= 0 && cell - countBand().firstCell == m_countPosition;
}

void PlotVarMarkerWidget::sendCell(int cell)
{
    if (!grid().contains(cell))
        return;
    if (cell < sizeBand().firstCell)
        emit markerValueChanged(cell);
    else if (cell < countBand().firstCell)
        emit markerSizeChanged(clampedValue(m_sizes, cell - sizeBand().firstCell));
    else
        emit markerNumChanged(clampedValue(m_counts, cell - countBand().firstCell));
}

void PlotVarMarkerWidget::paintCell(QPainter &painter, int cell, const QRect &rect)
{
    if (cell < sizeBand().firstCell) {
        paintMarkerMenuCell(painter, cell, rect);
    } else {
        const bool size = cell < countBand().firstCell;
        const QVector<StyleChoice> &list = size ? m_sizes : m_counts;
        const int position = cell - (size ? sizeBand() : countBand()).firstCell;
        if (position < list.size())
            painter.drawText(rect, Qt::AlignCenter, appMenuText(list.at(position).textNumber));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

void PlotVarMarkerWidget::paintExtras(QPainter &painter)
{
    if (!m_labelColumn)
        return;
    painter.save();
    painter.setFont(textFont());
    painter.setPen(Qt::black);
    for (const MarkerBand &band : markerBands())
        painter.drawText(QRect(0, band.labelTop, LabelColumnWidth, band.labelHeight), Qt::AlignCenter,
                         appText(band.labelText));
    painter.drawLine(LabelColumnWidth, 0, LabelColumnWidth, height() - 1);
    painter.restore();
}
