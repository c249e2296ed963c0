#include "core/ColorWell.h"

#include "core/AppServices.h"
#include "core/ColorDialogRunner.h"
#include "core/ColorWellPainting.h"

#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

ColorWell::ColorWell(QWidget *parent) : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ColorWell::selectColor);
    connect(this, &QToolButton::pressed, this, &ColorWell::setColorWellPressed);
    connect(this, &QToolButton::released, this, &ColorWell::setColorWellReleased);
}

ColorWell::~ColorWell() = default;

void ColorWell::setColorAndShow(const QColor &color, bool show)
{
    m_color = color;
    m_show = show;
    setColorWellIcon(false);
    update();
}

void ColorWell::setColorValue(QColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    if (!m_show) {
        m_show = true;
        emit showValueChanged(true);
    }
    update();
    emit colorValueChanged(value);
}

void ColorWell::selectColor()
{
    setColorWellIcon(true);
    const QColor chosen = ColorDialogRunner::getColor(m_color, nullptr);
    if (chosen.isValid() && chosen != m_color)
        setColorValue(chosen);
    setColorWellIcon(false);
}

void ColorWell::setColorWellIcon(bool isPressed)
{
    setIcon(appIcon(isPressed ? ColorWellPressedIcon : ColorWellIcon));
    update();
}

void ColorWell::setColorWellPressed()
{
    setColorWellIcon(true);
}

void ColorWell::setColorWellReleased()
{
    setColorWellIcon(false);
}

void ColorWell::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintColorWell(painter, icon(), rect(), event->rect(), m_show ? m_color : QColor());
}
