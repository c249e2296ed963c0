#include "plotwindow/pickers/VSMarkerWidget.h"

#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/MarkerCellPainting.h"

#include <QPainter>

VSMarkerWidget::VSMarkerWidget(int cell, const QString &title, QWidget *parent)
    : StylePopupWidget(title, cell, parent)
{
    Setup s;
    s.grid = PopupGrid{0, MarkerMenuCount, 5, QSize(36, 24), QPoint(0, gridTop())};
    s.sizeHint = title.isEmpty() ? QSize(181, 289) : QSize(181, 305);
    s.manner = MarkManner::Grid;
    s.walk = PopupWalk::Grid;
    s.startCell = MarkerMenuCount - 1;
    s.boldText = true;
    setup(s);
}

VSMarkerWidget::~VSMarkerWidget() = default;

void VSMarkerWidget::paintCell(QPainter &painter, int cell, const QRect &rect)
{
    paintMarkerMenuCell(painter, transposeMarkerIndex5x12(cell), rect);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}
