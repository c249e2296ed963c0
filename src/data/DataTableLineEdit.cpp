/*
 * Line editor whose focus and double-click handling decide how much text is selected, reading the
 * mode anew from the settings each time.
 */
#include "data/DataTableLineEdit.h"

#include "core/AppServices.h"
#include "core/AppSettings.h"

#include <QFocusEvent>
#include <QMouseEvent>

DataTableLineEdit::DataTableLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

bool DataTableLineEdit::overwriteMode()
{
    return appSettings().overwriteMode;
}

void DataTableLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    selectAll();
}

void DataTableLineEdit::focusInEvent(QFocusEvent *event)
{
    // The base handler may select text itself, so the mode's choice has to come after it.
    QLineEdit::focusInEvent(event);
    if (overwriteMode())
        selectAll();
    else
        deselect();
}
