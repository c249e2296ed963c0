#include "plotwindow/pickers/LineWidthListWidget.h"

#include "core/AppServices.h"
#include "core/StylePaths.h"
#include "core/StyleValues.h"
#include "plotwindow/pickers/PickerTables.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int ShadowRow = 10;
constexpr int DoubleRow = 11;
// The special samples are drawn at the width of index 2 (one point).
constexpr int SpecialSampleWidth = 2;
constexpr double ScreenDpi = 72.0;

} // namespace

LineWidthListWidget::LineWidthListWidget(int rows, int pointSize, const QSize &withTitle, const QSize &withoutTitle,
                                         int value, const QString &title, QWidget *parent)
    : StylePopupWidget(title, value, parent)
{
    Setup s;
    s.grid = PopupGrid{0, rows, 1, QSize(100, 16), QPoint(0, gridTop())};
    s.sizeHint = title.isEmpty() ? withoutTitle : withTitle;
    s.manner = MarkManner::List;
    s.walk = PopupWalk::List;
    s.pointSize = pointSize;
    setup(s);
}

LineWidthListWidget::~LineWidthListWidget() = default;

void LineWidthListWidget::paintCell(QPainter &painter, int row, const QRect &rect)
{
    const int half = rect.width() / 2;
    const QRect sample = QRect(rect.left(), rect.top(), half, rect.height()).translated(1, 0);
    const QRect label = QRect(rect.left() + half, rect.top(), rect.width() - half, rect.height()).translated(1, 0);
    const double y = sample.center().y();
    if (row == ShadowRow) {
        QPainterPath ring = borderRingPath(QRectF(sample.adjusted(4, 4, -5, -5)),
                                           lineWidthPixels(SpecialSampleWidth, ScreenDpi));
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, Qt::black);
    } else if (row == DoubleRow) {
        const double w = lineWidthPixels(SpecialSampleWidth, ScreenDpi);
        const QVector<QPointF> line{QPointF(sample.left() + 3 + w / 2, y), QPointF(sample.right() - 2 - w / 2, y)};
        painter.setPen(QPen(Qt::black, w));
        painter.drawPath(doubleLinePath(line, w));
    } else {
        painter.setPen(QPen(Qt::black, lineWidthPixels(row, ScreenDpi), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(sample.left() + 7, y), QPointF(sample.right() - 8, y));
    }
    const QVector<int> &labels = lineWidthLabels();
    if (row >= 0 && row < labels.size()) {
        painter.setPen(Qt::black);
        painter.drawText(label, Qt::AlignCenter, appMenuText(labels.at(row)));
    }
}
