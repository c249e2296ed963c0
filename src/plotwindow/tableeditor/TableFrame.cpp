/*
 * Paints a rectangular frame in a palette colour, with the style number choosing single, shadowed
 * or double lines. The setters just store a value and call update(), so the change shows at the
 * next paintEvent. Styles outside 2 to 6 draw nothing.
 */
#include "plotwindow/tableeditor/TableFrame.h"

#include "core/ColorPalette.h"
#include "core/PaletteHelpers.h"

#include <QPaintEvent>
#include <QPainter>

TableFrame::TableFrame(QWidget *parent) : QWidget(parent), m_palette(appColorPalette()) {}

TableFrame::~TableFrame() = default;

void TableFrame::setFrameStyle(int value)
{
    m_frameStyle = value;
    update();
}

void TableFrame::setFrameColor(int value)
{
    m_frameColor = value;
    update();
}

void TableFrame::setColorPalette(const QVector<QColor> &colors)
{
    m_palette = colors;
    update();
}

void TableFrame::paintEvent(QPaintEvent *event)
{
    if (m_frameStyle < 2 || m_frameStyle > 6)
        return;
    // The box's lines run 4 pixels inside every edge of the painted area.
    // drawRect inks a QRect's right and bottom one pixel past them, hence
    // the box one short.
    const QRect area = event->rect();
    const QPoint topLeft(area.left() + 4, area.top() + 4);
    const QPoint bottomRight(area.right() - 4, area.bottom() - 4);
    // For an area from 0 to 99 the corners are 4 and 95, and the box ends at 94 so that its line
    // is inked at 95.
    const QRect box(topLeft, bottomRight - QPoint(1, 1));
    QPainter painter(this);
    const QColor color = paletteColor(m_palette, m_frameColor, 7);
    const auto pen = [&](int width) { return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); };
    painter.setBrush(Qt::NoBrush);
    switch (m_frameStyle) {
    case 2:
    case 3:
    case 4:
        // Styles 2, 3 and 4 give widths of 1, 2 and 3 pixels.
        painter.setPen(pen(m_frameStyle - 1));
        painter.drawRect(box);
        break;
    case 5:
        painter.setPen(pen(1));
        painter.drawRect(box);
        painter.setPen(pen(3));
        // Thick right and bottom lines go over the thin box. They start 2 pixels in, leaving the
        // top right and bottom left corners stepped like a shadow.
        painter.drawLine(QPoint(topLeft.x() + 2, bottomRight.y()), bottomRight);
        painter.drawLine(QPoint(bottomRight.x(), topLeft.y() + 2), bottomRight);
        break;
    case 6:
        painter.setPen(pen(1));
        painter.drawRect(box);
        // The second box lies 2 pixels outside the first, leaving a one-pixel gap.
        painter.drawRect(box.adjusted(-2, -2, 2, 2));
        break;
    default: break;
    }
}
