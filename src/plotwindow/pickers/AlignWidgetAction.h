#pragma once

#include "plotwindow/pickers/AlignWidget.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries an AlignWidget (value: the alignment cell) into a menu.
class AlignWidgetAction : public SimplePopupAction<AlignWidget>
{
    Q_OBJECT
public:
    AlignWidgetAction(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<AlignWidget>(value, title, parent)
    {
    }
};
