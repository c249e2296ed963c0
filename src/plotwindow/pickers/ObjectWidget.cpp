#include "plotwindow/pickers/ObjectWidget.h"

#include "plotwindow/pickers/PickerTables.h"

ObjectWidget::ObjectWidget(int value, const QString &title, QWidget *parent)
    : IconGridWidget(objectWidgetIcons(), 3, QSize(30, 24), QSize(91, 65), QSize(91, 49), value, title, parent)
{
}

ObjectWidget::~ObjectWidget() = default;
