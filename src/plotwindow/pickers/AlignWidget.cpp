#include "plotwindow/pickers/AlignWidget.h"

#include "plotwindow/pickers/PickerTables.h"

AlignWidget::AlignWidget(int value, const QString &title, QWidget *parent)
    : IconGridWidget(alignWidgetIcons(), 2, QSize(40, 40), QSize(81, 137), QSize(81, 121), value, title, parent)
{
}

AlignWidget::~AlignWidget() = default;
