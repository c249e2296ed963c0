#include "plotwindow/pickers/NotationWidget.h"

#include "core/ColorPalette.h"
#include "core/LabelInfo.h"
#include "core/PaletteHelpers.h"
#include "core/ZPLabel.h"
#include "plotwindow/pickers/PickerPainting.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LabelPointSize = 10;

ZPLabel notationLabel(const QString &name, int color)
{
    return ZPLabel(name, ZPStyleRun(interfaceFont(LabelPointSize), color, 0));
}

QSize cellSizeFor(const QVector<QString> *names)
{
    QSize size(20, 12);
    if (names) {
        for (const QString &name : *names)
            size = size.expandedTo(notationLabel(name, BlackColorIndex).boundingSize(nullptr, 0, 0));
    }
    return size + QSize(10, 2);
}

} // namespace

NotationWidget::NotationWidget(const QVector<QString> *names, int value, QWidget *parent)
    : StylePopupWidget(QString(), value, parent), m_names(names)
{
    const QSize cell = cellSizeFor(names);
    const int rows = names ? int(names->size()) : 0;
    Setup s;
    s.grid = PopupGrid{0, rows, 1, cell, QPoint(0, 0)};
    s.sizeHint = QSize(cell.width() + 1, rows * cell.height() + 1);
    s.manner = MarkManner::List;
    s.walk = PopupWalk::List;
    setup(s);
}

NotationWidget::~NotationWidget() = default;

void NotationWidget::sendCell(int row)
{
    if (hasName(row))
        emit currentValueChanged(row);
}

void NotationWidget::paintCell(QPainter &painter, int row, const QRect &rect)
{
    if (!hasName(row))
        return;
    const QVector<QColor> &palette = appColorPalette();
    const int color = row == hoveredCell()
                          ? findPaletteIndex(palette, QApplication::palette().highlightedText().color(), 0)
                          : BlackColorIndex;
    ZPLabel label = notationLabel(m_names->at(row), color);
    LabelInfo info;
    label.measure(&painter, &info);
    const int labelHeight = int(std::lround(info.lineHeight()));
    const int baseline = rect.top() + int(info.ascent) + (rect.height() - labelHeight - 2) / 2;
    painter.setClipRect(rect);
    label.draw(painter, palette, QPointF(rect.left() + 3, baseline), 0, 0, 1.0);
}
