#include "calc/MacroCalculator.h"

#include "app/ZPApplication.h"

MacroCalculator::MacroCalculator(QWidget *parent)
    : WindowBase(parent, WindowKind::MacroCalculator)
{
    setWindowName(QStringLiteral("Macro Calculator"));
    resize(400, 300);
}

MacroCalculator::~MacroCalculator() = default;

bool MacroCalculator::okToClose()
{
    if (ZPApplication *app = ZPApplication::instance())
        app->showHideMacroCalculator(false);
    return false;
}
