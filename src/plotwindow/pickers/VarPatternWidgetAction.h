#pragma once

#include "plotwindow/pickers/VarPatternWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a VarPatternWidget (value: the plot fill pattern 0-23) into a menu.
class VarPatternWidgetAction : public SimplePopupAction<VarPatternWidget>
{
    Q_OBJECT
public:
    VarPatternWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<VarPatternWidget>(value, title, parent)
    {
    }
};
