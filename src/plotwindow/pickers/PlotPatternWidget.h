#pragma once

#include "plotwindow/pickers/PatternGridWidget.h"

// The drawing-object fills 0-23 (0 none, marked "N") in eight columns of
// three rows.
class PlotPatternWidget : public PatternGridWidget
{
    Q_OBJECT
public:
    PlotPatternWidget(int pattern, const QString &title, QWidget *parent = nullptr);
    ~PlotPatternWidget() override;

protected:
    QBrush cellBrush(int pattern, const QRectF &rect) const override;
    QString cellText(int pattern) const override;
};
