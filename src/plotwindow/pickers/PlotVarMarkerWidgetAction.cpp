#include "plotwindow/pickers/PlotVarMarkerWidgetAction.h"

#include "plotwindow/pickers/PlotVarMarkerWidget.h"

PlotVarMarkerWidgetAction::PlotVarMarkerWidgetAction(int markerIndex, int markerSize, int markerCount,
                                                     QObject *parent)
    : QWidgetAction(parent), m_markerIndex(markerIndex), m_markerSize(markerSize), m_markerCount(markerCount)
{
}

PlotVarMarkerWidgetAction::~PlotVarMarkerWidgetAction() = default;

QWidget *PlotVarMarkerWidgetAction::createWidget(QWidget *parent)
{
    auto *widget = new PlotVarMarkerWidget(m_markerIndex, m_markerSize, m_markerCount, parent);
    connect(widget, &PlotVarMarkerWidget::markerValueChanged, this, &PlotVarMarkerWidgetAction::markerValueChanged);
    connect(widget, &PlotVarMarkerWidget::markerSizeChanged, this, &PlotVarMarkerWidgetAction::markerSizeChanged);
    connect(widget, &PlotVarMarkerWidget::markerNumChanged, this, &PlotVarMarkerWidgetAction::markerNumChanged);
    return widget;
}
