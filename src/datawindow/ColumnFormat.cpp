#include "datawindow/ColumnFormat.h"

#include "app/ZPApplication.h"

ColumnFormat::ColumnFormat(QWidget *parent)
    : WindowBase(parent, WindowKind::ColumnFormat)
{
    setWindowName(QStringLiteral("Column Format"));
    resize(300, 250);
}

ColumnFormat::~ColumnFormat()
{
    menuChecked = false;
    if (ZPApplication *app = ZPApplication::instance())
        app->forgetColumnFormatWindow();
}

bool ColumnFormat::okToClose()
{
    // Closing is the user's hide request.
    menuChecked = false;
    hideTheWindow();
    return false;
}
