#pragma once

#include "plotwindow/pickers/IconGridWidget.h"

// The six alignment commands (0-5) in two columns of three rows, as the tool
// group's align button offers them.
class AlignWidget : public IconGridWidget
{
    Q_OBJECT
public:
    AlignWidget(int value, const QString &title, QWidget *parent = nullptr);
    ~AlignWidget() override;
};
