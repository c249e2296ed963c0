#include "plotwindow/pickers/PlotColorWell.h"

#include "core/AppServices.h"
#include "core/ColorPalette.h"
#include "core/ColorWellPainting.h"
#include "core/PaletteHelpers.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"
#include "plotwindow/pickers/StylePopupMenu.h"

#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

PlotColorWell::PlotColorWell(QWidget *parent) : QToolButton(parent), m_colors(appColorPalette())
{
    connect(this, &QToolButton::pressed, this, &PlotColorWell::setColorWellPressed);
    connect(this, &QToolButton::released, this, &PlotColorWell::setColorWellReleased);
}

PlotColorWell::~PlotColorWell() = default;

void PlotColorWell::setColorIndex(int index, bool show)
{
    m_index = index;
    m_show = show;
    setColorWellIcon(false);
}

void PlotColorWell::setColorPalette(const QVector<QColor> &colors)
{
    m_colors = colors;
    update();
}

void PlotColorWell::setColorValue(int value)
{
    if (value == m_index)
        return;
    m_index = value;
    if (!m_show) {
        m_show = true;
        emit showValueChanged(true);
    }
    update();
    emit colorValueChanged(value);
}

void PlotColorWell::selectColor()
{
    QPointer<PlotColorWell> self(this);
    auto *action =
        new PlotColorPaletteAction(m_colors, m_show ? m_index : -1, appMenuText(PickerText::TextColor), this);
    connect(action, &PlotColorPaletteAction::currentValueChanged, this, &PlotColorWell::receiveColorValueChanged);
    StylePopupMenu::run(action, mapToGlobal(QPoint(0, height())));
    if (!self)
        return;
    // The menu took the release of the press that opened it.
    if (isDown())
        setDown(false);
    setColorWellIcon(false);
}

void PlotColorWell::setColorWellIcon(bool isPressed)
{
    setIcon(appIcon(isPressed ? ColorWellPressedIcon : ColorWellIcon));
    update();
}

void PlotColorWell::setColorWellPressed()
{
    setColorWellIcon(true);
    selectColor();
}

void PlotColorWell::setColorWellReleased()
{
    setColorWellIcon(false);
}

void PlotColorWell::receiveColorValueChanged(int value)
{
    // A choice of the index already held, made while the well showed no
    // colour, shows it from now on: the user picked that colour.
    if (value == m_index && !m_show) {
        m_show = true;
        emit showValueChanged(true);
        update();
    }
    setColorValue(value);
    emit colorValueChanged(value);
}

void PlotColorWell::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QColor color = m_show ? paletteColor(m_colors, m_index, BlackColorIndex) : QColor();
    paintColorWell(painter, icon(), rect(), event->rect(), color);
}
