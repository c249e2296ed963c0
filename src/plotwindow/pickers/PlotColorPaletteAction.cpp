#include "plotwindow/pickers/PlotColorPaletteAction.h"

#include "plotwindow/pickers/PlotColorPalette.h"

PlotColorPaletteAction::PlotColorPaletteAction(const QVector<QColor> &colors, int value, const QString &title,
                                               QObject *parent)
    : StylePopupAction(parent), m_colors(colors), m_value(value), m_title(title)
{
}

PlotColorPaletteAction::~PlotColorPaletteAction() = default;

void PlotColorPaletteAction::setDefaultValue(int value)
{
    m_value = value;
    emit defaultValueChanged(value);
}

QWidget *PlotColorPaletteAction::createWidget(QWidget *parent)
{
    QWidget *widget = StylePopupAction::createWidget(parent);
    if (auto *palette = qobject_cast<PlotColorPalette *>(widget))
        connect(this, &PlotColorPaletteAction::defaultValueChanged, palette, &PlotColorPalette::setDefaultValue);
    return widget;
}

StylePopupWidget *PlotColorPaletteAction::makePopup(QWidget *parent)
{
    return new PlotColorPalette(m_colors, m_value, m_title, parent);
}
