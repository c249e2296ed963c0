#pragma once

#include "plotwindow/pickers/PlotLineWidthWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a PlotLineWidthWidget (value: the width index 0-11) into a menu.
class PlotLineWidthWidgetAction : public SimplePopupAction<PlotLineWidthWidget>
{
    Q_OBJECT
public:
    PlotLineWidthWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<PlotLineWidthWidget>(value, title, parent)
    {
    }
};
