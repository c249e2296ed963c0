#include "data/DataTableLineEdit.h"

#include "app/ZPApplication.h"

#include <QFocusEvent>
#include <QMouseEvent>

DataTableLineEdit::DataTableLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool DataTableLineEdit::overwriteMode()
{
    const ZPApplication *app = ZPApplication::instance();
    return app && app->appSettings.overwriteMode;
}

void DataTableLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    selectAll();
}

void DataTableLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (overwriteMode())
        selectAll();
    else
        deselect();
}
