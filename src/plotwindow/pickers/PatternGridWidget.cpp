#include "plotwindow/pickers/PatternGridWidget.h"

#include <QPainter>

PatternGridWidget::PatternGridWidget(int columns, const QSize &cellSize, const QSize &withTitle,
                                     const QSize &withoutTitle, int pattern, const QString &title,
                                     QWidget *parent)
    : StylePopupWidget(title, pattern, parent)
{
    Setup s;
    s.grid = PopupGrid{0, PatternCount, columns, cellSize, QPoint(0, gridTop())};
    s.sizeHint = title.isEmpty() ? withoutTitle : withTitle;
    s.manner = MarkManner::Grid;
    s.walk = PopupWalk::Grid;
    s.startCell = PatternCount - 1;
    s.boldText = true;
    setup(s);
}

PatternGridWidget::~PatternGridWidget() = default;

QString PatternGridWidget::cellText(int) const
{
    return QString();
}

void PatternGridWidget::paintCell(QPainter &painter, int pattern, const QRect &rect)
{
    painter.fillRect(rect, Qt::white);
    painter.fillRect(rect, cellBrush(pattern, QRectF(rect)));
    painter.setPen(Qt::black);
    painter.drawRect(rect);
    const QString text = cellText(pattern);
    if (!text.isEmpty())
        painter.drawText(rect, Qt::AlignCenter, text);
}
