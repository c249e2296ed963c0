#pragma once

#include "plotwindow/pickers/StylePopupWidget.h"

// The eleven line styles as a list of samples, the style that draws no line
// ("None", style 8) last. The current value is the row of the style; the
// value sent is the chosen row's style.
class PlotLineStyleWidget : public StylePopupWidget
{
    Q_OBJECT
public:
    PlotLineStyleWidget(int style, const QString &title, QWidget *parent = nullptr);
    ~PlotLineStyleWidget() override;

protected:
    void sendCell(int row) override;
    void paintCell(QPainter &painter, int row, const QRect &rect) override;
};
