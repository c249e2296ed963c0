#include "datawindow/ColumnFormat.h"

#include "app/core/AppShell.h"

ColumnFormat::ColumnFormat(QWidget *parent)
    : WindowBase(parent, WindowKind::ColumnFormat)
{
    setWindowName(QStringLiteral("Column Format"));
    resize(300, 250);
}

ColumnFormat::~ColumnFormat()
{
    menuChecked = false;
    if (AppShell *shell = appShell())
        shell->forgetColumnFormatWindow();
}

bool ColumnFormat::okToClose()
{
    // Closing is the user's hide request.
    menuChecked = false;
    hideTheWindow();
    return false;
}
