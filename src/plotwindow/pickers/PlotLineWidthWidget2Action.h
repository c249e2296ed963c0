#pragma once

#include "plotwindow/pickers/PlotLineWidthWidget2.h"
#include "plotwindow/pickers/SimplePopupAction.h"

// Carries a PlotLineWidthWidget2 (value: the width index 0-9) into a menu.
class PlotLineWidthWidget2Action : public SimplePopupAction<PlotLineWidthWidget2>
{
    Q_OBJECT
public:
    PlotLineWidthWidget2Action(int value, const QString &title, QObject *parent = nullptr)
        : SimplePopupAction<PlotLineWidthWidget2>(value, title, parent)
    {
    }
};
