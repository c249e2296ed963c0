#include "plotwindow/pickers/StylePopupWidget.h"

#include "plotwindow/pickers/PickerPainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

StylePopupWidget::StylePopupWidget(const QString &title, int currentValue, QWidget *parent)
    : QWidget(parent), m_title(title), m_current(currentValue)
{
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
}

StylePopupWidget::~StylePopupWidget() = default;

void StylePopupWidget::setup(const Setup &setup)
{
    m_setup = setup;
    if (setup.walk != PopupWalk::None)
        setFocusPolicy(Qt::StrongFocus);
}

QFont StylePopupWidget::textFont() const
{
    // The application's interface font at the pop-up's own size.
    QFont font = interfaceFont(m_setup.pointSize);
    font.setWeight(m_setup.boldText ? QFont::Bold : QFont::Normal);
    return font;
}

int StylePopupWidget::cellAt(const QPoint &point)
{
    const int cell = m_setup.grid.cellAt(point);
    if (cell >= 0 && cell != m_hovered) {
        m_hovered = cell;
        repaint();
    }
    return cell;
}

void StylePopupWidget::mousePressEvent(QMouseEvent *event)
{
    cellAt(event->pos());
    QWidget::mousePressEvent(event);
}

void StylePopupWidget::mouseMoveEvent(QMouseEvent *event)
{
    cellAt(event->pos());
    QWidget::mouseMoveEvent(event);
}

void StylePopupWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->pos())) {
        const int cell = cellAt(event->pos());
        if (cell >= 0)
            sendCell(cell);
    }
    // Left unaccepted: the menu triggers the action and closes.
    QWidget::mouseReleaseEvent(event);
}

void StylePopupWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_setup.walk == PopupWalk::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_hovered >= 0)
            sendCell(m_hovered);
        // Passed on, so the menu takes it as the choice of its entry.
        QWidget::keyPressEvent(event);
        return;
    }
    const int from = m_hovered >= 0 ? m_hovered : keyStartValue();
    const int cell = walkPopupCell(m_setup.grid, m_setup.walk, m_setup.startCell, key, from);
    if (cell < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_hovered = cell;
    repaint();
    event->accept();
}

void StylePopupWidget::paintExtras(QPainter &) {}

void StylePopupWidget::paintEvent(QPaintEvent *event)
{
    if (event->region().isEmpty())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    if (m_setup.ownBackground) {
        painter.eraseRect(area);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (!m_title.isEmpty()) {
        QFont font = textFont();
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), area.top(), area.width(), TitleBand), Qt::AlignCenter, m_title);
        painter.drawLine(area.left(), area.top() + TitleBand, area.right(), area.top() + TitleBand);
    }
    paintExtras(painter);
    for (int cell = m_setup.grid.firstCell; cell <= m_setup.grid.lastCell(); ++cell) {
        const QRect r = m_setup.grid.cellRect(cell);
        painter.save();
        paintMarks(painter, cell, r, true);
        painter.setFont(textFont());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        paintCell(painter, cell, r);
        painter.restore();
        painter.save();
        paintMarks(painter, cell, r, false);
        painter.restore();
    }
}

// The marks under a cell's content (before) and over it.
void StylePopupWidget::paintMarks(QPainter &painter, int cell, const QRect &r, bool before)
{
    const bool current = isCurrentCell(cell);
    const bool hovered = cell == m_hovered;
    const QBrush highlight = QApplication::palette().highlight();
    painter.setBrush(Qt::NoBrush);
    switch (m_setup.manner) {
    case MarkManner::List:
        if (!before)
            return;
        if (current) {
            painter.setPen(dottedOutlinePen());
            painter.drawRect(r.adjusted(2, 2, -2, -2));
        }
        if (hovered)
            painter.fillRect(r, highlight);
        return;
    case MarkManner::Icon:
        if (before) {
            if (current || hovered)
                painter.fillRect(r, highlight);
        } else {
            painter.setPen(Qt::black);
            painter.drawRect(r);
        }
        return;
    case MarkManner::Grid:
        if (before || !(current || hovered))
            return;
        const bool swatch = m_setup.tightFrames;
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(swatch ? r.adjusted(1, 1, -1, -1) : r.adjusted(2, 2, -1, -1));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(swatch ? r.adjusted(2, 2, -2, -2) : r.adjusted(3, 3, -3, -3));
        return;
    }
}
