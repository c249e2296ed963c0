#pragma once

#include <QWidgetAction>

// Carries a PlotVarMarkerWidget into a menu and relays its three signals.
class PlotVarMarkerWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    PlotVarMarkerWidgetAction(int markerIndex, int markerSize, int markerCount, QObject *parent = nullptr);
    ~PlotVarMarkerWidgetAction() override;

signals:
    void markerValueChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    int m_markerIndex;
    int m_markerSize;
    int m_markerCount;
};
