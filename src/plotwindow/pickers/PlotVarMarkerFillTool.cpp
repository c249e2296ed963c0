#include "plotwindow/pickers/PlotVarMarkerFillTool.h"

#include "core/AppServices.h"
#include "core/Brushes.h"
#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/PlotVarMarkerWidgetAction.h"
#include "plotwindow/pickers/VarPatternWidgetAction.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr QSize ToolSize(51, 24);
constexpr double ScreenDpi = 72.0;
constexpr int TextPoints = 10;
constexpr int BarMarkerType = 21;
constexpr int LastMarkerType = 59;
constexpr int SampleMarkerSize = 12;
constexpr int SampleResolution = 100;
constexpr int NoFillPattern = 22;
constexpr int LineFillPattern = 23;

} // namespace

PlotVarMarkerFillTool::PlotVarMarkerFillTool(QWidget *parent)
    : PaletteToolButton(ToolSize, parent), m_patternTitle(appMenuText(PickerText::FillPattern))
{
}

PlotVarMarkerFillTool::~PlotVarMarkerFillTool() = default;

PlotVarMarkerFillTool::Part PlotVarMarkerFillTool::partAt(const QPoint &point) const
{
    if (patternBox().contains(point))
        return PatternPart;
    if (markerBox().contains(point))
        return MarkerPart;
    return NoPart;
}

void PlotVarMarkerFillTool::setMarkerValues(int markerType, int size, int count, int fillPattern)
{
    m_marker = markerType;
    m_size = size;
    m_count = count;
    m_pattern = fillPattern;
}

void PlotVarMarkerFillTool::setMarker(int value)
{
    m_marker = value;
}

void PlotVarMarkerFillTool::setPattern(int value)
{
    m_pattern = value;
}

void PlotVarMarkerFillTool::doPopup(int which)
{
    if (which == PatternPart) {
        auto *action = new VarPatternWidgetAction(m_pattern, m_patternTitle, this);
        connect(action, &StylePopupAction::currentValueChanged, this, &PlotVarMarkerFillTool::receivePattern);
        runPopup(action);
        return;
    }
    auto *action = new PlotVarMarkerWidgetAction(markerTypeToMenuIndex(m_marker), m_size, m_count, this);
    connect(action, &PlotVarMarkerWidgetAction::markerValueChanged, this, &PlotVarMarkerFillTool::receiveMarker);
    connect(action, &PlotVarMarkerWidgetAction::markerSizeChanged, this,
            &PlotVarMarkerFillTool::receiveMarkerSize);
    connect(action, &PlotVarMarkerWidgetAction::markerNumChanged, this, &PlotVarMarkerFillTool::receiveMarkerNum);
    runPopup(action);
}

void PlotVarMarkerFillTool::receiveMarker(int value)
{
    if (value == -1)
        return;
    m_marker = markerTypeFromMenuIndex(value);
    emit markerChanged(m_marker);
    update();
}

void PlotVarMarkerFillTool::receiveMarkerSize(int value)
{
    m_size = value;
    emit markerSizeChanged(value);
    update();
}

void PlotVarMarkerFillTool::receiveMarkerNum(int value)
{
    m_count = value;
    emit markerNumChanged(value);
    update();
}

void PlotVarMarkerFillTool::receivePattern(int value)
{
    if (value == -1)
        return;
    m_pattern = value;
    emit patternChanged(value);
    update();
}

void PlotVarMarkerFillTool::mousePressEvent(QMouseEvent *event)
{
    QToolButton::mousePressEvent(event);
    const Part part = partAt(event->pos());
    if (part != NoPart)
        doPopup(part);
}

void PlotVarMarkerFillTool::paintEvent(QPaintEvent *event)
{
    if (event->region().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackground(Qt::white);
    painter.setBrush(Qt::NoBrush);
    const QPen outline(Qt::black, 1);
    painter.setPen(outline);

    const QRect marker = markerBox();
    painter.eraseRect(marker);
    if (m_marker == BarMarkerType) {
        painter.setFont(font());
        painter.drawText(marker, Qt::AlignCenter, appMenuText(PickerText::BarMarker));
    } else if (m_marker >= 0 && m_marker <= LastMarkerType) {
        drawMarkerSymbol(painter, m_marker, SampleMarkerSize, QRectF(marker).center(), SampleResolution, Qt::black,
                         Qt::black, Qt::white, true);
    }
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(marker);

    const QRect pattern = patternBox();
    painter.eraseRect(pattern);
    painter.drawRect(pattern);
    if (m_pattern == NoFillPattern || m_pattern == LineFillPattern) {
        painter.setFont(interfaceFont(TextPoints));
        const int text = m_pattern == NoFillPattern ? PickerText::NoPattern : PickerText::LineFillShort;
        painter.drawText(pattern, Qt::AlignCenter, appMenuText(text));
    } else {
        painter.fillRect(pattern, makePlotFillBrush(m_pattern, Qt::black, Qt::white, ScreenDpi, QRectF(pattern)));
        painter.drawRect(pattern);
    }
}
