#include "plotwindow/pickers/ColorCombo.h"

#include "core/AppServices.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int TitleText = 254;   // "Text Color"

} // namespace

ColorCombo::ColorCombo(QWidget *parent) : PaletteColorCombo(appMenuText(TitleText), parent) {}

ColorCombo::~ColorCombo() = default;

void ColorCombo::setShowValue(bool show)
{
    if (show == showValue())
        return;
    setShowFlag(show);
    emit showValueChanged(show);
    update();
}

void ColorCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!showValue() || currentColor() == -1 || !event->rect().isValid())
        return;
    const QRect field = valueField();
    if (!field.intersects(event->rect()))
        return;
    QPainter painter(this);
    paintSwatch(painter, field);
}
