#include "plotwindow/pickers/ColorPaletteWidget.h"

#include "core/ColorDialogRunner.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

ColorPaletteWidget::ColorPaletteWidget(QWidget *parent) : QWidget(parent) {}

ColorPaletteWidget::~ColorPaletteWidget() = default;

QSize ColorPaletteWidget::sizeHint() const
{
    // The grid and its closing line.
    return QSize(Columns * CellSize + 1, Columns * CellSize + 1);
}

void ColorPaletteWidget::setColors(const QVector<QColor> &colors)
{
    m_colors = colors;
}

int ColorPaletteWidget::entryAt(const QPoint &point)
{
    for (int entry = FirstEntry; entry <= LastEntry; ++entry)
        if (cellRect(entry).contains(point))
            return entry;
    return -1;
}

QRect ColorPaletteWidget::cellRect(int entry)
{
    if (entry < FirstEntry || entry > LastEntry)
        return QRect();
    const int k = entry - FirstEntry;
    return QRect((k % Columns) * CellSize, (k / Columns) * CellSize, CellSize, CellSize);
}

void ColorPaletteWidget::mousePressEvent(QMouseEvent *event)
{
    const int entry = entryAt(event->pos());
    if (entry >= 0 && entry != m_selected) {
        m_selected = entry;
        repaint();
    }
    QWidget::mousePressEvent(event);
}

void ColorPaletteWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Without mouse tracking, moves arrive only while a button is held.
    const int entry = entryAt(event->pos());
    if (entry >= 0 && entry != m_selected) {
        m_target = entry;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ColorPaletteWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->pos())) {
        const int entry = entryAt(event->pos());
        if (entry >= 0 && entry != m_selected) {
            m_target = entry;
            repaint();
        }
        // Letting go over the selected cell itself still copies into the
        // last other cell the pointer crossed.
        if (m_target >= 0 && m_selected >= 0 && inList(m_target) && inList(m_selected))
            m_colors[m_target] = m_colors.at(m_selected);
    }
    m_target = -1;
    repaint();
    QWidget::mouseReleaseEvent(event);
}

void ColorPaletteWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Decided before QWidget's own handling, which presses again and so
    // selects the cell under the pointer.
    const int entry = entryAt(event->pos());
    const bool edit = entry >= 0 && entry == m_selected && inList(entry);
    QWidget::mouseDoubleClickEvent(event);
    if (!edit)
        return;
    const QColor chosen = ColorDialogRunner::getColor(m_colors.at(entry), this);
    // The list may have been replaced while the dialog ran.
    if (chosen.isValid() && inList(entry)) {
        m_colors[entry] = chosen;
        repaint();
    }
}

void ColorPaletteWidget::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.eraseRect(rect());
    // The bottom edge of the frame falls just outside; the grid's own
    // closing line lies there at the size hint.
    painter.drawRect(rect().adjusted(0, 0, -1, 0));
    const int last = qMin(LastEntry, int(m_colors.size()) - 1);
    for (int entry = FirstEntry; entry <= last; ++entry) {
        const QRect cell = cellRect(entry);
        const QColor &color = m_colors.at(entry);
        painter.fillRect(cell, color);
        painter.drawRect(cell);
        if (entry != m_target && entry != m_selected)
            continue;
        // A ring of the background round a smaller outlined swatch.
        const QRect ring = cell.adjusted(1, 1, 0, 0);
        painter.eraseRect(ring);
        const QRect swatch = ring.adjusted(2, 2, -2, -2);
        painter.fillRect(swatch, color);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}
