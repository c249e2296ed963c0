#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

#include <QColor>
#include <QVector>

// The extended palette colours 8-71 as swatches in eight columns of eight
// rows, on white lines. A basic colour 0-7 is marked at the extended entry
// that matches it within 8 on each channel, if any.
class PlotColorPalette : public StylePopupWidget
{
    Q_OBJECT
public:
    PlotColorPalette(const QVector<QColor> &colors, int value, const QString &title, QWidget *parent = nullptr);
    ~PlotColorPalette() override;

    static constexpr int FirstCell = 8;
    static constexpr int LastCell = 71;

public slots:
    // The value becomes the current one and the hovered cell is dropped; the
    // pop-up shows it at its next repaint.
    void setDefaultValue(int value);

protected:
    bool isCurrentCell(int cell) const override;
    void paintCell(QPainter &painter, int cell, const QRect &rect) override;

private:
    QVector<QColor> m_colors;
};
