#include "plotwindow/pickers/ColorCombo2.h"

#include "core/AppServices.h"
#include "plotwindow/pickers/PickerPainting.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int TitleText = 269;         // "Interior Color"
constexpr int TransparentText = 270;   // "Transparent"
constexpr int TextPointSize = 10;

} // namespace

ColorCombo2::ColorCombo2(QWidget *parent)
    : PaletteColorCombo(appMenuText(TitleText), parent), m_transparentText(appMenuText(TransparentText))
{
}

ColorCombo2::~ColorCombo2() = default;

void ColorCombo2::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!showValue() || !event->rect().isValid())
        return;
    const QRect field = valueField();
    if (!field.intersects(event->rect()))
        return;
    QPainter painter(this);
    if (currentColor() == -1) {
        painter.setPen(Qt::black);
        painter.setFont(interfaceFont(TextPointSize));
        painter.drawText(field, Qt::AlignCenter, m_transparentText);
        return;
    }
    paintSwatch(painter, field);
}
