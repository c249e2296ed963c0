#include "calc/MacroCalculator.h"

#include "core/AppShell.h"

MacroCalculator::MacroCalculator(QWidget *parent)
    : WindowBase(parent, WindowKind::MacroCalculator)
{
    setWindowName(QStringLiteral("Macro Calculator"));
    resize(400, 300);
}

MacroCalculator::~MacroCalculator() = default;

bool MacroCalculator::okToClose()
{
    if (AppShell *shell = appShell())
        shell->showHideToolWindow(WindowKind::MacroCalculator, false);
    return false;
}
