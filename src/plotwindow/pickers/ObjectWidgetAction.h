#pragma once

#include "plotwindow/pickers/ObjectWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries an ObjectWidget (value: the shape cell) into a menu.
class ObjectWidgetAction : public SimplePopupAction<ObjectWidget>
{
    Q_OBJECT
public:
    ObjectWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<ObjectWidget>(value, title, parent)
    {
    }
};
