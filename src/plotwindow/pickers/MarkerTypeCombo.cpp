#include "plotwindow/pickers/MarkerTypeCombo.h"

#include "core/AppServices.h"
#include "plot/MarkerSymbols.h"
#include "plotwindow/pickers/PickerPainting.h"
#include "plotwindow/pickers/PickerTables.h"
#include "plotwindow/pickers/VSMarkerWidgetAction.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int TitleText = 515;   // "Markers"
constexpr int ExtraWidth = 80;
constexpr int TextPointSize = 10;
constexpr int BarMarkerType = 21;
constexpr int SymbolSize = 15;
constexpr int SymbolResolution = 100;

} // namespace

MarkerTypeCombo::MarkerTypeCombo(QWidget *parent)
    : StyleComboBox(parent), m_title(appMenuText(TitleText)), m_barText(appMenuText(PickerText::BarMarker))
{
    addPlaceholders(CellCount, QStringLiteral(" "));
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MarkerTypeCombo::receiveCurrentIndexChanged);
}

MarkerTypeCombo::~MarkerTypeCombo() = default;

void MarkerTypeCombo::setMarkerValue(int type, bool show)
{
    m_type = type;
    m_show = show;
    update();
}

QSize MarkerTypeCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(ExtraWidth, 0);
}

void MarkerTypeCombo::receiveSelectionChanged(int value)
{
    takeCell(value);
}

void MarkerTypeCombo::receiveCurrentIndexChanged(int value)
{
    takeCell(value);
}

void MarkerTypeCombo::takeCell(int cell)
{
    m_type = markerTypeFromMenuIndex(transposeMarkerIndex5x12(cell));
    emit currentMarkerChanged(m_type);
    update();
}

void MarkerTypeCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!event->rect().isValid() || m_type < 0 || m_type >= CellCount)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(interfaceFont(TextPointSize));
    painter.setPen(QPen(Qt::black, 1));
    const QRect field = valueField();
    if (m_type == BarMarkerType) {
        painter.drawText(field, Qt::AlignCenter, m_barText);
        return;
    }
    drawMarkerSymbol(painter, m_type, SymbolSize, QRectF(field).center(), SymbolResolution, Qt::black, Qt::black,
                     Qt::white, true);
}

void MarkerTypeCombo::showPopup()
{
    const bool marked = m_show && m_type >= 0 && m_type < CellCount;
    const int cell = marked ? transposeMarkerIndex12x5(markerTypeToMenuIndex(m_type)) : -1;
    auto *action = new VSMarkerWidgetAction(cell, m_title, this);
    connect(action, &VSMarkerWidgetAction::currentValueChanged, this, &MarkerTypeCombo::receiveSelectionChanged);
    runPopup(action);
}
