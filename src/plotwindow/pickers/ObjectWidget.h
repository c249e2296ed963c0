#pragma once

#include "plotwindow/pickers/IconGridWidget.h"

// The six drawing shapes (0-5) in three columns of two rows, as the tool
// group's object button offers them.
class ObjectWidget : public IconGridWidget
{
    Q_OBJECT
public:
    ObjectWidget(int value, const QString &title, QWidget *parent = nullptr);
    ~ObjectWidget() override;
};
