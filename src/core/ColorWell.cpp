#include "core/ColorWell.h"

#include "core/AppServices.h"

#include <QColorDialog>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int WellIcon = 46;
constexpr int WellPressedIcon = 48;
} // namespace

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
    const QColor chosen = QColorDialog::getColor(m_color, nullptr, QString());
    if (chosen.isValid() && chosen != m_color)
        setColorValue(chosen);
    setColorWellIcon(false);
}

void ColorWell::setColorWellIcon(bool isPressed)
{
    setIcon(appIcon(isPressed ? WellPressedIcon : WellIcon));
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
    const QRect all = rect();
    icon().paint(&painter, all, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!m_show || !m_color.isValid() || !event->rect().isValid())
        return;
    const QRect swatch = all.adjusted(7, 8, -7, -8);
    const QRect part = swatch.intersected(event->rect());
    if (part.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(part, m_color);
}
