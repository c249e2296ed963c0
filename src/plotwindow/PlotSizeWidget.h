#pragma once

#include "plot/PlotSizeReadout.h"

#include <QPoint>
#include <QSizeF>

class QLabel;

// The small read-out at the top-left of the plot's scroll area that shows,
// while a frame or a layout item is dragged, its offset, axis size and
// frame size in inches or centimetres. It starts hidden; the plot shows and
// hides it.
class PlotSizeWidget : public PlotSizeReadout
{
    Q_OBJECT
public:
    explicit PlotSizeWidget(QWidget *parent = nullptr);

    bool metricUnits() const override;
    bool visibleWish() const { return m_visibleWish; }
    QLabel *label(const char *name) const;

public slots:
    void receiveOffsetAxisFrame(const PlotSizes &sizes, bool updateWindowSize = true) override;
    void receiveAxis(QSizeF axis, bool updateWindowSize = true);
    void receiveFrame(QSizeF frame, bool updateWindowSize = true);
    void receiveOffset(QSizeF offset, bool updateWindowSize = true);
    void receiveSetVisible(bool isVisible) override;
    void receivePosition(QPoint loc);

private:
    void showRow(QLabel *x, QLabel *y, const QSizeF &size, bool updateWindowSize);
    void fitToContents();

    QSizeF m_offset;
    QSizeF m_axis;
    QSizeF m_frame;
    bool m_metric = false;
    bool m_visibleWish = false;
    QLabel *m_unitsLabel = nullptr;
    QLabel *m_xOffset = nullptr;
    QLabel *m_yOffset = nullptr;
    QLabel *m_xAxis = nullptr;
    QLabel *m_yAxis = nullptr;
    QLabel *m_xFrame = nullptr;
    QLabel *m_yFrame = nullptr;
};
