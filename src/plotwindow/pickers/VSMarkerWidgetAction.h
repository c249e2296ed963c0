#pragma once

#include "plotwindow/pickers/VSMarkerWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a VSMarkerWidget (value: the grid cell 0-59, not the marker type) into a menu.
class VSMarkerWidgetAction : public SimplePopupAction<VSMarkerWidget>
{
    Q_OBJECT
public:
    VSMarkerWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<VSMarkerWidget>(value, title, parent)
    {
    }
};
