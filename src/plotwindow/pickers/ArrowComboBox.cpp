#include "plotwindow/pickers/ArrowComboBox.h"

#include "plotwindow/pickers/ArrowWidgetAction.h"

#include <QPainter>

ArrowComboBox::ArrowComboBox(QWidget *parent) : StyleComboBox(parent)
{
    for (int style = 0; style < ArrowHeadSpec::TableSize; ++style)
        m_arrowHeads.append(ArrowHeadSpec(qint16(style)));
    addPlaceholders(ArrowHeadSpec::TableSize, QString());
}

ArrowComboBox::~ArrowComboBox() = default;

void ArrowComboBox::receiveSelectionChanged(int value)
{
    setCurrentIndex(value);
}

void ArrowComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int style = currentIndex();
    if (style < 0 || style >= m_arrowHeads.size())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(Qt::black, 1);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
    const QRect field = valueField();
    // Half a pixel down, so that the smoothed line covers one pixel row.
    const double y = field.center().y() + 0.5;
    // The head sits at the start; drawing it moves the start back to the
    // head's base, where the line then begins.
    QPointF start(field.left() + 3, y);
    QPointF end(field.right() - 4, y);
    m_arrowHeads.at(style).draw(painter, start, end, pen, 72.0);
    painter.drawLine(start, end);
}

void ArrowComboBox::showPopup()
{
    auto *action = new ArrowWidgetAction(&m_arrowHeads, currentIndex(), false, QString(), this);
    connect(action, &ArrowWidgetAction::currentValueChanged, this, &ArrowComboBox::receiveSelectionChanged);
    runPopup(action);
}
