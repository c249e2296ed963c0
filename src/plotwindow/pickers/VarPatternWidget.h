#pragma once

#include "plotwindow/pickers/PatternGridWidget.h"

// The plot fills 0-23 (22 "None", 23 "Line") in three columns of eight
// rows.
class VarPatternWidget : public PatternGridWidget
{
    Q_OBJECT
public:
    VarPatternWidget(int pattern, const QString &title, QWidget *parent = nullptr);
    ~VarPatternWidget() override;

protected:
    QBrush cellBrush(int pattern, const QRectF &rect) const override;
    QString cellText(int pattern) const override;
};
