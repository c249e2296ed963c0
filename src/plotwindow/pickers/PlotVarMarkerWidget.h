#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include "core/StyleChoices.h"

#include <QVector>

// Markers, marker sizes and marker counts in one grid of twelve columns:
// rows 0-4 the 60 marker menu entries (cells 0-59), row 5 the first twelve
// marker sizes (cells 60-71), row 6 the twelve counts (cells 72-83), with a
// label column at the left. Each band marks its own current entry and
// sends through its own signal.
class PlotVarMarkerWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    // The marker menu index, the size value and the count value; a value not
    // in its list marks nothing.
    PlotVarMarkerWidget(int markerIndex, int markerSize, int markerCount, QWidget *parent = nullptr);
    ~PlotVarMarkerWidget() override;

    // Positions in the size and count lists (-1: none).
    int sizePosition() const { return m_sizePosition; }
    int countPosition() const { return m_countPosition; }
    bool hasLabelColumn() const { return m_labelColumn; }

signals:
    void markerValueChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);

protected:
    bool isCurrentCell(int cell) const override;
    void sendCell(int cell) override;
    void paintCell(QPainter &painter, int cell, const QRect &rect) override;
    void paintExtras(QPainter &painter) override;

private:
    QVector<StyleChoice> m_sizes;
    QVector<StyleChoice> m_counts;
    int m_sizePosition = -1;
    int m_countPosition = -1;
    bool m_labelColumn = false;
};
