#include "plotwindow/pickers/TwoColorTool.h"

#include "core/ColorPalette.h"
#include "core/PaletteHelpers.h"
#include "plotwindow/pickers/PlotColorPaletteAction.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr QSize ToolSize(51, 24);
// What a swatch shows for a negative index.
constexpr int Color1Default = BlackColorIndex;
constexpr int Color2Default = 0;

} // namespace

TwoColorTool::TwoColorTool(const QString &title1, const QString &title2, QWidget *parent)
    : PaletteToolButton(ToolSize, parent), m_title1(title1), m_title2(title2)
{
}

TwoColorTool::~TwoColorTool() = default;

int TwoColorTool::swatchAt(const QPoint &point) const
{
    if (!toolRect().contains(point))
        return -1;
    if (swatch1Rect().contains(point))
        return 0;
    if (swatch2Rect().contains(point))
        return 1;
    return -1;
}

void TwoColorTool::setColorValues(int color1, bool show1, int color2, bool show2)
{
    m_color1 = color1;
    m_show1 = show1;
    m_color2 = color2;
    m_show2 = show2;
}

void TwoColorTool::setLabelTexts(const QString &title1, const QString &title2)
{
    m_title1 = title1;
    m_title2 = title2;
}

void TwoColorTool::setColor1(int value, bool show)
{
    m_color1 = value;
    m_show1 = show;
}

void TwoColorTool::setColor1(int value)
{
    setColor1(value, true);
}

void TwoColorTool::setColor2(int value, bool show)
{
    m_color2 = value;
    m_show2 = show;
}

void TwoColorTool::setColor2(int value)
{
    setColor2(value, true);
}

void TwoColorTool::selectColor(int which)
{
    const bool first = which == 0;
    const int marked = first ? (m_show1 ? m_color1 : -1) : (m_show2 ? m_color2 : -1);
    auto *action = new PlotColorPaletteAction(colors(), marked, first ? m_title1 : m_title2, this);
    connect(action, &PlotColorPaletteAction::currentValueChanged, this,
            first ? &TwoColorTool::receiveColor1Changed : &TwoColorTool::receiveColor2Changed);
    runPopup(action);
}

void TwoColorTool::receiveColor1Changed(int value)
{
    if (value == -1)
        return;
    setColor1(value, true);
    emit color1Changed(value);
    update();
}

void TwoColorTool::receiveColor2Changed(int value)
{
    if (value == -1)
        return;
    setColor2(value, true);
    emit color2Changed(value);
    update();
}

void TwoColorTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    const int swatch = swatchAt(event->pos());
    if (swatch >= 0)
        selectColor(swatch);
}

void TwoColorTool::paintEvent(QPaintEvent *event)
{
    const QRect update = event->rect();
    if (!update.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    const QVector<QColor> &palette = colors();
    // Colour 2 first, so that colour 1 lies in front.
    const struct { QRect rect; QColor color; } swatches[] = {
        {swatch2Rect(), paletteColor(palette, m_color2, Color2Default)},
        {swatch1Rect(), paletteColor(palette, m_color1, Color1Default)},
    };
    for (const auto &s : swatches) {
        if (!s.rect.intersects(update))
            continue;
        painter.fillRect(s.rect, s.color);
        painter.drawRect(s.rect);
    }
}
