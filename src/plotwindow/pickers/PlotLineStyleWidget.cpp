#include "plotwindow/pickers/PlotLineStyleWidget.h"

#include "core/AppServices.h"
#include "core/DashPatterns.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QPainter>

PlotLineStyleWidget::PlotLineStyleWidget(int style, const QString &title, QWidget *parent)
    : StylePopupWidget(title, lineStyleRow(style), parent)
{
    Setup s;
    s.grid = PopupGrid{0, int(lineStyleRows().size()), 1, QSize(80, 16), QPoint(0, gridTop())};
    s.sizeHint = title.isEmpty() ? QSize(81, 177) : QSize(81, 193);
    s.manner = MarkManner::List;
    s.walk = PopupWalk::List;
    setup(s);
}

PlotLineStyleWidget::~PlotLineStyleWidget() = default;

void PlotLineStyleWidget::sendCell(int row)
{
    const int style = lineStyleForRow(row);
    if (style >= 0)
        emit currentValueChanged(style);
}

void PlotLineStyleWidget::paintCell(QPainter &painter, int row, const QRect &rect)
{
    const int style = lineStyleForRow(row);
    if (style == 8) {
        painter.drawText(rect, Qt::AlignCenter, appMenuText(PickerText::NoLine));
        return;
    }
    QPen pen(Qt::black, 1);
    if (style != 0)
        pen.setDashPattern(makeDashPattern(style, 72.0, 1.0));
    painter.setPen(pen);
    const int y = rect.center().y();
    painter.drawLine(rect.left() + 7, y, rect.right() - 8, y);
}
