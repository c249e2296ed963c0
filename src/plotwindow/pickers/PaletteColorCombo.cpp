#include "plotwindow/pickers/PaletteColorCombo.h"

#include "core/ColorPalette.h"
#include "core/PaletteHelpers.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"

#include <QPainter>

PaletteColorCombo::PaletteColorCombo(const QString &title, QWidget *parent)
    : StyleComboBox(parent), m_palette(appColorPalette()), m_title(title)
{
}

PaletteColorCombo::~PaletteColorCombo() = default;

void PaletteColorCombo::setCurrentColor(int index, bool show)
{
    m_show = show;
    m_index = index >= 0 ? paletteIndexForBasicColor(m_palette, index) : index;
    update();
}

void PaletteColorCombo::setColorPalette(const QVector<QColor> &colors)
{
    if (!m_palette.isSharedWith(colors))
        m_palette = colors;
}

void PaletteColorCombo::setPaletteTitle(const QString &title)
{
    m_title = title;
}

void PaletteColorCombo::receiveSelectionChanged(int value)
{
    m_index = value;
    emit currentColorChanged(value);
    update();
}

void PaletteColorCombo::paintSwatch(QPainter &painter, const QRect &field) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(field, paletteColor(m_palette, m_index, BlackColorIndex));
    if (isFirstPaletteColor(m_palette, m_index)) {
        // Unsmoothed, so that the outline is one whole pixel all round.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(field.adjusted(0, 0, -1, -1));
    }
}

void PaletteColorCombo::showPopup()
{
    auto *action = new PlotColorPaletteAction(m_palette, m_show ? m_index : -1, m_title, this);
    connect(action, &PlotColorPaletteAction::currentValueChanged, this, &PaletteColorCombo::receiveSelectionChanged);
    runPopup(action);
}
