#pragma once

#include "plotwindow/pickers/PlotPatternWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a PlotPatternWidget (value: the object fill pattern 0-23) into a menu.
class PlotPatternWidgetAction : public SimplePopupAction<PlotPatternWidget>
{
    Q_OBJECT
public:
    PlotPatternWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<PlotPatternWidget>(value, title, parent)
    {
    }
};
