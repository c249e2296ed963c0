#pragma once

#include "plotwindow/pickers/PlotLineStyleWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a PlotLineStyleWidget (value: the line style 0-10) into a menu.
class PlotLineStyleWidgetAction : public SimplePopupAction<PlotLineStyleWidget>
{
    Q_OBJECT
public:
    PlotLineStyleWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<PlotLineStyleWidget>(value, title, parent)
    {
    }
};
