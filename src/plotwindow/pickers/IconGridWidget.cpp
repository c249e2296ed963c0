#include "plotwindow/pickers/IconGridWidget.h"

#include "core/AppServices.h"

#include <QPainter>

IconGridWidget::IconGridWidget(const QVector<int> &iconNumbers, int columns, const QSize &cellSize,
                               const QSize &withTitle, const QSize &withoutTitle, int value,
                               const QString &title, QWidget *parent)
    : StylePopupWidget(title, value, parent)
{
    m_icons.reserve(iconNumbers.size());
    for (int number : iconNumbers)
        m_icons.append(appIcon(number));
    Setup s;
    s.grid = PopupGrid{0, int(iconNumbers.size()), columns, cellSize, QPoint(0, gridTop())};
    s.sizeHint = title.isEmpty() ? withoutTitle : withTitle;
    s.manner = MarkManner::Icon;
    s.ownBackground = true;
    setup(s);
}

IconGridWidget::~IconGridWidget() = default;

void IconGridWidget::paintCell(QPainter &painter, int cell, const QRect &rect)
{
    if (cell >= 0 && cell < m_icons.size())
        m_icons.at(cell).paint(&painter, rect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}
