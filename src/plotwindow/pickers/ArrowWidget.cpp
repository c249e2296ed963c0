#include "plotwindow/pickers/ArrowWidget.h"

#include "core/AppServices.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QPainter>

namespace {

constexpr int RowHeight = 18;
constexpr int TitleHeight = 16;

} // namespace

ArrowWidget::ArrowWidget(const QVector<ArrowHeadSpec> *arrowHeads, int value, bool offerReverse,
                         const QString &title, QWidget *parent)
    : StylePopupWidget(title, value, parent), m_arrowHeads(arrowHeads)
{
    const int rows = offerReverse ? StyleRows + 1 : StyleRows;
    Setup s;
    s.grid = PopupGrid{0, rows, 1, QSize(80, RowHeight), QPoint(0, gridTop())};
    s.sizeHint = QSize(81, 233 - (title.isEmpty() ? TitleHeight : 0) - (offerReverse ? 0 : RowHeight));
    s.manner = MarkManner::List;
    setup(s);
}

ArrowWidget::~ArrowWidget() = default;

void ArrowWidget::paintCell(QPainter &painter, int row, const QRect &rect)
{
    if (row >= ReverseRow || !m_arrowHeads || row >= m_arrowHeads->size()) {
        painter.drawText(rect, Qt::AlignCenter, appMenuText(PickerText::Reverse));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(Qt::black, 1);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    // Half a pixel down, so that the smoothed shaft covers one pixel row.
    const double y = rect.center().y() + 0.5;
    // A drawn line gets its head at its first point, where the drag began:
    // the sample runs from the left, so the head is drawn at the left end
    // (as the arrowhead combo shows it).
    QPointF start(rect.left() + 7, y);
    QPointF end(rect.right() - 8, y);
    m_arrowHeads->at(row).draw(painter, start, end, pen, 72.0);
    painter.drawLine(start, end);
}
